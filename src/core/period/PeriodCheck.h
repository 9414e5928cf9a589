// The rules of the period dialog that need no window: which date texts are
// accepted, the calendar's date as text, moving the calendar to another month
// or year, and the checks of a period before it is stored.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "russian/Cp1251.h"
#include "shell/Records.h"

namespace kadrotch {

// True exactly for «dd/mm/yyyy»: "/" in positions 3 and 6, day and month of
// two digits, a year of four digits from 1000 on, and a date that exists.
bool DateTextValid(std::string_view text);

// Day and month of two digits, the year without leading zeros, joined by "/".
std::string CalendarDateText(const TDate& date);

// The date in another month or year; a day that month does not have steps
// back until it exists (31 January to 28 or 29 February).
TDate WithMonth(TDate date, int month);
TDate WithYear(TDate date, int year);

// The three date edits, in the order the checks visit them.
enum class TPeriodEdit { Start, End, Current };

struct TPeriodRefusal {
  TPeriodEdit Edit;  // the edit to correct: it takes the focus
  std::string Text;
  int HelpContext;
  bool operator==(const TPeriodRefusal&) const = default;
};

inline constexpr std::string_view BadDateMessage =
    "Введена некорректная дата. Проверьте правильность написания или воспользуйтесь для "
    "установки даты календарём."_cp;
inline constexpr std::string_view StartAfterEndMessage =
    "Период не может начинаться позже своего конца."_cp;
inline constexpr std::string_view EndAfterCurrentMessage =
    "Нельзя продлять период дальше сегодняшнего дня."_cp;

// The first reason to refuse the three texts, or nothing when they make a
// period: start not after end, end not after the current date.
std::optional<TPeriodRefusal> CheckPeriod(std::string_view start, std::string_view end,
                                          std::string_view current);

}  // namespace kadrotch
