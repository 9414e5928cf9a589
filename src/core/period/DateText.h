// Dates as text: the short form «05/01/1999» and the long form «05 января 1999».
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "russian/Cp1251.h"
#include "shell/Records.h"

namespace kadrotch {

// Genitive month names; element 0 is January.
inline constexpr std::array<std::string_view, 12> MonthNamesGenitive = {
    "января"_cp, "февраля"_cp, "марта"_cp,    "апреля"_cp,  "мая"_cp,    "июня"_cp,
    "июля"_cp,   "августа"_cp, "сентября"_cp, "октября"_cp, "ноября"_cp, "декабря"_cp,
};

// The genitive name of month 1..12; an empty text for any other number.
std::string_view MonthNameGenitive(int month);

// The date in words.
struct TLongDateParts {
  TBoundedText<2> Day;
  TBoundedText<8> MonthName;
  TBoundedText<4> Year;
  bool operator==(const TLongDateParts&) const = default;
};

// True when the date exists in the Gregorian calendar, years 1 to 9999.
bool DateExists(const TDate& date);

std::string DateToText(const TDate& date, char separator);
std::string PartsToText(const TDateParts& parts, char separator);
// Characters by position, nothing checked: day 1-2, month 4-5, year 7-10.
TDateParts TextToParts(std::string_view text);
// The date of a short date text, or nothing when the text is not a date that exists.
std::optional<TDate> TextToDate(std::string_view text);

// A month outside 01..12 gives an empty month name.
TLongDateParts PartsToLongParts(const TDateParts& parts);
TLongDateParts DateToLongParts(const TDate& date);
std::string LongPartsToText(const TLongDateParts& parts);
std::string PartsToLongText(const TDateParts& parts);
std::string DateToLongText(const TDate& date);

}  // namespace kadrotch
