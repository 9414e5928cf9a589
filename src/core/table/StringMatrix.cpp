/*
 * Stores the cells in one row-major vector of cols_ * rows_ strings, with cell (c, r) at index r *
 * cols_ + c. Row changes edit the vector in place, while column changes and SetSize build a new
 * vector and move each kept string to its new index. Every sizing path clamps to at least one
 * column and one row, and deleting the only row or column empties it instead of removing it.
 */
#include "table/StringMatrix.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace kadrotch {

namespace {
// Cell returns a reference, so an out-of-range read needs a string that outlives the call.
const std::string kEmpty;
}

TStringMatrix::TStringMatrix(int cols, int rows)
    : cols_(std::max(cols, 1)), rows_(std::max(rows, 1)), cells_(size_t(cols_) * size_t(rows_)) {}

void TStringMatrix::SetSize(int cols, int rows) {
  cols = std::max(cols, 1);
  rows = std::max(rows, 1);
  if (cols == cols_ && rows == rows_) return;
  // Example: resizing 3x2 to 2x3 keeps columns 0 to 1 of rows 0 to 1, and cell (0, 1) moves from
  // index 3 to index 2.
  std::vector<std::string> cells(size_t(cols) * size_t(rows));
  const int keepCols = std::min(cols, cols_), keepRows = std::min(rows, rows_);
  for (int r = 0; r < keepRows; ++r)
    for (int c = 0; c < keepCols; ++c)
      cells[size_t(r) * cols + c] = std::move(cells_[size_t(r) * cols_ + c]);
  cells_ = std::move(cells);
  cols_ = cols;
  rows_ = rows;
}

void TStringMatrix::SetColCount(int cols) { SetSize(cols, rows_); }

void TStringMatrix::SetRowCount(int rows) {
  rows = std::max(rows, 1);
  // Rows are contiguous: growing or shrinking them keeps the other cells in place.
  cells_.resize(size_t(cols_) * size_t(rows));
  rows_ = rows;
}

const std::string& TStringMatrix::Cell(int col, int row) const {
  return Contains(col, row) ? cells_[size_t(row) * cols_ + col] : kEmpty;
}

void TStringMatrix::SetCell(int col, int row, std::string text) {
  if (Contains(col, row)) cells_[size_t(row) * cols_ + col] = std::move(text);
}

void TStringMatrix::InsertRow(int index) {
  index = std::clamp(index, 0, rows_);
  // The new row's cols_ strings go in before the row that was at index, so every later row shifts
  // down by one.
  cells_.insert(cells_.begin() + std::ptrdiff_t(index) * cols_, size_t(cols_), std::string());
  ++rows_;
}

void TStringMatrix::DeleteRow(int index) {
  if (index < 0 || index >= rows_) return;
  if (rows_ == 1) {
    for (int c = 0; c < cols_; ++c) cells_[c].clear();
    return;
  }
  auto first = cells_.begin() + std::ptrdiff_t(index) * cols_;
  cells_.erase(first, first + cols_);
  --rows_;
}

void TStringMatrix::InsertCol(int index) {
  index = std::clamp(index, 0, cols_);
  std::vector<std::string> cells(size_t(cols_ + 1) * size_t(rows_));
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < cols_; ++c)
      cells[size_t(r) * (cols_ + 1) + (c < index ? c : c + 1)] =
          std::move(cells_[size_t(r) * cols_ + c]);
  cells_ = std::move(cells);
  ++cols_;
}

void TStringMatrix::DeleteCol(int index) {
  if (index < 0 || index >= cols_) return;
  if (cols_ == 1) {
    for (int r = 0; r < rows_; ++r) cells_[r].clear();
    return;
  }
  std::vector<std::string> cells(size_t(cols_ - 1) * size_t(rows_));
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < cols_; ++c)
      if (c != index)
        cells[size_t(r) * (cols_ - 1) + (c < index ? c : c - 1)] =
            std::move(cells_[size_t(r) * cols_ + c]);
  cells_ = std::move(cells);
  --cols_;
}

void TStringMatrix::Clear() {
  for (auto& cell : cells_) cell.clear();
}

}  // namespace kadrotch
