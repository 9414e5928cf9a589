// Any bytes as pattern, text and occurrence number: positions are real matches, counts agree
// with a plain search, and a copied row is an exact copy of a part of the text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "report/RtfPrimitives.h"

using namespace kadrotch;

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// Byte-by-byte reference of the forward search, overlaps allowed.
std::size_t PlainFindFromStart(std::string_view pattern, std::string_view text, int n) {
  if (n < 1 || n > MaxOccurrence || pattern.empty()) return 0;
  int found = 0;
  for (std::size_t p = 0; p + pattern.size() <= text.size(); ++p)
    if (text.substr(p, pattern.size()) == pattern && ++found == n) return p + 1;
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // First byte: occurrence number (a few out of range); second: pattern length.
  const int n = static_cast<int>(data[0] % 20) - 2;
  const std::size_t patternLength = data[1] % 16;
  std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
  const std::string_view pattern = rest.substr(0, patternLength);
  const std::string text(rest.substr(pattern.size()));

  const std::size_t forward = FindOccurrence(pattern, text, n, TSearchDirection::FromStart);
  Check(forward == PlainFindFromStart(pattern, text, n));

  const std::size_t backward = FindOccurrence(pattern, text, n, TSearchDirection::FromEnd);
  if (backward != 0) {
    Check(n >= 1 && !pattern.empty());
    Check(backward + pattern.size() - 1 <= text.size());
    Check(text.compare(backward - 1, pattern.size(), pattern) == 0);
    if (n > 1) {
      // The previous occurrence from the end lies wholly after this one.
      const std::size_t later = FindOccurrence(pattern, text, n - 1, TSearchDirection::FromEnd);
      Check(later >= backward + pattern.size());
    }
  }

  std::string replaced = text;
  const bool didReplace =
      ReplaceOccurrence(replaced, n, pattern, TSearchDirection::FromStart, "<value>");
  Check(didReplace == (forward != 0));
  if (didReplace)
    Check(replaced ==
          text.substr(0, forward - 1) + "<value>" + text.substr(forward - 1 + pattern.size()));
  else
    Check(replaced == text);

  std::string duplicated = text;
  DuplicateTableRow(duplicated, n);
  if (duplicated != text) {
    const std::size_t at = FindOccurrence(RowStartMarker, text, n, TSearchDirection::FromEnd);
    Check(at != 0 && duplicated.size() > text.size());
    const std::size_t start = at - 1;
    const std::size_t length = duplicated.size() - text.size();
    const std::string row = text.substr(start, length);
    Check(row.size() == length);
    Check(row.compare(0, RowStartMarker.size(), RowStartMarker) == 0);
    Check(row.find(RowEndMarker, RowStartMarker.size()) != std::string::npos);
    Check(duplicated == text.substr(0, start) + row + text.substr(start));
  }
  return 0;
}
