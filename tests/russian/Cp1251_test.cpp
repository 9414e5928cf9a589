/*
 * Checks the Windows-1251 conversions used for Russian text. The `_cp` literal suffix must yield
 * the code-page bytes of its text. Every byte except one must survive a trip to a Unicode code
 * point and back, and code points outside the page must give -1. UTF-8 text, a filesystem path
 * included, must become code-page bytes with '?' for each character or broken sequence that has no
 * byte.
 */
#include "russian/Cp1251.h"

#include <gtest/gtest.h>

namespace kadrotch {
namespace {

TEST(Cp1251, LiteralsBecomeWindows1251Bytes) {
  struct Case {
    std::string_view encoded;
    std::string expected;
  };
  const Case cases[] = {
      {"Ok"_cp, "Ok"},       {"Аа"_cp, "\xC0\xE0"}, {"Яя"_cp, "\xDF\xFF"},
      {"Ёё"_cp, "\xA8\xB8"}, {"Х"_cp, "\xD5"},      {"№ «»—"_cp, "\xB9\x20\xAB\xBB\x97"},
      {""_cp, ""},
  };
  // Each literal is compared as a whole string, so its length counts too, and the empty literal
  // must stay empty.
  for (const auto& c : cases) EXPECT_EQ(std::string(c.encoded), c.expected);
}

TEST(Cp1251, EveryByteRoundTripsThroughUnicode) {
  // All 256 byte values are tried. The -1 that UnicodeToCp1251 returns for a code point with no
  // byte is checked just below.
  for (int b = 0; b < 256; ++b) {
    if (b == 0x98) continue;  // unassigned in the code page
    EXPECT_EQ(UnicodeToCp1251(Cp1251ToUnicode(static_cast<unsigned char>(b))), b) << b;
  }
  EXPECT_EQ(UnicodeToCp1251(0x4E2D), -1);  // a CJK character has no byte
  EXPECT_EQ(UnicodeToCp1251(0xFFFD), -1);
}

}  // namespace
}  // namespace kadrotch

namespace kadrotch {
namespace {

TEST(Cp1251, Utf8TextBecomesWindows1251WithQuestionMarksForTheRest) {
  struct Case {
    std::string utf8;
    std::string expected;
  };
  const Case cases[] = {
      {"/tmp/Отчёт.rtf", "/tmp/\xCE\xF2\xF7\xB8\xF2.rtf"},
      {"a中b", "a?b"},
      {"\xFF\xC0", "??"},  // invalid lead bytes
      {"x\xD0", "x?"},     // truncated sequence
      {"\xD0\x41", "?A"},  // broken continuation
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToCp1251(c.utf8), c.expected) << c.utf8;
  // PathText takes the path's spelling through the same conversion, so the Cyrillic letter becomes
  // its single code-page byte.
  EXPECT_EQ(PathText(std::filesystem::path("/д/e")), "/\xE4/e");
}

}  // namespace
}  // namespace kadrotch
