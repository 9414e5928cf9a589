/*
 * A scrollable text grid drawn cell by cell on a scroll area's viewport. The cells, per-line
 * sizes, fixed line counts, first scrolled column and row, and current cell are members. TAxis
 * views one direction of them to answer every question about which lines are in view. Every setter
 * that changes sizes or counts ends in UpdateScrollBars and a repaint. Scrolling moves by whole
 * lines: a scroll bar's value is the number of scrolled lines hidden past the fixed ones. Mouse
 * and key input either move the current cell or, on a header border, resize a column, and is also
 * passed on through signals.
 */
#include "tablewin/StringGrid.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>
#include <numeric>

#include "shell/ScreenText.h"

namespace kadrotch::ui {

// One direction of the grid: columns across or rows down.
struct TStringGrid::TAxis {
  // Lines in this direction, fixed ones included.
  int count;
  // The first `fixed` lines never scroll.
  int fixed;
  int first;  // first scrolled line in view
  // Pixels between lines, added to each line's size.
  int lineWidth;
  // Refers to the grid's own width or height vector, so an axis may be used only while that vector
  // is unchanged.
  const std::vector<int>& sizes;
  int extent;  // viewport length

  // A line takes its size plus one grid line: a 24-pixel row with a 1-pixel line spans 25.
  int Span(int i) const { return sizes[size_t(i)] + lineWidth; }
  int FixedSpan() const {
    int span = 0;
    for (int i = 0; i < fixed; ++i) span += Span(i);
    return span;
  }
  // The first scrolled line that shows the lines first..last with `last`
  // wholly in view; `last` itself when even it alone does not fit.
  int FirstShowing(int last) const {
    // Walks back from `last` while the previous line still fits in the room the fixed lines leave.
    // Example: a 100-pixel view, one fixed line of span 21 and rows of span 25 leave 79 pixels.
    // With last 9 this gives first 7, because adding row 6 would need 100.
    const int room = extent - FixedSpan();
    int first = last;
    int used = Span(last);
    while (first > fixed && used + Span(first - 1) <= room) used += Span(--first);
    return first;
  }
  // This is the position that shows the final line wholly. It is never below `fixed`, so clamps to
  // [fixed, MaxFirst] are well formed.
  int MaxFirst() const { return std::max(fixed, FirstShowing(count - 1)); }
  // Scrolled lines at least partly in view, from `first` on.
  int VisibleCount() const {
    int pos = FixedSpan();
    int n = 0;
    // A line counts if it starts before the end of the view, even when it is cut off there.
    for (int i = first; i < count && pos < extent; ++i, ++n) pos += Span(i);
    return n;
  }
  // Pixel start of line i, or -1 when it is scrolled out or lies past the view.
  int Start(int i) const {
    // Lines between the fixed ones and `first` are scrolled out. Fixed lines always come first in
    // pixel order.
    if (i < 0 || i >= count || (i >= fixed && i < first)) return -1;
    int pos = 0;
    for (int k = 0; k < std::min(i, fixed); ++k) pos += Span(k);
    for (int k = first; k < i; ++k) {
      pos += Span(k);
      // Stops as soon as the running position leaves the view, so a far line costs no more than
      // the lines in view.
      if (pos >= extent) return -1;
    }
    return pos < extent ? pos : -1;
  }
  // The first scrolled line that puts line i wholly in view, moving as little as possible.
  int FirstToShow(int i) const {
    // Fixed lines are always shown, so the position stays. A line above the view becomes the
    // first. A line wholly in view keeps the position. Any other line is brought to the far edge
    // by FirstShowing.
    if (i < fixed) return first;
    if (i < first) return i;
    const int start = Start(i);
    if (start >= 0 && start + sizes[size_t(i)] <= extent) return first;
    return FirstShowing(i);
  }
};

TStringGrid::TAxis TStringGrid::Cols() const {
  // A fresh axis is built on each call from the current members and the viewport size.
  return {ColCount(), fixedCols_, leftCol_, gridLineWidth_, colWidths_, viewport()->width()};
}

TStringGrid::TAxis TStringGrid::Rows() const {
  return {RowCount(), fixedRows_, topRow_, gridLineWidth_, rowHeights_, viewport()->height()};
}

TStringGrid::TStringGrid(QWidget* parent) : QAbstractScrollArea(parent) {
  // Line sizes start at the defaults for whatever counts the cell store begins with.
  colWidths_.assign(size_t(ColCount()), defaultColWidth_);
  rowHeights_.assign(size_t(RowCount()), defaultRowHeight_);
  setFocusPolicy(Qt::StrongFocus);
  // Mouse tracking lets moves without a button reach mouseMoveEvent, which shows the resize cursor
  // over header borders.
  viewport()->setMouseTracking(true);
  viewport()->setBackgroundRole(QPalette::Base);
  // A single step of 1 moves one whole line, since bar values count lines.
  horizontalScrollBar()->setSingleStep(1);
  verticalScrollBar()->setSingleStep(1);
  UpdateScrollBars();
}

void TStringGrid::SetSize(int cols, int rows) {
  // Keeps at least one line each way and at most count - 1 fixed ones, so one scrolled line always
  // remains. New lines get the default size, and existing lines keep theirs.
  cols = std::max(cols, 1);
  rows = std::max(rows, 1);
  cells_.SetSize(cols, rows);
  colWidths_.resize(size_t(cols), defaultColWidth_);
  rowHeights_.resize(size_t(rows), defaultRowHeight_);
  fixedCols_ = std::min(fixedCols_, cols - 1);
  fixedRows_ = std::min(fixedRows_, rows - 1);
  // The current cell is pulled back into the smaller grid before the scroll bars clamp the scroll
  // position.
  ClampCurrent();
  UpdateScrollBars();
  viewport()->update();
}

void TStringGrid::SetFixedCols(int fixed) {
  fixedCols_ = std::clamp(fixed, 0, ColCount() - 1);
  ClampCurrent();
  UpdateScrollBars();
  viewport()->update();
}

void TStringGrid::SetFixedRows(int fixed) {
  fixedRows_ = std::clamp(fixed, 0, RowCount() - 1);
  ClampCurrent();
  UpdateScrollBars();
  viewport()->update();
}

void TStringGrid::SetDefaultColWidth(int width) {
  defaultColWidth_ = std::max(width, 0);
  // Overwrites every line's width, including widths set one by one.
  std::fill(colWidths_.begin(), colWidths_.end(), defaultColWidth_);
  UpdateScrollBars();
  viewport()->update();
}

void TStringGrid::SetDefaultRowHeight(int height) {
  defaultRowHeight_ = std::max(height, 0);
  std::fill(rowHeights_.begin(), rowHeights_.end(), defaultRowHeight_);
  UpdateScrollBars();
  viewport()->update();
}

int TStringGrid::ColWidth(int col) const {
  // Outside the grid the default width is returned.
  return col >= 0 && col < ColCount() ? colWidths_[size_t(col)] : defaultColWidth_;
}

int TStringGrid::RowHeight(int row) const {
  return row >= 0 && row < RowCount() ? rowHeights_[size_t(row)] : defaultRowHeight_;
}

void TStringGrid::SetColWidth(int col, int width) {
  if (col < 0 || col >= ColCount()) return;
  // Out-of-range columns are ignored, and negative widths become 0.
  colWidths_[size_t(col)] = std::max(width, 0);
  UpdateScrollBars();
  viewport()->update();
}

void TStringGrid::SetRowHeight(int row, int height) {
  if (row < 0 || row >= RowCount()) return;
  rowHeights_[size_t(row)] = std::max(height, 0);
  UpdateScrollBars();
  viewport()->update();
}

void TStringGrid::SetGridLineWidth(int width) {
  gridLineWidth_ = std::max(width, 0);
  UpdateScrollBars();
  viewport()->update();
}

void TStringGrid::SetCell(int col, int row, std::string text) {
  if (!cells_.Contains(col, row)) return;
  cells_.SetCell(col, row, std::move(text));
  viewport()->update();
}

void TStringGrid::SetLeftCol(int col) {
  // Clamped between the first scrolled column and MaxFirst. Scrolled is emitted only on a real
  // change.
  const int value = std::clamp(col, fixedCols_, Cols().MaxFirst());
  if (value == leftCol_) return;
  leftCol_ = value;
  UpdateScrollBars();
  viewport()->update();
  emit Scrolled(leftCol_, topRow_);
}

void TStringGrid::SetTopRow(int row) {
  const int value = std::clamp(row, fixedRows_, Rows().MaxFirst());
  if (value == topRow_) return;
  topRow_ = value;
  UpdateScrollBars();
  viewport()->update();
  emit Scrolled(leftCol_, topRow_);
}

int TStringGrid::VisibleColCount() const { return Cols().VisibleCount(); }

int TStringGrid::VisibleRowCount() const { return Rows().VisibleCount(); }

void TStringGrid::SetCurrentCell(int col, int row) {
  // The current cell never lies in a fixed line or outside the grid. Example: (-3, 99) on a 5 by
  // 10 grid with one fixed line each way becomes (1, 9).
  col = std::clamp(col, fixedCols_, ColCount() - 1);
  row = std::clamp(row, fixedRows_, RowCount() - 1);
  const bool changed = col != col_ || row != row_;
  col_ = col;
  row_ = row;
  // Scrolling happens before the change signal, so listeners see the new cell already in view. No
  // scroll happens when the cell is already wholly visible.
  SetLeftCol(Cols().FirstToShow(col_));
  SetTopRow(Rows().FirstToShow(row_));
  if (changed) {
    viewport()->update();
    emit CurrentCellChanged(col_, row_);
  }
}

void TStringGrid::ClampCurrent() {
  // Unlike SetCurrentCell, this neither scrolls nor repaints; its callers do both afterwards.
  const int col = std::clamp(col_, fixedCols_, ColCount() - 1);
  const int row = std::clamp(row_, fixedRows_, RowCount() - 1);
  if (col == col_ && row == row_) return;
  col_ = col;
  row_ = row;
  emit CurrentCellChanged(col_, row_);
}

TGridGeometry TStringGrid::Geometry() const {
  // A copy of all the layout state, for the free functions that turn points into cells and back.
  TGridGeometry g;
  g.ColCount = ColCount();
  g.RowCount = RowCount();
  g.FixedCols = fixedCols_;
  g.FixedRows = fixedRows_;
  g.LeftCol = leftCol_;
  g.TopRow = topRow_;
  g.Col = col_;
  g.Row = row_;
  g.ColWidths = colWidths_;
  g.RowHeights = rowHeights_;
  g.DefaultColWidth = defaultColWidth_;
  g.DefaultRowHeight = defaultRowHeight_;
  g.GridLineWidth = gridLineWidth_;
  return g;
}

TGridCell TStringGrid::CellAt(QPoint point) const {
  return GridPointToCell(Geometry(), point.x(), point.y());
}

TGridPoint TStringGrid::CurrentCellPoint() const { return GridCurrentCellPoint(Geometry()); }

QRect TStringGrid::CellRect(int col, int row) const {
  const int x = Cols().Start(col);
  const int y = Rows().Start(row);
  // A cell that is not in view gets an empty rectangle.
  if (x < 0 || y < 0) return {};
  return QRect(x, y, ColWidth(col), RowHeight(row));
}

void TStringGrid::SetDrawCellHandler(TDrawCellHandler handler) {
  drawCell_ = std::move(handler);
  viewport()->update();
}

namespace {
constexpr int kTextMargin = 2;  // each side of a cell's text
constexpr int kBorderGrip = 3;  // pixels each side of a border that grip it
constexpr int kLeastDragWidth = 8;
}  // namespace

int TStringGrid::ContentWidth(int col, int least, int most) const {
  // Measures every row, header rows included.
  std::vector<int> rows(static_cast<std::size_t>(RowCount()));
  std::iota(rows.begin(), rows.end(), 0);
  return ContentWidth(col, least, most, rows);
}

int TStringGrid::ContentWidth(int col, int least, int most, const std::vector<int>& rows) const {
  const QFontMetrics metrics = fontMetrics();
  int width = least;
  // Stops once the width reaches `most`, since no wider value can survive the clamp.
  for (auto row = rows.begin(); row != rows.end() && width < most; ++row) {
    const std::string& cell = Cell(col, *row);
    if (cell.empty()) continue;
    // Only what could show at the most is measured.
    const QString text = ToScreen(std::string_view(cell).substr(0, size_t(std::max(most, 0)) + 1));
    // The text advance plus both margins and 2 pixels: a 60-pixel text gives 66.
    width = std::max(width, metrics.horizontalAdvance(text) + 2 * kTextMargin + 2);
  }
  // When `most` is below `least`, the result is `least`.
  return std::clamp(width, least, std::max(least, most));
}

int TStringGrid::ColumnBorderAt(QPoint point) const {
  const TAxis rows = Rows();
  // Borders can be gripped only in the fixed header rows, so a grid without them cannot be resized
  // by dragging.
  if (fixedRows_ == 0 || point.y() < 0 || point.y() >= rows.FixedSpan()) return -1;
  const TAxis cols = Cols();
  auto border = [&](int col) {
    const int start = cols.Start(col);
    if (start < 0) return false;
    const int right = start + colWidths_[size_t(col)];
    // Matches within 3 pixels on either side of the right edge of a column in view.
    return std::abs(point.x() - right) <= kBorderGrip;
  };
  // The search runs left to right in view order, so when two edges lie within the grip the left
  // one is taken.
  for (int col = 0; col < fixedCols_; ++col)
    if (border(col)) return col;
  for (int col = leftCol_; col < ColCount(); ++col)
    if (border(col)) return col;
  return -1;
}

QString TStringGrid::CellToolTip(int col, int row) const {
  // Points outside the grid fall back to the widget's own tool tip.
  if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount()) return toolTip();
  if (cellToolTip_) {
    // A handler's non-empty text takes precedence over the cell's text.
    const QString own = cellToolTip_(col, row);
    if (!own.isEmpty()) return own;
  }
  const std::string& cell = Cell(col, row);
  const int room = ColWidth(col) - 2 * kTextMargin;
  const QFontMetrics metrics = fontMetrics();
  // The full text is shown only when the cell cuts it off, which is found by comparing the text
  // with its elided form.
  if (!cell.empty() && FittingText(cell, metrics, room) != ToScreen(cell)) return ToScreen(cell);
  return toolTip();
}

