/*
 * Checks the list of recent assessments. WithRecentFile keeps paths newest first, with no
 * duplicates and at most five. NoteRecentAssessment and ReadRecentAssessments keep that list in
 * the ini file and leave out files that no longer exist.
 */
#include "meritsheet/RecentAssessments.h"

#include <gtest/gtest.h>

#include "shell/IniFile.h"
#include "support/TestSupport.h"

namespace kadrotch {
namespace {

namespace fs = std::filesystem;
using Paths = std::vector<fs::path>;

TEST(RecentAssessments, NewestFirstNoneTwiceAtMostFive) {
  Paths list;
  // Six files go into five places and each goes to the front, so "a", the oldest, falls off the
  // end.
  for (const char* f : {"a", "b", "c", "d", "e", "f"}) list = WithRecentFile(list, f);
  EXPECT_EQ(list, (Paths{"f", "e", "d", "c", "b"}));
  EXPECT_EQ(WithRecentFile(list, "c"), (Paths{"c", "f", "e", "d", "b"}));
  // "./d" counts as the same file as "d": the old entry goes and the new spelling leads.
  EXPECT_EQ(WithRecentFile(list, "./d"), (Paths{"./d", "f", "e", "c", "b"}));
}

TEST(RecentAssessments, KeptInTheIniFileAndMissingFilesLeftOut) {
  test::TTempDir dir;
  const fs::path ini = dir / "forms.ini";
  for (const char* f : {"a.ocn", "b.ocn", "c.ocn"}) test::WriteBytes(dir / f, "x");
  EXPECT_TRUE(ReadRecentAssessments(ini).empty());
  // "a", noted a second time, moves back to the front, which gives a, c, b.
  for (const char* f : {"a.ocn", "b.ocn", "c.ocn", "a.ocn"}) NoteRecentAssessment(ini, dir / f);
  EXPECT_EQ(ReadRecentAssessments(ini), (Paths{dir / "a.ocn", dir / "c.ocn", dir / "b.ocn"}));
  fs::remove(dir / "c.ocn");
  EXPECT_EQ(ReadRecentAssessments(ini), (Paths{dir / "a.ocn", dir / "b.ocn"}));
  // Other sections of the file stay.
  const TIniSection sheet(ini, "MeritSheetForm");
  sheet.WriteInt("Left", 7);
  NoteRecentAssessment(ini, dir / "b.ocn");
  // Writing the list leaves the value in the MeritSheetForm section untouched.
  EXPECT_EQ(sheet.ReadInt("Left", 0), 7);
  EXPECT_EQ(ReadRecentAssessments(ini), (Paths{dir / "b.ocn", dir / "a.ocn"}));
}

}  // namespace
}  // namespace kadrotch
