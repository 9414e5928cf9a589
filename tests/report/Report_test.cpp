/*
 * Tests how a graded assessment becomes an RTF report. EncodeRtfText, the placeholder tables and
 * the template names are checked as plain values. CompileDocumentTest then calls the pure
 * CompileDocument with one fixed assessment and fixed options and compares the exact bytes it
 * returns, covering header placeholders, grade text and table rows. ReportTest writes each
 * template into a temporary PATTERNS folder, fixes today's date and swaps in a recording program
 * starter, so CompileReport's report file, archived copy, messages and editor start can be
 * inspected without running an editor. Finally, the shipped templates and 3000 random templates
 * are each compiled and compared with the step-by-step oracle, StepByStepReport.
 */
#include "report/Report.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "meritsheet/SheetAssessment.h"
#include "meritsheet/SheetGrades.h"
#include "report/DocumentSettings.h"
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

// Both persons share personnel number 1024, department code 07 and the department name, so several
// expected strings below hold "1024" or "07" once for the worker and once for the superior.
// ReportName is set equal to ShortName.
TIdentFile Person(const char* nom, const char* acc, const char* shortName, const char* position,
                  const char* positionAcc, std::uint8_t sex) {
  // Splits the converted text at its first two spaces: the surname ends at the first, the first
  // name at the second, and everything after the second becomes the patronymic. Each name given
  // here therefore needs at least two spaces.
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

// Sex 1 is the one that makes A_HERE write the feminine ending, as
// FeminineEndingsFollowTheSexOfEachPerson shows. Man uses Sex 0, which writes nothing.
TIdentFile Woman() {
  return Person("Иванова Мария Петровна", "Иванову Марию Петровну", "Иванова М.П.", "экономист",
                "экономиста", 1);
}
TIdentFile Man() {
  return Person("Петров Сергей Иванович", "Петрова Сергея Ивановича", "Петров С.И.",
                "начальник отдела", "начальника отдела", 0);
}

// The parts are kept as strings with leading zeros, so the short date placeholders print them as
// they stand, e.g. "01", "02", "2000" give 01/02/2000.
TDateParts Parts(const char* day, const char* month, const char* year) {
  TDateParts parts;
  parts.Day = day;
  parts.Month = month;
  parts.Year = year;
  return parts;
}

// Graded rows: quality numbers[i] named names[i] with grade grades[i] (0 for
// none), their texts telling quality, grade and sex apart: «M2.3» is the
// men's grade 3 of quality 2.
std::vector<TGradedQuality> Graded(const std::vector<int>& numbers,
                                   const std::vector<std::string>& names,
                                   const std::vector<int>& grades) {
  // Each text names its quality number and grade, so an expected string shows which row and which
  // grade were chosen. For example, quality 2 graded 3 gets "M2.3" and "W2.3" in slot index 2.
  std::vector<TGradedQuality> rows;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    TGradedQuality q;
    q.Number = numbers[i];
    q.Name = names[i];
    q.Grade = grades[i];
    // Grades run from 1 to 4 but the text arrays are indexed from 0, so grade g lands in slot g-1.
    for (int g = 1; g <= 4; ++g) {
      const std::string id = std::to_string(numbers[i]) + "." + std::to_string(g);
      q.MenTexts[static_cast<std::size_t>(g - 1)] = "M" + id;
      q.WomenTexts[static_cast<std::size_t>(g - 1)] = "W" + id;
    }
    rows.push_back(q);
  }
  return rows;
}

