/*
 * Applies the attestation rules to a season. It words the periods in Russian, finds the commission
 * days and who sat on them, checks quorum and vote counts, and turns each employee's step statuses
 * from SeasonDeadlines into rule breaches. SeasonRuleBreaches and EmployeeRuleBreaches compute the
 * deadlines once and pass each employee to BreachesOf. BreachesOf checks the dated steps first,
 * then the quorum of the employee's day, then the majority. Every breach goes through Add, so each
 * employee and rule appears once. Attendance is read from each member's Sat list, which SetSat
 * keeps sorted.
 */
#include "season/SeasonRules.h"

#include <algorithm>

#include "period/DateText.h"
#include "report/DocumentArchive.h"
#include "report/Editor.h"
#include "russian/Cp1251.h"
#include "season/SeasonDeadlines.h"

namespace kadrotch {

namespace {

// Both compare through DaysBetween, so only the calendar day counts. Earlier is the less-than that
// puts dates in calendar order for sort and upper_bound.
bool SameDay(const TDate& a, const TDate& b) { return DaysBetween(a, b) == 0; }
bool Earlier(const TDate& a, const TDate& b) { return DaysBetween(a, b) > 0; }

std::string Dated(const TDate& date) { return DateToText(date, '.'); }

// «1 день», «2 дня», «5 дней», «21 день».
std::string CountedDays(int count) {
  // The last two digits pick the word. 11 to 14 always take «дней»; otherwise the last digit
  // decides. So 21 gives «21 день», 22 gives «22 дня» and 112 gives «112 дней».
  const int tens = count % 100;
  const int last = count % 10;
  const std::string_view word = tens >= 11 && tens <= 14 ? "дней"_cp
                                : last == 1              ? "день"_cp
                                : last >= 2 && last <= 4 ? "дня"_cp
                                                         : "дней"_cp;
  return std::to_string(count) + " " + std::string(word);
}

// The accusative of one to four weeks or months; a larger count as a number.
std::string Counted(int count, std::string_view one, std::string_view few, std::string_view many,
                    std::string_view feminineTwo) {
  // Only indices 3 and 4 are read, because 1 returns early and 2 takes feminineTwo. Two weeks
  // gives «две недели» and three months gives «три месяца».
  static constexpr std::string_view kNumbers[] = {"", "", "два"_cp, "три"_cp, "четыре"_cp};
  if (count == 1) return std::string(one);
  if (count >= 2 && count <= 4)
    return std::string(count == 2 ? feminineTwo : kNumbers[count]) + " " + std::string(few);
  // Above four the count is written in digits, with the same ending rule as CountedDays. 5 weeks
  // gives «5 недель» and 21 gives «21 неделю». Counts below one also fall through here, so 0 gives
  // «0 недель».
  const int tens = count % 100;
  const int last = count % 10;
  const std::string_view word = tens >= 11 && tens <= 14 ? many
                                : last == 1              ? one
                                : last >= 2 && last <= 4 ? few
                                                         : many;
  return std::to_string(count) + " " + std::string(word);
}

// The commission in the papers' order: chair, deputy, secretary, members.
std::vector<std::size_t> InPaperOrder(const TSeason& s) {
  // There is one pass per role, so within a role the members keep their order in
  // season.Commission.
  std::vector<std::size_t> out;
  for (TCommissionRole role : {TCommissionRole::Chair, TCommissionRole::Deputy,
                               TCommissionRole::Secretary, TCommissionRole::Member})
    for (std::size_t i = 0; i < s.Commission.size(); ++i)
      if (s.Commission[i].Role == role) out.push_back(i);
  return out;
}

// Maps a step to the rule its lateness breaks. Both review steps map to ReviewHanded, so if both
// are late, Add keeps only the one that comes first in step order.
std::optional<TSeasonRule> RuleOfStep(TSeasonStep step) {
  switch (step) {
    case TSeasonStep::ScheduleAcquainted:
      return TSeasonRule::ScheduleNotice;
    case TSeasonStep::ReviewWritten:
    case TSeasonStep::ReviewHanded:
      return TSeasonRule::ReviewHanded;
    case TSeasonStep::ReviewAcquainted:
      return TSeasonRule::ReviewAcquainted;
    case TSeasonStep::Attested:
      return TSeasonRule::AttestationDay;
    case TSeasonStep::Decision:
      return TSeasonRule::Decision;
    case TSeasonStep::ResultAcquainted:
      return TSeasonRule::ResultAcquainted;
  }
  return std::nullopt;
}

// Keeps the first breach per employee and rule and drops later ones. The duplicate test relies on
// callers building each breach with the employee's index already set. Text is the employee's name
// from ArchiveWho, then Detail.
void Add(std::vector<TRuleBreach>& out, const TSeason& season, std::size_t employee,
         TRuleBreach breach) {
  if (std::any_of(out.begin(), out.end(), [&breach](const TRuleBreach& b) {
        return b.Employee == breach.Employee && b.Rule == breach.Rule;
      }))
    return;
  breach.Employee = employee;
  breach.Text = ArchiveWho(season.Employees[employee].Person) + ": " + breach.Detail;
  out.push_back(std::move(breach));
}

void BreachesOf(const TSeason& season, std::size_t index, const TEmployeeDeadlines& deadlines,
                std::vector<TRuleBreach>& out) {
  const TSeasonEmployee& e = season.Employees[index];
  // Attested counts whether done on time or late. It is used only to hold back a decision breach
  // until there has been an attestation.
  const bool attested = deadlines.Of(TSeasonStep::Attested).State == TStepState::Done ||
                        deadlines.Of(TSeasonStep::Attested).State == TStepState::DoneLate;
  for (std::size_t i = 0; i < kSeasonStepCount; ++i) {
    const auto step = static_cast<TSeasonStep>(i);
    const TStepStatus& s = deadlines.Steps[i];
    // Only late or missed steps break a rule. Open, DueSoon and Undated steps yield nothing.
    if (s.State != TStepState::DoneLate && s.State != TStepState::Missed) continue;
    // A decision cannot be taken before the attestation, whose own breach says it.
    if (step == TSeasonStep::Decision && !attested) continue;
    const std::optional<TSeasonRule> rule = RuleOfStep(step);
    // A step with no rule or no deadline has nothing to measure against and is skipped.
    if (!rule || !s.Deadline) continue;
    TRuleBreach b{*rule, index, StepDoneOn(e, step), s.Deadline, {}, {}};
    b.Detail = RuleCaption(*rule, season.Periods) + ": ";
    // A late step with a recorded date names both dates. A missed step, or a late one without a
    // done date, gets the wording that the deadline passed unmarked.
    if (s.State == TStepState::DoneLate && b.Done)
      b.Detail += Dated(*b.Done) + std::string(", позже срока "_cp) + Dated(*s.Deadline) + ".";
    else
      b.Detail +=
          std::string("не отмечено, срок "_cp) + Dated(*s.Deadline) + std::string(" прошёл."_cp);
    Add(out, season, index, std::move(b));
  }
  // Quorum is checked only once the employee has a decision or an attestation date, and only for a
  // day with someone marked present. For example, 3 of 5 present fails because 3·3 = 9 < 10, and
  // the text asks for QuorumOf(5) = 4.
  const std::optional<TDate> day = e.Scheduled;
  if (day && (e.Decision != TDecision::None || e.Attested)) {
    const TAttendance a = AttendanceOn(season, *day);
    if (a.Recorded && !HasQuorum(a.Present, a.Members)) {
      TRuleBreach b{TSeasonRule::Quorum, index, std::nullopt, day, {}, {}};
      b.Detail = RuleCaption(TSeasonRule::Quorum, season.Periods) +
                 std::string(": на заседании "_cp) + Dated(*day) +
                 std::string(" присутствовали "_cp) + std::to_string(a.Present) +
                 std::string(" из "_cp) + std::to_string(a.Members) +
                 std::string(", нужно не менее "_cp) + std::to_string(QuorumOf(a.Members)) + ".";
      Add(out, season, index, std::move(b));
    }
  }
  // The majority is checked against the members present on the employee's day, or the whole
  // commission while nobody is marked. Done carries the attestation date and Due the scheduled
  // day.
  if (e.Decision != TDecision::None) {
    const std::string refusal = DecisionRefusal(e.Decision, e.Vote, MembersPresentFor(season, e));
    if (!refusal.empty()) {
      TRuleBreach b{TSeasonRule::Majority, index, e.Attested, day, {}, {}};
      b.Detail = RuleCaption(TSeasonRule::Majority, season.Periods);
      if (e.Attested) b.Detail += std::string(" (аттестация "_cp) + Dated(*e.Attested) + ")";
      b.Detail += ": " + refusal;
      Add(out, season, index, std::move(b));
    }
  }
}

}  // namespace

std::string PeriodWords(const TSeasonPeriod& period) {
  switch (period.Unit) {
    case TPeriodUnit::Days:
      return CountedDays(period.Count);
    case TPeriodUnit::Weeks:
      return Counted(period.Count, "неделю"_cp, "недели"_cp, "недель"_cp, "две"_cp);
    case TPeriodUnit::Months:
      return Counted(period.Count, "месяц"_cp, "месяца"_cp, "месяцев"_cp, "два"_cp);
  }
  return {};
}

std::vector<TDate> CommissionDays(const TSeason& season) {
  std::vector<TDate> days;
  for (const TSeasonEmployee& e : season.Employees)
    if (e.Scheduled && std::none_of(days.begin(), days.end(),
                                    [&e](const TDate& d) { return SameDay(d, *e.Scheduled); }))
      days.push_back(*e.Scheduled);
  // Each day is collected once through SameDay, then sorted into calendar order.
  std::sort(days.begin(), days.end(), Earlier);
  return days;
}

bool SatOn(const TCommissionMember& member, const TDate& day) {
  return std::any_of(member.Sat.begin(), member.Sat.end(),
                     [&day](const TDate& d) { return SameDay(d, day); });
}

void SetSat(TCommissionMember& member, const TDate& day, bool sat) {
  // Removing every entry on that day first means no duplicates remain. Inserting at upper_bound
  // keeps Sat sorted, provided it was sorted before.
  std::erase_if(member.Sat, [&day](const TDate& d) { return SameDay(d, day); });
  if (!sat) return;
  member.Sat.insert(std::upper_bound(member.Sat.begin(), member.Sat.end(), day, Earlier), day);
}

TAttendance AttendanceOn(const TSeason& season, const TDate& day) {
  TAttendance a;
  a.Members = static_cast<int>(season.Commission.size());
  for (const TCommissionMember& m : season.Commission)
    if (SatOn(m, day)) ++a.Present;
  // A day counts as recorded only when at least one member is marked. An unmarked day therefore
  // skips the quorum check and falls back to the whole commission.
  a.Recorded = a.Present > 0;
  return a;
}

std::vector<std::size_t> PresentMembers(const TSeason& season, const TDate& day) {
  std::vector<std::size_t> out = InPaperOrder(season);
  std::erase_if(out, [&](std::size_t i) { return !SatOn(season.Commission[i], day); });
  return out;
}

// Integer form of "present is at least two thirds of members", with no rounding. 4 of 6 passes (12
// ≥ 12) and 3 of 5 fails (9 < 10). An empty commission never has a quorum.
bool HasQuorum(int present, int members) { return members > 0 && 3 * present >= 2 * members; }

// Rounds 2·members/3 up: 5 gives 12/3 = 4, 6 gives 14/3 = 4 and 7 gives 16/3 = 5. This is the
// smallest count HasQuorum accepts.
int QuorumOf(int members) { return (2 * members + 2) / 3; }

int MembersPresentFor(const TSeason& season, const TSeasonEmployee& employee) {
  if (employee.Scheduled) {
    const TAttendance a = AttendanceOn(season, *employee.Scheduled);
    if (a.Recorded) return a.Present;
  }
  return static_cast<int>(season.Commission.size());
}

std::string DecisionRefusal(TDecision decision, const TVote& vote, int present) {
  // The checks run in this order and the first one that fails gives the message: negative counts,
  // then too many votes, then the majority.
  if (vote.For < 0 || vote.Against < 0 || vote.Abstained < 0)
    return std::string("Число голосов не может быть отрицательным."_cp);
  const long total = long(vote.For) + vote.Against + vote.Abstained;
  if (total > present)
    return std::string("Голосов подано "_cp) + std::to_string(total) +
           std::string(", а членов комиссии на заседании: "_cp) + std::to_string(present) +
           std::string(". Проверьте итоги голосования и отметки присутствующих."_cp);
  // A tie refuses, so 2 for and 2 against gives a refusal. With no decision recorded, only the
  // counts are checked.
  if (decision != TDecision::None && vote.Against >= vote.For)
    return std::string("Решение не принято: голосов «против» ("_cp) + std::to_string(vote.Against) +
           std::string(") не меньше, чем «за» ("_cp) + std::to_string(vote.For) +
           std::string(
               "). Решение принимается большинством голосов присутствующих членов "
               "комиссии."_cp);
  return {};
}

std::string RuleCaption(TSeasonRule rule, const TSeasonPeriods& periods) {
  switch (rule) {
    case TSeasonRule::ScheduleNotice:
      return std::string("Ознакомление с графиком не менее чем за "_cp) +
             PeriodWords(periods.Notice) + std::string(" до первого дня аттестации"_cp);
    case TSeasonRule::ReviewHanded:
      return std::string("Отзыв передан в комиссию не менее чем за "_cp) +
             PeriodWords(periods.ReviewHanded) + std::string(" до аттестации"_cp);
    case TSeasonRule::ReviewAcquainted:
      return std::string("Ознакомление с отзывом не менее чем за "_cp) +
             PeriodWords(periods.ReviewAcquainted) + std::string(" до аттестации"_cp);
    case TSeasonRule::AttestationDay:
      return std::string("Аттестация в день по графику"_cp);
    case TSeasonRule::Decision:
      return std::string("Решение комиссии в день аттестации"_cp);
    case TSeasonRule::ResultAcquainted:
      return std::string("Ознакомление с результатами не позднее чем через "_cp) +
             PeriodWords(periods.ResultAcquainted) + std::string(" после аттестации"_cp);
    case TSeasonRule::Quorum:
      return std::string("Кворум: не менее двух третей членов комиссии"_cp);
    case TSeasonRule::Majority:
      return std::string("Решение большинством голосов присутствующих"_cp);
  }
  return {};
}

std::vector<TRuleBreach> SeasonRuleBreaches(const TSeason& season, const TDate& today) {
  // The deadlines are indexed by employee position, so SeasonDeadlines must return one entry per
  // employee in season order.
  const std::vector<TEmployeeDeadlines> deadlines = SeasonDeadlines(season, today);
  std::vector<TRuleBreach> out;
  for (std::size_t i = 0; i < season.Employees.size(); ++i)
    BreachesOf(season, i, deadlines[i], out);
  return out;
}

std::vector<TRuleBreach> EmployeeRuleBreaches(const TSeason& season, std::size_t employee,
                                              const TDate& today) {
  // Deadlines are still computed for the whole season. at() throws std::out_of_range for an index
  // past that list before BreachesOf reads the employee.
  const std::vector<TEmployeeDeadlines> deadlines = SeasonDeadlines(season, today);
  std::vector<TRuleBreach> out;
  BreachesOf(season, employee, deadlines.at(employee), out);
  return out;
}

std::filesystem::path ResolveAssessmentPath(const std::filesystem::path& seasonFile,
                                            std::string_view stored) {
  if (stored.empty()) return {};
  const std::filesystem::path path = PathFromText(std::string(stored));
  // With no season file yet, a relative path is returned as given. Otherwise it is joined to the
  // season file's folder and normalized, so "../a" resolves to a in that folder's parent.
  if (path.is_absolute() || seasonFile.empty()) return path;
  return (seasonFile.parent_path() / path).lexically_normal();
}

}  // namespace kadrotch
