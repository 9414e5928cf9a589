/*
 * Tests the date text routines: writing a date as fixed-width day, month and year text with a
 * chosen separator, reading such text back, checking dates against the Gregorian calendar,
 * splitting text into parts by character position, and building the long form that spells the
 * month in the genitive. Reading goes text to parts to a date that must exist, so the parsing and
 * calendar cases are tested apart and then together. Expected texts are passed through U before
 * comparison.
 */
#include "period/DateText.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace kadrotch {
namespace {

using test::U;

// Each existing date of the sample years must write as exactly ten characters and read back equal.
// The sample includes the ends of the year range and the century years that are or are not leap
// years.
TEST(DateText, ShortTextIsTenCharactersAndReadsBackForEveryDayOfSampleYears) {
  for (int year : {1, 4, 99, 100, 999, 1000, 1600, 1900, 1999, 2000, 2024, 9999}) {
    for (int month = 1; month <= 12; ++month) {
      for (int day = 1; day <= 31; ++day) {
        const TDate date{year, month, day};
        // Skips day numbers the month lacks, such as 31 April or 29 February 1900, so only real
        // dates are round-tripped.
        if (!DateExists(date)) continue;
        const std::string text = DateToText(date, '/');
        // ASSERT stops the test at the first wrong length, because reading back a text of the
        // wrong width would only add noise.
        ASSERT_EQ(text.size(), 10u) << text;
        EXPECT_EQ(TextToDate(text), date) << text;
      }
    }
  }
  // Years below 1000 are padded to four digits and day and month to two, so the year 999 writes as
  // 0999. The separator goes between the fields as given.
  EXPECT_EQ(DateToText({999, 3, 7}, '/'), "07/03/0999");
  EXPECT_EQ(DateToText({1999, 1, 5}, '.'), "05.01.1999");
}

TEST(DateText, DaysPerMonthFollowTheGregorianCalendar) {
  struct Case {
    TDate date;
    bool exists;
  };
  // Leap years follow the 400/100/4 rule: 2000 and 1600 have 29 February, 1900 does not, 2004 does
  // and 2001 does not. Years 0, 10000 and -4 are refused, so only years 1 to 9999 exist.
  const Case cases[] = {
      {{2000, 2, 29}, true},  {{1900, 2, 29}, false}, {{2004, 2, 29}, true},
      {{2001, 2, 29}, false}, {{1600, 2, 29}, true},  {{2001, 4, 31}, false},
      {{2001, 4, 30}, true},  {{2001, 12, 31}, true}, {{2001, 1, 0}, false},
      {{2001, 0, 1}, false},  {{2001, 13, 1}, false}, {{0, 1, 1}, false},
      {{10000, 1, 1}, false}, {{9999, 12, 31}, true}, {{1, 1, 1}, true},
      {{-4, 2, 29}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DateExists(c.date), c.exists)
        << c.date.Day << "." << c.date.Month << "." << c.date.Year;
}

// Day is taken from characters 0 and 1, month from 3 and 4, and year from 6 to 9, whatever the
// separators are. For "1/1/2001" that gives "1/", "/2" and "01". Short text gives short or empty
// parts, text past ten characters is ignored, and null bytes count as ordinary characters.
TEST(DateText, TextToPartsTakesCharactersByPosition) {
  struct Case {
    std::string text;
    const char* day;
    const char* month;
    const char* year;
  };
  const Case cases[] = {
      {"05/01/1999", "05", "01", "1999"},
      {"05.01.1999", "05", "01", "1999"},
      {"05/01/1999 and more", "05", "01", "1999"},
      {"1/1/2001", "1/", "/2", "01"},
      {"05/01/99", "05", "01", "99"},
      {"05/0", "05", "0", ""},
      {"0", "0", "", ""},
      {"", "", "", ""},
      {std::string("ab\0cd\0efgh", 10), "ab", "cd", "efgh"},
  };
  for (const auto& c : cases) {
    const TDateParts parts = TextToParts(c.text);
    EXPECT_EQ(parts.Day, c.day) << c.text;
    EXPECT_EQ(parts.Month, c.month) << c.text;
    EXPECT_EQ(parts.Year, c.year) << c.text;
  }
}

// Any separator and any trailing text are accepted. Each part must be all digits, with no space or
// sign, and the resulting date must exist. "1/1/2001" fails because its parts come out as "1/" and
// "/2".
TEST(DateText, TextToDateGivesOnlyDatesThatExist) {
  struct Case {
    const char* text;
    std::optional<TDate> date;
  };
  const Case cases[] = {
      {"05/01/1999", TDate{1999, 1, 5}},
      {"05.01.1999", TDate{1999, 1, 5}},
      {"05-01-1999xyz", TDate{1999, 1, 5}},
      {"29/02/2000", TDate{2000, 2, 29}},
      {"31/12/9999", TDate{9999, 12, 31}},
      {"01/01/0001", TDate{1, 1, 1}},
      {"05/01/99", TDate{99, 1, 5}},  // a short year is still a year; the dialog limits years
      {"29/02/1900", std::nullopt},
      {"31/04/2001", std::nullopt},
      {"00/01/2001", std::nullopt},
      {"01/00/2001", std::nullopt},
      {"01/13/2001", std::nullopt},
      {"01/01/0000", std::nullopt},
      {"1/1/2001", std::nullopt},
      {" 5/01/1999", std::nullopt},
      {"+5/01/1999", std::nullopt},
      {"-5/01/1999", std::nullopt},
      {"05/01/19 9", std::nullopt},
      {"05/01/", std::nullopt},
      {"05/01", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(TextToDate(c.text), c.date) << c.text;
}

// Tries every byte value as the second day digit. Only the ten ASCII digits '0' to '9' may let the
// text parse, and each of them gives an existing day between 10 and 19.
TEST(DateText, OnlyDigitsCountAsDigitsWhateverTheByte) {
  for (int b = 0; b < 256; ++b) {
    std::string text = "1x/01/2001";
    text[1] = static_cast<char>(b);
    const bool digit = b >= '0' && b <= '9';
    EXPECT_EQ(TextToDate(text).has_value(), digit) << b;
  }
}

// The long form is the two-digit day, the genitive month name and the four-digit year, joined by
// spaces. A month part that is not 1 to 12 gives an empty name, so two spaces remain. A one-digit
// "1" still names January, and empty parts give just the two spaces.
TEST(DateText, LongTextUsesTheGenitiveMonthName) {
  struct Case {
    TDateParts parts;
    std::string_view expected;
  };
  const Case cases[] = {
      {DateToParts({2001, 5, 9}), "09 мая 2001"_cp},
      {DateToParts({2001, 9, 30}), "30 сентября 2001"_cp},
      {DateToParts({1999, 1, 5}), "05 января 1999"_cp},
      {DateToParts({2000, 9, 25}), "25 сентября 2000"_cp},
      {DateToParts({999, 12, 1}), "01 декабря 0999"_cp},
      // No caller makes these; they must not reach outside the month table.
      {{"05", "13", "1999"}, "05  1999"_cp},
      {{"05", "00", "1999"}, "05  1999"_cp},
      {{"05", "", "1999"}, "05  1999"_cp},
      {{"05", "1a", "1999"}, "05  1999"_cp},
      {{"05", "1", "1999"}, "05 января 1999"_cp},
      {{}, "  "_cp},
  };
  for (const auto& c : cases) EXPECT_EQ(U(PartsToLongText(c.parts)), U(std::string(c.expected)));

  EXPECT_EQ(U(DateToLongText({2001, 9, 30})), "30 сентября 2001");
  // The long parts keep the month name separately, reached through str().
  const TLongDateParts longParts = DateToLongParts({2001, 9, 30});
  EXPECT_EQ(longParts.MonthName.str(), std::string("сентября"_cp));
  EXPECT_EQ(U(LongPartsToText(longParts)), "30 сентября 2001");
}

// The longest name, "сентября", has eight letters, so the size bound of 8 holds only if each
// letter takes one byte. Months 0, 13, -1 and 99 give an empty name rather than reading outside
// the table.
TEST(DateText, EveryMonthHasItsNameAndNothingOutsideTheTable) {
  const char* names[] = {"января", "февраля", "марта",    "апреля",  "мая",    "июня",
                         "июля",   "августа", "сентября", "октября", "ноября", "декабря"};
  for (int month = 1; month <= 12; ++month) {
    EXPECT_EQ(U(std::string(MonthNameGenitive(month))), names[month - 1]);
    EXPECT_LE(MonthNameGenitive(month).size(), 8u);
  }
  for (int month : {0, 13, -1, 99}) EXPECT_TRUE(MonthNameGenitive(month).empty()) << month;
}

}  // namespace
}  // namespace kadrotch
