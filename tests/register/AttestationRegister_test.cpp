// The register and the due list from a data folder with two seasons a year
// apart, the cycle set per organisation, and the seasons with steps due.
#include "register/AttestationRegister.h"

#include <gtest/gtest.h>

#include "meritsheet/AssessmentFile.h"
#include "period/DateText.h"
#include "register/DueSeasons.h"
#include "season/SeasonDeadlines.h"
#include "season/SeasonFile.h"
#include "support/TestSupport.h"

namespace kadrotch {
namespace {

namespace fs = std::filesystem;
using test::U;
using test::W;

// When attested is given, the decision is Fits and the four preparatory steps are dated that day.
// ResultAcquainted stays unset for the fixture to fill in.
TSeasonEmployee Employee(const char* surname, const char* first, const char* patronymic,
                         const char* number, std::optional<TDate> scheduled,
                         std::optional<TDate> attested) {
  TSeasonEmployee e;
  e.Person.Nominative = {W(surname), W(first), W(patronymic)};
  e.Person.ReportName = W(surname);
  e.Person.PersonnelNumber = number;
  e.Person.DepartmentName = W("Бухгалтерия");
  e.Scheduled = scheduled;
  e.Attested = attested;
  if (attested) {
    e.Decision = TDecision::Fits;
    e.ScheduleAcquainted = e.ReviewWritten = e.ReviewHanded = e.ReviewAcquainted = attested;
  }
  return e;
}

class AttestationRegisterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TSeason spring2025;
    spring2025.Organisation = W("ООО «Ромашка»");
    spring2025.OrderNumber = "12";
    spring2025.Employees = {
        Employee("Иванов", "Иван", "Иванович", "1001", TDate{2025, 3, 10}, TDate{2025, 3, 10}),
        Employee("Петрова", "Анна", "Сергеевна", "1002", TDate{2025, 3, 11}, TDate{2025, 3, 11}),
        Employee("Орлов", "Олег", "Ильич", "", TDate{2025, 3, 12}, TDate{2025, 3, 12}),
    };
    // Only Petrova carries recommendations, so the register must keep them on her single
    // attestation.
    spring2025.Employees[1].Recommendations = W("пройти курсы");
    spring2025.Employees[1].ResultAcquainted = TDate{2025, 3, 12};
    spring2025.Employees[0].ResultAcquainted = TDate{2025, 3, 12};
    spring2025.Employees[2].ResultAcquainted = TDate{2025, 3, 12};
    // The copy keeps the organisation, so both seasons fall under the one-year cycle from the ini.
    TSeason spring2026 = spring2025;
    spring2026.OrderNumber = "7";
    spring2026.Employees = {
        Employee("Иванов", "Иван", "Иванович", "1001", TDate{2026, 3, 12}, TDate{2026, 3, 12}),
        // Known by name a year ago; now with a number and not yet attested.
        Employee("Орлов", "Олег", "Ильич", "1003", TDate{2026, 4, 20}, std::nullopt),
        Employee("Ким", "Ли", "", "1004", std::nullopt, std::nullopt),
    };
    spring2026.Employees[0].ResultAcquainted = TDate{2026, 3, 13};
    // A decision different from the 2025 season, so the test can tell that the second attestation
    // comes from 2026.
    spring2026.Employees[0].Decision = TDecision::FitsReserve;
    spring2026.Employees[1].Person.DepartmentName = W("Касса");
    fs::create_directories(dir_ / "DATA" / "2026");
    fs::create_directories(dir_ / "DATA" / "ASSESSMENTS");
    ASSERT_EQ(WriteSeasonFile(dir_ / "DATA" / "spring2025.att", spring2025), TWriteResult::Ok);
    ASSERT_EQ(WriteSeasonFile(dir_ / "DATA" / "2026" / "spring2026.att", spring2026),
              TWriteResult::Ok);
    test::WriteBytes(dir_ / "DATA" / "broken.att", "not a season");
    TAssessment a;
    // The assessment's worker is Ivanov's person, which attaches the .ocn file to his register
    // entry.
    a.Worker = spring2026.Employees[0].Person;
    a.PeriodStart = DateToParts({2025, 1, 1});
    a.PeriodEnd = DateToParts({2025, 12, 31});
    a.CurrentDate = DateToParts({2026, 2, 1});
    test::WriteBytes(dir_ / "DATA" / "ASSESSMENTS" / "ivanov.ocn", AssessmentFileText(a));
    // The organisation attests every year; others every three.
    test::WriteBytes(dir_ / "attestation.ini", W("[Cycle]\r\nDefault=3\r\nООО «Ромашка»=1\r\n"));
  }

