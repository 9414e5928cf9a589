// The last assessment files opened or saved, newest first, for the main
// menu. Kept in an INI file, section [RecentAssessments], keys File1..File5.
#pragma once

#include <filesystem>
#include <vector>

namespace kadrotch {

inline constexpr int kRecentAssessmentCount = 5;

// The list with file put first: no file twice, at most five.
std::vector<std::filesystem::path> WithRecentFile(std::vector<std::filesystem::path> list,
                                                  const std::filesystem::path& file);

// The list as kept in iniFile; empty entries and files no longer there are left out.
std::vector<std::filesystem::path> ReadRecentAssessments(const std::filesystem::path& iniFile);

// Puts file first in the list kept in iniFile.
void NoteRecentAssessment(const std::filesystem::path& iniFile, const std::filesystem::path& file);

}  // namespace kadrotch
