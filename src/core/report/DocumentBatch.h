// Documents for a whole folder of assessments at once: each file read,
// compiled and written under its archive name into one output folder. A file
// that fails is named with its reason and the rest go on. The command-line
// compiler and the window program's batch command both run this.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "meritsheet/Assessment.h"
#include "report/Report.h"
#include "shell/ReadOutcome.h"
#include "table/QualitiesTable.h"

namespace kadrotch {

struct TBatchOptions {
  TCompileOptions Compile;  // the same for every document
  // The parts of the documents; unset: each assessment's own choice.
  std::optional<bool> Recommendations;
  std::optional<bool> Participation;
  std::filesystem::path TemplatesDir;
  std::filesystem::path OutputDir;  // must exist
};

struct TBatchFailure {
  std::filesystem::path File;
  std::string Message;  // Windows-1251, names the file it is about
};

struct TBatchResult {
  std::vector<std::filesystem::path> Written;  // in the order of the inputs
  // Documents not written again: the folder has their very bytes already.
  std::vector<std::filesystem::path> Unchanged;
  std::vector<TBatchFailure> Failures;
  bool Cancelled = false;
};

// Reads file into out, which holds the assessment of the file before (a
// reader may keep its memory for the next file).
using TAssessmentReader =
    std::function<TReadOutcome(const std::filesystem::path& file, TAssessment& out)>;
// Reads an assessment file as the window opens it: the table's texts where
// a quality still matches, the file's own texts for the others. The table is
// matched once for every file read; it must outlive the reader unchanged.
// The reader keeps memory from file to file: one batch at a time uses it.
TAssessmentReader TableMatchingReader(const TQualitiesTable& table);

// Told before each file (done of total finished); false stops the batch there.
using TBatchProgress =
    std::function<bool(std::size_t done, std::size_t total, const std::filesystem::path& file)>;

// Compiles every file. Each template is read once; the documents are added
// to the output folder by the rules of TDocumentFolder, written without a
// flush each and flushed together at the end.
TBatchResult CompileBatch(const std::vector<std::filesystem::path>& files,
                          const TBatchOptions& options, const TAssessmentReader& read,
                          const TBatchProgress& progress = {});

// The files of folder with the extension (".ocn"), sorted by name.
std::vector<std::filesystem::path> FilesWithExtension(const std::filesystem::path& folder,
                                                      const std::string& extension);

}  // namespace kadrotch
