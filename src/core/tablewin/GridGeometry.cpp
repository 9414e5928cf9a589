/*
 * Maps between pixel positions and the cells of a grid whose fixed columns and rows are shown
 * first, followed by the scrolled lines starting at LeftCol or TopRow. Each line takes its size
 * plus GridLineWidth, and a size missing from ColWidths or RowHeights falls back to the default.
 */
#include "tablewin/GridGeometry.h"

#include <algorithm>

namespace kadrotch {

namespace {

int SizeAt(const std::vector<int>& sizes, int index, int fallback) {
  return index >= 0 && index < int(sizes.size()) ? sizes[size_t(index)] : fallback;
}

// One axis of the hit test: fixed lines first, then the scrolled ones from
// `first` on. Returns `count` when no line spans `pos`.
template <typename SizeOf>
int LineAt(int pos, int count, int fixed, int first, int lineWidth, SizeOf sizeOf) {
  int left = 0;
  auto spans = [&](int index) {
    const int right = left + sizeOf(index) + lineWidth;
    // Both ends are inclusive, so a point on a boundary goes to the earlier line.
    const bool hit = left <= pos && pos <= right;
    left = right;
    return hit;
  };
  const int fixedEnd = std::min(fixed, count);
  for (int i = 0; i < fixedEnd; ++i)
    if (spans(i)) return i;
  // Lines between the fixed ones and first are scrolled out of view and take no space.
  for (int i = std::max(first, fixedEnd); i < count; ++i) {
    if (left > pos) break;  // every later line lies further right
    if (spans(i)) return i;
  }
  return count;
}

template <typename SizeOf>
int PointInside(int current, int fixed, int first, int lineWidth, SizeOf sizeOf) {
  int pos = 0;
  for (int i = 0; i < fixed; ++i) pos += sizeOf(i) + lineWidth;
  for (int i = first; i <= current; ++i) pos += sizeOf(i) + lineWidth;
  // Subtracting the size leaves the current line's left or top edge plus lineWidth. Example: one
  // fixed column of width 20, line width 1, LeftCol 3, Col 4, widths 30: 21 + 31 + 31 - 30 = 53,
  // one pixel past the edge at 52.
  return pos - sizeOf(current);
}

}  // namespace

int TGridGeometry::ColWidth(int col) const { return SizeAt(ColWidths, col, DefaultColWidth); }

int TGridGeometry::RowHeight(int row) const { return SizeAt(RowHeights, row, DefaultRowHeight); }

TGridCell GridPointToCell(const TGridGeometry& grid, int x, int y) {
  return {LineAt(x, grid.ColCount, grid.FixedCols, grid.LeftCol, grid.GridLineWidth,
                 [&](int c) { return grid.ColWidth(c); }),
          LineAt(y, grid.RowCount, grid.FixedRows, grid.TopRow, grid.GridLineWidth,
                 [&](int r) { return grid.RowHeight(r); })};
}

TGridPoint GridCurrentCellPoint(const TGridGeometry& grid) {
  return {PointInside(grid.Col, grid.FixedCols, grid.LeftCol, grid.GridLineWidth,
                      [&](int c) { return grid.ColWidth(c); }),
          PointInside(grid.Row, grid.FixedRows, grid.TopRow, grid.GridLineWidth,
                      [&](int r) { return grid.RowHeight(r); })};
}

}  // namespace kadrotch