QString FittingText(std::string_view cell, const QFontMetrics& metrics, int width) {
  // No character is narrower than a pixel: what lies beyond the width in
  // characters cannot show, and a text of megabytes must not be laid out
  // at every repaint.
  const std::size_t visible = std::size_t(std::max(width, 0)) + 1;
  // With a width of 50, at most 51 characters are converted, then elided on the right.
  const QString text = ToScreen(cell.substr(0, visible));
  return metrics.elidedText(text, Qt::ElideRight, width);
}

void TStringGrid::DrawCellDefault(QPainter& painter, int col, int row, const QRect& rect,
                                  TGridDrawState state) const {
  QPalette::ColorRole back = QPalette::Base;
  QPalette::ColorRole text = QPalette::Text;
  // The fixed colours take precedence over the current-cell colours.
  if (state.Fixed) {
    back = QPalette::Button;
    text = QPalette::ButtonText;
  } else if (state.Current) {
    back = QPalette::Highlight;
    text = QPalette::HighlightedText;
  }
  painter.fillRect(rect, palette().color(back));
  const std::string& cell = Cell(col, row);
  if (!cell.empty()) {
    painter.setPen(palette().color(text));
    const QRect textRect = rect.adjusted(kTextMargin, 0, -kTextMargin, 0);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                     FittingText(cell, painter.fontMetrics(), textRect.width()));
  }
  if (state.Focused) {
    painter.setPen(QPen(palette().color(QPalette::HighlightedText), 1, Qt::DotLine));
    // Shrunk by one pixel so the right and bottom sides fall inside the cell's clip.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
  }
}

