/*
 * Builds the rows of the season table, one per employee, with cell texts, an alert per cell and
 * per row, and the employee's breaches. SeasonRows joins two sources computed for the same today:
 * the step statuses from SeasonDeadlines and the breaches from SeasonRuleBreaches. SeasonView
 * passes those rows through RowPasses and orders them by a per-column TSortKey. The remaining
 * functions give fixed Russian captions and texts for columns, filters, decisions, roles and
 * names.
 */
#include "season/SeasonTable.h"

#include <algorithm>
#include <compare>
#include <tuple>

#include "period/DateText.h"
#include "russian/Cp1251.h"
#include "russian/CyrillicText.h"
#include "season/SeasonRules.h"

namespace kadrotch {

namespace {

// Column enum values double as indices into a row's Cells and Alerts.
constexpr std::size_t Index(TSeasonColumn column) { return static_cast<std::size_t>(column); }

std::string DateCell(const std::optional<TDate>& date) {
  return date ? DateToText(*date, '.') : std::string();
}

// A step's cell says in words what its colour says.
std::string StepCell(const TSeasonEmployee& e, TSeasonStep step, const TStepStatus& s) {
  // A finished step shows its done date, or the decision's short text, with «, поздно» added when
  // late. A pending step shows its deadline with a state prefix, and an undated step reads «нет
  // даты».
  const std::string deadline = DateCell(s.Deadline);
  switch (s.State) {
    case TStepState::Done:
    case TStepState::DoneLate: {
      std::string text = step == TSeasonStep::Decision ? std::string(DecisionShortText(e.Decision))
                                                       : DateCell(StepDoneOn(e, step));
      if (s.State == TStepState::DoneLate) text += ", поздно"_cp;
      return text;
    }
    case TStepState::Open:
      return std::string("до "_cp) + deadline;
    case TStepState::DueSoon:
      return std::string("скоро: до "_cp) + deadline;
    case TStepState::Missed:
      return std::string("пропущен: "_cp) + deadline;
    case TStepState::Undated:
      break;
  }
  return std::string("нет даты"_cp);
}

// These are the states still waiting on the clerk. The Finished filter passes a row only when none
// of its steps is in one of them.
bool Pending(TStepState state) {
  return state == TStepState::Open || state == TStepState::DueSoon || state == TStepState::Missed ||
         state == TStepState::Undated;
}

// Worst first: what needs the clerk now comes on top.
int Urgency(TStepState state) {
  switch (state) {
    case TStepState::Missed:
      return 0;
    case TStepState::DueSoon:
      return 1;
    case TStepState::Open:
      return 2;
    case TStepState::Undated:
      return 3;
    case TStepState::DoneLate:
      return 4;
    case TStepState::Done:
      return 5;
  }
  return 6;
}

// A lower rank is a stronger alert, so comparing by rank lets a row's alert only escalate. Every
// alert other than Missed and DueSoon ranks 2.
int AlertRank(TSeasonAlert alert) {
  return alert == TSeasonAlert::Missed ? 0 : alert == TSeasonAlert::DueSoon ? 1 : 2;
}

// A date as a number that orders; none after every date.
long DateKey(const std::optional<TDate>& date) {
  // Year, month and day are packed as decimal digits, so numeric order is calendar order. No date
  // gets 100000000, which is above any four-digit year's key, so undated rows come last when
  // ascending.
  return date ? long(date->Year) * 10000 + date->Month * 100 + date->Day : 100000000L;
}

// The defaulted <=> compares Rank, then Date, then Text, so every column sorts by the same
// three-part key.
struct TSortKey {
  int Rank = 0;
  long Date = 0;
  std::string Text;
  auto operator<=>(const TSortKey&) const = default;
};

TSortKey KeyOf(const TSeason& season, const TSeasonRow& row, TSeasonColumn column) {
  const TSeasonEmployee& e = season.Employees[row.Employee];
  if (const auto step = SeasonColumnStep(column)) {
    const TStepStatus& s = row.Deadlines.Of(*step);
    // Within an urgency group, pending steps sort by deadline and finished ones by done date.
    // Every missed step comes before every due-soon one, whatever the dates.
    const long when = Pending(s.State) ? DateKey(s.Deadline) : DateKey(StepDoneOn(e, *step));
    return {Urgency(s.State), when,
            step == TSeasonStep::Decision ? std::string(1, char(e.Decision)) : std::string()};
  }
  switch (column) {
    case TSeasonColumn::Name:
      return {0, 0, RusCompareKey(FullName(e.Person))};
    case TSeasonColumn::Position:
      return {0, 0, RusCompareKey(e.Person.Position)};
    case TSeasonColumn::Scheduled:
      return {0, DateKey(e.Scheduled), {}};
    case TSeasonColumn::NextDeadline:
      return {0, DateKey(row.Deadlines.NextDeadline), {}};
    case TSeasonColumn::Warning:
      // Warnings sort by alert strength first, then by the nearest deadline.
      return {AlertRank(row.Alert), DateKey(row.Deadlines.NextDeadline), {}};
    default:
      break;
  }
  // Any other column gets an all-zero key, so stable_sort leaves those rows in season order.
  return {};
}

}  // namespace

std::string_view SeasonColumnCaption(TSeasonColumn column) {
  switch (column) {
    case TSeasonColumn::Name:
      return "Сотрудник"_cp;
    case TSeasonColumn::Position:
      return "Должность"_cp;
    case TSeasonColumn::Scheduled:
      return "По графику"_cp;
    case TSeasonColumn::ReviewWritten:
      return "Отзыв"_cp;
    case TSeasonColumn::ReviewAcquainted:
      return "Ознакомлен с отзывом"_cp;
    case TSeasonColumn::Attested:
      return "Аттестован"_cp;
    case TSeasonColumn::Decision:
      return "Решение"_cp;
    case TSeasonColumn::ResultAcquainted:
      return "Ознакомлен с итогом"_cp;
    case TSeasonColumn::NextDeadline:
      return "Ближайший срок"_cp;
    case TSeasonColumn::Warning:
      return "Предупреждение"_cp;
  }
  return {};
}

// Only five steps have a column. Every other column returns nullopt, which SeasonRows and KeyOf
// treat as a non-step column.
std::optional<TSeasonStep> SeasonColumnStep(TSeasonColumn column) {
  switch (column) {
    case TSeasonColumn::ReviewWritten:
      return TSeasonStep::ReviewWritten;
    case TSeasonColumn::ReviewAcquainted:
      return TSeasonStep::ReviewAcquainted;
    case TSeasonColumn::Attested:
      return TSeasonStep::Attested;
    case TSeasonColumn::Decision:
      return TSeasonStep::Decision;
    case TSeasonColumn::ResultAcquainted:
      return TSeasonStep::ResultAcquainted;
    default:
      break;
  }
  return std::nullopt;
}

// DoneLate gives the same alert as Missed, so a step finished after its deadline stays flagged.
TSeasonAlert AlertOf(TStepState state) {
  switch (state) {
    case TStepState::Missed:
    case TStepState::DoneLate:
      return TSeasonAlert::Missed;
    case TStepState::DueSoon:
      return TSeasonAlert::DueSoon;
    default:
      break;
  }
  return TSeasonAlert::None;
}

std::vector<TSeasonRow> SeasonRows(const TSeason& season, const TDate& today) {
  std::vector<TEmployeeDeadlines> deadlines = SeasonDeadlines(season, today);
  std::vector<TSeasonRow> rows(season.Employees.size());
  // Breaches are read first because the Warning cell temporarily collects the quorum and majority
  // texts until the step warnings are built below. Each text is appended before Detail is moved
  // into Breaches. An index outside the rows is ignored.
  for (TRuleBreach& breach : SeasonRuleBreaches(season, today))
    if (breach.Employee < rows.size()) {
      TSeasonRow& row = rows[breach.Employee];
      // The quorum and the majority are no step's deadline: the warning says them.
      if (breach.Rule == TSeasonRule::Quorum || breach.Rule == TSeasonRule::Majority)
        row.Cells[Index(TSeasonColumn::Warning)] +=
            (row.Cells[Index(TSeasonColumn::Warning)].empty() ? "" : "; ") + breach.Detail;
      row.Breaches.push_back(std::move(breach.Detail));
    }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const TSeasonEmployee& e = season.Employees[i];
    TSeasonRow& row = rows[i];
    row.Employee = i;
    row.Deadlines = std::move(deadlines[i]);
    row.Cells[Index(TSeasonColumn::Name)] = FullName(e.Person);
    row.Cells[Index(TSeasonColumn::Position)] = e.Person.Position;
    row.Cells[Index(TSeasonColumn::Scheduled)] = DateCell(e.Scheduled);
    for (std::size_t c = 0; c < kSeasonColumnCount; ++c) {
      const auto step = SeasonColumnStep(TSeasonColumn(c));
      if (!step) continue;
      const TStepStatus& s = row.Deadlines.Of(*step);
      row.Cells[c] = StepCell(e, *step, s);
      row.Alerts[c] = AlertOf(s.State);
    }
    // The next-deadline cell is filled only when there is a next step: its date, then the step's
    // caption.
    if (row.Deadlines.NextStep) {
      row.Cells[Index(TSeasonColumn::NextDeadline)] =
          DateCell(row.Deadlines.NextDeadline) + ", " +
          std::string(SeasonStepCaption(*row.Deadlines.NextStep));
    }
    std::string warning;
    // Step warnings are joined with «; ». Each can raise the row's alert toward Missed but never
    // lower it.
    for (const TDeadlineWarning& w : row.Deadlines.Warnings) {
      if (!warning.empty()) warning += "; ";
      warning += w.Text;
      const TSeasonAlert alert = AlertOf(w.State);
      if (AlertRank(alert) < AlertRank(row.Alert)) row.Alert = alert;
    }
    std::string& rules = row.Cells[Index(TSeasonColumn::Warning)];
    // The quorum and majority texts collected above follow the step warnings in the same cell.
    if (!rules.empty()) warning += (warning.empty() ? "" : "; ") + rules;
    rules = std::move(warning);
    // Any breach marks the whole row Missed and flags the name cell, even when no step warning
    // did.
    if (!row.Breaches.empty()) {
      row.Alert = TSeasonAlert::Missed;
      row.Alerts[Index(TSeasonColumn::Name)] = TSeasonAlert::Missed;
    }
    // The warning cell shows the row's alert, and the next-deadline cell shows the alert of the
    // step it names.
    row.Alerts[Index(TSeasonColumn::Warning)] = row.Alert;
    row.Alerts[Index(TSeasonColumn::NextDeadline)] =
        row.Deadlines.NextStep ? AlertOf(row.Deadlines.Of(*row.Deadlines.NextStep).State)
                               : TSeasonAlert::None;
  }
  return rows;
}

