/*
 * Runs CompileBatch over generated assessment files, using stub templates whose text begins with
 * their own name. The first bytes of each document therefore show which template was chosen. The
 * fixture writes the templates, points the options at them and at an output folder, and reads back
 * the document ArchiveStem names for a generated person. The tests check template choice from each
 * file's flags and from batch-wide overrides, per-file failures, stopping through the progress
 * callback, and FilesWithExtension.
 */
#include "report/DocumentBatch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "meritsheet/AssessmentFile.h"
#include "report/DocumentArchive.h"
#include "russian/Cp1251.h"
#include "support/GeneratedAssessments.h"
#include "support/TestSupport.h"

namespace kadrotch {
namespace {

namespace fs = std::filesystem;
using test::W;

class DocumentBatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir / "PATTERNS");
    // Each template body is its name, a colon and one placeholder, so a document's text before ':'
    // names its template.
    for (const char* name : {"o", "o_rec", "o_uch", "o_full", "lst"})
      test::WriteBytes(dir / "PATTERNS" / (std::string(name) + ".rtf"),
                       std::string(name) + ":NOMSIDENT_HERE");
    fs::create_directories(dir / "out");
    options.Compile.Today = TDate{2026, 12, 15};
    options.TemplatesDir = dir / "PATTERNS";
    options.OutputDir = dir / "out";
  }

  fs::path Write(int i, bool recommendations, bool participation) {
    TAssessment a = test::GeneratedAssessment(i, table);
    a.Recommendations = recommendations;
    a.Participation = participation;
    const fs::path file = dir / ("a" + std::to_string(i) + ".ocn");
    test::WriteBytes(file, AssessmentFileText(a));
    return file;
  }

  // Reads the unnumbered .rtf that ArchiveStem names for person i on the options' date, with marks
  // on.
  std::string Document(int i, TDocumentKind kind = TDocumentKind::Review) {
    return test::ReadBytes(
        options.OutputDir /
        OnDisk(ArchiveStem(test::GeneratedPerson(i), kind, true, options.Compile.Today) + ".rtf"));
  }

  static std::string OnDisk(const std::string& cp1251) {
    return fs::path(test::U(cp1251)).string();
  }

  test::TTempDir dir;
  TBatchOptions options;
  TQualitiesTable table;
};

// With no batch override, each file's own flags choose its template: neither flag gives o,
// recommendations alone o_rec, participation alone o_uch, and both o_full.
TEST_F(DocumentBatchTest, EachAssessmentTakesItsOwnPartsUnlessTheBatchSetsThem) {
  const std::vector<fs::path> files = {Write(0, false, false), Write(1, true, false),
                                       Write(2, false, true), Write(3, true, true)};
  const TBatchResult own = CompileBatch(files, options, ReadAssessmentFile);
  EXPECT_TRUE(own.Failures.empty());
  ASSERT_EQ(own.Written.size(), 4u);
  const char* names[] = {"o", "o_rec", "o_uch", "o_full"};
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(Document(i).substr(0, Document(i).find(':')), names[i]) << i;

  // The output folder is emptied first. Otherwise the first run's documents would keep the
  // unnumbered names that Document reads.
  fs::remove_all(options.OutputDir);
  fs::create_directories(options.OutputDir);
  // Set on the batch, the flags override every file's own, so all four documents come from o_rec.
  options.Recommendations = true;
  options.Participation = false;
  CompileBatch(files, options, ReadAssessmentFile);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Document(i).substr(0, 6), "o_rec:") << i;
}

TEST_F(DocumentBatchTest, AFailingFileIsNamedWithItsReasonAndTheRestGoOn) {
  options.Compile.Kind = TDocumentKind::EvaluationSheet;
  options.Recommendations = true;  // lst_rec.rtf is missing
  const std::vector<fs::path> files = {Write(0, false, false), dir / "missing.ocn"};
  TBatchResult result = CompileBatch(files, options, ReadAssessmentFile);
  // Both files fail and nothing is written: the first on the missing template, the second on the
  // unreadable input.
  ASSERT_EQ(result.Failures.size(), 2u);
  EXPECT_EQ(result.Failures[0].File, files[0]);
  EXPECT_EQ(result.Failures[0].Message,
            W("Невозможно прочесть шаблон: ") + PathText(dir / "PATTERNS" / "lst_rec.rtf"));
  EXPECT_EQ(result.Failures[1].Message, W("Нет доступа к файлу: ") + PathText(files[1]));
  EXPECT_TRUE(result.Written.empty());

  options.Recommendations = false;
  options.OutputDir = dir / "no such folder";
  result = CompileBatch({files[0], Write(1, false, false)}, options, ReadAssessmentFile);
  ASSERT_EQ(result.Failures.size(), 2u);
  // rfind at position 0 checks only that the message begins with this text.
  EXPECT_EQ(result.Failures[1].Message.rfind(
                W("Невозможно создать файл отчёта: ") + PathText(options.OutputDir), 0),
            0u);
}

TEST_F(DocumentBatchTest, ProgressIsToldBeforeEachFileAndStopsTheBatch) {
  const std::vector<fs::path> files = {Write(0, false, false), Write(1, false, false),
                                       Write(2, false, false)};
  std::vector<std::size_t> told;
  const TBatchResult result =
      CompileBatch(files, options, ReadAssessmentFile,
                   [&](std::size_t done, std::size_t total, const fs::path& file) {
                     EXPECT_EQ(total, 3u);
                     EXPECT_EQ(file, files[done]);
                     told.push_back(done);
                     // The third call returns false, which stops the batch before that file, but
                     // the call is still recorded. That is why 0, 1 and 2 are told and only two
                     // documents are written.
                     return done < 2;
                   });
  EXPECT_EQ(told, (std::vector<std::size_t>{0, 1, 2}));
  EXPECT_TRUE(result.Cancelled);
  EXPECT_EQ(result.Written.size(), 2u);
}

TEST(FilesWithExtension, TakesTheFilesOfThatExtensionInNameOrder) {
  test::TTempDir dir;
  for (const char* name : {"b.ocn", "a.OCN", "c.man", "d.ocn.bak"})
    test::WriteBytes(dir / name, "");
  fs::create_directory(dir / "folder.ocn");
  // The extension matches regardless of case. A folder named .ocn, "d.ocn.bak" and other
  // extensions are left out, and the result is sorted by name.
  EXPECT_EQ(FilesWithExtension(dir.path(), ".ocn"),
            (std::vector<fs::path>{dir / "a.OCN", dir / "b.ocn"}));
  EXPECT_TRUE(FilesWithExtension(dir / "none", ".ocn").empty());
}

}  // namespace
}  // namespace kadrotch
