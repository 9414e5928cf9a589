// The season a department had before this one, to compare the figures with:
// among the season files of a folder, the latest of the same department that
// began before this season did.
#pragma once

#include <filesystem>
#include <optional>

#include "season/Season.h"

namespace kadrotch {

// When a season began: its order's date, else its first date in the schedule.
std::optional<TDate> SeasonStart(const TSeason& season);

struct TPreviousSeason {
  std::filesystem::path File;
  TSeason Season;
};

// The previous season of the same department in folder (the file itself left
// out); files that cannot be read are passed over. Nothing when none is.
std::optional<TPreviousSeason> FindPreviousSeason(const TSeason& season,
                                                  const std::filesystem::path& file,
                                                  const std::filesystem::path& folder);

}  // namespace kadrotch