// A table of `count` qualities, all assessed for job group 0, with the texts
// Graded gives them.
void FillTable(TQualitiesTable& table, int count) {
  // Quality 1 fills index 0 through SetQuality and each later quality is appended with AddQuality,
  // so quality q sits at index q-1. That is the index SetAssessed marks for job group 0.
  for (int q = 1; q <= count; ++q) {
    TManFeature men, women;
    men.Name = "Q" + std::to_string(q);
    women.Name = "q" + std::to_string(q);
    for (int g = 1; g <= 4; ++g) {
      // Unlike Graded's arrays, Grades is indexed by the grade itself (1 to 4), yet the resulting
      // texts match Graded's, so both helpers describe the same qualities.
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

// The merit sheet's grade grid as the window keeps it.
TStringMatrix Sheet(const std::vector<int>& numbers, const std::vector<std::string>& names,
                    const std::vector<int>& grades) {
  // Six columns and one row per quality plus row 0. Column 0 holds the number, column 1 the name,
  // and columns 2 to 5 hold "Y" only where the grade equals column minus one: grade 2 sets column
  // 3, and grade 0 leaves all four "N".
  TStringMatrix sheet(6, static_cast<int>(numbers.size()) + 1);
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    sheet.SetCell(0, row, std::to_string(numbers[i]));
    sheet.SetCell(1, row, names[i]);
    for (int col = 2; col <= 5; ++col) sheet.SetCell(col, row, grades[i] == col - 1 ? "Y" : "N");
  }
  return sheet;
}

// Duties choice 1 puts the "+" into EVAL1_HERE. CurrentDate drives DATA and FDATA, while
// TCompileOptions::Today drives CDATA and FCDATA, which is why two different dates appear in
// HeaderValuesInTheirRtfForm.
TAssessment Assessment() {
  TAssessment a;
  a.Worker = Woman();
  a.Boss = Man();
  a.Duties = {1, W("выполнены полностью")};
  a.PeriodStart = Parts("01", "02", "2000");
  a.PeriodEnd = Parts("31", "12", "2000");
  a.CurrentDate = Parts("15", "01", "2001");
  return a;
}

// The pure compilation: values in, bytes out.
class CompileDocumentTest : public ::testing::Test {
 protected:
  // The document of template text for the template name (its first letter
  // tells the kind).
  std::string Compile(const std::string& templateText, const std::string& name = "o",
                      bool marks = true) {
    // The kind comes from the template name, so "o" variants compile as reviews and "lst" variants
    // as evaluation sheets, which copy and fill table rows.
    options.Kind = KindOfTemplate(name);
    options.Marks = marks;
    return CompileDocument(templateText, data, options);
  }

  TAssessment data = Assessment();
  // Marks are on and the row counted from the end is 4. With SheetTemplate's rows (Head, quality
  // row, Duties, Other, Signatures), the fourth from the end is the quality row.
  TCompileOptions options{TDocumentKind::Review, true, 4, TDate{2024, 3, 5},
                          W("Отдел кадров завода")};
};

// Compiling from files into the report, the archive and the editor.
class ReportTest : public ::testing::Test {
 protected:
  // The date is fixed because archived copies carry it in their names ("2024-03-05"). The starter
  // records each file instead of starting a program, and checks that DefaultEditor is used when no
  // editor settings have been written.
  void SetUp() override {
    fs::create_directories(files.PatternsDir);
    fs::create_directories(files.ReportFile.parent_path());
    fs::create_directories(files.ArchiveDir);
    SetTodayForTests(TDate{2024, 3, 5});
    SetProgramStarter([this](const fs::path& program, const fs::path& file) {
      started.push_back(file);
      EXPECT_EQ(program, fs::path(DefaultEditor()));
      return TStartResult::Started;
    });
  }
  // Both hooks are global, so they are reset here to keep later tests on the real clock and the
  // real program starter.
  void TearDown() override {
    SetProgramStarter(nullptr);
    SetTodayForTests(std::nullopt);
  }

  // Compiles `templateText` saved as name + ".rtf"; the report's bytes.
  std::string Compile(const std::string& templateText, const std::string& name = "o",
                      bool marks = true) {
    // Each call rewrites the template and clears opened, so the checks that follow see only this
    // compilation. The report file is read back even when compilation fails.
    test::WriteBytes(files.PatternsDir / (name + ".rtf"), templateText);
    opened.clear();
    result = messages.Done(CompileReport(name, marks, files, data, &opened));
    return test::ReadBytes(files.ReportFile);
  }

  test::TTempDir dir;
  // The order is patterns folder, report file, editor settings file, archive folder.
  TReportFiles files{dir / "PATTERNS", dir / "REPORTS" / "report.rtf", dir / "editor.ini",
                     dir / "ARCHIVE"};
  TAssessment data = Assessment();
  test::TNoticeLog messages;
  std::vector<fs::path> started;
  fs::path opened;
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
  // test::U turns the input back into UTF-8 so a failure message can be read.
  for (const TCase& c : cases) EXPECT_EQ(EncodeRtfText(c.in), c.out) << test::U(c.in);
}

// Every placeholder name after a given one must not contain it. Otherwise the shorter name,
// replaced first, would eat part of the longer one: were SDATA_HERE searched before FSDATA_HERE,
// the latter would leave its "F" before a short date.
TEST(HeaderPlaceholders, LongerNamesStandBeforeTheNamesTheyHold) {
  for (std::size_t i = 0; i < HeaderPlaceholders.size(); ++i)
    for (std::size_t j = i + 1; j < HeaderPlaceholders.size(); ++j)
      EXPECT_EQ(HeaderPlaceholders[j].Name.find(HeaderPlaceholders[i].Name), std::string::npos)
          << HeaderPlaceholders[j].Name << " holds " << HeaderPlaceholders[i].Name
          << " and is searched after it";
  // DATA sits inside SDATA_HERE, FDATA, CDATA and others, so it has to be searched last.
  EXPECT_EQ(HeaderPlaceholders.back().Name, "DATA");
  EXPECT_EQ(RowPlaceholders.front().Name, "CODE_HERE");
  EXPECT_EQ(RowPlaceholders.back().Name, "FLAG4_HERE");
}

// The name is "o" for a review or "lst" for an evaluation sheet, with "_full" for both optional
// parts, "_rec" or "_uch" for one, and nothing for neither. KindOfTemplate must map each name back
// to its kind.
TEST(TemplateName, FollowsTheKindAndTheParts) {
  struct TCase {
    TDocumentKind kind;
    bool recommendations, participation;
    const char* name;
  };
  const std::vector<TCase> cases = {
      {TDocumentKind::Review, false, false, "o"},
      {TDocumentKind::Review, true, true, "o_full"},
      {TDocumentKind::Review, true, false, "o_rec"},
      {TDocumentKind::Review, false, true, "o_uch"},
      {TDocumentKind::EvaluationSheet, false, false, "lst"},
      {TDocumentKind::EvaluationSheet, true, true, "lst_full"},
      {TDocumentKind::EvaluationSheet, true, false, "lst_rec"},
      {TDocumentKind::EvaluationSheet, false, true, "lst_uch"},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(TemplateName(c.kind, c.recommendations, c.participation), c.name);
    EXPECT_EQ(KindOfTemplate(c.name), c.kind) << c.name;
  }
}

// ---------------------------------------------------------------- the passes

TEST_F(CompileDocumentTest, ATemplateWithoutPlaceholdersIsCopiedByteForByte) {
  // All 256 byte values, braces and backslash included, pass through unchanged while no
  // placeholder name occurs. An empty template gives an empty report.
  std::string text = "{\\rtf1\\ansi\\ansicpg1251 \\'e0{\\b x}\\par\r\n}";
  for (int b = 0; b < 256; ++b) text.push_back(static_cast<char>(b));
  EXPECT_EQ(Compile(text), text);
  EXPECT_EQ(Compile(""), "");
}

TEST_F(CompileDocumentTest, EveryOccurrenceIsReplacedOnePerPass) {
  // A pass replaces the first remaining occurrence of each name, and passes repeat while any
  // replacement happens, so three occurrences take three passes.
  EXPECT_EQ(Compile("TN_HERE, TN_HERE, TN_HERE; DATA DATA DATA"),
            "1024, 1024, 1024; 15/01/2001 15/01/2001 15/01/2001");
}

TEST_F(CompileDocumentTest, HeaderValuesInTheirRtfForm) {
  // Choice 3 puts the "+" into EVAL3_HERE and leaves EVAL1 and EVAL2 empty. The braces and
  // backslash in the department name check that values are escaped.
  data.Duties = {3, W("не выполнены")};
  data.Worker.DepartmentName = W("Цех {№ 2} \\ склад");
  const std::string text =
      "[NOMIDENT_HERE|ACCIDENT_HERE|NOMSIDENT_HERE|ACCSIDENT_HERE|WORKPLACE_HERE|"
      "NWORKPLACE_HERE|WORKCODE_HERE|WORKFULLNAME_HERE|TN_HERE|EVAL_TEXT_HERE|EVAL1_HERE|"
      "EVAL2_HERE|EVAL3_HERE|FSDATA_HERE|FEDATA_HERE|SDATA_HERE|EDATA_HERE|FCDATA|CDATA|FDATA|"
      "DATA|PROGNAME_HERE|VERSION_HERE|AUTHOR_HERE|BOSSNIDENT_HERE|BOSSAIDENT_HERE|"
      "BOSSNSIDENT_HERE|BOSSNAME_HERE|BOSSWORKPLACE_HERE|BOSSNWORKPLACE_HERE|BOSSTN_HERE|"
      "BOSSWORKCODE_HERE|BOSSWORKFNAME_HERE|BA_HERE|A_HERE|CBOSSWORKPLACE_HERE]";
  auto e = [](const char* utf8) { return EncodeRtfText(W(utf8)); };
  // Read left to right, FCDATA and CDATA take options.Today (05/03/2024) while FDATA and DATA take
  // CurrentDate (15/01/2001). BA_HERE is empty for the male superior and A_HERE gives the feminine
  // ending for the worker.
  const std::string expected =
      "[" + e("Иванова Мария Петровна") + "|" + e("Иванову Марию Петровну") + "|" +
      e("Иванова М.П.") + "|" + e("Иванова М.П.") + "|" + e("экономист") + "|" + e("экономиста") +
      "|07|" + e("Цех {№ 2} \\ склад") + "|1024|" + e("не выполнены") + "|||+|" +
      e("01 февраля 2000") + "|" + e("31 декабря 2000") + "|01/02/2000|31/12/2000|" +
      e("05 марта 2024") + "|05/03/2024|" + e("15 января 2001") + "|15/01/2001|kadrotch.exe|" +
      "1.1.0.2|" + e("Отдел кадров завода") + "|" + e("Петров Сергей Иванович") + "|" +
      e("Петрова Сергея Ивановича") + "|" + e("Петров С.И.") + "|" + e("Петров С.И.") + "|" +
      e("начальник отдела") + "|" + e("начальника отдела") + "|1024|07|" +
      e("Планово-экономический отдел") + "||" + e("а") + "|" + e("Начальник отдела") + "]";
  EXPECT_EQ(Compile(text), expected);
  // Confirms that the escaped brace from the department name really is in the expected text, so
  // the comparison above covers escaping.
  EXPECT_NE(expected.find("\\'7b"), std::string::npos);
  // The default author line must not be empty; the ReportTest tests use it when no settings file
  // exists.
  EXPECT_FALSE(BuildAuthorLine().empty());
}

// Only a lowercase first letter changes, whether Cyrillic (ё included) or Latin. A capital, a
// digit or an empty position is left as it was.
TEST_F(CompileDocumentTest, APositionOpeningASignatureLineIsCapitalised) {
  struct TCase {
    const char* position;
    const char* shown;
  };
  const std::vector<TCase> cases = {
      {"начальник отдела", "Начальник отдела"},
      {"ёлочный мастер", "Ёлочный мастер"},
      {"director", "Director"},
      {"Главный инженер", "Главный инженер"},
      {"1-й заместитель", "1-й заместитель"},
      {"", ""},
  };
  for (const TCase& c : cases) {
    data.Boss.Position = W(c.position);
    // CBOSSWORKPLACE_HERE gets the capitalised form and BOSSWORKPLACE_HERE the position exactly as
    // entered.
    EXPECT_EQ(Compile("CBOSSWORKPLACE_HERE|BOSSWORKPLACE_HERE"),
              EncodeRtfText(W(c.shown)) + "|" + EncodeRtfText(W(c.position)))
        << c.position;
  }
}

TEST_F(CompileDocumentTest, ASuperiorNeverEnteredLeavesEveryBossValueEmpty) {
  // With an empty person, each full-name placeholder gives two spaces, the separators between
  // three empty parts, and every other superior value is empty.
  data.Boss = TIdentFile{};
  EXPECT_EQ(Compile("[BOSSNWORKPLACE_HERE|BOSSWORKPLACE_HERE|BOSSWORKFNAME_HERE|"
                    "BOSSWORKCODE_HERE|BOSSNSIDENT_HERE|BOSSAIDENT_HERE|BOSSNIDENT_HERE|"
                    "BOSSNAME_HERE|BOSSTN_HERE|BA_HERE]"),
            "[|||||  |  |||]");
}

TEST_F(CompileDocumentTest, FeminineEndingsFollowTheSexOfEachPerson) {
  const std::string text = W("работалA_HERE, проверилBA_HERE");
  EXPECT_EQ(Compile(text), W("работал") + "\\u1072\\'e0" + W(", проверил"));
  data.Worker.Sex = 0;
  data.Boss.Sex = 1;
  EXPECT_EQ(Compile(text), W("работал, проверил") + "\\u1072\\'e0");
}

TEST_F(CompileDocumentTest, TheShorterNameMatchesInsideALaterCopyOfALongerOne) {
  // As the passes go: the first pass puts the start date in, then "A_HERE"
  // is found at the end of the second "SDATA_HERE"; the second pass removes
  // the real "A_HERE".
  data.Worker.Sex = 0;
  // Both copies of SDATA_HERE lose their match in the first pass: one to the date and one to the
  // A_HERE removal. The space before the real A_HERE stays in the result.
  EXPECT_EQ(Compile("SDATA_HERE SDATA_HERE A_HERE"), "01/02/2000 SDAT ");
}

TEST_F(CompileDocumentTest, InsertedTextIsNeverPartOfAMatch) {
  data.Worker.Sex = 0;
  // A value holding placeholder names stays as it is, and the passes end.
  data.Worker.Nominative.Surname = "TN_HERE";
  data.Worker.Position = "A_HERE";
  // The surname "TN_HERE" and the position "A_HERE" are inserted text, so the later search for
  // those names skips them. Only the template's own TN_HERE becomes 1024.
  EXPECT_EQ(Compile("NOMIDENT_HERE / WORKPLACE_HERE / TN_HERE"),
            "TN_HERE " + EncodeRtfText(W("Мария Петровна")) + " / A_HERE / 1024");
  // Inserted text and the template beside it never make a name together...
  data.Worker.Position = "B";
  // The inserted "B" followed by the template's "A_HERE" spells BA_HERE, which must not match.
  // A_HERE alone is removed because the worker is a man.
  EXPECT_EQ(Compile("WORKPLACE_HEREA_HERE"), "B");
  // ...but a removal without text joins the template bytes on both sides.
  EXPECT_EQ(Compile("<DAA_HERETA>"), "<15/01/2001>");
  data.Worker.Sex = 1;
  // For a woman the inserted "а" stands between DA and TA, so no DATA forms and both pieces stay.
  EXPECT_EQ(Compile("<DAA_HERETA>"), "<DA\\u1072\\'e0TA>");
}

// ---------------------------------------------------------------- the grade text

TEST_F(CompileDocumentTest, EveryDescriptionEndsAsASentence) {
  struct TCase {
    const char* text;
    const char* written;
  };
  // A description that does not already end in ".", "?", "!" or "…", or in a closing quote right
  // after a period, gets ". ". One that does gets only a space. Empty and blank descriptions add
  // nothing.
  const std::vector<TCase> cases = {
      {"Исполнителен", "Исполнителен. "},
      {"Исполнителен.", "Исполнителен. "},
      {"Исполнителен. ", "Исполнителен. "},
      {"Справится ли?", "Справится ли? "},
      {"Лидер!", "Лидер! "},
      {"Старается…", "Старается… "},
      {"Старается...", "Старается... "},
      {"Его называют «лидером»", "Его называют «лидером». "},
      {"Так и сказал: «Сделаю.»", "Так и сказал: «Сделаю.» "},
      {"Работает (по графику)", "Работает (по графику). "},
      {"", ""},
      {"   ", ""},
  };
  for (const TCase& c : cases) {
    data.Qualities = Graded({1}, {"Q1"}, {2});
    // The worker is a woman, so grade 2 reads the second women's text, at index 1.
    data.Qualities[0].WomenTexts[1] = W(c.text);
    EXPECT_EQ(GradeText(data), W(c.written)) << c.text;
  }
}

TEST_F(CompileDocumentTest, TheGradeTextFollowsTheSheetAndTheSex) {
  // Rows are written in sheet order, not number order, and Q2's grade 0 writes nothing: "W4.3.
  // W1.1. W7.4. ". Without qualities the text is empty.
  data.Qualities = Graded({4, 1, 2, 7}, {"Q4", "Q1", "Q2", "Q7"}, {3, 1, 0, 4});
  EXPECT_EQ(Compile("<TEXT_HERE>"), "<W4.3. W1.1. W7.4. >");
  data.Worker.Sex = 0;
  EXPECT_EQ(Compile("<TEXT_HERE>"), "<M4.3. M1.1. M7.4. >");
  data.Qualities.clear();
  EXPECT_EQ(Compile("<TEXT_HERE>"), "<>");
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

// A_HERE at the end of the quality row is a header placeholder. It is therefore filled in every
// copy of the row, and the template's "|" before it stays.
std::string QualityRow(const std::string& cells) {
  return "\\trowd " + cells + "|\\u1072\\'e0\\cell\\row";
}

// Only the quality row varies. "Other CODE_HERE" keeps its placeholder because each quality takes
// the first unfilled CODE_HERE, which lies in an earlier copy of the quality row.
std::string SheetReport(const std::string& head, const std::string& rows) {
  return "{\\rtf1 " + head + "\r\n\\trowd Head\\cell\\row\r\n" + rows +
         "\r\n\\trowd Duties\\cell\\row\r\n\\trowd Other CODE_HERE\\cell\\row\r\n"
         "\\trowd Signatures\\cell\\row\r\n}";
}

TEST_F(CompileDocumentTest, TheQualityRowStandsOncePerQualityFilledInSheetOrder) {
  // Five qualities make four copies of the quality row. Grade g puts "+" under FLAGg, so quality
  // 5's grade 4 fills the last flag column. The name "{Q6}" checks escaping inside a row.
  data.Qualities =
      Graded({1, 3, 4, 5, 6}, {"Q1", "Q3", W("Честность"), "Q5", "{Q6}"}, {1, 2, 3, 4, 2});
  // Duties choice 1 gives the caption and a "+" in the first of the three marks.
  const std::string head = EncodeRtfText(W("выполнены полностью")) + " [+||]";
  const std::string rows = QualityRow("1|Q1|+|||") + QualityRow("3|Q3||+||") +
                           QualityRow("4|" + EncodeRtfText(W("Честность")) + "|||+|") +
                           QualityRow("5|Q5||||+") + QualityRow("6|\\'7bQ6\\'7d||+||");
  EXPECT_EQ(Compile(SheetTemplate, "lst"), SheetReport(head, rows));

  // A blank form: no mark anywhere, every other value still there.
  const std::string blankRows = QualityRow("1|Q1||||") + QualityRow("3|Q3||||") +
                                QualityRow("4|" + EncodeRtfText(W("Честность")) + "||||") +
                                QualityRow("5|Q5||||") + QualityRow("6|\\'7bQ6\\'7d||||");
  // With marks off, neither the grade flags nor the duties marks are written, though numbers,
  // names and the caption are. "lst_rec" still counts as an evaluation sheet.
  EXPECT_EQ(Compile(SheetTemplate, "lst_rec", false),
            SheetReport(EncodeRtfText(W("выполнены полностью")) + " [||]", blankRows));
}

TEST_F(CompileDocumentTest, TheDutiesMarkFollowsTheChoice) {
  data.Qualities = Graded({1}, {"Q1"}, {3});
  data.Duties = {2, W("выполнены не полностью")};
  // Duties choice 2 moves the "+" to the middle mark and grade 3 to the third flag column.
  EXPECT_EQ(
      Compile(SheetTemplate, "lst"),
      SheetReport(EncodeRtfText(W("выполнены не полностью")) + " [|+|]", QualityRow("1|Q1|||+|")));
}

TEST_F(CompileDocumentTest, WithoutQualitiesTheRowKeepsItsPlaceholders) {
  data.Qualities.clear();
  // With no quality the row is neither copied nor filled. Its A_HERE, a header placeholder, is
  // still replaced.
  EXPECT_EQ(Compile(SheetTemplate, "lst"),
            SheetReport(EncodeRtfText(W("выполнены полностью")) + " [+||]",
                        QualityRow("CODE_HERE|PROPERTY_HERE|FLAG1_HERE|FLAG2_HERE|FLAG3_HERE|"
                                   "FLAG4_HERE")));
}

TEST_F(CompileDocumentTest, TheRowNumberFromTheEndIsAnOption) {
  data.Qualities = Graded({1, 2}, {"Q1", "Q2"}, {1, 2});
  // A row count of 2 makes "Other CODE_HERE", the second row from the end, the one that is copied.
  options.MinSIncluding = 2;
  // The second row from the end, "Other CODE_HERE", stands twice; the rows
  // are filled in document order, so the quality row takes the first quality
  // and the first copy of "Other" the second quality's number.
  const std::string report = Compile(SheetTemplate, "lst");
  EXPECT_NE(report.find(QualityRow("1|Q1|+|||")), std::string::npos) << report;
  EXPECT_NE(report.find("\\trowd Other 2\\cell\\row\\trowd Other CODE_HERE\\cell\\row\r\n"),
            std::string::npos)
      << report;
}

TEST_F(CompileDocumentTest, AReviewKeepsRowPlaceholders) {
  data.Qualities = Graded({1, 2}, {"Q1", "Q2"}, {1, 2});
  // A review never copies or fills rows, even from a template holding a quality row, so its row
  // placeholders remain exactly once.
  const std::string report = Compile(SheetTemplate, "o_full");
  EXPECT_NE(report.find("\\trowd CODE_HERE|PROPERTY_HERE|FLAG1_HERE"), std::string::npos);
  EXPECT_EQ(report.find("\\trowd CODE_HERE", report.find("CODE_HERE") + 1), std::string::npos)
      << "no row is copied in a review";
}

// ---------------------------------------------------------------- files

TEST_F(ReportTest, TheReportAndItsArchivedCopyHoldTheDocumentAndTheCopyIsOpened) {
  // The default template "o" makes the copy an "Отзыв". The archive name joins the worker's report
  // name, the document word and today's date.
  data.Qualities = Graded({1}, {"Q1"}, {2});
  const std::string document = Compile("TN_HERE TEXT_HERE");
  EXPECT_EQ(document, "1024 W1.2. ");
  EXPECT_TRUE(result);
  const fs::path first = files.ArchiveDir / "Иванова М.П. — Отзыв — 2024-03-05.rtf";
  EXPECT_EQ(opened, first);
  EXPECT_EQ(test::ReadBytes(first), document);
  EXPECT_EQ(started, std::vector<fs::path>{first});

  // The same document again opens the archived copy; a changed one of the
  // day keeps the first and takes the next number.
  Compile("TN_HERE", "lst");
  const fs::path sheet = files.ArchiveDir / "Иванова М.П. — Оценочный лист — 2024-03-05.rtf";
  Compile("TN_HERE", "lst");
  EXPECT_EQ(opened, sheet);
  // Different bytes on the same day keep the earlier copy and take the name with "(2)". The report
  // file always holds the latest compilation.
  Compile("TN_HERE.", "lst");
  const fs::path second = files.ArchiveDir / "Иванова М.П. — Оценочный лист — 2024-03-05 (2).rtf";
  EXPECT_EQ(opened, second);
  EXPECT_EQ(test::ReadBytes(first), document);
  EXPECT_EQ(test::ReadBytes(sheet), "1024");
  EXPECT_EQ(test::ReadBytes(second), "1024.");
  EXPECT_EQ(test::ReadBytes(files.ReportFile), "1024.");
  EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(ReportTest, TheSettingsGiveTheRowNumberAndTheAuthorLine) {
  // The template has only two rows, so the fourth from the end does not exist and nothing is
  // copied. Its two CODE_HERE placeholders simply take numbers 1 and 2.
  data.Qualities = Graded({1, 2}, {"Q1", "Q2"}, {1, 2});
  // Without settings the fourth row from the end is repeated: here none.
  const std::string sheetTemplate = "AUTHOR_HERE \\trowd A CODE_HERE\\row\\trowd B CODE_HERE\\row";
  EXPECT_EQ(Compile(sheetTemplate, "lst"),
            EncodeRtfText(BuildAuthorLine()) + " \\trowd A 1\\row\\trowd B 2\\row");
  // Settings naming row 2 make row "A" the one copied. Both qualities fill copies of "A", and "B"
  // keeps its CODE_HERE.
  WriteEditorSettings(files.EditorIniFile, DefaultEditor(), 2);
  // An author line written to the settings file replaces BuildAuthorLine's default in AUTHOR_HERE.
  WriteAuthorLine(files.EditorIniFile, W("ООО «Ромашка»"));
  EXPECT_EQ(ReadAuthorLine(files.EditorIniFile), W("ООО «Ромашка»"));
  EXPECT_EQ(Compile(sheetTemplate, "lst"),
            EncodeRtfText(W("ООО «Ромашка»")) +
                " \\trowd A 1\\row\\trowd A 2\\row\\trowd B CODE_HERE\\row");
}

TEST_F(ReportTest, WithoutAnArchiveTheReportItselfIsOpened) {
  // An empty archive path means no copy is made, and the editor gets the report file itself.
  files.ArchiveDir.clear();
  EXPECT_EQ(Compile("TN_HERE"), "1024");
  EXPECT_EQ(opened, files.ReportFile);
  EXPECT_EQ(started, std::vector<fs::path>{files.ReportFile});
}

TEST_F(ReportTest, AReadOnlyReportIsOverwritten) {
  test::WriteBytes(files.ReportFile, "old");
  // Leaving only read permissions makes the old report read-only. The compilation must still
  // replace it and leave it writable.
  fs::permissions(files.ReportFile, fs::perms::owner_read | fs::perms::group_read);
  ASSERT_TRUE(IsReadOnly(files.ReportFile));
  EXPECT_EQ(Compile("TN_HERE"), "1024");
  EXPECT_TRUE(result);
  EXPECT_FALSE(IsReadOnly(files.ReportFile));
}

TEST_F(ReportTest, AMissingTemplateIsNamedWithItsPathAndTheReportStays) {
  test::WriteBytes(files.ReportFile, "previous report");
  // Reading the template fails before anything is written, so the old report stays, the archive
  // stays empty and no program starts.
  EXPECT_FALSE(messages.Done(CompileReport("lst_uch", true, files, data)));
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].kind, TBoxKind::Error);
  EXPECT_EQ(messages.boxes[0].text,
            W("Невозможно прочесть шаблон: ") + PathText(files.PatternsDir / "lst_uch.rtf"));
  EXPECT_EQ(messages.boxes[0].helpContext, 29);
  EXPECT_EQ(test::ReadBytes(files.ReportFile), "previous report");
  EXPECT_TRUE(fs::is_empty(files.ArchiveDir));
  EXPECT_TRUE(started.empty());
}

TEST_F(ReportTest, AReportOrACopyThatCannotBeWrittenStartsNoEditor) {
  // A folder at the report's path makes writing the report fail.
  fs::create_directories(files.ReportFile);  // a folder where the report should be
  Compile("TN_HERE");
  EXPECT_FALSE(result);
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].text,
            W("Невозможно создать файл отчёта: ") + PathText(files.ReportFile));
  EXPECT_EQ(messages.boxes[0].helpContext, 30);
  EXPECT_TRUE(started.empty());

  fs::remove(files.ReportFile);
  messages.boxes.clear();
  // A missing archive folder makes writing the copy fail. The message names the copy's path, and
  // again no editor starts.
  files.ArchiveDir = dir / "no such folder";
  Compile("TN_HERE");
  EXPECT_FALSE(result);
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].text,
            W("Невозможно создать файл отчёта: ") +
                PathText(files.ArchiveDir / "Иванова М.П. — Отзыв — 2024-03-05.rtf"));
  EXPECT_TRUE(started.empty());
}

