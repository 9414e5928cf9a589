/*
 * Tests the period checks that sit behind the dialog. DateTextValid accepts only exact dd/mm/yyyy
 * text of an existing date from year 1000 on. CalendarDateText pads only the day and month.
 * WithMonth and WithYear move a date and pull the day back to the month's last day. CheckPeriod
 * validates the three texts in order and then compares them, returning the first refusal with the
 * edit to correct, its message and its help context.
 */
#include "period/PeriodCheck.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace kadrotch {
namespace {

// Stricter than TextToDate: the separators must be slashes, the text must be exactly ten
// characters, and the year must be at least 1000, so 05/01/0999 and a trailing space both fail.
TEST(PeriodCheck, DateTextValidOnlyForExistingDdMmYyyy) {
  struct Case {
    const char* text;
    bool valid;
  } cases[] = {
      {"05/01/1999", true},  {"29/02/2000", true},   {"31/12/9999", true},  {"01/01/1000", true},
      {"01/01/2100", true},  {"01/01/1970", true},   {"5/1/1999", false},   {"05.01.1999", false},
      {"31/04/2001", false}, {"05/01/0999", false},  {"29/02/1900", false}, {"00/01/2001", false},
      {"05/13/1999", false}, {"05/01/1999 ", false}, {"05/01/199", false},  {"", false},
      {"//////////", false}, {"ab/cd/efgh", false},  {"+5/01/1999", false}, {"05/01/19 9", false},
  };
  for (const Case& c : cases) EXPECT_EQ(DateTextValid(c.text), c.valid) << c.text;
}

TEST(PeriodCheck, CalendarDateTextPadsDayAndMonthOnly) {
  EXPECT_EQ(CalendarDateText({1999, 1, 5}), "05/01/1999");
  EXPECT_EQ(CalendarDateText({2001, 12, 31}), "31/12/2001");
  // The year is not padded, so 999 gives nine characters.
  EXPECT_EQ(CalendarDateText({999, 1, 5}), "05/01/999");
}

TEST(PeriodCheck, MonthAndYearChangesStepTheDayBack) {
  struct Case {
    TDate from;
    int month, year;  // 0: unchanged
    TDate to;
  } cases[] = {
      {{2001, 1, 31}, 2, 0, {2001, 2, 28}},    {{2000, 1, 31}, 2, 0, {2000, 2, 29}},
      {{2001, 3, 31}, 4, 0, {2001, 4, 30}},    {{2001, 1, 15}, 6, 0, {2001, 6, 15}},
      {{2000, 2, 29}, 0, 2001, {2001, 2, 28}}, {{2000, 2, 29}, 0, 2004, {2004, 2, 29}},
      {{2000, 5, 31}, 0, 1980, {1980, 5, 31}},
  };
  for (const Case& c : cases) {
    // A nonzero month in the case means a month change; otherwise the case is a year change.
    const TDate got = c.month ? WithMonth(c.from, c.month) : WithYear(c.from, c.year);
    EXPECT_EQ(got, c.to) << c.from.Year << "-" << c.from.Month << "-" << c.from.Day;
  }
  // A month or year the calendar cannot have leaves the date alone.
  EXPECT_EQ(WithMonth({2001, 1, 31}, 13), (TDate{2001, 1, 31}));
  EXPECT_EQ(WithYear({2001, 1, 31}, 10000), (TDate{2001, 1, 31}));
}

// Order of checks: each text is first checked for a valid date (context 22, naming the first bad
// edit), then start after end (context 23, Start), then end after current (context 24, End). Equal
// dates pass, so a one-day period ending today is accepted.
TEST(PeriodCheck, PeriodChecksInOrderWithTheEditToCorrect) {
  const std::string bad(BadDateMessage);
  struct Case {
    const char *start, *end, *current;
    std::optional<TPeriodRefusal> refusal;
  } cases[] = {
      {"01/01/2000", "31/12/2000", "15/01/2001", std::nullopt},
      {"15/01/2001", "15/01/2001", "15/01/2001", std::nullopt},  // one day, ending today
      {"02/01/2000", "01/01/2000", "15/01/2001",
       TPeriodRefusal{TPeriodEdit::Start, std::string(StartAfterEndMessage), 23}},
      {"01/01/2000", "16/01/2001", "15/01/2001",
       TPeriodRefusal{TPeriodEdit::End, std::string(EndAfterCurrentMessage), 24}},
      // Start after end and end after current: the first check wins.
      {"20/01/2001", "19/01/2001", "15/01/2001",
       TPeriodRefusal{TPeriodEdit::Start, std::string(StartAfterEndMessage), 23}},
      {"1/1/2000", "31/12/2000", "xx", TPeriodRefusal{TPeriodEdit::Start, bad, 22}},
      {"01/01/2000", "31/02/2000", "15/01/2001", TPeriodRefusal{TPeriodEdit::End, bad, 22}},
      {"01/01/2000", "31/12/2000", "15.01.2001", TPeriodRefusal{TPeriodEdit::Current, bad, 22}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CheckPeriod(c.start, c.end, c.current), c.refusal)
        << c.start << " " << c.end << " " << c.current;
  // The bad-date message must read as this sentence once converted by U.
  EXPECT_EQ(test::U(bad),
            "Введена некорректная дата. Проверьте правильность написания или воспользуйтесь для "
            "установки даты календарём.");
}

}  // namespace
}  // namespace kadrotch
