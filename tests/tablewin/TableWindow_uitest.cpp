/*
 * Tests the qualities table window over a table read from a file the fixture writes. It uses real
 * mouse and key events on the window's grid, its named actions, and the scripted message, help and
 * file-chooser fakes. Changes made straight to the shared TestRun().Table must reach the grid and
 * status labels with no call to the window, through the table's OnChange hook, which the window
 * holds only while it lives. TableCommands builds the real main window with registered table
 * commands and checks that its menu opens, reads, saves and closes the table window as an MDI
 * child. After each close, deferred deletes are flushed so the form pointer can turn null.
 */
#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>

#include "shell/MainWindow.h"
#include "shell/ScreenText.h"
#include "tablewin/JobGroupDialog.h"
#include "tablewin/QualityDialog.h"
#include "tablewin/TableFixture.h"
#include "tablewin/TextMemo.h"

namespace kadrotch::ui {
namespace {

using test::U;
using test::W;

// An alias of the shared fixture, so these tests are grouped apart from the main-menu ones.
class TableWindow_ : public test::TableWindowTest {};

// Every line of a table file that reads `from` reads `to` instead.
void Rename(std::string& text, const std::string& from, const std::string& to) {
  // Matching the whole line with its CRLF end keeps "Качество 1" from matching the start of
  // "Качество 10". Both texts go through W, as the file text does.
  const std::string line = W(from) + "\r\n";
  for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at))
    text.replace(at, line.size(), W(to) + "\r\n");
}

// Three qualities and four groups give 2 + 4 = 6 columns and 1 + 3 = 4 rows. Column 0 holds
// numbers under the "Код " head, column 1 holds names under an empty head, and the body holds no
// text.
TEST_F(TableWindow_, GridShowsTheTable) {
  OpenWindow(3, 4);
  EXPECT_EQ(grid->ColCount(), 6);
  EXPECT_EQ(grid->RowCount(), 4);
  EXPECT_EQ(grid->FixedCols(), 2);
  EXPECT_EQ(grid->FixedRows(), 1);
  // The designed widths where the texts fit, wider where they do not.
  EXPECT_GE(grid->ColWidth(0), 24);
  // The number column is at least its designed 24 pixels, and widened when its head text would not
  // fit.
  EXPECT_GT(grid->ColWidth(0), grid->fontMetrics().horizontalAdvance(QString::fromUtf8("Код")));
  EXPECT_EQ(grid->ColWidth(1), 96);
  EXPECT_EQ(grid->ColWidth(5), 85);
  EXPECT_EQ(grid->Cell(0, 0), W("Код "));
  EXPECT_EQ(grid->Cell(1, 0), "");
  EXPECT_EQ(U(grid->Cell(2, 0)), "Группа 1");
  EXPECT_EQ(U(grid->Cell(5, 0)), "Группа 4");
  EXPECT_EQ(grid->Cell(0, 3), "3");
  EXPECT_EQ(U(grid->Cell(1, 3)), "Качество 3");
  EXPECT_EQ(grid->Cell(2, 1), "");  // body cells hold no text
  EXPECT_EQ(form->windowTitle(), QString::fromUtf8("Качества, подлежащие оценке: ") +
                                     QString::fromStdString((dir / "fixture.tbl").string()));
}

// The grid is rebuilt from the table alone: adding a fourth group adds column 5, and deleting
// quality 0 renumbers the remaining rows from 1.
TEST_F(TableWindow_, EveryChangeOfTheTableRebuildsTheGrid) {
  OpenWindow(3, 3);
  test::TestRun().Table.AddGroup(W("Водители"));
  EXPECT_EQ(grid->ColCount(), 6);
  EXPECT_EQ(U(grid->Cell(5, 0)), "Водители");
  test::TestRun().Table.DeleteQuality(0);  // confirmed by the fake
  EXPECT_EQ(grid->RowCount(), 3);
  EXPECT_EQ(U(grid->Cell(1, 1)), "Качество 2");
  EXPECT_EQ(grid->Cell(0, 2), "2");
}

// One right-click case: where to click, which popup must open, and whether the row and column edit
// and delete items are enabled.
struct TMenuCase {
  const char* what;
  int col, row;  // cell to click; col/row == -1 means past the last one
  const char* menu;
  bool rowItems, colItems;  // EditRowHeader/DelRow and EditColHeader/DelColumn enabled
};

// For each case a right click must store its exact viewport point as the click point and open
// exactly one popup. TakeOpenMenu also closes it, so the next case starts clean.
TEST_F(TableWindow_, RightButtonChoosesTheMenuByTheCell) {
  OpenWindow(3, 3);
  const QRect lastCell = grid->CellRect(4, 3);
  const TMenuCase cases[] = {
      {"number column, header row", 0, 0, "StartupPMenu", true, true},
      {"name column, header row", 1, 0, "StartupPMenu", true, true},
      {"number of a quality", 0, 2, "NewRowPMenu", true, true},
      {"name of a quality", 1, 3, "NewRowPMenu", true, true},
      {"job group header", 3, 0, "NewColPMenu", true, true},
      {"body cell", 3, 2, "ChangeCellPMenu", true, true},
      {"below the last quality", 3, -1, "NewRowPMenu", false, true},
      {"below the last quality, name column", 1, -1, "NewRowPMenu", false, true},
      {"right of the last group", -1, 2, "NewColPMenu", true, false},
      {"right of the last group, header row", -1, 0, "NewColPMenu", true, false},
      {"past both", -1, -1, "NewRowPMenu", false, false},
  };
  for (const TMenuCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts from a real cell center and then replaces a coordinate with one 20 pixels past the
    // last cell's right or bottom edge.
    QPoint point = CenterOf(c.col < 0 ? 4 : c.col, c.row < 0 ? 3 : c.row);
    if (c.col < 0) point.setX(lastCell.right() + 20);
    if (c.row < 0) point.setY(lastCell.bottom() + 20);
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, point);
    EXPECT_EQ(form->ClickPoint().x(), point.x());
    EXPECT_EQ(form->ClickPoint().y(), point.y());
    QMenu* open = TakeOpenMenu();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->objectName().toStdString(), c.menu);
    EXPECT_EQ(Action("EditRowHeader")->isEnabled(), c.rowItems);
    EXPECT_EQ(Action("DelRow")->isEnabled(), c.rowItems);
    EXPECT_EQ(Action("EditColHeader")->isEnabled(), c.colItems);
    // Row items are off only below the last quality, and column items only right of the last
    // group.
    EXPECT_EQ(Action("DelColumn")->isEnabled(), c.colItems);
  }
}

