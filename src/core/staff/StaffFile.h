// Reading a staff list file, CSV or XLSX told apart by its bytes, up to the
// header's columns. Every failure is the system's message with the file's
// path and leaves the outputs as they were.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>

#include "shell/ReadOutcome.h"
#include "staff/StaffList.h"
#include "staff/StaffTable.h"

namespace kadrotch {

struct TStaffFile {
  TStaffTable Table;
  TStaffColumns Columns;
};

// The bytes of a staff list; a workbook's sheet as given, else the first
// with a header (the first sheet's failure when none has one). A CSV is split at whichever of ';', tab and ',' finds the fullest
// header. file is used in the messages only.
TReadOutcome ReadStaffBytes(std::string_view bytes, const std::filesystem::path& file,
                            std::optional<std::size_t> sheet, TStaffFile& out);

TReadOutcome ReadStaffFile(const std::filesystem::path& file, std::optional<std::size_t> sheet,
                           TStaffFile& out);

}  // namespace kadrotch