QSize TStringGrid::sizeHint() const { return QSize(320, 200); }

void TStringGrid::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  const TAxis cols = Cols();
  const TAxis rows = Rows();
  // The lines of the visible part, in order: fixed ones, then from the scroll position.
  auto inView = [](const TAxis& axis) {
    std::vector<std::pair<int, int>> lines;  // index, start
    int pos = 0;
    for (int i = 0; i < axis.fixed && pos < axis.extent; ++i) {
      lines.emplace_back(i, pos);
      pos += axis.Span(i);
    }
    for (int i = axis.first; i < axis.count && pos < axis.extent; ++i) {
      lines.emplace_back(i, pos);
      pos += axis.Span(i);
    }
    // The end is capped at the view, so the fill below never goes past the viewport.
    return std::pair(lines, std::min(pos, axis.extent));
  };
  const auto [colLines, width] = inView(cols);
  const auto [rowLines, height] = inView(rows);
  // Grid lines show through the gaps between the cells.
  painter.fillRect(QRect(0, 0, width, height), palette().color(QPalette::Mid));
  const bool focused = hasFocus();
  for (const auto& [row, y] : rowLines) {
    for (const auto& [col, x] : colLines) {
      const QRect rect(x, y, colWidths_[size_t(col)], rowHeights_[size_t(row)]);
      TGridDrawState state;
      state.Fixed = col < fixedCols_ || row < fixedRows_;
      state.Current = col == col_ && row == row_;
      state.Focused = state.Current && focused;
      painter.save();
      // Each cell is clipped, and the painter state is saved and restored. A handler therefore
      // cannot paint into a neighbouring cell or leave pens or fonts set for the next one.
      painter.setClipRect(rect);
      if (drawCell_)
        drawCell_(painter, col, row, rect, state);
      else
        DrawCellDefault(painter, col, row, rect, state);
      painter.restore();
    }
  }
}

