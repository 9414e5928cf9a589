#include "report/RtfPrimitives.h"

namespace kadrotch {

namespace {

std::size_t FindFromStart(std::string_view pattern, std::string_view text, int n) {
  int found = 0;
  for (std::size_t at = text.find(pattern); at != std::string_view::npos;
       at = text.find(pattern, at + 1)) {
    if (++found == n) return at + 1;
  }
  return 0;
}

std::size_t FindFromEnd(std::string_view pattern, std::string_view text, int n) {
  int found = 0;
  for (std::size_t at = text.rfind(pattern); at != std::string_view::npos;) {
    if (++found == n) return at + 1;
    // The next occurrence has to end before this one starts.
    if (at < pattern.size()) break;
    at = text.rfind(pattern, at - pattern.size());
  }
  return 0;
}

// 0-based index one past the row that opens at `start`, or npos when it has no end.
std::size_t RowEnd(std::string_view text, std::size_t start) {
  int depth = 0;
  for (std::size_t i = start + RowStartMarker.size(); i < text.size(); ++i) {
    const char c = text[i];
    if (c == '{') ++depth;
    if (c == '}') --depth;
    if (c != '\\' || text.compare(i, RowEndMarker.size(), RowEndMarker) != 0) continue;
    if (depth <= 0) return i + RowEndMarker.size();
    // "\row" inside a group opened in the row: the row takes in the braces that close it.
    // A closing brace that is the text's last character means the enclosing document group is
    // not closed, and the row is left alone.
    for (std::size_t j = i; j < text.size(); ++j) {
      if (text[j] != '}') continue;
      if (--depth == 0) return j + 1 < text.size() ? j + 1 : std::string_view::npos;
    }
    return std::string_view::npos;
  }
  return std::string_view::npos;
}

}  // namespace

std::size_t FindOccurrence(std::string_view pattern, std::string_view text, int n,
                           TSearchDirection direction) {
  if (n < 1 || n > MaxOccurrence || pattern.empty()) return 0;
  return direction == TSearchDirection::FromStart ? FindFromStart(pattern, text, n)
                                                  : FindFromEnd(pattern, text, n);
}

bool ReplaceOccurrence(std::string& text, int n, std::string_view pattern,
                       TSearchDirection direction, std::string_view value) {
  const std::size_t at = FindOccurrence(pattern, text, n, direction);
  if (at == 0) return false;
  text.replace(at - 1, pattern.size(), value);
  return true;
}

void DuplicateTableRow(std::string& text, int n) {
  const std::size_t at = FindOccurrence(RowStartMarker, text, n, TSearchDirection::FromEnd);
  if (at == 0) return;
  const std::size_t start = at - 1;
  const std::size_t end = RowEnd(text, start);
  if (end == std::string_view::npos) return;
  // Copy first: inserting a range of the string into itself is not allowed.
  const std::string row = text.substr(start, end - start);
  text.insert(start, row);
}

}  // namespace kadrotch
