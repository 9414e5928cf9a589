// The command-line compiler run as a user runs it, on a folder of generated
// assessments with two damaged ones among them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "meritsheet/AssessmentFile.h"
#include "meritsheet/SheetAssessment.h"
#include "report/DocumentArchive.h"
#include "report/Editor.h"
#include "report/PdfConversion.h"
#include "report/Report.h"
#include "season/SeasonFile.h"
#include "season/SeasonPapers.h"
#include "shell/Clock.h"
#include "shell/FileUtil.h"
#include "support/FakePdfConverter.h"
#include "support/GeneratedAssessments.h"
#include "support/TestSupport.h"

// Runs the compile tool as a separate process, the way a user would, and checks its exit code, the
// files it leaves in the output folder and the lines it prints. StartTool launches the tool with
// its stdout and stderr sent to files, and Finish waits for it and reads those files, so a test
// can act on the running tool, for example by sending SIGTERM, between the two calls; RunTool
// simply chains them. The child gets the current environ, so setenv calls made in a test reach it.
// The fixture reads the qualities table before each test and writes generated assessments into a
// Cyrillic-named folder. Tests that need LibreOffice skip when FindPdfConverter finds none, except
// the hanging-converter test, which puts a fake converter first on PATH.
extern char** environ;

namespace kadrotch {
namespace {

namespace fs = std::filesystem;
using test::W;

// Outcome of one run: exit stays -1 when the spawn failed or the process ended by a signal, so an
// interrupted run is told apart from the codes 0, 1 and 2.
struct TRun {
  int exit = -1;
  std::string out, err;
};

// A started tool: pid is -1 when posix_spawn failed; out and err are the capture files Finish
// reads after waiting.
struct TStarted {
  pid_t pid = -1;
  fs::path out, err;
};

// Starts the tool with args, stdout and stderr caught in files of dir.
TStarted StartTool(const fs::path& dir, std::vector<std::string> args) {
  // The tool's path becomes argv[0], and posix_spawn also runs that path directly, with no PATH
  // search.
  args.insert(args.begin(), KADROTCH_COMPILE_TOOL);
  std::vector<char*> argv;
  // argv points into the strings of args, so args must stay alive and unchanged until posix_spawn
  // has returned.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  // Both capture files are named stdout and stderr inside dir, so two tools running at once need
  // different dirs, as the concurrent test gives them with a and b.
  TStarted started{-1, dir / "stdout", dir / "stderr"};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Descriptors 1 and 2 are opened in the child only and truncated, so a second run in the same
  // dir starts with empty captures.
  posix_spawn_file_actions_addopen(&actions, 1, started.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, 2, started.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  // On failure pid is set back to -1, so Finish skips waitpid, reads whatever capture files exist
  // and leaves exit at -1.
  if (posix_spawn(&started.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
    started.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return started;
}

// Blocks until the process ends, then reads both captures; exit is the process's status only for a
// normal exit, and -1 for a death by signal such as the interrupt case's SIGTERM.
TRun Finish(const TStarted& started) {
  TRun run;
  if (started.pid > 0) {
    int status = 0;
    waitpid(started.pid, &status, 0);
    run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  run.out = test::ReadBytes(started.out);
  run.err = test::ReadBytes(started.err);
  return run;
}

TRun RunTool(const fs::path& dir, std::vector<std::string> args) {
  return Finish(StartTool(dir, std::move(args)));
}

// Splits on '\n' and drops any text after the last newline: "a\nb" gives one line, "" gives none,
// so counts here include only finished lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
       start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// A message of the core as the terminal shows it.
std::string Shown(const std::string& cp1251) { return PathFromText(cp1251).string(); }

class CompileToolTest : public ::testing::Test {
 protected:
  // The ASSERT stops the test before its body if the table cannot be read; inputs is made here
  // because the PDF page test writes into it without calling Generate.
  void SetUp() override {
    ASSERT_TRUE(table.ReadFile(tableFile).Ok());
    fs::create_directories(inputs);
  }

  // Writes count generated assessments, from number first on.
  void Generate(const fs::path& folder, int first, int count) {
    // File names are "a" followed by 100 + i, so i = 7 gives a107.ocn, the file the season test
    // damages and GeneratedSeason points employee 7 at.
    fs::create_directories(folder);
    for (int i = first; i < first + count; ++i)
      test::WriteBytes(folder / ("a" + std::to_string(100 + i) + ".ocn"),
                       AssessmentFileText(test::GeneratedAssessment(i, table)));
  }

  // Options every run shares: the output folder, the table read in SetUp, and the templates; each
  // test appends its own options and the input path.
  std::vector<std::string> Common(const fs::path& out) {
    return {"-o", out.string(), "--table", tableFile.string(), "--templates", templates.string()};
  }

  // Members are initialised in declaration order, so dir must stay above inputs, which is built
  // from it.
  test::TTempDir dir;
  const fs::path tableFile = test::SourceDir() / "data" / "tree" / "DATA" / "DEFWQ.KDR";
  const fs::path templates = test::SourceDir() / "data" / "tree" / "DATA" / "PATTERNS" / "KADROTCH";
  // The Cyrillic folder name means every run, and every message naming an input, goes through a
  // non-ASCII path.
  const fs::path inputs = dir / "оценки";
  // Loaded from tableFile in SetUp and used by Generate and by the checks; the renaming test
  // changes it and saves a copy, leaving tableFile itself untouched.
  TQualitiesTable table;
};

TEST_F(CompileToolTest, AFolderOfFiftyWithTwoDamagedGivesFiftyDocumentsAndNamesBothFailures) {
  // cut.ocn holds the first half of a valid file and other.ocn holds plain text, so both fail to
  // read while the fifty generated files succeed; the run is expected to end with 1.
  Generate(inputs, 0, 50);
  const std::string good = AssessmentFileText(test::GeneratedAssessment(0, table));
  test::WriteBytes(inputs / "cut.ocn", good.substr(0, good.size() / 2));
  test::WriteBytes(inputs / "other.ocn", "not an assessment\r\n");
  // Taken once, since the expected names of both kinds and the later conversion paths are all
  // built from this date.
  const TDate today = Today();

  // Both kinds read the same inputs into separate output folders named after the kind.
  for (const char* kind : {"review", "sheet"}) {
    SCOPED_TRACE(kind);
    const bool review = std::string(kind) == "review";
    const fs::path out = dir / kind;
    std::vector<std::string> args = Common(out);
    args.insert(args.end(), {"--kind", kind, inputs.string()});
    const TRun run = RunTool(dir.path(), args);
    EXPECT_EQ(run.exit, 1) << run.err;

    // One .rtf per generated person, named by ArchiveStem for the kind; comparing whole sets fails
    // on any extra file, including one made from a damaged input.
    std::set<fs::path> expected;
    for (int i = 0; i < 50; ++i)
      expected.insert(out / PathFromText(ArchiveStem(test::GeneratedPerson(i),
                                                     review ? TDocumentKind::Review
                                                            : TDocumentKind::EvaluationSheet,
                                                     true, today) +
                                         ".rtf"));
    std::set<fs::path> written;
    for (const auto& entry : fs::directory_iterator(out)) written.insert(entry.path());
    EXPECT_EQ(written, expected);
    // Every document is listed on the standard output, nothing else.
    std::size_t lines = 0;
    // Newlines are counted directly, so a last line without a newline would not count.
    for (char c : run.out) lines += c == '\n';
    EXPECT_EQ(lines, 50u);

    // The expected message comes from ReadAssessmentFile on the same file, so the test follows
    // whatever the reader reports and checks only that stderr pairs it with the full path.
    for (const char* damaged : {"cut.ocn", "other.ocn"}) {
      TAssessment unused;
      const TReadOutcome outcome = ReadAssessmentFile(inputs / damaged, unused);
      ASSERT_FALSE(outcome.Ok());
      EXPECT_NE(run.err.find((inputs / damaged).string() + ": " + Shown(outcome.Message)),
                std::string::npos)
          << run.err;
    }
  }

  // A review and a sheet read back by the word processor.
  const fs::path program = FindPdfConverter();
  // Only the read-back below needs the converter; the document checks above have already run on a
  // machine without it.
  if (program.empty()) GTEST_SKIP() << "LibreOffice is not installed";
  const fs::path review =
      dir / "review" /
      PathFromText(ArchiveStem(test::GeneratedPerson(1), TDocumentKind::Review, true, today) +
                   ".rtf");
  const fs::path sheet = dir / "sheet" /
                         PathFromText(ArchiveStem(test::GeneratedPerson(4),
                                                  TDocumentKind::EvaluationSheet, true, today) +
                                      ".rtf");
  const fs::path text = dir / "text";
  fs::create_directories(text);
  // A separate profile folder under dir keeps the conversion away from the user's LibreOffice
  // profile; output is discarded and only the exit status is checked.
  const std::string command =
      "'" + program.string() + "' -env:UserInstallation=file://" + (dir / "profile").string() +
      " --headless --convert-to txt:Text --outdir '" + text.string() + "' '" + review.string() +
      "' '" + sheet.string() + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  // The converter names each text after its input, with .txt in place of .rtf, which is how these
  // paths are found.
  const std::string reviewText =
      test::ReadBytes(text / review.filename().replace_extension(".txt"));
  const std::string sheetText = test::ReadBytes(text / sheet.filename().replace_extension(".txt"));
  // Man 1: recommendations, no participation; his texts in the men's wording.
  const TAssessment one = test::GeneratedAssessment(1, table);
  EXPECT_NE(reviewText.find("Петров Сергей Иванович"), std::string::npos) << reviewText;
  EXPECT_NE(reviewText.find("Рекомендации"), std::string::npos);
  EXPECT_EQ(reviewText.find("Личное участие"), std::string::npos);
  EXPECT_NE(reviewText.find("Начальник отдела"), std::string::npos);
  for (const TGradedQuality& q : one.Qualities)
    EXPECT_NE(reviewText.find(Shown(q.ChosenText(0))), std::string::npos) << Shown(q.Name);
  // Woman 4: her name, each quality's name on the sheet.
  EXPECT_NE(sheetText.find("Попова Елена Сергеевна"), std::string::npos) << sheetText;
  for (const TGradedQuality& q : test::GeneratedAssessment(4, table).Qualities)
    EXPECT_NE(sheetText.find(Shown(q.Name)), std::string::npos) << Shown(q.Name);
}

// A full review of up to twelve qualities fills two pages, the signatures
// under their text: six qualities once left the signature block alone on
// page 2, the longest descriptions must not push it onto a third.
TEST_F(CompileToolTest, PdfGivesTwoPagesBesideEveryFullReview) {
  if (FindPdfConverter().empty()) GTEST_SKIP() << "LibreOffice is not installed";
  std::vector<TAssessment> reviews;
  // Three reviews: the first is cut to six qualities, the second has its grades raised to the
  // longer women's texts, and the third is left as generated.
  for (int i : {20, 21, 22}) reviews.push_back(test::GeneratedAssessment(i, table));
  reviews[0].Qualities.resize(6);
  // Grade changes inside the inner loop, so each later grade is compared against ChosenText(1) of
  // the grade chosen so far, not of the original one.
  for (TGradedQuality& q : reviews[1].Qualities)
    for (int g = 1; g <= 4; ++g)
      if (q.WomenTexts[static_cast<std::size_t>(g - 1)].size() > q.ChosenText(1).size())
        q.Grade = g;
  for (std::size_t i = 0; i < reviews.size(); ++i)
    test::WriteBytes(inputs / ("r" + std::to_string(i) + ".ocn"), AssessmentFileText(reviews[i]));

  const fs::path out = dir / "pdf";
  std::vector<std::string> args = Common(out);
  // --recommendations and --participation add the optional parts, making each review as long as
  // the options allow.
  args.insert(args.end(), {"--kind", "review", "--recommendations", "--participation", "--pdf",
                           inputs.string()});
  const TRun run = RunTool(dir.path(), args);
  EXPECT_EQ(run.exit, 0) << run.err;
  for (const TAssessment& review : reviews) {
    const std::string stem = ArchiveStem(review.Worker, TDocumentKind::Review, true, Today());
    // The .rtf must sit beside the .pdf; the quality count is printed to show which of the three
    // reviews failed.
    EXPECT_TRUE(fs::is_regular_file(out / PathFromText(stem + ".rtf"))) << review.Qualities.size();
    const std::string pdf = test::ReadBytes(out / PathFromText(stem + ".pdf"));
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    // Pages are counted by their "/Type/Page" entries; "/Type/Pages", eleven characters, shares
    // the prefix but marks the page tree, so those matches add nothing.
    std::size_t pages = 0;
    for (std::size_t at = pdf.find("/Type/Page"); at != std::string::npos;
         at = pdf.find("/Type/Page", at + 1))
      pages += pdf.compare(at, 11, "/Type/Pages") != 0;
    EXPECT_EQ(pages, 2u) << review.Qualities.size() << " qualities";
  }
}

TEST_F(CompileToolTest, ARenamedAndAnAddedQualityFollowTheRuleTheWindowOpensBy) {
  Generate(inputs, 0, 1);
  // After saving: the first quality renamed with its texts, one added for the group.
  TManFeature men, women;
  men.Name = W("Надёжность");
  women.Name = men.Name;
  for (int g = 1; g <= 4; ++g) {
    men.Grades[size_t(g)] = table.MenGrid().Cell(g, 0);
    women.Grades[size_t(g)] = table.WomenGrid().Cell(g, 0);
  }
  table.SetQuality(0, men, women);
  men.Name = women.Name = W("Стрессоустойчивость");
  for (int g = 1; g <= 4; ++g) {
    men.Grades[size_t(g)] = W("спокоен ") + std::to_string(g);
    women.Grades[size_t(g)] = W("спокойна ") + std::to_string(g);
  }
  // The added quality gets numbered texts per grade and is passed to SetAssessed at index
  // QualityCount() - 1; the one assessment was generated before this change.
  table.AddQuality(men, women);
  table.SetAssessed(0, table.QualityCount() - 1, true);
  const fs::path changed = dir / "changed.kdr";
  // SaveToFile returns nullopt on success; the tool reads this copy, not tableFile.
  ASSERT_EQ(table.SaveToFile(changed), std::nullopt);

  const fs::path out = dir / "out";
  const TRun run =
      RunTool(dir.path(), {"-o", out.string(), "--table", changed.string(), "--templates",
                           templates.string(), "--kind", "sheet", inputs.string()});
  ASSERT_EQ(run.exit, 0) << run.err;
  // The first stdout line is the path of the written document, which is read back byte for byte.
  const std::string document = test::ReadBytes(run.out.substr(0, run.out.find('\n')));
  // Names are searched in their RTF-encoded form; both new names must appear and the third name
  // must not.
  EXPECT_NE(document.find(EncodeRtfText(W("Надёжность"))), std::string::npos);
  EXPECT_NE(document.find(EncodeRtfText(W("Стрессоустойчивость"))), std::string::npos);
  EXPECT_EQ(document.find(EncodeRtfText(W("Ответственность"))), std::string::npos);
  // A warning pairs the assessment file with AddedQualitiesText for the new quality, while the run
  // still ends with 0.
  EXPECT_NE(run.err.find((inputs / "a100.ocn").string() + ": " +
                         Shown(AddedQualitiesText({W("Стрессоустойчивость")}))),
            std::string::npos)
      << run.err;
}

// A converter that hangs or a tool interrupted while it converts: the tool
// ends, says what happened, and leaves no converter running, no profile and
// no half-made PDF; the documents themselves are there.
TEST_F(CompileToolTest, PdfWithAHangingConverterOrInterruptedLeavesNothingBehind) {
  // The fake converter lives under dir; its Bin folder goes first on PATH below, and its log and
  // mode come through the FAKE_PDF_* variables.
  test::TFakePdfConverter fake(dir.path());
  const fs::path tmp = dir / "tmp";
  fs::create_directories(tmp);
  Generate(inputs, 0, 2);
  // The timeout of 2 is the figure the expected timeout message quotes, and TMPDIR moves the
  // tool's temporary files into tmp so they can be listed.
  const std::map<std::string, std::string> env = {
      {"PATH", fake.Bin().string() + ":" + std::getenv("PATH")},
      {"KADROTCH_PDF_CLIENT", fake.Client().string()},
      {"KADROTCH_PDF_TIMEOUT", "2"},
      {"FAKE_PDF_LOG", fake.Log().string()},
      {"TMPDIR", tmp.string()}};
  // Earlier values are saved for the loop at the end; a variable that was unset is saved as empty
  // and unset again there.
  std::map<std::string, std::string> saved;
  for (const auto& [name, value] : env) {
    saved[name] = std::getenv(name.c_str()) ? std::getenv(name.c_str()) : "";
    setenv(name.c_str(), value.c_str(), 1);
  }
  // Lists what must not outlive a run: anything in tmp, any .pdf in the output folder, and a
  // converter child still alive; an empty list means nothing remained.
  const auto leftovers = [&](const fs::path& out) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(tmp)) found.push_back(entry.path().string());
    std::error_code ec;  // no folder yet while the tool starts
    for (const auto& entry : fs::directory_iterator(out, ec))
      if (entry.path().extension() == ".pdf") found.push_back(entry.path().string());
    if (fake.AnyChildLives()) found.push_back("a converter process");
    return found;
  };

  struct TCase {
    const char* mode;
    bool interrupt;
  };
  // hang and stuck are FAKE_PDF_MODE values read by the fake; the third case repeats stuck and
  // sends SIGTERM during conversion.
  for (const TCase& c : {TCase{"hang", false}, TCase{"stuck", false}, TCase{"stuck", true}}) {
    SCOPED_TRACE(std::string(c.mode) + (c.interrupt ? ", interrupted" : ""));
    setenv("FAKE_PDF_MODE", c.mode, 1);
    const fs::path out = dir / (std::string(c.mode) + (c.interrupt ? "-int" : ""));
    std::vector<std::string> args = Common(out);
    args.insert(args.end(), {"--pdf", inputs.string()});
    const auto began = std::chrono::steady_clock::now();
    const TStarted tool = StartTool(dir.path(), args);
    if (c.interrupt) {
      // Once the first PDF is begun.
      const auto begun = [&] {
        for (const std::string& file : leftovers(out))
          if (fs::path(file).extension() == ".pdf") return true;
        return false;
      };
      for (int i = 0; i < 1000 && !begun(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      ::kill(tool.pid, SIGTERM);
    }
    const TRun run = Finish(tool);
    // Each case must end within fifteen seconds of its start, with two documents and a two-second
    // timeout.
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(15));
    if (c.interrupt) {
      // Interrupted, the tool must die by the signal, which Finish reports as -1.
      EXPECT_EQ(run.exit, -1) << run.err;
    } else {
      // Without interruption, both RTF documents are still listed on stdout and the run ends with
      // 1 because the PDFs failed.
      EXPECT_EQ(run.exit, 1) << run.err;
      EXPECT_NE(run.err.find(Shown(W("LibreOffice не ответил за 2 с"))), std::string::npos)
          << run.err;
      std::size_t lines = 0;
      for (char ch : run.out) lines += ch == '\n';
      EXPECT_EQ(lines, 2u) << run.out;
    }
    // This line is expected in every case, the interrupted one included, so the tool prints it
    // before converting.
    EXPECT_NE(run.err.find(Shown(W("LibreOffice сохраняет документы в PDF: 2"))), std::string::npos)
        << run.err;
    // Checked after Finish, so any converter the tool started must have been ended by the tool
    // itself.
    EXPECT_EQ(leftovers(out), std::vector<std::string>{});
  }
  // FAKE_PDF_MODE was never saved, so it is simply unset; the other variables get their saved
  // values back.
  unsetenv("FAKE_PDF_MODE");
  for (const auto& [name, value] : saved)
    if (value.empty())
      unsetenv(name.c_str());
    else
      setenv(name.c_str(), value.c_str(), 1);
}

// Two runs into one folder at once once lost documents that both reported
// written: the free-name check and the write were separate steps.
TEST_F(CompileToolTest, TwoRunsAtOnceIntoOneFolderLoseNoDocument) {
  // A thousand assessments keep the two runs overlapping long enough to contend for the same
  // names.
  Generate(inputs, 0, 1000);
  const fs::path out = dir / "out";
  fs::create_directories(dir / "a");
  fs::create_directories(dir / "b");
  // Different parts, so the same names get different documents.
  std::vector<std::string> a = Common(out), b = Common(out);
  a.insert(a.end(), {"--kind", "review", inputs.string()});
  b.insert(b.end(), {"--kind", "review", "--recommendations", "--participation", inputs.string()});
  // Separate capture folders keep the two runs' outputs apart; both runs start before either is
  // waited for.
  const TStarted first = StartTool(dir / "a", a);
  const TStarted second = StartTool(dir / "b", b);
  const TRun runs[] = {Finish(first), Finish(second)};

  std::set<std::string> reported;
  for (const TRun& run : runs) {
    EXPECT_EQ(run.exit, 0) << run.err.substr(0, 2000);
    const std::vector<std::string> written = Lines(run.out);
    // Every assessment has its document: written, or the same bytes found written.
    EXPECT_EQ(written.size() + Lines(run.err).size(), 1000u);
    // The set is shared across both runs, so a path reported by both fails the insert.
    for (const std::string& file : written)
      EXPECT_TRUE(reported.insert(file).second) << "reported written twice: " << file;
  }
  std::set<std::string> onDisk;
  std::set<std::string> contents;
  for (const auto& entry : fs::directory_iterator(out)) {
    onDisk.insert(entry.path().string());
    const std::string bytes = test::ReadBytes(entry.path());
    // A whole RTF starts with {\rtf and ends with its last }, optionally followed by line endings;
    // an empty or half-written file fails.
    EXPECT_TRUE(bytes.starts_with("{\\rtf") && bytes.find_last_not_of("\r\n") == bytes.rfind('}'))
        << "not whole: " << entry.path();
    contents.insert(bytes);
  }
  // Equal sets mean no reported document vanished; distinct contents mean no document's bytes
  // appear under two names.
  EXPECT_EQ(onDisk, reported) << "a reported document is missing or an unreported file is there";
  EXPECT_EQ(contents.size(), onDisk.size()) << "one document written twice";
}

// A rerun writes nothing it wrote before, and removes the hidden copy an
// interrupted run left; a user's file of a similar name stays.
TEST_F(CompileToolTest, ARerunWritesNothingAgainAndClearsAnInterruptedRunsCopy) {
  Generate(inputs, 0, 3);
  const fs::path out = dir / "out";
  std::vector<std::string> args = Common(out);
  // Only the common options are given, so both runs use the tool's default kind.
  args.push_back(inputs.string());
  const TRun first = RunTool(dir.path(), args);
  ASSERT_EQ(first.exit, 0) << first.err;
  ASSERT_EQ(Lines(first.out).size(), 3u);
  // TempFileName with 0x1234 and true gives the hidden copy's name; the rerun must delete it,
  // while .budget.tmp2024, only resembling such a name, must survive.
  const fs::path leftover = out / TempFileName("x.rtf", 0x1234, true);
  test::WriteBytes(leftover, "half a document");
  test::WriteBytes(out / ".budget.tmp2024", "the user's");

  const TRun again = RunTool(dir.path(), args);
  EXPECT_EQ(again.exit, 0) << again.err;
  // The rerun finds identical documents: stdout stays empty and stderr has one line per document,
  // in the order of the first run's stdout.
  EXPECT_TRUE(again.out.empty()) << again.out;
  const std::vector<std::string> told = Lines(again.err);
  ASSERT_EQ(told.size(), 3u) << again.err;
  for (std::size_t i = 0; i < told.size(); ++i)
    EXPECT_EQ(told[i], Lines(first.out)[i] + ": " +
                           Shown(W("такой же документ уже есть, не записан заново")));
  EXPECT_FALSE(fs::exists(leftover));
  EXPECT_EQ(test::ReadBytes(out / ".budget.tmp2024"), "the user's");
}

TEST_F(CompileToolTest, BadUsageEndsWithTwoAndWritesNothing) {
  Generate(inputs, 0, 1);
  const fs::path out = dir / "out";
  // Cases: no arguments, an unknown kind, options missing their value, an unknown option, a
  // missing table, and a --papers list it rejects.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--kind", "letter", inputs.string()},
      {"--kind"},
      {"--frobnicate", inputs.string()},
      {"-o"},
      {"--table", (dir / "no such table").string(), "-o", out.string(), inputs.string()},
      {"--papers", "list,minutes", inputs.string()},
      {"--papers"},
  };
  for (const auto& args : cases) {
    const TRun run = RunTool(dir.path(), args);
    // The first argument is printed to identify the case; the empty case prints nothing.
    EXPECT_EQ(run.exit, 2) << (args.empty() ? "" : args[0]);
    EXPECT_FALSE(run.err.empty());
    EXPECT_TRUE(run.out.empty());
    // Only the missing-table case names out, so this checks that a failed table read leaves no
    // document.
    EXPECT_FALSE(fs::exists(out) && !fs::is_empty(out));
  }
  const TRun help = RunTool(dir.path(), {"--help"});
  EXPECT_EQ(help.exit, 0);
  EXPECT_NE(help.out.find("Usage: kadrotch-compile"), std::string::npos);
  EXPECT_NE(help.out.find("Использование: kadrotch-compile"), std::string::npos);
  // Every paper's name is in both helps, the Russian one first.
  const std::size_t english = help.out.find("Usage:");
  for (TSeasonPaper paper : AllSeasonPapers) {
    EXPECT_LT(help.out.find(PaperKey(paper)), english) << PaperKey(paper);
    EXPECT_NE(help.out.find(PaperKey(paper), english), std::string::npos) << PaperKey(paper);
  }
}

// A season of count employees of the generated people, over three
// commission days, each with an assessment file under folder (relative to
// the season file's folder for the even ones, absolute for the odd ones).
TSeason GeneratedSeason(int count, const fs::path& seasonDir, const fs::path& folder) {
  TSeason s;
  s.Organisation = W("АО «Вектор»");
  s.Department = W("Планово-экономический отдел");
  s.OrderNumber = W("12-к");
  s.OrderDate = TDate{2027, 2, 1};
  // Commission members are persons 60 to 63, one per role in this order.
  const TCommissionRole roles[] = {TCommissionRole::Chair, TCommissionRole::Deputy,
                                   TCommissionRole::Secretary, TCommissionRole::Member};
  s.ResultsOrderNumber = W("31-к");
  s.ResultsOrderDate = TDate{2027, 3, 25};
  // The whole commission sat on each of the three days.
  for (int i = 0; i < 4; ++i)
    s.Commission.push_back(
        {test::GeneratedPerson(60 + i), roles[i], {{2027, 3, 15}, {2027, 3, 16}, {2027, 3, 17}}});
  for (int i = 0; i < count; ++i) {
    TSeasonEmployee e;
    e.Person = test::GeneratedPerson(i);
    e.SexKnown = true;
    e.BirthYear = 1970 + i;
    e.Education = W("высшее");
    e.FurtherTraining = W("курсы, 2025");
    e.Appointed = TDate{2015, 1, 10};
    e.TotalService = W("20 лет");
    e.PostService = W("10 лет");
    // Days cycle through the 15th, 16th and 17th by i % 3, so employee 1 is attested on the 16th
    // and thirty employees fill three protocol days.
    e.Scheduled = TDate{2027, 3, 15 + i % 3};
    // Employee i is person i, with person i + 51 as the superior.
    e.Superior = test::GeneratedPerson(i + 51);
    e.Superior.Position = W("начальник отдела");
    const fs::path file = folder / ("a" + std::to_string(100 + i) + ".ocn");
    // For example, i = 1 stores the absolute path ending in a101.ocn, while i = 0 stores
    // a100.ocn's path relative to seasonDir.
    e.AssessmentFile = PathText(i % 2 ? file : file.lexically_relative(seasonDir));
    e.ScheduleAcquainted = TDate{2027, 2, 3};
    e.ReviewWritten = TDate{2027, 2, 20};
    e.ReviewHanded = TDate{2027, 2, 25};
    e.ReviewAcquainted = TDate{2027, 3, 1};
    e.Attested = e.Scheduled;
    e.ResultAcquainted = TDate{2027, 3, 20};
    // Employees 3, 7, 11 and so on are fit after training; the rest are fit.
    e.Decision = i % 4 == 3 ? TDecision::FitsAfterTraining : TDecision::Fits;
    e.Recommendations = W("продолжить обучение");
    e.PreviousFulfilled = TFulfilled::Yes;
    // Four votes for and none against, matching the four-member commission.
    e.Vote = {4, 0, 0};
    s.Employees.push_back(std::move(e));
  }
  return s;
}

TEST_F(CompileToolTest, ASeasonOfThirtyGivesEveryPaperForAllAndNamesTheDamagedAssessment) {
  Generate(inputs, 0, 30);
  // a107.ocn is cut in half, so employee 7's assessment fails to read while his season papers are
  // still expected.
  const fs::path damaged = inputs / "a107.ocn";
  const std::string good = test::ReadBytes(damaged);
  test::WriteBytes(damaged, good.substr(0, good.size() / 2));
  TSeason season = GeneratedSeason(30, dir.path(), inputs);
  season.Employees[4].Education.clear();  // compiled anyway, with a warning
  const fs::path seasonFile = dir / "season.att";
  ASSERT_EQ(WriteSeasonFile(seasonFile, season), TWriteResult::Ok);

  const fs::path out = dir / "out";
  std::vector<std::string> args = Common(out);
  args.push_back(seasonFile.string());
  const TRun run = RunTool(dir.path(), args);
  EXPECT_EQ(run.exit, 1) << run.err;

  const TDate today = Today();
  std::set<fs::path> expected;
  // Names come from PaperJobs and PaperStem for every paper, with NAME_MAX as the length limit.
  for (TSeasonPaper paper : AllSeasonPapers)
    for (const TPaperJob& job : PaperJobs(season, paper))
      expected.insert(out / PathFromText(PaperStem(season, job, today, NAME_MAX) + ".rtf"));
  EXPECT_EQ(expected.size(), 4u + 30u + 30u + 3u);  // four for all, two each, a protocol a day
  // Reviews are expected only for employees whose assessment reads, so employee 7 has none.
  for (int i = 0; i < 30; ++i)
    if (i != 7)
      expected.insert(out / PathFromText(ArchiveStem(test::GeneratedPerson(i),
                                                     TDocumentKind::Review, true, today) +
                                         ".rtf"));
  std::set<fs::path> written;
  for (const auto& entry : fs::directory_iterator(out)) written.insert(entry.path());
  EXPECT_EQ(written, expected);
  // One stdout line per file written, papers and reviews alike.
  EXPECT_EQ(Lines(run.out).size(), expected.size());

  TAssessment unused;
  const TReadOutcome outcome = ReadAssessmentFile(damaged, unused);
  ASSERT_FALSE(outcome.Ok());
  EXPECT_NE(run.err.find(damaged.string() + ": " + Shown(outcome.Message)), std::string::npos)
      << run.err;
  // The employee without education is told for her list, and nothing else is.
  const std::vector<std::string> told = Lines(run.err);
  const auto warned = std::count_if(told.begin(), told.end(), [](const std::string& line) {
    return line.find(Shown(W("Не указано образование"))) != std::string::npos;
  });
  EXPECT_EQ(warned, 1) << run.err;
  EXPECT_NE(run.err.find(seasonFile.string() + ": " + Shown(W("Аттестационный лист (")) +
                         Shown(ArchiveWho(test::GeneratedPerson(4))) + ")"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(told.size(), 2u) << run.err;

  // The first day's protocol speaks of its first employee in the genitive.
  const std::string protocol = test::ReadBytes(
      out / PathFromText(
                PaperStem(season, PaperJobs(season, TSeasonPaper::Protocol)[0], today, NAME_MAX) +
                ".rtf"));
  EXPECT_EQ(protocol.find("_HERE"), std::string::npos);
  // The first protocol job covers the first day, whose first employee is person 0, named in
  // RTF-encoded form.
  EXPECT_NE(protocol.find(EncodeRtfText(W("Смирновой Ольги Викторовны"))), std::string::npos);
}

// Every rule broken is told once per employee and rule, with the dates,
// however many papers speak of the employee.
TEST_F(CompileToolTest, EachBrokenRuleIsToldOncePerEmployee) {
  Generate(inputs, 0, 3);
  TSeason season = GeneratedSeason(3, dir.path(), inputs);
  season.Employees[0].ReviewAcquainted = TDate{2027, 3, 9};  // a week before is the 8th
  season.Employees[1].Vote = {2, 2, 0};                      // as many against as for
  season.Employees[2].SexKnown = false;                      // the patronymic tells
  const fs::path seasonFile = dir / "season.att";
  ASSERT_EQ(WriteSeasonFile(seasonFile, season), TWriteResult::Ok);
  std::vector<std::string> args = Common(dir / "out");
  // Four papers mention each employee, yet each broken rule may produce only one line.
  args.insert(args.end(), {"--papers", "list,protocol,extract,results", seasonFile.string()});
  const TRun run = RunTool(dir.path(), args);
  // Broken rules are warnings only, so exit stays 0.
  EXPECT_EQ(run.exit, 0) << run.err;
  const std::string prefix = seasonFile.string() + ": ";
  // Lines must match exactly and in order, so employee 2, whose sex is unknown, produces no line
  // at all.
  EXPECT_EQ(Lines(run.err),
            (std::vector<std::string>{
                prefix + Shown(ArchiveWho(season.Employees[0].Person) +
                               W(": Ознакомление с отзывом не менее чем за неделю до аттестации: "
                                 "09.03.2027, позже срока 08.03.2027.")),
                prefix + Shown(ArchiveWho(season.Employees[1].Person) +
                               W(": Решение большинством голосов присутствующих (аттестация "
                                 "16.03.2027): Решение не принято: голосов «против» (2) не "
                                 "меньше, чем «за» (2). Решение принимается большинством голосов "
                                 "присутствующих членов комиссии."))}))
      << run.err;
}

TEST_F(CompileToolTest, PapersChosenAloneAndAsPdf) {
  // No assessments are generated here, so every file the season names is missing.
  const TSeason season = GeneratedSeason(2, dir.path(), inputs);
  const fs::path seasonFile = dir / "season.att";
  ASSERT_EQ(WriteSeasonFile(seasonFile, season), TWriteResult::Ok);
  const fs::path out = dir / "out";
  std::vector<std::string> args = Common(out);
  // --pdf is added only when a converter exists, and the expected set then includes a .pdf for
  // each .rtf.
  const bool pdf = !FindPdfConverter().empty();
  args.insert(args.end(), {"--papers", "list,order", seasonFile.string()});
  if (pdf) args.push_back("--pdf");
  const TRun run = RunTool(dir.path(), args);
  // The assessments named are not there: each is told.
  EXPECT_EQ(run.exit, 1) << run.err;
  EXPECT_NE(run.err.find((inputs / "a100.ocn").string()), std::string::npos) << run.err;
  EXPECT_NE(run.err.find((inputs / "a101.ocn").string()), std::string::npos) << run.err;

  std::set<fs::path> expected;
  // Only the order and the attestation list are expected; no review appears, since no assessment
  // can be read.
  for (TSeasonPaper paper : {TSeasonPaper::Order, TSeasonPaper::AttestationList})
    for (const TPaperJob& job : PaperJobs(season, paper)) {
      const std::string stem = PaperStem(season, job, Today(), NAME_MAX);
      expected.insert(out / PathFromText(stem + ".rtf"));
      if (pdf) expected.insert(out / PathFromText(stem + ".pdf"));
    }
  std::set<fs::path> written;
  for (const auto& entry : fs::directory_iterator(out)) written.insert(entry.path());
  EXPECT_EQ(written, expected);
  // The skip comes after the RTF checks, so those still count on a machine without a converter.
  if (!pdf) GTEST_SKIP() << "LibreOffice is not installed: the PDFs were not tried";
  for (const fs::path& file : written)
    if (file.extension() == ".pdf") {
      EXPECT_EQ(test::ReadBytes(file).substr(0, 5), "%PDF-");
    }
}

}  // namespace
}  // namespace kadrotch