TEST_F(ReportTest, AnEditorThatFailsLeavesTheReportOnDisk) {
  // The starter reports ProgramMissing, so the compilation returns false and gives one message
  // box. Both files were written before the start attempt.
  SetProgramStarter([](const fs::path&, const fs::path&) { return TStartResult::ProgramMissing; });
  EXPECT_EQ(Compile("TN_HERE"), "1024");
  EXPECT_FALSE(result);
  ASSERT_EQ(messages.boxes.size(), 1u);
  // No program of the default chain: the message names the document that was
  // to be opened, the archived copy, and both files stay on disk.
  EXPECT_EQ(messages.boxes[0].helpContext, 46);
  const fs::path archived = files.ArchiveDir / "Иванова М.П. — Отзыв — 2024-03-05.rtf";
  EXPECT_NE(messages.boxes[0].text.find(PathText(archived)), std::string::npos)
      << messages.boxes[0].text;
  EXPECT_TRUE(fs::exists(archived));
  EXPECT_TRUE(fs::exists(files.ReportFile));
}

TEST_F(ReportTest, TheSheetsAssessmentIsCompiledWithItsParticulars) {
  // The worker is a man and the superior a woman, so A_HERE is empty and BA_HERE gives "а".
  // SheetAssessment takes the grades from the sheet and the texts from the table, giving "M1.2.
  // M2.3. ".
  TParticulars p;
  p.Worker = Man();
  p.Boss = Woman();
  p.Duties = {3, "D"};
  p.PeriodStart = Parts("02", "03", "2004");
  p.PeriodEnd = Parts("05", "06", "2007");
  p.CurrentDate = Parts("08", "09", "2010");
  TQualitiesTable table;
  FillTable(table, 2);
  const TStringMatrix sheet = Sheet({1, 2}, {"Q1", "Q2"}, {2, 3});
  // The quality row is fourth from the end, before three bare rows, and is copied once. Grade 2
  // marks only FLAG2 in the first copy ("1 + ") and grade 3 only FLAG3 in the second ("2  +").
  test::WriteBytes(files.PatternsDir / "lst.rtf",
                   "TN_HERE|BOSSTN_HERE|EVAL_TEXT_HERE|EVAL3_HERE|SDATA_HERE|EDATA_HERE|DATA|"
                   "TEXT_HERE|BA_HERE|A_HERE|\\trowd CODE_HERE FLAG2_HERE FLAG3_HERE\\row "
                   "\\trowd\\row \\trowd\\row \\trowd\\row");

  fs::path last;
  const bool compiled = messages.Done(CompileReport(
      "lst", true, files, SheetAssessment(sheet, table, p.Worker.JobGroup, p), &last));

  EXPECT_TRUE(compiled);
  EXPECT_EQ(test::ReadBytes(files.ReportFile),
            "1024|1024|D|+|02/03/2004|05/06/2007|08/09/2010|M1.2. M2.3. |\\u1072\\'e0||"
            "\\trowd 1 + \\row\\trowd 2  +\\row \\trowd\\row \\trowd\\row \\trowd\\row");
  EXPECT_EQ(last, files.ArchiveDir / "Петров С.И. — Оценочный лист — 2024-03-05.rtf");
  EXPECT_EQ(started, std::vector<fs::path>{last});
}

