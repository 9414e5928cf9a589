// The season window's table as plain values: a row per employee with the
// state of each step it shows, the next deadline and the warnings, the
// filters by state and the order by a column. The window draws what this
// gives and holds no rule of its own.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "season/Season.h"
#include "season/SeasonDeadlines.h"

namespace kadrotch {

enum class TSeasonColumn {
  Name,
  Position,
  Scheduled,
  ReviewWritten,
  ReviewAcquainted,
  Attested,
  Decision,
  ResultAcquainted,
  NextDeadline,
  Warning,
};
constexpr std::size_t kSeasonColumnCount = 10;

// The column's head, Windows-1251.
std::string_view SeasonColumnCaption(TSeasonColumn column);
// The step a column shows, if it shows one.
std::optional<TSeasonStep> SeasonColumnStep(TSeasonColumn column);

// How urgent a row or a cell is: a deadline missed (or a step done late) is
// worse than one about to be.
enum class TSeasonAlert { None, DueSoon, Missed };

TSeasonAlert AlertOf(TStepState state);

struct TSeasonRow {
  std::size_t Employee = 0;                           // index into the season's employees
  std::array<std::string, kSeasonColumnCount> Cells;  // Windows-1251
  std::array<TSeasonAlert, kSeasonColumnCount> Alerts{};
  TSeasonAlert Alert = TSeasonAlert::None;  // the worst of the row
  TEmployeeDeadlines Deadlines;
  // Each rule of the attestation the employee's dates, attendance or vote
  // break, in words with the dates (Windows-1251); such a row is Missed.
  std::vector<std::string> Breaches;
};

// One row per employee in the season's order. A broken rule marks the name
// and the warning; one no deadline shows (the quorum, the majority) is also
// named in the warning.
std::vector<TSeasonRow> SeasonRows(const TSeason& season, const TDate& today);

enum class TSeasonFilter {
  All,
  Warnings,       // a deadline missed or about to be
  Missed,         // a deadline missed or a step done late
  NotAttested,    // no attestation date yet
  NoDecision,     // attested or not, no decision recorded
  ResultPending,  // attested, not yet acquainted with the result
  Finished,       // every step done
};
constexpr std::size_t kSeasonFilterCount = 7;

std::string_view SeasonFilterCaption(TSeasonFilter filter);
bool RowPasses(const TSeason& season, const TSeasonRow& row, TSeasonFilter filter);

// The rows that pass the filter, ordered by the column (the worst or
// earliest first, or the reverse when descending); rows that compare equal
// keep the season's order.
std::vector<TSeasonRow> SeasonView(const TSeason& season, const TDate& today, TSeasonFilter filter,
                                   TSeasonColumn column, bool descending);

// The decision in a few words for a narrow column; empty for none.
std::string_view DecisionShortText(TDecision decision);
std::string_view CommissionRoleText(TCommissionRole role);
std::string_view FulfilledText(TFulfilled fulfilled);

// "Фамилия Имя Отчество" of a person, the parts that are given.
std::string FullName(const TIdentFile& person);

}  // namespace kadrotch
