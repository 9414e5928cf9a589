// Case and comparison helpers for Windows-1251 text. They work on bytes under
// that code page and never consult the platform locale.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace kadrotch {

namespace detail {

// Upper case of one code: Latin a..z, Cyrillic а..я and ё change, nothing else.
constexpr unsigned char RusUpperOf(unsigned char c) {
  unsigned u = c;
  if (u >= 0x61 && u <= 0x7A) u -= 0x20;
  if (u >= 0xE0) u -= 0x20;
  if (u == 0xB8) u = 0xA8;
  return static_cast<unsigned char>(u);
}

constexpr bool RusIsAlnumUpper(unsigned char u) {
  return (u >= 0x30 && u <= 0x39) || (u >= 0x41 && u <= 0x5A) || (u >= 0xC0 && u <= 0xDF) ||
         u == 0xA8;
}

constexpr std::array<unsigned char, 256> MakeRusUpperTable() {
  std::array<unsigned char, 256> table{};
  for (unsigned c = 0; c < 256; ++c) table[c] = RusUpperOf(static_cast<unsigned char>(c));
  return table;
}

constexpr std::array<bool, 256> MakeRusAlnumTable() {
  std::array<bool, 256> table{};
  for (unsigned c = 0; c < 256; ++c)
    table[c] = RusIsAlnumUpper(RusUpperOf(static_cast<unsigned char>(c)));
  return table;
}

}  // namespace detail

// Both tables are filled by the compiler, so they are ready before any code
// runs (static initialisers included) and can never be seen half-built.
// Entry c of RusUpperTable is the upper case of c.
inline constexpr std::array<unsigned char, 256> RusUpperTable = detail::MakeRusUpperTable();
// Entry c of RusAlnumTable tells whether c is a digit or a Latin or Russian letter.
inline constexpr std::array<bool, 256> RusAlnumTable = detail::MakeRusAlnumTable();

// Start-up hook for the tables. They are constant-initialised, so there is
// nothing left to build; calling it any number of times does nothing.
void BuildCyrillicTables();

// Upper case of one character.
char RusUpCase(char c);

// The text without the blanks (character 32) at its end; other white space stays.
std::string RusStrip(std::string_view text);

// Letters and digits of the text, upper-cased, in order; everything else dropped.
// Two names are the same name when their keys are equal.
std::string RusCompareKey(std::string_view text);

}  // namespace kadrotch
