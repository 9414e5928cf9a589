// Pixel <-> cell arithmetic of a string grid, kept apart from the widget so
// that hit-testing can be checked without a window. Pixels are the grid's
// client pixels: (0, 0) is the top-left corner of the first fixed cell.
// Columns and rows count from 0, fixed ones included.
#pragma once

#include <vector>

namespace kadrotch {

// Everything the two functions below read of a grid.
struct TGridGeometry {
  int ColCount = 5;
  int RowCount = 5;
  int FixedCols = 1;
  int FixedRows = 1;
  int LeftCol = 1;  // first scrolled column in view
  int TopRow = 1;   // first scrolled row in view
  int Col = 1;      // current cell
  int Row = 1;
  // Per-column widths and per-row heights; an index at or beyond the end of
  // the vector takes the default.
  std::vector<int> ColWidths;
  std::vector<int> RowHeights;
  int DefaultColWidth = 64;
  int DefaultRowHeight = 24;
  int GridLineWidth = 1;  // drawn after every column and below every row

  int ColWidth(int col) const;
  int RowHeight(int row) const;
};

struct TGridCell {
  int Col = 0;
  int Row = 0;
  bool operator==(const TGridCell&) const = default;
};

struct TGridPoint {
  int X = 0;
  int Y = 0;
  bool operator==(const TGridPoint&) const = default;
};

// The cell under (x, y). Laid out are the fixed columns, then the scrolled
// columns from LeftCol on (the ones scrolled out before LeftCol take no
// pixels); each spans [left, left + width + GridLineWidth], so a point on a
// shared edge belongs to the left column. A point left of, right of or past
// every column gives ColCount; rows likewise give RowCount.
TGridCell GridPointToCell(const TGridGeometry& grid, int x, int y);

// A point just inside the current cell (its left/top edge + GridLineWidth)
// while that cell is in view; where it lies otherwise is of no use.
TGridPoint GridCurrentCellPoint(const TGridGeometry& grid);

}  // namespace kadrotch
