/*
 * Tests TStringGrid as a live, shown widget. The fixture shapes it like the table window: 22
 * columns by 1001 rows, two fixed columns and one fixed row. Each test then drives it through its
 * setters, through real mouse and key events on the widget or its viewport, and through signal
 * spies. The checks cover several things: that cell rectangles and hit testing agree; that the
 * current cell and scroll origin follow clicks, keys and scroll bars; that painting touches only
 * cells in view and stays quick even for huge texts; and that head-row borders resize columns.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <set>

#include "russian/Cp1251.h"
#include "tablewin/StringGrid.h"

namespace kadrotch::ui {
namespace {

// The table window's shape: numbers, names, then job groups.
class StringGridTest : public ::testing::Test {
 protected:
  // Size and fixed counts come before the two explicit widths. Columns 2 to 21 keep the 85-pixel
  // default that is set first, so column positions below can be worked out from 24, 96 and 85.
  void SetUp() override {
    grid.SetDefaultColWidth(85);
    grid.SetSize(22, 1001);
    grid.SetFixedCols(2);
    grid.SetFixedRows(1);
    grid.SetColWidth(0, 24);
    grid.SetColWidth(1, 96);
    grid.resize(400, 300);
    grid.show();
    // Rectangles, hit tests and painting all need a laid-out viewport, so no test body runs until
    // the window is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  }

  // Only meaningful for a cell that is laid out, since CellRect gives a null rectangle for cells
  // scrolled past or out of view.
  QPoint CenterOf(int col, int row) const { return grid.CellRect(col, row).center(); }

  TStringGrid grid;
};

// The current cell and the view origin both start at the first non-fixed cell, column 2 and row 1,
// not at the top-left corner.
TEST_F(StringGridTest, StartsAtTheFirstScrollingCell) {
  EXPECT_EQ(grid.LeftCol(), 2);
  EXPECT_EQ(grid.TopRow(), 1);
  EXPECT_EQ(grid.Col(), 2);
  EXPECT_EQ(grid.Row(), 1);
}

// With two fixed columns and one fixed row, a 2 by 1 grid cuts each fixed count to at least one
// below its total: 2 fixed columns become 1, 1 fixed row becomes 0. The current cell follows to
// (1, 0).
TEST_F(StringGridTest, FixedCountsStayBelowTheTotals) {
  grid.SetSize(2, 1);
  EXPECT_EQ(grid.FixedCols(), 1);
  EXPECT_EQ(grid.FixedRows(), 0);
  EXPECT_EQ(grid.Col(), 1);
  EXPECT_EQ(grid.Row(), 0);
  // Counts below one are raised to one, and the fixed columns drop to zero to stay below that
  // single column.
  grid.SetSize(0, -3);
  EXPECT_EQ(grid.ColCount(), 1);
  EXPECT_EQ(grid.RowCount(), 1);
  EXPECT_EQ(grid.FixedCols(), 0);
}

// Text inside the new 4 by 5 bounds survives the shrink. Writes outside the bounds are dropped,
// and reads outside return an empty string.
TEST_F(StringGridTest, CellsKeepTheirTextAcrossResizes) {
  grid.SetCell(1, 3, std::string("Честность"_cp));
  grid.SetSize(4, 5);
  EXPECT_EQ(grid.Cell(1, 3), std::string("Честность"_cp));
  grid.SetCell(9, 9, "x");  // outside: ignored
  EXPECT_EQ(grid.Cell(9, 9), "");
  EXPECT_EQ(grid.Cells().ColCount(), 4);
}

// With the view at top row 500 and left column 6, only fixed cells and cells from column 6 and row
// 500 on can be laid out. Every cell is checked, scrolled-past ones for a null rectangle.
TEST_F(StringGridTest, RectsAndHitTestAgreeForEveryCellInView) {
  grid.SetTopRow(500);
  grid.SetLeftCol(6);
  int seen = 0;
  for (int col = 0; col < grid.ColCount(); ++col) {
    for (int row = 0; row < grid.RowCount(); ++row) {
      const QRect rect = grid.CellRect(col, row);
      // A cell is laid out when both its column and its row are either fixed or at or past the
      // scroll origin.
      const bool laidOut = (col < 2 || col >= 6) && (row < 1 || row >= 500);
      if (!laidOut) {
        EXPECT_TRUE(rect.isNull()) << col << ":" << row;
        continue;
      }
      // Cells right of or below the viewport are also null and are simply skipped.
      if (rect.isNull()) continue;  // past the viewport
      ++seen;
      // Three points of each rectangle must map back to the same cell: its center, one pixel
      // inside its top-left corner, and its bottom-right pixel.
      EXPECT_EQ(grid.CellAt(rect.center()), (TGridCell{col, row}));
      // A cell's own left and top edge pixel belongs to the cell before it.
      EXPECT_EQ(grid.CellAt(rect.topLeft() + QPoint(1, 1)), (TGridCell{col, row}));
      EXPECT_EQ(grid.CellAt(rect.bottomRight()), (TGridCell{col, row}));
    }
  }
  // Guards against the loop passing without checking anything, for example if every rectangle came
  // back null.
  EXPECT_GT(seen, 10);
}

// A left click on body cell (3, 4) moves the current cell and focuses the grid. It emits one press
// with its button and viewport point, and one current-cell change.
TEST_F(StringGridTest, LeftClickMakesABodyCellCurrentAndSignals) {
  QSignalSpy pressed(&grid, &TStringGrid::CellMousePressed);
  QSignalSpy changed(&grid, &TStringGrid::CurrentCellChanged);
  const QPoint point = CenterOf(3, 4);
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, point);
  EXPECT_EQ(grid.Col(), 3);
  EXPECT_EQ(grid.Row(), 4);
  ASSERT_EQ(pressed.count(), 1);
  EXPECT_EQ(pressed[0][0].value<Qt::MouseButton>(), Qt::LeftButton);
  EXPECT_EQ(pressed[0][1].toPoint(), point);
  EXPECT_EQ(changed.count(), 1);
  EXPECT_TRUE(grid.hasFocus());

  // Fixed cells and the right button leave the current cell alone.
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CenterOf(1, 6));
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CenterOf(5, 0));
  QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, CenterOf(4, 6));
  EXPECT_EQ(grid.Col(), 3);
  EXPECT_EQ(grid.Row(), 4);
  // All four clicks were reported, including the ones on fixed cells and the right-button one,
  // though none of the last three moved the current cell.
  ASSERT_EQ(pressed.count(), 4);
  EXPECT_EQ(pressed[3][0].value<Qt::MouseButton>(), Qt::RightButton);
}

// The double-click signal carries the viewport point, and by the time it is checked the clicked
// row is already current.
TEST_F(StringGridTest, DoubleClickMakesTheCellCurrentThenSignals) {
  QSignalSpy doubled(&grid, &TStringGrid::CellDoubleClicked);
  const QPoint point = CenterOf(2, 3);
  QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, point);
  ASSERT_EQ(doubled.count(), 1);
  EXPECT_EQ(doubled[0][0].toPoint(), point);
  EXPECT_EQ(grid.Row(), 3);
}

// A move with no button held is still reported in viewport coordinates. It may fire more than
// once, so only the last emission is compared.
TEST_F(StringGridTest, MouseMovesAreReported) {
  QSignalSpy moved(&grid, &TStringGrid::CellMouseMoved);
  QTest::mouseMove(grid.viewport(), QPoint(30, 40));
  ASSERT_GE(moved.count(), 1);
  EXPECT_EQ(moved.last()[0].toPoint(), QPoint(30, 40));
}

// Starting from (2, 1), Down and then Right give (3, 2). Each move must also scroll its cell fully
// into the viewport.
TEST_F(StringGridTest, KeysMoveTheCurrentCellAndScrollItIntoView) {
  grid.setFocus();
  QTest::keyClick(&grid, Qt::Key_Down);
  QTest::keyClick(&grid, Qt::Key_Right);
  EXPECT_EQ(grid.Col(), 3);
  EXPECT_EQ(grid.Row(), 2);
  QTest::keyClick(&grid, Qt::Key_Left);
  QTest::keyClick(&grid, Qt::Key_Left);  // stops at the first scrolling column
  EXPECT_EQ(grid.Col(), 2);

  // The viewport rectangle is taken once; every later current cell must lie wholly inside it.
  const QRect view = grid.viewport()->rect();
  QTest::keyClick(&grid, Qt::Key_PageDown);
  EXPECT_GT(grid.Row(), 2);
  EXPECT_TRUE(view.contains(grid.CellRect(grid.Col(), grid.Row())));

  // Ctrl+End jumps to the last cell (21, 1000) and scrolls only as far as needed to show it.
  // Ctrl+Home returns both the current cell and the view origin to (2, 1).
  QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(grid.Col(), 21);
  EXPECT_EQ(grid.Row(), 1000);
  const QRect last = grid.CellRect(21, 1000);
  ASSERT_FALSE(last.isNull());
  EXPECT_TRUE(view.contains(last));
  // Scrolled no further than needed: the row above the top is out of view.
  EXPECT_TRUE(grid.CellRect(21, grid.TopRow() - 1).isNull());

  QTest::keyClick(&grid, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(grid.Col(), 2);
  EXPECT_EQ(grid.Row(), 1);
  EXPECT_EQ(grid.LeftCol(), 2);
  EXPECT_EQ(grid.TopRow(), 1);
}

// A grid inside a parent widget checks how key handling is shared between a KeyPressed handler,
// the grid and the parent.
TEST_F(StringGridTest, AnAcceptedKeyIsConsumedOthersReachTheParent) {
  QWidget parent;
  TStringGrid* child = new TStringGrid(&parent);
  child->SetSize(4, 4);
  parent.resize(300, 200);
  child->resize(300, 200);
  parent.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
  child->setFocus();
  // Accepting the event in the KeyPressed handler stops the grid's own key handling, so Down
  // leaves the row at 1.
  QObject::connect(child, &TStringGrid::KeyPressed, [](QKeyEvent* e) {
    if (e->key() == Qt::Key_Down) e->accept();
  });
  QTest::keyClick(child, Qt::Key_Down);
  EXPECT_EQ(child->Row(), 1);  // consumed, not moved

  // The filter only counts Escape presses reaching the parent and returns false, so it does not
  // change their delivery.
  struct TKeyCatcher : QObject {
    int escapes = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape)
        ++escapes;
      return false;
    }
  } catcher;
  parent.installEventFilter(&catcher);
  QTest::keyClick(child, Qt::Key_Escape);
  EXPECT_EQ(catcher.escapes, 1);
}

// Scroll bar values count from the first scrolling position, so the bar and TopRow and LeftCol
// differ by the fixed counts.
TEST_F(StringGridTest, ScrollBarAndHitTestFollowEachOther) {
  QSignalSpy scrolled(&grid, &TStringGrid::Scrolled);
  grid.verticalScrollBar()->setValue(299);
  // The bar value 299 plus the one fixed row gives top row 300. Scrolled is emitted once for the
  // change.
  EXPECT_EQ(grid.TopRow(), 300);
  EXPECT_EQ(scrolled.count(), 1);
  // Just below the fixed row lies the first scrolled row.
  EXPECT_EQ(grid.CellAt(QPoint(30, 26)).Row, 300);
  grid.SetLeftCol(8);
  // Left column 8 minus the two fixed columns gives a bar value of 6.
  EXPECT_EQ(grid.horizontalScrollBar()->value(), 6);
  // The fixed columns span 24 + 96 = 120 pixels, so x = 123 falls in the first scrolled column,
  // now 8.
  EXPECT_EQ(grid.CellAt(QPoint(123, 5)).Col, 8);
  // The scroll position never passes the point that shows the grid's end.
  grid.SetTopRow(5000);
  // A top row of 5000 is cut back so that the last row, 1000, stays laid out.
  EXPECT_LT(grid.TopRow(), 1000);
  EXPECT_FALSE(grid.CellRect(8, 1000).isNull());
}

// The handler records each painted cell. It checks that the Fixed flag matches the fixed area and
// that the painted rectangle is the one CellRect reports. It then falls back to default drawing.
TEST_F(StringGridTest, PaintsOnlyTheCellsInView) {
  std::set<std::pair<int, int>> drawn;
  grid.SetDrawCellHandler([&](QPainter& p, int col, int row, const QRect& rect, TGridDrawState s) {
    drawn.insert({col, row});
    EXPECT_EQ(s.Fixed, col < 2 || row < 1);
    EXPECT_EQ(rect, grid.CellRect(col, row));
    grid.DrawCellDefault(p, col, row, rect, s);
  });
  grid.SetTopRow(400);
  grid.viewport()->repaint();
  ASSERT_FALSE(drawn.empty());
  // The visible counts cover the scrolling part only, so the one fixed row and the two fixed
  // columns are added. The product must equal the number of distinct cells painted.
  const int visibleRows = grid.VisibleRowCount() + 1;
  const int visibleCols = grid.VisibleColCount() + 2;
  EXPECT_EQ(int(drawn.size()), visibleRows * visibleCols);
  EXPECT_TRUE(drawn.count({0, 0}));
  EXPECT_TRUE(drawn.count({2, 400}));
  // Rows 399 and 1 lie above top row 400 and must not be painted, though row 0 is.
  EXPECT_FALSE(drawn.count({2, 399}));
  EXPECT_FALSE(drawn.count({2, 1}));
}

// Fills both fixed columns of all 1001 rows with text and enlarges the grid. It then times 50
// scroll-and-repaint steps 19 rows apart, printing the total and failing past 2 seconds.
TEST_F(StringGridTest, RepaintOfALargeGridIsQuick) {
  for (int row = 0; row < grid.RowCount(); ++row)
    for (int col = 0; col < 2; ++col) grid.SetCell(col, row, std::string("Качество номер"_cp));
  grid.resize(1000, 700);
  QElapsedTimer timer;
  timer.start();
  for (int step = 0; step < 50; ++step) {
    grid.SetTopRow(step * 19);
    grid.viewport()->repaint();
  }
  const qint64 ms = timer.elapsed();
  std::printf("[ perf ] 50 scroll+repaint of 22 x 1001 at 1000x700: %lld ms\n", (long long)ms);
  EXPECT_LT(ms, 2000);
}

// A quality text of 10 MB froze the table window: every repaint laid out
// the whole text of each visible cell.
TEST_F(StringGridTest, CellsDrawOnlyWhatFitsSoHugeTextsRepaintQuickly) {
  // FittingText returns short and empty texts unchanged. It cuts a long one so that it ends in an
  // ellipsis (U+2026) and its width stays within the given pixel limit.
  const QFontMetrics metrics = grid.fontMetrics();
  EXPECT_EQ(FittingText("abc", metrics, 200), "abc");
  EXPECT_EQ(FittingText("", metrics, 200), "");
  // A thousand 'w' glyphs cannot fit in 60 pixels, so the cut case is certain.
  const QString cut = FittingText(std::string(1000, 'w'), metrics, 60);
  EXPECT_TRUE(cut.endsWith(QChar(0x2026))) << cut.toStdString();
  EXPECT_LE(metrics.horizontalAdvance(cut), 60);

  // 10 << 20 bytes is 10,485,760 characters, put into a fixed cell, a body cell and the current
  // cell. The average of five repaints must stay under 50 ms.
  const std::string huge(10u << 20, 'x');
  // A fixed cell, a body cell and the current one, all in view.
  for (auto [col, row] : {std::pair{1, 0}, std::pair{3, 4}, std::pair{grid.Col(), grid.Row()}})
    grid.SetCell(col, row, huge);
  QElapsedTimer timer;
  timer.start();
  for (int i = 0; i < 5; ++i) grid.viewport()->repaint();
  EXPECT_LT(timer.elapsed() / 5, 50) << "ms per repaint";
}

// ColumnBorderAt finds a resizable border only in the head row: on the border pixel itself or a
// few pixels to its left. It does not find one in a cell's middle or in body rows. Fixed columns'
// borders count too.
TEST_F(StringGridTest, OnlyHeadBordersResizeAndNeverBelowAFewPixels) {
  QSignalSpy resized(&grid, &TStringGrid::ColumnResized);
  QSignalSpy pressed(&grid, &TStringGrid::CellMousePressed);
  const QRect head = grid.CellRect(2, 0);
  const QRect body = grid.CellRect(2, 3);
  // Each case pairs a point with the column whose right border it should hit, or -1 for none.
  struct {
    const char* what;
    QPoint at;
    int col;
  } cases[] = {
      {"head border", QPoint(head.right() + 1, head.center().y()), 2},
      {"just left of it", QPoint(head.right() - 2, head.center().y()), 2},
      {"middle of a head", head.center(), -1},
      {"border in the body", QPoint(body.right() + 1, body.center().y()), -1},
      {"fixed column's border", QPoint(grid.CellRect(1, 0).right() + 1, head.center().y()), 1},
  };
  for (const auto& c : cases) EXPECT_EQ(grid.ColumnBorderAt(c.at), c.col) << c.what;

  // Dragged far left: the column keeps a sliver to grab again.
  const QPoint border = cases[0].at;
  // Pressing on the head border of column 2 starts a drag rather than a cell click.
  QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, border);
  // The move event is built by hand so that its buttons state carries the held left button while
  // dragging.
  QMouseEvent move(QEvent::MouseMove, QPointF(head.left() - 50, border.y()),
                   grid.viewport()->mapToGlobal(QPointF(head.left() - 50, border.y())),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(grid.viewport(), &move);
  QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, QPoint(head.left() - 50, border.y()));
  // Dragged 50 pixels past the column's left edge, the width stops at 8 pixels rather than going
  // to zero or below. One ColumnResized reports column 2 and width 8.
  EXPECT_EQ(grid.ColWidth(2), 8);
  ASSERT_EQ(resized.count(), 1);
  EXPECT_EQ(resized[0][0].toInt(), 2);
  EXPECT_EQ(resized[0][1].toInt(), 8);
  EXPECT_EQ(pressed.count(), 0);  // a drag is no click on a cell
  EXPECT_EQ(grid.Col(), 2);
  EXPECT_EQ(grid.Row(), 1);
}

// ContentWidth measures the widest text in a column, adds its margins and clamps the result
// between the given least and most widths.
TEST_F(StringGridTest, ContentWidthKeepsBetweenItsLimits) {
  grid.SetCell(5, 0, "ab");
  grid.SetCell(5, 7, std::string(500, 'w'));
  grid.SetCell(6, 3, "wwwwwwwwwwww");
  const int twelve = grid.fontMetrics().horizontalAdvance(QString(12, 'w'));
  // Column 5 holds 500 'w' glyphs, far wider than 200, so the most wins. Column 6's twelve glyphs
  // plus 6 pixels lie inside 10..900. Empty column 7 takes the least, 40.
  EXPECT_EQ(grid.ContentWidth(5, 40, 200), 200);         // the longest is cut at the most
  EXPECT_EQ(grid.ContentWidth(6, 10, 900), twelve + 6);  // the text and its margins
  EXPECT_EQ(grid.ContentWidth(7, 40, 200), 40);          // empty: the least
  grid.FitColumn(6, 10, 900);
  EXPECT_EQ(grid.ColWidth(6), twelve + 6);
  // A cell whose text fits shows the grid's own tooltip. Once column 6 is cut to 20 pixels, the
  // cell's tooltip becomes its full text.
  EXPECT_EQ(grid.CellToolTip(6, 3), grid.toolTip());  // it fits: no tooltip of its own
  grid.SetColWidth(6, 20);
  EXPECT_EQ(grid.CellToolTip(6, 3), QString(12, 'w'));
}

}  // namespace
}  // namespace kadrotch::ui