// ---------------------------------------------------------------- the shipped templates

fs::path ShippedTemplates() {
  // KADROTCH_SOURCE_DIR takes precedence. Otherwise the path is taken two folders above this
  // source file.
  const char* source = std::getenv("KADROTCH_SOURCE_DIR");
  const fs::path root = source ? fs::path(source) : fs::path(__FILE__).parent_path() / ".." / "..";
  return root / "data" / "tree" / "DATA" / "PATTERNS" / "KADROTCH";
}

TEST_F(CompileDocumentTest, EveryShippedTemplateCompilesWithoutLeftoverPlaceholders) {
  // Grades 1 to 4 put a mark in each flag column at least once.
  data.Qualities = Graded({1, 2, 3, 4}, {"Q1", "Q2", "Q3", "Q4"}, {1, 2, 3, 4});
  for (const char* name :
       {"o", "o_rec", "o_uch", "o_full", "lst", "lst_rec", "lst_uch", "lst_full"}) {
    for (std::uint8_t sex : {0, 1}) {
      SCOPED_TRACE(std::string(name) + (sex ? " woman" : " man"));
      data.Worker.Sex = sex;
      // The superior is always of the other sex, so both A_HERE and BA_HERE get each ending across
      // the two runs.
      data.Boss.Sex = 1 - sex;
      std::string templateText;
      ASSERT_TRUE(ReadFileBytes(ShippedTemplates() / (std::string(name) + ".rtf"), templateText));
      const std::string report = Compile(templateText, name);
      // The shipped templates declare the 1251 code page, which the \'hh fallbacks of
      // EncodeRtfText are written in.
      EXPECT_NE(templateText.find("\\ansicpg1251"), std::string::npos);
      for (const auto& p : HeaderPlaceholders)
        EXPECT_EQ(report.find(p.Name), std::string::npos) << p.Name;
      for (const auto& p : RowPlaceholders)
        EXPECT_EQ(report.find(p.Name), std::string::npos) << p.Name;
      EXPECT_NE(report.find(EncodeRtfText(W("Иванова Мария Петровна"))), std::string::npos);
      EXPECT_NE(report.find(EncodeRtfText(W("01 февраля 2000"))), std::string::npos);
      // The superior's position opens a signature line, capitalised.
      EXPECT_NE(report.find(EncodeRtfText(W("Начальник отдела"))), std::string::npos);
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
        EXPECT_NE(report.find(sex ? "W1.1. W2.2. W3.3. W4.4. " : "M1.1. M2.2. M3.3. M4.4. "),
                  std::string::npos);
      }
      // The fast compilation must match the literal passes byte for byte. Reviews pass a count of
      // 0, so the oracle copies no rows for them.
      EXPECT_EQ(report,
                test::StepByStepReport(templateText, sheetKind, 4, ReportDataOf(data, options),
                                       SheetOfAssessment(data), sheetKind ? 4 : 0));
    }
  }
}

