/*
 * Tests how a date is split into fixed-width day, month and year text fields, how those bounded
 * fields cut text that is too long, and how the test clock can hold a fixed date and then return
 * to the system date. DateToParts pads each field with leading zeros up to its width. The same
 * bounded-text type is used both for the parts and for the wider name checked here.
 */
#include "shell/Records.h"

#include <gtest/gtest.h>

#include "period/DateText.h"
#include "shell/Clock.h"

namespace kadrotch {
namespace {

TEST(DateToParts, PadsDayAndMonthToTwoAndYearToFourDigits) {
  struct Case {
    TDate date;
    const char* day;
    const char* month;
    const char* year;
  };
  const Case cases[] = {
      {{1999, 1, 5}, "05", "01", "1999"},  {{2099, 12, 31}, "31", "12", "2099"},
      {{999, 6, 10}, "10", "06", "0999"},  {{1, 1, 1}, "01", "01", "0001"},
      {{42, 2, 28}, "28", "02", "0042"},   {{9999, 12, 31}, "31", "12", "9999"},
      {{0, 11, 9}, "09", "11", "0000"},     // no date has year 0; still four digits
      {{12345, 1, 1}, "01", "01", "1234"},  // longer than the field: cut, not widened
  };
  for (const auto& c : cases) {
    // Each field is compared through str(). The year goes into every failure message so that the
    // failing case can be told apart.
    const TDateParts parts = DateToParts(c.date);
    EXPECT_EQ(parts.Day.str(), c.day) << c.date.Year;
    EXPECT_EQ(parts.Month.str(), c.month) << c.date.Year;
    EXPECT_EQ(parts.Year.str(), c.year) << c.date.Year;
  }
}

TEST(DateParts, FieldsCutALongerTextToTheirWidth) {
  TDateParts parts;
  // A default-built TDateParts has all three fields empty.
  EXPECT_TRUE(parts.Day.empty() && parts.Month.empty() && parts.Year.empty());

  // Each kind of source (char pointer, std::string, std::string_view) is cut to the field's width
  // rather than refused. For example, "123" in the two-wide day becomes "12", and "19991" in the
  // four-wide year becomes "1999".
  parts.Day = "123";
  parts.Month = std::string("7");
  parts.Year = std::string_view("19991");
  EXPECT_EQ(parts.Day, "12");
  EXPECT_EQ(parts.Month, "7");
  EXPECT_EQ(parts.Year, "1999");

  // The _cp literal is in one-byte code-page text, so the nine letters are nine bytes and the
  // bound of 8 drops only the final letter.
  const TBoundedText<8> name = std::string("сентябряя"_cp);
  EXPECT_EQ(name.str(), std::string("сентября"_cp));
  // Building a narrower bounded text from a wider one also cuts, keeping the first two of the four
  // characters.
  TBoundedText<2> fromWider = TBoundedText<4>("2001");
  EXPECT_EQ(fromWider, "20");
}

TEST(Clock, FixedDateUntilReleasedThenTheSystemDate) {
  // The fixed date is returned exactly as set, even one as far back as year 1. Passing
  // std::nullopt releases it, after which Today() must give a date that exists and is not before
  // 2024.
  SetTodayForTests(TDate{1, 2, 3});
  EXPECT_EQ(Today(), (TDate{1, 2, 3}));
  SetTodayForTests(std::nullopt);
  const TDate today = Today();
  EXPECT_TRUE(DateExists(today));
  EXPECT_GE(today.Year, 2024);
}

}  // namespace
}  // namespace kadrotch
