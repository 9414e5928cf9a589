// The rules of an attestation that the season window, the check before
// compiling and kadrotch-compile all apply: the periods as the papers word
// them, who of the commission sat on each commission day and the quorum,
// the majority a decision needs, and every rule an employee's dates break.
// Pure rules: the caller gives today's date; nothing is read or shown.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "season/Season.h"

namespace kadrotch {

// ---- periods ------------------------------------------------------------

// The period as it follows «за» or «через» (accusative): «неделю», «две
// недели», «месяц», «три месяца», «10 дней», «1 день». Windows-1251.
std::string PeriodWords(const TSeasonPeriod& period);

// ---- attendance and quorum -------------------------------------------------

// The commission days: the employees' dates in the schedule, each once, in
// calendar order.
std::vector<TDate> CommissionDays(const TSeason& season);

bool SatOn(const TCommissionMember& member, const TDate& day);
// Marks the member present on the day or not; Sat stays in calendar order.
void SetSat(TCommissionMember& member, const TDate& day, bool sat);

struct TAttendance {
  int Present = 0;        // members marked present
  int Members = 0;        // the whole commission
  bool Recorded = false;  // someone is marked present on the day
  bool operator==(const TAttendance&) const = default;
};
TAttendance AttendanceOn(const TSeason& season, const TDate& day);
// The members present on the day in the papers' order (chair, deputy,
// secretary, members), as indices into season.Commission.
std::vector<std::size_t> PresentMembers(const TSeason& season, const TDate& day);

// The commission decides only with at least two thirds of its members present.
bool HasQuorum(int present, int members);
// The fewest members that make a quorum of a commission of that size.
int QuorumOf(int members);

// ---- majority --------------------------------------------------------------

// The members present when the employee's decision was taken: those marked
// on the employee's day, or the whole commission while no one is marked.
int MembersPresentFor(const TSeason& season, const TSeasonEmployee& employee);

// Why the decision with that vote cannot stand, empty when it can: a count
// below zero, more votes than members present, or a decision recorded with
// as many or more votes against than for (an open vote by a majority of the
// members present decides). Windows-1251, ends with what to do.
std::string DecisionRefusal(TDecision decision, const TVote& vote, int present);

// ---- broken rules ----------------------------------------------------------

enum class TSeasonRule : std::uint8_t {
  ScheduleNotice,    // acquainted with the schedule the notice period before the first day
  ReviewHanded,      // the review written and handed the period before the day
  ReviewAcquainted,  // acquainted with the review the period before the day
  AttestationDay,    // attested on the day of the schedule
  Decision,          // the decision recorded at the sitting
  ResultAcquainted,  // acquainted with the result within the period after
  Quorum,            // two thirds of the commission present
  Majority,          // more votes for than against, no more votes than members present
};

// The rule as the warnings name it, with the season's periods worded:
// «Ознакомление с отзывом не менее чем за неделю до аттестации».
std::string RuleCaption(TSeasonRule rule, const TSeasonPeriods& periods);

struct TRuleBreach {
  TSeasonRule Rule;
  std::size_t Employee = 0;   // index into season.Employees
  std::optional<TDate> Done;  // when the step happened, if it did
  std::optional<TDate> Due;   // the deadline, or the day of the sitting
  std::string Detail;         // the rule and the dates, Windows-1251
  std::string Text;           // the employee's name, then Detail
  bool operator==(const TRuleBreach&) const = default;
};

// Every rule each employee's dates, attendance and vote break, one breach
// per employee and rule, employees in the season's order, rules in the
// order above. A step not done by a deadline already passed is broken; one
// whose deadline is still ahead is not.
std::vector<TRuleBreach> SeasonRuleBreaches(const TSeason& season, const TDate& today);
// The same for one employee (an index into season.Employees).
std::vector<TRuleBreach> EmployeeRuleBreaches(const TSeason& season, std::size_t employee,
                                              const TDate& today);

// ---- paths -----------------------------------------------------------------

// The assessment file an employee's stored path names: a relative path is
// read from the season file's folder (as given, when the season has no file
// yet). Empty for an empty path.
std::filesystem::path ResolveAssessmentPath(const std::filesystem::path& seasonFile,
                                            std::string_view stored);

}  // namespace kadrotch
