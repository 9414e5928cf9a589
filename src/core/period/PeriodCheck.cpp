/*
 * Holds the period dialog's date rules, with no window involved. DateTextValid accepts a text only
 * when it parses and prints back to exactly itself. WithMonth and WithYear move a date and step
 * the day back to fit. CheckPeriod validates the start, end and current texts in that order and
 * returns the first refusal, with help contexts 22 to 24.
 */
#include "period/PeriodCheck.h"

#include <tuple>

#include "period/DateText.h"

namespace kadrotch {

namespace {

// 7 becomes "07", 12 stays "12".
std::string TwoDigits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

// The day stepped back until the date exists; a month or year outside the
// calendar leaves the date as it was.
TDate SteppedBack(TDate wanted, const TDate& original) {
  while (wanted.Day > 1 && !DateExists(wanted)) --wanted.Day;
  // Example: 31 January with month 2 in 2001 steps back to 28. A month of 13 never exists, so the
  // day reaches 1 and the original date comes back.
  return DateExists(wanted) ? wanted : original;
}

bool Later(const TDate& a, const TDate& b) {
  // Compares year, then month, then day.
  return std::tie(a.Year, a.Month, a.Day) > std::tie(b.Year, b.Month, b.Day);
}

}  // namespace

std::string CalendarDateText(const TDate& date) {
  return TwoDigits(date.Day) + "/" + TwoDigits(date.Month) + "/" + std::to_string(date.Year);
}

bool DateTextValid(std::string_view text) {
  if (text.size() != 10) return false;
  const auto date = TextToDate(text);
  // The round trip rejects texts TextToDate accepts but that are not in this form, such as
  // «05.01.1999», which prints back as «05/01/1999».
  return date && date->Year >= 1000 && CalendarDateText(*date) == text;
}

TDate WithMonth(TDate date, int month) {
  TDate wanted = date;
  wanted.Month = month;
  return SteppedBack(wanted, date);
}

TDate WithYear(TDate date, int year) {
  TDate wanted = date;
  wanted.Year = year;
  return SteppedBack(wanted, date);
}

std::optional<TPeriodRefusal> CheckPeriod(std::string_view start, std::string_view end,
                                          std::string_view current) {
  const std::pair<std::string_view, TPeriodEdit> edits[] = {
      {start, TPeriodEdit::Start}, {end, TPeriodEdit::End}, {current, TPeriodEdit::Current}};
  for (const auto& [text, edit] : edits)
    if (!DateTextValid(text)) return TPeriodRefusal{edit, std::string(BadDateMessage), 22};
  // Dereferencing is only sound because the loop above refused any text that fails to parse.
  const TDate first = *TextToDate(start), last = *TextToDate(end), today = *TextToDate(current);
  // Equal dates pass: a period may start and end on the same day, and its end may be today.
  if (Later(first, last))
    return TPeriodRefusal{TPeriodEdit::Start, std::string(StartAfterEndMessage), 23};
  if (Later(last, today))
    return TPeriodRefusal{TPeriodEdit::End, std::string(EndAfterCurrentMessage), 24};
  return std::nullopt;
}

}  // namespace kadrotch
