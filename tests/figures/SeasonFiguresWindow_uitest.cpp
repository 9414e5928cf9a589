// The figures window on its real widgets: the chart series and tables of a
// season of five with a missing assessment, the previous season found beside
// it, a refresh after a decision, the PDF, and the season window's «Итоги».
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QHorizontalBarSeries>
#include <QHorizontalStackedBarSeries>
#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <algorithm>

#include "figures/FiguresFixture.h"
#include "figures/SeasonFiguresWindow.h"
#include "meritsheet/AssessmentFile.h"
#include "season/SeasonFile.h"
#include "season/SeasonWindow.h"
#include "shell/AppState.h"
#include "shell/Clock.h"
#include "shell/ScreenText.h"
#include "support/FakeMessages.h"
#include "support/TestSupport.h"
#include "tablewin/StringGrid.h"

namespace kadrotch::ui {
namespace {

namespace fs = std::filesystem;
using test::U;
using test::W;

// One bar set's label and its values, listed from the top bar down.
struct TSetValues {
  QString Label;
  std::vector<double> Values;
};

// The sets of a chart's one series, with their values from the top bar down
// (horizontal bars count from the bottom).
std::vector<TSetValues> SetsOf(QChart* chart) {
  std::vector<TSetValues> out;
  // Returns empty when the chart is missing, has other than one series, or its series is not a bar
  // series.
  if (!chart || chart->series().size() != 1) return out;
  auto* series = qobject_cast<QAbstractBarSeries*>(chart->series()[0]);
  if (!series) return out;
  for (QBarSet* set : series->barSets()) {
    TSetValues v{set->label(), {}};
    // Reads from the last index down, so the first value belongs to the top bar.
    for (int i = set->count(); i-- > 0;) v.Values.push_back(set->at(i));
    out.push_back(std::move(v));
  }
  return out;
}

// Returns the categories of the vertical category axis reversed, so they read top-down like
// SetsOf. Returns empty if there is no such axis.
QStringList CategoriesOf(QChart* chart) {
  for (QAbstractAxis* axis : chart->axes(Qt::Vertical))
    if (auto* categories = qobject_cast<QBarCategoryAxis*>(axis)) {
      QStringList topDown = categories->categories();
      std::reverse(topDown.begin(), topDown.end());
      return topDown;
    }
  return {};
}

class SeasonFiguresWindow_ : public ::testing::Test {
 protected:
  // Fixes today at 1 April 2027 so Орлова's steps are overdue. Writes 2027.att with 2025.att
  // beside it, then opens the window on them.
  void SetUp() override {
    SetTodayForTests(test::FiguresToday());
    input.Season = test::WriteFiguresCase(dir.path());
    input.File = dir / "2027.att";
    // The first callback hands out the current input on each call, so a test that edits input sees
    // the change on refresh. The second stands in for the file dialog: it records the dialog's
    // kind and returns chosen.
    form = new TSeasonFiguresForm([this] { return std::optional(input); }, dir.path(),
                                  [this](QWidget*, TFiguresFileDialog kind, const fs::path&) {
                                    dialogs.push_back(kind);
                                    return chosen;
                                  });
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
  }

  void TearDown() override {
    // Deleting through the QPointer does nothing if the window is already gone. The fixed date is
    // then released.
    delete form.data();
    SetTodayForTests(std::nullopt);
  }

  test::TTempDir dir;
  // Message boxes raised by the window are read from its boxes.
  test::TFakeMessages messages;
  TFiguresInput input;
  // The path the stubbed file dialog returns.
  std::optional<fs::path> chosen;
  // The kinds of file dialog requested, in order.
  std::vector<TFiguresFileDialog> dialogs;
  QPointer<TSeasonFiguresForm> form;
};

TEST_F(SeasonFiguresWindow_, EveryViewHasItsChartSeriesAndTables) {
  ASSERT_EQ(form->Pages->count(), 6);
  QStringList tabs;
  for (int i = 0; i < form->Pages->count(); ++i) tabs << form->Pages->tabText(i);
  // Tab titles carry & keyboard accelerators.
  EXPECT_EQ(tabs, QStringList({"&Решения", "&Оценки", "&Подразделения", "&Группы должностей",
                               "&Ход аттестации", "&Сравнение"}));
  EXPECT_EQ(form->windowTitle(), QString("Итоги аттестации: Бухгалтерия"));
  // The summary ends with the earlier season found beside 2027.att: 2025.att, the latest earlier
  // season of the same department.
  EXPECT_TRUE(form->SummaryText->text().startsWith(
      "Сотрудников: 5; без решения комиссии: 1; без файла оценки: 2; просроченных шагов: 5; "
      "средняя оценка: 2,57; сравнение с аттестацией 2025 (2025.att)"))
      << form->SummaryText->text().toStdString();

  // Decisions: one set, a bar per decision and one for none.
  QChart* decisions = form->ChartOf(0);
  ASSERT_NE(decisions, nullptr);
  ASSERT_NE(qobject_cast<QHorizontalBarSeries*>(decisions->series().value(0)), nullptr);
  EXPECT_EQ(CategoriesOf(decisions),
            QStringList({"соответствует", "соответствует, в резерв", "соответствует при обучении",
                         "не соответствует", "нет решения"}));
  auto sets = SetsOf(decisions);
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0].Label, QString("Сотрудников"));
  EXPECT_EQ(sets[0].Values, (std::vector<double>{1, 1, 1, 1, 1}));
  EXPECT_TRUE(qobject_cast<QAbstractBarSeries*>(decisions->series()[0])->isLabelsVisible());
  TStringGrid* table = form->TableOf(0, 0);
  ASSERT_NE(table, nullptr);
  // Cell takes column, then row, with row 0 as the header. Row 6 is the total after five
  // decisions, and Cell(2, 5) is the share of "нет решения".
  EXPECT_EQ(U(table->Cell(0, 6)), "Всего");
  EXPECT_EQ(table->Cell(1, 6), "5");
  EXPECT_EQ(table->Cell(2, 5), "20,0");

