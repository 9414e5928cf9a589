/*
 * Tests the pixel math of the table grid. GridPointToCell maps a client-area point to a cell, and
 * GridCurrentCellPoint gives the point just inside the current cell. Both walk the fixed lines
 * first and then continue from LeftCol and TopRow. Each line takes its size plus GridLineWidth,
 * and an edge pixel belongs to the cell left of it or above it. Points past the last line, or
 * negative, report ColCount or RowCount. The round-trip test ties the two functions together.
 */
#include "tablewin/GridGeometry.h"

#include <gtest/gtest.h>

namespace kadrotch {
namespace {

// The table window's layout: "Код " 24 px, names 96 px, groups 85 px,
// rows 24 px, 1 px lines, two fixed columns and one fixed row.
TGridGeometry TableGrid(int groups = 6, int qualities = 8) {
  // ColWidths gives the widths of columns 0 and 1, and DefaultColWidth covers the rest. With the 1
  // px line, column 2 runs from 122 to 122 + 85 + 1 = 208.
  TGridGeometry g;
  g.ColCount = groups + 2;
  g.RowCount = qualities + 1;
  g.FixedCols = 2;
  g.FixedRows = 1;
  g.LeftCol = 2;
  g.TopRow = 1;
  g.Col = 2;
  g.Row = 1;
  g.ColWidths = {24, 96};
  g.DefaultColWidth = 85;
  g.DefaultRowHeight = 24;
  g.GridLineWidth = 1;
  return g;
}

struct TPointCase {
  const char* what;
  int x, y;
  TGridCell cell;
};

TEST(GridPointToCell, UnscrolledTableGrid) {
  const TGridGeometry g = TableGrid();
  // Column extents: 0 [0,25], 1 [25,122], 2 [122,208], 3 [208,294] ...
  // row extents: 0 [0,25], 1 [25,50], 2 [50,75] ...
  const TPointCase cases[] = {
      {"origin", 0, 0, {0, 0}},
      {"last pixel of column 0 is its shared edge", 25, 25, {0, 0}},
      {"first pixel after the edge", 26, 26, {1, 1}},
      {"edge between columns 2 and 3 belongs to 2", 208, 60, {2, 2}},
      {"one past that edge", 209, 60, {3, 2}},
      {"inside the last column", 122 + 86 * 5 + 10, 10, {7, 0}},
      {"right end of the last column", 122 + 86 * 6, 10, {7, 0}},
      {"just right of the last column", 122 + 86 * 6 + 1, 10, {8, 0}},
      {"far right of the last column", 1000000, 10, {8, 0}},
      {"bottom of the last row", 30, 25 * 9, {1, 8}},
      {"just below the last row", 30, 25 * 9 + 1, {1, 9}},
      {"far below", 30, 99999, {1, 9}},
      {"negative x", -1, 30, {8, 1}},
      {"negative y", 30, -1, {1, 9}},
      {"both negative", -500, -500, {8, 9}},
  };
  for (const TPointCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(GridPointToCell(g, c.x, c.y), c.cell);
  }
}

TEST(GridPointToCell, ScrolledGridSkipsTheColumnsScrolledOut) {
  // Ten groups give ColCount 12, so with LeftCol 5 the visible columns are 5 to 11: seven columns
  // of 86 px after the fixed 122.
  TGridGeometry g = TableGrid(10, 30);
  g.LeftCol = 5;
  g.TopRow = 7;
  // Fixed columns end at 122; column 5 follows directly.
  EXPECT_EQ(GridPointToCell(g, 122, 10).Col, 1);
  EXPECT_EQ(GridPointToCell(g, 123, 10).Col, 5);
  EXPECT_EQ(GridPointToCell(g, 208, 10).Col, 5);
  EXPECT_EQ(GridPointToCell(g, 209, 10).Col, 6);
  // Every x from the origin to the end of column 11 must land in a fixed column or a scrolled-in
  // one. Columns 2 to 4 are scrolled out and must never appear.
  for (int x = 0; x <= 122 + 86 * 7; ++x) {
    const int col = GridPointToCell(g, x, 0).Col;
    EXPECT_TRUE(col < 2 || col >= 5) << "x " << x << " gave column " << col;
  }
  // Rows likewise: row 0 [0,25], then row 7 from 25.
  EXPECT_EQ(GridPointToCell(g, 0, 26).Row, 7);
  EXPECT_EQ(GridPointToCell(g, 0, 51).Row, 8);
  // The last column (11) still ends the walk, far beyond any window.
  EXPECT_EQ(GridPointToCell(g, 122 + 86 * 7, 0).Col, 11);
  EXPECT_EQ(GridPointToCell(g, 122 + 86 * 7 + 1, 0).Col, 12);
}

TEST(GridPointToCell, NoFixedLinesStartAtTheFirstScrolledOne) {
  TGridGeometry g;
  g.ColCount = 6;
  g.RowCount = 4;
  g.FixedCols = 0;
  g.FixedRows = 0;
  g.LeftCol = 3;
  g.TopRow = 0;
  g.DefaultColWidth = 10;
  g.DefaultRowHeight = 10;
  // Without fixed lines the walk starts at LeftCol from pixel zero. The point (34, 45) passes
  // columns 3 to 5 and rows 0 to 3, so it reports the past-the-end pair {6, 4}.
  EXPECT_EQ(GridPointToCell(g, 0, 0), (TGridCell{3, 0}));
  EXPECT_EQ(GridPointToCell(g, 12, 12), (TGridCell{4, 1}));
  EXPECT_EQ(GridPointToCell(g, 34, 45), (TGridCell{6, 4}));
}

TEST(GridPointToCell, ZeroLineWidthSharesEdgesWithTheLeftCell) {
  TGridGeometry g = TableGrid();
  g.GridLineWidth = 0;
  // With no line pixels, column 0 spans 0 to 24 and column 1 ends at 24 + 96 = 120. So 24 stays in
  // column 0, and 121 starts column 2.
  EXPECT_EQ(GridPointToCell(g, 24, 24), (TGridCell{0, 0}));
  EXPECT_EQ(GridPointToCell(g, 25, 25), (TGridCell{1, 1}));
  EXPECT_EQ(GridPointToCell(g, 120, 48), (TGridCell{1, 1}));
  EXPECT_EQ(GridPointToCell(g, 121, 49), (TGridCell{2, 2}));
  EXPECT_EQ(GridPointToCell(g, 120 + 85 * 6, 24 * 9), (TGridCell{7, 8}));
  EXPECT_EQ(GridPointToCell(g, 120 + 85 * 6 + 1, 24 * 9 + 1), (TGridCell{8, 9}));
}

TEST(GridCurrentCellPoint, LiesJustInsideTheCurrentCell) {
  TGridGeometry g = TableGrid(10, 30);
  g.Col = 3;
  g.Row = 2;
  // Column 3 starts at 208, row 2 at 50; one line width further in.
  EXPECT_EQ(GridCurrentCellPoint(g), (TGridPoint{209, 51}));
  g.LeftCol = 3;
  g.TopRow = 2;
  // Once scrolled, column 3 follows the fixed columns at 122 and row 2 follows row 0 at 25, each
  // plus the one-pixel line.
  EXPECT_EQ(GridCurrentCellPoint(g), (TGridPoint{123, 26}));
  g.ColWidths = {24, 96, 85, 40};
  g.LeftCol = 2;
  EXPECT_EQ(GridCurrentCellPoint(g), (TGridPoint{209, 26}));
}

TEST(GridCurrentCellPoint, RoundTripsThroughGridPointToCellWhileInView) {
  // Varies the line width, the explicit widths and heights, and the scroll origin. Each cell from
  // LeftCol and TopRow onward must map back to itself, even cells lying far beyond any window.
  for (int lineWidth : {1, 2, 3}) {
    TGridGeometry g = TableGrid(10, 30);
    g.GridLineWidth = lineWidth;
    g.ColWidths = {24, 96, 50, 120, 7};
    g.RowHeights = {24, 30, 18};
    for (int left : {2, 4}) {
      for (int top : {1, 5}) {
        g.LeftCol = left;
        g.TopRow = top;
        for (int col = left; col < g.ColCount; ++col) {
          for (int row = top; row < g.RowCount; ++row) {
            g.Col = col;
            g.Row = row;
            const TGridPoint p = GridCurrentCellPoint(g);
            ASSERT_EQ(GridPointToCell(g, p.X, p.Y), (TGridCell{col, row}))
                << "line " << lineWidth << " left " << left << " top " << top;
          }
        }
      }
    }
  }
}

TEST(GridCurrentCellPoint, ZeroLineWidthLandsOnThePrecedingCell) {
  TGridGeometry g = TableGrid();
  g.GridLineWidth = 0;
  g.Col = 4;
  g.Row = 3;
  const TGridPoint p = GridCurrentCellPoint(g);
  // With no line width the point is the cell's first pixel, which is also the preceding cell's
  // last. Column 4 starts at 120 + 85 * 2 = 290 and row 3 at 72, so the point maps to {3, 2}.
  EXPECT_EQ(p, (TGridPoint{120 + 85 * 2, 24 * 3}));
  EXPECT_EQ(GridPointToCell(g, p.X, p.Y), (TGridCell{3, 2}));
}

TEST(GridCurrentCellPoint, CurrentCellScrolledOutIsNotHit) {
  TGridGeometry g = TableGrid(10, 30);
  g.LeftCol = 6;
  g.Col = 3;
  const TGridPoint p = GridCurrentCellPoint(g);
  // Column 3 lies left of LeftCol 6, so the point computed for it does not map back to it.
  EXPECT_NE(GridPointToCell(g, p.X, p.Y).Col, 3);
}

}  // namespace
}  // namespace kadrotch