// The model always keeps one job group, so a grid of two columns is made by
// hand here to check the choice for that shape.
TEST_F(TableWindow_, GridWithoutJobGroupsOffersRowAndStartupMenus) {
  // One group gives three columns; cutting to two leaves one fixed column, since fixed counts stay
  // below the total.
  OpenWindow(3, 1);
  grid->SetColCount(2);
  EXPECT_EQ(grid->FixedCols(), 1);
  for (int row = 1; row <= 3; ++row) {
    for (int col : {0, 1}) {
      QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, CenterOf(col, row));
      QMenu* open = TakeOpenMenu();
      ASSERT_NE(open, nullptr);
      // With no group columns, every name or number cell below the head offers the row menu.
      EXPECT_EQ(open, form->NewRowPMenu) << col << ":" << row;
    }
  }
  QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, CenterOf(1, 0));
  EXPECT_EQ(TakeOpenMenu(), form->StartupPMenu);
  // A point 100 pixels right of the name column lies past every column, so the column menu opens
  // without its edit item.
  QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, CenterOf(1, 2) + QPoint(100, 0));
  EXPECT_EQ(TakeOpenMenu(), form->NewColPMenu);
  EXPECT_FALSE(Action("EditColHeader")->isEnabled());
}

// The fixture assesses quality i for group j when (i + j) % 3 == 0. Cell (2, 1) is group 0 and
// quality 0, which is on. Cell (2, 2) is group 0 and quality 1, which is off. IsAssessed takes the
// group first.
TEST_F(TableWindow_, RightClickedBodyCellBecomesCurrentWithOnlyItsFlagAction) {
  OpenWindow(4, 4);
  // Quality 0 / group 0 is assessed, quality 1 / group 0 is not.
  ASSERT_TRUE(test::TestRun().Table.IsAssessed(0, 0));
  ASSERT_FALSE(test::TestRun().Table.IsAssessed(0, 1));
  // A right click on a body cell also makes that cell current. Only the action that changes its
  // flag is enabled: DeleteFlag for an on flag, SetFlag for an off one.
  QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, CenterOf(2, 1));
  EXPECT_EQ(TakeOpenMenu(), form->ChangeCellPMenu);
  EXPECT_EQ(grid->Col(), 2);
  EXPECT_EQ(grid->Row(), 1);
  EXPECT_TRUE(Action("DeleteFlag")->isEnabled());
  EXPECT_FALSE(Action("SetFlag")->isEnabled());

  QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, CenterOf(2, 2));
  EXPECT_EQ(TakeOpenMenu(), form->ChangeCellPMenu);
  EXPECT_EQ(grid->Row(), 2);
  EXPECT_FALSE(Action("DeleteFlag")->isEnabled());
  EXPECT_TRUE(Action("SetFlag")->isEnabled());
  // Setting the flag through the menu marks the table modified.
  Action("SetFlag")->trigger();
  EXPECT_TRUE(test::TestRun().Table.IsAssessed(0, 1));
  EXPECT_TRUE(test::TestRun().Table.Modified());

  QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, CenterOf(2, 2));
  TakeOpenMenu();
  EXPECT_TRUE(Action("DeleteFlag")->isEnabled());
  Action("DeleteFlag")->trigger();
  EXPECT_FALSE(test::TestRun().Table.IsAssessed(0, 1));
}

// Cell (3, 2) is group 1 and quality 1; (1 + 1) % 3 is 2, so it starts off. Each double click
// turns it over with no menu, and the status label follows.
TEST_F(TableWindow_, DoubleClickAndSpaceTurnAFlagOverAtOnce) {
  OpenWindow(4, 4);
  ASSERT_FALSE(test::TestRun().Table.IsAssessed(1, 1));
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, CenterOf(3, 2));
  EXPECT_EQ(TakeOpenMenu(), nullptr);
  EXPECT_TRUE(test::TestRun().Table.IsAssessed(1, 1));
  EXPECT_EQ(form->OnOffStaticText->text(), QString::fromUtf8("ВКЛ."));
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, CenterOf(3, 2));
  EXPECT_FALSE(test::TestRun().Table.IsAssessed(1, 1));
  EXPECT_EQ(form->OnOffStaticText->text(), QString::fromUtf8("выкл."));

  grid->setFocus();
  // Cell (4, 3) is group 2 and quality 2. Space turns its flag over twice without moving the
  // current cell.
  grid->SetCurrentCell(4, 3);
  const bool before = test::TestRun().Table.IsAssessed(2, 2);
  QTest::keyClick(grid, Qt::Key_Space);
  EXPECT_NE(test::TestRun().Table.IsAssessed(2, 2), before);
  QTest::keyClick(grid, Qt::Key_Space);
  EXPECT_EQ(test::TestRun().Table.IsAssessed(2, 2), before);
  EXPECT_EQ(grid->Col(), 4);
  EXPECT_EQ(grid->Row(), 3);

  // Heads and names are no flags.
  const TStringMatrix flags = test::TestRun().Table.GroupGrid();
  for (QPoint head : {CenterOf(1, 2), CenterOf(3, 0), CenterOf(0, 1)})
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, head);
  EXPECT_EQ(TakeOpenMenu(), nullptr);
  EXPECT_EQ(test::TestRun().Table.GroupGrid(), flags);
}

// Shift+F10 opens the short flag menu for the current cell (3, 2), that is group 1 and quality 1.
// Its set and delete items are enabled against that cell's flag.
TEST_F(TableWindow_, ShiftF10OffersTheShortFlagMenuAtTheCurrentCell) {
  OpenWindow(4, 4);
  grid->setFocus();
  grid->SetCurrentCell(3, 2);
  QTest::keyClick(grid, Qt::Key_F10, Qt::ShiftModifier);
  EXPECT_EQ(TakeOpenMenu(), form->LChangeCellPMenu);
  EXPECT_EQ(Action("LSetFlag")->isEnabled(), !test::TestRun().Table.IsAssessed(1, 1));
  EXPECT_EQ(Action("LDeleteFlag")->isEnabled(), test::TestRun().Table.IsAssessed(1, 1));
  Action("LSetFlag")->trigger();
  EXPECT_TRUE(test::TestRun().Table.IsAssessed(1, 1));
}

