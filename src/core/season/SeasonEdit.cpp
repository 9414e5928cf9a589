/*
 * Converts season dates to and from dialog text: a blank field is a valid empty date, only the
 * full ten-character slash form is parsed, and the refusal message names the field.
 */
#include "season/SeasonEdit.h"

#include "period/DateText.h"
#include "russian/Cp1251.h"

namespace kadrotch {

std::string SeasonDateText(const std::optional<TDate>& date) {
  return date ? DateToText(*date, '/') : std::string();
}

TSeasonDateField ReadSeasonDate(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  if (text.empty()) return {};
  // Only the full form: a date cut short is a typing slip, not a date.
  if (text.size() != 10 || text[2] != '/' || text[5] != '/') return {false, std::nullopt};
  const std::optional<TDate> date = TextToDate(text);
  return {bool(date), date};
}

std::string BadSeasonDateMessage(std::string_view field) {
  std::string text("Поле «"_cp);
  text += field;
  text += "» должно содержать дату в виде ДД/ММ/ГГГГ или оставаться пустым."_cp;
  return text;
}

}  // namespace kadrotch
