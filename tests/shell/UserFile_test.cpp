#include "shell/UserFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "russian/Cp1251.h"
#include "support/TestSupport.h"

namespace kadrotch {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::W;
using test::WriteBytes;

class UserFileTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directory(dir / "backup"); }

  test::TTempDir dir;
};

// Replacing a file with another name would leave the old content under that
// name; the user is asked first.
TEST_F(UserFileTest, AFileWithOtherNamesIsReplacedOnlyAfterAQuestion) {
  const auto file = dir / "a.tbl";
  WriteBytes(file, "old");
  fs::create_hard_link(file, dir / "other-name.tbl");
  EXPECT_EQ(OverwriteQuestions(file),
            TNotices{QuestionNotice(W("Файл принадлежит другому пользователю или имеет другие "
                                      "имена. Заменить его новым файлом?"),
                                    37)});
  EXPECT_EQ(ReadBytes(file), "old") << "asking writes nothing";

  EXPECT_EQ(SaveUserFile(file, "new"), std::nullopt);
  EXPECT_EQ(ReadBytes(file), "new");
  EXPECT_EQ(ReadBytes(dir / "other-name.tbl"), "old");
  // Now the file has one name: no more questions.
  EXPECT_TRUE(OverwriteQuestions(file).empty());
}

// Person files share the table's check: a file saved by someone else since
// it was read is overwritten only after a yes.
TEST_F(UserFileTest, AFileSavedElsewhereSinceItWasReadAsksBeforeItIsOverwritten) {
  const auto file = dir / "p.man";
  WriteBytes(file, "read here");
  const auto stamp = FileStampOf(file);
  EXPECT_TRUE(OverwriteQuestions(file, file, stamp).empty());
  EXPECT_TRUE(OverwriteQuestions(dir / "other.man", file, stamp).empty());
  EXPECT_TRUE(OverwriteQuestions(file, "", std::nullopt).empty());

  ASSERT_EQ(WriteFileAtomic(file, "saved elsewhere"), TWriteResult::Ok);
  EXPECT_EQ(OverwriteQuestions(file, file, stamp),
            TNotices{QuestionNotice(W("Файл изменён другой программой после того, как был "
                                      "прочитан. Перезаписать его?"),
                                    36)});
  EXPECT_TRUE(OverwriteQuestions(file).empty()) << "a file not read here was changed by nobody";
}

// A read-only folder in the file's place: the answer "Да" to the read-only
// question made it writable although nothing could be saved.
TEST_F(UserFileTest, AReadOnlyFolderInTheFilesPlaceKeepsItsBits) {
  const auto folder = dir / "b.man";
  fs::create_directory(folder);
  fs::permissions(folder, fs::perms(0555));
  const TNotices questions = OverwriteQuestions(folder);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].HelpContext, 12);
  EXPECT_EQ(SaveUserFile(folder, "x"),
            ErrorNotice(W("Нет доступа к файлу: ") + PathText(folder), 8));
  EXPECT_EQ(fs::status(folder).permissions(), fs::perms(0555));
}

// A writable file in a folder that takes no new file (a read-only shared
// folder) was refused although writing it in place works.
TEST_F(UserFileTest, AWritableFileInAFolderThatTakesNoNewFileIsWrittenInPlace) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  const auto shared = dir / "shared";
  fs::create_directory(shared);
  const auto file = shared / "c.tbl";
  WriteBytes(file, "old");
  fs::permissions(file, fs::perms(0666));
  fs::permissions(shared, fs::perms(0755));
  fs::permissions(dir.path(), fs::perms(0755));
  fs::permissions(dir / "backup", fs::perms(0777));

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The file is root's: the question about another user's file comes
    // first; after it the save goes through.
    const bool ok =
        ::setgid(65534) == 0 && ::setuid(65534) == 0 && OverwriteQuestions(file).size() == 1 &&
        OverwriteQuestions(file)[0].HelpContext == 37 && !SaveUserFile(file, "new", dir / "backup");
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save as user 65534 failed";
  EXPECT_EQ(ReadBytes(file), "new");
  EXPECT_EQ(ReadBytes(dir / "backup" / "c.tbl.backup"), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(shared), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace kadrotch
