// A review season: assessments of twelve qualities each, read from their
// files and compiled with the shipped evaluation-sheet template into one
// output folder. BM_PureCompile is the text work alone, in memory, per
// document; BM_Batch the whole road for 100 and 1,000 files, with the time
// per document, its ratio to the pure work and the peak resident memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "meritsheet/AssessmentFile.h"
#include "report/DocumentBatch.h"
#include "support/GeneratedAssessments.h"
#include "support/TestSupport.h"

namespace {

using namespace kadrotch;
namespace fs = std::filesystem;

const fs::path& SourceData() {
  static const fs::path data = test::SourceDir() / "data" / "tree" / "DATA";
  return data;
}

const TQualitiesTable& ShippedTable() {
  static const TQualitiesTable table = [] {
    TQualitiesTable t;
    t.ShowErrors = false;
    t.ReadFile(SourceData() / "DEFWQ.KDR");
    return t;
  }();
  return table;
}

TBatchOptions Options(const fs::path& out) {
  TBatchOptions o;
  o.Compile.Kind = TDocumentKind::EvaluationSheet;
  o.Recommendations = true;
  o.Participation = true;
  o.Compile.Today = TDate{2026, 12, 15};
  o.TemplatesDir = SourceData() / "PATTERNS" / "KADROTCH";
  o.OutputDir = out;
  return o;
}

std::string SheetTemplate() { return test::ReadBytes(Options({}).TemplatesDir / "lst_full.rtf"); }

TCompileOptions CompileOptions() { return Options({}).Compile; }

// Seconds of the pure compilation per document, measured once.
double PureSecondsPerDocument() {
  static const double seconds = [] {
    const std::string text = SheetTemplate();
    std::vector<TAssessment> all;
    for (int i = 0; i < 1000; ++i) all.push_back(test::GeneratedAssessment(i, ShippedTable()));
    const TCompileOptions options = CompileOptions();
    const auto start = std::chrono::steady_clock::now();
    std::size_t bytes = 0;
    for (const TAssessment& a : all) bytes += CompileDocument(text, a, options).size();
    benchmark::DoNotOptimize(bytes);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / 1000;
  }();
  return seconds;
}

double PeakRssMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024;  // kilobytes on Linux
}

void BM_PureCompile(benchmark::State& state) {
  const std::string text = SheetTemplate();
  const TAssessment a = test::GeneratedAssessment(7, ShippedTable());
  const TCompileOptions options = CompileOptions();
  if (text.empty()) {
    // Without the shipped template there is nothing worth timing.
    state.SkipWithError("no template: set KADROTCH_SOURCE_DIR");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(CompileDocument(text, a, options));
}
BENCHMARK(BM_PureCompile)->Unit(benchmark::kMicrosecond);

void BM_Batch(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  test::TTempDir dir;
  const fs::path in = dir / "in", out = dir / "out";
  fs::create_directories(in);
  std::vector<fs::path> files;
  for (int i = 0; i < count; ++i) {
    files.push_back(in / ("a" + std::to_string(10000 + i) + ".ocn"));
    test::WriteBytes(files.back(),
                     AssessmentFileText(test::GeneratedAssessment(i, ShippedTable())));
  }
  const double pure = PureSecondsPerDocument();
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(out);
    fs::create_directories(out);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    const TBatchResult result = CompileBatch(files, Options(out), ReadAssessmentFile);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (result.Written.size() != files.size()) {
      // No timing calls may follow a skip: the loop ends here.
      state.SkipWithError("a document failed");
      break;
    }
  }
  const double perDocument = seconds / double(state.iterations()) / count;
  state.counters["per_document_ms"] = perDocument * 1000;
  state.counters["ratio_to_pure"] = perDocument / pure;
  state.counters["peak_rss_MB"] = PeakRssMegabytes();
}
// 100 first: the peak memory is the process's, so the order shows whether
// ten times the files needs more.
BENCHMARK(BM_Batch)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
