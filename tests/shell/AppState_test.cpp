/*
 * Tests the start of a run on the shared state test::TestRun(). InitApplicationState fixes every
 * path, from an application folder or from roots, reads the main table and returns notices.
 * CreateFolderTree and CreateFolder make folders later, RemoveLeftoverSaves clears the temporary
 * files of killed saves, and DecideDataMode chooses portable or per-user. test::TNoticeLog turns
 * the returned notices into recorded boxes that the tests count and read. The run state outlives
 * each test, so fixtures reset today, and PerUserStateTest's TearDown sets portable paths again
 * for the next test.
 */
#include "shell/AppState.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "meritsheet/SheetAssessment.h"
#include "russian/Cp1251.h"
#include "shell/Clock.h"
#include "shell/FileUtil.h"
#include "shell/IniFile.h"
#include "support/TestSupport.h"

namespace kadrotch {
namespace {

namespace fs = std::filesystem;

// The folder tree made, its failures recorded as the main window shows them.
bool CreateTree(test::TNoticeLog& messages) {
  // Returns false when any folder could not be made. Each failure becomes one recorded box.
  TNotices failures;
  const bool made = CreateFolderTree(test::TestRun(), failures);
  messages.Record(failures);
  return made;
}

// A fresh application folder, a fixed today and recorded message boxes.
class AppStateTest : public ::testing::Test {
 protected:
  // Every test in this fixture starts on the same fixed date.
  void SetUp() override { SetTodayForTests(TDate{2024, 3, 5}); }
  void TearDown() override { SetTodayForTests(std::nullopt); }

  // Starts on the folder with the main table in place, so no box is shown.
  void InitWithMainTable() {
    // A default table is got by loading a file that does not exist; its box is discarded below.
    // The table is saved as DEFWQ.KDR so that init finds a main table.
    fs::create_directories(dir / "DATA");
    TQualitiesTable table;
    messages.Done(LoadMainTable(table, dir / "DATA" / "none"));
    ASSERT_EQ(table.SaveToFile(dir / "DATA" / "DEFWQ.KDR"), std::nullopt);
    // Drops the box from the failed load above, so the assertion after init sees only init's own
    // messages.
    messages.boxes.clear();
    messages.Record(InitApplicationState(test::TestRun(), dir.path()));
    ASSERT_TRUE(messages.boxes.empty());
  }

  // Each recorded box must be an error with help context 0. The texts come back converted by
  // test::U, in the order they were raised.
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const test::TRecordedBox& box : messages.boxes) {
      EXPECT_EQ(box.kind, TBoxKind::Error);
      EXPECT_EQ(box.helpContext, 0);
      texts.push_back(test::U(box.text));
    }
    return texts;
  }

  // The exact text for a folder that cannot be made, with the path as PathText renders it.
  static std::string FolderMessage(const fs::path& path) {
    return "Невозможно создать каталог: " + test::U(PathText(path));
  }

  test::TTempDir dir;
  test::TNoticeLog messages;
};

