/*
 * Exercises the file layer that saves go through. It covers atomic replacement, creating a file
 * that never replaces another, batched flushing, sweeping up leftover temporary files, fitting and
 * reserving names, bounded reading and line splitting. Each test works in its own TTempDir and
 * checks the resulting bytes, usually counting the folder's entries to catch stray files. Failures
 * are real: a file size limit makes a write fail, fork runs competing or other-user writers, and a
 * held flock marks a save still in progress. Tests that need a second user are skipped unless run
 * as root.
 */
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
#include <string>
#include <vector>

#include "shell/FileSizeLimit.h"
#include "support/TestSupport.h"

namespace kadrotch {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TTempDir;
using test::WriteBytes;

// fs::status follows links, so a symbolic link reports its target's bits.
fs::perms Perms(const fs::path& file) { return fs::status(file).permissions(); }

// Counts direct entries only, hidden ones included, which is how leftover temporary files get
// noticed.
int EntryCount(const fs::path& folder) {
  return int(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(WriteFileAtomic, CreatesAndReplacesKeepingPermissionBits) {
  TTempDir dir;
  const auto file = dir / "a.tbl";
  ASSERT_EQ(WriteFileAtomic(file, "first\r\n"), TWriteResult::Ok);
  EXPECT_EQ(ReadBytes(file), "first\r\n");

  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // The length-3 constructor keeps the embedded NUL; a plain literal would stop at it.
  ASSERT_EQ(WriteFileAtomic(file, std::string("x\0y", 3)), TWriteResult::Ok);
  EXPECT_EQ(ReadBytes(file), std::string("x\0y", 3));
  // The 0640 bits set before the replace must survive it.
  EXPECT_EQ(Perms(file), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(EntryCount(dir.path()), 1) << "no temporary file may stay behind";
}

TEST(WriteFileAtomic, FollowsSymbolicLink) {
  TTempDir dir;
  WriteBytes(dir / "real.tbl", "old");
  fs::create_symlink(dir / "real.tbl", dir / "link.tbl");
  ASSERT_EQ(WriteFileAtomic(dir / "link.tbl", "new"), TWriteResult::Ok);
  // The link itself stays a link, and the save lands in the file it points to.
  EXPECT_TRUE(fs::is_symlink(dir / "link.tbl"));
  EXPECT_EQ(ReadBytes(dir / "real.tbl"), "new");
}

TEST(WriteFileAtomic, TargetThatCannotBeCreated) {
  TTempDir dir;
  // The missing parent folder is not created on the way.
  EXPECT_EQ(WriteFileAtomic(dir / "missing" / "a.tbl", "x"), TWriteResult::CannotCreate);
  EXPECT_FALSE(fs::exists(dir / "missing"));

  EXPECT_EQ(WriteFileAtomic("", "x"), TWriteResult::CannotCreate);
  // A path ending in a slash names no file, and a folder in the target's place is left as it is;
  // the single remaining entry is that folder.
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
    // While the limit lives, writes past 64 bytes fail with EFBIG; the scope ends it before the
    // checks below.
    test::TFileSizeLimit limit(64);
    result = WriteFileAtomic(file, std::string(1000, 'z'));
  }
  // The 1000-byte write trips the limit, and the old bytes must still be there.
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
  // Clearing adds only owner_write, so 0544 becomes 0744.
  ASSERT_TRUE(ClearAttributes(file));
  EXPECT_FALSE(IsReadOnly(file));
  EXPECT_EQ(Perms(file), readOnly | fs::perms::owner_write) << "other bits kept";

  // A missing file cannot be cleared, so the call reports false.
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
  // Each length includes the 4-byte ".tbl", so 255 is a whole name at the limit. Whatever
  // temporary name the save uses must work too, both when creating the file and when replacing it.
  for (size_t length : {200u, 240u, 241u, 250u, 255u}) {
    const auto file = dir / (std::string(length - 4, 'n') + ".tbl");
    ASSERT_EQ(WriteFileAtomic(file, "first"), TWriteResult::Ok) << length;
    ASSERT_EQ(WriteFileAtomic(file, "second"), TWriteResult::Ok) << length;
    EXPECT_EQ(ReadBytes(file), "second") << length;
    fs::remove(file);
    // Nothing may remain after removing the target, so neither save left a temporary copy.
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
  // The file now belongs to another uid and to group 2000, and 0664 lets that group write it.
  ASSERT_EQ(::chown(file.c_str(), 1001, 2000), 0);
  fs::permissions(file, fs::perms(0664));

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // _exit ends the child without running destructors, so its copy of TTempDir does not delete the
  // folder the parent still checks.
  if (child == 0) {
    const gid_t groups[] = {2000};
    // setgroups and setgid come before setuid, because once the uid is dropped the child can no
    // longer change its groups.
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
  // The permission bits, masked to 07777, must also stay 0664.
  EXPECT_EQ(info.st_mode & 07777, 0664u);
}

// Only what a killed write of ours provably left goes; nothing else is ever deleted.
TEST(RemoveLeftoverTempFiles, RemovesOnlyItsOwnDeadLeftovers) {
  TTempDir dir;
  const fs::path data = dir / "DATA", elsewhere = dir / "elsewhere";
  fs::create_directories(data / "TABLES");
  fs::create_directories(elsewhere / "TABLES");
  // Shifts a file's modification time by the given seconds from its own, so a leftover can be made
  // newer or older than its target.
  auto age = [](const fs::path& file, int seconds) {
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(seconds));
  };
  struct TCase {
    const char* what;
    fs::path file;
    bool removed;
  };
  std::vector<TCase> cases;
  // Writes a file unless something, even a dangling link, already holds the name, and records
  // whether it must be gone after the sweep.
  auto leave = [&](const char* what, const fs::path& file, bool removed) {
    if (!fs::exists(fs::symlink_status(file))) WriteBytes(file, "half");
    cases.push_back({what, file, removed});
  };
  // Cut off while replacing a.tbl: the leftover is newer than the target.
  WriteBytes(data / "a.tbl", "old");
  leave("a killed save", data / TempFileName("a.tbl", 0x123), true);
  // A copy 10 seconds newer than a.tbl marks a replace that was cut off part way.
  age(data / TempFileName("a.tbl", 0x123), 10);
  // Left from a save long done: older than its target, not a cut-off save.
  WriteBytes(data / "TABLES" / "b.man", "b");
  leave("an old leftover below", data / "TABLES" / TempFileName("b.man", 0xffffffff), true);
  age(data / "TABLES" / TempFileName("b.man", 0xffffffff), -10);
  // A killed batch's new document: its name is no save of an existing file.
  WriteBytes(data / "c.rtf", "someone's");
  // The extra argument marks a copy for a new file. Its target name c.rtf already holds other
  // content, and that content must survive.
  leave("a new file's copy", data / TempFileName("c.rtf", 7, true), true);
  age(data / TempFileName("c.rtf", 7, true), 10);
  // A user's own files of similar names.
  for (const char* name :
       {".budget.tmp2024", ".c.tmp", ".a.tbl.tmp123", "d.tbl.tmp~kadrotch~0000abcd",
        ".e.tmp~kadrotch~0000abc", ".e.tmp~kadrotch~0000ABCD", ".e.tmp~kadrotch~0000abcde",
        ".e.tmp~kadrotch~0000abcg", ".tmp~kadrotch~0000abcd"})
    leave(name, data / name, false);
  // Another instance's live save holds its lock.
  leave("a live save", data / TempFileName("f.tbl", 77), false);
  // flock locks belong to the open file description. This lock, held through a descriptor of its
  // own, keeps the copy marked as a live save even for a sweep in this same process.
  const int held = ::open((data / TempFileName("f.tbl", 77)).c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  // Not regular files: a link of our naming (and the file it names), a folder.
  WriteBytes(elsewhere / "user.txt", "user's");
  // A link carrying a leftover's name must stay, and so must the user's file it points to.
  fs::create_symlink(elsewhere / "user.txt", data / TempFileName("g.tbl", 1));
  leave("a link", data / TempFileName("g.tbl", 1), false);
  leave("a link's file", elsewhere / "user.txt", false);
  // A folder with a leftover's name is not a regular file, so it stays.
  fs::create_directory(data / TempFileName("h.tbl", 2));
  leave("a folder", data / TempFileName("h.tbl", 2), false);
  // A folder reached through a link is not ours.
  leave("behind a linked folder", elsewhere / TempFileName("i.tbl", 3), false);
  // These two sit outside DATA and are reachable only through LINKED; no sweep below may touch
  // them.
  leave("below a linked folder", elsewhere / "TABLES" / TempFileName("j.tbl", 4), false);
  fs::create_directory_symlink(elsewhere, dir / "LINKED");

  // Across these sweeps only a.tbl is reported, as the target whose save was cut off. The old
  // leftover and the new file's copy go without a report. Names that merely resemble the pattern,
  // through case, hex length, a non-hex digit, a missing leading dot or an empty base, all stay.
  EXPECT_EQ(RemoveLeftoverTempFiles(data), std::vector<fs::path>{data / "a.tbl"});
  EXPECT_TRUE(RemoveLeftoverTempFiles(data, "TABLES").empty());
  // No sweep enters a linked start folder, a subfolder behind a link, or a subfolder that reaches
  // out with "..".
  EXPECT_TRUE(RemoveLeftoverTempFiles(dir / "LINKED").empty());
  EXPECT_TRUE(RemoveLeftoverTempFiles(dir.path(), fs::path("LINKED") / "TABLES").empty());
  EXPECT_TRUE(RemoveLeftoverTempFiles(data, fs::path("..") / "elsewhere").empty());
  for (const TCase& c : cases)
    EXPECT_EQ(fs::exists(fs::symlink_status(c.file)), !c.removed) << c.what;
  // The sweep removed only the copy, never its target, so a.tbl keeps its old bytes.
  EXPECT_EQ(ReadBytes(data / "a.tbl"), "old");
  EXPECT_EQ(ReadBytes(data / "c.rtf"), "someone's");

  ::close(held);
  // With the lock gone, the f.tbl copy counts as dead and is removed; its target does not exist,
  // and nothing is reported.
  EXPECT_TRUE(RemoveLeftoverTempFiles(data).empty());
  EXPECT_FALSE(fs::exists(data / TempFileName("f.tbl", 77))) << "a dead save's copy stayed";
  // A missing folder yields an empty list, not an error.
  EXPECT_TRUE(RemoveLeftoverTempFiles(dir / "missing").empty());
}

TEST(RemoveLeftoverTempFiles, LeavesAnotherUsersFiles) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to make a file of another user";
  TTempDir dir;
  const fs::path leftover = dir / TempFileName("a.tbl", 5);
  WriteBytes(leftover, "theirs");
  // A leftover of the right name that is owned by another user must survive even a sweep run as
  // root.
  ASSERT_EQ(::chown(leftover.c_str(), 65534, 65534), 0);
  RemoveLeftoverTempFiles(dir.path());
  EXPECT_TRUE(fs::exists(leftover));
}

TEST(WriteNewFile, WritesWholeUnderAFreeNameAndNeverReplaces) {
  TTempDir dir;
  ASSERT_EQ(WriteNewFile(dir / "a.rtf", "first"), TNewFile::Written);
  EXPECT_EQ(ReadBytes(dir / "a.rtf"), "first");
  EXPECT_EQ(WriteNewFile(dir / "a.rtf", "second"), TNewFile::NameTaken);
  EXPECT_EQ(ReadBytes(dir / "a.rtf"), "first");
  // A dangling link and a folder hold their names too; nothing is written through the link.
  fs::create_symlink(dir / "nowhere", dir / "b.rtf");
  EXPECT_EQ(WriteNewFile(dir / "b.rtf", "x"), TNewFile::NameTaken);
  // Nothing was written through the link; its target is still uncreated.
  EXPECT_FALSE(fs::exists(dir / "nowhere"));
  fs::create_directory(dir / "c.rtf");
  EXPECT_EQ(WriteNewFile(dir / "c.rtf", "x"), TNewFile::NameTaken);
  // A missing folder is a failure, not a taken name.
  EXPECT_EQ(WriteNewFile(dir / "missing" / "d.rtf", "x"), TNewFile::Failed);
  // The three entries are a.rtf, the link b.rtf and the folder c.rtf.
  EXPECT_EQ(EntryCount(dir.path()), 3) << "a temporary file stayed behind";
}

// Processes writing one name at once: exactly one gets it, whole, and the others are told.
TEST(WriteNewFile, OfManyWritersOfOneNameExactlyOneGetsIt) {
  TTempDir dir;
  constexpr int kWriters = 8;
  std::vector<pid_t> children;
  for (int i = 0; i < kWriters; ++i) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Each child writes 200000 bytes of its own letter and reports by exit code: 0 written, 1
      // name taken, 2 any other failure.
      const TNewFile result = WriteNewFile(dir / "a.rtf", std::string(200000, char('a' + i)));
      ::_exit(result == TNewFile::Written ? 0 : result == TNewFile::NameTaken ? 1 : 2);
    }
    children.push_back(child);
  }
  int written = 0, taken = 0;
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    written += WEXITSTATUS(status) == 0;
    taken += WEXITSTATUS(status) == 1;
  }
  EXPECT_EQ(written, 1);
  EXPECT_EQ(taken, kWriters - 1);
  const std::string bytes = ReadBytes(dir / "a.rtf");
  ASSERT_EQ(bytes.size(), 200000u);
  // Every byte equals the first, so the winner's content is whole and never mixed with another
  // writer's.
  EXPECT_EQ(bytes, std::string(bytes.size(), bytes[0]));
  // No losing writer left a temporary file behind.
  EXPECT_EQ(EntryCount(dir.path()), 1);
}

// A few files and more than a batch flushes one by one, new ones and replaced
// ones, in a folder and in one first written after many: all there after the
// flush, and the batch is ready for more.
TEST(TFileBatch, FilesWrittenInABatchAreThereAfterItsFlush) {
  TTempDir dir;
  WriteBytes(dir / "old.tbl", "old");
  fs::create_directory(dir / "later");
  TFileBatch batch;
  // The first round writes d0 to d2. The second finds those names taken and writes d3 to d149, so
  // even inside a batch a name is never replaced.
  for (const int count : {3, 150}) {
    for (int i = 0; i < count; ++i)
      ASSERT_EQ(WriteNewFile(dir / ("d" + std::to_string(i)), std::to_string(i), &batch),
                i < 3 && count > 3 ? TNewFile::NameTaken : TNewFile::Written);
    // old.tbl is replaced in each round and ends as "150".
    ASSERT_EQ(WriteFileAtomic(dir / "old.tbl", std::to_string(count), &batch), TWriteResult::Ok);
    // A new file in a subfolder, written after all the others in the round.
    ASSERT_EQ(WriteNewFile(dir / "later" / std::to_string(count), "x", &batch), TNewFile::Written);
    // Flush must succeed in each round, leaving the same batch usable for the next.
    EXPECT_TRUE(batch.Flush()) << count;
  }
  for (int i = 0; i < 150; ++i)
    EXPECT_EQ(ReadBytes(dir / ("d" + std::to_string(i))), std::to_string(i));
  EXPECT_EQ(ReadBytes(dir / "old.tbl"), "150");
  // The 152 entries are 150 d files, old.tbl and the folder later.
  EXPECT_EQ(EntryCount(dir.path()), 152);
  EXPECT_EQ(EntryCount(dir / "later"), 2);
}

TEST(FittedName, ShortensTheHeadReadablyAndKeepsTheTail) {
  // The tail is 30 bytes, because each Cyrillic letter takes two bytes in UTF-8 and each dash
  // three.
  const std::string tail = " — Отзыв — 2026-12-15";
  struct TCase {
    std::string head;
    std::size_t nameMax;
    std::string fitted;
  };
  const std::vector<TCase> cases = {
      {"Смирнова О.В.", 255, "Смирнова О.В." + tail},
      // 30 bytes of tail, 8 of room, 3 of "…": the head keeps nameMax - 41.
      {"Смирнова Ольга", 55, "Смирнов…" + tail},
      // No space or dot before the mark: "Смирнова " would fit.
      {"Смирнова Ольга", 58, "Смирнова…" + tail},
      // Never half a character: the limit falls inside "л".
      {"Смирнова Ольга", 61, "Смирнова О…" + tail},
      {"Смирнова Ольга", 62, "Смирнова Ол…" + tail},
      {"Ж" + std::string(300, 'x'), 40, "…" + tail},
  };
  for (const TCase& c : cases) {
    // The 8 is room kept free, so the head gets nameMax - 41 bytes. With nameMax 61 that is 20
    // bytes: 19 of them end on a whole letter, and the next letter would make 21, so the head
    // stops at 19.
    const std::string fitted = FittedName(c.head, tail, 8, c.nameMax);
    EXPECT_EQ(fitted, c.fitted) << c.nameMax;
    // When "…" plus the tail alone overflow, the bound relaxes to tail + 11. With nameMax 40, "…"
    // + tail is 33 bytes, and 33 + 8 = 41 = 30 + 11.
    EXPECT_LE(fitted.size() + 8, std::max<std::size_t>(c.nameMax, tail.size() + 11)) << c.nameMax;
  }
}

TEST(ReserveNewFile, TakesTheNextFreeNumberAndFitsTheFileSystem) {
  TTempDir dir;
  const auto first = ReserveNewFile(dir.path(), "Смирнова О.В.", ".ocn");
  ASSERT_TRUE(first);
  // The plain name is used while it is free, and the call creates the file, so later calls treat
  // the name as taken.
  EXPECT_EQ(*first, dir / "Смирнова О.В..ocn");
  WriteBytes(dir / "Смирнова О.В. (2).ocn", "taken");
  // The plain name is now reserved and (2) holds another file, so numbering moves on to (3)
  // without touching it.
  EXPECT_EQ(ReserveNewFile(dir.path(), "Смирнова О.В.", ".ocn"), dir / "Смирнова О.В. (3).ocn");
  EXPECT_EQ(ReadBytes(dir / "Смирнова О.В. (2).ocn"), "taken");
  // 200 Cyrillic letters are 400 bytes on disk.
  std::string longName;
  for (int i = 0; i < 200; ++i) longName += "Щ";
  // 400 bytes plus ".ocn" exceed 255, so the head is cut and marked with "…".
  const auto shortened = ReserveNewFile(dir.path(), longName, ".ocn");
  ASSERT_TRUE(shortened);
  const std::string name = shortened->filename().string();
  EXPECT_LE(name.size(), 255u);
  EXPECT_TRUE(name.starts_with("ЩЩЩ"));
  EXPECT_TRUE(name.ends_with("….ocn")) << name;
  EXPECT_TRUE(fs::is_regular_file(*shortened));
  // A missing folder yields no reservation.
  EXPECT_FALSE(ReserveNewFile(dir / "missing", "a", ".ocn"));
}

TEST(PathFitsSystem, RefusesWhatTheSystemWouldNot) {
  EXPECT_TRUE(PathFitsSystem("/usr/bin/lowriter"));
  // Each component is exactly 255 bytes, the largest accepted.
  EXPECT_TRUE(
      PathFitsSystem("/" + std::string(255, 'a') + "/" + std::string(1100, 'b').substr(0, 255)));
  // A single component of 256 bytes is refused.
  EXPECT_FALSE(PathFitsSystem("/opt/" + std::string(256, 'a')));
  std::string deep;
  while (deep.size() < PATH_MAX) deep += "/" + std::string(200, 'd');
  // Components of 201 bytes each, added until the whole reaches PATH_MAX, exceed the total limit.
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
  // i * 7 wrapped into a char spreads byte values, zero included, through the data.
  for (size_t i = 0; i < big.size(); ++i) big[i] = char(i * 7);
  WriteBytes(dir / "big", big);
  ASSERT_TRUE(ReadFileBytes(dir / "big", bytes));
  EXPECT_EQ(bytes, big);

  // Over the limit: refused before reading, also when the size is sparse.
  bool tooLarge = false;
  bytes = "keep";
  // A limit one byte below the size is refused with tooLarge set and the buffer untouched; a limit
  // equal to the size passes.
  EXPECT_FALSE(ReadFileBytes(dir / "big", bytes, big.size() - 1, &tooLarge));
  EXPECT_TRUE(tooLarge);
  EXPECT_EQ(bytes, "keep");
  ASSERT_TRUE(ReadFileBytes(dir / "big", bytes, big.size(), &tooLarge));
  EXPECT_FALSE(tooLarge);
  WriteBytes(dir / "huge", "");
  // resize_file makes a 4 GiB sparse file without writing its bytes, so the refusal must come from
  // the size alone.
  fs::resize_file(dir / "huge", std::uintmax_t(4) << 30);
  EXPECT_FALSE(ReadFileBytes(dir / "huge", bytes, kMaxTableFileSize, &tooLarge));
  EXPECT_TRUE(tooLarge);
  EXPECT_FALSE(ReadFileBytes(dir / "missing", bytes, 10, &tooLarge));
  // tooLarge is cleared by a failure that has nothing to do with size.
  EXPECT_FALSE(tooLarge);
}

TEST(SplitLines, AcceptsCrLfAndLf) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  // Only "\r\n" and "\n" end a line. A lone "\r" stays in the text, a last line without an ending
  // still counts, and a trailing ending adds no empty line.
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
