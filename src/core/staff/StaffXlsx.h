// A staff list saved as an XLSX workbook: a zip of XML parts, unpacked with
// libzip and read with expat. The sheet's rows in order with each cell in its
// column, shared and inline strings in Windows-1251, numbers as written
// (dates are serial numbers; the columns decide what a number means).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "staff/StaffTable.h"

namespace kadrotch {

enum class TXlsxFailure {
  None,
  NotWorkbook,  // no zip, or no workbook in it
  Damaged,      // a part missing or not well-formed XML
  TooLarge,     // the parts unpack to more than kMaxStaffUnpackedSize, or too many rows
  NoSheet,      // the sheet asked for is not there
};

// Reads the sheet (the first when none is given) of the workbook's bytes
// into out; out is changed only on success. An OpenDocument spreadsheet
// (content.xml in the zip) is read the same way: dates as ISO text.
TXlsxFailure ReadStaffXlsx(std::string_view bytes, std::optional<std::size_t> sheet,
                           TStaffTable& out);

// Whether the bytes start as a zip archive does.
bool LooksLikeZip(std::string_view bytes);

}  // namespace kadrotch
