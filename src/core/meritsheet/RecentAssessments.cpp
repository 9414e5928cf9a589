/*
 * Keeps the recent-files list in an INI section. WithRecentFile only edits a list in memory, while
 * the other two functions go through the INI. NoteRecentAssessment reads the kept list, puts the
 * file first and writes all keys back.
 */
#include "meritsheet/RecentAssessments.h"

#include <algorithm>
#include <string>

#include "shell/IniFile.h"

namespace kadrotch {

namespace {

constexpr const char* kSection = "RecentAssessments";

// Index 0 gives "File1", so the indexes 0..4 become File1..File5.
std::string Key(int i) { return "File" + std::to_string(i + 1); }

TIniSection Section(const std::filesystem::path& iniFile) { return {iniFile, kSection}; }

// An INI value is one line.
bool Storable(const std::filesystem::path& file) {
  const std::string& text = file.native();
  return !text.empty() && text.find_first_of("\r\n") == std::string::npos;
}

}  // namespace

std::vector<std::filesystem::path> WithRecentFile(std::vector<std::filesystem::path> list,
                                                  const std::filesystem::path& file) {
  const std::filesystem::path key = file.lexically_normal();
  // Comparing normalized paths counts "a/./b.ocn" and "a/b.ocn" as one file; the new spelling is
  // the one kept.
  std::erase_if(list, [&](const std::filesystem::path& p) { return p.lexically_normal() == key; });
  list.insert(list.begin(), file);
  // A full list of five plus the new file makes six, and the oldest is dropped.
  if (list.size() > std::size_t(kRecentAssessmentCount)) list.resize(kRecentAssessmentCount);
  return list;
}

std::vector<std::filesystem::path> ReadRecentAssessments(const std::filesystem::path& iniFile) {
  const TIniSection ini = Section(iniFile);
  std::vector<std::filesystem::path> list;
  for (int i = 0; i < kRecentAssessmentCount; ++i) {
    const std::filesystem::path file = ini.ReadStr(Key(i), "");
    std::error_code ec;
    // An error from is_regular_file counts as not there.
    if (Storable(file) && std::filesystem::is_regular_file(file, ec)) list.push_back(file);
  }
  return list;
}

void NoteRecentAssessment(const std::filesystem::path& iniFile, const std::filesystem::path& file) {
  // A file that cannot be stored leaves the INI untouched.
  if (!Storable(file)) return;
  const std::vector<std::filesystem::path> list =
      WithRecentFile(ReadRecentAssessments(iniFile), file);
  const TIniSection ini = Section(iniFile);
  for (int i = 0; i < kRecentAssessmentCount; ++i)
    ini.WriteStr(Key(i), i < int(list.size()) ? list[std::size_t(i)].native() : std::string(),
                 TUnreadableIni::Keep);
}

}  // namespace kadrotch
