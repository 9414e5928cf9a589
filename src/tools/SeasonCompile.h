// kadrotch-compile's part for season files (*.att): the papers chosen for
// every employee and the season-wide ones once, and the list of the
// employees' assessment files, whose reviews go with the other documents.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "season/SeasonPapers.h"

namespace kadrotch {

// "all" or keys joined by commas ("list,protocol"); nothing when a key is
// unknown, which is then given in bad.
std::optional<std::vector<TSeasonPaper>> ParsePaperList(std::string_view list, std::string& bad);

// The keys for the help: "order, schedule, ...".
std::string PaperKeys();

struct TSeasonRun {
  std::vector<std::filesystem::path> Assessments;  // each once, as on disk
  std::vector<std::filesystem::path> Written;      // the papers written
  bool Failed = false;
};

// Reads each season file and compiles its papers into outputDir. On err:
// a season that cannot be read, each paper's empty slots (compiled anyway),
// each paper that failed and each not written again, then once per employee
// the sex not known, dates out of order and every rule of the attestation
// broken (naming the employee, the rule and the dates). The assessments are
// those of SeasonPack, a relative path read beside the season file.
TSeasonRun CompileSeasonFiles(const std::vector<std::filesystem::path>& seasons,
                              const std::vector<TSeasonPaper>& papers,
                              const std::filesystem::path& templatesDir,
                              const std::filesystem::path& outputDir, const TPaperOptions& options,
                              std::ostream& err);

}  // namespace kadrotch
