#include "report/Report.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "meritsheet/SheetGrades.h"
#include "report/Editor.h"
#include "report/ReportOracle.h"
#include "russian/Cp1251.h"
#include "shell/AppState.h"
#include "shell/Clock.h"
#include "shell/FileUtil.h"
#include "shell/IniFile.h"
#include "support/TestSupport.h"

namespace kadrotch {
namespace {

namespace fs = std::filesystem;
using test::W;

TIdentFile Person(const char* nom, const char* acc, const char* shortName, const char* position,
                  const char* positionAcc, std::uint8_t sex) {
  auto split = [](const char* utf8) {
    std::string text = W(utf8);
    TIdent ident;
    std::size_t a = text.find(' '), b = text.find(' ', a + 1);
    ident.Surname = text.substr(0, a);
    ident.FirstName = text.substr(a + 1, b - a - 1);
    ident.Patronymic = text.substr(b + 1);
    return ident;
  };
  TIdentFile p;
  p.Nominative = split(nom);
  p.Accusative = split(acc);
  p.ShortName = W(shortName);
  p.ReportName = W(shortName);
  p.Position = W(position);
  p.PositionAccusative = W(positionAcc);
  p.PersonnelNumber = "1024";
  p.DepartmentCode = "07";
  p.DepartmentName = W("Планово-экономический отдел");
  p.Sex = sex;
  return p;
}

TIdentFile Woman() {
  return Person("Иванова Мария Петровна", "Иванову Марию Петровну", "Иванова М.П.", "экономист",
                "экономиста", 1);
}
TIdentFile Man() {
  return Person("Петров Сергей Иванович", "Петрова Сергея Ивановича", "Петров С.И.",
                "начальник отдела", "начальника отдела", 0);
}

TDateParts Parts(const char* day, const char* month, const char* year) {
  TDateParts parts;
  parts.Day = day;
  parts.Month = month;
  parts.Year = year;
  return parts;
}

// The merit sheet's grade grid: row 0 the header, then number, name and the
// grade cells; grades[i] is the chosen grade (1..4) of row i + 1, 0 for none.
TStringMatrix Sheet(const std::vector<int>& numbers, const std::vector<std::string>& names,
                    const std::vector<int>& grades) {
  TStringMatrix sheet(6, static_cast<int>(numbers.size()) + 1);
  sheet.SetCell(0, 0, W("Код "));
  for (int col = 2; col <= 5; ++col) sheet.SetCell(col, 0, "         " + std::to_string(col - 1));
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    sheet.SetCell(0, row, std::to_string(numbers[i]));
    sheet.SetCell(1, row, names[i]);
    for (int col = 2; col <= 5; ++col) sheet.SetCell(col, row, grades[i] == col - 1 ? "Y" : "N");
  }
  return sheet;
}

// A table of `count` qualities, all assessed for job group 0, with grade
// texts that tell quality, grade and sex apart: «M2.3» is the men's grade 3
// of quality 2.
void FillTable(TQualitiesTable& table, int count) {
  table.ShowNotices = false;
  for (int q = 1; q <= count; ++q) {
    TManFeature men, women;
    men.Name = "Q" + std::to_string(q);
    women.Name = "q" + std::to_string(q);
    for (int g = 1; g <= 4; ++g) {
      men.Grades[g] = "M" + std::to_string(q) + "." + std::to_string(g);
      women.Grades[g] = "W" + std::to_string(q) + "." + std::to_string(g);
    }
    if (q == 1)
      table.SetQuality(0, men, women);
    else
      table.AddQuality(men, women);
    table.SetAssessed(0, q - 1, true);
  }
}

class ReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(files.PatternsDir);
    fs::create_directories(files.ReportFile.parent_path());
    SetTodayForTests(TDate{2024, 3, 5});
    SetProgramStarter([this](const fs::path& program, const fs::path& file) {
      started.push_back(file);
      EXPECT_EQ(program, fs::path(DefaultEditor()));
      return TStartResult::Started;
    });
    data.Worker = Woman();
    data.Boss = Man();
    data.Duties = {1, W("выполнены полностью")};
    data.PeriodStart = Parts("01", "02", "2000");
    data.PeriodEnd = Parts("31", "12", "2000");
    data.CurrentDate = Parts("15", "01", "2001");
  }
  void TearDown() override {
    SetProgramStarter(nullptr);
    SetTodayForTests(std::nullopt);
    ResetIniDefaults();
  }

  // Compiles `templateText` saved as name + ".rtf"; the report's bytes.
  std::string Compile(const std::string& templateText, const std::string& name = "o",
                      bool marks = true) {
    test::WriteBytes(files.PatternsDir / (name + ".rtf"), templateText);
    result = CompileReport(name, marks, files, data, table, sheet);
    return test::ReadBytes(files.ReportFile);
  }

  test::TTempDir dir;
  TReportFiles files{dir / "PATTERNS", dir / "REPORTS" / "report.rtf", dir / "editor.ini"};
  TReportData data;
  TQualitiesTable table;
  TStringMatrix sheet{6, 1};
  test::TFakeMessages messages;
  std::vector<fs::path> started;
  bool result = false;
};