// The three status labels start empty and are first filled when a cell is described. After that
// they follow table changes without the mouse moving.
TEST_F(TableWindow_, StatusLineIsEmptyUntilACellIsDescribedAndFollowsEveryChange) {
  OpenWindow(4, 4);
  for (QLabel* l : {form->HintStaticText, form->OnOffStaticText, form->ColRowNumberStaticText})
    EXPECT_TRUE(l->text().isEmpty()) << l->objectName().toStdString();
  // Cell (4, 2) is group 2 and quality 1; (2 + 1) % 3 == 0, so the label shows the on text.
  QTest::mouseMove(grid->viewport(), CenterOf(4, 2));
  EXPECT_EQ(form->OnOffStaticText->text(), QString::fromUtf8("ВКЛ."));
  // The flag removed by a menu: the status says so without the mouse moving.
  test::TestRun().Table.SetAssessed(2, 1, false);
  EXPECT_EQ(form->OnOffStaticText->text(), QString::fromUtf8("выкл."));
  // Renaming group 2 rewrites the hint for the cell last described, (4, 2).
  test::TestRun().Table.RenameGroup(2, W("Водители"));
  EXPECT_EQ(form->HintStaticText->text(), QString::fromUtf8("Водители / Качество 2"));
}

// Each key opens a popup as the right button would. The click point is the current cell's point,
// or that point with x or y set to 0 for the row or column menu. The key is consumed, so the
// current cell stays at (3, 2).
TEST_F(TableWindow_, KeysStandInForTheRightButton) {
  OpenWindow(4, 4);
  grid->setFocus();
  grid->SetCurrentCell(3, 2);
  const TGridPoint p = grid->CurrentCellPoint();
  struct {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    QMenu* menu;
    QPoint click;
  } cases[] = {
      {Qt::Key_Return, Qt::NoModifier, form->ChangeCellPMenu, QPoint(p.X, p.Y)},
      {Qt::Key_F10, Qt::NoModifier, form->StartupPMenu, QPoint(0, 0)},
      {Qt::Key_Left, Qt::ShiftModifier, form->NewRowPMenu, QPoint(0, p.Y)},
      {Qt::Key_Up, Qt::ShiftModifier, form->NewColPMenu, QPoint(p.X, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.menu->objectName().toStdString());
    QTest::keyClick(grid, c.key, c.mods);
    EXPECT_EQ(TakeOpenMenu(), c.menu);
    EXPECT_EQ(form->ClickPoint(), c.click);
    EXPECT_EQ(grid->Col(), 3);  // consumed: the current cell did not move
    EXPECT_EQ(grid->Row(), 2);
  }
  // Keys not mapped to a menu still reach the grid and move the current cell to (3, 3).
  QTest::keyClick(grid, Qt::Key_Down);  // other keys still move
  EXPECT_EQ(grid->Row(), 3);
  // The column number shown is one less than the grid column, so grid column 3 reads as 2.
  EXPECT_EQ(form->ColRowNumberStaticText->text(), "2:3");  // status follows on key release
}

// The hint names the number and quality for a number cell, the group and quality for a body cell,
// and gives a usage hint for the head row. The numbers follow it: grid (0, 3) reads "0:3", (4, 2)
// reads "3:2", (1, 0) reads "0:0".
TEST_F(TableWindow_, StatusLineDescribesTheCellUnderTheMouse) {
  OpenWindow(4, 4);
  QTest::mouseMove(grid->viewport(), CenterOf(0, 3));
  EXPECT_EQ(form->HintStaticText->text(), QString::fromUtf8("Код 3 : Качество 3"));
  EXPECT_EQ(form->ColRowNumberStaticText->text(), "0:3");
  QTest::mouseMove(grid->viewport(), CenterOf(4, 2));
  EXPECT_EQ(form->HintStaticText->text(), QString::fromUtf8("Группа 3 / Качество 2"));
  EXPECT_EQ(form->ColRowNumberStaticText->text(), "3:2");
  EXPECT_EQ(form->OnOffStaticText->text(), QString::fromUtf8("ВКЛ."));  // (1 + 2) % 3 == 0
  QTest::mouseMove(grid->viewport(), CenterOf(3, 2));
  EXPECT_EQ(form->OnOffStaticText->text(), QString::fromUtf8("выкл."));
  QTest::mouseMove(grid->viewport(), CenterOf(1, 0));
  EXPECT_EQ(form->HintStaticText->text(),
            QString::fromUtf8("Используйте правую кнопку мыши, чтобы добавить группу / качество."));
  EXPECT_EQ(form->ColRowNumberStaticText->text(), "0:0");
  // Coordinates past the grid give empty names around the separator; the shown column is still one
  // less, 49.
  form->SetStatHints(50, 60);  // outside the grid: empty names
  EXPECT_EQ(form->HintStaticText->text(), " / ");
  EXPECT_EQ(form->ColRowNumberStaticText->text(), "49:60");
}

// The main table file holds 2 qualities and 2 groups. The window's table is modified and has a
// file, so reading the main table first asks the save question with help context 14. Cancel keeps
// the 3 qualities and 4 grid rows.
TEST_F(TableWindow_, MainTableQuestionOnlyForATableWorthKeeping) {
  test::WriteBytes(test::TestRun().Paths.MainTableFile, test::TableFileText(2, 2));
  // A modified table with a file: asked, and "no" changes nothing.
  OpenWindow(3, 3);
  test::TestRun().Table.SetAssessed(1, 0, true);
  messages.AnswerSave(TSaveAnswer::Cancel);
  Action("ReadTableDefPMenu")->trigger();
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].kind, TBoxKind::SaveQuestion);
  EXPECT_EQ(U(messages.boxes[0].text), "Таблица была изменена. Сохранить изменения?");
  EXPECT_EQ(messages.boxes[0].helpContext, 14);
  EXPECT_EQ(test::TestRun().Table.QualityCount(), 3);
  EXPECT_EQ(grid->RowCount(), 4);
  // "Не сохранять" reads the main table.
  Action("ReadTableDefPMenu2")->trigger();
  EXPECT_EQ(messages.boxes.size(), 2u);
  EXPECT_EQ(test::TestRun().Table.QualityCount(), 2);
  EXPECT_EQ(grid->RowCount(), 3);
  EXPECT_EQ(form->windowTitle(), QString::fromUtf8("Качества, подлежащие оценке: Главная таблица"));

  // The start-up fallback (modified, no file) is replaced without a question.
  test::TestRun().Table = TQualitiesTable();
  LoadMainTable(test::TestRun().Table, dir / "missing.kdr");
  ASSERT_TRUE(test::TestRun().Table.TableTitle().empty());
  ASSERT_TRUE(test::TestRun().Table.Modified());
  messages.boxes.clear();
  Action("ReadTableDefPMenu3")->trigger();
  EXPECT_TRUE(messages.boxes.empty());
  EXPECT_EQ(test::TestRun().Table.QualityCount(), 2);

  // A file-less table the user has worked on is asked about.
  test::TestRun().Table = TQualitiesTable();
  LoadMainTable(test::TestRun().Table, dir / "missing.kdr");
  // The same fallback with an added group is asked about. Cancel keeps both groups.
  test::TestRun().Table.AddGroup(W("Водители"));
  messages.boxes.clear();
  messages.AnswerSave(TSaveAnswer::Cancel);
  Action("ReadTableDefPMenu4")->trigger();
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].helpContext, 14);
  EXPECT_EQ(test::TestRun().Table.GroupCount(), 2);
}

