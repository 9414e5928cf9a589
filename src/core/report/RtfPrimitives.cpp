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

// "\\", "\{" and "\}" stand for text: they neither open nor close a group nor start a word.
bool IsEscape(std::string_view text, std::size_t i) {
  if (text[i] != '\\' || i + 1 >= text.size()) return false;
  const char next = text[i + 1];
  return next == '\\' || next == '{' || next == '}';
}

// After a "\row" standing inside groups opened in the row: one past the brace that closes the
// last of them. That brace being the text's last character means the document group around the
// table is not closed, and the row is left alone.
std::size_t GroupsEnd(std::string_view text, std::size_t i, int depth) {
  for (; i < text.size(); ++i) {
    if (IsEscape(text, i)) {
      ++i;
    } else if (text[i] == '{') {
      ++depth;
    } else if (text[i] == '}' && --depth == 0) {
      return i + 1 < text.size() ? i + 1 : std::string_view::npos;
    }
  }
  return std::string_view::npos;
}

// 0-based index one past the row that opens at `start`, or npos when it has no end.
std::size_t RowEnd(std::string_view text, std::size_t start) {
  int depth = 0;
  for (std::size_t i = start + RowStartMarker.size(); i < text.size(); ++i) {
    if (IsEscape(text, i)) {
      ++i;
    } else if (text[i] == '{') {
      ++depth;
    } else if (text[i] == '}') {
      --depth;
    } else if (text.compare(i, RowEndMarker.size(), RowEndMarker) == 0) {
      const std::size_t after = i + RowEndMarker.size();
      return depth <= 0 ? after : GroupsEnd(text, after, depth);
    }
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
