/*
 * Checks the date arithmetic of DaysBetween and AddDays, and SeasonDeadlines, which returns a
 * TEmployeeDeadlines for each employee as of a given day. Each entry holds a status for every step
 * in TSeasonStep order, the next step and its deadline, and warnings. The deadlines follow the
 * employee's scheduled date: the review is due two weeks before it and the acquaintance with the
 * review one week before. The attestation and the decision fall on that day, and the result is due
 * a week after the attestation. The schedule is due the notice period before the earliest
 * scheduled date.
 */
#include "season/SeasonDeadlines.h"

#include <gtest/gtest.h>

#include <functional>

#include "season/SeasonFixture.h"

namespace kadrotch {
namespace {

using test::W;

// DaysBetween is the second date minus the first, so it can be negative. 2028 is a leap year,
// which gives February 29 days, and AddDays crosses month and year ends.
TEST(SeasonDeadlines, DaysAreCountedAcrossMonthsYearsAndLeapDays) {
  EXPECT_EQ(DaysBetween({2026, 12, 31}, {2027, 1, 1}), 1);
  EXPECT_EQ(DaysBetween({2027, 3, 15}, {2027, 3, 1}), -14);
  EXPECT_EQ(DaysBetween({2028, 2, 1}, {2028, 3, 1}), 29);
  EXPECT_EQ(AddDays({2028, 2, 28}, 1), (TDate{2028, 2, 29}));
  EXPECT_EQ(AddDays({2027, 3, 15}, -14), (TDate{2027, 3, 1}));
  EXPECT_EQ(AddDays({2027, 12, 28}, 7), (TDate{2028, 1, 4}));
}

// The states of the seven steps in TSeasonStep order, one letter each:
// D done, L done late, O open, S due soon, M missed, U undated.
std::string Letters(const TEmployeeDeadlines& d) {
  std::string out;
  for (const TStepStatus& s : d.Steps) out += "DLOSMU"[static_cast<int>(s.State)];
  return out;
}

// The employee's date in the schedule of most cases.
constexpr TDate kDay{2027, 3, 15};

// An employee whose only data is the scheduled date; every other step starts undone.
TSeasonEmployee ScheduledOn(TDate date) {
  TSeasonEmployee e;
  e.Scheduled = date;
  return e;
}

// Each row gives a change, a day, the expected letters, and the next step with its deadline. A
// step due in three days or fewer, including today, is S; a step four days away is O. The result
// stays U until there is an attestation. NextStep is the earliest undone deadline, even one
// already passed: on 2 March, the handing over due 1 March comes before the schedule due on the
// 8th. When deadlines tie on 8 March, the schedule comes first because it is first in step order.
// Missed steps stay M even when a later step is done.
TEST(SeasonDeadlines, EachStepIsDoneLateOpenDueMissedOrUndated) {
  // The employee's date is 15 March: the review is due with the commission
  // on 1 March, the acquaintances with the review and the schedule on 8 March.
  struct TCase {
    const char* what;
    std::function<void(TSeasonEmployee&)> change;
    TDate today;
    std::string states;  // schedule, written, handed, review acquainted, attested, decision, result
    std::optional<TSeasonStep> next;
    std::optional<TDate> nextDate;
  };
  const auto none = [](TSeasonEmployee&) {};
  const std::vector<TCase> cases = {
      {"nothing done, every deadline far",
       none,
       {2027, 2, 1},
       "OOOOOOU",
       TSeasonStep::ReviewWritten,
       TDate{2027, 3, 1}},
      {"the review due in three days",
       none,
       {2027, 2, 26},
       "OSSOOOU",
       TSeasonStep::ReviewWritten,
       TDate{2027, 3, 1}},
      {"the review due in four days is still open",
       none,
       {2027, 2, 25},
       "OOOOOOU",
       TSeasonStep::ReviewWritten,
       TDate{2027, 3, 1}},
      {"the review due today",
       none,
       {2027, 3, 1},
       "OSSOOOU",
       TSeasonStep::ReviewWritten,
       TDate{2027, 3, 1}},
      {"written but not handed the day after",
       [](auto& e) {
         e.ReviewWritten = TDate{2027, 2, 20};
       },
       {2027, 3, 2},
       "ODMOOOU",
       TSeasonStep::ReviewHanded,
       TDate{2027, 3, 1}},
      {"handed late",
       [](auto& e) {
         e.ReviewWritten = TDate{2027, 2, 20};
         e.ReviewHanded = TDate{2027, 3, 5};
       },
       {2027, 3, 6},
       "SDLSOOU",
       TSeasonStep::ScheduleAcquainted,
       TDate{2027, 3, 8}},
      {"acquaintances on the last day are in time",
       [](auto& e) {
         e.ScheduleAcquainted = TDate{2027, 3, 8};
         e.ReviewWritten = e.ReviewHanded = TDate{2027, 3, 1};
         e.ReviewAcquainted = TDate{2027, 3, 8};
       },
       {2027, 3, 9},
       "DDDDOOU",
       TSeasonStep::Attested,
       kDay},
      {"acquainted with the review a day late",
       [](auto& e) {
         e.ReviewAcquainted = TDate{2027, 3, 9};
       },
       {2027, 3, 10},
       "MMMLOOU",
       TSeasonStep::ReviewWritten,
       TDate{2027, 3, 1}},
      {"the day of the attestation passed",
       none,
       {2027, 3, 16},
       "MMMMMMU",
       TSeasonStep::ReviewWritten,
       TDate{2027, 3, 1}},
      {"attested on the day, the decision not recorded",
       [](auto& e) { e.Attested = kDay; },
       {2027, 3, 16},
       "MMMMDMO",
       TSeasonStep::ReviewWritten,
       TDate{2027, 3, 1}},
      {"attested two days late: the result counts from then",
       [](auto& e) {
         e.ScheduleAcquainted = e.ReviewWritten = e.ReviewHanded = e.ReviewAcquainted =
             TDate{2027, 2, 1};
         e.Attested = TDate{2027, 3, 17};
         e.Decision = TDecision::Fits;
       },
       {2027, 3, 21},
       "DDDDLDS",
       TSeasonStep::ResultAcquainted,
       TDate{2027, 3, 24}},
      {"the result acquainted on the seventh day",
       [](auto& e) {
         e.ScheduleAcquainted = e.ReviewWritten = e.ReviewHanded = e.ReviewAcquainted =
             TDate{2027, 2, 1};
         e.Attested = kDay;
         e.Decision = TDecision::DoesNotFit;
         e.ResultAcquainted = TDate{2027, 3, 22};
       },
       {2027, 4, 1},
       "DDDDDDD",
       std::nullopt,
       std::nullopt},
      {"the result acquainted on the eighth day",
       [](auto& e) {
         e.ScheduleAcquainted = e.ReviewWritten = e.ReviewHanded = e.ReviewAcquainted =
             TDate{2027, 2, 1};
         e.Attested = kDay;
         e.Decision = TDecision::Fits;
         e.ResultAcquainted = TDate{2027, 3, 23};
       },
       {2027, 4, 1},
       "DDDDDDL",
       std::nullopt,
       std::nullopt},
      {"the result not acquainted after eight days",
       [](auto& e) {
         e.ScheduleAcquainted = e.ReviewWritten = e.ReviewHanded = e.ReviewAcquainted =
             TDate{2027, 2, 1};
         e.Attested = kDay;
         e.Decision = TDecision::Fits;
       },
       {2027, 3, 23},
       "DDDDDDM",
       TSeasonStep::ResultAcquainted,
       TDate{2027, 3, 22}},
      {"no date in the schedule: only what happened counts",
       [](auto& e) {
         e.Scheduled.reset();
         e.ReviewWritten = TDate{2027, 2, 1};
       },
       {2027, 3, 1},
       "UDUUUUU",
       std::nullopt,
       std::nullopt},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TSeason season;
    // A regulation with a week's notice of the schedule (the default is two,
    // see SeasonRules_test): the schedule falls due with the review's acquaintance.
    season.Periods.Notice = {1, TPeriodUnit::Weeks};
    season.Employees = {ScheduledOn(kDay)};
    c.change(season.Employees[0]);
    const std::vector<TEmployeeDeadlines> all = SeasonDeadlines(season, c.today);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(Letters(all[0]), c.states);
    EXPECT_EQ(all[0].NextStep, c.next);
    EXPECT_EQ(all[0].NextDeadline, c.nextDate);
    // A warning for exactly the steps late, missed or due soon.
    std::string warned;
    // Each warning must match the state and deadline that Of reports for its step.
    for (const TDeadlineWarning& w : all[0].Warnings) {
      warned += "DLOSMU"[static_cast<int>(w.State)];
      EXPECT_EQ(all[0].Of(w.Step).State, w.State);
      EXPECT_EQ(all[0].Of(w.Step).Deadline, w.Deadline);
    }
    std::string expected;
    // The expected warnings are exactly the L, M and S letters, in step order.
    for (char s : c.states)
      if (s == 'L' || s == 'M' || s == 'S') expected += s;
    EXPECT_EQ(warned, expected);
  }
}

// The earliest scheduled date is 1 March. Two weeks of notice put every employee's schedule
// deadline on 15 February, and a month puts it on 1 February. Two days before that deadline,
// employee 0, acquainted on 16 February, is done late under both notices, while employee 1, not
// yet acquainted, is due soon. The employee with no scheduled date counts for nothing.
TEST(SeasonDeadlines, TheScheduleIsDueTheNoticePeriodBeforeItsFirstDateForEveryone) {
  TSeason season;
  season.Employees = {ScheduledOn({2027, 3, 15}), ScheduledOn({2027, 3, 1}), TSeasonEmployee{}};
  season.Employees[0].ScheduleAcquainted = TDate{2027, 2, 16};
  // Two weeks by default, a month where the regulation says so.
  for (const auto& [notice, deadline] :
       {std::pair{TSeasonPeriod{2, TPeriodUnit::Weeks}, TDate{2027, 2, 15}},
        std::pair{TSeasonPeriod{1, TPeriodUnit::Months}, TDate{2027, 2, 1}}}) {
    season.Periods.Notice = notice;
    const std::vector<TEmployeeDeadlines> all = SeasonDeadlines(season, AddDays(deadline, -2));
    ASSERT_EQ(all.size(), 3u);
    for (size_t i = 0; i < 2; ++i)
      EXPECT_EQ(all[i].Of(TSeasonStep::ScheduleAcquainted).Deadline, deadline);
    EXPECT_EQ(all[0].Of(TSeasonStep::ScheduleAcquainted).State, TStepState::DoneLate);
    EXPECT_EQ(all[1].Of(TSeasonStep::ScheduleAcquainted).State, TStepState::DueSoon);
    // Not in the schedule: nothing is due for that employee yet.
    EXPECT_EQ(all[2].Of(TSeasonStep::ScheduleAcquainted).State, TStepState::Undated);
    EXPECT_TRUE(all[2].Warnings.empty());
  }
  EXPECT_EQ(TSeasonPeriods{}.Notice, (TSeasonPeriod{2, TPeriodUnit::Weeks}));
}

TEST(SeasonDeadlines, TheWarningsSayWhatIsLateAndByWhen) {
  TSeason season;
  season.Employees = {ScheduledOn({2027, 3, 15})};
  TSeasonEmployee& e = season.Employees[0];
  e.ReviewWritten = TDate{2027, 3, 3};
  e.ScheduleAcquainted = TDate{2027, 2, 1};
  // On 6 March, the review written on the 3rd is late against its deadline of the 1st. Its handing
  // over is missed, and the acquaintance due on the 8th has two days left. The schedule,
  // acquainted on 1 February, is in time against the default 1 March and raises no warning.
  const std::vector<TEmployeeDeadlines> all = SeasonDeadlines(season, {2027, 3, 6});
  std::vector<std::string> texts;
  for (const TDeadlineWarning& w : all.at(0).Warnings) texts.push_back(test::U(w.Text));
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "Отзыв руководителя: 03.03.2027, позже срока 01.03.2027",
                       "Передача отзыва в комиссию: срок 01.03.2027 пропущен",
                       "Ознакомление с отзывом: срок 08.03.2027, осталось дней: 2",
                   }));
  // On the deadline itself, the count of days left is replaced by «сегодня».
  const std::vector<TEmployeeDeadlines> today = SeasonDeadlines(season, {2027, 3, 8});
  EXPECT_EQ(test::U(today.at(0).Warnings.back().Text),
            "Ознакомление с отзывом: срок 08.03.2027, сегодня");
}

TEST(SeasonDeadlines, AStepDoneInTimeInTheSampleWarnsOfNothing) {
  // On 1 April, both sample employees must have every step done in time, no next deadline and no
  // warnings.
  const std::vector<TEmployeeDeadlines> all = SeasonDeadlines(test::SampleSeason(), {2027, 4, 1});
  ASSERT_EQ(all.size(), 2u);
  for (const TEmployeeDeadlines& d : all) {
    EXPECT_EQ(Letters(d), "DDDDDDD");
    EXPECT_FALSE(d.NextDeadline);
    EXPECT_TRUE(d.Warnings.empty());
  }
}

}  // namespace
}  // namespace kadrotch