// Declining the question writes no main table file and leaves the caption.
TEST_F(TableWindow_, SavingAsTheMainTableAsksFirst) {
  OpenWindow(3, 3);
  const QString caption = form->windowTitle();
  messages.Answer(false);
  Action("SaveTableDefPMenu4")->trigger();
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(U(messages.boxes[0].text),
            "Вы действительно хотите сохранить эту таблицу как Главную?");
  EXPECT_EQ(messages.boxes[0].helpContext, 1);
  EXPECT_FALSE(std::filesystem::exists(test::TestRun().Paths.MainTableFile));
  EXPECT_EQ(form->windowTitle(), caption);

  // The second trigger writes the main table file. Its bytes equal the fixture's text exactly, so
  // writing reproduces the file format byte for byte.
  Action("SaveTableDefPMenu4")->trigger();
  ASSERT_TRUE(std::filesystem::exists(test::TestRun().Paths.MainTableFile));
  EXPECT_EQ(test::ReadBytes(test::TestRun().Paths.MainTableFile), test::TableFileText(3, 3));
  EXPECT_EQ(form->windowTitle(), QString::fromUtf8("Качества, подлежащие оценке: Главная таблица"));
}

// An empty chooser result cancels the save: the Save dialog was asked once and the table stays
// modified. A chosen path saves, clears the modified mark and retitles the window.
TEST_F(TableWindow_, SavingToAChosenFile) {
  OpenWindow(3, 3);
  test::TestRun().Table.SetAssessed(0, 1, true);
  chosen.reset();
  Action("SaveTableAsPMenu")->trigger();  // cancelled
  EXPECT_EQ(dialogs, std::vector{TTableFileDialog::Save});
  EXPECT_TRUE(test::TestRun().Table.Modified());
  chosen = dir / "copy.tbl";
  Action("SaveTableAsPMenu")->trigger();
  EXPECT_TRUE(std::filesystem::exists(dir / "copy.tbl"));
  EXPECT_FALSE(test::TestRun().Table.Modified());
  EXPECT_TRUE(form->windowTitle().endsWith("copy.tbl"));
}

// With a modified table, Cancel on the save question means the open dialog is never shown.
TEST_F(TableWindow_, ReadingFromAFile) {
  OpenWindow(3, 3);
  test::WriteBytes(dir / "other.tbl", test::TableFileText(5, 2));
  // Modified: asked first; "Отмена" runs no dialog.
  test::TestRun().Table.SetAssessed(1, 1, true);
  messages.AnswerSave(TSaveAnswer::Cancel);
  Action("ReadTablePMenu")->trigger();
  EXPECT_TRUE(dialogs.empty());
  EXPECT_EQ(test::TestRun().Table.QualityCount(), 3);
  // "Не сохранять", then a file that is no table: the window keeps the table in use.
  test::WriteBytes(dir / "junk.tbl", "not a table\r\n");
  chosen = dir / "junk.tbl";
  // A file that does not read as a table reports with help context 9 and keeps the table in use
  // and its grid.
  Action("ReadTablePMenu2")->trigger();
  EXPECT_EQ(dialogs, std::vector{TTableFileDialog::Open});
  EXPECT_EQ(messages.boxes.back().helpContext, 9);
  EXPECT_EQ(test::TestRun().Table.QualityCount(), 3);
  EXPECT_EQ(grid->RowCount(), 4);
  // A good file replaces it.
  chosen = dir / "other.tbl";
  // Five qualities and two groups give 6 rows and 2 + 2 = 4 columns.
  Action("ReadTablePMenu3")->trigger();
  EXPECT_EQ(test::TestRun().Table.QualityCount(), 5);
  EXPECT_EQ(grid->RowCount(), 6);
  EXPECT_EQ(grid->ColCount(), 4);
  EXPECT_TRUE(form->windowTitle().endsWith("other.tbl"));
}

