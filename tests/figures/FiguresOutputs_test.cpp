// The figures as tables, a workbook read back from its zip, chart images and
// the summary paper: every output shows the same counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <regex>

#include "figures/ChartSvg.h"
#include "figures/FigureViews.h"
#include "figures/FiguresFixture.h"
#include "figures/FiguresSummary.h"
#include "figures/FiguresWorkbook.h"
#include "figures/WorkbookReadBack.h"
#include "report/Report.h"
#include "russian/Cp1251.h"

namespace kadrotch {
namespace {

namespace fs = std::filesystem;
using test::Cells;
using test::FiguresCase;
using test::FiguresToday;
using test::SharedStrings;
using test::U;
using test::W;
using test::ZipPart;

// Inputs shared by the tests: the fixture season, its figures computed for 1 April 2027, and the
// pages built from the two.
struct TSample {
  TSeason Season;
  TSeasonFigures Figures;
  std::vector<TFigurePage> Pages;
};

// With withChange the whole season is compared with itself, so the comparison page has data and
// every change on it is zero (its total row reads 5, 5, 0).
TSample Sample(bool withChange = false) {
  const auto c = FiguresCase();
  TSample s{c.Season, SeasonFigures(c.Season, c.Assessments, FiguresToday()), {}};
  std::optional<TFiguresChange> change;
  if (withChange) change = CompareFigures(s.Figures.Whole, s.Figures.Whole);
  s.Pages = FigurePages(s.Season, s.Figures, change);
  return s;
}

// Each cell's text goes through U, so rows compare against plain UTF-8 literals.
std::vector<std::string> Texts(const TFigureRow& row) {
  std::vector<std::string> out;
  for (const TFigureCell& cell : row) out.push_back(U(cell.Text));
  return out;
}

TEST(FigureViews, EachViewHasItsChartAndTablesWithTheSameNumbers) {
  const TSample s = Sample(true);
  // The indices used below rely on this page order: decisions, grades, departments, job groups,
  // progress, comparison.
  ASSERT_EQ(s.Pages.size(), 6u);
  const std::vector<TFigureView> views = {TFigureView::Decisions,   TFigureView::Grades,
                                          TFigureView::Departments, TFigureView::JobGroups,
                                          TFigureView::Progress,    TFigureView::Comparison};
  for (std::size_t i = 0; i < views.size(); ++i) {
    EXPECT_EQ(s.Pages[i].View, views[i]);
    // Every series has a value per category.
    for (const TChartSeries& series : s.Pages[i].Chart.Series)
      EXPECT_EQ(series.Values.size(), s.Pages[i].Chart.Categories.size()) << s.Pages[i].Key;
  }

  const TFigurePage& decisions = s.Pages[0];
  ASSERT_EQ(decisions.Chart.Series.size(), 1u);
  // The fixture has one employee per decision (Fits, FitsReserve, FitsAfterTraining, DoesNotFit,
  // none), so every bar is 1 and the fifth category is the missing decision.
  EXPECT_EQ(decisions.Chart.Series[0].Values, (std::vector<double>{1, 1, 1, 1, 1}));
  EXPECT_EQ(U(decisions.Chart.Categories[4]), "нет решения");
  const auto& rows = decisions.Tables[0].Rows;
  // Five decision rows and a total row. Each share is 1 of 5 = 20%, written with a decimal comma.
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(Texts(rows[0]), (std::vector<std::string>{"соответствует", "1", "20,0"}));
  EXPECT_EQ(Texts(rows[5]), (std::vector<std::string>{"Всего", "5", "100,0"}));
  // Besides its text, the cell holds the number itself, which the workbook stores as 20.
  EXPECT_EQ(rows[0][2].Number, 20.0);

  const TFigurePage& grades = s.Pages[1];
  EXPECT_TRUE(grades.Chart.Stacked);
  // There are six series: grades 1 to 4, then a grade of 0 ("не оценено"), then not assessed.
  ASSERT_EQ(grades.Chart.Series.size(), 6u);
  EXPECT_EQ(grades.Chart.Series[0].Values, (std::vector<double>{1, 0, 0, 0}));  // grade 1
  // Not assessed counts employees whose assessment lacks the quality: Ответственность 2 (Орлова,
  // Ершов), Инициативность and Аккуратность 3 (also Волков), Выносливость 4 (everyone except
  // Волков).
  EXPECT_EQ(grades.Chart.Series[5].Values, (std::vector<double>{2, 3, 3, 4}));  // not assessed
  // The columns are grades 1 to 4, ungraded, not assessed and mean. Ответственность: (1 + 2 + 4) /
  // 3 = 2,33.
  EXPECT_EQ(Texts(grades.Tables[0].Rows[0]),
            (std::vector<std::string>{"Ответственность", "1", "1", "0", "1", "0", "2", "2,33"}));
  // The all-qualities row sums the columns (not assessed 2 + 3 + 3 + 4 = 12). Its mean is 18 / 7 =
  // 2,57 over the seven non-zero grades.
  EXPECT_EQ(Texts(grades.Tables[0].Rows.back()),
            (std::vector<std::string>{"Все качества", "1", "3", "1", "2", "1", "12", "2,57"}));
  // Employees 5, without an assessment 2 (Орлова's file unreadable, Ершов with none), without
  // grades 0, mean 2,57.
  EXPECT_EQ(Texts(grades.Tables[1].Rows[0]), (std::vector<std::string>{"5", "2", "0", "2,57"}));

  const TFigurePage& departments = s.Pages[2];
  // Ершов has an empty department and is counted in the season's Бухгалтерия, so only two
  // departments appear.
  EXPECT_EQ(departments.Chart.Categories.size(), 2u);
  EXPECT_EQ(departments.Chart.Series[4].Values, (std::vector<double>{0, 1}));  // no decision
  // Склад has 2 employees. Its decisions are 0 Fits, 0 FitsReserve, 0 FitsAfterTraining, 1
  // DoesNotFit and 1 none. One employee lacks an assessment, and the mean is (4 + 3) / 2 = 3,50.
  EXPECT_EQ(Texts(departments.Tables[0].Rows[1]),
            (std::vector<std::string>{"Склад", "2", "0", "0", "0", "1", "1", "1", "3,50"}));
  EXPECT_EQ(Texts(departments.Tables[0].Rows.back()),
            (std::vector<std::string>{"Всего", "5", "1", "1", "1", "1", "1", "2", "2,57"}));
  // The mean of a quality nobody of a department got stays empty of numbers.
  EXPECT_EQ(Texts(departments.Tables[1].Rows[3]),
            (std::vector<std::string>{"Выносливость", "нет оценок", "3,00", "3,00"}));

  const TFigurePage& progress = s.Pages[4];
  // The second table lists Орлова's five missed steps, one row each. The third lists who has no
  // decision.
  ASSERT_EQ(progress.Tables.size(), 3u);
  EXPECT_EQ(progress.Tables[1].Rows.size(), 5u);
  EXPECT_EQ(Texts(progress.Tables[1].Rows[3]),
            (std::vector<std::string>{"Орлова Мария Сергеевна", "Аттестация", "15.03.2027",
                                      "срок пропущен"}));
  ASSERT_EQ(progress.Tables[2].Rows.size(), 1u);
  EXPECT_EQ(U(progress.Tables[2].Rows[0][0].Text), "Орлова Мария Сергеевна");

  const TFigurePage& comparison = s.Pages[5];
  // One series for the earlier figures and one for now.
  EXPECT_EQ(comparison.Chart.Series.size(), 2u);
  EXPECT_EQ(Texts(comparison.Tables[0].Rows.back()),
            (std::vector<std::string>{"Всего", "5", "5", "0"}));
}

TEST(FigureViews, NumbersAreWrittenTheRussianWay) {
  // A mean gets two decimals and a comma, so 2/3 gives 0,67. An absent mean gives the words for no
  // grades.
  EXPECT_EQ(U(MeanText(2.0 / 3)), "0,67");
  EXPECT_EQ(U(MeanText(std::nullopt)), "нет оценок");
  // A share gets one decimal, so 1/3 gives 33,3.
  EXPECT_EQ(PercentText(1.0 / 3), "33,3");
  // A positive change carries an explicit plus sign. The second argument is the number of
  // decimals.
  EXPECT_EQ(ChangeText(2, 0), "+2");
  EXPECT_EQ(ChangeText(-1, 0), "-1");
  // -0.001 rounds to zero at two decimals and is shown with no sign.
  EXPECT_EQ(ChangeText(-0.001, 2), "0,00");
  EXPECT_EQ(ChangeText(0.25, 2), "+0,25");
}

TEST(FigureViews, TheEmployeesTableShowsWhoLacksADecisionOrAnAssessment) {
  const TSample s = Sample();
  const TFigureTable table = EmployeesTable(s.Season, s.Figures);
  ASSERT_EQ(table.Rows.size(), 5u);
  // Each row must have as many cells as the header has columns.
  ASSERT_EQ(table.Header.size(), table.Rows[0].size());
  // Смирнова's row: number, name, post, department, job group, decision, votes 3-1-0, six step
  // dates, 2 graded qualities and mean (1 + 2) / 2 = 1,50. Her Аккуратность of 0 is not graded.
  EXPECT_EQ(Texts(table.Rows[0]),
            (std::vector<std::string>{"1", "Смирнова Ольга Викторовна", "инженер", "Бухгалтерия",
                                      "Специалисты", "соответствует", "3", "1", "0", "15.03.2027",
                                      "20.02.2027", "25.02.2027", "01.03.2027", "15.03.2027",
                                      "17.03.2027", "2", "1,50"}));
  const auto orlova = Texts(table.Rows[3]);
  EXPECT_EQ(orlova[5], "нет решения");
  EXPECT_EQ(orlova[6], "");  // no vote without a decision
  // The attestation date column is empty because the fixture reset Орлова's Attested step.
  EXPECT_EQ(orlova[13], "");
  // The last column says why no mean is shown: an unreadable file for Орлова, no file at all for
  // Ершов.
  EXPECT_EQ(orlova[16], "файл оценки не прочитан");
  EXPECT_EQ(Texts(table.Rows[4])[16], "нет файла оценки");
}

TEST(FiguresWorkbook, TheWorkbookReadsBackSheetBySheet) {
  // Reading the parts back needs the unzip tool, so the test is skipped without it.
  if (std::system("command -v unzip >/dev/null 2>&1") != 0) GTEST_SKIP() << "no unzip";
  test::TTempDir dir;
  const TSample s = Sample(true);
  const fs::path file = dir / "season.xlsx";
  // A file already at the target must be replaced by the workbook.
  test::WriteBytes(file, "the old file");
  // An empty message means the write succeeded.
  ASSERT_EQ(WriteFiguresWorkbook(file, EmployeesTable(s.Season, s.Figures), s.Pages), "");
  // Nothing of the work is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);

  // The sheet names are read from workbook.xml in written order: the employees table first, then
  // one sheet per page.
  const std::string book = ZipPart(file, "xl/workbook.xml");
  std::vector<std::string> names;
  static const std::regex sheet(R"re(<sheet name="([^"]*)")re");
  for (std::sregex_iterator it(book.begin(), book.end(), sheet), end; it != end; ++it)
    names.push_back((*it)[1]);
  EXPECT_EQ(names, (std::vector<std::string>{"Сотрудники", "Решения", "Оценки", "Подразделения",
                                             "Группы должностей", "Ход аттестации", "Сравнение"}));
  const std::vector<std::string> strings = SharedStrings(ZipPart(file, "xl/sharedStrings.xml"));
  // Cells maps cell addresses to values with shared strings resolved. Row 1 holds the header and
  // the five employees fill rows 2 to 6.
  const auto employees = Cells(ZipPart(file, "xl/worksheets/sheet1.xml"), strings);
  EXPECT_EQ(employees.at("B1"), "Сотрудник");
  EXPECT_EQ(employees.at("B2"), "Смирнова Ольга Викторовна");
  EXPECT_EQ(employees.at("F2"), "соответствует");
  EXPECT_EQ(employees.at("G2"), "3");
  EXPECT_EQ(employees.at("J2"), "15.03.2027");
  // The mean is stored as a number, so it reads back with a point rather than the comma of the
  // screen text.
  EXPECT_EQ(employees.at("Q2"), "1.5");
  EXPECT_EQ(employees.at("F5"), "нет решения");
  // Орлова has no vote, so no G5 cell is written at all, not even an empty one.
  EXPECT_EQ(employees.count("G5"), 0u);
  EXPECT_EQ(employees.at("F6"), "соответствует при обучении");
  EXPECT_EQ(employees.count("B7"), 0u);  // five employees

  const auto decisions = Cells(ZipPart(file, "xl/worksheets/sheet2.xml"), strings);
  // The title is in A1 and the decisions start at row 3. The share is stored as the number 20, and
  // the total sits on row 8.
  EXPECT_EQ(decisions.at("A1"), "Решения комиссии");
  EXPECT_EQ(decisions.at("A3"), "соответствует");
  EXPECT_EQ(decisions.at("B3"), "1");
  EXPECT_EQ(decisions.at("C3"), "20");
  EXPECT_EQ(decisions.at("A7"), "нет решения");
  EXPECT_EQ(decisions.at("A8"), "Всего");
  EXPECT_EQ(decisions.at("B8"), "5");

  const auto grades = Cells(ZipPart(file, "xl/worksheets/sheet3.xml"), strings);
  EXPECT_EQ(grades.at("A3"), "Ответственность");
  // Ответственность has one grade of 1 in column B and 2 not assessed in column G.
  EXPECT_EQ(grades.at("B3"), "1");
  EXPECT_EQ(grades.at("G3"), "2");
  EXPECT_EQ(grades.at("H3"), "2.33");
  EXPECT_EQ(grades.at("A7"), "Все качества");
  EXPECT_EQ(grades.at("H7"), "2.57");

  const auto departments = Cells(ZipPart(file, "xl/worksheets/sheet4.xml"), strings);
  // Бухгалтерия is on row 3 and Склад on row 4, followed by the total.
  EXPECT_EQ(departments.at("A4"), "Склад");
  EXPECT_EQ(departments.at("B4"), "2");
  EXPECT_EQ(departments.at("G4"), "1");  // no decision
  EXPECT_EQ(departments.at("A5"), "Всего");
  EXPECT_EQ(departments.at("B5"), "5");
}

TEST(FiguresWorkbook, AFailedWriteLeavesNothingAndSaysSo) {
  test::TTempDir dir;
  const TSample s = Sample();
  // The parent folder does not exist, so the write must fail.
  const std::string message = WriteFiguresWorkbook(dir / "missing" / "season.xlsx",
                                                   EmployeesTable(s.Season, s.Figures), s.Pages);
  EXPECT_TRUE(message.starts_with(W("Не удалось записать книгу: "))) << U(message);
  // The failed write must not create the missing folder either.
  EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST(ChartSvg, TheImageHoldsEveryBarWithItsValueAndTheNamesInUtf8) {
  const TSample s = Sample();
  // The departments chart stacks one bar per decision for each department.
  const std::string svg = ChartSvg(s.Pages[2].Chart);  // departments, stacked
  EXPECT_TRUE(svg.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
  EXPECT_NE(svg.find("Решения по подразделениям"), std::string::npos);
  EXPECT_NE(svg.find(">Склад</text>"), std::string::npos);
  // Bars of a nought are not drawn: Бухгалтерия three, Склад two.
  std::size_t bars = 0;
  // Each match of "<rect x=" is either a bar or a legend swatch. The search resumes one character
  // past the last match.
  for (std::size_t at = 0; (at = svg.find("<rect x=", at)) != std::string::npos; ++at) ++bars;
  EXPECT_EQ(bars, 5u + s.Pages[2].Chart.Series.size());  // and a legend swatch per series
  // Each bar carries a title with its series name and value.
  EXPECT_NE(svg.find("<title>нет решения: 1</title>"), std::string::npos);
  // A name with the characters XML reserves stays well formed.
  TFigureChart chart;
  // The guillemets pass through unchanged, while &, < and > must become entities.
  chart.Title = W("«Рога & копыта» <ООО>");
  chart.Categories = {"a"};
  chart.Series = {{"s", {3}}};
  const std::string odd = ChartSvg(chart);
  EXPECT_NE(odd.find("«Рога &amp; копыта» &lt;ООО&gt;"), std::string::npos);
}

// The RTF with every \uN\'hh and \'hh turned back into its Windows-1251 byte.
std::string Visible(const std::string& rtf) {
  std::string out = test::VisibleRtf(rtf);
  // A signature's name keeps its initials by a non-breaking space: read as a blank.
  std::replace(out.begin(), out.end(), '\xa0', ' ');
  return out;
}

// Reads the summary template as shipped in the source tree's data folder, as raw bytes.
std::string ShippedSummary() {
  return test::ReadBytes(test::SourceDir() / "data/tree/DATA/PATTERNS/KADROTCH" /
                         (std::string(SummaryTemplateName) + ".rtf"));
}

TEST(FiguresSummary, TheShippedSummaryHoldsEveryTableRowAndNoPlaceholder) {
  TSample s = Sample();
  TPaperOptions options;
  options.Today = {2027, 4, 1};
  // Compiled for 1 April 2027, so the date line and the overdue steps match the fixture.
  const std::string doc = Visible(CompileSummary(ShippedSummary(), s.Season, s.Figures, options));
  // Any leftover text ending in _HERE means a placeholder was not filled.
  EXPECT_EQ(doc.find("_HERE"), std::string::npos) << U(doc);
  // Each phrase goes through W so it matches the Windows-1251 bytes of the decoded document.
  for (const char* phrase :
       {"СВОДНАЯ ВЕДОМОСТЬ РЕЗУЛЬТАТОВ АТТЕСТАЦИИ", "работников бухгалтерии",
        "от 01.02.2027 № 17-к", "сведения на 01.04.2027", "Подлежали аттестации работников: 5;",
        "без решения комиссии: 1; без файла оценки: 2;", "Средняя оценка качеств: 2,57",
        "Просроченных шагов: 5.", "Смирнова Ольга Викторовна", "Ершов Пётр Ильич",
        "файл оценки не прочитан", "нет файла оценки", "Выносливость", "Группа должностей",
        "группа не указана", "Петров И.И.", "Орлова М.С."})
    EXPECT_NE(doc.find(W(phrase)), std::string::npos) << phrase;
  // A row per item: five decisions and the total, four qualities and all.
  const auto rows = [&doc](const char* text) {
    std::size_t n = 0;
    // Counts occurrences of the text directly followed by \cell, the RTF end of a table cell,
    // giving the number of table cells that end in that text.
    for (std::size_t at = 0; (at = doc.find(W(text), at)) != std::string::npos; ++at) ++n;
    return n;
  };
  EXPECT_EQ(rows("нет решения\\cell"), 2u);  // the decisions' row and Орлова's
  EXPECT_EQ(rows("Всего\\cell"), 3u);        // decisions, departments, job groups
  EXPECT_EQ(rows("Все качества\\cell"), 1u);
  EXPECT_EQ(rows("срок пропущен\\cell"), 5u);

  // A name shaped like a placeholder stays as typed.
  s.Season.Employees[0].Person.Nominative.Surname = "ATT_ORG_HERE DATA";
  // The figures hold their own copy of each employee's name, so they are recomputed after the
  // surname changes.
  s.Figures = SeasonFigures(s.Season, FiguresCase().Assessments, FiguresToday());
  const std::string odd = Visible(CompileSummary(ShippedSummary(), s.Season, s.Figures, options));
  // The placeholder-shaped surname must stay as typed and not be filled in.
  EXPECT_NE(odd.find("ATT_ORG_HERE DATA Ольга"_cp), std::string::npos);
}

TEST(FiguresSummary, LibreOfficeReadsTheSummaryBack) {
  if (std::system("command -v soffice >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "the word processor (soffice) is not installed";
  test::TTempDir dir;
  const TSample s = Sample();
  TPaperOptions options;
  options.Today = {2027, 4, 1};
  test::WriteBytes(dir / "summary.rtf",
                   CompileSummary(ShippedSummary(), s.Season, s.Figures, options));
  // A profile inside the temp folder keeps the conversion away from the user's own settings. The
  // text output lands beside the RTF as summary.txt.
  const std::string command = "soffice -env:UserInstallation=file://" + (dir / "profile").string() +
                              " --headless --convert-to txt:Text --outdir '" + dir.path().string() +
                              "' '" + (dir / "summary.rtf").string() + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string text = test::ReadBytes(dir / "summary.txt");
  // These phrases are compared as plain literals, without W, against the converted text.
  for (const char* line : {"СВОДНАЯ ВЕДОМОСТЬ РЕЗУЛЬТАТОВ АТТЕСТАЦИИ", "работников бухгалтерии",
                           "Орлова Мария Сергеевна", "соответствует при обучении"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  EXPECT_EQ(text.find("_HERE"), std::string::npos);
}

}  // namespace
}  // namespace kadrotch
