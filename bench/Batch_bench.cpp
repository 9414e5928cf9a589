// A review season: assessments of twelve qualities each, read from their
// files, matched to the table as the command-line compiler reads them and
// compiled with the shipped evaluation-sheet template into one output
// folder. BM_PureCompile is the text work alone, in memory, per document;
// BM_ReadWriteFloor only reads each input and writes its bytes to a new file,
// the least any batch must do; BM_Batch is the whole road for 100 and 1,000
// files, with the processor time per document, its ratios to the pure work
// and to the floor, the wall time per document (with the flush to disk) and
// the peak resident memory.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "meritsheet/AssessmentFile.h"
#include "report/DocumentBatch.h"
#include "shell/FileUtil.h"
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

double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Processor seconds of the pure compilation per document, measured once.
double PureSecondsPerDocument() {
  static const double seconds = [] {
    const std::string text = SheetTemplate();
    std::vector<TAssessment> all;
    for (int i = 0; i < 1000; ++i) all.push_back(test::GeneratedAssessment(i, ShippedTable()));
    const TCompileOptions options = CompileOptions();
    const double start = CpuSeconds();
    std::size_t bytes = 0;
    for (const TAssessment& a : all) bytes += CompileDocument(text, a, options).size();
    benchmark::DoNotOptimize(bytes);
    return (CpuSeconds() - start) / 1000;
  }();
  return seconds;
}

// count assessment files in a fresh folder under dir.
std::vector<fs::path> Inputs(const test::TTempDir& dir, int count) {
  const fs::path in = dir / "in";
  fs::create_directories(in);
  std::vector<fs::path> files;
  for (int i = 0; i < count; ++i) {
    files.push_back(in / ("a" + std::to_string(10000 + i) + ".ocn"));
    test::WriteBytes(files.back(),
                     AssessmentFileText(test::GeneratedAssessment(i, ShippedTable())));
  }
  return files;
}

// The floor: each input read and its bytes written to a new file of out.
void ReadAndWrite(const std::vector<fs::path>& files, const fs::path& out) {
  std::string bytes;
  for (const fs::path& file : files) {
    ReadFileBytes(file, bytes);
    const int fd = ::open((out / file.filename()).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0) continue;
    benchmark::DoNotOptimize(::write(fd, bytes.data(), bytes.size()));
    ::close(fd);
  }
}

// Processor seconds of the floor per file at 1,000 files, measured once.
double FloorSecondsPerDocument() {
  static const double seconds = [] {
    test::TTempDir dir;
    const std::vector<fs::path> files = Inputs(dir, 1000);
    fs::create_directories(dir / "out");
    const double start = CpuSeconds();
    ReadAndWrite(files, dir / "out");
    return (CpuSeconds() - start) / 1000;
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

void BM_ReadWriteFloor(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  test::TTempDir dir;
  const std::vector<fs::path> files = Inputs(dir, count);
  double cpu = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(dir / "out");
    fs::create_directories(dir / "out");
    state.ResumeTiming();
    const double start = CpuSeconds();
    ReadAndWrite(files, dir / "out");
    cpu += CpuSeconds() - start;
  }
  state.counters["cpu_per_document_ms"] = cpu / double(state.iterations()) / count * 1000;
}
BENCHMARK(BM_ReadWriteFloor)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Batch(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  test::TTempDir dir;
  const fs::path out = dir / "out";
  const std::vector<fs::path> files = Inputs(dir, count);
  const double pure = PureSecondsPerDocument();
  const double floor = FloorSecondsPerDocument();
  const TAssessmentReader read = TableMatchingReader(ShippedTable());
  double seconds = 0, cpu = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(out);
    fs::create_directories(out);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = CpuSeconds();
    const TBatchResult result = CompileBatch(files, Options(out), read);
    cpu += CpuSeconds() - cpuStart;
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (result.Written.size() + result.Unchanged.size() != files.size()) {
      // No timing calls may follow a skip: the loop ends here.
      state.SkipWithError("a document failed");
      break;
    }
  }
  const double runs = double(state.iterations());
  const double cpuPerDocument = cpu / runs / count;
  state.counters["cpu_per_document_ms"] = cpuPerDocument * 1000;
  state.counters["cpu_ratio_to_pure"] = cpuPerDocument / pure;
  state.counters["cpu_ratio_to_floor"] = cpuPerDocument / floor;
  state.counters["wall_per_document_ms"] = seconds / runs / count * 1000;
  state.counters["peak_rss_MB"] = PeakRssMegabytes();
}
// 100 first: the peak memory is the process's, so the order shows whether
// ten times the files needs more.
BENCHMARK(BM_Batch)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