// Each case opens a fresh window, turns on the off flag of group 2 and quality 2 ((2 + 2) % 3 is
// 1), and closes with Escape. It then checks the window, the table in use and the file bytes
// against the answer.
TEST_F(TableWindow_, ClosingAModifiedTableAsksAndEachAnswerDoesWhatItSays) {
  struct TCase {
    const char* what;
    TSaveAnswer answer;
    bool closed;
    bool changeKept;   // in the table in use
    bool changeSaved;  // in the file
  };
  const TCase cases[] = {
      {"Отмена", TSaveAnswer::Cancel, false, true, false},
      {"Не сохранять", TSaveAnswer::Discard, true, false, false},
      {"Сохранить", TSaveAnswer::Save, true, true, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    OpenWindow(3, 3);
    const std::string file = test::ReadBytes(dir / "fixture.tbl");
    ASSERT_FALSE(test::TestRun().Table.IsAssessed(2, 2));
    test::TestRun().Table.SetAssessed(2, 2, true);
    messages.boxes.clear();
    messages.AnswerSave(c.answer);
    QTest::keyClick(grid, Qt::Key_Escape);
    // Closing defers the window's deletion; flushing deferred deletes lets the form pointer turn
    // null.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].kind, TBoxKind::SaveQuestion);
    EXPECT_EQ(U(messages.boxes[0].text), "Таблица была изменена. Сохранить изменения?");
    EXPECT_EQ(messages.boxes[0].helpContext, 14);
    EXPECT_EQ(form.isNull(), c.closed);
    // The window gives up the table's OnChange hook when it is destroyed, and keeps it while it
    // stays open.
    EXPECT_EQ(bool(test::TestRun().Table.OnChange), !c.closed);  // released with the window
    EXPECT_EQ(test::TestRun().Table.IsAssessed(2, 2), c.changeKept);
    // The table stays modified only when the change was kept but not saved. Discard returns it to
    // the file's state, and Save writes the file.
    EXPECT_EQ(test::TestRun().Table.Modified(), c.changeKept && !c.changeSaved);
    EXPECT_EQ(test::ReadBytes(dir / "fixture.tbl") != file, c.changeSaved);
    if (!c.closed) {
      EXPECT_TRUE(form->isVisible());
      // Asked again on the next close, not before.
      messages.AnswerSave(TSaveAnswer::Discard);
      Action("CloseTablePMenu4")->trigger();
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      EXPECT_TRUE(form.isNull());
      EXPECT_FALSE(test::TestRun().Table.Modified());
    }
  }
  // Closing windows leaves the forms placement file written.
  EXPECT_TRUE(std::filesystem::exists(test::TestRun().Paths.FormsIniFile));
}

// The table in use is a fallback with no file and an added group. Save on close then needs a file
// name: a cancelled chooser keeps the window open, and a chosen one saves there and closes.
TEST_F(TableWindow_, SavingATableWithoutAFileOnCloseAsksForOne) {
  OpenWindow(3, 3);
  test::TestRun().Table = TQualitiesTable();
  LoadMainTable(test::TestRun().Table, dir / "missing.kdr");
  test::TestRun().Table.AddGroup(W("Водители"));
  messages.AnswerSave(TSaveAnswer::Save);
  chosen.reset();  // the save dialog cancelled: nothing may go
  Action("CloseTablePMenu4")->trigger();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(form.isNull());
  EXPECT_EQ(dialogs, std::vector{TTableFileDialog::Save});
  messages.AnswerSave(TSaveAnswer::Save);
  chosen = dir / "drivers.tbl";
  Action("CloseTablePMenu4")->trigger();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(form.isNull());
  EXPECT_EQ(test::TestRun().Table.FileName(), dir / "drivers.tbl");
  EXPECT_FALSE(test::TestRun().Table.Modified());
}

// An unmodified table closes with no message box at all.
TEST_F(TableWindow_, UnmodifiedTableClosesWithoutAQuestion) {
  OpenWindow(3, 3);
  Action("CloseTablePMenu1")->trigger();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(form.isNull());
  EXPECT_TRUE(messages.boxes.empty());
}

// F1 and both help actions each send the same help topic.
TEST_F(TableWindow_, HelpFromKeyAndMenus) {
  OpenWindow(3, 3);
  QTest::keyClick(grid, Qt::Key_F1);
  Action("NewRowHelp")->trigger();
  Action("LHelpPMenu")->trigger();
  EXPECT_EQ(help.commands, (std::vector<std::string>(3, "topic 102")));
}

// Each group command opens the "InputHeadersForm" name dialog through WithModal. Adding appends
// the group as index 3.
TEST_F(TableWindow_, JobGroupCommandsUseTheNameDialog) {
  OpenWindow(3, 3);
  // Add: the dialog's caption and an empty edit.
  EXPECT_TRUE(test::WithModal(
      "InputHeadersForm", [&] { Action("AddNewCol")->trigger(); },
      [](QWidget* modal) {
        EXPECT_EQ(modal->windowTitle(), QString::fromUtf8("Введите группу должностей."));
        auto* edit = modal->findChild<QLineEdit*>("NewHeaderEdit");
        EXPECT_TRUE(edit->text().isEmpty());
        edit->setText(QString::fromUtf8("Бухгалтеры"));
        QTest::keyClick(edit, Qt::Key_Return);
      }));
  ASSERT_EQ(test::TestRun().Table.GroupCount(), 4);
  EXPECT_EQ(U(test::TestRun().Table.GroupName(3)), "Бухгалтеры");

  // Rename the group under the click, starting from its name.
  QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, CenterOf(3, 0));
  EXPECT_EQ(TakeOpenMenu(), form->NewColPMenu);
  EXPECT_TRUE(test::WithModal(
      "InputHeadersForm", [&] { Action("EditColHeader")->trigger(); },
      [](QWidget* modal) {
        auto* edit = modal->findChild<QLineEdit*>("NewHeaderEdit");
        EXPECT_EQ(edit->text(), QString::fromUtf8("Группа 2"));
        edit->setText(QString::fromUtf8("Кассиры"));
        modal->findChild<QPushButton*>("OkBtn")->click();
      }));
  EXPECT_EQ(U(test::TestRun().Table.GroupName(1)), "Кассиры");
  EXPECT_EQ(U(grid->Cell(3, 0)), "Кассиры");

  // Cancelled: nothing changes.
  EXPECT_TRUE(test::WithModal(
      "InputHeadersForm", [&] { Action("NewColumn")->trigger(); },
      [](QWidget* modal) {
        modal->findChild<QLineEdit*>("NewHeaderEdit")->setText("x");
        QTest::keyClick(modal, Qt::Key_Escape);
      }));
  EXPECT_EQ(test::TestRun().Table.GroupCount(), 4);

  // Insert before the clicked group; delete the clicked group.
  EXPECT_TRUE(test::WithModal(
      "InputHeadersForm", [&] { Action("NewColumn")->trigger(); },
      [](QWidget* modal) {
        modal->findChild<QLineEdit*>("NewHeaderEdit")->setText(QString::fromUtf8("Охрана"));
        modal->findChild<QPushButton*>("OkBtn")->click();
      }));
  ASSERT_EQ(test::TestRun().Table.GroupCount(), 5);
  EXPECT_EQ(U(test::TestRun().Table.GroupName(1)), "Охрана");
  Action("DelColumn")->trigger();
  EXPECT_EQ(test::TestRun().Table.GroupCount(), 4);
  EXPECT_EQ(U(test::TestRun().Table.GroupName(1)), "Кассиры");
}

