// The string grid used by the table window and the merit sheet: a matrix of
// Windows-1251 cells with fixed leading columns and rows that never scroll,
// per-column widths and per-row heights, a grid line after every column and
// below every row, a scroll position (first scrolled column and row in view)
// and a current cell that always lies in the scrolling part.
//
// Coordinates are the viewport's pixels: (0, 0) is the top-left corner of the
// first fixed cell, the same pixels GridPointToCell works in. Only the cells
// in view are painted, so a grid of thousands of rows stays quick.
//
// Drawing: by default fixed cells get the button face and their text, other
// cells the base colour and their text, the current cell the highlight. A
// draw handler replaces that for every cell and may call DrawCellDefault for
// the cells it leaves alone.
//
// Columns can be sized to their texts (FitColumn) and widened or narrowed by
// dragging the right border of a column within a fixed row; a drag ends with
// ColumnResized. A cell whose text does not fit shows it whole as a tooltip;
// a tooltip handler may give other cells texts of their own.
//
// Input: a left press (or double click) on a scrolling cell makes it current
// before CellMousePressed is emitted. KeyPressed is emitted before the grid's
// own keys (arrows, Page Up/Down, Home/End, Ctrl+Home/End); a receiver that
// accepts the event consumes the key. Keys nobody takes go to the parent.
#pragma once

#include <QAbstractScrollArea>
#include <QFontMetrics>
#include <QString>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "table/StringMatrix.h"
#include "tablewin/GridGeometry.h"

class QPainter;

namespace kadrotch::ui {

// What of a cell's text is drawn in width pixels: the start that fits,
// elided at the right; the work grows with the width, not with the text.
QString FittingText(std::string_view cell, const QFontMetrics& metrics, int width);

struct TGridDrawState {
  bool Fixed = false;    // in a fixed column or row
  bool Current = false;  // the current cell
  bool Focused = false;  // the current cell while the grid has the focus
};

class TStringGrid : public QAbstractScrollArea {
  Q_OBJECT

 public:
  using TDrawCellHandler = std::function<void(QPainter& painter, int col, int row,
                                              const QRect& rect, TGridDrawState state)>;

  explicit TStringGrid(QWidget* parent = nullptr);

  // Size: never fewer than one column and one row; the fixed counts are kept
  // below the totals. Kept cells keep their text, new ones start empty.
  int ColCount() const { return cells_.ColCount(); }
  int RowCount() const { return cells_.RowCount(); }
  void SetColCount(int cols) { SetSize(cols, RowCount()); }
  void SetRowCount(int rows) { SetSize(ColCount(), rows); }
  void SetSize(int cols, int rows);
  int FixedCols() const { return fixedCols_; }
  int FixedRows() const { return fixedRows_; }
  void SetFixedCols(int fixed);
  void SetFixedRows(int fixed);

  // Widths and heights in pixels. Setting a default resets every column
  // (row) to it; columns and rows added later start at the default.
  int DefaultColWidth() const { return defaultColWidth_; }
  int DefaultRowHeight() const { return defaultRowHeight_; }
  void SetDefaultColWidth(int width);
  void SetDefaultRowHeight(int height);
  int ColWidth(int col) const;
  int RowHeight(int row) const;
  void SetColWidth(int col, int width);
  void SetRowHeight(int row, int height);
  int GridLineWidth() const { return gridLineWidth_; }
  void SetGridLineWidth(int width);

  // Cells, Windows-1251. Outside the grid Cell is empty and SetCell does nothing.
  const std::string& Cell(int col, int row) const { return cells_.Cell(col, row); }
  void SetCell(int col, int row, std::string text);
  const TStringMatrix& Cells() const { return cells_; }

  // Scroll position: first scrolled column and row in view, kept between the
  // fixed count and the last position that still shows the end of the grid.
  int LeftCol() const { return leftCol_; }
  int TopRow() const { return topRow_; }
  void SetLeftCol(int col);
  void SetTopRow(int row);
  // Scrolling columns and rows wholly or partly in view, counted from LeftCol / TopRow.
  int VisibleColCount() const;
  int VisibleRowCount() const;

