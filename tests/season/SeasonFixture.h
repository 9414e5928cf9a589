// A small season: a woman and a man of one department, a commission of
// four present on both days, every field filled and every step dated.
#pragma once

#include <sstream>

#include "season/Season.h"
#include "support/TestSupport.h"

namespace kadrotch::test {

// The accusative given as one text of three words.
inline TIdentFile SeasonPerson(const char* surname, const char* first, const char* patronymic,
                               const char* accusative, const char* position,
                               const char* positionAcc, std::uint8_t sex) {
  TIdentFile p;
  p.Nominative = {W(surname), W(first), W(patronymic)};
  // The accusative text is split on whitespace into exactly three words, so a name part containing
  // a blank would shift the rest.
  std::istringstream words(accusative);
  words >> p.Accusative.Surname >> p.Accusative.FirstName >> p.Accusative.Patronymic;
  // Each word is converted by W after the split, because the split runs on the literal as written.
  for (std::string* w : {&p.Accusative.Surname, &p.Accusative.FirstName, &p.Accusative.Patronymic})
    *w = W(*w);
  // The short name is the surname, a blank, the first byte of the converted first name and a full
  // stop. The papers' tests read that byte as the initial.
  p.ShortName = W(surname) + " " + W(first).substr(0, 1) + ".";
  p.ReportName = W(surname);
  // Personnel number, department and job group are the same for every person made here; only the
  // names, positions and sex differ.
  p.PersonnelNumber = "0042";
  p.DepartmentCode = "17";
  p.DepartmentName = W("Отдел кадров");
  p.Position = W(position);
  p.PositionAccusative = W(positionAcc);
  p.JobGroup = 2;
  // Sex comes in as 0 or 1, and the sample passes 1 for each woman and 0 for each man.
  p.Sex = sex;
  return p;
}

inline TSeason SampleSeason() {
  TSeason s;
  s.Organisation = W("ООО «Ромашка»");
  s.Department = W("Бухгалтерия");
  s.OrderNumber = W("17-к");
  s.OrderDate = TDate{2027, 2, 1};
  // There is one member of each role, listed as chair, deputy, secretary, member.
  s.Commission = {
      {SeasonPerson("Петров", "Иван", "Ильич", "Петрова Ивана Ильича", "директор", "директора", 0),
       TCommissionRole::Chair},
      {SeasonPerson("Кузнецова", "Анна", "Петровна", "Кузнецову Анну Петровну",
                    "заместитель директора", "заместителя директора", 1),
       TCommissionRole::Deputy},
      {SeasonPerson("Орлова", "Мария", "Сергеевна", "Орлову Марию Сергеевну", "инспектор",
                    "инспектора", 1),
       TCommissionRole::Secretary},
      {SeasonPerson("Волков", "Олег", "Игоревич", "Волкова Олега Игоревича", "юрист", "юриста", 0),
       TCommissionRole::Member},
  };
  TSeasonEmployee woman;
  woman.Person = SeasonPerson("Смирнова", "Ольга", "Викторовна", "Смирнову Ольгу Викторовну",
                              "бухгалтер", "бухгалтера", 1);
  woman.SexKnown = true;
  woman.BirthYear = 1985;
  woman.Education = W("высшее, МГУ, 2007");
  woman.FurtherTraining = W("курсы МСФО, 2024");
  woman.Appointed = TDate{2019, 3, 11};
  woman.TotalService = W("18 лет");
  woman.PostService = W("7 лет");
  woman.Scheduled = TDate{2027, 3, 15};
  woman.Superior = SeasonPerson("Иванов", "Павел", "Андреевич", "Иванова Павла Андреевича",
                                "главный бухгалтер", "главного бухгалтера", 0);
  woman.AssessmentFile = "/home/k/assessments/smirnova.ocn";
  woman.ScheduleAcquainted = TDate{2027, 2, 3};
  woman.ReviewWritten = TDate{2027, 2, 20};
  woman.ReviewHanded = TDate{2027, 2, 25};
  woman.ReviewAcquainted = TDate{2027, 3, 1};
  woman.Attested = TDate{2027, 3, 15};
  woman.ResultAcquainted = TDate{2027, 3, 17};
  woman.Decision = TDecision::FitsReserve;
  woman.Recommendations = W("включить в резерв на должность главного бухгалтера");
  woman.PreviousFulfilled = TFulfilled::Yes;
  woman.Vote = {4, 0, 0};
  // The man starts as a copy of the woman. Everything not set below, including the superior, the
  // review dates, SexKnown and the recommendations, is therefore the same for both.
  TSeasonEmployee man = woman;
  man.Person = SeasonPerson("Соколов", "Дмитрий", "Олегович", "Соколова Дмитрия Олеговича",
                            "экономист", "экономиста", 0);
  man.BirthYear = 1990;
  // His scheduled, attested and result dates all fall on the second commission day, so the two
  // employees are attested on different days.
  man.Scheduled = TDate{2027, 3, 16};
  man.Attested = TDate{2027, 3, 16};
  man.ResultAcquainted = TDate{2027, 3, 16};
  man.Decision = TDecision::FitsAfterTraining;
  man.PreviousFulfilled = TFulfilled::No;
  // He has 3 for and 1 against, where the woman has 4 for.
  man.Vote = {3, 1, 0};
  man.AssessmentFile = "/home/k/assessments/sokolov.ocn";
  s.Employees = {woman, man};
  s.ResultsOrderNumber = W("23-к");
  s.ResultsOrderDate = TDate{2027, 3, 22};
  // The whole commission sat on both days.
  for (TCommissionMember& m : s.Commission) m.Sat = {TDate{2027, 3, 15}, TDate{2027, 3, 16}};
  return s;
}

}  // namespace kadrotch::test
