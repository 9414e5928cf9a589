/*
 * Works out each employee's attestation steps against the season's periods and today's date: a
 * deadline for each step, whether it is done, done late, missed, due soon, open or undated, the
 * earliest pending deadline, and warnings worded for the clerk. SeasonDeadlines finds the season's
 * first scheduled day once, because the schedule notice is counted back from it, and passes it to
 * DeadlinesOf for each employee. Date arithmetic goes through std::chrono days; month periods move
 * by calendar month and clamp the day.
 */
#include "season/SeasonDeadlines.h"

#include <algorithm>
#include <chrono>

#include "period/DateText.h"

namespace kadrotch {

namespace {

// Whole days since the std::chrono epoch, so the difference of two dates is a plain day count
// across months and years.
std::chrono::sys_days Days(const TDate& d) {
  return std::chrono::sys_days(std::chrono::year(d.Year) / std::chrono::month(unsigned(d.Month)) /
                               std::chrono::day(unsigned(d.Day)));
}

// A missing date gives a missing deadline, which StatusOf treats as an undated step.
std::optional<TDate> Shifted(const std::optional<TDate>& date, const TSeasonPeriod& period,
                             int sign) {
  if (!date) return std::nullopt;
  return ShiftByPeriod(*date, period, sign);
}

// A step that is done is late only when both its day and its deadline are known and the day falls
// after the deadline; finishing on the deadline counts as on time. A step that is not done is
// measured from today: with a deadline of 28.02 and today 01.03, left is -1 and the step is
// Missed.
TStepStatus StatusOf(bool done, const std::optional<TDate>& doneOn,
                     const std::optional<TDate>& deadline, const TDate& today) {
  TStepStatus s;
  s.Deadline = deadline;
  if (done) {
    s.State = deadline && doneOn && DaysBetween(*deadline, *doneOn) > 0 ? TStepState::DoneLate
                                                                        : TStepState::Done;
  } else if (!deadline) {
    s.State = TStepState::Undated;
  } else {
    const int left = DaysBetween(today, *deadline);
    s.State = left < 0               ? TStepState::Missed
              : left <= kDueSoonDays ? TStepState::DueSoon
                                     : TStepState::Open;
  }
  return s;
}

// Called only for DoneLate, Missed and DueSoon, each of which has a deadline, so reading
// *s.Deadline holds. The last branch is DueSoon, where left is not negative.
std::string WarningText(TSeasonStep step, const TStepStatus& s, const std::optional<TDate>& doneOn,
                        const TDate& today) {
  std::string text(SeasonStepCaption(step));
  const std::string deadline = DateToText(*s.Deadline, '.');
  if (s.State == TStepState::DoneLate) {
    text += ": "_cp;
    text += doneOn ? DateToText(*doneOn, '.') : std::string();
    text += ", позже срока "_cp;
    text += deadline;
  } else if (s.State == TStepState::Missed) {
    text += ": срок "_cp;
    text += deadline;
    text += " пропущен"_cp;
  } else {
    const int left = DaysBetween(today, *s.Deadline);
    text += ": срок "_cp;
    text += deadline;
    if (left == 0) {
      text += ", сегодня"_cp;
    } else {
      text += ", осталось дней: "_cp;
      text += std::to_string(left);
    }
  }
  return text;
}

// Scheduled 20.03 with a two-week review period gives handBy 06.03, the deadline for writing and
// for handing the review. A one-week acquaintance period gives 13.03. The decision is due by the
// attestation day, or by the scheduled day until the attestation is recorded. The result has no
// deadline until the attestation has a date.
TEmployeeDeadlines DeadlinesOf(const TSeasonEmployee& e, const TSeasonPeriods& periods,
                               const std::optional<TDate>& first, const TDate& today) {
  struct TRule {
    TSeasonStep Step;
    bool Done;
    std::optional<TDate> DoneOn;
    std::optional<TDate> Deadline;
  };
  const std::optional<TDate> handBy = Shifted(e.Scheduled, periods.ReviewHanded, -1);
  const std::optional<TDate> attestBy = e.Attested ? e.Attested : e.Scheduled;
  const TRule rules[] = {
      {TSeasonStep::ScheduleAcquainted, bool(e.ScheduleAcquainted), e.ScheduleAcquainted,
       e.Scheduled ? Shifted(first, periods.Notice, -1) : std::nullopt},
      {TSeasonStep::ReviewWritten, bool(e.ReviewWritten), e.ReviewWritten, handBy},
      {TSeasonStep::ReviewHanded, bool(e.ReviewHanded), e.ReviewHanded, handBy},
      {TSeasonStep::ReviewAcquainted, bool(e.ReviewAcquainted), e.ReviewAcquainted,
       Shifted(e.Scheduled, periods.ReviewAcquainted, -1)},
      {TSeasonStep::Attested, bool(e.Attested), e.Attested, e.Scheduled},
      // Taken at the sitting: it has no date of its own to be late by.
      {TSeasonStep::Decision, e.Decision != TDecision::None, std::nullopt, attestBy},
      {TSeasonStep::ResultAcquainted, bool(e.ResultAcquainted), e.ResultAcquainted,
       Shifted(e.Attested, periods.ResultAcquainted, 1)},
  };
  TEmployeeDeadlines out;
  for (const TRule& r : rules) {
    const TStepStatus s = StatusOf(r.Done, r.DoneOn, r.Deadline, today);
    out.Steps[static_cast<std::size_t>(r.Step)] = s;
    const bool pending = s.State == TStepState::Open || s.State == TStepState::DueSoon ||
                         s.State == TStepState::Missed;
    // The earliest pending deadline wins. On a tie the strict comparison keeps the step that comes
    // first in rules.
    if (pending && (!out.NextDeadline || DaysBetween(*s.Deadline, *out.NextDeadline) > 0)) {
      out.NextStep = r.Step;
      out.NextDeadline = s.Deadline;
    }
    // Open steps and undated steps raise no warning; a step done on time drops out.
    if (s.State == TStepState::DoneLate || s.State == TStepState::Missed ||
        s.State == TStepState::DueSoon)
      out.Warnings.push_back(
          {r.Step, s.State, *s.Deadline, WarningText(r.Step, s, r.DoneOn, today)});
  }
  return out;
}

}  // namespace

// A value outside the enum gets an empty caption.
std::string_view SeasonStepCaption(TSeasonStep step) {
  switch (step) {
    case TSeasonStep::ScheduleAcquainted:
      return "Ознакомление с графиком аттестации"_cp;
    case TSeasonStep::ReviewWritten:
      return "Отзыв руководителя"_cp;
    case TSeasonStep::ReviewHanded:
      return "Передача отзыва в комиссию"_cp;
    case TSeasonStep::ReviewAcquainted:
      return "Ознакомление с отзывом"_cp;
    case TSeasonStep::Attested:
      return "Аттестация"_cp;
    case TSeasonStep::Decision:
      return "Решение комиссии"_cp;
    case TSeasonStep::ResultAcquainted:
      return "Ознакомление с результатами аттестации"_cp;
  }
  return {};
}

// The decision has no date of its own, matching its rule in DeadlinesOf, so it is never reported
// as late.
std::optional<TDate> StepDoneOn(const TSeasonEmployee& e, TSeasonStep step) {
  switch (step) {
    case TSeasonStep::ScheduleAcquainted:
      return e.ScheduleAcquainted;
    case TSeasonStep::ReviewWritten:
      return e.ReviewWritten;
    case TSeasonStep::ReviewHanded:
      return e.ReviewHanded;
    case TSeasonStep::ReviewAcquainted:
      return e.ReviewAcquainted;
    case TSeasonStep::Attested:
      return e.Attested;
    case TSeasonStep::Decision:
      return std::nullopt;
    case TSeasonStep::ResultAcquainted:
      return e.ResultAcquainted;
  }
  return std::nullopt;
}

// Signed: b minus a. From 28.02.2024 to 01.03.2024 it gives 2, because 2024 has 29 February.
int DaysBetween(const TDate& a, const TDate& b) {
  return static_cast<int>((Days(b) - Days(a)).count());
}

// Going through day counts carries over month and year ends: 31.12.2024 plus 1 gives 01.01.2025.
TDate AddDays(const TDate& date, int days) {
  const std::chrono::year_month_day d(Days(date) + std::chrono::days(days));
  return {int(d.year()), int(unsigned(d.month())), int(unsigned(d.day()))};
}

// A negative sign moves the date back. Days and weeks are exact day counts. Months move the
// calendar month, rolling over the year when needed, and keep the day unless the new month is
// shorter: 31.01.2024 plus one month gives 29.02.2024.
TDate ShiftByPeriod(const TDate& date, const TSeasonPeriod& period, int sign) {
  const int count = sign * period.Count;
  switch (period.Unit) {
    case TPeriodUnit::Days:
      return AddDays(date, count);
    case TPeriodUnit::Weeks:
      return AddDays(date, 7 * count);
    case TPeriodUnit::Months:
      break;
  }
  const std::chrono::year_month ym =
      std::chrono::year(date.Year) / std::chrono::month(unsigned(date.Month)) +
      std::chrono::months(count);
  const unsigned last = unsigned((ym / std::chrono::last).day());
  return {int(ym.year()), int(unsigned(ym.month())), int(std::min(unsigned(date.Day), last))};
}

// The earliest scheduled date of the season, or nothing when no employee is scheduled. A later
// duplicate of the same day does not replace the first.
std::optional<TDate> FirstScheduled(const TSeason& season) {
  std::optional<TDate> first;
  for (const TSeasonEmployee& e : season.Employees)
    if (e.Scheduled && (!first || DaysBetween(*e.Scheduled, *first) > 0)) first = e.Scheduled;
  return first;
}

// One entry per employee, in the order of season.Employees, so an index into the result is the
// same as an index into the employees.
std::vector<TEmployeeDeadlines> SeasonDeadlines(const TSeason& season, const TDate& today) {
  const std::optional<TDate> first = FirstScheduled(season);
  std::vector<TEmployeeDeadlines> out;
  out.reserve(season.Employees.size());
  for (const TSeasonEmployee& e : season.Employees)
    out.push_back(DeadlinesOf(e, season.Periods, first, today));
  return out;
}

}  // namespace kadrotch
