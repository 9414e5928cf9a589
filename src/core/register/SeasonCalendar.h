// A season's steps as an iCalendar file (RFC 5545) for a mail client's
// calendar: per employee an all-day event for the schedule notice, the review
// due to the commission, the acquaintance with the review, the attestation day
// and the acquaintance with the result, each naming the employee. UTF-8, CR LF
// line ends, lines folded at 75 octets, texts escaped. A step without a date
// to count from has no event.
#pragma once

#include <string>
#include <string_view>

#include "season/Season.h"

namespace kadrotch {

// stamp: the moment written, as RFC 5545's UTC form «20270301T120000Z».
std::string SeasonCalendarText(const TSeason& season, std::string_view stamp);

// A TEXT value escaped: backslash, semicolon, comma and line breaks.
std::string CalendarEscaped(std::string_view utf8);

// A content line folded to lines of at most 75 octets, never inside a UTF-8
// character, each ended by CR LF.
std::string CalendarFolded(std::string_view line);

}  // namespace kadrotch