TEST_F(AppStateTest, EveryPathLiesUnderTheApplicationFolderWithItsExactName) {
  InitWithMainTable();
  const fs::path app = dir.path();
  const std::vector<std::pair<fs::path, fs::path>> paths = {
      {test::TestRun().Paths.AppDir, app},
      {test::TestRun().Paths.InitDir, app / "INIT"},
      {test::TestRun().Paths.HelpDir, app / "HELP"},
      {test::TestRun().Paths.DataDir, app / "DATA"},
      {test::TestRun().Paths.TablesDir, app / "DATA" / "TABLES"},
      {test::TestRun().Paths.PatternsDir, app / "DATA" / "PATTERNS" / "KADROTCH"},
      {test::TestRun().Paths.UserDocsDir, app / "DATA" / "PATTERNS" / "USERDOCS"},
      {test::TestRun().Paths.BossesDir, app / "DATA" / "BOSSES"},
      {test::TestRun().Paths.WorkersDir, app / "DATA" / "WORKERS"},
      {test::TestRun().Paths.ReportsDir, app / "DATA" / "REPORTS"},
      {test::TestRun().Paths.ArchiveDir, app / "DATA" / "ARCHIVE"},
      {test::TestRun().Paths.AssessmentsDir, app / "DATA" / "ASSESSMENTS"},
      {test::TestRun().Paths.FormsIniFile, app / "INIT" / "forms.ini"},
      {test::TestRun().Paths.EditorIniFile, app / "INIT" / "editor.ini"},
      {test::TestRun().Paths.ReportFile, app / "DATA" / "REPORTS" / "report.rtf"},
      {test::TestRun().Paths.HelpFile, app / "HELP" / "kadrotch.hlp"},
      {test::TestRun().Paths.MainTableFile, app / "DATA" / "DEFWQ.KDR"},
  };
  // Every path is computed from the application folder alone.
  for (const auto& [actual, expected] : paths) EXPECT_EQ(actual, expected);
  // Nothing is made on disk at this point.
  EXPECT_FALSE(fs::exists(test::TestRun().Paths.InitDir));
  EXPECT_FALSE(fs::exists(test::TestRun().Paths.TablesDir));
}

TEST_F(AppStateTest, TheRunStartsOnTodayWithItsStartValues) {
  InitWithMainTable();
  // Set beforehand, so the check at the end shows that init clears it.
  test::TestRun().FolderCreateFailed = true;

  // The year is padded to four digits: 999 becomes «0999».
  SetTodayForTests(TDate{999, 12, 31});
  messages.Record(InitApplicationState(test::TestRun(), dir.path()));
  // A new sheet starts from these.
  const TParticulars p = StartParticulars(Today());
  for (const TDateParts* date : {&p.CurrentDate, &p.PeriodStart, &p.PeriodEnd}) {
    EXPECT_EQ(date->Day, "31");
    EXPECT_EQ(date->Month, "12");
    EXPECT_EQ(date->Year, "0999");
  }
  EXPECT_EQ(p.Duties.Choice, 1);
  EXPECT_EQ(p.Duties.Text, "");
  EXPECT_TRUE(p.Recommendations);
  EXPECT_TRUE(p.Participation);
  EXPECT_EQ(p.Worker, TIdentFile{});
  EXPECT_EQ(p.Boss, TIdentFile{});
  // A new init clears a failure left from before.
  EXPECT_FALSE(test::TestRun().FolderCreateFailed);
}

TEST_F(AppStateTest, TheMainTableIsReadAtStart) {
  InitWithMainTable();
  EXPECT_EQ(test::TestRun().Table.FileName(), test::TestRun().Paths.MainTableFile);
  EXPECT_FALSE(test::TestRun().Table.Modified());
  EXPECT_EQ(test::U(test::TestRun().Table.TableTitle()), "Главная таблица");
}

TEST_F(AppStateTest, AMissingMainTableIsReportedOnceAndTheFallbackTableUsed) {
  // A group left from before must not survive: the fallback replaces the whole table.
  test::TestRun().Table.AddGroup("left over from before");
  messages.Record(InitApplicationState(test::TestRun(), dir.path()));
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].kind, TBoxKind::Error);
  EXPECT_EQ(test::U(messages.boxes[0].text),
            "Нет доступа к файлу: " + test::U(PathText(test::TestRun().Paths.MainTableFile)));
  // The fallback has one group with DefaultGroupName and one quality named after
  // DefaultMenFeature, and no file name.
  EXPECT_EQ(test::TestRun().Table.GroupCount(), 1);
  EXPECT_EQ(test::TestRun().Table.QualityCount(), 1);
  EXPECT_EQ(test::TestRun().Table.GroupName(0), DefaultGroupName());
  EXPECT_EQ(test::TestRun().Table.QualityName(0), DefaultMenFeature().Name);
  EXPECT_TRUE(test::TestRun().Table.FileName().empty());
}

