// Ending rules run on every keystroke in the dialogs; a description of a few
// lines must stay far below a millisecond.
#include <benchmark/benchmark.h>

#include <iterator>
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

// Names of several classes: possessive, adjectival, double, indeclinable,
// first declension, fleeting vowels.
const TPersonName kNames[] = {
    {std::string("Иванов"_cp), std::string("Иван"_cp), std::string("Иванович"_cp), false},
    {std::string("Достоевская"_cp), std::string("Мария"_cp), std::string("Петровна"_cp), true},
    {std::string("Новиков-Прибой"_cp), std::string("Алексей"_cp), std::string("Силыч"_cp), false},
    {std::string("Цхакая"_cp), std::string("Любовь"_cp), std::string("Кузьминична"_cp), true},
    {std::string("Коваленок"_cp), std::string("Павел"_cp), std::string("Ильич"_cp), false},
    {std::string("Шевченко"_cp), std::string("Никита"_cp), std::string("Юрьевич"_cp), false},
};

// A full name into all six cases, the work of one person's placeholders; the
// budget is 50 µs per full name.
void BM_DeclineFullNameAllCases(benchmark::State& state) {
  for (auto _ : state)
    for (const TPersonName& name : kNames)
      for (TCase c : AllCases) benchmark::DoNotOptimize(Decline(name, c));
  state.SetItemsProcessed(state.iterations() * std::size(kNames));
  state.SetLabel("items: full names, each in six cases");
}
BENCHMARK(BM_DeclineFullNameAllCases)->Unit(benchmark::kMicrosecond);

void BM_DeclinePositionAllCases(benchmark::State& state) {
  const std::string position("ведущий инженер-программист отдела автоматизации"_cp);
  for (auto _ : state)
    for (TCase c : AllCases) benchmark::DoNotOptimize(DeclinePosition(position, c));
}
BENCHMARK(BM_DeclinePositionAllCases)->Unit(benchmark::kMicrosecond);

void BM_RusCompareKey200(benchmark::State& state) {
  const std::string text = Description();
  for (auto _ : state) benchmark::DoNotOptimize(RusCompareKey(text));
}
BENCHMARK(BM_RusCompareKey200);

}  // namespace