bool TStringGrid::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    const TGridCell cell = CellAt(help->pos());
    // An empty text hides any tip already shown; the event is taken either way.
    const QString text = CellToolTip(cell.Col, cell.Row);
    if (text.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(help->globalPos(), text, viewport(), CellRect(cell.Col, cell.Row));
    return true;
  }
  return QAbstractScrollArea::viewportEvent(event);
}

void TStringGrid::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
}

void TStringGrid::UpdateScrollBars() {
  const TAxis cols = Cols();
  const TAxis rows = Rows();
  // Bar ranges count scrolled lines past the fixed ones. With one fixed column and MaxFirst 7, the
  // bar runs from 0 to 6, and leftCol_ 3 is value 2.
  const int maxLeft = cols.MaxFirst();
  const int maxTop = rows.MaxFirst();
  const int left = std::clamp(leftCol_, fixedCols_, maxLeft);
  const int top = std::clamp(topRow_, fixedRows_, maxTop);
  // setValue below calls scrollContentsBy. This flag makes that call return at once, so the
  // clamped position is applied only here.
  updatingBars_ = true;
  horizontalScrollBar()->setRange(0, maxLeft - fixedCols_);
  horizontalScrollBar()->setPageStep(std::max(1, cols.VisibleCount() - 1));
  horizontalScrollBar()->setValue(left - fixedCols_);
  verticalScrollBar()->setRange(0, maxTop - fixedRows_);
  verticalScrollBar()->setPageStep(std::max(1, rows.VisibleCount() - 1));
  verticalScrollBar()->setValue(top - fixedRows_);
  updatingBars_ = false;
  // A resize or a size change can leave the old position beyond MaxFirst; it is pulled back here
  // and announced.
  if (left != leftCol_ || top != topRow_) {
    leftCol_ = left;
    topRow_ = top;
    viewport()->update();
    emit Scrolled(leftCol_, topRow_);
  }
}

