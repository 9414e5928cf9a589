/*
 * Checks the sheet matrix helpers. FillSheetMatrix lays out a header row and one row for each
 * quality the group assesses. MarkGrade keeps a single "Y" among a row's four grade cells.
 * GradeDescriptions joins the graded texts in the wording of the employee's sex.
 */
#include "meritsheet/SheetGrades.h"

#include <gtest/gtest.h>

#include "meritsheet/SixQualities.h"
#include "support/TestSupport.h"
#include "table/QualitiesTable.h"

namespace kadrotch {
namespace {

using test::SixQualities;
using test::W;

TEST(SheetGrades, FillListsTheAssessedQualitiesByTheirTableNumbers) {
  TQualitiesTable table = SixQualities();
  TStringMatrix sheet;
  FillSheetMatrix(sheet, table, 1);
  ASSERT_EQ(sheet.ColCount(), 6);
  // There are six columns (number, name and four grades) and four rows: the header plus qualities
  // 2, 5 and 6 of group 1.
  ASSERT_EQ(sheet.RowCount(), 4);
  EXPECT_EQ(sheet.Cell(0, 0), W("Код "));
  EXPECT_EQ(sheet.Cell(3, 0), "         2");
  const char* numbers[] = {"2", "5", "6"};
  for (int r = 1; r <= 3; ++r) {
    EXPECT_EQ(sheet.Cell(0, r), numbers[r - 1]);
    EXPECT_EQ(sheet.Cell(1, r), "Q" + std::string(numbers[r - 1]));
    for (int c = 2; c <= 5; ++c) EXPECT_EQ(sheet.Cell(c, r), "N");
    EXPECT_TRUE(LineEmpty(sheet, r));
  }
  // A group without assessed qualities leaves only the header row.
  FillSheetMatrix(sheet, table, 0);
  EXPECT_EQ(sheet.RowCount(), 1);
}

TEST(SheetGrades, MarkGradeKeepsOneGradePerRow) {
  TQualitiesTable table = SixQualities();
  TStringMatrix sheet;
  FillSheetMatrix(sheet, table, 1);
  MarkGrade(sheet, 4, 1);  // grade 3
  MarkGrade(sheet, 2, 1);  // then grade 1
  EXPECT_EQ(sheet.Cell(2, 1), "Y");
  EXPECT_EQ(sheet.Cell(4, 1), "N");
  EXPECT_EQ(RowGrade(sheet, 1), 1);
  EXPECT_FALSE(LineEmpty(sheet, 1));
  // Column 1 is not a grade column, so the row stays empty.
  MarkGrade(sheet, 1, 2);  // the name column is no grade
  EXPECT_TRUE(LineEmpty(sheet, 2));
}

TEST(SheetGrades, GradeDescriptionsFollowTheEmployeesSexWhateverFeminineWas) {
  TQualitiesTable table = SixQualities();
  TStringMatrix sheet;
  FillSheetMatrix(sheet, table, 1);
  MarkGrade(sheet, 2, 1);  // quality 2, grade 1
  MarkGrade(sheet, 5, 3);  // quality 6, grade 4
  table.Feminine = false;
  EXPECT_EQ(GradeDescriptions(sheet, table, 1), "w2g1 w6g4 ");
  // GradeDescriptions sets Feminine to match the sex passed: 1 gives women's texts and 0 gives
  // men's.
  EXPECT_TRUE(table.Feminine);
  EXPECT_EQ(GradeDescriptions(sheet, table, 0), "m2g1 m6g4 ");
  EXPECT_FALSE(table.Feminine);

  TStringMatrix headerOnly;
  FillSheetMatrix(headerOnly, table, 0);
  // Each description ends with a space, and a sheet with only its header gives an empty string.
  EXPECT_EQ(GradeDescriptions(headerOnly, table, 0), "");
}

}  // namespace
}  // namespace kadrotch
