/*
 * Converts dates between TDate values, fixed-position TDateParts and their short and long texts.
 * Parsing runs TextToParts (slicing by position), then ReadNumber on each part, then DateExists.
 * The long form keeps the day and year texts and puts the month's genitive name in place of its
 * number.
 */
#include "period/DateText.h"

namespace kadrotch {

namespace {

// Characters from 1-based position `first` on, at most `count` of them; positions past the end
// are absent.
std::string_view Piece(std::string_view text, std::size_t first, std::size_t count) {
  // Without this guard, substr would throw for a start past the end; first == size + 1 still
  // reaches substr and yields an empty view.
  if (first > text.size()) return {};
  return text.substr(first - 1, count);
}

// A decimal number of ASCII digits only; no blanks or signs, as the parts are fixed width.
std::optional<int> ReadNumber(std::string_view text) {
  if (text.empty()) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');  // at most 4 digits: no overflow
  }
  return value;
}

// Gregorian rule: 1900 is no leap year, 2000 is.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && IsLeapYear(year)) return 29;
  // The month must be 1..12 for this index; DateExists checks it before calling.
  return days[month - 1];
}

}  // namespace

std::string_view MonthNameGenitive(int month) {
  if (month < 1 || month > 12) return {};
  return MonthNamesGenitive[month - 1];
}

bool DateExists(const TDate& date) {
  if (date.Year < 1 || date.Year > 9999) return false;
  // Checked before the day, so DaysInMonth never indexes outside its table.
  if (date.Month < 1 || date.Month > 12) return false;
  return date.Day >= 1 && date.Day <= DaysInMonth(date.Year, date.Month);
}

std::string PartsToText(const TDateParts& parts, char separator) {
  std::string text;
  // Room for the usual «dd/mm/yyyy».
  text.reserve(10);
  text += parts.Day.str();
  text += separator;
  text += parts.Month.str();
  text += separator;
  text += parts.Year.str();
  return text;
}

std::string DateToText(const TDate& date, char separator) {
  return PartsToText(DateToParts(date), separator);
}

TDateParts TextToParts(std::string_view text) {
  TDateParts parts;
  // For «05/01/1999» this gives Day "05", Month "01" and Year "1999". The characters at positions
  // 3 and 6 are never looked at.
  parts.Day = Piece(text, 1, 2);
  parts.Month = Piece(text, 4, 2);
  parts.Year = Piece(text, 7, 4);
  return parts;
}

std::optional<TDate> TextToDate(std::string_view text) {
  const TDateParts parts = TextToParts(text);
  const auto day = ReadNumber(parts.Day);
  const auto month = ReadNumber(parts.Month);
  const auto year = ReadNumber(parts.Year);
  // A short, empty or non-digit part refuses the text: «5/1/1999» gives Day "5/", which ReadNumber
  // rejects.
  if (!day || !month || !year) return std::nullopt;
  const TDate date{*year, *month, *day};
  // Well-formed numbers can still name no day, as 31/02/2001 does.
  if (!DateExists(date)) return std::nullopt;
  return date;
}

TLongDateParts PartsToLongParts(const TDateParts& parts) {
  TLongDateParts longParts;
  longParts.Day = parts.Day;
  longParts.Year = parts.Year;
  // A month text such as "13" or "ab" leaves MonthName empty; day and year are copied unchecked.
  if (const auto month = ReadNumber(parts.Month)) longParts.MonthName = MonthNameGenitive(*month);
  return longParts;
}

TLongDateParts DateToLongParts(const TDate& date) { return PartsToLongParts(DateToParts(date)); }

std::string LongPartsToText(const TLongDateParts& parts) {
  std::string text;
  text += parts.Day.str();
  text += ' ';
  text += parts.MonthName.str();
  text += ' ';
  text += parts.Year.str();
  return text;
}

std::string PartsToLongText(const TDateParts& parts) {
  return LongPartsToText(PartsToLongParts(parts));
}

std::string DateToLongText(const TDate& date) { return LongPartsToText(DateToLongParts(date)); }

}  // namespace kadrotch
