/*
 * Finds a quality whose name contains a typed fragment, comparing through a key that folds Ё into
 * Е on top of RusCompareKey. The search starts after a given index and wraps round the table, so
 * calling it again with the last hit steps to the next one.
 */
#include "tablewin/QualitySearch.h"

#include <algorithm>

#include "russian/CyrillicText.h"
#include "table/QualitiesTable.h"

namespace kadrotch {

namespace {
constexpr char kYo = '\xA8';  // Ё in Windows-1251, upper case as the key has it
constexpr char kYe = '\xC5';  // Е
}  // namespace

std::string SearchKey(std::string_view text) {
  std::string key = RusCompareKey(text);
  std::replace(key.begin(), key.end(), kYo, kYe);
  return key;
}

int FindQuality(const TQualitiesTable& table, std::string_view part, int after) {
  const std::string wanted = SearchKey(part);
  const int count = table.QualityCount();
  if (wanted.empty() || count == 0) return -1;
  // An out-of-range `after` is clamped, so the scan always visits every index once; e.g. count 5,
  // after 2 checks 3, 4, 0, 1, 2, and after 9 behaves like 4, starting at 0.
  const int start = std::clamp(after, -1, count - 1);
  for (int step = 1; step <= count; ++step) {
    const int i = (start + step) % count;
    if (SearchKey(table.QualityName(i)).find(wanted) != std::string::npos) return i;
  }
  return -1;
}

}  // namespace kadrotch
