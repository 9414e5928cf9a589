// The one string matrix type: cells addressed (Col, Row) from 0, never
// fewer than one column and one row. The table model, the grid widget and
// report assembly all hold their cells in it.
#pragma once

#include <string>
#include <vector>

namespace kadrotch {

class TStringMatrix {
 public:
  TStringMatrix(int cols = 1, int rows = 1);

  int ColCount() const { return cols_; }
  int RowCount() const { return rows_; }
  // A request for fewer than one gives one; kept cells keep their text,
  // added cells start empty.
  void SetColCount(int cols);
  void SetRowCount(int rows);
  void SetSize(int cols, int rows);

  // Outside the matrix: Cell gives an empty text, SetCell does nothing.
  const std::string& Cell(int col, int row) const;
  void SetCell(int col, int row, std::string text);
  bool Contains(int col, int row) const {
    return col >= 0 && row >= 0 && col < cols_ && row < rows_;
  }

  // Structural changes used by the table model.
  void InsertRow(int index);  // a new empty row at index (0..RowCount)
  void DeleteRow(int index);  // keeps at least one row
  void InsertCol(int index);  // a new empty column at index (0..ColCount)
  void DeleteCol(int index);  // keeps at least one column
  void Clear();               // every cell empty, size kept

  bool operator==(const TStringMatrix& other) const = default;

 private:
  int cols_;
  int rows_;
  std::vector<std::string> cells_;  // row-major
};

}  // namespace kadrotch
