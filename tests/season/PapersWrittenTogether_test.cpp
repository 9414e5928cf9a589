// A season's papers are written as a batch writes documents: each whole or
// not at all, never over a file, and flushed to disk once for them all, not
// file and folder for each paper. The flushes are counted by this binary's
// own fsync(), fdatasync() and syncfs(), which stand before the C library's
// (the core is linked statically into it).
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "season/SeasonFixture.h"
#include "season/SeasonPapers.h"

namespace {

// Counting only while set, by the tests below.
bool countFlushes = false;
int flushes = 0;

template <typename Fn>
Fn Real(const char* name) {
  return reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {
int fsync(int fd) {
  static const auto real = Real<int (*)(int)>("fsync");
  flushes += countFlushes;
  return real(fd);
}
int fdatasync(int fd) {
  static const auto real = Real<int (*)(int)>("fdatasync");
  flushes += countFlushes;
  return real(fd);
}
int syncfs(int fd) noexcept {
  static const auto real = Real<int (*)(int)>("syncfs");
  flushes += countFlushes;
  return real(fd);
}
}

namespace kadrotch {
namespace {

namespace fs = std::filesystem;
using test::W;

fs::path ShippedTemplates() { return test::SourceDir() / "data/tree/DATA/PATTERNS/KADROTCH"; }

// The sample season with many more employees, each of a name of their own.
TSeason LargeSeason(int employees) {
  TSeason s = test::SampleSeason();
  const TSeasonEmployee model = s.Employees[0];
  s.Employees.clear();
  for (int i = 0; i < employees; ++i) {
    TSeasonEmployee e = model;
    e.Person.ShortName = W("Смирнова О. ") + std::to_string(i);
    s.Employees.push_back(e);
  }
  return s;
}

std::vector<TPaperOutcome> Compile(const TSeason& season, const fs::path& out) {
  TPaperOptions options;
  options.Today = {2027, 3, 20};
  const TSeasonPaper papers[] = {TSeasonPaper::AttestationList, TSeasonPaper::Order};
  return CompilePapers(season, papers, std::nullopt, ShippedTemplates(), out, options);
}

TEST(PapersWrittenTogether, OneFlushForAllThePapersOfARun) {
  test::TTempDir dir;
  fs::create_directory(dir / "out");
  const TSeason season = LargeSeason(40);
  flushes = 0;
  countFlushes = true;
  const std::vector<TPaperOutcome> outcomes = Compile(season, dir / "out");
  countFlushes = false;
  ASSERT_EQ(outcomes.size(), 41u);
  for (const TPaperOutcome& o : outcomes) {
    EXPECT_EQ(o.Outcome, TKept::Written) << o.File;
    EXPECT_TRUE(fs::is_regular_file(o.File)) << o.File;
  }
  // One folder: one flush of its file system (two papers per employee were
  // file and folder each before).
  EXPECT_LE(flushes, 1);
  EXPECT_GE(flushes, 1) << "the papers were never flushed";
}

TEST(PapersWrittenTogether, AFileIsNeverReplacedAndAFailedWriteIsTold) {
  test::TTempDir dir;
  fs::create_directory(dir / "out");
  const TSeason season = LargeSeason(2);
  // A file of a paper's name holding something else: the clerk's edit.
  const std::vector<TPaperOutcome> first = Compile(season, dir / "out");
  ASSERT_EQ(first[0].Outcome, TKept::Written);
  test::WriteBytes(first[0].File, "edited by the clerk");
  const std::vector<TPaperOutcome> again = Compile(season, dir / "out");
  ASSERT_EQ(again.size(), first.size());
  EXPECT_EQ(test::ReadBytes(first[0].File), "edited by the clerk");
  EXPECT_EQ(again[0].Outcome, TKept::Written);
  EXPECT_NE(again[0].File, first[0].File);
  EXPECT_EQ(again[1].Outcome, TKept::Unchanged);

  // A folder that takes no file: every paper fails and says where.
  fs::create_directory(dir / "closed");
  ::chmod((dir / "closed").c_str(), 0500);
  const bool root = ::geteuid() == 0;
  const fs::path out = root ? dir / "missing" : dir / "closed";
  for (const TPaperOutcome& o : Compile(season, out)) {
    EXPECT_EQ(o.Outcome, TKept::Failed);
    EXPECT_EQ(o.File.parent_path(), out);
    EXPECT_TRUE(test::U(o.Message).starts_with("Невозможно создать файл: ")) << test::U(o.Message);
  }
  ::chmod((dir / "closed").c_str(), 0700);
}

}  // namespace
}  // namespace kadrotch
