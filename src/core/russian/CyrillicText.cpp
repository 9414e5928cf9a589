/*
 * Run-time helpers over the compile-time Windows-1251 tables: table lookup for upper case,
 * trimming of trailing blanks, and comparison keys.
 */
#include "russian/CyrillicText.h"

namespace kadrotch {

void BuildCyrillicTables() {}

char RusUpCase(char c) { return static_cast<char>(RusUpperTable[static_cast<unsigned char>(c)]); }

std::string RusStrip(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && text[end - 1] == ' ') --end;
  return std::string(text.substr(0, end));
}

std::string RusCompareKey(std::string_view text) {
  std::string key;
  key.reserve(text.size());
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    // Example: "ё-Иванов 2" gives "ЁИВАНОВ2", with the hyphen and blank dropped.
    if (RusAlnumTable[b]) key.push_back(static_cast<char>(RusUpperTable[b]));
  }
  return key;
}

}  // namespace kadrotch
