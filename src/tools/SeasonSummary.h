// kadrotch-season's «summary»: a season's figures written into a folder as
// a workbook (XLSX), a chart image per view (SVG) and the printable summary
// paper (RTF from att_summary.rtf), compared with the department's previous
// season when the season file's folder holds one (or the one named).
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "season/SeasonPapers.h"

namespace kadrotch {

struct TSummaryRequest {
  std::filesystem::path Season;
  std::filesystem::path OutputDir;
  std::optional<std::filesystem::path> Previous;
};

// "SEASON.att -o DIR [--previous EARLIER.att]"; nothing on bad usage, the
// problem (English, as the tool's usage lines are) in problem.
std::optional<TSummaryRequest> ParseSummaryArgs(const std::vector<std::string_view>& args,
                                                std::string& problem);

struct TSummaryRun {
  std::vector<std::filesystem::path> Written;
  bool Failed = false;  // something was not read or not written; told on err
};

// Writes the three kinds of output into the folder, made when missing. An
// assessment that cannot be read is counted as such and named on err; a
// template or a file that cannot be written is named and the rest go on.
TSummaryRun WriteSeasonSummary(const TSummaryRequest& request,
                               const std::filesystem::path& templatesDir,
                               const TPaperOptions& options, std::ostream& err);

}  // namespace kadrotch
