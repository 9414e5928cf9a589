// A staff list as read, before its columns mean anything: records of cells in
// Windows-1251, each with the line (a CSV) or row number (a workbook) the
// clerk sees in the file, and for a workbook the names of its sheets.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kadrotch {

struct TStaffCell {
  std::string Text;     // Windows-1251, as written
  bool Number = false;  // a workbook's numeric cell: Text is its number
  bool operator==(const TStaffCell&) const = default;
};

struct TStaffRecord {
  int Line = 0;  // the CSV line it starts on, or the workbook's row number
  std::vector<TStaffCell> Cells;
};

struct TStaffTable {
  bool Workbook = false;            // rows of a sheet rather than lines of text
  std::vector<std::string> Sheets;  // a workbook's sheet names, Windows-1251
  std::size_t Sheet = 0;            // the sheet read
  std::vector<TStaffRecord> Records;
};

// Far beyond any department's staff list, whatever its format.
constexpr std::size_t kMaxStaffFileSize = 32u << 20;
// What a workbook may unpack to in all: a zip bomb stops here.
constexpr std::size_t kMaxStaffUnpackedSize = 64u << 20;
constexpr std::size_t kMaxStaffRecords = 100000;
constexpr std::size_t kMaxStaffColumns = 256;

}  // namespace kadrotch