TEST_F(AppStateTest, AFirstStartWithOnlyTheTemplatesCreatesTheTreeSilently) {
  // Only the shipped templates exist. No main table exists, so init raises its box, which is
  // dropped before the tree's messages are checked.
  fs::create_directories(dir / "DATA" / "PATTERNS" / "KADROTCH");
  test::WriteBytes(dir / "DATA" / "PATTERNS" / "KADROTCH" / "o.rtf", "{\\rtf1}");
  messages.Record(InitApplicationState(test::TestRun(), dir.path()));
  messages.boxes.clear();  // the main table is missing too

  EXPECT_TRUE(CreateTree(messages));
  EXPECT_TRUE(messages.boxes.empty());
  EXPECT_FALSE(test::TestRun().FolderCreateFailed);
  for (const fs::path* folder :
       {&test::TestRun().Paths.DataDir, &test::TestRun().Paths.InitDir,
        &test::TestRun().Paths.TablesDir, &test::TestRun().Paths.PatternsDir,
        &test::TestRun().Paths.UserDocsDir, &test::TestRun().Paths.BossesDir,
        &test::TestRun().Paths.WorkersDir, &test::TestRun().Paths.ReportsDir,
        &test::TestRun().Paths.ArchiveDir, &test::TestRun().Paths.AssessmentsDir})
    EXPECT_TRUE(fs::is_directory(*folder)) << *folder;
  // HELP is not part of the tree that is made.
  EXPECT_FALSE(fs::exists(test::TestRun().Paths.HelpDir));
  // A template already in place keeps its bytes.
  EXPECT_EQ(test::ReadBytes(dir / "DATA" / "PATTERNS" / "KADROTCH" / "o.rtf"), "{\\rtf1}");

  // The next start finds everything in place.
  EXPECT_TRUE(CreateTree(messages));
  EXPECT_TRUE(messages.boxes.empty());
}

// A save killed midway left its hidden temporary file for good (for person
// files, hidden copies of personal data). The next start removes them and
// says once which files kept their old contents.
TEST_F(AppStateTest, LeftoversOfKilledSavesGoAtStartWithOneMessage) {
  InitWithMainTable();
  fs::create_directories(test::TestRun().Paths.DataDir / "PATTERNS");
  ASSERT_TRUE(CreateTree(messages));
  // Writes the target and a leftover named by TempFileName with 42 beside it. The leftover is
  // dated ageSeconds after the target, and its path is returned.
  auto leave = [](const fs::path& target, int ageSeconds) {
    const fs::path leftover = target.parent_path() / TempFileName(target.filename().string(), 42);
    test::WriteBytes(target, "old");
    test::WriteBytes(leftover, "half");
    fs::last_write_time(leftover, fs::last_write_time(target) + std::chrono::seconds(ageSeconds));
    return leftover;
  };
  // Two leftovers are 5 seconds newer than their files and the forms.ini one is 5 seconds older.
  // All three are removed, but the message names only a.tbl and b.man.
  const fs::path leftovers[] = {leave(test::TestRun().Paths.TablesDir / "a.tbl", 5),
                                leave(test::TestRun().Paths.WorkersDir / "b.man", 5),
                                leave(test::TestRun().Paths.InitDir / "forms.ini", -5)};
  messages.Done(RemoveLeftoverSaves(test::TestRun().Paths));
  for (const fs::path& leftover : leftovers) EXPECT_FALSE(fs::exists(leftover)) << leftover;
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].kind, TBoxKind::Warning);
  // The warning carries help context 35. Its files are listed in the order a.tbl, b.man, joined by
  // a comma and a space.
  EXPECT_EQ(messages.boxes[0].helpContext, 35);
  EXPECT_EQ(messages.boxes[0].text,
            test::W("Сохранение было прервано, файлы остались в прежнем виде: ") +
                PathText(test::TestRun().Paths.TablesDir / "a.tbl") + ", " +
                PathText(test::TestRun().Paths.WorkersDir / "b.man"));
  messages.boxes.clear();
  // The leftovers are gone, so a second pass raises nothing.
  messages.Done(RemoveLeftoverSaves(test::TestRun().Paths));
  EXPECT_TRUE(messages.boxes.empty()) << "told twice";
}