  // Grades: stacked, a set per grade and for the ungraded and the unassessed.
  QChart* grades = form->ChartOf(1);
  ASSERT_NE(qobject_cast<QHorizontalStackedBarSeries*>(grades->series().value(0)), nullptr);
  EXPECT_EQ(CategoriesOf(grades),
            QStringList({"Ответственность", "Инициативность", "Аккуратность", "Выносливость"}));
  sets = SetsOf(grades);
  // The six sets are grades 1 to 4, "не оценено" and not assessed.
  ASSERT_EQ(sets.size(), 6u);
  EXPECT_EQ(sets[0].Label, QString("оценка 1"));
  EXPECT_EQ(sets[0].Values, (std::vector<double>{1, 0, 0, 0}));
  // Grade 2: Соколов's Ответственность, and Инициативность for both specialists.
  EXPECT_EQ(sets[1].Values, (std::vector<double>{1, 2, 0, 0}));
  EXPECT_EQ(sets[3].Values, (std::vector<double>{1, 0, 1, 0}));
  EXPECT_EQ(sets[4].Label, QString("не оценено"));
  // Only Смирнова's Аккуратность, graded 0, counts as ungraded.
  EXPECT_EQ(sets[4].Values, (std::vector<double>{0, 0, 1, 0}));
  EXPECT_EQ(sets[5].Values, (std::vector<double>{2, 3, 3, 4}));
  // Column 7 is the mean and row 1 is Ответственность: 7 / 3.
  EXPECT_EQ(form->TableOf(1, 0)->Cell(7, 1), "2,33");

  // Departments: decisions stacked per department.
  QChart* departments = form->ChartOf(2);
  EXPECT_EQ(CategoriesOf(departments), QStringList({"Бухгалтерия", "Склад"}));
  sets = SetsOf(departments);
  // One set per decision, including none.
  ASSERT_EQ(sets.size(), 5u);
  EXPECT_EQ(sets[0].Values, (std::vector<double>{1, 0}));
  // Волков's DoesNotFit belongs to Склад.
  EXPECT_EQ(sets[3].Values, (std::vector<double>{0, 1}));
  EXPECT_EQ(sets[4].Label, QString("нет решения"));
  EXPECT_EQ(sets[4].Values, (std::vector<double>{0, 1}));

  // Орлова and Ершов have no readable assessment, so their job group is unknown.
  EXPECT_EQ(CategoriesOf(form->ChartOf(3)),
            QStringList({"Специалисты", "Рабочие", "группа не указана"}));

  // Progress: Орлова's five steps overdue and her missing decision.
  EXPECT_EQ(form->TableOf(4, 1)->RowCount(), 6);
  EXPECT_EQ(U(form->TableOf(4, 2)->Cell(0, 1)), "Орлова Мария Сергеевна");

  // Against 2025, when all five fitted.
  sets = SetsOf(form->ChartOf(5));
  ASSERT_EQ(sets.size(), 2u);
  EXPECT_EQ(sets[0].Label, QString("Прошлая"));
  // In 2025 all five employees fitted.
  EXPECT_EQ(sets[0].Values, (std::vector<double>{5, 0, 0, 0, 0}));
  EXPECT_EQ(sets[1].Values, (std::vector<double>{1, 1, 1, 1, 1}));
  // Column 3 is the change and row 1 is Fits: from 5 down to 1 gives -4.
  EXPECT_EQ(form->TableOf(5, 0)->Cell(3, 1), "-4");
}

