// The season window opening a season file: an empty season against seasons of
// hundreds and thousands of employees, the grid painted once as a user would
// first see it. The difference is what a large season costs the clerk.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "season/SeasonFile.h"
#include "season/SeasonFixture.h"
#include "season/SeasonWindow.h"
#include "support/TestSupport.h"
#include "tablewin/StringGrid.h"

namespace kadrotch::ui {
namespace {

namespace fs = std::filesystem;

class TNoHost : public TSeasonHost {
 public:
  void OpenAssessment(const fs::path&) override {}
};

// A season of count employees, each a copy of the sample's two with its own
// surname and day, so that the rows differ as a real season's do.
TSeason SeasonOf(int count) {
  const TSeason sample = test::SampleSeason();
  TSeason season = sample;
  season.Employees.clear();
  for (int i = 0; i < count; ++i) {
    TSeasonEmployee e = sample.Employees[std::size_t(i % 2)];
    e.Person.Nominative.Surname += std::to_string(i);
    if (e.Scheduled) e.Scheduled->Day = 1 + i % 28;
    season.Employees.push_back(std::move(e));
  }
  return season;
}

void OpenSeason(benchmark::State& state) {
  static test::TTempDir dir;
  const fs::path file = dir / ("s" + std::to_string(state.range(0)) + ".att");
  if (WriteSeasonFile(file, SeasonOf(int(state.range(0)))) != TWriteResult::Ok) {
    state.SkipWithError("the season file could not be written");
    return;
  }
  TSeasonForm form({dir.path(), dir.path(), dir.path(), {}, {}, {}, {}, dir / "forms.ini"},
                   std::make_shared<TNoHost>(),
                   [](QWidget*, TSeasonFileDialog, const fs::path&) { return std::nullopt; });
  form.resize(1000, 600);
  form.show();
  QApplication::processEvents();
  for (auto _ : state) {
    form.OpenSeasonFile(file);
    form.Grid->viewport()->repaint();
  }
  state.counters["rows"] = double(form.Rows().size());
}
BENCHMARK(OpenSeason)->Arg(0)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kadrotch::ui

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