TEST_F(AppStateTest, EachFolderThatCannotBeMadeGetsItsMessageInOrder) {
  struct TCase {
    const char* what;
    std::vector<std::string> files;  // ordinary files made in the way, under the app folder
    bool patterns;                   // DATA/PATTERNS comes with the installation
    std::vector<const fs::path*> failing;
  };
  // Each case lists its failing folders in the order their messages must come. A file named DATA
  // fails every folder below DATA, while INIT, outside it, is still made.
  const std::vector<TCase> cases = {
      {"a file named TABLES", {"DATA/TABLES"}, true, {&test::TestRun().Paths.TablesDir}},
      {"files named TABLES and WORKERS",
       {"DATA/TABLES", "DATA/WORKERS"},
       true,
       {&test::TestRun().Paths.TablesDir, &test::TestRun().Paths.WorkersDir}},
      {"no PATTERNS folder",
       {},
       false,
       {&test::TestRun().Paths.PatternsDir, &test::TestRun().Paths.UserDocsDir}},
      {"a file named DATA",
       {"DATA"},
       false,
       {&test::TestRun().Paths.DataDir, &test::TestRun().Paths.TablesDir,
        &test::TestRun().Paths.PatternsDir, &test::TestRun().Paths.UserDocsDir,
        &test::TestRun().Paths.BossesDir, &test::TestRun().Paths.WorkersDir,
        &test::TestRun().Paths.ReportsDir, &test::TestRun().Paths.ArchiveDir,
        &test::TestRun().Paths.AssessmentsDir}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    test::TTempDir app;
    // Without DATA/PATTERNS, KADROTCH and USERDOCS below it fail, since folders are made one level
    // at a time.
    if (c.patterns) fs::create_directories(app / "DATA" / "PATTERNS");
    for (const std::string& file : c.files) {
      fs::create_directories((app.path() / file).parent_path());
      test::WriteBytes(app.path() / file, "");
    }
    // Init's box for the missing main table is cleared, so only the tree's messages are compared.
    messages.Record(InitApplicationState(test::TestRun(), app.path()));
    messages.boxes.clear();

    EXPECT_FALSE(CreateTree(messages));
    EXPECT_TRUE(test::TestRun().FolderCreateFailed);
    std::vector<std::string> expected;
    for (const fs::path* folder : c.failing) expected.push_back(FolderMessage(*folder));
    EXPECT_EQ(BoxTexts(), expected);
    // The folders that could be made were made all the same.
    EXPECT_TRUE(fs::is_directory(test::TestRun().Paths.InitDir));
    if (c.patterns) {
      EXPECT_TRUE(fs::is_directory(test::TestRun().Paths.ReportsDir));
      EXPECT_TRUE(fs::is_directory(test::TestRun().Paths.AssessmentsDir));
    }
  }
}

TEST_F(AppStateTest, CreateFolderMakesOneLevelOnly) {
  InitWithMainTable();
  // dir/a does not exist, so making a/b fails with one box and sets FolderCreateFailed. Making a
  // itself then succeeds.
  EXPECT_FALSE(messages.Done(CreateFolder(test::TestRun(), dir / "a" / "b")));
  EXPECT_FALSE(fs::exists(dir / "a"));
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{FolderMessage(dir / "a" / "b")});
  EXPECT_TRUE(test::TestRun().FolderCreateFailed);
  EXPECT_TRUE(messages.Done(CreateFolder(test::TestRun(), dir / "a")));
  // Success adds no box; the count stays at the one failure.
  EXPECT_EQ(messages.boxes.size(), 1u);
}

// Lists every file under root with its bytes, to see that nothing changed.
std::vector<std::pair<std::string, std::string>> Listing(const fs::path& root) {
  // Paths are relative to root and sorted, with folders marked «<folder>». Two listings are
  // therefore equal only when the same names hold the same bytes.
  std::vector<std::pair<std::string, std::string>> files;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(root))
    files.emplace_back(fs::relative(e.path(), root).string(),
                       e.is_regular_file() ? test::ReadBytes(e.path()) : "<folder>");
  std::sort(files.begin(), files.end());
  return files;
}

