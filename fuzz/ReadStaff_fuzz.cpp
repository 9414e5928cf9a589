// Any bytes as a staff list, CSV or workbook: the reader takes them or
// refuses them with a message and the output left as it was; it never
// crashes, hangs or takes memory beyond its limits. What it takes reads to
// people and an import into a season without a fault.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "staff/StaffFile.h"
#include "staff/StaffImport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  kadrotch::TStaffFile file;
  file.Table.Sheets = {"untouched"};
  const kadrotch::TReadOutcome outcome = kadrotch::ReadStaffBytes(bytes, "fuzz.csv", {}, file);
  if (!outcome.Ok()) {
    if (outcome.Message.empty() || file.Table.Sheets.size() != 1 ||
        file.Table.Sheets[0] != "untouched")
      __builtin_trap();
    return 0;
  }
  if (!file.Columns.HasName() || file.Columns.HeaderRecord >= file.Table.Records.size())
    __builtin_trap();
  const kadrotch::TStaffList list = kadrotch::StaffPeople(file.Table, file.Columns);
  const kadrotch::TStaffImport imported = kadrotch::ImportStaff({}, list.People, {});
  if (imported.Items.size() != list.People.size() ||
      imported.Season.Employees.size() > list.People.size())
    __builtin_trap();
  return 0;
}
