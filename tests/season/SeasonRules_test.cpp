/*
 * Tests the season rule checks by copying the sample season, making one targeted edit, and
 * comparing the breaches reported for an employee with the rules expected to break, in order.
 * Further tests pin the text and dates a breach carries, the reasons a decision is refused, the
 * two-thirds quorum, per-member attendance recording, period wording, calendar-month shifts and
 * how assessment paths are resolved. Every test starts from a fresh SampleSeason(), so no edit
 * carries over to the next case.
 */
#include "season/SeasonRules.h"

#include <gtest/gtest.h>

#include <functional>

#include "season/SeasonDeadlines.h"
#include "season/SeasonFixture.h"

namespace kadrotch {
namespace {

using test::SampleSeason;
using test::W;

// Because this is past every deadline, a date that was never marked, such as an unmarked result
// acquaintance, is judged as overdue rather than still pending.
constexpr TDate kLate{2027, 4, 30};  // long after the season

// Keeps the rules of one employee's breaches in the order they were reported, so comparing with an
// expected vector also checks that order. An employee with no breaches gives an empty vector.
std::vector<TSeasonRule> RulesOf(const std::vector<TRuleBreach>& breaches, std::size_t employee) {
  std::vector<TSeasonRule> rules;
  for (const TRuleBreach& b : breaches)
    if (b.Employee == employee) rules.push_back(b.Rule);
  return rules;
}

// The unedited sample is the compliant baseline, so each edit below yields exactly its listed
// breaches and nothing else.
TEST(SeasonRules, TheSampleSeasonBreaksNoRule) {
  EXPECT_TRUE(SeasonRuleBreaches(SampleSeason(), kLate).empty());
}

// Each rule just inside and just outside its limit, for the woman attested
// on 15.03.2027 (the first day of the schedule).
TEST(SeasonRules, EachRuleHoldsAtItsLimitAndBreaksADayPast) {
  using TChange = std::function<void(TSeason&)>;
  // change edits a fresh copy of the sample, today is the checking date passed to the rules, and
  // broken is the expected rule list for employee 0.
  struct TCase {
    const char* what;
    TChange change;
    TDate today;
    std::vector<TSeasonRule> broken;
  };
  // Lifts an edit of employee 0 into an edit of the whole season.
  const auto woman = [](auto set) { return [set](TSeason& s) { set(s.Employees[0]); }; };
  // Builds a sitting on 15.03 where the first `present` of `members` members attended and every
  // one of them voted for. For example, sitting(2, 4) marks members 0 and 1 as sat, marks 2 and 3
  // as absent, and sets the vote to {2, 0, 0}.
  const auto sitting = [](int present, int members) {
    return [present, members](TSeason& s) {
      // Added members are copies of the last one, including its attendance, and the loop below
      // then sets the 15.03 mark for each member.
      s.Commission.resize(static_cast<std::size_t>(members), s.Commission.back());
      // With present 0 every member is unmarked for 15.03, which the attendance test shows reads
      // as attendance unknown, not as nobody present.
      for (std::size_t i = 0; i < s.Commission.size(); ++i)
        SetSat(s.Commission[i], {2027, 3, 15}, int(i) < present);
      // Everyone present voted for (the whole commission while no one is marked).
      s.Employees[0].Vote = {present > 0 ? present : members, 0, 0};
    };
  };
  const TCase cases[] = {
      {"notice two weeks before the first day",
       woman([](TSeasonEmployee& e) {
         // 15.03 minus two weeks is 01.03, so this date is exactly on the limit. The next case,
         // 02.03, is only 13 days before.
         e.ScheduleAcquainted = TDate{2027, 3, 1};
       }),
       kLate,
       {}},
      {"notice a day short of two weeks",
       woman([](TSeasonEmployee& e) {
         e.ScheduleAcquainted = TDate{2027, 3, 2};
       }),
       kLate,
       {TSeasonRule::ScheduleNotice}},
      {"a month's notice given a month before",
       [](TSeason& s) {
         // With a one-month notice the limit becomes 15.02. 16.02 is still more than two weeks
         // ahead, yet it breaks the rule.
         s.Periods.Notice = {1, TPeriodUnit::Months};
         s.Employees[0].ScheduleAcquainted = TDate{2027, 2, 15};
       },
       kLate,
       {}},
      {"a month's notice given two weeks before",
       [](TSeason& s) {
         s.Periods.Notice = {1, TPeriodUnit::Months};
         s.Employees[0].ScheduleAcquainted = TDate{2027, 2, 16};
       },
       kLate,
       {TSeasonRule::ScheduleNotice}},
      {"the review handed two weeks before",
       woman([](TSeasonEmployee& e) {
         e.ReviewHanded = TDate{2027, 3, 1};
       }),
       kLate,
       {}},
      {"the review handed 13 days before",
       woman([](TSeasonEmployee& e) {
         e.ReviewHanded = TDate{2027, 3, 2};
       }),
       kLate,
       {TSeasonRule::ReviewHanded}},
      {"the review written and handed late is one breach",
       woman([](TSeasonEmployee& e) {
         // The review is both written and handed late, but only ReviewHanded is expected.
         // Acquaintance on 03.03 is still more than a week before 15.03, so it adds no breach.
         e.ReviewWritten = TDate{2027, 3, 2};
         e.ReviewHanded = TDate{2027, 3, 3};
         e.ReviewAcquainted = TDate{2027, 3, 3};
       }),
       kLate,
       {TSeasonRule::ReviewHanded}},
      {"acquainted with the review a week before",
       woman([](TSeasonEmployee& e) {
         // 15.03 minus a week is 08.03, the last day allowed.
         e.ReviewAcquainted = TDate{2027, 3, 8};
       }),
       kLate,
       {}},
      {"acquainted with the review 6 days before",
       woman([](TSeasonEmployee& e) {
         e.ReviewAcquainted = TDate{2027, 3, 9};
       }),
       kLate,
       {TSeasonRule::ReviewAcquainted}},
      {"acquainted with the result a week after",
       woman([](TSeasonEmployee& e) {
         // 15.03 plus a week gives a deadline of 22.03.
         e.ResultAcquainted = TDate{2027, 3, 22};
       }),
       kLate,
       {}},
      {"acquainted with the result 8 days after",
       woman([](TSeasonEmployee& e) {
         e.ResultAcquainted = TDate{2027, 3, 23};
       }),
       kLate,
       {TSeasonRule::ResultAcquainted}},
      {"not yet acquainted with the result on the last day",
       woman([](TSeasonEmployee& e) { e.ResultAcquainted.reset(); }),
       TDate{2027, 3, 22},
       {}},
      {"not acquainted with the result a day after the last",
       woman([](TSeasonEmployee& e) { e.ResultAcquainted.reset(); }),
       TDate{2027, 3, 23},
       {TSeasonRule::ResultAcquainted}},
      {"attested a day after the schedule",
       woman([](TSeasonEmployee& e) {
         // The attestation date must match the schedule's day, so a day later breaks
         // AttestationDay.
         e.Attested = TDate{2027, 3, 16};
       }),
       kLate,
       {TSeasonRule::AttestationDay}},
      {"not attested, no decision: one breach",
       woman([](TSeasonEmployee& e) {
         // Attestation, decision, vote and result acquaintance are all missing, yet only
         // AttestationDay is expected. The other rules are not reported on top of it.
         e.Attested.reset();
         e.ResultAcquainted.reset();
         e.Decision = TDecision::None;
         e.Vote = {};
       }),
       kLate,
       {TSeasonRule::AttestationDay}},
      {"attested without a decision",
       woman([](TSeasonEmployee& e) { e.Decision = TDecision::None; }),
       kLate,
       {TSeasonRule::Decision}},
      {"3 of 4 present: two thirds and more", sitting(3, 4), kLate, {}},
      {"2 of 4 present", sitting(2, 4), kLate, {TSeasonRule::Quorum}},
      {"4 of 6 present: exactly two thirds", sitting(4, 6), kLate, {}},
      {"3 of 6 present", sitting(3, 6), kLate, {TSeasonRule::Quorum}},
      {"2 of 3 present", sitting(2, 3), kLate, {}},
      {"no one marked: attendance unknown, no breach", sitting(0, 4), kLate, {}},
      {"one vote more for than against",
       woman([](TSeasonEmployee& e) {
         // The first count is votes for and the second votes against. The total of 4 matches the
         // sample's four members, and 2 for beats 1 against.
         e.Vote = {2, 1, 1};
       }),
       kLate,
       {}},
      {"as many against as for",
       woman([](TSeasonEmployee& e) {
         e.Vote = {2, 2, 0};
       }),
       kLate,
       {TSeasonRule::Majority}},
      {"more against than for",
       woman([](TSeasonEmployee& e) {
         e.Vote = {1, 2, 0};
       }),
       kLate,
       {TSeasonRule::Majority}},
      {"no vote at all",
       woman([](TSeasonEmployee& e) { e.Vote = {}; }),
       kLate,
       {TSeasonRule::Majority}},
      {"votes of every member present",
       [sitting](TSeason& s) {
         // The sitting leaves 3 members present, and 3 votes for equals that count.
         sitting(3, 4)(s);
         s.Employees[0].Vote = {3, 0, 0};
       },
       kLate,
       {}},
      {"a vote more than the members present",
       [sitting](TSeason& s) {
         sitting(3, 4)(s);
         // The votes total 4 while only 3 members are present, so the vote is reported as a
         // Majority breach even though those for outnumber those against.
         s.Employees[0].Vote = {3, 1, 0};
       },
       kLate,
       {TSeasonRule::Majority}},
  };
  // Each case goes through both the season-wide check and the single-employee check, and both must
  // give the same list.
  for (const TCase& c : cases) {
    // Labels any failure with the case's description.
    SCOPED_TRACE(c.what);
    TSeason s = SampleSeason();
    c.change(s);
    EXPECT_EQ(RulesOf(SeasonRuleBreaches(s, c.today), 0), c.broken);
    EXPECT_EQ(RulesOf(EmployeeRuleBreaches(s, 0, c.today), 0), c.broken);
  }
}

TEST(SeasonRules, ABreachNamesTheEmployeeTheRuleAndTheDates) {
  TSeason s = SampleSeason();
  // This date is one day past the 08.03 limit, giving employee 0 a ReviewAcquainted breach.
  s.Employees[0].ReviewAcquainted = TDate{2027, 3, 9};
  s.Employees[1].ResultAcquainted.reset();
  const std::vector<TRuleBreach> breaches = SeasonRuleBreaches(s, kLate);
  // Breaches come in employee order, so employee 0's breach is first.
  ASSERT_EQ(breaches.size(), 2u);
  EXPECT_EQ(test::U(breaches[0].Text),
            "Смирнова О.: Ознакомление с отзывом не менее чем за неделю до аттестации: "
            "09.03.2027, позже срока 08.03.2027.");
  // Done holds the date that was marked and Due holds the limit it missed.
  EXPECT_EQ(breaches[0].Done, (TDate{2027, 3, 9}));
  EXPECT_EQ(breaches[0].Due, (TDate{2027, 3, 8}));
  EXPECT_EQ(test::U(breaches[1].Text),
            "Соколов Д.: Ознакомление с результатами не позднее чем через неделю после "
            "аттестации: не отмечено, срок 23.03.2027 прошёл.");
  // The second breach, for the unmarked result acquaintance, belongs to employee 1.
  EXPECT_EQ(breaches[1].Employee, 1u);

  s = SampleSeason();
  // Clearing two of the four marks leaves 2 present against a quorum of 3. A vote of {2, 0, 0}
  // matches the number present, so Quorum is the only breach.
  SetSat(s.Commission[0], {2027, 3, 15}, false);
  SetSat(s.Commission[1], {2027, 3, 15}, false);
  s.Employees[0].Vote = {2, 0, 0};
  const std::vector<TRuleBreach> quorum = SeasonRuleBreaches(s, kLate);
  ASSERT_EQ(quorum.size(), 1u);
  EXPECT_EQ(test::U(quorum[0].Detail),
            "Кворум: не менее двух третей членов комиссии: на заседании 15.03.2027 "
            "присутствовали 2 из 4, нужно не менее 3.");
}

// An accepted decision, or no decision at all, gives an empty refusal. A tie, more votes than
// members present, or a negative count each gives a reason.
TEST(SeasonRules, TheDecisionIsRefusedWithItsReason) {
  // The third argument is the number of members present, here 4.
  EXPECT_EQ(DecisionRefusal(TDecision::Fits, {3, 1, 0}, 4), "");
  EXPECT_EQ(DecisionRefusal(TDecision::None, {0, 0, 0}, 4), "");
  EXPECT_EQ(test::U(DecisionRefusal(TDecision::Fits, {2, 2, 0}, 4)),
            "Решение не принято: голосов «против» (2) не меньше, чем «за» (2). Решение "
            "принимается большинством голосов присутствующих членов комиссии.");
  EXPECT_EQ(test::U(DecisionRefusal(TDecision::Fits, {3, 1, 1}, 4)),
            "Голосов подано 5, а членов комиссии на заседании: 4. Проверьте итоги голосования "
            "и отметки присутствующих.");
  EXPECT_NE(DecisionRefusal(TDecision::None, {0, -1, 0}, 4), "");
}

// QuorumOf(n) is the smallest count that holds quorum, which is two thirds rounded up: 4 gives 3,
// 5 gives 4 and 7 gives 5. An empty commission never has quorum.
TEST(SeasonRules, QuorumIsTwoThirdsOfTheCommission) {
  struct TCase {
    int present, members;
    bool quorum;
  };
  for (const TCase c : {TCase{2, 3, true},
                        {1, 3, false},
                        {3, 4, true},
                        {2, 4, false},
                        {4, 5, true},
                        {3, 5, false},
                        {4, 6, true},
                        {3, 6, false},
                        {5, 7, true},
                        {4, 7, false},
                        {0, 0, false}}) {
    EXPECT_EQ(HasQuorum(c.present, c.members), c.quorum) << c.present << " of " << c.members;
    // The QuorumOf bracket is only checked for a non-empty commission.
    if (c.members > 0) {
      EXPECT_TRUE(HasQuorum(QuorumOf(c.members), c.members));
      EXPECT_FALSE(HasQuorum(QuorumOf(c.members) - 1, c.members));
    }
  }
}

// Attendance is stored as each member's sorted list of days sat, and AttendanceOn counts those
// lists for one day.
TEST(SeasonRules, AttendanceIsKeptPerMemberAndCountedPerDay) {
  TSeason s = SampleSeason();
  for (TCommissionMember& m : s.Commission) m.Sat.clear();
  // With no one marked, the count is 0 of 4 with the marked flag false. MembersPresentFor then
  // falls back to the whole commission of 4.
  EXPECT_EQ(AttendanceOn(s, {2027, 3, 15}), (TAttendance{0, 4, false}));
  EXPECT_EQ(MembersPresentFor(s, s.Employees[0]), 4);
  SetSat(s.Commission[3], {2027, 3, 16}, true);
  SetSat(s.Commission[3], {2027, 3, 15}, true);
  // Marking the same day twice does not add a duplicate.
  SetSat(s.Commission[3], {2027, 3, 15}, true);
  SetSat(s.Commission[1], {2027, 3, 15}, true);
  // The 16.03 mark was added first, yet the list comes out sorted.
  EXPECT_EQ(s.Commission[3].Sat, (std::vector<TDate>{{2027, 3, 15}, {2027, 3, 16}}));
  EXPECT_EQ(AttendanceOn(s, {2027, 3, 15}), (TAttendance{2, 4, true}));
  EXPECT_EQ(MembersPresentFor(s, s.Employees[0]), 2);
  // Indices of the members present come back in ascending order.
  EXPECT_EQ(PresentMembers(s, {2027, 3, 15}), (std::vector<std::size_t>{1, 3}));
  SetSat(s.Commission[3], {2027, 3, 15}, false);
  // Marking a member absent removes that day from their list.
  EXPECT_EQ(s.Commission[3].Sat, (std::vector<TDate>{{2027, 3, 16}}));
  // Days are merged across members, sorted and deduplicated. 15.03 is still listed because member
  // 1 sat on it.
  EXPECT_EQ(CommissionDays(s), (std::vector<TDate>{{2027, 3, 15}, {2027, 3, 16}}));
}

// Weeks and months from one to three are written in words, with the count left out for one. Other
// counts, and all counts of days, are written in digits. The noun's form follows the count, so 1
// and 21 take one form, 2, 3 and 22 another, and 5, 11 and 14 a third.
TEST(SeasonRules, PeriodsAreWordedAsAfterZa) {
  struct TCase {
    TSeasonPeriod period;
    const char* words;
  };
  for (const TCase& c : {TCase{{1, TPeriodUnit::Weeks}, "неделю"},
                         {{2, TPeriodUnit::Weeks}, "две недели"},
                         {{3, TPeriodUnit::Weeks}, "три недели"},
                         {{5, TPeriodUnit::Weeks}, "5 недель"},
                         {{1, TPeriodUnit::Months}, "месяц"},
                         {{2, TPeriodUnit::Months}, "два месяца"},
                         {{21, TPeriodUnit::Months}, "21 месяц"},
                         {{1, TPeriodUnit::Days}, "1 день"},
                         {{3, TPeriodUnit::Days}, "3 дня"},
                         {{11, TPeriodUnit::Days}, "11 дней"},
                         {{14, TPeriodUnit::Days}, "14 дней"},
                         {{22, TPeriodUnit::Days}, "22 дня"}})
    EXPECT_EQ(test::U(PeriodWords(c.period)), c.words);
}

TEST(SeasonRules, AMonthIsACalendarMonth) {
  // A month's shift lands on the same day number, clamped to the end of the target month: 31.03
  // goes to 28.02 in 2027 and to 29.02 in the leap year 2028.
  EXPECT_EQ(ShiftByPeriod({2027, 3, 31}, {1, TPeriodUnit::Months}, -1), (TDate{2027, 2, 28}));
  EXPECT_EQ(ShiftByPeriod({2028, 3, 31}, {1, TPeriodUnit::Months}, -1), (TDate{2028, 2, 29}));
  EXPECT_EQ(ShiftByPeriod({2027, 1, 15}, {2, TPeriodUnit::Months}, -1), (TDate{2026, 11, 15}));
  EXPECT_EQ(ShiftByPeriod({2027, 12, 20}, {1, TPeriodUnit::Weeks}, 1), (TDate{2027, 12, 27}));
  EXPECT_EQ(ShiftByPeriod({2027, 3, 1}, {10, TPeriodUnit::Days}, -1), (TDate{2027, 2, 19}));
}

// A relative path is joined to the folder of the season file, and ".." is resolved, so
// /data/../x.ocn becomes /x.ocn. An absolute path is kept as given.
TEST(SeasonRules, ARelativeAssessmentPathIsReadFromTheSeasonFilesFolder) {
  EXPECT_EQ(ResolveAssessmentPath("/data/spring.att", W("оценки/смирнова.ocn")),
            std::filesystem::path("/data/оценки/смирнова.ocn"));
  EXPECT_EQ(ResolveAssessmentPath("/data/spring.att", "../x.ocn"), std::filesystem::path("/x.ocn"));
  EXPECT_EQ(ResolveAssessmentPath("/data/spring.att", "/home/k/x.ocn"),
            std::filesystem::path("/home/k/x.ocn"));
  // A season file with no folder, or no season path at all, leaves the relative path unchanged. An
  // empty assessment path gives an empty result.
  EXPECT_EQ(ResolveAssessmentPath("spring.att", "x.ocn"), std::filesystem::path("x.ocn"));
  EXPECT_EQ(ResolveAssessmentPath("", "x.ocn"), std::filesystem::path("x.ocn"));
  EXPECT_EQ(ResolveAssessmentPath("/data/spring.att", ""), std::filesystem::path());
}

}  // namespace
}  // namespace kadrotch