std::string_view SeasonFilterCaption(TSeasonFilter filter) {
  switch (filter) {
    case TSeasonFilter::All:
      return "Все сотрудники"_cp;
    case TSeasonFilter::Warnings:
      return "С предупреждениями"_cp;
    case TSeasonFilter::Missed:
      return "Пропущен срок"_cp;
    case TSeasonFilter::NotAttested:
      return "Не аттестованы"_cp;
    case TSeasonFilter::NoDecision:
      return "Без решения"_cp;
    case TSeasonFilter::ResultPending:
      return "Не ознакомлены с итогом"_cp;
    case TSeasonFilter::Finished:
      return "Все этапы пройдены"_cp;
  }
  return {};
}

bool RowPasses(const TSeason& season, const TSeasonRow& row, TSeasonFilter filter) {
  const TSeasonEmployee& e = season.Employees[row.Employee];
  switch (filter) {
    case TSeasonFilter::All:
      return true;
    case TSeasonFilter::Warnings:
      return row.Alert != TSeasonAlert::None;
    case TSeasonFilter::Missed:
      return row.Alert == TSeasonAlert::Missed;
    // NotAttested and ResultPending look at the stored dates, not at step states.
    case TSeasonFilter::NotAttested:
      return !e.Attested;
    case TSeasonFilter::NoDecision:
      return e.Decision == TDecision::None;
    case TSeasonFilter::ResultPending:
      return e.Attested && !e.ResultAcquainted;
    case TSeasonFilter::Finished:
      // A row is finished when no step is Open, DueSoon, Missed or Undated, so a step still
      // undated keeps it out.
      return std::none_of(row.Deadlines.Steps.begin(), row.Deadlines.Steps.end(),
                          [](const TStepStatus& s) { return Pending(s.State); });
  }
  return true;
}

