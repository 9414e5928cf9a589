/*
 * Checks SeasonFigures against counts worked out by hand for the five-employee fixture: the whole
 * season, the departments and job groups that must add up to it, one line per employee, and the
 * steps late on 1 April 2027. It also covers an empty season and fewer assessments than employees.
 * The remaining tests cover CompareFigures against an altered copy of the case,
 * ReadSeasonAssessments resolving file names against the season file's folder, and
 * FindPreviousSeason choosing among season files in a folder. Assessments are passed beside the
 * season's employees, and element i is matched with employee i.
 */
#include "figures/SeasonFigures.h"

#include <gtest/gtest.h>

#include "figures/FiguresFixture.h"
#include "figures/SeasonHistory.h"
#include "meritsheet/AssessmentFile.h"
#include "season/SeasonFile.h"

namespace kadrotch {
namespace {

namespace fs = std::filesystem;
using test::FiguresCase;
using test::FiguresToday;
using test::U;
using test::W;

// One quality's expected counts: grades 1 to 4, graded 0, not assessed, and the mean or none.
struct TQualityExpect {
  const char* Name;
  std::array<int, 4> Count;
  int Ungraded;
  int NotAssessed;
  std::optional<double> Mean;
};

void ExpectQualities(const TGroupFigures& g, const std::vector<TQualityExpect>& expected) {
  // Asserting the size first stops the loop from indexing past either vector.
  ASSERT_EQ(g.Qualities.size(), expected.size()) << U(g.Name);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const TQualityFigures& q = g.Qualities[i];
    const TQualityExpect& e = expected[i];
    SCOPED_TRACE(U(g.Name) + " / " + std::string(e.Name));
    EXPECT_EQ(q.Name, W(e.Name));
    EXPECT_EQ(q.Count, e.Count);
    EXPECT_EQ(q.Ungraded, e.Ungraded);
    EXPECT_EQ(q.NotAssessed, e.NotAssessed);
    // Checks presence first, so the dereference below only runs when both sides have a mean.
    ASSERT_EQ(q.Mean().has_value(), e.Mean.has_value());
    if (e.Mean) {
      EXPECT_NEAR(*q.Mean(), *e.Mean, 1e-9);
    }
    // Every employee of the group is in one of the columns.
    EXPECT_EQ(q.Graded() + q.Ungraded + q.NotAssessed, g.Employees);
  }
}

TEST(SeasonFigures, TheWholeSeasonCountsEveryDecisionAndGrade) {
  const auto c = FiguresCase();
  const TSeasonFigures f = SeasonFigures(c.Season, c.Assessments, FiguresToday());
  const TGroupFigures& w = f.Whole;
  EXPECT_EQ(w.Name, W("Бухгалтерия"));
  EXPECT_EQ(w.Employees, 5);
  // Орлова's file is unreadable and Ершов has none. Each read assessment has at least one graded
  // quality, so none is without grades.
  EXPECT_EQ(w.WithoutAssessment, 2);
  EXPECT_EQ(w.WithoutGrades, 0);
  EXPECT_EQ(w.Decisions.Total, 5);
  for (TDecision d : FigureDecisions) {
    EXPECT_EQ(w.Decisions.Of(d), 1) << int(d);
    // Each decision is 1 of 5, or 0.2.
    EXPECT_DOUBLE_EQ(w.Decisions.Share(d), 0.2) << int(d);
  }
  // The means are (1 + 2 + 4) / 3, 2, 4 and 3. Смирнова's Аккуратность of 0 is ungraded and stays
  // out of them.
  ExpectQualities(w, {{"Ответственность", {1, 1, 0, 1}, 0, 2, 7.0 / 3},
                      {"Инициативность", {0, 2, 0, 0}, 0, 3, 2.0},
                      {"Аккуратность", {0, 0, 0, 1}, 1, 3, 4.0},
                      {"Выносливость", {0, 0, 1, 0}, 0, 4, 3.0}});
  // The sum is 1 + 2 (Смирнова) + 2 + 2 + 4 (Соколов) + 4 + 3 (Волков) = 18, over 7 non-zero
  // grades.
  EXPECT_EQ(w.GradeSum, 18);
  EXPECT_EQ(w.GradeCount, 7);
  EXPECT_NEAR(*w.Mean(), 18.0 / 7, 1e-9);
}

TEST(SeasonFigures, DepartmentsAndJobGroupsAddUpToTheWhole) {
  const auto c = FiguresCase();
  const TSeasonFigures f = SeasonFigures(c.Season, c.Assessments, FiguresToday());

  // Ершов has no department of his own: the season's.
  ASSERT_EQ(f.ByDepartment.size(), 2u);
  const TGroupFigures& books = f.ByDepartment[0];
  const TGroupFigures& store = f.ByDepartment[1];
  EXPECT_EQ(books.Name, W("Бухгалтерия"));
  // Смирнова, Соколов and Ершов.
  EXPECT_EQ(books.Employees, 3);
  EXPECT_EQ(books.WithoutAssessment, 1);
  EXPECT_EQ(books.Decisions.Of(TDecision::Fits), 1);
  EXPECT_EQ(books.Decisions.Of(TDecision::FitsReserve), 1);
  EXPECT_EQ(books.Decisions.Of(TDecision::FitsAfterTraining), 1);
  EXPECT_EQ(books.Decisions.Of(TDecision::None), 0);
  ExpectQualities(books, {{"Ответственность", {1, 1, 0, 0}, 0, 1, 1.5},
                          {"Инициативность", {0, 2, 0, 0}, 0, 1, 2.0},
                          {"Аккуратность", {0, 0, 0, 1}, 1, 1, 4.0}});
  // 1 + 2 + 2 + 2 + 4 = 11 over 5 grades.
  EXPECT_NEAR(*books.Mean(), 11.0 / 5, 1e-9);
  EXPECT_EQ(store.Name, W("Склад"));
  EXPECT_EQ(store.Employees, 2);
  EXPECT_EQ(store.WithoutAssessment, 1);
  EXPECT_EQ(store.Decisions.Of(TDecision::DoesNotFit), 1);
  EXPECT_EQ(store.Decisions.Of(TDecision::None), 1);
  // Волков's 4 and 3. Орлова is not assessed.
  ExpectQualities(store, {{"Ответственность", {0, 0, 0, 1}, 0, 1, 4.0},
                          {"Выносливость", {0, 0, 1, 0}, 0, 1, 3.0}});

  ASSERT_EQ(f.ByJobGroup.size(), 3u);
  EXPECT_EQ(f.ByJobGroup[0].Name, W("Специалисты"));
  EXPECT_EQ(f.ByJobGroup[0].Employees, 2);
  EXPECT_EQ(f.ByJobGroup[0].WithoutAssessment, 0);
  EXPECT_EQ(f.ByJobGroup[1].Name, W("Рабочие"));
  EXPECT_EQ(f.ByJobGroup[1].Employees, 1);
  // Without an assessment the job group is not known; they are counted still.
  EXPECT_EQ(f.ByJobGroup[2].Name, NoJobGroupCaption());
  EXPECT_EQ(f.ByJobGroup[2].Employees, 2);
  EXPECT_EQ(f.ByJobGroup[2].WithoutAssessment, 2);
  // With no assessment, the unknown group has no qualities and no mean.
  EXPECT_TRUE(f.ByJobGroup[2].Qualities.empty());
  EXPECT_FALSE(f.ByJobGroup[2].Mean().has_value());

  // Each split must add up to the whole in employees, missing assessments, grade sum and count,
  // and every decision.
  for (const auto* groups : {&f.ByDepartment, &f.ByJobGroup}) {
    std::array<int, kFigureDecisionCount> decisions{};
    int employees = 0, without = 0, sum = 0, count = 0;
    for (const TGroupFigures& g : *groups) {
      employees += g.Employees;
      without += g.WithoutAssessment;
      sum += g.GradeSum;
      count += g.GradeCount;
      for (std::size_t d = 0; d < kFigureDecisionCount; ++d) decisions[d] += g.Decisions.Count[d];
    }
    EXPECT_EQ(employees, f.Whole.Employees);
    EXPECT_EQ(without, f.Whole.WithoutAssessment);
    EXPECT_EQ(sum, f.Whole.GradeSum);
    EXPECT_EQ(count, f.Whole.GradeCount);
    EXPECT_EQ(decisions, f.Whole.Decisions.Count);
  }
}

TEST(SeasonFigures, EveryEmployeeHasALineAndTheProgressNamesWhoIsLate) {
  const auto c = FiguresCase();
  const TSeasonFigures f = SeasonFigures(c.Season, c.Assessments, FiguresToday());
  ASSERT_EQ(f.Employees.size(), 5u);
  const TEmployeeFigures& smirnova = f.Employees[0];
  // The name joins surname, first name and patronymic.
  EXPECT_EQ(smirnova.Name, W("Смирнова Ольга Викторовна"));
  EXPECT_EQ(smirnova.Department, W("Бухгалтерия"));
  EXPECT_EQ(smirnova.JobGroup, W("Специалисты"));
  EXPECT_EQ(smirnova.Graded, 2);
  // (1 + 2) / 2, leaving out the 0.
  EXPECT_NEAR(*smirnova.Mean, 1.5, 1e-9);
  EXPECT_EQ(f.Employees[3].Assessment, TAssessmentState::Unreadable);
  EXPECT_EQ(f.Employees[3].Decision, TDecision::None);
  EXPECT_FALSE(f.Employees[3].Mean.has_value());
  EXPECT_EQ(f.Employees[4].Assessment, TAssessmentState::NotGiven);
  // Ершов's empty department falls back to the season's.
  EXPECT_EQ(f.Employees[4].Department, W("Бухгалтерия"));

  // The values are employee indices.
  EXPECT_EQ(f.Progress.NoDecision, std::vector<std::size_t>{3});
  // Орлова was to be attested on 15 March and nothing happened after the notice.
  const std::vector<TSeasonStep> late = {TSeasonStep::ReviewWritten, TSeasonStep::ReviewHanded,
                                         TSeasonStep::ReviewAcquainted, TSeasonStep::Attested,
                                         TSeasonStep::Decision};
  // The five missed steps come in step order, so Overdue[3] is Attested.
  ASSERT_EQ(f.Progress.Overdue.size(), late.size());
  for (std::size_t i = 0; i < late.size(); ++i) {
    EXPECT_EQ(f.Progress.Overdue[i].Employee, 3u);
    EXPECT_EQ(f.Progress.Overdue[i].Step, late[i]);
    EXPECT_EQ(f.Progress.Overdue[i].State, TStepState::Missed);
  }
  EXPECT_EQ(f.Progress.Overdue[3].Deadline, (TDate{2027, 3, 15}));
  // Each step's state counts cover all five employees.
  for (std::size_t s = 0; s < kSeasonStepCount; ++s) {
    int total = 0;
    for (int n : f.Progress.States[s]) total += n;
    EXPECT_EQ(total, 5) << s;
  }
  // Four employees were attested in time. Орлова missed the step.
  EXPECT_EQ(f.Progress.States[std::size_t(TSeasonStep::Attested)][std::size_t(TStepState::Done)],
            4);
  EXPECT_EQ(f.Progress.States[std::size_t(TSeasonStep::Attested)][std::size_t(TStepState::Missed)],
            1);
}

TEST(SeasonFigures, AnEmptySeasonAndFewerAssessmentsThanEmployees) {
  TSeason empty;
  const TSeasonFigures none = SeasonFigures(empty, {}, FiguresToday());
  EXPECT_EQ(none.Whole.Employees, 0);
  // With no decisions the share is 0 rather than a division by zero.
  EXPECT_DOUBLE_EQ(none.Whole.Decisions.Share(TDecision::Fits), 0.0);
  EXPECT_FALSE(none.Whole.Mean().has_value());
  EXPECT_TRUE(none.ByDepartment.empty());

  const auto c = FiguresCase();
  // Only the first assessment is given. Employees beyond the vector count as not given, Волков
  // included, though he names a file.
  const TSeasonFigures f = SeasonFigures(c.Season, {c.Assessments[0]}, FiguresToday());
  EXPECT_EQ(f.Whole.Employees, 5);
  // 4 = Соколов, Волков, Орлова and Ершов.
  EXPECT_EQ(f.Whole.WithoutAssessment, 4);
  EXPECT_EQ(f.Employees[2].Assessment, TAssessmentState::NotGiven);
}

TEST(SeasonFigures, ComparedWithAnEarlierSeason) {
  const auto c = FiguresCase();
  const TSeasonFigures now = SeasonFigures(c.Season, c.Assessments, FiguresToday());
  auto before = FiguresCase();
  // The earlier case: Смирнова in reserve, Ершов removed, and Волков's qualities replaced by
  // Стрессоустойчивость 2.
  before.Season.Employees[0].Decision = TDecision::FitsReserve;
  before.Season.Employees.pop_back();
  before.Assessments[2].Assessment.Qualities = {test::Graded("Стрессоустойчивость", 2)};
  const TSeasonFigures then = SeasonFigures(before.Season, before.Assessments, FiguresToday());

  const TFiguresChange change = CompareFigures(now.Whole, then.Whole);
  EXPECT_EQ(change.Before.Total, 4);
  EXPECT_EQ(change.Now.Total, 5);
  // before 0 2 0 1 1, now 1 1 1 1 1
  EXPECT_EQ(change.DecisionChange, (std::array<int, 5>{1, -1, 1, 0, 0}));
  // Four qualities now plus one graded only before.
  ASSERT_EQ(change.Means.size(), 5u);
  EXPECT_EQ(change.Means[0].Name, W("Ответственность"));
  // Before, only Смирнова's 1 and Соколов's 2 remain, giving 1.5.
  EXPECT_NEAR(*change.Means[0].Before, 1.5, 1e-9);
  EXPECT_NEAR(*change.Means[0].Now, 7.0 / 3, 1e-9);
  EXPECT_EQ(change.Means[3].Name, W("Выносливость"));
  // Выносливость was only Волков's, and his qualities were replaced before.
  EXPECT_FALSE(change.Means[3].Before.has_value());
  // A quality graded only before comes last, without a mean now.
  EXPECT_EQ(change.Means[4].Name, W("Стрессоустойчивость"));
  EXPECT_NEAR(*change.Means[4].Before, 2.0, 1e-9);
  EXPECT_FALSE(change.Means[4].Now.has_value());
}

TEST(SeasonFigures, AssessmentsAreReadBesideTheSeasonOrWhereTheyAre) {
  test::TTempDir dir;
  auto c = FiguresCase();
  fs::create_directory(dir / "sub");
  // SaveAssessmentFile returns a false value on success, as the ASSERT_FALSE shows.
  ASSERT_FALSE(SaveAssessmentFile(dir / "sub" / "a.ocn", c.Assessments[0].Assessment));
  ASSERT_FALSE(SaveAssessmentFile(dir / "b.ocn", c.Assessments[1].Assessment));
  test::WriteBytes(dir / "damaged.ocn", "not an assessment");
  // A relative name, here in a subfolder, is resolved against the season file's folder.
  c.Season.Employees[0].AssessmentFile = "sub/a.ocn";
  // An absolute path is used where it points.
  c.Season.Employees[1].AssessmentFile = (dir / "b.ocn").string();
  c.Season.Employees[2].AssessmentFile = "damaged.ocn";
  c.Season.Employees[3].AssessmentFile = "missing.ocn";
  // spring.att need not exist; its folder anchors the relative names.
  const std::vector<TEmployeeAssessment> read = ReadSeasonAssessments(c.Season, dir / "spring.att");
  ASSERT_EQ(read.size(), 5u);
  EXPECT_EQ(read[0].State, TAssessmentState::Read);
  EXPECT_EQ(read[0].Assessment, c.Assessments[0].Assessment);
  EXPECT_EQ(read[1].State, TAssessmentState::Read);
  EXPECT_EQ(read[1].Assessment, c.Assessments[1].Assessment);
  EXPECT_EQ(read[2].State, TAssessmentState::Unreadable);
  // The message names the damaged file.
  EXPECT_NE(read[2].Message.find("damaged.ocn"), std::string::npos);
  // A file that is named but absent is unreadable too, not NotGiven.
  EXPECT_EQ(read[3].State, TAssessmentState::Unreadable);
  // Ершов's empty file name gives NotGiven.
  EXPECT_EQ(read[4].State, TAssessmentState::NotGiven);
}

TEST(SeasonHistory, ThePreviousSeasonIsTheLatestEarlierOneOfTheDepartment) {
  test::TTempDir dir;
  TSeason now = FiguresCase().Season;  // ordered 1 Feb 2027
  const auto write = [&](const char* name, const char* department, TDate order) {
    TSeason s = now;
    s.Department = W(department);
    s.OrderDate = order;
    ASSERT_EQ(WriteSeasonFile(dir / name, s), TWriteResult::Ok);
  };
  write("now.att", "Бухгалтерия", {2027, 2, 1});
  write("2024.att", "Бухгалтерия", {2024, 2, 1});
  write("2025.att", "Бухгалтерия", {2025, 2, 1});
  write("other.att", "Склад", {2026, 2, 1});
  write("later.att", "Бухгалтерия", {2028, 2, 1});
  test::WriteBytes(dir / "broken.att", "garbage");
  // The candidates are 2024.att and 2025.att. 2028 is later, Склад is another department,
  // broken.att cannot be read, and now.att is the season itself.
  const auto previous = FindPreviousSeason(now, dir / "now.att", dir.path());
  ASSERT_TRUE(previous);
  // The latest of the earlier seasons wins over 2024.
  EXPECT_EQ(previous->File, dir / "2025.att");
  EXPECT_EQ(previous->Season.OrderDate, (TDate{2025, 2, 1}));

  // Without an order date the first day of the schedule tells when it began.
  now.OrderDate.reset();
  EXPECT_EQ(SeasonStart(now), (TDate{2027, 3, 15}));
  now.Employees.clear();
  // With neither an order date nor employees, no previous season is returned.
  EXPECT_FALSE(FindPreviousSeason(now, dir / "now.att", dir.path()));
}

}  // namespace
}  // namespace kadrotch
