/*
 * Checks the single-byte Cyrillic text helpers on Windows-1251 bytes. RusUpCase and the upper-case
 * table raise only Latin and Russian small letters, ё included, and leave other letters of the
 * page and all other bytes alone. RusCompareKey keeps only the letters and digits of a string,
 * upper-cased, so spacing and punctuation vanish while е and ё stay apart. RusStrip trims only
 * trailing spaces. The table test calls BuildCyrillicTables itself before reading the tables.
 */
#include "russian/CyrillicText.h"

#include <gtest/gtest.h>

#include "russian/Cp1251.h"
#include "support/TestSupport.h"

namespace kadrotch {
namespace {

// Casting from int lets the cases write bytes above 0x7F as plain numbers even where char is
// signed.
char Byte(int b) { return static_cast<char>(b); }

TEST(CyrillicText, UpCaseMapsOnlySmallLettersAndYo) {
  struct Case {
    int in, out;
  };
  const Case cases[] = {
      {0xB8, 0xA8},                // ё -> Ё
      {0xFF, 0xDF},                // я -> Я
      {0xE0, 0xC0},                // а -> А
      {0x61, 0x41},                // a -> A
      {0x7A, 0x5A},                // z -> Z
      {0xA8, 0xA8},                // Ё stays
      {0xDF, 0xDF},                // Я stays
      {0x5A, 0x5A},                // Z stays
      {0xB3, 0xB3},                // Ukrainian і stays
      {0xB9, 0xB9},                // № stays
      {0xA2, 0xA2},                // Belarusian ў stays
      {0x00, 0x00}, {0x7B, 0x7B},  // the code right after z
      {0x60, 0x60},                // the code right before a
  };
  for (const auto& c : cases) EXPECT_EQ(RusUpCase(Byte(c.in)), Byte(c.out)) << std::hex << c.in;
}

TEST(CyrillicText, TablesHoldExactlyTheListedLettersAndDigits) {
  BuildCyrillicTables();
  BuildCyrillicTables();  // a second call changes nothing
  int changed = 0, alnum = 0;
  for (int c = 0; c < 256; ++c) {
    // The moved codes are 26 Latin small letters, 32 Russian small letters and ё, which gives the
    // 59 expected below.
    if (RusUpperTable[c] != c) ++changed;
    if (RusAlnumTable[c]) ++alnum;
  }
  EXPECT_EQ(changed, 26 + 32 + 1);
  // The 128 letters and digits are 64 Russian letters, ё and Ё, 52 Latin letters and 10 digits,
  // the same sum the every-byte test checks.
  EXPECT_EQ(alnum, 128);
  for (char c : std::string_view("09AZaz"_cp))
    EXPECT_TRUE(RusAlnumTable[static_cast<unsigned char>(c)]);
  // The blank, punctuation, the tab, the number sign and the Ukrainian letter all stay outside the
  // letters-and-digits table.
  for (char c : std::string_view(" .,\t№і:"_cp))
    EXPECT_FALSE(RusAlnumTable[static_cast<unsigned char>(c)]) << test::U(std::string(1, c));
}

TEST(CyrillicText, CompareKeyKeepsUpperCasedLettersAndDigits) {
  struct Case {
    std::string_view in, key;
  };
  const Case cases[] = {
      {"Отдел кадров, №1"_cp, "ОТДЕЛКАДРОВ1"_cp},
      {"ёлка"_cp, "ЁЛКА"_cp},
      {"елка"_cp, "ЕЛКА"_cp},
      {" .,;!?-()\"' \t"_cp, ""},
      {"", ""},
      {"Abc-xyz 7"_cp, "ABCXYZ7"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RusCompareKey(c.in), std::string(c.key)) << test::U(std::string(c.in));
  // е and ё give different keys, so a comparison by key tells the two spellings apart.
  EXPECT_NE(RusCompareKey("ёлка"_cp), RusCompareKey("елка"_cp));
}

TEST(CyrillicText, StripRemovesOnlyTrailingBlanks) {
  struct Case {
    std::string_view in, out;
  };
  const Case cases[] = {
      {"Иванов   "_cp, "Иванов"_cp},  {"Иванов\t"_cp, "Иванов\t"_cp},    {"   ", ""}, {"", ""},
      {"  Иванов"_cp, "  Иванов"_cp}, {"Иванов \t "_cp, "Иванов \t"_cp},
  };
  // Only spaces are trimmed. A tab at the end stays, and so does a tab that stands before the
  // trailing spaces.
  for (const auto& c : cases)
    EXPECT_EQ(RusStrip(c.in), std::string(c.out)) << test::U(std::string(c.in));
}

TEST(CyrillicText, EveryByteIsHandled) {
  std::string all;
  // Every byte value appears once, zero included, since std::string holds embedded NULs.
  for (int c = 0; c < 256; ++c) all.push_back(Byte(c));
  EXPECT_EQ(RusCompareKey(all).size(), 64u + 1 + 1 + 52 + 10);  // а..Я, ёЁ, Latin, digits
  // Nothing is stripped because the last byte, 0xFF, is a letter (я) and not a blank.
  EXPECT_EQ(RusStrip(all), all);
}

}  // namespace
}  // namespace kadrotch