// ---------------------------------------------------------------- values

TEST(EncodeRtfText, KeepsPlainAsciiAndEscapesEverythingElse) {
  struct TCase {
    std::string in, out;
  };
  const std::vector<TCase> cases = {
      {"", ""},
      {"Abc 12/03 +", "Abc 12/03 +"},
      {"a\\b{c}d", "a\\'5cb\\'7bc\\'7dd"},
      {std::string("\x00\x09\x0d\x1f\x7f", 5), "\\'00\\'09\\'0d\\'1f\\'7f"},
      {W("Яа"), "\\u1071\\'df\\u1072\\'e0"},
      {W("ёЁ№«»—"), "\\u1105\\'b8\\u1025\\'a8\\u8470\\'b9\\u171\\'ab\\u187\\'bb\\u8212\\'97"},
      {"\xa0", "\\u160\\'a0"},
      // The one byte without a character: U+FFFD, written as a signed number.
      {"\x98", "\\u-3\\'98"},
      {"\\trowd\\row", "\\'5ctrowd\\'5crow"},
  };
  for (const TCase& c : cases) EXPECT_EQ(EncodeRtfText(c.in), c.out) << test::U(c.in);
}

TEST(HeaderPlaceholders, LongerNamesStandBeforeTheNamesTheyHold) {
  for (std::size_t i = 0; i < HeaderPlaceholders.size(); ++i)
    for (std::size_t j = i + 1; j < HeaderPlaceholders.size(); ++j)
      EXPECT_EQ(HeaderPlaceholders[j].Name.find(HeaderPlaceholders[i].Name), std::string::npos)
          << HeaderPlaceholders[j].Name << " holds " << HeaderPlaceholders[i].Name
          << " and is searched after it";
  EXPECT_EQ(HeaderPlaceholders.front().Name, "BOSSNWORKPLACE_HERE");
  EXPECT_EQ(HeaderPlaceholders.back().Name, "DATA");
  EXPECT_EQ(RowPlaceholders.front().Name, "CODE_HERE");
  EXPECT_EQ(RowPlaceholders.back().Name, "FLAG4_HERE");
}

// ---------------------------------------------------------------- the passes

