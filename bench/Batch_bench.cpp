// A review season: assessments of twelve qualities each, read from their
// files, matched to the table as the command-line compiler reads them and
// compiled with the shipped evaluation-sheet template into one output
// folder. BM_PureCompile is the text work alone, in memory, per document;
// BM_ReadWriteFloor only reads each input and writes its bytes to a new file,
// the least any batch must do; BM_Batch is the whole road for 100 and 1,000
// files, with the processor time per document, its ratios to the pure work
// and to the floor, the wall time per document (with the flush to disk) and
// the peak resident memory. The machine may be shared: each run of the batch
// is paired with a run of the pure work and of the floor on the same files
// just before it, and the ratios are of their sums.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchData.h"
#include "shell/FileUtil.h"

namespace {

using namespace kadrotch;
using namespace kadrotch::bench;
namespace fs = std::filesystem;

TBatchOptions Options(const fs::path& out) {
  return DocumentOptions(TDocumentKind::EvaluationSheet, out);
}

std::string SheetTemplate() { return test::ReadBytes(Options({}).TemplatesDir / "lst_full.rtf"); }

double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Processor seconds of the pure compilation of the documents.
double PureSeconds(const std::string& text, const std::vector<TAssessment>& all) {
  const TCompileOptions options = Options({}).Compile;
  const double start = CpuSeconds();
  std::size_t bytes = 0;
  for (const TAssessment& a : all) bytes += CompileDocument(text, a, options).size();
  benchmark::DoNotOptimize(bytes);
  return CpuSeconds() - start;
}

// The floor: each input read and its bytes written to a new file of out;
// its processor seconds.
double ReadAndWrite(const std::vector<fs::path>& files, const fs::path& out) {
  const double start = CpuSeconds();
  std::string bytes;
  for (const fs::path& file : files) {
    ReadFileBytes(file, bytes);
    const int fd = ::open((out / file.filename()).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0) continue;
    benchmark::DoNotOptimize(::write(fd, bytes.data(), bytes.size()));
    ::close(fd);
  }
  return CpuSeconds() - start;
}

// A fresh empty folder.
void Empty(const fs::path& folder) {
  fs::remove_all(folder);
  fs::create_directories(folder);
}

// Processor seconds this process spent in the kernel so far.
double SystemSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_stime.tv_sec) + double(usage.ru_stime.tv_usec) / 1e6;
}

double PeakRssMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024;  // kilobytes on Linux
}

void BM_PureCompile(benchmark::State& state) {
  const std::string text = SheetTemplate();
  const TAssessment a = test::GeneratedAssessment(7, ShippedTable());
  const TCompileOptions options = Options({}).Compile;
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
  const std::vector<fs::path> files = WriteAssessments(dir / "in", count);
  double cpu = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Empty(dir / "out");
    state.ResumeTiming();
    cpu += ReadAndWrite(files, dir / "out");
  }
  state.counters["cpu_per_document_ms"] = cpu / double(state.iterations()) / count * 1000;
}
BENCHMARK(BM_ReadWriteFloor)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Batch(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  test::TTempDir dir;
  const fs::path out = dir / "out";
  const std::vector<fs::path> files = WriteAssessments(dir / "in", count);
  const std::string text = SheetTemplate();
  std::vector<TAssessment> all;
  for (int i = 0; i < count; ++i) all.push_back(test::GeneratedAssessment(i, ShippedTable()));
  const TAssessmentReader read = TableMatchingReader(ShippedTable());
  double seconds = 0, cpu = 0, system = 0, pure = 0, floor = 0;
  for (auto _ : state) {
    state.PauseTiming();
    pure += PureSeconds(text, all);
    Empty(dir / "floor");
    floor += ReadAndWrite(files, dir / "floor");
    Empty(out);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = CpuSeconds();
    const double systemStart = SystemSeconds();
    const TBatchResult result = CompileBatch(files, Options(out), read);
    cpu += CpuSeconds() - cpuStart;
    system += SystemSeconds() - systemStart;
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (result.Written.size() + result.Unchanged.size() != files.size()) {
      // No timing calls may follow a skip: the loop ends here.
      state.SkipWithError("a document failed");
      break;
    }
  }
  const double documents = double(state.iterations()) * count;
  state.counters["cpu_per_document_ms"] = cpu / documents * 1000;
  state.counters["kernel_cpu_per_document_ms"] = system / documents * 1000;
  state.counters["pure_cpu_per_document_ms"] = pure / documents * 1000;
  state.counters["cpu_ratio_to_pure"] = cpu / pure;
  state.counters["cpu_ratio_to_floor"] = cpu / floor;
  state.counters["wall_per_document_ms"] = seconds / documents * 1000;
  state.counters["peak_rss_MB"] = PeakRssMegabytes();
}
// 100 first: the peak memory is the process's, so the order shows whether
// ten times the files needs more.
BENCHMARK(BM_Batch)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
