// The women's wording per sentence, on the rules alone and with the
// morphological dictionary, and the one-off cost of reading the dictionary
// (time and memory). The dictionary is the one the build made; without it
// only the rules are measured.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "russian/Cp1251.h"
#include "russian/FeminineWording.h"
#include "russian/MorphDictionary.h"
#include "support/TestSupport.h"

namespace {

using namespace kadrotch;

std::filesystem::path MorphFile() {
#ifdef KADROTCH_BENCH_MORPH_FILE
  return KADROTCH_BENCH_MORPH_FILE;
#else
  return {};
#endif
}

// The men's sentences of both corpora.
std::vector<std::string> Sentences() {
  std::vector<std::string> out;
  for (const char* name : {"feminine.tsv", "feminine_appraisal.tsv"}) {
    std::ifstream in(test::SourceDir() / "tests/russian/corpus" / name);
    for (std::string line; std::getline(in, line);)
      if (!line.empty() && line.front() != '#')
        out.push_back(Utf8ToCp1251(line.substr(0, line.find('\t'))));
  }
  return out;
}

void Wording(benchmark::State& state, const TMorphDictionary* dictionary) {
  const auto sentences = Sentences();
  if (sentences.empty()) {
    state.SkipWithError("no corpus (KADROTCH_SOURCE_DIR)");
    return;
  }
  std::size_t i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(MakeFeminineMarked(sentences[i++ % sentences.size()], dictionary));
  state.SetLabel("per sentence, " + std::to_string(sentences.size()) + " sentences");
}

void BM_MakeFeminineRules(benchmark::State& state) { Wording(state, nullptr); }
BENCHMARK(BM_MakeFeminineRules);

void BM_MakeFeminineDictionary(benchmark::State& state) {
  static const auto dictionary = TMorphDictionary::Load(MorphFile());
  if (!dictionary) {
    state.SkipWithError("the build has no morphological dictionary");
    return;
  }
  Wording(state, dictionary.get());
}
BENCHMARK(BM_MakeFeminineDictionary);

// Reading the dictionary: once per run, on the first women's wording.
void BM_LoadDictionary(benchmark::State& state) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    const auto dictionary = TMorphDictionary::Load(MorphFile());
    if (!dictionary) {
      state.SkipWithError("the build has no morphological dictionary");
      return;
    }
    bytes = dictionary->MemoryBytes();
  }
  state.counters["memory_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_LoadDictionary)->Unit(benchmark::kMillisecond);

}  // namespace
