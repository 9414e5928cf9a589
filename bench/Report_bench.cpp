// Evaluation sheets of 10, 100 and 1,000 qualities from a template that carries
// a picture of 2 MB (4 MB of hexadecimal text), as templates saved by a word
// processor often do. AssembleReport is the text work alone; CompileReport adds
// reading the template and writing the report; the literal passes are there
// for comparison on the smaller sheets.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "../tests/report/ReportOracle.h"
#include "report/Editor.h"
#include "report/Report.h"
#include "shell/IniFile.h"

namespace {

using namespace kadrotch;
namespace fs = std::filesystem;

// Reads the shipped template from the KADROTCH_SOURCE_DIR root when that variable is set,
// otherwise from the folder above this source file.
std::string ShippedSheet() {
  const char* source = std::getenv("KADROTCH_SOURCE_DIR");
  const fs::path root = source ? fs::path(source) : fs::path(__FILE__).parent_path() / "..";
  const fs::path file = root / "data" / "tree" / "DATA" / "PATTERNS" / "KADROTCH" / "lst_full.rtf";
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The shipped evaluation sheet with a 2 MB picture after its heading.
const std::string& TemplateWithPicture() {
  // Built once on first use and shared by every benchmark; the fixed seed 7 gives the same picture
  // bytes on every run.
  static const std::string text = [] {
    std::string t = ShippedSheet();
    std::mt19937 rng(7);
    std::string picture = "{\\pict\\pngblip\\picw2000\\pich1000\\picwgoal4000\\pichgoal2000\r\n";
    static constexpr char hex[] = "0123456789abcdef";
    // 2 MiB of random bytes, each written as two hex digits, so 4 MiB of text, with a line break
    // after every 64 bytes (128 digits).
    for (int i = 0; i < 2 * 1024 * 1024; ++i) {
      // The high four bits pick the first digit and the low four the second: byte 0xA7 becomes
      // "a7".
      const unsigned b = rng() & 0xFF;
      picture += hex[b >> 4];
      picture += hex[b & 15];
      if (i % 64 == 63) picture += "\r\n";
    }
    picture += "}\\par\r\n";
    // The picture goes before the first \pard so that it comes ahead of the heading; the template
    // must contain \pard, since with none find gives npos and insert throws.
    const std::size_t heading = t.find("\\pard");
    t.insert(heading, "\\pard\\qc " + picture);
    return t;
  }();
  return text;
}

TReportData Data() {
  TReportData d;
  d.Worker.Nominative = {"Ivanova", "Maria", "Petrovna"};
  d.Worker.Position = "economist";
  d.Worker.Sex = 1;
  d.Boss.ShortName = "Petrov S.I.";
  d.Duties = {1, "full"};
  d.Today = TDate{2024, 3, 5};
  return d;
}

// Row 0 stays empty; each row has its number in column 0, a name in column 1 and exactly one "Y"
// in columns 2 to 5, at 2 + row % 4: row 1 marks column 3, row 4 marks column 2.
TStringMatrix Sheet(int qualities) {
  TStringMatrix sheet(6, qualities + 1);
  for (int row = 1; row <= qualities; ++row) {
    sheet.SetCell(0, row, std::to_string(row));
    sheet.SetCell(1, row, "Quality number " + std::to_string(row));
    for (int col = 2; col <= 5; ++col) sheet.SetCell(col, row, col == 2 + row % 4 ? "Y" : "N");
  }
  return sheet;
}

void BM_AssembleReport(benchmark::State& state) {
  const int qualities = static_cast<int>(state.range(0));
  const std::string& text = TemplateWithPicture();
  const TReportData data = Data();
  const TStringMatrix sheet = Sheet(qualities);
  for (auto _ : state)
    benchmark::DoNotOptimize(AssembleReport(text, true, 4, data, sheet, qualities));
  // The template size in decimal megabytes, which shows that the picture is in the input.
  state.counters["template_MB"] = double(text.size()) / 1e6;
}
BENCHMARK(BM_AssembleReport)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_LiteralPasses(benchmark::State& state) {
  const int qualities = static_cast<int>(state.range(0));
  const std::string& text = TemplateWithPicture();
  const TReportData data = Data();
  const TStringMatrix sheet = Sheet(qualities);
  for (auto _ : state)
    benchmark::DoNotOptimize(test::StepByStepReport(text, true, 4, data, sheet, qualities));
}
// Only the two smaller sheets and two iterations, because the literal passes are slow on the 4 MiB
// template.
BENCHMARK(BM_LiteralPasses)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_CompileReport(benchmark::State& state) {
  const int qualities = static_cast<int>(state.range(0));
  // The template is written to this fixed folder once per argument and the folder is removed after
  // the loop.
  const fs::path dir = fs::temp_directory_path() / "kadrotch-report-bench";
  fs::create_directories(dir);
  {
    std::ofstream out(dir / "lst_full.rtf", std::ios::binary);
    out << TemplateWithPicture();
  }
  TAssessment assessment;
  assessment.Worker = Data().Worker;
  assessment.Boss = Data().Boss;
  assessment.Duties = Data().Duties;
  for (int q = 1; q <= qualities; ++q) {
    TGradedQuality row;
    row.Number = q;
    row.Name = "Quality number " + std::to_string(q);
    row.Grade = 1 + q % 4;
    for (int g = 1; g <= 4; ++g) {
      row.MenTexts[static_cast<std::size_t>(g - 1)] =
          "M" + std::to_string(q) + "." + std::to_string(g);
      row.WomenTexts[static_cast<std::size_t>(g - 1)] =
          "W" + std::to_string(q) + "." + std::to_string(g);
    }
    assessment.Qualities.push_back(row);
  }
  // The starter reports Started without running anything, so no program opens the report; it is
  // reset to nullptr after the loop.
  SetProgramStarter([](const fs::path&, const fs::path&) { return TStartResult::Started; });
  // No archive: every run would keep another copy.
  const TReportFiles files{dir, dir / "report.rtf", dir / "editor.ini", {}};
  for (auto _ : state) {
    // A true result from CompileReport is taken as a failure and skips the benchmark.
    if (CompileReport("lst_full", true, files, assessment))
      state.SkipWithError("compilation failed");
  }
  SetProgramStarter(nullptr);
  fs::remove_all(dir);
}
BENCHMARK(BM_CompileReport)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
