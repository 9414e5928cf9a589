#include "shell/FileUtil.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "shell/FileSizeLimit.h"
#include "support/TestSupport.h"

namespace kadrotch {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TTempDir;
using test::WriteBytes;

fs::perms Perms(const fs::path& file) { return fs::status(file).permissions(); }

int EntryCount(const fs::path& folder) {
  return int(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(WriteFileAtomic, CreatesAndReplacesKeepingPermissionBits) {
  TTempDir dir;
  const auto file = dir / "a.tbl";
  ASSERT_EQ(WriteFileAtomic(file, "first\r\n"), TWriteResult::Ok);
  EXPECT_EQ(ReadBytes(file), "first\r\n");

  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_EQ(WriteFileAtomic(file, std::string("x\0y", 3)), TWriteResult::Ok);
  EXPECT_EQ(ReadBytes(file), std::string("x\0y", 3));
  EXPECT_EQ(Perms(file), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(EntryCount(dir.path()), 1) << "no temporary file may stay behind";
}

TEST(WriteFileAtomic, FollowsSymbolicLink) {
  TTempDir dir;
  WriteBytes(dir / "real.tbl", "old");
  fs::create_symlink(dir / "real.tbl", dir / "link.tbl");
  ASSERT_EQ(WriteFileAtomic(dir / "link.tbl", "new"), TWriteResult::Ok);
  EXPECT_TRUE(fs::is_symlink(dir / "link.tbl"));
  EXPECT_EQ(ReadBytes(dir / "real.tbl"), "new");
}

TEST(WriteFileAtomic, TargetThatCannotBeCreated) {
  TTempDir dir;
  EXPECT_EQ(WriteFileAtomic(dir / "missing" / "a.tbl", "x"), TWriteResult::CannotCreate);
  EXPECT_FALSE(fs::exists(dir / "missing"));

  EXPECT_EQ(WriteFileAtomic("", "x"), TWriteResult::CannotCreate);
  EXPECT_EQ(WriteFileAtomic(dir.path() / "", "x"), TWriteResult::CannotCreate);
  fs::create_directory(dir / "folder.tbl");
  EXPECT_EQ(WriteFileAtomic(dir / "folder.tbl", "x"), TWriteResult::CannotCreate);
  EXPECT_TRUE(fs::is_directory(dir / "folder.tbl"));
  EXPECT_EQ(EntryCount(dir.path()), 1);
}

TEST(WriteFileAtomic, FailedWriteLeavesOldFileByteForByte) {
  TTempDir dir;
  const auto file = dir / "a.tbl";
  const std::string old = "old contents\r\n";
  WriteBytes(file, old);
  TWriteResult result;
  {
    test::TFileSizeLimit limit(64);
    result = WriteFileAtomic(file, std::string(1000, 'z'));
  }
  EXPECT_EQ(result, TWriteResult::WriteFailed);
  EXPECT_EQ(ReadBytes(file), old);
  EXPECT_EQ(EntryCount(dir.path()), 1) << "the temporary file must be removed";
}

TEST(FileAttributes, ReadOnlyFromOwnerWriteBitAndClearing) {
  TTempDir dir;
  const auto file = dir / "a.man";
  EXPECT_FALSE(IsReadOnly(file)) << "a missing file is not read-only";
  WriteBytes(file, "x");
  EXPECT_FALSE(IsReadOnly(file));

  const auto readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                        fs::perms::others_read;
  fs::permissions(file, readOnly);
  EXPECT_TRUE(IsReadOnly(file)) << "decided by the bits even for root";
  ASSERT_TRUE(ClearAttributes(file));
  EXPECT_FALSE(IsReadOnly(file));
  EXPECT_EQ(Perms(file), readOnly | fs::perms::owner_write) << "other bits kept";

  EXPECT_FALSE(ClearAttributes(dir / "missing"));
}

TEST(ReadFileBytes, ReadsExactBytesAndRefusesWhatCannotBeRead) {
  TTempDir dir;
  std::string bytes = "keep";
  EXPECT_FALSE(ReadFileBytes(dir / "missing", bytes));
  EXPECT_FALSE(ReadFileBytes(dir.path(), bytes)) << "a folder is not a readable file";
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  EXPECT_FALSE(ReadFileBytes(dir / "pipe", bytes)) << "a pipe without a writer must not hang";
  EXPECT_EQ(bytes, "keep") << "unchanged on failure";

  std::string big(200000, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = char(i * 7);
  WriteBytes(dir / "big", big);
  ASSERT_TRUE(ReadFileBytes(dir / "big", bytes));
  EXPECT_EQ(bytes, big);
}

TEST(SplitLines, AcceptsCrLfAndLf) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", {}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\r\nb", {"a", "b"}},
      {"a\n\r\n\nb", {"a", "", "", "b"}},
      {"\r\n", {""}},
      {"a\rb\r\n", {"a\rb"}},
      {"a\r", {"a\r"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitLines(c.bytes), c.lines) << "input: " << c.bytes;
}

}  // namespace
}  // namespace kadrotch