TEST(DataMode, PortableOnlyWhereDataBesideTheExecutableCanBeWritten) {
  struct TCase {
    const char* what;
    std::vector<std::string> folders, files;  // made under the app folder
    std::vector<std::string> readOnly;        // "" is the app folder itself
    TDataMode expected;
  };
  // Portable needs DATA as a writable folder. INIT must also be writable where it exists, or the
  // app folder must be writable to make it. A read-only app folder with a writable INIT stays
  // portable.
  const std::vector<TCase> cases = {
      {"a runnable tree", {"DATA"}, {}, {}, TDataMode::Portable},
      {"a tree after some runs", {"DATA", "INIT"}, {}, {}, TDataMode::Portable},
      {"an installed bin folder", {}, {}, {}, TDataMode::PerUser},
      {"a file named DATA", {}, {"DATA"}, {}, TDataMode::PerUser},
      {"read-only DATA", {"DATA"}, {}, {"DATA"}, TDataMode::PerUser},
      {"read-only INIT", {"DATA", "INIT"}, {}, {"INIT"}, TDataMode::PerUser},
      {"no INIT in a read-only folder", {"DATA"}, {}, {""}, TDataMode::PerUser},
      {"INIT writable in a read-only folder", {"DATA", "INIT"}, {}, {""}, TDataMode::Portable},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Root may write anywhere, so a read-only folder shows nothing then.
    if (!c.readOnly.empty() && ::geteuid() == 0) continue;
    test::TTempDir app;
    for (const std::string& folder : c.folders) fs::create_directories(app / folder);
    for (const std::string& file : c.files) test::WriteBytes(app / file, "");
    for (const std::string& folder : c.readOnly)
      fs::permissions(app.path() / folder, fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_EQ(DecideDataMode(app.path()), c.expected);
    for (const std::string& folder : c.readOnly)
      fs::permissions(app.path() / folder, fs::perms::owner_write, fs::perm_options::add);
  }
}

// An installation (bin and share) and a new user's home without even the
// desktop's base folders.
class PerUserStateTest : public ::testing::Test {
 protected:
  // The shipped tree is copied from the sources into share/kadrotch, as an installation would lay
  // it out. The app folder is bin beside it.
  void SetUp() override {
    SetTodayForTests(TDate{2024, 3, 5});
    fs::create_directories(install / "bin");
    fs::create_directories(roots.SharedDir);
    const fs::path shipped = test::SourceDir() / "data" / "tree";
    fs::copy(shipped, roots.SharedDir, fs::copy_options::recursive);
    roots.AppDir = install / "bin";
  }
  void TearDown() override {
    SetTodayForTests(std::nullopt);
    InitApplicationState(test::TestRun(),
                         install.path());  // portable paths again for the next test
  }

  test::TTempDir install, home;
  TAppRoots roots{
      {}, install / "share/kadrotch", home / ".local/share/kadrotch", home / ".config/kadrotch"};
  test::TNoticeLog messages;
};

TEST_F(PerUserStateTest, TheFirstStartCopiesTheShippedFilesIntoTheUsersFolders) {
  // The installation's listing before start, compared at the end to show that nothing was written
  // under it.
  const auto before = Listing(install.path());
  messages.Record(InitApplicationState(test::TestRun(), roots));
  EXPECT_EQ(test::TestRun().Paths.Mode, TDataMode::PerUser);
  // Any box on a first start fails the test, with its text shown.
  for (const test::TRecordedBox& box : messages.boxes) ADD_FAILURE() << test::U(box.text);

  // The settings go straight into the config folder, not into an INIT below it.
  const fs::path data = roots.UserDataDir / "DATA", config = roots.UserConfigDir;
  const std::vector<std::pair<fs::path, fs::path>> paths = {
      {test::TestRun().Paths.AppDir, install / "bin"},
      {test::TestRun().Paths.InitDir, config},
      {test::TestRun().Paths.HelpFile, roots.SharedDir / "HELP" / "kadrotch.hlp"},
      {test::TestRun().Paths.DataDir, data},
      {test::TestRun().Paths.TablesDir, data / "TABLES"},
      {test::TestRun().Paths.PatternsDir, data / "PATTERNS" / "KADROTCH"},
      {test::TestRun().Paths.UserDocsDir, data / "PATTERNS" / "USERDOCS"},
      {test::TestRun().Paths.BossesDir, data / "BOSSES"},
      {test::TestRun().Paths.WorkersDir, data / "WORKERS"},
      {test::TestRun().Paths.ReportsDir, data / "REPORTS"},
      {test::TestRun().Paths.FormsIniFile, config / "forms.ini"},
      {test::TestRun().Paths.EditorIniFile, config / "editor.ini"},
      {test::TestRun().Paths.ReportFile, data / "REPORTS" / "report.rtf"},
      {test::TestRun().Paths.MainTableFile, data / "DEFWQ.KDR"},
  };
  for (const auto& [actual, expected] : paths) EXPECT_EQ(actual, expected);

  // The main table read is the user's copy; every template is there to edit.
  EXPECT_EQ(test::TestRun().Table.FileName(), test::TestRun().Paths.MainTableFile);
  EXPECT_EQ(test::U(test::TestRun().Table.TableTitle()), "Главная таблица");
  const fs::path shipped = roots.SharedDir / "DATA" / "PATTERNS" / "KADROTCH";
  // Every shipped template is in the user's folder byte for byte, and there is at least one.
  int templates = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(shipped)) {
    ++templates;
    EXPECT_EQ(test::ReadBytes(test::TestRun().Paths.PatternsDir / e.path().filename()),
              test::ReadBytes(e.path()));
  }
  EXPECT_GT(templates, 0);

  // The rest of the tree comes with the main window, as in the portable tree.
  ASSERT_TRUE(CreateTree(messages));
  for (const fs::path* folder :
       {&test::TestRun().Paths.InitDir, &test::TestRun().Paths.TablesDir,
        &test::TestRun().Paths.UserDocsDir, &test::TestRun().Paths.BossesDir,
        &test::TestRun().Paths.WorkersDir, &test::TestRun().Paths.ReportsDir})
    EXPECT_TRUE(fs::is_directory(*folder)) << *folder;
  EXPECT_EQ(Listing(install.path()), before) << "written under the installation";
}

