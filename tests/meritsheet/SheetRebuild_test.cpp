/*
 * Checks how a sheet follows changes to the table. FollowQualities maps each quality's index
 * before a change to its index after it, or -1. RebuildSheetMatrix uses that map to rebuild a
 * group's rows: grades stay on qualities found again, and frozen rows stay unless a table row of
 * their name takes them over. SheetCaption, checked last, builds the window title from the
 * employee, the file or table, and the unsaved mark.
 */
#include "meritsheet/SheetRebuild.h"

#include <gtest/gtest.h>

#include "meritsheet/SheetCaption.h"
#include "meritsheet/SheetGrades.h"
#include "meritsheet/SixQualities.h"
#include "support/TestSupport.h"
#include "table/QualitiesTable.h"

namespace kadrotch {
namespace {

using test::SixQualities;
using test::W;

TEST(SheetRebuild, FollowQualitiesFindsEachQualityAfterOneChange) {
  using V = std::vector<std::string>;
  struct TCase {
    const char* what;
    V before, after;
    std::vector<int> follow;
  };
  const TCase cases[] = {
      {"nothing changed", {"A", "B", "C"}, {"A", "B", "C"}, {0, 1, 2}},
      {"added in the middle", {"A", "C"}, {"A", "B", "C"}, {0, 2}},
      {"added first", {"A", "C"}, {"X", "A", "C"}, {1, 2}},
      {"deleted in the middle", {"A", "B", "C"}, {"A", "C"}, {0, -1, 1}},
      {"deleted last", {"A", "B", "C"}, {"A", "B"}, {0, 1, -1}},
      {"renamed in the middle", {"A", "B", "C"}, {"A", "X", "C"}, {0, 1, 2}},
      {"renamed first", {"A", "B"}, {"X", "B"}, {0, 1}},
      {"renamed last", {"A", "B"}, {"A", "X"}, {0, 1}},
      {"only a letter's case", {"a b", "c"}, {"A  B!", "c"}, {0, 1}},
      {"the only one renamed", {"A"}, {"B"}, {0}},
      {"all new, more of them", {"A"}, {"B", "C"}, {-1}},
      {"empty before", {}, {"A"}, {}},
      {"empty after", {"A"}, {}, {-1}},
  };
  // Each entry gives where the quality at that index went, or -1. With equal counts a changed name
  // counts as a rename and keeps its place; from {"A"} to {"B", "C"} there is no rename, so A is
  // gone.
  for (const TCase& c : cases) EXPECT_EQ(FollowQualities(c.before, c.after), c.follow) << c.what;
}

// Group 1's sheet (qualities 2, 5, 6) with grades 1, 4 and 2.
struct TGraded {
  TQualitiesTable table = SixQualities();
  TStringMatrix sheet;
  std::vector<TGradedQuality> frozen;
  std::vector<std::string> names;
  TGraded() {
    FillSheetMatrix(sheet, table, 1);
    MarkGrade(sheet, 2, 1);
    MarkGrade(sheet, 5, 2);
    // Column 3 on row 3 is grade 2 on quality 6, so the rows carry grades 1, 4 and 2.
    MarkGrade(sheet, 3, 3);
    names = QualityNames(table);
  }
  void Rebuild(int group = 1) {
    // FollowQualities compares against the names the sheet was last built from, so "names" is
    // taken again after each rebuild.
    RebuildSheetMatrix(sheet, frozen, table, group, FollowQualities(names, QualityNames(table)));
    names = QualityNames(table);
  }
  // "name:grade" per row.
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (int r = 1; r < sheet.RowCount(); ++r)
      rows.push_back(sheet.Cell(0, r) + " " + sheet.Cell(1, r) + ":" +
                     std::to_string(RowGrade(sheet, r)));
    return rows;
  }
};

using Rows = std::vector<std::string>;

TEST(SheetRebuild, GradesSurviveAddingRenamingAndDeletingQualities) {
  TGraded s;
  TManFeature men, women;
  // Texts of their own: the table refuses a text it already holds.
  men.Grades = {"", "n1", "n2", "n3", "n4"};
  women.Grades = {"", "f1", "f2", "f3", "f4"};
  men.Name = women.Name = "New";
  s.table.InsertQuality(0, men, women);
  // The new quality at index 0 is assessed for group 1, so it heads the sheet ungraded and every
  // other number moves up by one.
  s.table.SetAssessed(1, 0, true);
  s.Rebuild();
  EXPECT_EQ(s.Rows(), (Rows{"1 New:0", "3 Q2:1", "6 Q5:4", "7 Q6:2"}));

  men.Name = women.Name = "Renamed";
  men.Grades = {"", "r1", "r2", "r3", "r4"};
  women.Grades = {"", "s1", "s2", "s3", "s4"};
  // After the insertion, index 5 holds Q5.
  ASSERT_EQ(s.table.QualityName(5), "Q5");
  s.table.SetQuality(5, men, women);
  ASSERT_EQ(s.table.QualityName(5), "Renamed");
  s.Rebuild();
  EXPECT_EQ(s.Rows(), (Rows{"1 New:0", "3 Q2:1", "6 Renamed:4", "7 Q6:2"}));

  // Index 2 is Q2, which comes after New and Q1.
  s.table.DeleteQuality(2);  // Q2
  s.Rebuild();
  EXPECT_EQ(s.Rows(), (Rows{"1 New:0", "5 Renamed:4", "6 Q6:2"}));

  // A quality no longer assessed for the group leaves the sheet.
  s.table.SetAssessed(1, 5, false);
  s.Rebuild();
  EXPECT_EQ(s.Rows(), (Rows{"1 New:0", "5 Renamed:4"}));
  EXPECT_TRUE(s.frozen.empty());
}

TEST(SheetRebuild, FrozenRowsStayOrJoinATableRowOfTheirName) {
  TGraded s;
  // A sheet opened from a file: two rows the table did not have.
  TGradedQuality gone, back;
  gone.Name = "Gone";
  gone.MenTexts[0] = "kept text";
  back.Name = "Back";
  s.frozen = {gone, back};
  s.sheet.SetRowCount(6);
  // Rows 4 and 5 carry no number, like rows opened from a file, and MarkGrade then gives them
  // grades 3 and 4.
  for (int r : {4, 5}) {
    s.sheet.SetCell(1, r, r == 4 ? "Gone" : "Back");
    for (int c = 2; c <= 5; ++c) s.sheet.SetCell(c, r, "N");
  }
  MarkGrade(s.sheet, 4, 4);
  MarkGrade(s.sheet, 5, 5);

  s.Rebuild();
  EXPECT_EQ(s.Rows(), (Rows{"2 Q2:1", "5 Q5:4", "6 Q6:2", " Gone:3", " Back:4"}));
  ASSERT_EQ(s.frozen.size(), 2u);
  EXPECT_EQ(s.frozen[0].MenTexts[0], "kept text");

  // "Back" comes into the table and the group, as the women's name of a
  // quality (a woman's file names it so): the row is the table's now.
  TManFeature men, women;
  men.Grades = {"", "b1", "b2", "b3", "b4"};
  women.Grades = {"", "c1", "c2", "c3", "c4"};
  men.Name = "Returned";
  women.Name = "back";
  // The women's name "back" finds the frozen row "Back" despite the case. Once index 6 is
  // assessed, the row becomes number 7 and keeps its grade 4.
  s.table.AddQuality(men, women);
  s.table.SetAssessed(1, 6, true);
  s.Rebuild();
  EXPECT_EQ(s.Rows(), (Rows{"2 Q2:1", "5 Q5:4", "6 Q6:2", "7 Returned:4", " Gone:3"}));
  ASSERT_EQ(s.frozen.size(), 1u);
  EXPECT_EQ(s.frozen[0].Name, "Gone");
  EXPECT_TRUE(SheetGraded(s.sheet));
}

TEST(SheetRebuild, AnotherGroupStartsWithoutGrades) {
  TGraded s;
  EXPECT_TRUE(SheetGraded(s.sheet));
  s.Rebuild(0);
  EXPECT_EQ(s.sheet.RowCount(), 1);
  // Group 0 assesses nothing, so the rebuild leaves only the header and no grade.
  EXPECT_FALSE(SheetGraded(s.sheet));
}

TEST(SheetCaption, NamesTheEmployeeAndTheFileOrTable) {
  struct TCase {
    std::string shortName;
    std::filesystem::path file;
    std::string table;
    bool unsaved;
    std::string caption;
  };
  const TCase cases[] = {
      {"", "", "", false, "Оценочный лист"},
      {"", "", "Главная таблица", false, "Оценочный лист: Главная таблица"},
      {"Смирнова О.В.", "", "Главная таблица", true,
       "Оценочный лист: Смирнова О.В. — Главная таблица *"},
      {"Смирнова О.В.  ", "/data/ASSESSMENTS/petrov.ocn", "Главная таблица", false,
       "Оценочный лист: Смирнова О.В. — petrov.ocn"},
      {"Смирнова О.В.", "/data/petrov.ocn", "", true,
       "Оценочный лист: Смирнова О.В. — petrov.ocn *"},
      {"", "/data/petrov.ocn", "", false, "Оценочный лист: petrov.ocn"},
      // What a title bar shows, however long the name or the table's path.
      {std::string(80, 'A'), "", "", false, "Оценочный лист: " + std::string(80, 'A')},
      {std::string(1 << 20, 'A'), "", "/" + std::string(4000, 'T'), true,
       "Оценочный лист: " + std::string(79, 'A') + "… — /" + std::string(78, 'T') + "… *"},
  };
  // Trailing spaces of the name are dropped, a file's own name replaces the table, and " *" marks
  // unsaved. An 80-character name stays whole, while the longer name and path are cut to 79
  // characters plus an ellipsis.
  for (const TCase& c : cases)
    EXPECT_EQ(test::U(SheetCaption(W(c.shortName), c.file, W(c.table), c.unsaved)), c.caption);
}

}  // namespace
}  // namespace kadrotch
