// Saves killed at random moments: every file is whole afterwards, the old
// version or the new one, and the next start leaves no temporary file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <set>
#include <string>

#include "persons/PersonFile.h"
#include "russian/Cp1251.h"
#include "shell/FileUtil.h"
#include "shell/IniFile.h"
#include "support/TestSupport.h"
#include "table/QualitiesTable.h"

namespace kadrotch {
namespace {

namespace fs = std::filesystem;

// Adds qualities minus 1 qualities, since the loop starts at 1; TableOf(40) adds 39. Each name
// carries 300 'q' characters, which makes every saved table large.
TQualitiesTable TableOf(int qualities) {
  TQualitiesTable table;
  for (int i = 1; i < qualities; ++i) {
    const std::string name = "Quality " + std::to_string(i) + std::string(300, 'q');
    TManFeature feature{name, {"", name + " 1", name + " 2", name + " 3", name + " 4"}};
    table.AddQuality(feature, feature);
  }
  return table;
}

TPersonFileData PersonOf(const std::string& surname) {
  TPersonFileData person;
  // Every text starts with the surname followed by 2000 'p' characters, so the "A" and "B" files
  // differ from their first byte.
  for (std::string& text : person.Texts) text = surname + std::string(2000, 'p');
  return person;
}

bool IsTemporary(const fs::path& file) {
  const std::string name = file.filename().string();
  // Counts an entry as a leftover when its name starts with a dot and contains ".tmp" anywhere.
  return name.starts_with(".") && name.find(".tmp") != std::string::npos;
}

TEST(KilledSaves, EveryFileStaysWholeAndTheNextStartCleansUp) {
  test::TTempDir dir;
  const fs::path table = dir / "t.tbl", person = dir / "p.man", ini = dir / "editor.ini";
  const TQualitiesTable tables[2] = {TableOf(40), TableOf(90)};
  const TPersonFileData people[2] = {PersonOf("A"), PersonOf("B")};
  const std::string paths[2] = {"/usr/bin/" + std::string(5000, 'a'), "/usr/bin/b"};

  // Every version a save may leave.
  std::set<std::string> tableVersions, personVersions, iniVersions;
  // Stores the exact bytes of both versions of every file. After each kill, a file must equal one
  // of its two stored versions.
  for (int v = 0; v < 2; ++v) {
    TQualitiesTable copy = tables[v];
    ASSERT_EQ(copy.SaveToFile(table), std::nullopt);
    tableVersions.insert(test::ReadBytes(table));
    ASSERT_EQ(SavePersonFile(person, people[v]), std::nullopt);
    personVersions.insert(test::ReadBytes(person));
    TIniSection(ini, "EditorPath").WriteStr("Path", paths[v]);
    iniVersions.insert(test::ReadBytes(ini));
  }

  // The fixed seed repeats the same pauses of 0 to 4000 microseconds on every run, so a failure
  // can be reproduced.
  std::mt19937 random(20261215);
  std::uniform_int_distribution<int> pause(0, 4000);
  constexpr int kKills = 210;
  for (int kill = 0; kill < kKills; ++kill) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const TIniSection settings(ini, "EditorPath");
      // The child saves all three files in an endless loop, switching versions with v ^= 1. The
      // SIGKILL is its only way out, which WIFSIGNALED then confirms.
      for (int v = 0;; v ^= 1) {
        TQualitiesTable copy = tables[v];
        copy.SaveToFile(table);
        SavePersonFile(person, people[v]);
        settings.WriteStr("Path", paths[v]);
      }
    }
    ::usleep(useconds_t(pause(random)));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child ended by itself";
    // A file matching neither stored version was left half-written by the killed save.
    ASSERT_TRUE(tableVersions.count(test::ReadBytes(table))) << "torn table after kill " << kill;
    ASSERT_TRUE(personVersions.count(test::ReadBytes(person))) << "torn person file, kill " << kill;
    ASSERT_TRUE(iniVersions.count(test::ReadBytes(ini))) << "torn settings file, kill " << kill;
  }

  // Acts as the next start: after cleanup no entry in the folder may still look temporary.
  RemoveLeftoverTempFiles(dir.path());
  for (const auto& entry : fs::directory_iterator(dir.path()))
    EXPECT_FALSE(IsTemporary(entry.path())) << entry.path() << " left behind";
}

}  // namespace
}  // namespace kadrotch