std::vector<TSeasonRow> SeasonView(const TSeason& season, const TDate& today, TSeasonFilter filter,
                                   TSeasonColumn column, bool descending) {
  std::vector<TSeasonRow> rows;
  // Rows are filtered before sorting, so keys are computed only for rows that are shown.
  for (TSeasonRow& row : SeasonRows(season, today))
    if (RowPasses(season, row, filter)) rows.push_back(std::move(row));
  std::vector<std::pair<TSortKey, std::size_t>> keys;
  keys.reserve(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i)
    keys.emplace_back(KeyOf(season, rows[i], column), i);
  // Pairs of key and position are sorted, then rows are moved once. With the flipped comparator,
  // stable_sort keeps rows with equal keys in season order in both directions.
  std::stable_sort(keys.begin(), keys.end(), [descending](const auto& a, const auto& b) {
    return descending ? b.first < a.first : a.first < b.first;
  });
  std::vector<TSeasonRow> sorted;
  sorted.reserve(rows.size());
  for (const auto& k : keys) sorted.push_back(std::move(rows[k.second]));
  return sorted;
}

std::string_view DecisionShortText(TDecision decision) {
  switch (decision) {
    case TDecision::Fits:
      return "соответствует"_cp;
    case TDecision::FitsReserve:
      return "соответствует, в резерв"_cp;
    case TDecision::FitsAfterTraining:
      return "соответствует при обучении"_cp;
    case TDecision::DoesNotFit:
      return "не соответствует"_cp;
    case TDecision::None:
      break;
  }
  // No decision gives an empty text.
  return {};
}

std::string_view CommissionRoleText(TCommissionRole role) {
  switch (role) {
    case TCommissionRole::Chair:
      return "председатель"_cp;
    case TCommissionRole::Deputy:
      return "заместитель председателя"_cp;
    case TCommissionRole::Secretary:
      return "секретарь"_cp;
    case TCommissionRole::Member:
      return "член комиссии"_cp;
  }
  return {};
}

std::string_view FulfilledText(TFulfilled fulfilled) {
  switch (fulfilled) {
    case TFulfilled::Yes:
      return "выполнены"_cp;
    case TFulfilled::No:
      return "не выполнены"_cp;
    case TFulfilled::Unknown:
      break;
  }
  // Unknown, or any value not listed, reads «не известно».
  return "не известно"_cp;
}

std::string FullName(const TIdentFile& person) {
  // Empty parts are skipped, so a missing patronymic leaves no double or trailing space.
  std::string name;
  for (const std::string* part :
       {&person.Nominative.Surname, &person.Nominative.FirstName, &person.Nominative.Patronymic}) {
    if (part->empty()) continue;
    if (!name.empty()) name += ' ';
    name += *part;
  }
  return name;
}

}  // namespace kadrotch
