// Dates as the season's dialogs read and show them, without a window: typed
// as «дд/мм/гггг», blank for none, and the message for one that is not a date.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "season/Season.h"

namespace kadrotch {

// "" for none.
std::string SeasonDateText(const std::optional<TDate>& date);

struct TSeasonDateField {
  bool Ok = true;             // blank or a date that exists
  std::optional<TDate> Date;  // none for a blank field
};
TSeasonDateField ReadSeasonDate(std::string_view text);

// The refusal of a field that holds no date; field is its caption.
std::string BadSeasonDateMessage(std::string_view field);

}  // namespace kadrotch
