// The deadlines of an attestation, counted by the season's periods
// (TSeasonPeriods, defaults in brackets) from each employee's date in the
// schedule (D):
//   acquainted with the schedule  at least Notice (2 weeks) before the schedule's first date;
//   the review written and handed to the commission  at least ReviewHanded (2 weeks) before D;
//   acquainted with the review  at least ReviewAcquainted (1 week) before D;
//   attested and the decision taken  on D (a later attestation is late);
//   acquainted with the result  within ResultAcquainted (1 week) after the attestation.
// A deadline is about to be missed when it is at most kDueSoonDays days away.
// Pure rules: the caller gives today's date.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "season/Season.h"

namespace kadrotch {

constexpr int kDueSoonDays = 3;

enum class TSeasonStep {
  ScheduleAcquainted,
  ReviewWritten,
  ReviewHanded,
  ReviewAcquainted,
  Attested,
  Decision,
  ResultAcquainted,
};
constexpr std::size_t kSeasonStepCount = 7;

enum class TStepState {
  Done,      // happened by its deadline, or it has none
  DoneLate,  // happened after its deadline
  Open,      // not yet, the deadline further than kDueSoonDays away
  DueSoon,   // not yet, the deadline today or within kDueSoonDays
  Missed,    // not yet, the deadline passed
  Undated,   // not yet, and no deadline can be counted (no date in the schedule, not attested)
};

struct TStepStatus {
  TStepState State = TStepState::Undated;
  std::optional<TDate> Deadline;
  bool operator==(const TStepStatus&) const = default;
};

// A deadline missed (also when the step happened late) or about to be.
struct TDeadlineWarning {
  TSeasonStep Step;
  TStepState State;  // DoneLate, Missed or DueSoon
  TDate Deadline;
  std::string Text;  // Windows-1251
};

struct TEmployeeDeadlines {
  std::array<TStepStatus, kSeasonStepCount> Steps;  // by TSeasonStep
  // The earliest deadline of a step not yet done, a passed one included.
  std::optional<TSeasonStep> NextStep;
  std::optional<TDate> NextDeadline;
  std::vector<TDeadlineWarning> Warnings;  // in step order

  const TStepStatus& Of(TSeasonStep step) const { return Steps[static_cast<std::size_t>(step)]; }
};

// The step's name as the warnings and the season window show it.
std::string_view SeasonStepCaption(TSeasonStep step);

// The day the step happened; nothing while it has not, and for the decision,
// which has no date of its own.
std::optional<TDate> StepDoneOn(const TSeasonEmployee& e, TSeasonStep step);

// Days from a to b (negative when b is earlier).
int DaysBetween(const TDate& a, const TDate& b);
TDate AddDays(const TDate& date, int days);
// The date the period before (sign -1) or after (sign 1) date; a month
// counts as a calendar month, its day kept or the month's last day
// («31.03» less a month is «28.02» or «29.02»).
TDate ShiftByPeriod(const TDate& date, const TSeasonPeriod& period, int sign);

// The first date of the schedule, nothing when no employee has one.
std::optional<TDate> FirstScheduled(const TSeason& season);

// Per employee, in the season's order.
std::vector<TEmployeeDeadlines> SeasonDeadlines(const TSeason& season, const TDate& today);

}  // namespace kadrotch
