// Reading, writing and searching a large qualities table: n qualities against
// 50 job groups. Time should grow in proportion to n.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "russian/Cp1251.h"
#include "table/QualitiesTable.h"

namespace {

using namespace kadrotch;
namespace fs = std::filesystem;

constexpr int kGroups = 50;

void RemoveFolder();

// A scratch folder of this process, removed at exit.
const fs::path& Folder() {
  static const fs::path folder = [] {
    auto path = fs::temp_directory_path() / ("kadrotch-bench-" + std::to_string(getpid()));
    fs::create_directories(path);
    return path;
  }();
  // Registered once the folder exists, so it runs before the folder is destroyed.
  static const bool cleanup = (std::atexit(RemoveFolder), true);
  (void)cleanup;
  return folder;
}

void RemoveFolder() {
  std::error_code ec;
  fs::remove_all(Folder(), ec);
}

// A table file of n qualities with distinct texts, written once per size.
fs::path TableFile(int n) {
  const fs::path file = Folder() / ("table" + std::to_string(n) + ".tbl");
  if (fs::exists(file)) return file;
  std::string text;
  auto line = [&](std::string_view s) {
    text += s;
    text += "\r\n";
  };
  line("Кадромер: таблица качеств. Создан приложением \"KADROTCH.EXE\""_cp);
  for (bool women : {false, true}) {
    line(women ? "-> 2. Женщины:"_cp : "-> 1. Мужчины:"_cp);
    for (int i = 0; i < n; ++i) {
      line(std::string("Качество номер "_cp) + std::to_string(i));
      for (int grade = 1; grade <= 4; ++grade)
        line(std::string("Описание степени "_cp) + std::to_string(grade) + " / " +
             std::to_string(i) + (women ? "a" : ""));
    }
  }
  line("-> 3. Группы должностей:"_cp);
  for (int j = 0; j < kGroups; ++j) line(std::string("Группа "_cp) + std::to_string(j));
  line("-> 4. Тестируемые качества персонала по группам:"_cp);
  for (int i = 0; i < n; ++i) {
    std::string flags;
    for (int j = 0; j < kGroups; ++j) flags += (i + j) % 3 ? 'N' : 'Y';
    line(flags);
  }
  line("=== КОНЕЦ ФАЙЛА ==="_cp);
  std::ofstream(file, std::ios::binary) << text;
  return file;
}

void BM_LoadFromFile(benchmark::State& state) {
  const auto file = TableFile(int(state.range(0)));
  for (auto _ : state) {
    TQualitiesTable table;
    if (!table.ReadFile(file).Ok()) state.SkipWithError("table not read");
    benchmark::DoNotOptimize(table.QualityCount());
  }
  state.SetComplexityN(state.range(0));
}

void BM_SaveToFile(benchmark::State& state) {
  TQualitiesTable table;
  if (!table.ReadFile(TableFile(int(state.range(0)))).Ok()) state.SkipWithError("table not read");
  const auto target = Folder() / "saved.tbl";
  for (auto _ : state)
    if (table.SaveToFile(target)) state.SkipWithError("table not saved");
  state.SetComplexityN(state.range(0));
}

// A text that is nowhere in the table: the whole table is searched.
void BM_FindText(benchmark::State& state) {
  TQualitiesTable table;
  if (!table.ReadFile(TableFile(int(state.range(0)))).Ok()) state.SkipWithError("table not read");
  const std::string missing("Нет такого текста"_cp);
  for (auto _ : state) benchmark::DoNotOptimize(table.FindText(missing));
  state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_LoadFromFile)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_SaveToFile)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_FindText)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