// The signature block of a review never stands alone on a page: it is kept
// with the last paragraph before it, and the word processor only keeps it
// there while every paragraph down to the last line says so. Nothing above
// that paragraph is tied to it (a heading only to its own text), so a long
// part may break over the page instead of leaving the page above half empty.
TEST(ShippedTemplates, TheSignatureBlockIsKeptWithTheLastParagraphBeforeIt) {
  for (const char* name : {"o", "o_rec", "o_uch", "o_full"}) {
    SCOPED_TRACE(name);
    std::string text;
    ASSERT_TRUE(ReadFileBytes(ShippedTemplates() / (std::string(name) + ".rtf"), text));
    std::vector<std::string> paragraphs;
    // Each paragraph runs from one "\pard" to the next; the last runs to the end of the text.
    // Bytes before the first "\pard" belong to none.
    for (std::size_t at = text.find("\\pard"); at != std::string::npos;) {
      const std::size_t next = text.find("\\pard", at + 1);
      paragraphs.push_back(text.substr(at, next - at));
      at = next;
    }
    // block is the first paragraph holding the signature caption, or the paragraph count if none
    // does.
    std::size_t block = 0;
    while (block < paragraphs.size() &&
           paragraphs[block].find(W("Отзыв составил")) == std::string::npos)
      ++block;
    // At least two paragraphs must come before the signature block, so there is a paragraph for it
    // to be kept with and one above that is checked for being untied.
    ASSERT_GT(block, 1u) << "no signature block after a paragraph";
    ASSERT_LT(block, paragraphs.size());
    // From the paragraph before the block through the next to last one, each must carry \keepn.
    // The final paragraph needs none.
    for (std::size_t i = block - 1; i + 1 < paragraphs.size(); ++i)
      EXPECT_NE(paragraphs[i].find("\\keepn"), std::string::npos) << test::U(paragraphs[i]);
    for (std::size_t i = 0; i + 1 < block; ++i) {
      // A heading is recognised by "\qc\sb240". Above the block only headings may carry \keepn,
      // and each heading must.
      const bool heading = paragraphs[i].find("\\qc\\sb240") != std::string::npos;
      EXPECT_EQ(paragraphs[i].find("\\keepn") != std::string::npos, heading)
          << test::U(paragraphs[i]);
    }
  }
}

