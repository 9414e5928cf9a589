// A staff list saved as CSV: the text's encoding (UTF-8 with or without a
// byte order mark, UTF-16 with one, else Windows-1251) and its records, quoted fields with
// separators, quotes ("") and line breaks inside.
#pragma once

#include <string>
#include <string_view>

#include "staff/StaffTable.h"

namespace kadrotch {

// The text in Windows-1251: UTF-16 when it starts with its little-endian
// byte order mark, UTF-8 when it starts with its mark or is valid UTF-8 with
// letters beyond ASCII, Windows-1251 otherwise.
std::string StaffTextAsCp1251(std::string_view bytes);

// The records of the text split at separator, each with the line it starts
// on; lines of blanks only are left out. At most kMaxStaffRecords records
// and kMaxStaffColumns cells each are kept; false when the text has more.
bool ParseStaffCsv(std::string_view cp1251, char separator, TStaffTable& out);

}  // namespace kadrotch
