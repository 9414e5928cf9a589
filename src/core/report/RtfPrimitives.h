// Text work on an RTF template held as one byte string, without parsing the RTF.
// Positions are 1-based; 0 means nothing was found.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kadrotch {

inline constexpr std::string_view RowStartMarker = "\\trowd";
inline constexpr std::string_view RowEndMarker = "\\row";

// Occurrences beyond this number are never looked for.
inline constexpr int MaxOccurrence = 16384;

enum class TSearchDirection { FromStart, FromEnd };

// Start of the n-th occurrence of pattern, or 0. From the start occurrences may overlap
// («aa» is found in «aaaa» at 1, 2, 3); from the end they do not (at 3, then 1).
std::size_t FindOccurrence(std::string_view pattern, std::string_view text, int n,
                           TSearchDirection direction);

// Replaces the n-th occurrence of pattern by value; false (text unchanged) when there is none.
bool ReplaceOccurrence(std::string& text, int n, std::string_view pattern,
                       TSearchDirection direction, std::string_view value);

// Inserts a copy of the n-th table row counted from the end in front of itself, so repeated
// calls with the same n keep copying the same template row. Unchanged when the row is not there
// or has no end.
void DuplicateTableRow(std::string& text, int n);

}  // namespace kadrotch