// ---------------------------------------------------------------- against the literal passes

// Templates and values made of placeholder names, their pieces, row markers
// and braces, so that names meet, overlap and hide inside values.
class TRandomReports {
 public:
  // A fixed seed makes each run produce the same 3000 cases on the same standard library, so a
  // reported case number can be found again.
  explicit TRandomReports(unsigned seed) : rng_(seed) {}

  // A template: pieces, often around a few table rows so that rows are copied.
  std::string Template() {
    // Random text surrounds the rows. In two cases of three, up to four "\trowd … \row " rows are
    // added, so row copying is exercised at various row counts.
    std::string out = Text(static_cast<int>(Pick(12)));
    if (Pick(3) != 0) {
      const int rows = static_cast<int>(Pick(5));
      for (int r = 0; r < rows; ++r) out += "\\trowd " + Text(static_cast<int>(Pick(8))) + "\\row ";
    }
    return out + Text(static_cast<int>(Pick(12)));
  }

  std::string Text(int pieces) {
    // Besides whole names, the pieces include fragments such as "DA", "TA", "A_" and "HERE" that
    // only form a name when joined, or when a removal brings them together, plus row markers and
    // RTF specials.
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

  // Quality numbers are drawn from 1 to 40 and may repeat. Grade 0 leaves a quality ungraded.
  // Every text is random and may be empty.
  TAssessment Assessment(int rows) {
    TAssessment a;
    a.Worker.Nominative = {Short(), Short(), Short()};
    a.Worker.Accusative = {Short(), Short(), Short()};
    a.Worker.Position = Short();
    a.Worker.PositionAccusative = Short();
    a.Worker.PersonnelNumber = Short();
    a.Worker.Sex = static_cast<std::uint8_t>(Pick(2));
    a.Boss.Position = Short();
    a.Boss.PersonnelNumber = Short();
    a.Boss.Sex = static_cast<std::uint8_t>(Pick(2));
    // The duties choice is always 1, 2 or 3.
    a.Duties = {static_cast<int>(Pick(3)) + 1, Short()};
    a.PeriodStart = Parts("01", "02", "2000");
    a.CurrentDate = Parts("03", "04", "2005");
    for (int r = 1; r <= rows; ++r) {
      TGradedQuality q;
      q.Number = static_cast<int>(Pick(40)) + 1;
      q.Name = Short();
      q.Grade = static_cast<int>(Pick(5));
      for (auto* texts : {&q.MenTexts, &q.WomenTexts})
        for (std::string& text : *texts) text = Short();
      a.Qualities.push_back(q);
    }
    return a;
  }

  TCompileOptions Options() {
    TCompileOptions o;
    // Two templates in three compile as evaluation sheets, marks are on three times in four, and
    // the row from the end ranges over 0 to 4.
    o.Kind = Pick(3) != 0 ? TDocumentKind::EvaluationSheet : TDocumentKind::Review;
    o.Marks = Pick(4) != 0;
    o.MinSIncluding = static_cast<int>(Pick(5));
    o.Today = TDate{2024, 3, 5};
    o.AuthorLine = Short();
    return o;
  }

  // Returns a uniform value from 0 to n-1, so n must be at least 1.
  std::size_t Pick(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_);
  }