TEST_F(PerUserStateTest, TheUsersOwnCopiesStayAndOnlyMissingOnesComeBack) {
  messages.Record(InitApplicationState(test::TestRun(), roots));
  // The user edits o.rtf, deletes lst.rtf and adds a group to the main table, all before the next
  // start.
  test::WriteBytes(test::TestRun().Paths.PatternsDir / "o.rtf", "{\\rtf1 edited}");
  fs::remove(test::TestRun().Paths.PatternsDir / "lst.rtf");
  TQualitiesTable edited;
  messages.Done(LoadMainTable(edited, test::TestRun().Paths.MainTableFile));
  edited.AddGroup(test::W("Наша группа"));
  ASSERT_EQ(edited.SaveToFile(test::TestRun().Paths.MainTableFile), std::nullopt);
  for (const test::TRecordedBox& box : messages.boxes) ADD_FAILURE() << test::U(box.text);
  messages.boxes.clear();

  // On the second start the edited copy stays, lst.rtf comes back from the shared folder, and the
  // table keeps the added group as its last.
  messages.Record(InitApplicationState(test::TestRun(), roots));
  for (const test::TRecordedBox& box : messages.boxes) ADD_FAILURE() << test::U(box.text);
  EXPECT_EQ(test::ReadBytes(test::TestRun().Paths.PatternsDir / "o.rtf"), "{\\rtf1 edited}");
  EXPECT_EQ(test::ReadBytes(test::TestRun().Paths.PatternsDir / "lst.rtf"),
            test::ReadBytes(roots.SharedDir / "DATA" / "PATTERNS" / "KADROTCH" / "lst.rtf"));
  EXPECT_EQ(test::U(test::TestRun().Table.GroupName(test::TestRun().Table.GroupCount() - 1)),
            "Наша группа");
}

