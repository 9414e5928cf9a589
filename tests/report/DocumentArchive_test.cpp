#include "report/DocumentArchive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace kadrotch {
namespace {

namespace fs = std::filesystem;
using test::U;
using test::W;

TIdentFile Worker(const char* shortName, const char* surname = "", const char* first = "",
                  const char* patronymic = "") {
  TIdentFile w;
  w.ShortName = W(shortName);
  w.Nominative = {W(surname), W(first), W(patronymic)};
  return w;
}

TEST(ArchiveStem, NamesWhoWhatAndWhen) {
  struct TCase {
    TIdentFile worker;
    TDocumentKind kind;
    bool marks;
    TDate date;
    const char* stem;
  };
  const std::vector<TCase> cases = {
      {Worker("Смирнова О.В."),
       TDocumentKind::Review,
       true,
       {2026, 12, 15},
       "Смирнова О.В. — Отзыв — 2026-12-15"},
      {Worker("Петров С.И."),
       TDocumentKind::EvaluationSheet,
       true,
       {2027, 1, 5},
       "Петров С.И. — Оценочный лист — 2027-01-05"},
      {Worker("Петров С.И."),
       TDocumentKind::EvaluationSheet,
       false,
       {2027, 1, 5},
       "Петров С.И. — Бланк оценочного листа — 2027-01-05"},
      // No short name: the full name, then a word that says so.
      {Worker("", "Петров", "Сергей", ""),
       TDocumentKind::Review,
       true,
       {2027, 1, 5},
       "Петров Сергей — Отзыв — 2027-01-05"},
      {Worker("  "), TDocumentKind::Review, true, {2027, 1, 5}, "Без имени — Отзыв — 2027-01-05"},
      // What a file name cannot hold never makes a folder or a hidden path.
      {Worker("../../etc/passwd"),
       TDocumentKind::Review,
       true,
       {2027, 1, 5},
       "___.._etc_passwd — Отзыв — 2027-01-05"},
      // A leading dot would hide the document; dots further on stay.
      {Worker("..Иванов И.И."),
       TDocumentKind::Review,
       true,
       {2027, 1, 5},
       "__Иванов И.И. — Отзыв — 2027-01-05"},
      {Worker(".Ли"), TDocumentKind::Review, true, {2027, 1, 5}, "_Ли — Отзыв — 2027-01-05"},
      {Worker("", ".", "..", ""),
       TDocumentKind::Review,
       true,
       {2027, 1, 5},
       "_ .. — Отзыв — 2027-01-05"},
      {Worker(" .Ли."), TDocumentKind::Review, true, {2027, 1, 5}, " .Ли. — Отзыв — 2027-01-05"},
      {Worker("..."), TDocumentKind::Review, true, {2027, 1, 5}, "___ — Отзыв — 2027-01-05"},
      {Worker("A:B*C?\"<>|\\\t"),
       TDocumentKind::Review,
       true,
       {2027, 1, 5},
       "A_B_C_______ — Отзыв — 2027-01-05"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(U(ArchiveStem(c.worker, c.kind, c.marks, c.date)), c.stem) << c.stem;
}

// Over 110 Cyrillic letters once passed the file system's 255 bytes and no
// document was made: the name is cut readably, the title and date kept.
TEST(ArchiveStem, ALongNameIsShortenedKeepingTitleAndDate) {
  std::string longName;
  for (int i = 0; i < 30; ++i) longName += "Константинопольская ";
  struct TCase {
    TIdentFile worker;
    std::size_t nameMax;
    const char* start;
    const char* end;
  };
  const std::vector<TCase> cases = {
      {Worker(longName.c_str()), 255, "Константинопольская Константинопольская",
       "… — Отзыв — 2026-12-15"},
      {Worker("", longName.c_str(), "Ольга", "Викторовна"), 255, "Константинопольская",
       "… — Отзыв — 2026-12-15"},
      {Worker(longName.c_str()), 143, "Константинопольская", "… — Отзыв — 2026-12-15"},
  };
  for (const TCase& c : cases) {
    const std::string stem =
        U(ArchiveStem(c.worker, TDocumentKind::Review, true, {2026, 12, 15}, c.nameMax));
    EXPECT_TRUE(stem.starts_with(c.start)) << stem;
    EXPECT_TRUE(stem.ends_with(c.end)) << stem;
    // The longest numbered name still fits.
    EXPECT_LE((stem + " (99999).rtf").size(), c.nameMax) << stem;
    EXPECT_GT((stem + " (99999).rtf").size(), c.nameMax - 40) << "cut more than needed: " << stem;
  }
  // A name that fits is never cut.
  EXPECT_EQ(
      U(ArchiveStem(Worker("Смирнова О.В."), TDocumentKind::Review, true, {2026, 12, 15}, 255)),
      "Смирнова О.В. — Отзыв — 2026-12-15");
}

// Runs adding documents to one folder, as a season's reruns do. Each step is
// one document kept in a folder read afresh (a new run) or by the same run.
TEST(TDocumentFolder, ReRunsNeverPileUpCopiesNorReplaceAFile) {
  test::TTempDir dir;
  const std::string smirnova = W("Смирнова О.В. — Отзыв — 2026-12-15");
  const std::string name = "Смирнова О.В. — Отзыв — 2026-12-15";
  std::string longName;
  for (int i = 0; i < 20; ++i) longName += "Константинопольская ";
  const std::string longStem =
      ArchiveStem(Worker(longName.c_str()), TDocumentKind::Review, true, {2026, 12, 15});
  struct TStep {
    const char* what;
    bool newRun;
    std::string stem;
    std::string bytes;
    TKept outcome;
    std::string file;  // UTF-8 name in the folder
  };
  const std::vector<TStep> steps = {
      {"the first run", true, smirnova, "review v1", TKept::Written, name + ".rtf"},
      {"an unchanged rerun", true, smirnova, "review v1", TKept::Unchanged, name + ".rtf"},
      {"a changed rerun", true, smirnova, "review v2", TKept::Written, name + " (2).rtf"},
      {"back to the first content", true, smirnova, "review v1", TKept::Unchanged, name + ".rtf"},
      {"another person of the same short name", false, smirnova, "namesake", TKept::Written,
       name + " (3).rtf"},
      {"both unchanged in a rerun", true, smirnova, "namesake", TKept::Unchanged,
       name + " (3).rtf"},
      {"the edited document", true, smirnova, "review v2", TKept::Written, name + " (4).rtf"},
      {"a PDF alone holds its number", true, smirnova, "review v3", TKept::Written,
       name + " (6).rtf"},
      {"a long name", true, longStem, "long", TKept::Written, U(longStem) + ".rtf"},
      {"a long name unchanged", true, longStem, "long", TKept::Unchanged, U(longStem) + ".rtf"},
  };
  std::optional<TDocumentFolder> folder;
  for (const TStep& step : steps) {
    if (step.what == std::string("the edited document"))
      // The clerk changed the second version in the word processor.
      test::WriteBytes(dir / (name + " (2).rtf"), "review v2, edited");
    if (step.what == std::string("a PDF alone holds its number"))
      test::WriteBytes(dir / (name + " (5).pdf"), "%PDF");
    if (step.newRun) folder.emplace(dir.path());
    const TKeptDocument kept = folder->Keep(step.stem, step.bytes);
    EXPECT_EQ(kept.Outcome, step.outcome) << step.what;
    EXPECT_EQ(kept.File, dir / step.file) << step.what;
    EXPECT_EQ(test::ReadBytes(kept.File).substr(0, step.bytes.size()), step.bytes) << step.what;
  }
  EXPECT_EQ(test::ReadBytes(dir / (name + " (2).rtf")), "review v2, edited") << "edit replaced";
  EXPECT_EQ(test::ReadBytes(dir / (name + ".rtf")), "review v1");
  std::size_t files = 0;
  for (const auto& entry : fs::directory_iterator(dir.path())) files += !entry.is_directory();
  EXPECT_EQ(files, 7u) << "1, 2, 3, 4, 5.pdf, 6 and the long name: no copies, no temporary files";
}

// A name another run took after this one read the folder: the next number,
// or nothing written when that run wrote these very bytes.
TEST(TDocumentFolder, ANameTakenSinceTheFolderWasReadIsSkippedOrFoundTheSame) {
  test::TTempDir dir;
  const std::string stem = W("Петров С.И. — Отзыв — 2026-12-15");
  TDocumentFolder run(dir.path());
  test::WriteBytes(dir / "Петров С.И. — Отзыв — 2026-12-15.rtf", "other run's");
  TKeptDocument kept = run.Keep(stem, "mine");
  EXPECT_EQ(kept.Outcome, TKept::Written);
  EXPECT_EQ(kept.File, dir / "Петров С.И. — Отзыв — 2026-12-15 (2).rtf");
  test::WriteBytes(dir / "Петров С.И. — Отзыв — 2026-12-15 (3).rtf", "same");
  kept = run.Keep(stem, "same");
  EXPECT_EQ(kept.Outcome, TKept::Unchanged);
  EXPECT_EQ(kept.File, dir / "Петров С.И. — Отзыв — 2026-12-15 (3).rtf");
  EXPECT_EQ(test::ReadBytes(dir / "Петров С.И. — Отзыв — 2026-12-15.rtf"), "other run's");
  EXPECT_EQ(TDocumentFolder(dir / "missing").Keep(stem, "x").Outcome, TKept::Failed);
}

}  // namespace
}  // namespace kadrotch