void TStringGrid::scrollContentsBy(int, int) {
  if (updatingBars_) return;
  // The pixel deltas are ignored; the position is rebuilt from the bar values, which count lines.
  leftCol_ = fixedCols_ + horizontalScrollBar()->value();
  topRow_ = fixedRows_ + verticalScrollBar()->value();
  viewport()->update();
  emit Scrolled(leftCol_, topRow_);
}

void TStringGrid::Press(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  if (event->button() == Qt::LeftButton) {
    const TGridCell cell = CellAt(point);
    // Clicks on fixed headers do not move the current cell, but every press of any button is still
    // signalled.
    if (cell.Col >= fixedCols_ && cell.Col < ColCount() && cell.Row >= fixedRows_ &&
        cell.Row < RowCount())
      SetCurrentCell(cell.Col, cell.Row);
  }
  emit CellMousePressed(event->button(), point, event->modifiers());
}

void TStringGrid::mousePressEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  if (event->button() == Qt::LeftButton) {
    // A press on a header border starts a column resize and is not passed on as a cell press.
    if (const int col = ColumnBorderAt(point); col >= 0) {
      resizingCol_ = col;
      // The origin is the column's left pixel, so the pointer position minus the origin is the new
      // width.
      resizeOrigin_ = Cols().Start(col);
      return;
    }
  }
  Press(event);
}

void TStringGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  // A double click on a border does nothing.
  if (event->button() == Qt::LeftButton && ColumnBorderAt(event->position().toPoint()) >= 0) return;
  Press(event);
  if (event->button() == Qt::LeftButton) emit CellDoubleClicked(event->position().toPoint());
}

