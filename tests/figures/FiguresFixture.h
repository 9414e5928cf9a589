// A season of five with known decisions and grades: two departments, two job
// groups, an assessment file missing and one never named, one employee
// without a decision and steps overdue on 1 April 2027.
//   1 Смирнова  Бухгалтерия  Специалисты  соответствует             Q1=1 Q2=2 Q3=-
//   2 Соколов   Бухгалтерия  Специалисты  соответствует, в резерв   Q1=2 Q2=2 Q3=4
//   3 Волков    Склад        Рабочие      не соответствует          Q1=4 Q4=3
//   4 Орлова    Склад        (file missing)  no decision
//   5 Ершов     (the season's department)  (no file named)  соответствует при обучении
#pragma once

#include "figures/SeasonFigures.h"
#include "meritsheet/AssessmentFile.h"
#include "season/SeasonFile.h"
#include "season/SeasonFixture.h"

namespace kadrotch::test {

inline TGradedQuality Graded(const char* name, int grade) {
  TGradedQuality q;
  q.Name = W(name);
  q.Grade = grade;
  for (std::size_t i = 0; i < 4; ++i) {
    q.MenTexts[i] = W(name) + " " + std::to_string(i + 1);
    q.WomenTexts[i] = q.MenTexts[i];
  }
  return q;
}

inline TAssessment GradedAssessment(const TIdentFile& worker, const char* group,
                                    std::vector<TGradedQuality> qualities) {
  TAssessment a;
  a.Worker = worker;
  a.JobGroupName = W(group);
  a.Qualities = std::move(qualities);
  return a;
}

struct TFiguresCase {
  TSeason Season;
  std::vector<TEmployeeAssessment> Assessments;
};

inline TFiguresCase FiguresCase() {
  TFiguresCase c;
  TSeason& s = c.Season = SampleSeason();
  const TSeasonEmployee base = s.Employees[0];
  s.Employees.clear();
  const auto employee = [&](const char* surname, const char* first, const char* patronymic,
                            const char* department, TDecision decision, std::uint8_t sex) {
    TSeasonEmployee e = base;
    e.Person = SeasonPerson(surname, first, patronymic, "", "инженер", "инженера", sex);
    e.Person.DepartmentName = W(department);
    e.Decision = decision;
    e.Vote = decision == TDecision::None ? TVote{} : TVote{3, 1, 0};
    e.AssessmentFile = std::string(surname == std::string("Ершов") ? "" : "x.ocn");
    s.Employees.push_back(e);
  };
  employee("Смирнова", "Ольга", "Викторовна", "Бухгалтерия", TDecision::Fits, 1);
  employee("Соколов", "Дмитрий", "Олегович", "Бухгалтерия", TDecision::FitsReserve, 0);
  employee("Волков", "Олег", "Игоревич", "Склад", TDecision::DoesNotFit, 0);
  employee("Орлова", "Мария", "Сергеевна", "Склад", TDecision::None, 1);
  employee("Ершов", "Пётр", "Ильич", "", TDecision::FitsAfterTraining, 0);
  // Орлова: scheduled, nothing done since the notice; the rest done in time.
  TSeasonEmployee& late = s.Employees[3];
  late.ReviewWritten.reset();
  late.ReviewHanded.reset();
  late.ReviewAcquainted.reset();
  late.Attested.reset();
  late.ResultAcquainted.reset();

  c.Assessments.resize(5);
  for (std::size_t i : {0u, 1u, 2u}) c.Assessments[i].State = TAssessmentState::Read;
  c.Assessments[0].Assessment = GradedAssessment(
      s.Employees[0].Person, "Специалисты",
      {Graded("Ответственность", 1), Graded("Инициативность", 2), Graded("Аккуратность", 0)});
  c.Assessments[1].Assessment = GradedAssessment(
      s.Employees[1].Person, "Специалисты",
      {Graded("Ответственность", 2), Graded("Инициативность", 2), Graded("Аккуратность", 4)});
  c.Assessments[2].Assessment = GradedAssessment(
      s.Employees[2].Person, "Рабочие", {Graded("Ответственность", 4), Graded("Выносливость", 3)});
  c.Assessments[3].State = TAssessmentState::Unreadable;
  c.Assessments[3].Message = W("Нет доступа к файлу: x.ocn");
  return c;
}

inline TDate FiguresToday() { return {2027, 4, 1}; }

// The case on disk in folder: 2027.att with the three assessment files
// beside it (Орлова's named but not there), and 2025.att of the same
// department two years before, when all five fitted their posts. The
// season as written.
inline TSeason WriteFiguresCase(const std::filesystem::path& folder) {
  auto c = FiguresCase();
  const char* files[] = {"smirnova.ocn", "sokolov.ocn", "volkov.ocn"};
  for (std::size_t i = 0; i < 3; ++i) {
    SaveAssessmentFile(folder / files[i], c.Assessments[i].Assessment);
    c.Season.Employees[i].AssessmentFile = files[i];
  }
  c.Season.Employees[3].AssessmentFile = "orlova.ocn";
  WriteSeasonFile(folder / "2027.att", c.Season);
  TSeason before = c.Season;
  before.OrderDate = TDate{2025, 2, 1};
  for (TSeasonEmployee& e : before.Employees) {
    e.Decision = TDecision::Fits;
    e.AssessmentFile.clear();
  }
  WriteSeasonFile(folder / "2025.att", before);
  return c.Season;
}

}  // namespace kadrotch::test
