// The settings reader on arbitrary file content: reading never fails and
// gives a default or a value, and a write on top of any content stores its
// value and keeps what another section held.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "shell/IniFile.h"

namespace {

namespace fs = std::filesystem;

fs::path FuzzFile() {
  // Memory-backed where there is one: every write syncs the file.
  fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  return base / ("kadrotch-ini-fuzz-" + std::to_string(::getpid()) + ".ini");
}

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kadrotch;
  static const fs::path file = FuzzFile();
  static bool reporterSet = false;
  if (!reporterSet) {
    SetIniWriteErrorReporter([](const std::string&, const std::string&) { __builtin_trap(); });
    std::atexit([] {
      std::error_code ec;
      fs::remove(file, ec);
    });
    reporterSet = true;
  }
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  IniFileName = file;

  // The number parser on the raw bytes: a number found reads back the same.
  if (std::optional<int> n = ParseIniInt(bytes)) Check(ParseIniInt(std::to_string(*n)) == n);

  IniSection = "MainForm";
  const int width = ReadIniInt("Width", -1);
  (void)ReadIniInt("windowstate", 0);
  const std::string path = (IniSection = "EditorPath", ReadIniStr("Path", "\x01none"));
  Check(path.size() <= 1023);

  IniSection = "MainForm";
  WriteIniInt("Width", width == 640 ? 641 : 640);
  Check(ReadIniInt("Width", -1) == (width == 640 ? 641 : 640));
  IniSection = "EditorPath";
  Check(ReadIniStr("Path", "\x01none") == path);
  return 0;
}