  // Current cell, kept in the scrolling part; setting it scrolls it into view.
  int Col() const { return col_; }
  int Row() const { return row_; }
  void SetCol(int col) { SetCurrentCell(col, row_); }
  void SetRow(int row) { SetCurrentCell(col_, row); }
  void SetCurrentCell(int col, int row);

  // The geometry as the hit-test functions see it, and its two uses.
  TGridGeometry Geometry() const;
  TGridCell CellAt(QPoint point) const;
  TGridPoint CurrentCellPoint() const;
  // Viewport rectangle of a cell without its grid line; null when the cell is
  // scrolled out or outside the grid.
  QRect CellRect(int col, int row) const;

  // The width the texts of a column need, with the cell's margins, kept
  // between least and most; FitColumn sets it.
  int ContentWidth(int col, int least, int most) const;
  void FitColumn(int col, int least, int most) { SetColWidth(col, ContentWidth(col, least, most)); }
  // The same measured over the given rows only, for a grid of thousands of
  // rows whose widest texts the caller knows.
  int ContentWidth(int col, int least, int most, const std::vector<int>& rows) const;
  // The column whose right border lies under a point in a fixed row, or -1.
  int ColumnBorderAt(QPoint point) const;

  // Tooltip of a cell; an empty text leaves the cell to the default (its
  // whole text when it does not fit, else the grid's own tooltip).
  using TCellToolTipHandler = std::function<QString(int col, int row)>;
  void SetCellToolTipHandler(TCellToolTipHandler handler) { cellToolTip_ = std::move(handler); }
  QString CellToolTip(int col, int row) const;

  void SetDrawCellHandler(TDrawCellHandler handler);
  void DrawCellDefault(QPainter& painter, int col, int row, const QRect& rect,
                       TGridDrawState state) const;

  QSize sizeHint() const override;

 signals:
  void CellMousePressed(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers);
  void CellMouseMoved(QPoint point);
  void CellDoubleClicked(QPoint point);
  // Accept the event to consume the key; the grid then does nothing with it.
  void KeyPressed(QKeyEvent* event);
  void KeyReleased(QKeyEvent* event);
  void CurrentCellChanged(int col, int row);
  void Scrolled(int leftCol, int topRow);
  // The user dragged a column's border; the width is set.
  void ColumnResized(int col, int width);

 protected:
  bool viewportEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  struct TAxis;
  TAxis Cols() const;
  TAxis Rows() const;
  void Press(QMouseEvent* event);
  bool MoveByKey(const QKeyEvent* event);
  void UpdateScrollBars();
  void ClampCurrent();

  TStringMatrix cells_{5, 5};
  std::vector<int> colWidths_;
  std::vector<int> rowHeights_;
  int fixedCols_ = 1;
  int fixedRows_ = 1;
  int defaultColWidth_ = 64;
  int defaultRowHeight_ = 24;
  int gridLineWidth_ = 1;
  int leftCol_ = 1;
  int topRow_ = 1;
  int col_ = 1;
  int row_ = 1;
  bool updatingBars_ = false;
  TDrawCellHandler drawCell_;
  TCellToolTipHandler cellToolTip_;
  int resizingCol_ = -1;  // the column whose border is being dragged
  int resizeOrigin_ = 0;  // its left edge in viewport pixels
};

// Columns of the two table grids (0 the numbers, 1 the quality names, then
// the marks): a width the user chose (non-zero in `chosen`) stays, the others
// fit their texts between the designed width and a maximum for the font.
void SizeQualityColumns(TStringGrid& grid, const std::vector<int>& chosen);
// Notes a width the user dragged a column to.
void NoteChosenWidth(std::vector<int>& chosen, int col, int width);

}  // namespace kadrotch::ui
