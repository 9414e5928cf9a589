// Ending rules run on every keystroke in the dialogs; a description of a few
// lines must stay far below a millisecond.
#include <benchmark/benchmark.h>

#include <string>

#include "russian/CyrillicText.h"
#include "russian/Inflection.h"

namespace {

using namespace kadrotch;

// About 200 characters of a men's description, words ending in many rules.
std::string Description() {
  std::string text(
      "Исполнителен, честен и вежлив, он всегда аккуратен. Замечательно показал себя "
      "на новом месте, способный и активный работник, развивающийся специалист; "
      "внимателен к людям, он умел ладить с коллективом."_cp);
  return text.substr(0, 200);
}

void BM_MakeFeminine200(benchmark::State& state) {
  const std::string text = Description();
  for (auto _ : state) benchmark::DoNotOptimize(MakeFeminine(text));
  state.SetLabel(std::to_string(text.size()) + " chars");
}
BENCHMARK(BM_MakeFeminine200);

void BM_AccusativePosition200(benchmark::State& state) {
  const std::string text = Description();
  for (auto _ : state) benchmark::DoNotOptimize(AccusativePosition(text));
}
BENCHMARK(BM_AccusativePosition200);

void BM_AccusativeMale200(benchmark::State& state) {
  const std::string text = Description();
  for (auto _ : state) benchmark::DoNotOptimize(AccusativeMale(text));
}
BENCHMARK(BM_AccusativeMale200);

void BM_RusCompareKey200(benchmark::State& state) {
  const std::string text = Description();
  for (auto _ : state) benchmark::DoNotOptimize(RusCompareKey(text));
}
BENCHMARK(BM_RusCompareKey200);

}  // namespace