TEST_F(PerUserStateTest, ADataFolderThatCannotBeMadeIsToldAndEndsTheRun) {
  // A file stands where the user data folder should be, so DATA cannot be made below it.
  fs::create_directories(roots.UserDataDir.parent_path());
  test::WriteBytes(roots.UserDataDir, "a file in the way");
  messages.Record(InitApplicationState(test::TestRun(), roots));
  EXPECT_TRUE(test::TestRun().FolderCreateFailed);
  // That folder's message, then the missing main table's.
  ASSERT_EQ(messages.boxes.size(), 2u);
  EXPECT_EQ(test::U(messages.boxes[0].text),
            "Невозможно создать каталог: " + test::U(PathText(roots.UserDataDir / "DATA")));
  // CreateTree returns false and adds no second box for the same folder.
  EXPECT_FALSE(CreateTree(messages)) << "the main window ends the run";
  EXPECT_EQ(messages.boxes.size(), 2u) << "told twice";
  // The file in the way keeps its contents.
  EXPECT_EQ(test::ReadBytes(roots.UserDataDir), "a file in the way");
}

TEST_F(PerUserStateTest, AUserFolderWithoutAnAbsolutePathEndsTheRunAndMakesNothing) {
  // The working folder is switched to an empty one, to show that relative user folders are never
  // made in it.
  const fs::path started = fs::current_path();
  test::TTempDir cwd;
  fs::current_path(cwd.path());
  for (fs::path TAppRoots::*folder : {&TAppRoots::UserDataDir, &TAppRoots::UserConfigDir}) {
    TAppRoots bad = roots;
    // Each of the two user folders in turn is made relative, while the other stays absolute.
    bad.*folder = "kadrotch";
    messages.boxes.clear();
    messages.Record(InitApplicationState(test::TestRun(), bad));
    EXPECT_TRUE(test::TestRun().FolderCreateFailed);
    ASSERT_GE(messages.boxes.size(), 1u);
    // The message names the folder exactly as it was given.
    EXPECT_EQ(test::U(messages.boxes[0].text), "Невозможно создать каталог: kadrotch");
    EXPECT_FALSE(CreateTree(messages));
  }
  // The working folder is restored before the checks, because the empty one is inspected.
  fs::current_path(started);
  EXPECT_TRUE(fs::is_empty(cwd.path())) << "made in the folder the program was started from";
  EXPECT_FALSE(fs::exists(home / ".local")) << "a user folder made all the same";
}

TEST_F(PerUserStateTest, ATreeBesideTheExecutableStaysPortable) {
  // DATA beside the executable makes the mode portable even when user roots are given.
  fs::create_directories(install / "bin" / "DATA");
  messages.Record(InitApplicationState(test::TestRun(), roots));
  EXPECT_EQ(test::TestRun().Paths.Mode, TDataMode::Portable);
  EXPECT_EQ(test::TestRun().Paths.DataDir, install / "bin" / "DATA");
  EXPECT_EQ(test::TestRun().Paths.InitDir, install / "bin" / "INIT");
  EXPECT_FALSE(fs::exists(home / ".local")) << "nothing made in the user's folders";
}

TEST(AppStateStart, TheApplicationFolderIsTheExecutablesFolder) {
  // The test compares against the /proc/self/exe link, so it runs only where /proc is present.
  InitApplicationState(test::TestRun(), ExecutablePath().parent_path());
  EXPECT_EQ(test::TestRun().Paths.AppDir, fs::read_symlink("/proc/self/exe").parent_path());
  EXPECT_EQ(test::TestRun().Paths.MainTableFile,
            test::TestRun().Paths.AppDir / "DATA" / "DEFWQ.KDR");
}

}  // namespace
}  // namespace kadrotch