// Row 2 of the grid is quality index 1. The edit dialog comes filled with that quality's grade 3
// texts for men and women, and OK with a new name renames it in the table and the grid.
TEST_F(TableWindow_, QualityCommandsUseTheQualityDialog) {
  OpenWindow(3, 3);
  // Edit the clicked quality: the dialog comes filled, OK with a new name.
  QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, CenterOf(1, 2));
  EXPECT_EQ(TakeOpenMenu(), form->NewRowPMenu);
  EXPECT_TRUE(test::WithModal(
      "NewPropertyForm", [&] { Action("EditRowHeader")->trigger(); },
      [](QWidget* modal) {
        auto* dialog = qobject_cast<TQualityForm*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(U(dialog->MMemo[3]->Text()), "Описание 2 степень 3 мужчины");
        EXPECT_EQ(U(dialog->WMemo[3]->Text()), "Описание 2 степень 3 женщины");
        dialog->EMemo0->SetText(W("Пунктуальность"));
        dialog->OkBtn->click();
      }));
  EXPECT_EQ(U(test::TestRun().Table.QualityName(1)), "Пунктуальность");
  EXPECT_EQ(U(grid->Cell(1, 2)), "Пунктуальность");

  // Add a new quality at the end: it becomes the current row.
  EXPECT_TRUE(test::WithModal(
      "NewPropertyForm", [&] { Action("AddNewRow")->trigger(); },
      [](QWidget* modal) {
        auto* dialog = qobject_cast<TQualityForm*>(modal);
        dialog->EMemo0->SetText(W("Аккуратность"));
        for (int g = 1; g <= 4; ++g) {
          dialog->MMemo[g]->SetText(W("Аккуратен степень " + std::to_string(g)));
          dialog->WMemo[g]->SetText(W("Аккуратна степень " + std::to_string(g)));
        }
        dialog->OkBtn->click();
      }));
  ASSERT_EQ(test::TestRun().Table.QualityCount(), 4);
  EXPECT_EQ(U(test::TestRun().Table.QualityName(3)), "Аккуратность");
  EXPECT_EQ(grid->Row(), 4);

  // Delete the clicked quality (row 2).
  Action("DelRow")->trigger();
  EXPECT_EQ(test::TestRun().Table.QualityCount(), 3);
  EXPECT_EQ(U(test::TestRun().Table.QualityName(1)), "Качество 3");
}

// A table of 1000 qualities and 20 groups gives 1001 rows and 22 columns. The test times opening,
// the full refresh OnChange causes after each flag change, and scrolling. It fails past 100 ms per
// change or per scroll step.
TEST_F(TableWindow_, LargeTableOpensAndFollowsChangesQuickly) {
  const auto file = dir / "large.tbl";
  test::WriteBytes(file, test::TableFileText(1000, 20));
  ASSERT_TRUE(test::TestRun().Table.ReadFile(file).Ok());
  QElapsedTimer timer;
  timer.start();
  form = new TQualitiesTableForm(test::TestRun());
  form->resize(1000, 700);
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
  form->repaint();
  const qint64 openMs = timer.elapsed();
  grid = form->PersonalsStringGrid;
  ASSERT_EQ(grid->RowCount(), 1001);
  ASSERT_EQ(grid->ColCount(), 22);

  // One change: the whole refresh from OnChange plus the repaint.
  const int changes = 20;
  timer.restart();
  for (int i = 0; i < changes; ++i) {
    // Each step turns over one flag, firing OnChange and rebuilding the grid, and is followed by a
    // repaint.
    test::TestRun().Table.SetAssessed(i % 20, 500 + i,
                                      !test::TestRun().Table.IsAssessed(i % 20, 500 + i));
    grid->viewport()->repaint();
  }
  const double changeMs = double(timer.nsecsElapsed()) / 1e6 / changes;

  timer.restart();
  for (int i = 0; i < 40; ++i) {
    grid->SetTopRow(i * 25);
    grid->viewport()->repaint();
  }
  const double scrollMs = double(timer.nsecsElapsed()) / 1e6 / 40;
  std::printf(
      "[ perf ] 1000 x 20 table: open %lld ms, refresh after one change %.2f ms, "
      "scroll+repaint %.2f ms\n",
      (long long)openMs, changeMs, scrollMs);
  EXPECT_LT(changeMs, 100.0);
  EXPECT_LT(scrollMs, 100.0);
}

// Qualities 2 and 4 are renamed to names that differ in Е and Ё and in case, so one search text
// must find both.
TEST_F(TableWindow_, CtrlFFindsAQualityAndF3TheNext) {
  const auto file = dir / "fixture.tbl";
  std::string text = test::TableFileText(5, 2);
  Rename(text, "Качество 2", "Твёрдость решений");
  Rename(text, "Качество 4", "Твердая рука");
  test::WriteBytes(file, text);
  ASSERT_TRUE(test::TestRun().Table.ReadFile(file).Ok());
  form = new TQualitiesTableForm(test::TestRun());
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
  grid = form->PersonalsStringGrid;
  // Focus checks need an active window, so the window is activated before the grid takes focus.
  ASSERT_TRUE(test::ActivateNow(form));
  grid->setFocus();

  QTest::keyClick(grid, Qt::Key_F, Qt::ControlModifier);
  ASSERT_TRUE(form->FindEdit->isVisible());
  EXPECT_TRUE(form->FindEdit->hasFocus());
  form->FindEdit->insert(QString::fromUtf8("ТВЕРД"));
  // Return searches from the current cell; the first match is row 2, focus returns to the grid,
  // and the hint ends with the found name, 17 characters long.
  QTest::keyClick(form->FindEdit, Qt::Key_Return);
  EXPECT_EQ(grid->Row(), 2);  // "Твёрдость решений": Е finds Ё, any case
  EXPECT_TRUE(grid->hasFocus());
  EXPECT_EQ(form->HintStaticText->text().right(17), QString::fromUtf8("Твёрдость решений"));
  QTest::keyClick(grid, Qt::Key_F3);
  EXPECT_EQ(grid->Row(), 4);  // "Твердая рука"
  // F3 finds the next match, row 4, and then wraps round to row 2, with no message in between.
  QTest::keyClick(grid, Qt::Key_F3);
  EXPECT_EQ(grid->Row(), 2);  // round again
  EXPECT_TRUE(messages.boxes.empty());

  QTest::keyClick(grid, Qt::Key_F, Qt::ControlModifier);
  form->FindEdit->insert(QString::fromUtf8("нет такого"));
  // A search with no match shows a message naming the text and leaves the current row at 2.
  QTest::keyClick(form->FindEdit, Qt::Key_Return);
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(U(messages.boxes[0].text), "Качество не найдено: нет такого");
  EXPECT_EQ(grid->Row(), 2);  // stays where it was

  // Escape leaves the search, not the window.
  QTest::keyClick(grid, Qt::Key_F, Qt::ControlModifier);
  // Escape in the search edit only hides it, though Escape on the grid closes the window.
  QTest::keyClick(form->FindEdit, Qt::Key_Escape);
  EXPECT_FALSE(form->FindEdit->isVisible());
  ASSERT_FALSE(form.isNull());
  EXPECT_TRUE(form->isVisible());
}

