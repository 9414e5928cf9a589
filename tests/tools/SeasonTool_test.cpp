// kadrotch-season run as a user runs it: a staff list imported with its bad
// rows named, the same list again adding nobody, an unreadable list writing
// nothing, bad usage, the calendar, and the due list of a data folder.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "figures/FiguresFixture.h"
#include "figures/WorkbookReadBack.h"
#include "russian/Cp1251.h"
#include "season/SeasonFile.h"
#include "season/SeasonTable.h"
#include "support/TestSupport.h"

namespace kadrotch {
namespace {

namespace fs = std::filesystem;
using test::W;

struct TRun {
  int exit = -1;
  std::string out, err;
};

// Wraps an argument in single quotes for the POSIX shell that std::system runs. Each embedded
// quote becomes '\'' (close, escaped quote, reopen), so it's becomes 'it'\''s' and paths with
// spaces or quotes reach the tool unchanged.
std::string Quoted(const std::string& arg) {
  std::string q = "'";
  for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// std::system does not capture output, so the command redirects stdout and stderr to the files out
// and err in dir. Both are overwritten on every call, so each run reads back only its own output.
TRun RunSeasonTool(const fs::path& dir, const fs::path& tool,
                   const std::vector<std::string>& args) {
  std::string command = Quoted(tool.string());
  for (const std::string& arg : args) command += " " + Quoted(arg);
  command += " >" + Quoted((dir / "out").string()) + " 2>" + Quoted((dir / "err").string());
  const int status = std::system(command.c_str());
  TRun run;
  // A tool killed by a signal gives -1. That value matches none of the expected codes 0, 1 or 2,
  // so such a run always fails the test.
  run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = test::ReadBytes(dir / "out");
  run.err = test::ReadBytes(dir / "err");
  return run;
}

TEST(SeasonTool, ImportsAStaffListNamingTheBadRows) {
  test::TTempDir dir;
  const fs::path tool = KADROTCH_SEASON_TOOL;
  const std::string staff = (dir / "staff.csv").string();
  const std::string season = (dir / "spring.att").string();
  // UTF-8, as a payroll system saves it.
  test::WriteBytes(dir / "staff.csv",
                   "Список на 01.03.2027\n"
                   "Таб. номер,ФИО,Должность,Дата рождения\n"
                   "1001,Иванов Иван Иванович,инженер,12.03.1980\n"
                   "1002,Ким Ли,кладовщик,\n"
                   "1003,Петрова Анна Сергеевна,бухгалтер,30.02.1985\n");
  // The title line counts as row 1 and the header as row 2, so the data rows are 3 to 5. Row 5 is
  // skipped because of its impossible date. Row 4 is only warned about and still added, which
  // gives added 2 and skipped 1, yet exit 1.
  TRun run = RunSeasonTool(dir.path(), tool, {"import", staff, season});
  EXPECT_EQ(run.exit, 1) << run.err;
  EXPECT_NE(run.err.find("staff.csv: строка 5: невозможная дата в столбце «Дата рождения»: "
                         "30.02.1985"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("строка 4: Ким Ли: пол не определить по отчеству"), std::string::npos)
      << run.err;
  EXPECT_NE(run.out.find("Добавлено: 2, изменено: 0, без изменений: 0, пропущено строк: 1"),
            std::string::npos)
      << run.out;
  TSeason read;
  ASSERT_TRUE(ReadSeasonFile(season, read).Ok());
  ASSERT_EQ(read.Employees.size(), 2u);
  // Employee 0 is row 3. Its accusative surname must come out as Иванова from the nominative
  // Иванов.
  EXPECT_EQ(read.Employees[0].Person.Accusative.Surname, W("Иванова"));

  // Again: nobody added twice.
  run = RunSeasonTool(dir.path(), tool, {"import", staff, season});
  // Both people imported before are matched and counted as unchanged. Row 5 is still rejected, but
  // that is not checked here.
  EXPECT_NE(run.out.find("Добавлено: 0, изменено: 0, без изменений: 2"), std::string::npos)
      << run.out;
  ASSERT_TRUE(ReadSeasonFile(season, read).Ok());
  EXPECT_EQ(read.Employees.size(), 2u);

  // A file that cannot be read: a message, exit 1, nothing written.
  const std::string before = test::ReadBytes(season);
  // The file carries the .xlsx name but its bytes are not a complete workbook, so reading it must
  // fail with the file named.
  test::WriteBytes(dir / "staff.xlsx", std::string("PK\x03\x04 broken"));
  run = RunSeasonTool(dir.path(), tool, {"import", (dir / "staff.xlsx").string(), season});
  EXPECT_EQ(run.exit, 1);
  EXPECT_NE(run.err.find("staff.xlsx"), std::string::npos) << run.err;
  run = RunSeasonTool(dir.path(), tool, {"import", (dir / "missing.csv").string(), season});
  EXPECT_EQ(run.exit, 1);
  EXPECT_NE(run.err.find("Файл не найден"), std::string::npos) << run.err;
  EXPECT_EQ(test::ReadBytes(season), before);

  // The calendar of the season.
  run = RunSeasonTool(dir.path(), tool, {"calendar", season, "-o", (dir / "spring.ics").string()});
  EXPECT_EQ(run.exit, 0) << run.err;
  EXPECT_TRUE(test::ReadBytes(dir / "spring.ics").starts_with("BEGIN:VCALENDAR\r\n"));

  // Bad usage, and the help in both languages.
  for (const std::vector<std::string>& args : {std::vector<std::string>{},
                                               {"export"},
                                               {"import", staff},
                                               {"due", "--within", "x"},
                                               {"calendar", season},
                                               {"import", staff, "spring.txt"}})
    EXPECT_EQ(RunSeasonTool(dir.path(), tool, args).exit, 2) << (args.empty() ? "" : args[0]);
  // The loop above expects exit 2 for usage errors, kept apart from exit 1 for unreadable data.
  // The single --help output must hold both the Russian and the English usage text.
  run = RunSeasonTool(dir.path(), tool, {"--help"});
  EXPECT_EQ(run.exit, 0);
  EXPECT_NE(run.out.find("Использование: kadrotch-season"), std::string::npos);
  EXPECT_NE(run.out.find("Usage: kadrotch-season"), std::string::npos);
}

// Portable: the tool copied beside a DATA folder lists that folder's people.
TEST(SeasonTool, TheDueListOfTheDataFolderOverdueFirst) {
  test::TTempDir dir;
  // The tool is run from its copy in the temporary folder. Both DATA and INIT are created next to
  // it before the run.
  const fs::path tool = dir / "kadrotch-season";
  fs::copy_file(KADROTCH_SEASON_TOOL, tool);
  fs::create_directories(dir / "DATA");
  fs::create_directories(dir / "INIT");
  TSeason season;
  // The due date in the expected output below is three years after attestation: 2000-03-01 gives
  // 01.03.2003 for Старов, and Давний falls due in 1993. The earlier overdue date is listed first.
  // Новиков, due about a century ahead, lies outside the window.
  for (auto [surname, attested] :
       {std::pair{"Старов", TDate{2000, 3, 1}}, std::pair{"Новиков", TDate{2099, 3, 1}},
        std::pair{"Давний", TDate{1990, 3, 1}}}) {
    TSeasonEmployee e;
    e.Person.Nominative.Surname = W(surname);
    // Scheduled and Attested get the same date, so the listing does not depend on which of the two
    // the tool reads.
    e.Scheduled = e.Attested = attested;
    season.Employees.push_back(e);
  }
  ASSERT_EQ(WriteSeasonFile(dir / "DATA" / "old.att", season), TWriteResult::Ok);
  TRun run = RunSeasonTool(dir.path(), tool, {"due", "--within", "10"});
  EXPECT_EQ(run.exit, 0) << run.err;
  const std::size_t davniy = run.out.find("Давний"), starov = run.out.find("Старов");
  EXPECT_NE(davniy, std::string::npos) << run.out;
  EXPECT_LT(davniy, starov) << run.out;
  EXPECT_NE(run.out.find("просрочена\t01.03.2003\tСтаров"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("Новиков"), std::string::npos) << run.out;
  // One unreadable file makes the whole due listing fail with exit 1 and the file named, even
  // though old.att is still valid.
  test::WriteBytes(dir / "DATA" / "bad.att", "x");
  run = RunSeasonTool(dir.path(), tool, {"due"});
  EXPECT_EQ(run.exit, 1);
  EXPECT_NE(run.err.find("bad.att"), std::string::npos) << run.err;
}

// A season summed up in a folder: the workbook read back for every
// employee's decision and day, a chart per view, the summary paper; the
// missing assessment named; bad usage.
TEST(SeasonTool, SummaryWritesTheWorkbookTheChartsAndThePaper) {
  test::TTempDir dir;
  const fs::path tool = dir / "kadrotch-season";
  fs::copy_file(KADROTCH_SEASON_TOOL, tool);
  // The summary paper is built from the att_summary.rtf template. It is copied from the source
  // tree into the PATTERNS folder under DATA.
  fs::create_directories(dir / "DATA" / "PATTERNS" / "KADROTCH");
  fs::create_directories(dir / "INIT");
  fs::copy_file(test::SourceDir() / "data/tree/DATA/PATTERNS/KADROTCH/att_summary.rtf",
                dir / "DATA" / "PATTERNS" / "KADROTCH" / "att_summary.rtf");
  fs::create_directories(dir / "seasons");
  // The returned season is kept to compare each employee's row in the workbook.
  const TSeason season = test::WriteFiguresCase(dir / "seasons");
  // The folder cannot simply be dir/out, because RunSeasonTool writes the tool's stdout to that
  // path.
  const std::string out = (dir / "out").string() + "-summary";

  TRun run = RunSeasonTool(dir.path(), tool,
                           {"summary", (dir / "seasons" / "2027.att").string(), "-o", out});
  // Орлова's assessment file is not there: counted, named, and exit 1.
  EXPECT_EQ(run.exit, 1) << run.err;
  EXPECT_NE(run.err.find("Орлова Мария Сергеевна: "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("orlova.ocn"), std::string::npos) << run.err;
  // Each output must both exist on disk and be named on stdout.
  for (const char* name :
       {"2027.xlsx", "2027-decisions.svg", "2027-grades.svg", "2027-departments.svg",
        "2027-jobgroups.svg", "2027-progress.svg", "2027-comparison.svg", "2027-summary.rtf"}) {
    EXPECT_TRUE(fs::exists(fs::path(out) / name)) << name;
    EXPECT_NE(run.out.find(name), std::string::npos) << name;
  }
  const fs::path book = fs::path(out) / "2027.xlsx";
  const auto strings = test::SharedStrings(test::ZipPart(book, "xl/sharedStrings.xml"));
  const auto cells = test::Cells(test::ZipPart(book, "xl/worksheets/sheet1.xml"), strings);
  const char* decisions[] = {"соответствует", "соответствует, в резерв", "не соответствует",
                             "нет решения", "соответствует при обучении"};
  // Row 1 is the header, so employee i sits in row i + 2. The decisions array follows the order of
  // the employees WriteFiguresCase wrote.
  for (std::size_t i = 0; i < season.Employees.size(); ++i) {
    const std::string row = std::to_string(i + 2);
    // Names are stored in CP1251 in memory, while the workbook's shared strings are UTF-8, hence
    // the conversion before comparing.
    EXPECT_EQ(cells.at("B" + row), Cp1251ToUtf8(FullName(season.Employees[i].Person)));
    EXPECT_EQ(cells.at("F" + row), decisions[i]);
    EXPECT_EQ(cells.at("J" + row), "15.03.2027");
  }
  EXPECT_NE(test::ReadBytes(fs::path(out) / "2027-comparison.svg").find("Прошлая"),
            std::string::npos);
  const std::string paper = test::ReadBytes(fs::path(out) / "2027-summary.rtf");
  // The paper must begin with an RTF header, so an error text written in its place fails here.
  EXPECT_TRUE(paper.starts_with("{\\rtf1"));
  EXPECT_EQ(paper.find("_HERE"), std::string::npos);

  // Bad usage writes nothing.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"summary", (dir / "seasons" / "2027.att").string()},
        std::vector<std::string>{"summary", "-o", out},
        std::vector<std::string>{"summary", "a.att", "b.att", "-o", out},
        std::vector<std::string>{"summary", "a.att", "-o", out, "--bogus"}}) {
    // The four cases are a missing -o, a missing season, two seasons and an unknown option.
    // args.back() tells which case failed, and each must point the user to --help.
    run = RunSeasonTool(dir.path(), tool, args);
    EXPECT_EQ(run.exit, 2) << args.back();
    EXPECT_NE(run.err.find("kadrotch-season --help"), std::string::npos) << run.err;
  }
  // A season that cannot be read: named, exit 1.
  run = RunSeasonTool(dir.path(), tool, {"summary", (dir / "none.att").string(), "-o", out});
  EXPECT_EQ(run.exit, 1);
  EXPECT_NE(run.err.find("none.att"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace kadrotch
