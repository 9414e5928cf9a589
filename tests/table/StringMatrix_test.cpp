/*
 * Tests TStringMatrix, a grid of strings whose column and row counts never drop below one.
 * Numbered fills each cell with text that records its own position. After resizes, inserts and
 * deletes, that text shows where each cell moved. The tests also check that reads and writes
 * outside the grid leave the matrix equal to a fresh copy.
 */
#include "table/StringMatrix.h"

#include <gtest/gtest.h>

namespace kadrotch {
namespace {

// Builds a cols-by-rows matrix whose cell (c, r) holds "c:r", so cell (2, 1) holds "2:1". It is
// the reference that edited matrices are compared against.
TStringMatrix Numbered(int cols, int rows) {
  TStringMatrix m(cols, rows);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) m.SetCell(c, r, std::to_string(c) + ":" + std::to_string(r));
  return m;
}

TEST(StringMatrix, NeverFewerThanOneColumnAndRow) {
  // A column count of zero and a negative row count both clamp up to one.
  TStringMatrix m(0, -3);
  EXPECT_EQ(m.ColCount(), 1);
  EXPECT_EQ(m.RowCount(), 1);
  m = Numbered(3, 3);
  m.SetSize(0, 0);
  EXPECT_EQ(m.ColCount(), 1);
  EXPECT_EQ(m.RowCount(), 1);
  EXPECT_EQ(m.Cell(0, 0), "0:0");  // the remaining cell keeps its text
}

TEST(StringMatrix, ResizeKeepsCellsAndAddsEmptyOnes) {
  TStringMatrix m = Numbered(2, 2);
  m.SetColCount(3);
  m.SetRowCount(3);
  EXPECT_EQ(m.Cell(1, 1), "1:1");
  EXPECT_EQ(m.Cell(2, 1), "");
  EXPECT_EQ(m.Cell(0, 2), "");
  m.SetRowCount(1);
  m.SetRowCount(2);
  EXPECT_EQ(m.Cell(0, 1), "");  // a removed row comes back empty
}

TEST(StringMatrix, OutsideCellsAreEmptyAndIgnored) {
  TStringMatrix m = Numbered(2, 2);
  for (auto [c, r] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}}) {
    EXPECT_EQ(m.Cell(c, r), "");
    m.SetCell(c, r, "x");
  }
  EXPECT_EQ(m, Numbered(2, 2));
}

TEST(StringMatrix, InsertAndDeleteShiftCells) {
  TStringMatrix m = Numbered(3, 3);
  // Inserting at row 1 leaves row 1 empty and pushes the old row 1 down to row 2.
  m.InsertRow(1);
  EXPECT_EQ(m.RowCount(), 4);
  EXPECT_EQ(m.Cell(2, 0), "2:0");
  EXPECT_EQ(m.Cell(2, 1), "");
  EXPECT_EQ(m.Cell(2, 2), "2:1");
  m.DeleteRow(1);
  EXPECT_EQ(m, Numbered(3, 3));

  m.InsertCol(0);
  EXPECT_EQ(m.ColCount(), 4);
  EXPECT_EQ(m.Cell(0, 2), "");
  EXPECT_EQ(m.Cell(1, 2), "0:2");
  m.DeleteCol(0);
  EXPECT_EQ(m, Numbered(3, 3));

  // An index equal to ColCount adds a column after the last one.
  m.InsertCol(3);  // append
  EXPECT_EQ(m.Cell(3, 0), "");
  EXPECT_EQ(m.Cell(2, 0), "2:0");
}

TEST(StringMatrix, DeletingTheLastRowOrColumnEmptiesIt) {
  TStringMatrix m = Numbered(1, 1);
  m.DeleteRow(0);
  EXPECT_EQ(m.RowCount(), 1);
  EXPECT_EQ(m.Cell(0, 0), "");
  m.SetCell(0, 0, "x");
  m.DeleteCol(0);
  EXPECT_EQ(m.ColCount(), 1);
  EXPECT_EQ(m.Cell(0, 0), "");
}

}  // namespace
}  // namespace kadrotch
