// What the benchmarks of documents share: the shipped data, batch options
// over it, and folders of made-up assessment files.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "meritsheet/AssessmentFile.h"
#include "report/DocumentBatch.h"
#include "support/GeneratedAssessments.h"
#include "support/TestSupport.h"
#include "table/QualitiesTable.h"

namespace kadrotch::bench {

inline const std::filesystem::path& SourceData() {
  static const std::filesystem::path data = test::SourceDir() / "data" / "tree" / "DATA";
  return data;
}

inline const TQualitiesTable& ShippedTable() {
  static const TQualitiesTable table = [] {
    TQualitiesTable t;
    t.ReadFile(SourceData() / "DEFWQ.KDR");
    return t;
  }();
  return table;
}

// Both parts, a fixed date, the shipped templates.
inline TBatchOptions DocumentOptions(TDocumentKind kind, const std::filesystem::path& out) {
  TBatchOptions o;
  o.Compile.Kind = kind;
  o.Recommendations = true;
  o.Participation = true;
  o.Compile.Today = TDate{2026, 12, 15};
  o.TemplatesDir = SourceData() / "PATTERNS" / "KADROTCH";
  o.OutputDir = out;
  return o;
}

// count assessment files made in folder, graded on the shipped table.
inline std::vector<std::filesystem::path> WriteAssessments(const std::filesystem::path& folder,
                                                           int count) {
  std::filesystem::create_directories(folder);
  std::vector<std::filesystem::path> files;
  for (int i = 0; i < count; ++i) {
    files.push_back(folder / ("a" + std::to_string(10000 + i) + ".ocn"));
    test::WriteBytes(files.back(),
                     AssessmentFileText(test::GeneratedAssessment(i, ShippedTable())));
  }
  return files;
}

}  // namespace kadrotch::bench