TEST_F(ReportTest, ATemplateWithoutPlaceholdersIsCopiedByteForByte) {
  std::string text = "{\\rtf1\\ansi\\ansicpg1251 \\'e0{\\b x}\\par\r\n}";
  for (int b = 0; b < 256; ++b) text.push_back(static_cast<char>(b));
  EXPECT_EQ(Compile(text), text);
  EXPECT_TRUE(result);
  EXPECT_EQ(started, std::vector<fs::path>{files.ReportFile});

  test::WriteBytes(files.ReportFile, "old report");
  EXPECT_EQ(Compile(""), "");
  EXPECT_TRUE(result);
  EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(ReportTest, EveryOccurrenceIsReplacedOnePerPass) {
  EXPECT_EQ(Compile("TN_HERE, TN_HERE, TN_HERE; DATA DATA DATA"),
            "1024, 1024, 1024; 15/01/2001 15/01/2001 15/01/2001");
}

TEST_F(ReportTest, HeaderValuesInTheirRtfForm) {
  data.Duties = {3, W("не выполнены")};
  data.Worker.DepartmentName = W("Цех {№ 2} \\ склад");
  const std::string text =
      "[NOMIDENT_HERE|ACCIDENT_HERE|NOMSIDENT_HERE|ACCSIDENT_HERE|WORKPLACE_HERE|"
      "NWORKPLACE_HERE|WORKCODE_HERE|WORKFULLNAME_HERE|TN_HERE|EVAL_TEXT_HERE|EVAL1_HERE|"
      "EVAL2_HERE|EVAL3_HERE|FSDATA_HERE|FEDATA_HERE|SDATA_HERE|EDATA_HERE|FCDATA|CDATA|FDATA|"
      "DATA|PROGNAME_HERE|VERSION_HERE|AUTHOR_HERE|BOSSNIDENT_HERE|BOSSAIDENT_HERE|"
      "BOSSNSIDENT_HERE|BOSSNAME_HERE|BOSSWORKPLACE_HERE|BOSSNWORKPLACE_HERE|BOSSTN_HERE|"
      "BOSSWORKCODE_HERE|BOSSWORKFNAME_HERE|BA_HERE|A_HERE]";
  auto e = [](const char* utf8) { return EncodeRtfText(W(utf8)); };
  const std::string expected =
      "[" + e("Иванова Мария Петровна") + "|" + e("Иванову Марию Петровну") + "|" +
      e("Иванова М.П.") + "|" + e("Иванова М.П.") + "|" + e("экономист") + "|" + e("экономиста") +
      "|07|" + e("Цех {№ 2} \\ склад") + "|1024|" + e("не выполнены") + "|||+|" +
      e("01 февраля 2000") + "|" + e("31 декабря 2000") + "|01/02/2000|31/12/2000|" +
      e("05 марта 2024") + "|05/03/2024|" + e("15 января 2001") + "|15/01/2001|kadrotch.exe|" +
      "1.1.0.2|" + EncodeRtfText(AuthorLine()) + "|" + e("Петров Сергей Иванович") + "|" +
      e("Петрова Сергея Ивановича") + "|" + e("Петров С.И.") + "|" + e("Петров С.И.") + "|" +
      e("начальник отдела") + "|" + e("начальника отдела") + "|1024|07|" +
      e("Планово-экономический отдел") + "||" + e("а") + "]";
  EXPECT_EQ(Compile(text), expected);
  EXPECT_NE(expected.find("\\'7b"), std::string::npos);
  EXPECT_FALSE(AuthorLine().empty());
}

TEST_F(ReportTest, ASuperiorNeverEnteredLeavesEveryBossValueEmpty) {
  data.Boss = TIdentFile{};
  EXPECT_EQ(Compile("[BOSSNWORKPLACE_HERE|BOSSWORKPLACE_HERE|BOSSWORKFNAME_HERE|"
                    "BOSSWORKCODE_HERE|BOSSNSIDENT_HERE|BOSSAIDENT_HERE|BOSSNIDENT_HERE|"
                    "BOSSNAME_HERE|BOSSTN_HERE|BA_HERE]"),
            "[|||||  |  |||]");
}

TEST_F(ReportTest, FeminineEndingsFollowTheSexOfEachPerson) {
  const std::string text = W("работалA_HERE, проверилBA_HERE");
  EXPECT_EQ(Compile(text), W("работал") + "\\u1072\\'e0" + W(", проверил"));
  data.Worker.Sex = 0;
  data.Boss.Sex = 1;
  EXPECT_EQ(Compile(text), W("работал, проверил") + "\\u1072\\'e0");
}

TEST_F(ReportTest, TheShorterNameMatchesInsideALaterCopyOfALongerOne) {
  // As the passes go: the first pass puts the start date in, then "A_HERE"
  // is found at the end of the second "SDATA_HERE"; the second pass removes
  // the real "A_HERE".
  data.Worker.Sex = 0;
  EXPECT_EQ(Compile("SDATA_HERE SDATA_HERE A_HERE"), "01/02/2000 SDAT ");
}

TEST_F(ReportTest, InsertedTextIsNeverPartOfAMatch) {
  data.Worker.Sex = 0;
  // A value holding placeholder names stays as it is, and the passes end.
  data.Worker.Nominative.Surname = "TN_HERE";
  data.Worker.Position = "A_HERE";
  EXPECT_EQ(Compile("NOMIDENT_HERE / WORKPLACE_HERE / TN_HERE"),
            "TN_HERE " + EncodeRtfText(W("Мария Петровна")) + " / A_HERE / 1024");
  // Inserted text and the template beside it never make a name together...
  data.Worker.Position = "B";
  EXPECT_EQ(Compile("WORKPLACE_HEREA_HERE"), "B");
  // ...but a removal without text joins the template bytes on both sides.
  EXPECT_EQ(Compile("<DAA_HERETA>"), "<15/01/2001>");
  data.Worker.Sex = 1;
  EXPECT_EQ(Compile("<DAA_HERETA>"), "<DA\\u1072\\'e0TA>");
}

// ---------------------------------------------------------------- rows

const char* const SheetTemplate =
    "{\\rtf1 EVAL_TEXT_HERE [EVAL1_HERE|EVAL2_HERE|EVAL3_HERE]\r\n"
    "\\trowd Head\\cell\\row\r\n"
    "\\trowd "
    "CODE_HERE|PROPERTY_HERE|FLAG1_HERE|FLAG2_HERE|FLAG3_HERE|FLAG4_HERE|A_HERE\\cell\\row\r\n"
    "\\trowd Duties\\cell\\row\r\n"
    "\\trowd Other CODE_HERE\\cell\\row\r\n"
    "\\trowd Signatures\\cell\\row\r\n}";

std::string QualityRow(const std::string& cells) {
  return "\\trowd " + cells + "|\\u1072\\'e0\\cell\\row";
}

std::string SheetReport(const std::string& head, const std::string& rows) {
  return "{\\rtf1 " + head + "\r\n\\trowd Head\\cell\\row\r\n" + rows +
         "\r\n\\trowd Duties\\cell\\row\r\n\\trowd Other CODE_HERE\\cell\\row\r\n"
         "\\trowd Signatures\\cell\\row\r\n}";
}

TEST_F(ReportTest, TheQualityRowStandsOncePerQualityFilledInSheetOrder) {
  FillTable(table, 6);
  table.SetAssessed(0, 1, false);  // quality 2 is not assessed: five rows
  sheet = Sheet({1, 3, 4, 5, 6}, {"Q1", "Q3", W("Честность"), "Q5", "{Q6}"}, {1, 2, 3, 4, 2});
  const std::string head = EncodeRtfText(W("выполнены полностью")) + " [+||]";
  const std::string rows = QualityRow("1|Q1|+|||") + QualityRow("3|Q3||+||") +
                           QualityRow("4|" + EncodeRtfText(W("Честность")) + "|||+|") +
                           QualityRow("5|Q5||||+") + QualityRow("6|\\'7bQ6\\'7d||+||");
  EXPECT_EQ(Compile(SheetTemplate, "lst"), SheetReport(head, rows));
  EXPECT_TRUE(result);

  // A blank form: no mark anywhere, every other value still there.
  const std::string blankRows = QualityRow("1|Q1||||") + QualityRow("3|Q3||||") +
                                QualityRow("4|" + EncodeRtfText(W("Честность")) + "||||") +
                                QualityRow("5|Q5||||") + QualityRow("6|\\'7bQ6\\'7d||||");
  EXPECT_EQ(Compile(SheetTemplate, "lst_rec", false),
            SheetReport(EncodeRtfText(W("выполнены полностью")) + " [||]", blankRows));
}

TEST_F(ReportTest, TheDutiesMarkFollowsTheChoice) {
  FillTable(table, 1);
  sheet = Sheet({1}, {"Q1"}, {3});
  data.Duties = {2, W("выполнены не полностью")};
  EXPECT_EQ(
      Compile(SheetTemplate, "lst"),
      SheetReport(EncodeRtfText(W("выполнены не полностью")) + " [|+|]", QualityRow("1|Q1|||+|")));
}

TEST_F(ReportTest, WithoutQualitiesTheRowKeepsItsPlaceholders) {
  FillTable(table, 2);
  table.SetAssessed(0, 0, false);
  table.SetAssessed(0, 1, false);
  sheet = Sheet({}, {}, {});
  EXPECT_EQ(Compile(SheetTemplate, "lst"),
            SheetReport(EncodeRtfText(W("выполнены полностью")) + " [+||]",
                        QualityRow("CODE_HERE|PROPERTY_HERE|FLAG1_HERE|FLAG2_HERE|FLAG3_HERE|"
                                   "FLAG4_HERE")));
}

TEST_F(ReportTest, TheRowNumberFromTheEndComesFromTheSettings) {
  FillTable(table, 2);
  sheet = Sheet({1, 2}, {"Q1", "Q2"}, {1, 2});
  WriteEditorSettings(files.EditorIniFile, DefaultEditor(), 2);
  // The second row from the end, "Other CODE_HERE", stands twice; the rows
  // are filled in document order, so the quality row takes the first quality
  // and the first copy of "Other" the second quality's number.
  const std::string report = Compile(SheetTemplate, "lst");
  EXPECT_NE(report.find(QualityRow("1|Q1|+|||")), std::string::npos) << report;
  EXPECT_NE(report.find("\\trowd Other 2\\cell\\row\\trowd Other CODE_HERE\\cell\\row\r\n"),
            std::string::npos)
      << report;
}

TEST_F(ReportTest, AReviewKeepsRowPlaceholders) {
  FillTable(table, 2);
  sheet = Sheet({1, 2}, {"Q1", "Q2"}, {1, 2});
  const std::string report = Compile(SheetTemplate, "o_full");
  EXPECT_NE(report.find("\\trowd CODE_HERE|PROPERTY_HERE|FLAG1_HERE"), std::string::npos);
  EXPECT_EQ(report.find("\\trowd CODE_HERE", report.find("CODE_HERE") + 1), std::string::npos)
      << "no row is copied in a review";
}

// ---------------------------------------------------------------- files

TEST_F(ReportTest, AReadOnlyReportIsOverwritten) {
  test::WriteBytes(files.ReportFile, "old");
  fs::permissions(files.ReportFile, fs::perms::owner_read | fs::perms::group_read);
  ASSERT_TRUE(IsReadOnly(files.ReportFile));
  EXPECT_EQ(Compile("TN_HERE"), "1024");
  EXPECT_TRUE(result);
  EXPECT_FALSE(IsReadOnly(files.ReportFile));
}

TEST_F(ReportTest, AMissingTemplateIsNamedWithItsPathAndTheReportStays) {
  test::WriteBytes(files.ReportFile, "previous report");
  EXPECT_FALSE(CompileReport("lst_uch", true, files, data, table, sheet));
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].kind, TBoxKind::Error);
  EXPECT_EQ(messages.boxes[0].text,
            W("Невозможно прочесть шаблон: ") + PathText(files.PatternsDir / "lst_uch.rtf"));
  EXPECT_EQ(messages.boxes[0].helpContext, 29);
  EXPECT_EQ(test::ReadBytes(files.ReportFile), "previous report");
  EXPECT_TRUE(started.empty());
}

