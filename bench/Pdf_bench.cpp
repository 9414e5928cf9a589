// PDFs of full two-page reviews by the word processor. BM_CompileReview is
// one review compiled from its file into the archive; BM_SecondPdf one more
// PDF from a converter already running, as the second «Сохранить как PDF» of
// a session; BM_PdfBatch 100 PDFs from a cold start with one or two
// instances: the start once (start_s) and the cost per document after it.
// Skipped without the word processor or its client.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "BenchData.h"
#include "report/PdfConversion.h"

namespace {

using namespace kadrotch;
using namespace kadrotch::bench;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

TBatchOptions Options(const fs::path& out) { return DocumentOptions(TDocumentKind::Review, out); }

// 101 assessment files and their reviews, made once.
struct TSeason {
  test::TTempDir dir;
  std::vector<fs::path> assessments = WriteAssessments(dir / "in", 101), reviews;
  TSeason() {
    fs::create_directories(dir / "reviews");
    reviews = CompileBatch(assessments, Options(dir / "reviews"), ReadAssessmentFile).Written;
  }
};

TSeason& Season() {
  static TSeason season;
  return season;
}

fs::path Client() {
  const fs::path found = FindPdfClient();
  return found.empty() ? test::SourceDir() / "src" / "tools" / PdfClientProgram : found;
}

bool Skipped(benchmark::State& state) {
  if (FindPdfConverter().empty()) {
    state.SkipWithError("LibreOffice is not installed");
    return true;
  }
  if (Season().reviews.size() != 101) {
    state.SkipWithError("the reviews were not compiled");
    return true;
  }
  return false;
}

void BM_CompileReview(benchmark::State& state) {
  TSeason& season = Season();
  const fs::path out = season.dir / "compiled";
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(out);
    fs::create_directories(out);
    state.ResumeTiming();
    const TBatchResult result =
        CompileBatch({season.assessments[0]}, Options(out), ReadAssessmentFile);
    benchmark::DoNotOptimize(result.Written.size());
  }
}
BENCHMARK(BM_CompileReview)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SecondPdf(benchmark::State& state) {
  if (Skipped(state)) return;
  TSeason& season = Season();
  const fs::path out = season.dir / "second";
  fs::create_directories(out);
  TPdfConverter converter(FindPdfConverter(), Client());
  const auto began = Clock::now();
  if (!converter.Convert({season.reviews[0]}, out).Ok()) {
    state.SkipWithError("the first PDF failed");
    return;
  }
  state.counters["first_s"] = std::chrono::duration<double>(Clock::now() - began).count();
  for (auto _ : state) {
    const TPdfOutcome outcome = converter.Convert({season.reviews[1]}, out);
    if (!outcome.Ok()) state.SkipWithError("a PDF failed");
  }
}
BENCHMARK(BM_SecondPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);

void BM_PdfBatch(benchmark::State& state) {
  if (Skipped(state)) return;
  TSeason& season = Season();
  const std::vector<fs::path> batch(season.reviews.begin() + 1, season.reviews.end());
  double start = 0, rest = 0;
  for (auto _ : state) {
    const fs::path out = season.dir / ("batch" + std::to_string(state.range(0)));
    fs::remove_all(out);
    fs::create_directories(out);
    TPdfConverter converter(FindPdfConverter(), Client(), static_cast<std::size_t>(state.range(0)));
    // The start: the first document of each instance.
    const auto began = Clock::now();
    converter.Start();
    std::vector<fs::path> first(season.reviews.begin(), season.reviews.begin() + state.range(0));
    if (!converter.Convert(first, out).Ok()) state.SkipWithError("the first PDFs failed");
    const auto started = Clock::now();
    if (!converter.Convert(batch, out).Ok()) state.SkipWithError("a PDF failed");
    start += std::chrono::duration<double>(started - began).count();
    rest += std::chrono::duration<double>(Clock::now() - started).count();
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["start_s"] = start / runs;
  state.counters["per_doc_s"] = rest / runs / static_cast<double>(batch.size());
  state.counters["batch_of_100_s"] = (start + rest) / runs;
}
BENCHMARK(BM_PdfBatch)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