// Long names widen their columns until they fit, with 4 pixels to spare. A group name of 300
// characters is capped below 400 pixels and gets its full text as a tooltip.
TEST_F(TableWindow_, ColumnsFitLongNamesAndKeepTheWidthsTheUserDragged) {
  const auto file = dir / "fixture.tbl";
  std::string text = test::TableFileText(3, 3);
  Rename(text, "Качество 1", "Ответственность за порученное дело");
  Rename(text, "Группа 2", "Руководители подразделений");
  Rename(text, "Группа 3", std::string(300, 'x'));
  test::WriteBytes(file, text);
  ASSERT_TRUE(test::TestRun().Table.ReadFile(file).Ok());
  form = new TQualitiesTableForm(test::TestRun());
  form->show();
  form->resize(700, 300);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
  grid = form->PersonalsStringGrid;
  const QFontMetrics metrics = grid->fontMetrics();
  auto fits = [&](int col, int row) {
    return metrics.horizontalAdvance(ToScreen(grid->Cell(col, row))) + 4 <= grid->ColWidth(col);
  };
  EXPECT_TRUE(fits(1, 1));
  EXPECT_TRUE(fits(3, 0));
  // A name past any sensible width is cut and shown whole as a tooltip.
  EXPECT_FALSE(fits(4, 0));
  EXPECT_LT(grid->ColWidth(4), 400);
  EXPECT_EQ(grid->CellToolTip(4, 0), ToScreen(grid->Cell(4, 0)));
  EXPECT_EQ(grid->CellToolTip(3, 0), grid->toolTip());  // whole already: the grid's hint

  // Dragging the border of the names column in the head row.
  const QRect head = grid->CellRect(1, 0);
  // The border pixel just right of the name column's head is a resize handle for column 1.
  const QPoint border(head.right() + 1, head.center().y());
  ASSERT_EQ(grid->ColumnBorderAt(border), 1);
  QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, border);
  QMouseEvent move(QEvent::MouseMove, QPointF(border + QPoint(60, 0)),
                   grid->viewport()->mapToGlobal(QPointF(border + QPoint(60, 0))), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(grid->viewport(), &move);
  QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, border + QPoint(60, 0));
  // Dragging 60 pixels to the right widens the name column by exactly 60.
  const int dragged = head.width() + 60;
  EXPECT_EQ(grid->ColWidth(1), dragged);
  // Quality 0 of group 0 is on by the fixture's rule, and the press on the border must not have
  // turned it over.
  EXPECT_TRUE(test::TestRun().Table.IsAssessed(0, 0) == (0 % 3 == 0));  // a drag changes no flag

  // After closing and reopening, the width the user dragged is restored, while other columns are
  // still fitted to their names.
  form->close();
  ASSERT_TRUE(QTest::qWaitFor([&] { return form.isNull(); }));
  form = new TQualitiesTableForm(test::TestRun());
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
  grid = form->PersonalsStringGrid;
  EXPECT_EQ(grid->ColWidth(1), dragged);
  EXPECT_TRUE(metrics.horizontalAdvance(ToScreen(grid->Cell(3, 0))) + 4 <= grid->ColWidth(3));
}