TEST_F(ReportTest, AReportThatCannotBeWrittenStartsNoEditor) {
  fs::create_directories(files.ReportFile);  // a folder where the report should be
  Compile("TN_HERE");
  EXPECT_FALSE(result);
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].text,
            W("Невозможно создать файл отчёта: ") + PathText(files.ReportFile));
  EXPECT_EQ(messages.boxes[0].helpContext, 30);
  EXPECT_TRUE(started.empty());
}

TEST_F(ReportTest, AnEditorThatFailsLeavesTheReportOnDisk) {
  SetProgramStarter([](const fs::path&, const fs::path&) { return TStartResult::ProgramMissing; });
  EXPECT_EQ(Compile("TN_HERE"), "1024");
  EXPECT_FALSE(result);
  ASSERT_EQ(messages.boxes.size(), 1u);
  // No program of the default chain: the message names the report's file.
  EXPECT_EQ(messages.boxes[0].helpContext, 46);
  EXPECT_NE(messages.boxes[0].text.find(PathText(files.ReportFile)), std::string::npos);
}

TEST_F(ReportTest, TheAssessmentInProgressComesFromTheApplicationState) {
  const auto saved = std::make_tuple(PatternsDir, ReportFile, EditorIniFile, WorkerIdent, BossIdent,
                                     Duties, PeriodStart, PeriodEnd, CurrentDate);
  PatternsDir = files.PatternsDir;
  ReportFile = files.ReportFile;
  EditorIniFile = files.EditorIniFile;
  WorkerIdent = Man();
  BossIdent = Woman();
  Duties = {3, "D"};
  PeriodStart = Parts("02", "03", "2004");
  PeriodEnd = Parts("05", "06", "2007");
  CurrentDate = Parts("08", "09", "2010");
  TQualitiesTable savedTable = PropTable;
  PropTable = TQualitiesTable();
  FillTable(PropTable, 2);
  PropTable.Feminine = true;
  sheet = Sheet({1, 2}, {"Q1", "Q2"}, {2, 3});
  test::WriteBytes(files.PatternsDir / "lst.rtf",
                   "TN_HERE|BOSSTN_HERE|EVAL_TEXT_HERE|EVAL3_HERE|SDATA_HERE|EDATA_HERE|DATA|"
                   "TEXT_HERE|BA_HERE|A_HERE|\\trowd CODE_HERE FLAG2_HERE FLAG3_HERE\\row "
                   "\\trowd\\row \\trowd\\row \\trowd\\row");

  const bool compiled = CompileReport("lst", true, sheet);
  const bool feminine = PropTable.Feminine;
  std::tie(PatternsDir, ReportFile, EditorIniFile, WorkerIdent, BossIdent, Duties, PeriodStart,
           PeriodEnd, CurrentDate) = saved;
  PropTable = savedTable;

  EXPECT_TRUE(compiled);
  EXPECT_FALSE(feminine);
  EXPECT_EQ(test::ReadBytes(files.ReportFile),
            "1024|1024|D|+|02/03/2004|05/06/2007|08/09/2010|M1.2 M2.3 |\\u1072\\'e0||"
            "\\trowd 1 + \\row\\trowd 2  +\\row \\trowd\\row \\trowd\\row \\trowd\\row");
  EXPECT_EQ(started, std::vector<fs::path>{files.ReportFile});
}

