#include "shell/FileUtil.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>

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

  // A folder in a file's place keeps its bits: answering the read-only
  // question once made a 0555 folder writable although nothing was saved.
  fs::create_directory(dir / "folder.tbl");
  fs::permissions(dir / "folder.tbl", fs::perms(0555));
  EXPECT_TRUE(IsReadOnly(dir / "folder.tbl"));
  EXPECT_FALSE(ClearAttributes(dir / "folder.tbl"));
  EXPECT_EQ(Perms(dir / "folder.tbl"), fs::perms(0555));
}

TEST(WriteFileAtomic, NamesUpToTheLongestTheFileSystemTakes) {
  TTempDir dir;
  for (size_t length : {200u, 240u, 241u, 250u, 255u}) {
    const auto file = dir / (std::string(length - 4, 'n') + ".tbl");
    ASSERT_EQ(WriteFileAtomic(file, "first"), TWriteResult::Ok) << length;
    ASSERT_EQ(WriteFileAtomic(file, "second"), TWriteResult::Ok) << length;
    EXPECT_EQ(ReadBytes(file), "second") << length;
    fs::remove(file);
    EXPECT_EQ(EntryCount(dir.path()), 0) << length;
  }
}

// A member of a shared folder's group saves a file of another user: the
// group must stay, or the owner can no longer write the file.
TEST(WriteFileAtomic, AGroupMemberSavingKeepsTheGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as two users";
  TTempDir dir;
  fs::permissions(dir.path(), fs::perms(0777));
  const auto file = dir / "shared.tbl";
  WriteBytes(file, "old");
  ASSERT_EQ(::chown(file.c_str(), 1001, 2000), 0);
  fs::permissions(file, fs::perms(0664));

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const gid_t groups[] = {2000};
    const bool ok = ::setgroups(1, groups) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0 &&
                    WriteFileAtomic(file, "new") == TWriteResult::Ok;
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save as user 65534 failed";
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(ReadBytes(file), "new");
  EXPECT_EQ(info.st_gid, 2000u) << "the group was taken away";
  EXPECT_EQ(info.st_mode & 07777, 0664u);
}

TEST(RemoveLeftoverTempFiles, RemovesWhatKilledSavesLeftAndNamesCutOffSaves) {
  TTempDir dir;
  auto age = [](const fs::path& file, int seconds) {
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(seconds));
  };
  // Cut off while replacing a.tbl: the leftover is newer than the target.
  WriteBytes(dir / "a.tbl", "old");
  WriteBytes(dir / ".a.tbl.tmp123", "half");
  age(dir / ".a.tbl.tmp123", 10);
  // Left from a save long done: older than its target.
  WriteBytes(dir / "b.man", "b");
  WriteBytes(dir / ".b.man.tmp4294967295", "x");
  age(dir / ".b.man.tmp4294967295", -10);
  // Not ours: other names stay whatever they look like.
  for (const char* name : {".c.tmp", ".c.tmpx1", "d.tbl.tmp12", ".tmp5", ".e.tmp12345678901"})
    WriteBytes(dir / name, "user's");
  // A save in progress holds its lock.
  WriteBytes(dir / ".f.tbl.tmp77", "writing");
  const int held = ::open((dir / ".f.tbl.tmp77").c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);

  EXPECT_EQ(RemoveLeftoverTempFiles(dir.path()), std::vector<fs::path>{dir / "a.tbl"});
  EXPECT_FALSE(fs::exists(dir / ".a.tbl.tmp123"));
  EXPECT_FALSE(fs::exists(dir / ".b.man.tmp4294967295"));
  EXPECT_EQ(ReadBytes(dir / "a.tbl"), "old");
  for (const char* name : {".c.tmp", ".c.tmpx1", "d.tbl.tmp12", ".tmp5", ".e.tmp12345678901"})
    EXPECT_TRUE(fs::exists(dir / name)) << name;
  EXPECT_TRUE(fs::exists(dir / ".f.tbl.tmp77")) << "a live save's file was removed";
  ::close(held);
  EXPECT_TRUE(RemoveLeftoverTempFiles(dir.path()).empty());
  EXPECT_FALSE(fs::exists(dir / ".f.tbl.tmp77"));
  EXPECT_TRUE(RemoveLeftoverTempFiles(dir / "missing").empty());
}

TEST(PathFitsSystem, RefusesWhatTheSystemWouldNot) {
  EXPECT_TRUE(PathFitsSystem("/usr/bin/lowriter"));
  EXPECT_TRUE(
      PathFitsSystem("/" + std::string(255, 'a') + "/" + std::string(1100, 'b').substr(0, 255)));
  EXPECT_FALSE(PathFitsSystem("/opt/" + std::string(256, 'a')));
  std::string deep;
  while (deep.size() < PATH_MAX) deep += "/" + std::string(200, 'd');
  EXPECT_FALSE(PathFitsSystem(deep));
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

  // Over the limit: refused before reading, also when the size is sparse.
  bool tooLarge = false;
  bytes = "keep";
  EXPECT_FALSE(ReadFileBytes(dir / "big", bytes, big.size() - 1, &tooLarge));
  EXPECT_TRUE(tooLarge);
  EXPECT_EQ(bytes, "keep");
  ASSERT_TRUE(ReadFileBytes(dir / "big", bytes, big.size(), &tooLarge));
  EXPECT_FALSE(tooLarge);
  WriteBytes(dir / "huge", "");
  fs::resize_file(dir / "huge", std::uintmax_t(4) << 30);
  EXPECT_FALSE(ReadFileBytes(dir / "huge", bytes, kMaxTableFileSize, &tooLarge));
  EXPECT_TRUE(tooLarge);
  EXPECT_FALSE(ReadFileBytes(dir / "missing", bytes, 10, &tooLarge));
  EXPECT_FALSE(tooLarge);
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
