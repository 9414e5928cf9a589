// The settings reader on arbitrary whole files: reading never fails and
// gives a default or a value; a write on top of any content stores its value
// and keeps every other value the reader saw, and a file that cannot be read
// as text is kept byte for byte beside the new one.
#include <unistd.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "shell/IniFile.h"

namespace {

namespace fs = std::filesystem;

fs::path FuzzFile() {
  // Memory-backed where there is one: every write syncs the file.
  fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  return base / ("kadrotch-ini-fuzz-" + std::to_string(::getpid()) + ".ini");
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Section and key names as a plain reading of the lines finds them; the
// reader may see fewer (a name it refuses), never a value it then loses.
std::vector<std::pair<std::string, std::string>> Names(const std::string& bytes) {
  std::vector<std::pair<std::string, std::string>> names;
  std::string section;
  std::istringstream in(bytes);
  for (std::string line; std::getline(in, line) && names.size() < 64;) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
      section = line.substr(1, line.size() - 2);
    } else if (const size_t eq = line.find('='); eq != std::string::npos && eq > 0) {
      names.emplace_back(section, line.substr(0, eq));
    }
  }
  return names;
}

// Copies of unreadable files the writes keep; one run makes many.
void RemoveBackups(const fs::path& file) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(file.parent_path(), ec))
    if (entry.path().filename().string().starts_with(file.filename().string() + ".unreadable"))
      fs::remove(entry.path(), ec);
}

// Names compare as the reader compares them, without regard to ASCII case.
bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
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
  // The number parser on the raw bytes: a number found reads back the same.
  if (std::optional<int> n = ParseIniInt(bytes)) Check(ParseIniInt(std::to_string(*n)) == n);

  const TIniSection mainForm(file, "MainForm");
  const TIniSection editor(file, "EditorPath");
  const int width = mainForm.ReadInt("Width", -1);
  (void)mainForm.ReadInt("windowstate", 0);
  const std::string path = editor.ReadStr("Path", "\x01none");

  const char* const kMissing = "\x01missing";
  const std::vector<std::pair<std::string, std::string>> names = Names(bytes);
  std::vector<std::string> before;
  for (const auto& [section, key] : names)
    before.push_back(TIniSection(file, section).ReadStr(key, kMissing));

  mainForm.WriteInt("Width", width == 640 ? 641 : 640);
  Check(mainForm.ReadInt("Width", -1) == (width == 640 ? 641 : 640));
  fs::path backup = file;
  backup += ".unreadable";
  const bool replaced = fs::exists(backup);
  if (replaced) Check(ReadAll(backup) == bytes);
  Check(replaced || editor.ReadStr("Path", "\x01none") == path);
  for (size_t i = 0; i < names.size(); ++i) {
    const auto& [section, key] = names[i];
    if (replaced || before[i] == kMissing) continue;
    if (SameName(section, "MainForm") && SameName(key, "Width")) continue;  // the value written
    Check(TIniSection(file, section).ReadStr(key, kMissing) == before[i]);
  }
  RemoveBackups(file);
  return 0;
}