void TStringGrid::mouseMoveEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  if (resizingCol_ >= 0) {
    // While dragging, the width follows the pointer but never falls below 8 pixels. The resize
    // signal waits for the release.
    SetColWidth(resizingCol_, std::max(kLeastDragWidth, point.x() - resizeOrigin_));
    return;
  }
  viewport()->setCursor(ColumnBorderAt(point) >= 0 ? Qt::SplitHCursor : Qt::ArrowCursor);
  emit CellMouseMoved(point);
}

void TStringGrid::mouseReleaseEvent(QMouseEvent* event) {
  if (resizingCol_ < 0 || event->button() != Qt::LeftButton) {
    QAbstractScrollArea::mouseReleaseEvent(event);
    return;
  }
  const int col = resizingCol_;
  resizingCol_ = -1;
  // One ColumnResized per drag, carrying the final width.
  emit ColumnResized(col, ColWidth(col));
}

bool TStringGrid::MoveByKey(const QKeyEvent* event) {
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  // A page is the visible rows less one, so one row stays on screen after PageDown. SetCurrentCell
  // clamps any overshoot: PageUp by 10 from row 3 lands on the first scrolled row.
  const int page = std::max(1, Rows().VisibleCount() - 1);
  switch (event->key()) {
    case Qt::Key_Left:
      SetCurrentCell(col_ - 1, row_);
      return true;
    case Qt::Key_Right:
      SetCurrentCell(col_ + 1, row_);
      return true;
    case Qt::Key_Up:
      SetCurrentCell(col_, row_ - 1);
      return true;
    case Qt::Key_Down:
      SetCurrentCell(col_, row_ + 1);
      return true;
    case Qt::Key_PageUp:
      SetCurrentCell(col_, row_ - page);
      return true;
    case Qt::Key_PageDown:
      SetCurrentCell(col_, row_ + page);
      return true;
    case Qt::Key_Home:
      // Home and End go to the first scrolled or the last column; with Ctrl they also go to the
      // first scrolled or the last row.
      SetCurrentCell(fixedCols_, ctrl ? fixedRows_ : row_);
      return true;
    case Qt::Key_End:
      SetCurrentCell(ColCount() - 1, ctrl ? RowCount() - 1 : row_);
      return true;
    default:
      return false;
  }
}

void TStringGrid::keyPressEvent(QKeyEvent* event) {
  // The event is ignored first so that a KeyPressed listener can claim it by accepting it. Only
  // unclaimed keys move the current cell or reach the base class.
  event->ignore();
  emit KeyPressed(event);
  if (event->isAccepted()) return;
  if (MoveByKey(event))
    event->accept();
  else
    QAbstractScrollArea::keyPressEvent(event);
}

void TStringGrid::keyReleaseEvent(QKeyEvent* event) {
  event->ignore();
  emit KeyReleased(event);
  // A KeyReleased listener that accepts the event keeps it from the base class.
  if (!event->isAccepted()) QAbstractScrollArea::keyReleaseEvent(event);
}

void TStringGrid::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  // Repainted so the focus frame on the current cell appears or disappears.
  viewport()->update();
}

void TStringGrid::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  viewport()->update();
}

void SizeQualityColumns(TStringGrid& grid, const std::vector<int>& chosen) {
  // The average character width, at least 1, scales how wide each column may grow.
  const int avg = std::max(grid.fontMetrics().averageCharWidth(), 1);
  for (int col = 0; col < grid.ColCount(); ++col) {
    // A width the user chose (above 0) takes precedence. Otherwise FitColumn gets least 24 and
    // most 8 characters for column 0. Column 1 gets 96 and 48 characters, with a most of at least
    // 240. Other columns get 85 and 36 characters, with a most of at least 160. With a 7-pixel
    // average, column 1's most is 336.
    if (col < int(chosen.size()) && chosen[size_t(col)] > 0) {
      grid.SetColWidth(col, chosen[size_t(col)]);
    } else if (col == 0) {
      grid.FitColumn(col, 24, 8 * avg);
    } else if (col == 1) {
      grid.FitColumn(col, 96, std::max(240, 48 * avg));
    } else {
      grid.FitColumn(col, 85, std::max(160, 36 * avg));
    }
  }
}

void NoteChosenWidth(std::vector<int>& chosen, int col, int width) {
  if (col < 0) return;
  // Grows the list with zeros, which SizeQualityColumns reads as no choice; a negative column is
  // ignored.
  if (int(chosen.size()) <= col) chosen.resize(size_t(col) + 1, 0);
  chosen[size_t(col)] = width;
}

}  // namespace kadrotch::ui