 private:
  // Empty one time in three; otherwise zero to two pieces, so a value can still come out empty.
  std::string Short() { return Pick(3) == 0 ? std::string() : Text(static_cast<int>(Pick(3))); }
  std::mt19937 rng_;
};

TEST(CompileDocument, GivesExactlyTheTextOfTheLiteralPasses) {
  TRandomReports random(20240305);
  // ASSERT_EQ stops at the first mismatch and prints the case number, the template, the count and
  // the row used.
  for (int i = 0; i < 3000; ++i) {
    const std::string templateText = random.Template();
    // Zero to five qualities, so the no-quality case is included.
    const int count = static_cast<int>(random.Pick(6));
    const TAssessment assessment = random.Assessment(count);
    const TCompileOptions options = random.Options();
    const bool evaluationSheet = options.Kind == TDocumentKind::EvaluationSheet;
    const std::string fast = CompileDocument(templateText, assessment, options);
    // Only evaluation sheets pass their quality count, matching CompileDocument, which copies no
    // rows for a review.
    const std::string literal = test::StepByStepReport(
        templateText, evaluationSheet, options.MinSIncluding, ReportDataOf(assessment, options),
        SheetOfAssessment(assessment), evaluationSheet ? count : 0);
    ASSERT_EQ(fast, literal) << "case " << i << "\ntemplate: " << templateText << "\ncount "
                             << count << " row " << options.MinSIncluding;
  }
}

}  // namespace
}  // namespace kadrotch

namespace kadrotch {
namespace {

// A file saved before the document kind dialog was opened holds the choice
// without its caption; the review still says how the duties were fulfilled.
TEST(ReportDataOf, TheDutiesCaptionFollowsAChoiceSavedWithoutIt) {
  TAssessment a;
  for (int choice : {1, 2, 3}) {
    a.Duties = {choice, ""};
    // A choice saved with an empty text gets its caption from DutyCaption.
    EXPECT_EQ(ReportDataOf(a, {}).Duties.Text, DutyCaption(choice));
  }
  EXPECT_EQ(test::U(DutyCaption(2)), "выполнены не полностью");
  // A saved text of its own is kept as it is, even for choice 3.
  a.Duties = {3, test::W("свой текст")};
  EXPECT_EQ(test::U(ReportDataOf(a, {}).Duties.Text), "свой текст");
  // Choice 0 has an empty caption.
  EXPECT_EQ(DutyCaption(0), "");
}

}  // namespace
}  // namespace kadrotch