// ---------------------------------------------------------------- the shipped templates

fs::path ShippedTemplates() {
  const char* source = std::getenv("KADROTCH_SOURCE_DIR");
  const fs::path root = source ? fs::path(source) : fs::path(__FILE__).parent_path() / ".." / "..";
  return root / "data" / "tree" / "DATA" / "PATTERNS" / "KADROTCH";
}

TEST_F(ReportTest, EveryShippedTemplateCompilesWithoutLeftoverPlaceholders) {
  TQualitiesTable shipped;
  FillTable(shipped, 4);
  table = shipped;
  sheet = Sheet({1, 2, 3, 4}, {"Q1", "Q2", "Q3", "Q4"}, {1, 2, 3, 4});
  files.PatternsDir = ShippedTemplates();
  for (const char* name :
       {"o", "o_rec", "o_uch", "o_full", "lst", "lst_rec", "lst_uch", "lst_full"}) {
    for (std::uint8_t sex : {0, 1}) {
      SCOPED_TRACE(std::string(name) + (sex ? " woman" : " man"));
      data.Worker.Sex = sex;
      data.Boss.Sex = 1 - sex;
      ASSERT_TRUE(CompileReport(name, true, files, data, table, sheet));
      const std::string report = test::ReadBytes(files.ReportFile);
      std::string templateText;
      ASSERT_TRUE(ReadFileBytes(files.PatternsDir / (std::string(name) + ".rtf"), templateText));
      EXPECT_NE(templateText.find("\\ansicpg1251"), std::string::npos);
      for (const auto& p : HeaderPlaceholders)
        EXPECT_EQ(report.find(p.Name), std::string::npos) << p.Name;
      for (const auto& p : RowPlaceholders)
        EXPECT_EQ(report.find(p.Name), std::string::npos) << p.Name;
      EXPECT_NE(report.find(EncodeRtfText(W("Иванова Мария Петровна"))), std::string::npos);
      EXPECT_NE(report.find(EncodeRtfText(W("01 февраля 2000"))), std::string::npos);
      const bool sheetKind = name[0] == 'l';
      if (sheetKind) {
        // Header, four qualities, duties, variant, signatures.
        std::size_t rows = 0;
        for (std::size_t at = report.find("\\trowd"); at != std::string::npos;
             at = report.find("\\trowd", at + 1))
          ++rows;
        EXPECT_EQ(rows, 8u);
        EXPECT_NE(report.find("Q4"), std::string::npos);
      } else {
        EXPECT_NE(report.find(sex ? "W1.1 W2.2 W3.3 W4.4 " : "M1.1 M2.2 M3.3 M4.4 "),
                  std::string::npos);
      }
      TReportData literal = data;
      literal.Today = Today();
      literal.GradeText = GradeDescriptions(sheet, table, sex);
      EXPECT_EQ(report, test::StepByStepReport(templateText, sheetKind, 4, literal, sheet,
                                               sheetKind ? 4 : 0));
    }
  }
}

