/*
 * Finds the previous season of a department by scanning one folder. Each season file other than
 * the given one is read. It is kept only when it has the same department and a start earlier than
 * this season's, as SeasonStart gives it. The latest such start wins.
 */
#include "figures/SeasonHistory.h"

#include <algorithm>
#include <system_error>
#include <tuple>

#include "season/SeasonFile.h"

namespace kadrotch {

namespace {

// Compares year, then month, then day.
bool Earlier(const TDate& a, const TDate& b) {
  return std::tie(a.Year, a.Month, a.Day) < std::tie(b.Year, b.Month, b.Day);
}

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  // The error_code form makes a failed check, such as a path that does not exist, return false
  // instead of throwing.
  return std::filesystem::equivalent(a, b, ec);
}

}  // namespace

std::optional<TDate> SeasonStart(const TSeason& season) {
  // The order's date takes precedence; otherwise the earliest scheduled date is used, and none
  // when no employee has one.
  if (season.OrderDate) return season.OrderDate;
  std::optional<TDate> first;
  for (const TSeasonEmployee& e : season.Employees)
    if (e.Scheduled && (!first || Earlier(*e.Scheduled, *first))) first = e.Scheduled;
  return first;
}

std::optional<TPreviousSeason> FindPreviousSeason(const TSeason& season,
                                                  const std::filesystem::path& file,
                                                  const std::filesystem::path& folder) {
  const std::optional<TDate> start = SeasonStart(season);
  // Without a start date or a department name there is nothing to match against.
  if (!start || season.Department.empty()) return std::nullopt;
  std::optional<TPreviousSeason> best;
  std::optional<TDate> bestStart;
  std::error_code ec;
  // An error opening or advancing the folder ends the scan, and the best found so far is returned.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::filesystem::path& candidate = it->path();
    if (candidate.extension() != SeasonFileExtension || !it->is_regular_file(ec)) continue;
    if (!file.empty() && SameFile(candidate, file)) continue;
    TSeason other;
    if (!ReadSeasonFile(candidate, other).Ok() || other.Department != season.Department) continue;
    const std::optional<TDate> otherStart = SeasonStart(other);
    if (!otherStart || !Earlier(*otherStart, *start)) continue;
    // Only a strictly later start replaces the best, so on equal starts the file met first is
    // kept.
    if (bestStart && !Earlier(*bestStart, *otherStart)) continue;
    bestStart = otherStart;
    best = TPreviousSeason{candidate, std::move(other)};
  }
  return best;
}

}  // namespace kadrotch