TEST_F(SeasonFiguresWindow_, F5TakesTheSeasonAsItIsNow) {
  // The open tab must survive the refresh.
  form->Pages->setCurrentIndex(2);
  // Editing input changes what the provider returns when F5 asks again.
  input.Season.Employees[3].Decision = TDecision::Fits;
  QTest::keyClick(form, Qt::Key_F5);
  EXPECT_EQ(form->Pages->currentIndex(), 2);
  // Орлова's decision moves one count from none to Fits (2, 1, 1, 1, 0), and Склад now has one
  // Fits.
  EXPECT_EQ(SetsOf(form->ChartOf(0))[0].Values, (std::vector<double>{2, 1, 1, 1, 0}));
  EXPECT_EQ(SetsOf(form->ChartOf(2))[0].Values, (std::vector<double>{1, 1}));
  EXPECT_TRUE(form->SummaryText->text().startsWith("Сотрудников: 5; без решения комиссии: 0;"));
}

TEST_F(SeasonFiguresWindow_, ComparedWithAChosenSeasonAndADamagedOneIsRefused) {
  // Bytes that cannot be read as a season.
  test::WriteBytes(dir / "broken.att", "garbage");
  chosen = dir / "broken.att";
  form->CompareAction->trigger();
  ASSERT_EQ(dialogs, std::vector<TFiguresFileDialog>{TFiguresFileDialog::CompareWith});
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_NE(U(messages.boxes[0].text).find("broken.att"), std::string::npos);
  EXPECT_FALSE(form->ComparedWith());
  // The refused file leaves the earlier comparison with 2025 in place.
  EXPECT_EQ(SetsOf(form->ChartOf(5))[0].Values, (std::vector<double>{5, 0, 0, 0, 0}));

  chosen = input.File;  // the season with itself: nothing changed
  form->CompareAction->trigger();
  EXPECT_EQ(form->ComparedWith(), input.File);
  // Compared with itself, the earlier counts equal the current ones, and the mean change in column
  // 3 of the means table is 0,00.
  EXPECT_EQ(SetsOf(form->ChartOf(5))[0].Values, (std::vector<double>{1, 1, 1, 1, 1}));
  EXPECT_EQ(form->TableOf(5, 1)->Cell(3, 1), "0,00");
}

TEST_F(SeasonFiguresWindow_, SavedAsAPdf) {
  chosen = dir / "itogi.pdf";
  form->PdfAction->trigger();
  ASSERT_EQ(dialogs, std::vector<TFiguresFileDialog>{TFiguresFileDialog::SavePdf});
  EXPECT_TRUE(messages.boxes.empty());
  const std::string pdf = test::ReadBytes(dir / "itogi.pdf");
  EXPECT_TRUE(pdf.starts_with("%PDF")) << pdf.substr(0, 16);
  EXPECT_GT(pdf.size(), 10000u);  // six charts drawn into it

  // A folder that does not exist makes saving fail, which must be reported in a box.
  chosen = dir / "missing" / "itogi.pdf";
  form->PdfAction->trigger();
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_TRUE(U(messages.boxes[0].text).starts_with("Не удалось сохранить PDF"));
}

TEST(SeasonFiguresFromTheSeasonWindow, OneWindowPerSeasonWindow) {
  test::TTempDir dir;
  // Points the forms settings file at the temp folder for this run.
  test::TestRun().Paths.FormsIniFile = dir / "forms.ini";
  const TSeasonFolders folders{dir.path(),        dir.path(),       dir.path(),
                               dir.path(),        dir / "ARCHIVE",  dir / "editor.ini",
                               dir / "FORMS.TXT", dir / "forms.ini"};
  // No season is loaded, so the figures window it opens counts 0 employees.
  auto* season = new TSeasonForm(folders, nullptr);
  season->show();
  // Collects the visible top-level figures windows.
  const auto open = [] {
    std::vector<TSeasonFiguresForm*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<TSeasonFiguresForm*>(w); f && f->isVisible()) out.push_back(f);
    return out;
  };
  EXPECT_EQ(season->FiguresAction->text(), QString("И&тоги..."));
  EXPECT_EQ(season->FiguresAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
  season->FiguresAction->trigger();
  // A second trigger must not open a second window.
  season->FiguresAction->trigger();
  const auto windows = open();
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0]->Figures().Whole.Employees, 0);
  // The figures go with their season window.
  const QPointer<TSeasonFiguresForm> figures(windows[0]);
  delete season;
  // Waits up to five seconds for the QPointer to become null.
  EXPECT_TRUE(QTest::qWaitFor([&] { return figures.isNull(); }, 5000))
      << "the figures window closed with its season window";
}

}  // namespace
}  // namespace kadrotch::ui