// ---------------------------------------------------------------- against the literal passes

// Templates and values made of placeholder names, their pieces, row markers
// and braces, so that names meet, overlap and hide inside values.
class TRandomReports {
 public:
  explicit TRandomReports(unsigned seed) : rng_(seed) {}

  // A template: pieces, often around a few table rows so that rows are copied.
  std::string Template() {
    std::string out = Text(static_cast<int>(Pick(12)));
    if (Pick(3) != 0) {
      const int rows = static_cast<int>(Pick(5));
      for (int r = 0; r < rows; ++r) out += "\\trowd " + Text(static_cast<int>(Pick(8))) + "\\row ";
    }
    return out + Text(static_cast<int>(Pick(12)));
  }

  std::string Text(int pieces) {
    static const std::vector<std::string> parts = {"A_HERE",
                                                   "BA_HERE",
                                                   "SDATA_HERE",
                                                   "FSDATA_HERE",
                                                   "DATA",
                                                   "CDATA",
                                                   "FDATA",
                                                   "FCDATA",
                                                   "TN_HERE",
                                                   "BOSSTN_HERE",
                                                   "TEXT_HERE",
                                                   "EVAL_TEXT_HERE",
                                                   "WORKPLACE_HERE",
                                                   "NWORKPLACE_HERE",
                                                   "BOSSNWORKPLACE_HERE",
                                                   "CODE_HERE",
                                                   "PROPERTY_HERE",
                                                   "FLAG1_HERE",
                                                   "FLAG4_HERE",
                                                   "EVAL2_HERE",
                                                   "A_",
                                                   "_HERE",
                                                   "HERE",
                                                   "DA",
                                                   "TA",
                                                   "S",
                                                   "F",
                                                   "B",
                                                   "N",
                                                   "BOSS",
                                                   "WORK",
                                                   "\\trowd ",
                                                   "\\row ",
                                                   "\\cell ",
                                                   "{",
                                                   "}",
                                                   " ",
                                                   "x",
                                                   "\\",
                                                   "\xe0",
                                                   "\r\n"};
    std::string out;
    for (int i = 0; i < pieces; ++i) out += parts[Pick(parts.size())];
    return out;
  }

