// The previous assessment of the same employee, for the commission to see how
// the grades moved: found among the assessment files of a folder by the
// employee's full name, the latest whose period ended (or, without a period,
// that was written) before the current one's.
#pragma once

#include <atomic>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "meritsheet/Assessment.h"

namespace kadrotch {

struct TPreviousAssessment {
  std::filesystem::path File;
  // Each graded quality's grade (1 the highest .. 4) by the quality's name.
  std::map<std::string, int> Grades;

  // The grade of the quality of that name (compared by its key, so case and
  // blanks do not matter); 0 when it was not graded then.
  int GradeOf(const std::string& name) const;
};

// Looks at every assessment file (*.ocn) of folder but current; a file that
// cannot be read is passed over. Nothing when no earlier assessment of the
// person is there, or the current one has no date to compare with, or when
// cancelled turned true during the search (checked before each file).
std::optional<TPreviousAssessment> FindPreviousAssessment(
    const std::filesystem::path& folder, const std::filesystem::path& current,
    const TAssessment& assessment, const std::atomic<bool>* cancelled = nullptr);

}  // namespace kadrotch