  // Each call rereads the sources and keeps them in sources_, so tests can inspect seasons and
  // problems as well.
  std::vector<TRegisterPerson> Register(const TDate& today) {
    sources_ = ReadRegisterSources(dir_ / "DATA", dir_ / "DATA" / "ASSESSMENTS");
    return BuildRegister(sources_.Seasons, sources_.Assessments,
                         CycleYearsFromIni(dir_ / "attestation.ini"), today);
  }

  test::TTempDir dir_;
  TRegisterSources sources_;
};

TEST_F(AttestationRegisterTest, EveryAttestationOfAPersonInOneHistory) {
  const std::vector<TRegisterPerson> people = Register({2026, 4, 1});
  ASSERT_EQ(sources_.Seasons.size(), 2u);
  ASSERT_EQ(sources_.Problems.size(), 1u);  // the broken season, named
  EXPECT_NE(U(sources_.Problems[0].Message).find("broken.att"), std::string::npos);
  // Four people remain: Ivanov, Petrova, Orlov and Kim, because Orlov's two seasons merge into one
  // history.
  ASSERT_EQ(people.size(), 4u);
  // After a failed lookup, people[0] is returned only so the reference stays valid while the
  // failure is recorded.
  auto person = [&](const char* surname) -> const TRegisterPerson& {
    for (const TRegisterPerson& p : people)
      if (p.Name.Surname == W(surname)) return p;
    ADD_FAILURE() << surname;
    return people[0];
  };

  const TRegisterPerson& ivanov = person("Иванов");
  EXPECT_EQ(U(ivanov.Name.Surname), "Иванов");
  ASSERT_EQ(ivanov.Attestations.size(), 2u);
  EXPECT_EQ(ivanov.Attestations[0].Date, (TDate{2025, 3, 10}));
  EXPECT_EQ(ivanov.Attestations[1].Decision, TDecision::FitsReserve);
  EXPECT_EQ(ivanov.Last, (TDate{2026, 3, 12}));
  // Last 2026-03-12 plus the one-year cycle gives 2027-03-12, after today, so the state is
  // Current.
  EXPECT_EQ(ivanov.Next, (TDate{2027, 3, 12}));
  EXPECT_EQ(ivanov.State, TRegisterState::Current);
  ASSERT_EQ(ivanov.Assessments.size(), 1u);
  EXPECT_EQ(ivanov.Assessments[0].filename(), "ivanov.ocn");

  const TRegisterPerson& petrova = person("Петрова");
  ASSERT_EQ(petrova.Attestations.size(), 1u);
  EXPECT_EQ(U(petrova.Attestations[0].Recommendations), "пройти курсы");
  // Petrova appears only in 2025: 2025-03-11 plus one year gives 2026-03-11, before 2026-04-01, so
  // she is Overdue.
  EXPECT_EQ(petrova.Next, (TDate{2026, 3, 11}));
  EXPECT_EQ(petrova.State, TRegisterState::Overdue);

  // Orlov: the season without his number and the one with it are one history.
  const TRegisterPerson& orlov = person("Орлов");
  EXPECT_EQ(orlov.PersonnelNumber, "1003");
  ASSERT_EQ(orlov.Attestations.size(), 2u);
  // His 2026 row is not attested, so Last stays at 2025. Next is his scheduled 2026-04-20,
  // nineteen days ahead, so the state is DueSoon.
  EXPECT_EQ(orlov.Last, (TDate{2025, 3, 12}));
  EXPECT_EQ(orlov.Next, (TDate{2026, 4, 20}));  // the day scheduled, not the cycle's
  EXPECT_EQ(orlov.State, TRegisterState::DueSoon);
  EXPECT_EQ(U(orlov.Department), "Касса");  // as the later season says

  // Kim has neither a scheduled nor an attested date, so no Next can be derived.
  EXPECT_EQ(person("Ким").State, TRegisterState::Unknown);
  EXPECT_FALSE(person("Ким").Next);

  // The due list: overdue first, each part by date.
  auto names = [](const std::vector<const TRegisterPerson*>& due) {
    std::vector<std::string> out;
    for (const TRegisterPerson* p : due) out.push_back(U(p->Name.Surname));
    return out;
  };
  // Petrova is overdue and Orlov is 19 days out, both within 30. Ivanov is 345 days out, so he
  // enters only with 400. A horizon of 0 keeps only the overdue.
  EXPECT_EQ(names(DueList(people, {2026, 4, 1}, 30)),
            (std::vector<std::string>{"Петрова", "Орлов"}));
  EXPECT_EQ(names(DueList(people, {2026, 4, 1}, 400)),
            (std::vector<std::string>{"Петрова", "Орлов", "Иванов"}));
  EXPECT_EQ(names(DueList(people, {2026, 4, 1}, 0)), (std::vector<std::string>{"Петрова"}));
}