  TReportData Data() {
    TReportData d;
    d.Worker.Nominative = {Short(), Short(), Short()};
    d.Worker.Accusative = {Short(), Short(), Short()};
    d.Worker.Position = Short();
    d.Worker.PositionAccusative = Short();
    d.Worker.PersonnelNumber = Short();
    d.Worker.Sex = static_cast<std::uint8_t>(Pick(2));
    d.Boss.Position = Short();
    d.Boss.PersonnelNumber = Short();
    d.Boss.Sex = static_cast<std::uint8_t>(Pick(2));
    d.Duties = {static_cast<int>(Pick(3)) + 1, Short()};
    d.PeriodStart = Parts("01", "02", "2000");
    d.CurrentDate = Parts("03", "04", "2005");
    d.Today = TDate{2024, 3, 5};
    d.GradeText = Short();
    d.Marks = Pick(4) != 0;
    return d;
  }

  TStringMatrix Sheet(int rows) {
    TStringMatrix sheet(6, rows + 1);
    for (int r = 1; r <= rows; ++r) {
      sheet.SetCell(0, r, std::to_string(r));
      sheet.SetCell(1, r, Short());
      sheet.SetCell(2 + static_cast<int>(Pick(4)), r, "Y");
    }
    return sheet;
  }

  std::size_t Pick(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_);
  }

 private:
  std::string Short() { return Pick(3) == 0 ? std::string() : Text(static_cast<int>(Pick(3))); }
  std::mt19937 rng_;
};

TEST(AssembleReport, GivesExactlyTheTextOfTheLiteralPasses) {
  TRandomReports random(20240305);
  for (int i = 0; i < 3000; ++i) {
    const std::string templateText = random.Template();
    const TReportData data = random.Data();
    const int count = static_cast<int>(random.Pick(6));
    const TStringMatrix sheet = random.Sheet(count);
    const bool evaluationSheet = random.Pick(3) != 0;
    const int minS = static_cast<int>(random.Pick(5));
    const std::string fast =
        AssembleReport(templateText, evaluationSheet, minS, data, sheet, count);
    const std::string literal =
        test::StepByStepReport(templateText, evaluationSheet, minS, data, sheet, count);
    ASSERT_EQ(fast, literal) << "case " << i << "\ntemplate: " << templateText << "\ncount "
                             << count << " row " << minS;
  }
}

}  // namespace
}  // namespace kadrotch
