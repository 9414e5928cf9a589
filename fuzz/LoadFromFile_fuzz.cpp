// Any bytes as a table file: the reader either takes them or refuses them
// with the table left as it was; it never crashes or hangs. A table it
// takes must save, read back and save again to the same bytes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "table/QualitiesTable.h"

namespace {

void RemoveFolder();

// A scratch folder of this process, removed at exit.
const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    auto path = std::filesystem::temp_directory_path() /
                ("kadrotch-fuzz-table-" + std::to_string(getpid()));
    std::filesystem::create_directories(path);
    return path;
  }();
  // Registered once the folder exists, so it runs before the folder is destroyed.
  static const bool cleanup = (std::atexit(RemoveFolder), true);
  (void)cleanup;
  return folder;
}

void RemoveFolder() {
  std::error_code ec;
  std::filesystem::remove_all(Folder(), ec);
}

std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto input = Folder() / "input.tbl";
  {
    std::ofstream out(input, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  kadrotch::TQualitiesTable table;
  const auto before = table.MenGrid();
  if (!table.ReadFile(input).Ok()) {
    if (!(table.MenGrid() == before) || table.Modified() || !table.FileName().empty())
      __builtin_trap();
    return 0;
  }
  if (table.QualityCount() < 1 || table.GroupCount() < 1 ||
      table.GroupGrid().RowCount() != table.QualityCount() + 1)
    __builtin_trap();
  // What was saved reads back and saves to the same bytes (a lone CR read
  // inside a line is saved as a blank, so compare saved with saved).
  const auto saved = Folder() / "saved.tbl", resaved = Folder() / "resaved.tbl";
  kadrotch::TQualitiesTable again;
  if (table.SaveToFile(saved) || !again.ReadFile(saved).Ok() || again.SaveToFile(resaved))
    __builtin_trap();
  if (Bytes(saved) != Bytes(resaved) || again.QualityCount() != table.QualityCount() ||
      again.GroupCount() != table.GroupCount())
    __builtin_trap();
  return 0;
}