TEST_F(AttestationRegisterTest, TheCycleComesFromTheSettingsOrIsThreeYears) {
  // The cycle picks up rewrites of the ini made after it was created, as the Default=5 check
  // shows. A zero default or a missing file falls back to kDefaultAttestationCycleYears.
  const TCycleYears cycle = CycleYearsFromIni(dir_ / "attestation.ini");
  EXPECT_EQ(cycle(W("ООО «Ромашка»")), 1);
  EXPECT_EQ(cycle(W("АО «Василёк»")), 3);
  test::WriteBytes(dir_ / "attestation.ini", "[Cycle]\r\nDefault=5\r\n");
  EXPECT_EQ(cycle(W("АО «Василёк»")), 5);
  test::WriteBytes(dir_ / "attestation.ini", "[Cycle]\r\nDefault=0\r\n");
  EXPECT_EQ(cycle(""), kDefaultAttestationCycleYears);
  EXPECT_EQ(CycleYearsFromIni(dir_ / "missing.ini")(""), kDefaultAttestationCycleYears);
  // 29 February plus three years lands in a non-leap year and becomes 28 February.
  EXPECT_EQ(AddYears({2024, 2, 29}, 3), (TDate{2027, 2, 28}));
}

TEST_F(AttestationRegisterTest, SeasonsWithAStepDueWithinAWeekOrOverdue) {
  // Today is 2026-04-15. Only the 2026 season qualifies, because the 2025 one has every step done.
  sources_ = ReadRegisterSources(dir_ / "DATA", dir_ / "DATA" / "ASSESSMENTS");
  // Orlov's review was to reach the commission by 6 April and his attestation is on 20 April.
  std::vector<TDueSeason> due = DueSeasons(sources_.Seasons, {2026, 4, 15});
  ASSERT_EQ(due.size(), 1u);
  EXPECT_EQ(due[0].File.filename(), "spring2026.att");
  EXPECT_EQ(due[0].Overdue, 4);  // notice, review written, handed, acquainted
  EXPECT_EQ(due[0].DueSoon, 2);  // attestation and decision on the 20th
  // The earliest is the schedule's notice, counted back from the first day, 12 March.
  const TDate notice = *SeasonDeadlines(sources_.Seasons[0].Season, {2026, 1, 1})[1]
                            .Of(TSeasonStep::ScheduleAcquainted)
                            .Deadline;
  EXPECT_EQ(due[0].Earliest, notice);
  // The summary names the organisation and the 2026 order number, 7.
  EXPECT_NE(U(DueSeasonText(due[0])).find("ООО «Ромашка», приказ № 7"), std::string::npos)
      << U(DueSeasonText(due[0]));
  // First gives the earliest step's person, step and deadline, with the date written using dots.
  EXPECT_NE(U(due[0].First)
                .find("Орлов: ознакомление с графиком аттестации до " + U(DateToText(notice, '.'))),
            std::string::npos)
      << U(due[0].First);
  // Months before, nothing is due yet.
  EXPECT_TRUE(DueSeasons(sources_.Seasons, {2026, 1, 10}).empty());
}

}  // namespace
}  // namespace kadrotch