// The main menu's table commands, through the real main window.
class TableCommands : public test::TableWindowTest {
 protected:
  // The application state is set up first, then the base fixture's set-up, so its temporary paths
  // and empty table replace those the state chose. Boxes are cleared so each test counts only its
  // own.
  void SetUp() override {
    std::filesystem::create_directories(dir / "DATA/PATTERNS/KADROTCH");
    InitApplicationState(test::TestRun(), dir.path());
    TableWindowTest::SetUp();
    messages.boxes.clear();
    // The table commands are registered into the hooks before the main window is built from them.
    RegisterTableWindowCommands(test::TestRun(), hooks);
    main = std::make_unique<TMainForm>(test::TestRun(), hooks);
    main->resize(800, 600);
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
  }
  // The main window goes first, before the base tear-down deletes any remaining form and resets
  // the chooser.
  void TearDown() override {
    main.reset();
    TableWindowTest::TearDown();
  }
  // Opens "&Категории персонала" and runs one of its items.
  void Run(QAction* item) {
    main->CathegoryMMenuClick();
    ASSERT_TRUE(item->isEnabled()) << item->objectName().toStdString();
    item->trigger();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  QList<QMdiSubWindow*> Children() const { return main->MdiArea->subWindowList(); }
  TMainFormHooks hooks;
  std::unique_ptr<TMainForm> main;
};

// The table is modified but has no window, so reading asks nothing. The chooser is cancelled, so
// no window, child or OnChange hook is left, and the close item stays disabled.
TEST_F(TableCommands, ReadTableCancelledWithoutAWindowLeavesNoneBehind) {
  const auto file = dir / "fixture.tbl";
  test::WriteBytes(file, test::TableFileText(3, 3));
  ASSERT_TRUE(test::TestRun().Table.ReadFile(file).Ok());
  test::TestRun().Table.SetAssessed(0, 1, true);  // modified, yet nothing to ask without a window
  chosen.reset();
  Run(main->ReadTableMMenu);
  EXPECT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(TableWindowIn(main->Frame()), nullptr);
  EXPECT_TRUE(Children().isEmpty());
  EXPECT_FALSE(main->ChildFormCreated("PersonalsTableForm"));
  EXPECT_TRUE(messages.boxes.empty());
  EXPECT_FALSE(test::TestRun().Table.OnChange);
  EXPECT_EQ(test::TestRun().Table.QualityCount(), 3);
  main->CathegoryMMenuClick();
  EXPECT_FALSE(main->ClosePersonalsMenu->isEnabled());
}

// Without a window, reading a chosen file opens one as the registered child form, showing 4
// qualities in 5 rows, and enables the close and save items.
TEST_F(TableCommands, ReadTableWithoutAWindowOpensOneOnTheChosenFile) {
  test::WriteBytes(dir / "other.tbl", test::TableFileText(4, 2));
  chosen = dir / "other.tbl";
  Run(main->ReadTableMMenu);
  ASSERT_NE(TableWindowIn(main->Frame()), nullptr);
  EXPECT_EQ(main->ChildForm("PersonalsTableForm"), TableWindowIn(main->Frame()));
  EXPECT_EQ(test::TestRun().Table.QualityCount(), 4);
  EXPECT_EQ(TableWindowIn(main->Frame())->PersonalsStringGrid->RowCount(), 5);
  main->CathegoryMMenuClick();
  EXPECT_TRUE(main->ClosePersonalsMenu->isEnabled());
  EXPECT_TRUE(main->SaveMMenu->menuAction()->isEnabled());
}

// With the window open and the table modified, Cancel on the save question skips the file dialog
// and leaves the table, the grid and the single child as they were.
TEST_F(TableCommands, ReadTableWithAModifiedTableAsksAndNoChangesNothing) {
  test::WriteBytes(dir / "fixture.tbl", test::TableFileText(3, 3));
  chosen = dir / "fixture.tbl";
  Run(main->ReadTableMMenu);
  ASSERT_EQ(test::TestRun().Table.QualityCount(), 3);
  test::TestRun().Table.SetAssessed(2, 0, true);
  const auto before = test::TestRun().Table.GroupGrid();
  messages.AnswerSave(TSaveAnswer::Cancel);
  test::WriteBytes(dir / "other.tbl", test::TableFileText(4, 2));
  chosen = dir / "other.tbl";
  dialogs.clear();
  Run(main->ReadTableMMenu);
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(U(messages.boxes[0].text), "Таблица была изменена. Сохранить изменения?");
  EXPECT_EQ(messages.boxes[0].helpContext, 14);
  EXPECT_TRUE(dialogs.empty());
  EXPECT_EQ(test::TestRun().Table.GroupGrid(), before);
  EXPECT_TRUE(test::TestRun().Table.Modified());
  EXPECT_EQ(Children().size(), 1);
  EXPECT_EQ(TableWindowIn(main->Frame())->PersonalsStringGrid->RowCount(), 4);
}

// Opening the main table twice keeps one child and restores it from minimised. Saving as writes
// the chosen file, and saving as the main table asks first.
TEST_F(TableCommands, MainTableSaveAndCloseThroughTheMenu) {
  test::WriteBytes(test::TestRun().Paths.MainTableFile, test::TableFileText(2, 2));
  Run(main->MainTableOpenMMenu);
  ASSERT_NE(TableWindowIn(main->Frame()), nullptr);
  EXPECT_EQ(test::TestRun().Table.QualityCount(), 2);
  QMdiSubWindow* sub = Children().value(0);
  ASSERT_NE(sub, nullptr);
  EXPECT_TRUE(sub->windowTitle().endsWith(QString::fromUtf8("Главная таблица")));
  // Opening the main table again brings the window back from minimised.
  sub->showMinimized();
  Run(main->MainTableOpenMMenu);
  EXPECT_FALSE(sub->isMinimized());
  EXPECT_EQ(Children().size(), 1);

  chosen = dir / "saved.tbl";
  Run(main->SaveAsMMenu);
  EXPECT_TRUE(std::filesystem::exists(dir / "saved.tbl"));
  messages.Answer(false);
  Run(main->SaveTableMMenu);
  EXPECT_EQ(U(messages.boxes.back().text),
            "Вы действительно хотите сохранить эту таблицу как Главную?");
  // A modified table is asked about on close: Cancel keeps the window, and the next close removes
  // it and disables the table items.
  test::TestRun().Table.SetAssessed(0, 0, false);
  messages.AnswerSave(TSaveAnswer::Cancel);
  Run(main->ClosePersonalsMenu);  // modified: asked, "Отмена" keeps it
  EXPECT_EQ(Children().size(), 1);
  Run(main->ClosePersonalsMenu);
  EXPECT_EQ(TableWindowIn(main->Frame()), nullptr);
  EXPECT_TRUE(Children().isEmpty());
  main->CathegoryMMenuClick();
  EXPECT_FALSE(main->ClosePersonalsMenu->isEnabled());
  EXPECT_FALSE(main->SaveMMenu->menuAction()->isEnabled());
}

// Closing the main window asks about the modified table; Cancel refuses the close and keeps the
// child window and the modified table.
TEST_F(TableCommands, EndOfTheRunAsksAboutAModifiedTable) {
  test::WriteBytes(test::TestRun().Paths.MainTableFile, test::TableFileText(2, 2));
  Run(main->MainTableOpenMMenu);
  test::TestRun().Table.SetAssessed(1, 1, true);
  messages.AnswerSave(TSaveAnswer::Cancel);
  EXPECT_FALSE(main->close());
  EXPECT_EQ(U(messages.boxes.back().text), "Таблица была изменена. Сохранить изменения?");
  EXPECT_NE(TableWindowIn(main->Frame()), nullptr);
  EXPECT_TRUE(test::TestRun().Table.Modified());
}

// With no forms.ini the child opens at (0, 0) as 380 by 280. The geometry it had when closed is
// restored on the next opening.
TEST_F(TableCommands, PlacementIsKeptBetweenOpenings) {
  test::WriteBytes(test::TestRun().Paths.MainTableFile, test::TableFileText(2, 2));
  Run(main->MainTableOpenMMenu);
  QMdiSubWindow* sub = Children().value(0);
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->geometry(), QRect(0, 0, 380, 280));  // defaults without forms.ini
  sub->setGeometry(30, 40, 500, 300);
  Run(main->ClosePersonalsMenu);
  ASSERT_TRUE(Children().isEmpty());
  Run(main->MainTableOpenMMenu);
  sub = Children().value(0);
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->geometry(), QRect(30, 40, 500, 300));
  // Closed maximised: opens maximised, and its normal bounds are the last ones.
  sub->showMaximized();
  Run(main->ClosePersonalsMenu);
  Run(main->MainTableOpenMMenu);
  sub = Children().value(0);
  ASSERT_NE(sub, nullptr);
  EXPECT_TRUE(sub->isMaximized());
  sub->showNormal();
  EXPECT_EQ(sub->geometry(), QRect(30, 40, 500, 300));
}

// The main menu's help item shows the same topic as the window's help commands.
TEST_F(TableCommands, HelpItemShowsTheWindowTopic) {
  main->PersCatHelpMMenu->trigger();
  EXPECT_EQ(help.commands, std::vector<std::string>{"topic 102"});
}

}  // namespace
}  // namespace kadrotch::ui
