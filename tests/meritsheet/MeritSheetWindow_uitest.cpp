/*
 * Tests the merit sheet window inside its frame, and the main menu commands that create, arrange,
 * close, save and open sheets. The shared sheet fixture supplies the form, its grid and helpers
 * that enter the employee, confirm the period and press cells. The sheet's buttons open in order,
 * employee then superior then period, and grading works only once the period is confirmed. Each
 * quality is one row, and grade g sits in column g + 1 as a "Y" or "N" cell, with exactly one "Y"
 * per graded row. The window's placement and column widths are kept in the forms settings file,
 * and the modal dialogs are answered through the fake message and help objects.
 */
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <set>

#include "meritsheet/GradeViewer.h"
#include "meritsheet/SheetFixture.h"
#include "persons/PersonDialog.h"
#include "russian/Cp1251.h"
#include "shell/MainWindow.h"
#include "shell/Placement.h"
#include "shell/ScreenText.h"
#include "tablewin/TableWindow.h"

namespace kadrotch::ui {
namespace {

using test::Description;
using test::U;
using test::W;
using test::WithModals;

// Helpers shared by the single-sheet tests, built on the sheet fixture's form, grid and MDI area.
class MeritSheet : public test::SheetTest {
 protected:
  // Activates the frame so that focus and window shortcuts work.
  void Activate() { ASSERT_TRUE(test::GiveFocus(grid, Qt::OtherFocusReason)); }
  // Deletes what closing left for later.
  static void Settle() {
    // processEvents alone does not run deleteLater requests, so deferred deletions are sent first;
    // only then does the QPointer form read null after a close.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
  // Joins the hint, on/off and column:row labels with '|', so an empty status reads "||".
  std::string Status() const {
    return (form->HintStaticText->text() + "|" + form->OnOffStaticText->text() + "|" +
            form->ColRowNumberStaticText->text())
        .toStdString();
  }
};

// The exact error text the review refusal must show.
const char* const kRefusal =
    "Нельзя составлять отзыв, не проставив оценки по любому из тестируемых качеств";

TEST_F(MeritSheet, StartsEmptyWithOnlyTheEmployeeButtonOpen) {
  struct TButton {
    QPushButton* button;
    const char* name;
    const char* caption;
    const char* hint;
    bool enabled;
  };
  // Initially only the employee, close and help buttons are enabled; the other four open step by
  // step as the data is entered.
  const TButton buttons[] = {
      {form->NameBtn, "NameBtn", "Со&трудник", "Данные работника", true},
      {form->BossBtn, "BossBtn", "Р&уководитель", "Данные руководителя", false},
      {form->DateBtn, "DateBtn", "&Период", "За какой период отзыв", false},
      {form->BlankBtn, "BlankBtn", "&Бланк", "Создать бланк оценочного листа", false},
      {form->ReviewBtn, "ReviewBtn", "Отзы&в", "Составить отзыв", false},
      {form->CloseBtn, "CloseBtn", "&Закрыть", "Не составлять отзыв", true},
      {form->HelpBtn, "HelpBtn", "&Справка", "Подробности", true},
  };
  for (const TButton& b : buttons) {
    SCOPED_TRACE(b.name);
    // The dialogs find the buttons by these names.
    EXPECT_EQ(form->findChild<QPushButton*>(b.name), b.button);
    EXPECT_EQ(b.button->text().toStdString(), b.caption);
    EXPECT_EQ(b.button->toolTip().toStdString(), b.hint);
    EXPECT_EQ(b.button->isEnabled(), b.enabled);
  }
  EXPECT_EQ(form->objectName(), "MeritSheetForm");
  EXPECT_EQ(form->windowTitle().toStdString(), "Оценочный лист");
  EXPECT_EQ(form->findChild<TStringGrid*>("PropStringGrid"), grid);
  EXPECT_EQ(grid->toolTip().toStdString(), "Проставляйте оценки здесь");
  // Nothing to show yet.
  EXPECT_EQ(Status(), "||");
  EXPECT_EQ(form->EvMemo->objectName(), "EvMemo");
  EXPECT_TRUE(form->EvMemo->isReadOnly());
  // The empty sheet is a 5 by 5 grid with one fixed row and one fixed column; filling it gives six
  // columns, two of them fixed.
  EXPECT_EQ(grid->ColCount(), 5);
  EXPECT_EQ(grid->RowCount(), 5);
  EXPECT_EQ(grid->FixedCols(), 1);
  EXPECT_EQ(grid->FixedRows(), 1);
  EXPECT_FALSE(form->GradingEnabled());
}

TEST_F(MeritSheet, FillSheetListsTheQualitiesOfTheEmployeesGroup) {
  // Filling for group 0 also puts the table file's path into the window title.
  EnterEmployee(0);
  EXPECT_EQ(form->windowTitle(), QString::fromUtf8("Оценочный лист: ") +
                                     QString::fromStdString((dir / "sheet.tbl").string()));
  ASSERT_EQ(grid->RowCount(), 4);
  EXPECT_EQ(grid->ColCount(), 6);
  EXPECT_EQ(grid->FixedCols(), 2);
  EXPECT_EQ(grid->FixedRows(), 1);
  // The designed widths where the texts fit, wider where they do not.
  EXPECT_GT(grid->ColWidth(0), grid->fontMetrics().horizontalAdvance(QString::fromUtf8("Код")));
  EXPECT_EQ(grid->ColWidth(1), 96);
  EXPECT_EQ(grid->ColWidth(2), 85);
  // The grade heads say what they mean.
  const char* meanings[] = {"1 — «Отлично»", "2 — «Хорошо»", "3 — «Посредственно»", "4 — «Плохо»"};
  // Grade g's column is g + 1, and its head cell's tooltip names that grade's meaning.
  for (int g = 1; g <= 4; ++g)
    EXPECT_EQ(grid->CellToolTip(g + 1, 0), QString::fromUtf8(meanings[g - 1]));
  EXPECT_EQ(grid->CellToolTip(2, 1), grid->toolTip());
  EXPECT_EQ(grid->Cell(0, 0), W("Код "));
  // The head of the grade-2 column holds the grade padded with leading spaces.
  EXPECT_EQ(grid->Cell(3, 0), "         2");
  // Group 0 assesses qualities 2, 5 and 6, so rows 1 to 3 carry those codes in column 0, each
  // ungraded.
  const char* numbers[] = {"2", "5", "6"};
  for (int r = 1; r <= 3; ++r) {
    EXPECT_EQ(grid->Cell(0, r), numbers[r - 1]);
    EXPECT_EQ(U(grid->Cell(1, r)), std::string("Качество ") + numbers[r - 1]);
    EXPECT_EQ(Grades(r), "NNNN");
  }

  // Another group, all seven; a group assessing nothing shows only the header.
  EnterEmployee(1);
  // Group 1 assesses all seven qualities, giving seven rows plus the head; group 2 assesses none,
  // so only the head row is left.
  EXPECT_EQ(grid->RowCount(), 8);
  EXPECT_EQ(grid->Cell(0, 7), "7");
  EnterEmployee(2);
  EXPECT_EQ(grid->RowCount(), 1);
  EXPECT_EQ(grid->Cell(4, 0), "         3");
}

// A right press on a grade cell sets that grade and clears the row's other grade cells: column 4
// gives "NNYN", then column 2 gives "YNNN".
TEST_F(MeritSheet, RightButtonLeavesOneGradePerRow) {
  Ready();
  Press(Qt::RightButton, 4, 1);
  EXPECT_EQ(Grades(1), "NNYN");
  // While grading in the grid, its hint tooltip is cleared; it comes back when the focus leaves.
  EXPECT_TRUE(grid->toolTip().isEmpty());
  Press(Qt::RightButton, 2, 1);
  EXPECT_EQ(Grades(1), "YNNN");
  EXPECT_FALSE(form->LineEmpty(1));
  EXPECT_TRUE(form->LineEmpty(2));
  // The press also makes the pressed cell current.
  EXPECT_EQ(grid->Col(), 2);
  EXPECT_EQ(grid->Row(), 1);
  EXPECT_EQ(Grades(2), "NNNN");

  // Presses off the grade cells change nothing.
  const std::string before = Grades(1) + Grades(2) + Grades(3);
  Press(Qt::RightButton, 3, 0);  // header
  Press(Qt::RightButton, 1, 2);  // name
  // Forty pixels below the centre of row 3 lands below the last row.
  QTest::mouseClick(grid->viewport(), Qt::RightButton, {},
                    Center(3, 3) + QPoint(0, 40));  // below the last row
  EXPECT_EQ(Grades(1) + Grades(2) + Grades(3), before);
  EXPECT_EQ(grid->Cell(3, 0), "         2");

  // The hint comes back when the grid loses the focus.
  Activate();
  ASSERT_TRUE(test::GiveFocus(form->NameBtn, Qt::OtherFocusReason));
  EXPECT_EQ(grid->toolTip().toStdString(), "Проставляйте оценки здесь");

  // A new fill for the same group (the superior confirmed, the table
  // changed) keeps every grade; another group starts without them.
  Press(Qt::RightButton, 5, 3);
  const std::string graded = Grades(1) + Grades(2) + Grades(3);
  // A refill for the same group keeps each row's grade; changing JobGroup before the refill starts
  // all rows ungraded.
  form->FillSheet();
  EXPECT_EQ(Grades(1) + Grades(2) + Grades(3), graded);
  form->Particulars().Worker.JobGroup = 1;
  form->FillSheet();
  for (int r = 1; r < grid->RowCount(); ++r) EXPECT_EQ(Grades(r), "NNNN") << r;
}

TEST_F(MeritSheet, EnterGradesTheCurrentCell) {
  Ready();
  Activate();
  grid->SetCurrentCell(5, 2);
  // Return on current column 5 gives grade 4, and keypad Enter on column 3 moves the row to grade
  // 2.
  QTest::keyClick(grid, Qt::Key_Return);
  EXPECT_EQ(Grades(2), "NNNY");
  grid->SetCurrentCell(3, 2);
  QTest::keyClick(grid, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(Grades(2), "NYNN");
}

TEST_F(MeritSheet, NothingIsGradedBeforeThePeriodIsConfirmed) {
  EnterEmployee(0);
  // The period button is enabled by hand but never confirmed, so grading stays off.
  form->DateBtn->setEnabled(true);
  Activate();
  grid->SetCurrentCell(3, 2);
  // WithModals runs the actions, closes every modal dialog they open and returns how many there
  // were; 0 means no viewer opened.
  const int viewers = WithModals(
      [&] {
        Press(Qt::RightButton, 4, 1);
        QTest::keyClick(grid, Qt::Key_Return);
        QTest::keyClick(grid, Qt::Key_Space);
        Press(Qt::LeftButton, 1, 3);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, Center(4, 3));
        QTest::mouseMove(grid->viewport(), Center(3, 0));
        QTest::keyClick(grid, Qt::Key_Right);
      },
      [](QWidget* modal) { modal->close(); });
  EXPECT_EQ(viewers, 0);
  EXPECT_EQ(Grades(1) + Grades(2) + Grades(3), "NNNNNNNNNNNN");
  // The cursor still moves (the double click made (4, 3) current, then Right),
  // and the press was remembered.
  EXPECT_EQ(grid->Col(), 5);
  EXPECT_EQ(grid->Row(), 3);
  // The sheet remembers the y of the last press, here the double click's.
  EXPECT_EQ(form->ClickY(), Center(4, 3).y());
  EXPECT_EQ(Status(), "||");
  EXPECT_TRUE(form->EvMemo->toPlainText().isEmpty());
}

struct TViewerCase {
  int currentCol;
  int memo;  // grade of the memo focused, picked with Enter
};

TEST_F(MeritSheet, ViewerOpensOnTheGradeOfTheCurrentColumnAndEnterSetsIt) {
  Ready();
  // For each case the viewer focuses the memo of the grade in the current column (column c shows
  // grade c − 1), and Enter on that memo picks the grade.
  const TViewerCase cases[] = {{2, 1}, {3, 2}, {4, 3}, {5, 4}};
  for (const TViewerCase& c : cases) {
    SCOPED_TRACE(c.currentCol);
    grid->SetCurrentCell(c.currentCol, 1);
    const int seen = WithModals(
        [&] { Press(Qt::LeftButton, 1, 2); },
        [&](QWidget* modal) {
          auto* eval = qobject_cast<TGradeViewerForm*>(modal);
          ASSERT_NE(eval, nullptr);
          EXPECT_EQ(U(FromScreen(eval->windowTitle())), "Качество 5");
          for (int g = 1; g <= 4; ++g)
            EXPECT_EQ(FromScreen(eval->Memo(g)->toPlainText()), Description(5, g));
          EXPECT_EQ(eval->focusWidget(), eval->Memo(c.memo));
          EXPECT_EQ(eval->Memo(c.memo)->palette().color(QPalette::Base), QColor(Qt::yellow));
          QTest::keyClick(eval->Memo(c.memo), Qt::Key_Return);
        });
    EXPECT_EQ(seen, 1);
    std::string expected = "NNNN";
    // For example, memo 3 turns "NNNN" into "NNYN".
    expected[size_t(c.memo - 1)] = 'Y';
    EXPECT_EQ(Grades(2), expected);
    EXPECT_EQ(grid->Row(), 2);
    // After the pick, the current cell moves to the chosen grade's column in the pressed row.
    EXPECT_EQ(grid->Col(), c.memo + 1);
  }
}

TEST_F(MeritSheet, EscapeInTheViewerKeepsTheRowsGrades) {
  Ready();
  Press(Qt::RightButton, 5, 1);
  const int seen =
      WithModals([&] { Press(Qt::LeftButton, 0, 1); },
                 [](QWidget* modal) { QTest::keyClick(modal->focusWidget(), Qt::Key_Escape); });
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(Grades(1), "NNNY");
}

TEST_F(MeritSheet, DoubleClickAndSpaceOpenTheViewerForTheirRow) {
  Ready();
  Activate();
  QString caption;
  // Records the viewer's caption and picks grade 2 by double-clicking the second memo.
  auto pickSecond = [&](QWidget* modal) {
    auto* eval = qobject_cast<TGradeViewerForm*>(modal);
    ASSERT_NE(eval, nullptr);
    caption = eval->windowTitle();
    QTest::mouseDClick(eval->Memo2->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
  };
  // Anywhere on a row, the grade cells included.
  EXPECT_EQ(
      WithModals([&] { QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, Center(4, 3)); },
                 pickSecond),
      1);
  EXPECT_EQ(U(FromScreen(caption)), "Качество 6");
  EXPECT_EQ(Grades(3), "NYNN");

  grid->SetCurrentCell(5, 1);
  EXPECT_EQ(WithModals([&] { QTest::keyClick(grid, Qt::Key_Space); }, pickSecond), 1);
  EXPECT_EQ(U(FromScreen(caption)), "Качество 2");
  EXPECT_EQ(Grades(1), "NYNN");
  // When Space opens the viewer, the remembered press y becomes the y of the current cell's point.
  EXPECT_EQ(form->ClickY(), grid->CurrentCellPoint().Y);
}

// Each sheet reads the wording of its own employee, whatever the table shows.
TEST_F(MeritSheet, ViewerShowsTheWomensTextsForAWoman) {
  EnterEmployee(0, 1);
  ConfirmPeriod();
  // The table's wording flag is switched to the men's texts after the sheet was filled for a
  // woman.
  test::TestRun().Table.Feminine = false;
  std::string shown;
  WithModals([&] { Press(Qt::LeftButton, 1, 1); },
             [&](QWidget* modal) {
               shown = FromScreen(qobject_cast<TGradeViewerForm*>(modal)->Memo3->toPlainText());
               modal->close();
             });
  EXPECT_EQ(U(shown), U(Description(2, 3, true)));
}

// Rows 1 and 3 are graded, row 2 is not; the review refuses with an error box, moves the cursor to
// row 2 and gives the grid the focus.
TEST_F(MeritSheet, ReviewNeedsEveryRowGraded) {
  Ready();
  Activate();
  Press(Qt::RightButton, 2, 1);
  Press(Qt::RightButton, 5, 3);
  ASSERT_TRUE(test::GiveFocus(form->NameBtn, Qt::OtherFocusReason));
  form->ReviewBtn->click();
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].kind, TBoxKind::Error);
  EXPECT_EQ(U(messages.boxes[0].text), kRefusal);
  EXPECT_EQ(messages.boxes[0].helpContext, 19);
  EXPECT_EQ(grid->Row(), 2);
  EXPECT_TRUE(grid->hasFocus());
  EXPECT_TRUE(opened.empty());

  // A blank opens whatever is graded.
  form->BlankBtn->click();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_FALSE(opened[0].review);
  EXPECT_EQ(opened[0].caption.toStdString(), "Создать оценочный лист");

  // Grading row 2 completes the sheet, so the review opens with no further message box.
  Press(Qt::RightButton, 3, 2);
  form->ReviewBtn->click();
  EXPECT_EQ(messages.boxes.size(), 1u);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_TRUE(opened[1].review);
  EXPECT_EQ(opened[1].caption.toStdString(), "Заполнить оценочный лист / отзыв");
}

TEST_F(MeritSheet, SheetWithoutQualitiesRefusesTheReviewAndIgnoresPresses) {
  // A group with no qualities leaves only the head row, so no press or key grades a cell or opens
  // the viewer.
  Ready(2);
  const int viewers = WithModals(
      [&] {
        Press(Qt::RightButton, 3, 0);
        Press(Qt::LeftButton, 1, 0);
        QTest::keyClick(grid, Qt::Key_Return);
        QTest::keyClick(grid, Qt::Key_Space);
      },
      [](QWidget* modal) { modal->close(); });
  EXPECT_EQ(viewers, 0);
  EXPECT_EQ(grid->Cell(3, 0), "         2");
  EXPECT_EQ(grid->RowCount(), 1);
  form->ReviewBtn->click();
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].helpContext, 19);
  EXPECT_TRUE(opened.empty());
  // With no rows the descriptions are empty, while the review is refused with the same help
  // context as an ungraded row.
  EXPECT_EQ(form->GradeDescriptions(), "");
}

TEST_F(MeritSheet, GradeDescriptionsReadTheWomensTextsForAWoman) {
  EnterEmployee(0, 1);
  ConfirmPeriod();
  test::TestRun().Table.Feminine = false;
  Press(Qt::RightButton, 2, 1);
  Press(Qt::RightButton, 5, 2);
  Press(Qt::RightButton, 3, 3);
  // The descriptions follow row order, each one followed by a space, in the women's wording of
  // each row's grade.
  EXPECT_EQ(U(form->GradeDescriptions()),
            U(Description(2, 1, true) + " " + Description(5, 4, true) + " " +
              Description(6, 2, true) + " "));
  // Reading the descriptions leaves the shared table set back to the women's wording.
  EXPECT_TRUE(test::TestRun().Table.Feminine);
}

struct TStatusCase {
  // A negative row stands for a point below the last row.
  int col, row;  // -1: below the last row
  const char* status;
  bool description;  // EvMemo shows a grade description (else the group line)
};

TEST_F(MeritSheet, StatusTextsFollowTheMouseAndTheKeys) {
  Ready();
  Press(Qt::RightButton, 3, 3);
  // The status reads "grade / quality|on-off|column:row". Only row 3, which is graded 2, shows
  // "ВКЛ.". The code and name columns report column 0, and below the last row the row number
  // equals RowCount, here 4.
  const TStatusCase cases[] = {
      {3, 0, "2 / |выкл.|2:0", false},          {3, 3, "2 / Качество 6|ВКЛ.|2:3", true},
      {5, 1, "4 / Качество 2|выкл.|4:1", true}, {0, 2, "Код 5 : Качество 5|выкл.|0:2", false},
      {1, 2, " / Качество 5|выкл.|0:2", false}, {1, 0, "Группа 1|выкл.|0:0", false},
      {3, -1, "2 / |выкл.|2:4", false},
  };
  for (const TStatusCase& c : cases) {
    SCOPED_TRACE(c.status);
    // A point below the last row is taken 40 pixels under the centre of row 3.
    QPoint point = Center(c.col, c.row < 0 ? 3 : c.row);
    if (c.row < 0) point.ry() += 40;
    QTest::mouseMove(grid->viewport(), point);
    EXPECT_EQ(Status(), c.status);
    const std::string memo = FromScreen(form->EvMemo->toPlainText());
    if (c.description) {
      const int row = c.row;
      // The memo shows the description of the row's code at grade col − 1.
      EXPECT_EQ(memo, Description(std::stoi(grid->Cell(0, row)), c.col - 1));
    } else {
      EXPECT_EQ(U(memo), "Таблица оценок выбранных качеств группы: Группа 1");
    }
  }
  // After a key, the current cell stands for the mouse.
  Activate();
  grid->SetCurrentCell(4, 1);
  // From (4, 1) Right moves to column 5, so the status and memo show grade 4 of quality 2.
  QTest::keyClick(grid, Qt::Key_Right);
  EXPECT_EQ(Status(), "4 / Качество 2|выкл.|4:1");
  EXPECT_EQ(FromScreen(form->EvMemo->toPlainText()), Description(2, 4));
}

TEST_F(MeritSheet, DrawsASquareForTheGradeAndNoLetters) {
  Ready();
  Press(Qt::RightButton, 3, 1);
  grid->clearFocus();
  // The grab is taken with the grid unfocused, and every pixel of the cell outside the square must
  // be the base colour, so no "Y" letter appears.
  const QImage image = grid->viewport()->grab().toImage();
  const QColor base = form->palette().color(QPalette::Base);
  const QColor text = form->palette().color(QPalette::Text);
  const QRect marked = grid->CellRect(3, 1);
  // The square: 8 by 8 about the cell's centre.
  const QRect square(marked.center().x() - 3, marked.center().y() - 3, 8, 8);
  for (int y = marked.top(); y <= marked.bottom(); ++y) {
    for (int x = marked.left(); x <= marked.right(); ++x) {
      const QColor expected = square.contains(x, y) ? text : base;
      ASSERT_EQ(QColor(image.pixel(x, y)), expected) << x << "," << y;
    }
  }
  const QRect unmarked = grid->CellRect(4, 2);
  for (int y = unmarked.top(); y <= unmarked.bottom(); ++y)
    for (int x = unmarked.left(); x <= unmarked.right(); ++x)
      ASSERT_EQ(QColor(image.pixel(x, y)), base) << x << "," << y;
}

TEST_F(MeritSheet, KeepsItsSizeLimitsAndLaysOutByTheClientArea) {
  // A too-small frame size is raised to the limits: the frame at least 260 high, and the form at
  // least 115 wide.
  Frame()->resize(50, 100);
  EXPECT_GE(Frame()->height(), 260);
  EXPECT_GE(form->width(), 115);

  Frame()->resize(700, 420);
  // The buttons panel takes the right 115 pixels and EvMemo the bottom 36; the status row sits
  // above the memo and the grid fills the rest.
  const int w = form->width(), h = form->height();
  // The status fields at least as designed and as wide as their texts,
  // side by side between the grid and the description.
  const int status = form->HintStaticText->height();
  const int onOff = form->OnOffStaticText->width();
  const int number = form->ColRowNumberStaticText->width();
  EXPECT_GE(status, 17);
  EXPECT_GE(onOff, std::max(34, form->fontMetrics().horizontalAdvance(QString::fromUtf8("выкл."))));
  EXPECT_GE(number, 40);
  EXPECT_EQ(form->EvMemo->height(), 36);
  EXPECT_EQ(grid->geometry(), QRect(0, 0, w - 115, h - status - 36));
  EXPECT_EQ(form->HintStaticText->geometry(),
            QRect(0, h - 36 - status, w - 115 - onOff - number, status));
  EXPECT_EQ(form->OnOffStaticText->geometry(),
            QRect(w - 115 - onOff - number, h - 36 - status, onOff, status));
  EXPECT_EQ(form->ColRowNumberStaticText->pos(), QPoint(w - 115 - number, h - 36 - status));
  EXPECT_EQ(form->EvMemo->geometry(), QRect(0, h - 36, w - 115, 36));
  EXPECT_EQ(form->ButtonsPanel->geometry(), QRect(w - 115, 0, 115, h));
  // Help, Close and Review keep to the bottom edge in steps of 33 pixels, while Blank stays 104
  // pixels from the top.
  EXPECT_EQ(form->HelpBtn->y(), h - 33);
  EXPECT_EQ(form->CloseBtn->y(), h - 66);
  EXPECT_EQ(form->ReviewBtn->y(), h - 99);
  EXPECT_EQ(form->BlankBtn->y(), 104);
}

TEST_F(MeritSheet, PlacementIsRestoredOnShowAndSavedWhenClosed) {
  // No settings yet: the default size, made tall enough.
  EXPECT_EQ(Frame()->pos(), QPoint(0, 0));
  EXPECT_EQ(Frame()->width(), 610);
  EXPECT_EQ(Frame()->height(), 260);

  Frame()->setGeometry(30, 40, 640, 300);
  // Closing saves the frame's bounds and state under "MeritSheetForm"; RestoreFormPlacement is
  // given 0, 0 as its fallback.
  form->CloseBtn->click();
  Settle();
  EXPECT_TRUE(form.isNull());
  EXPECT_EQ(ActiveMeritSheet(area.get()), nullptr);
  EXPECT_EQ(RestoreFormPlacement(test::TestRun().Paths.FormsIniFile, "MeritSheetForm", 0, 0),
            (TFormPlacement{30, 40, 640, 300, wsNormal}));

  // A new sheet takes the saved bounds but none of the previous sheet's data.
  form = CreateMeritSheetCommand(test::TestRun(), area.get());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(Frame()->geometry(), QRect(30, 40, 640, 300));
  // A new sheet starts empty again.
  EXPECT_EQ(form->PropStringGrid->RowCount(), 5);
  EXPECT_FALSE(form->BossBtn->isEnabled());

  // Minimised, it keeps the normal bounds and remembers the state.
  Frame()->showMinimized();
  // Destroying the MDI area takes the minimised sheet with it, which saves the normal bounds with
  // the minimised state.
  area.reset();
  EXPECT_EQ(RestoreFormPlacement(test::TestRun().Paths.FormsIniFile, "MeritSheetForm", 0, 0),
            (TFormPlacement{30, 40, 640, 300, wsMinimized}));
}

TEST_F(MeritSheet, ADraggedColumnWidthComesBackWithTheNextSheet) {
  EnterEmployee(1);
  const QRect head = grid->CellRect(1, 0);
  // One pixel right of column 1's head cell is the border the drag grabs.
  const QPoint border(head.right() + 1, head.center().y());
  const QPoint to = border + QPoint(70, 0);
  QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, border);
  // QTest::mouseMove carries no held button, so the move is built by hand with the left button
  // down.
  QMouseEvent move(QEvent::MouseMove, QPointF(to), grid->viewport()->mapToGlobal(QPointF(to)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(grid->viewport(), &move);
  QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, to);
  const int dragged = head.width() + 70;
  ASSERT_EQ(grid->ColWidth(1), dragged);
  // Refilling for another group keeps the dragged width.
  EnterEmployee(0);  // a refill keeps what the user chose
  EXPECT_EQ(grid->ColWidth(1), dragged);

  form->CloseBtn->click();
  Settle();
  ASSERT_TRUE(form.isNull());
  form = CreateMeritSheetCommand(test::TestRun(), area.get());
  ASSERT_NE(form, nullptr);
  grid = form->PropStringGrid;
  EnterEmployee(1);
  EXPECT_EQ(grid->ColWidth(1), dragged);
  // Column 2 was never dragged, so it keeps its designed width in the new sheet.
  EXPECT_EQ(grid->ColWidth(2), 85);  // the others still fit their heads
}

TEST_F(MeritSheet, F1OpensItsHelpAndEscapeClosesIt) {
  Activate();
  QTest::keyClick(grid, Qt::Key_F1);
  form->HelpBtn->click();
  // F1 in the grid and the Help button each send the sheet's topic once.
  EXPECT_EQ(help.commands, (std::vector<std::string>{"topic 104", "topic 104"}));
  // Escape closes the sheet; after the deferred deletion neither the form nor its sub-window is
  // left.
  QTest::keyClick(grid, Qt::Key_Escape);
  Settle();
  EXPECT_TRUE(form.isNull());
  EXPECT_TRUE(area->subWindowList().isEmpty());
}

TEST_F(MeritSheet, PressOnTheDescriptionGivesTheFocusBackToTheGrid) {
  Ready();
  Activate();
  ASSERT_TRUE(test::GiveFocus(form->NameBtn, Qt::OtherFocusReason));
  // A press on the description memo sends the focus back to the grid.
  QTest::mouseClick(form->EvMemo->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(grid->hasFocus());
}

// ---- the main menu's commands -------------------------------------------------

class MeritSheetMenu : public testing::Test {
 protected:
  // The table file is written but not read here, so each test starts with the fallback table until
  // it reads the file itself.
  void SetUp() override {
    InitApplicationState(test::TestRun(), dir.path());
    test::TestRun().Paths.FormsIniFile = dir / "forms.ini";
    test::WriteBytes(dir / "sheet.tbl", test::SheetTableText());
    RegisterMeritSheetCommands(test::TestRun(), hooks_);
    main_ = std::make_unique<TMainForm>(test::TestRun(), hooks_);
    main_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main_.get()));
  }
  void TearDown() override {
    main_.reset();
    // The shared table outlives the main window, so its change callback is cleared once the window
    // is gone.
    test::TestRun().Table.OnChange = nullptr;
  }
  static void Settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }

  test::TTempDir dir;
  test::TFakeMessages messages;
  test::TFakeHelp help;
  TMainFormHooks hooks_;
  std::unique_ptr<TMainForm> main_;

 private:
};

TEST_F(MeritSheetMenu, CreateAndCloseFollowTheSheet) {
  TMainForm& m = *main_;
  // The fallback table: nothing to grade.
  m.MeritSheetMMenuClick();
  // With the fallback table there is nothing to grade, so Create stays disabled.
  EXPECT_FALSE(m.CreateMSheetMMenu->isEnabled());
  ASSERT_TRUE(test::TestRun().Table.ReadFile(dir / "sheet.tbl").Ok());
  m.MeritSheetMMenuClick();
  EXPECT_TRUE(m.CreateMSheetMMenu->isEnabled());
  EXPECT_FALSE(m.CloseMSheetMMenu->isEnabled());

  m.CreateMSheetMMenu->trigger();
  ASSERT_TRUE(m.ChildFormCreated("MeritSheetForm"));
  EXPECT_EQ(m.ChildForm("MeritSheetForm"), ActiveMeritSheet(main_->Frame()));
  m.MeritSheetMMenuClick();
  // Once a sheet exists, Create is disabled and Close enabled, and this holds while the sheet is
  // minimised.
  EXPECT_FALSE(m.CreateMSheetMMenu->isEnabled());
  EXPECT_TRUE(m.CloseMSheetMMenu->isEnabled());
  // Minimised it still exists.
  ActiveMeritSheet(main_->Frame())->parentWidget()->showMinimized();
  m.MeritSheetMMenuClick();
  EXPECT_FALSE(m.CreateMSheetMMenu->isEnabled());
  EXPECT_TRUE(m.CloseMSheetMMenu->isEnabled());

  m.MeritSheetHelpMMenu->trigger();
  EXPECT_EQ(help.commands, (std::vector<std::string>{"topic 104"}));

  m.CloseMSheetMMenu->trigger();
  Settle();
  EXPECT_FALSE(m.ChildFormCreated("MeritSheetForm"));
  EXPECT_EQ(ActiveMeritSheet(main_->Frame()), nullptr);
  m.MeritSheetMMenuClick();
  EXPECT_TRUE(m.CreateMSheetMMenu->isEnabled());
  EXPECT_FALSE(m.CloseMSheetMMenu->isEnabled());
}

TEST_F(MeritSheetMenu, WindowCommandsNeedBothChildrenAndTheTableRebuildsTheSheet) {
  TMainForm& m = *main_;
  ASSERT_TRUE(test::TestRun().Table.ReadFile(dir / "sheet.tbl").Ok());
  m.MeritSheetMMenuClick();
  m.CreateMSheetMMenu->trigger();
  TMeritSheetForm* sheet = ActiveMeritSheet(main_->Frame());
  ASSERT_NE(sheet, nullptr);
  m.WindowMMenuClick();
  // With only one child, none of the window arrangement commands is enabled.
  for (QAction* a : {m.CascadeMMenu, m.HTileMMenu, m.VTileMMenu, m.NextMMenu})
    EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();

  sheet->Particulars().Worker.JobGroup = 0;
  sheet->FillSheet();
  for (QPushButton* b : {sheet->BossBtn, sheet->DateBtn, sheet->BlankBtn, sheet->ReviewBtn})
    b->setEnabled(true);
  TStringGrid* grid = sheet->PropStringGrid;
  QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, grid->CellRect(2, 1).center());
  ASSERT_EQ(grid->Cell(2, 1), "Y");

  // A second child, the table window, enables all four commands; vertical tiling gives both frames
  // the same height.
  auto* table = new TQualitiesTableForm(test::TestRun());
  m.Frame()->addSubWindow(table);
  table->show();
  m.WindowMMenuClick();
  for (QAction* a : {m.CascadeMMenu, m.HTileMMenu, m.VTileMMenu, m.NextMMenu})
    EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
  m.VTileMMenu->trigger();
  EXPECT_EQ(sheet->parentWidget()->height(), table->parentWidget()->height());
  m.Frame()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(table->parentWidget()));
  m.NextMMenu->trigger();
  EXPECT_EQ(m.Frame()->activeSubWindow(), sheet->parentWidget());

  // Quality 1 now assessed for group 1: the sheet is rebuilt, its new row
  // empty, the grade of quality 2 kept.
  test::TestRun().Table.SetAssessed(0, 0, true);
  ASSERT_EQ(grid->RowCount(), 5);
  EXPECT_EQ(grid->Cell(0, 1), "1");
  EXPECT_EQ(grid->Cell(0, 2), "2");
  EXPECT_TRUE(sheet->LineEmpty(1));
  EXPECT_EQ(grid->Cell(2, 2), "Y");
  for (int r = 3; r < grid->RowCount(); ++r) EXPECT_TRUE(sheet->LineEmpty(r)) << r;
  // Queues the Discard answer for the save question that closing the changed sheet will ask.
  messages.AnswerSave(TSaveAnswer::Discard);

  // Closing the sheet leaves the table window rebuilding nothing that is gone.
  m.MeritSheetMMenuClick();
  m.CloseMSheetMMenu->trigger();
  Settle();
  // A table change after the sheet is gone must reach no rebuild of it.
  test::TestRun().Table.SetAssessed(0, 1, false);
  EXPECT_EQ(ActiveMeritSheet(main_->Frame()), nullptr);
}

TEST_F(MeritSheetMenu, TheSheetsLettersAreItsOwnAndOpenOneDialogAtTheFirstPress) {
  TMainForm& m = *main_;
  ASSERT_TRUE(test::TestRun().Table.ReadFile(dir / "sheet.tbl").Ok());
  m.CreateMSheetMMenu->trigger();
  TMeritSheetForm* sheet = ActiveMeritSheet(main_->Frame());
  ASSERT_NE(sheet, nullptr);
  // No button's letter is one of the menu bar's or another button's.
  std::set<int> letters;
  // Collects each menu title's mnemonic; an insert that finds a duplicate returns false for
  // second.
  for (QAction* a : m.menuBar()->actions())
    if (const QKeySequence k = QKeySequence::mnemonic(a->text()); !k.isEmpty())
      letters.insert(k[0].toCombined());
  for (QPushButton* b : sheet->ButtonsPanel->findChildren<QPushButton*>()) {
    const QKeySequence k = QKeySequence::mnemonic(b->text());
    ASSERT_FALSE(k.isEmpty()) << b->objectName().toStdString();
    EXPECT_TRUE(letters.insert(k[0].toCombined()).second) << b->text().toStdString();
  }

  // The superior's letter opens the dialog at the first press; pressed again
  // while the dialog opens, no second one.
  sheet->BossBtn->setEnabled(true);
  ASSERT_TRUE(test::ActivateNow(&m));
  bool pressedAgain = false;
  std::size_t most = 0;
  QTimer poll;
  // Every 10 ms the poll counts the visible person dialogs and keeps the largest count seen. At
  // the first sighting it presses the button again through the event loop while the dialog is
  // open; after that it rejects every dialog.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    std::vector<TPersonForm*> dialogs;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<TPersonForm*>(w); d && d->isVisible()) dialogs.push_back(d);
    most = std::max(most, dialogs.size());
    if (dialogs.empty()) return;
    if (!pressedAgain) {
      pressedAgain = true;
      QTimer::singleShot(0, sheet->BossBtn, &QPushButton::click);
      return;
    }
    for (TPersonForm* d : dialogs) d->reject();
  });
  poll.start(10);
  // The mnemonic of the superior button, sent to the grid together with its lower-case text.
  const QKeyCombination key = QKeySequence::mnemonic(sheet->BossBtn->text())[0];
  // A Cyrillic key with its text, as a keyboard sends it.
  QTest::sendKeyEvent(QTest::Click, sheet->PropStringGrid, key.key(),
                      QString(QChar(char16_t(key.key()))).toLower(), key.keyboardModifiers());
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return pressedAgain && QApplication::activeModalWidget() == nullptr; }, 5000));
  poll.stop();
  // The second press while the dialog was open must not make a second dialog.
  EXPECT_EQ(most, 1u);
}

TEST_F(MeritSheetMenu, TheTableWindowOpensOverAMaximizedSheetWithItsFrame) {
  TMainForm& m = *main_;
  ASSERT_TRUE(test::TestRun().Table.ReadFile(dir / "sheet.tbl").Ok());
  m.CreateMSheetMMenu->trigger();
  ASSERT_NE(ActiveMeritSheet(main_->Frame()), nullptr);
  auto* sheetFrame = qobject_cast<QMdiSubWindow*>(ActiveMeritSheet(main_->Frame())->parentWidget());
  ASSERT_NE(sheetFrame, nullptr);
  sheetFrame->showMaximized();
  auto* table = new TQualitiesTableForm(test::TestRun());
  QMdiSubWindow* tableFrame = m.Frame()->addSubWindow(table);
  table->show();
  QApplication::processEvents();
  // The table window opens active and unmaximised over the maximised sheet, wholly inside the
  // viewport, and stays movable.
  EXPECT_EQ(m.Frame()->activeSubWindow(), tableFrame);
  EXPECT_FALSE(tableFrame->isMaximized());
  // Its title bar above it, whole inside the frame, and it moves.
  EXPECT_GT(table->geometry().top(), 0);
  EXPECT_TRUE(m.Frame()->viewport()->rect().contains(tableFrame->geometry()));
  const QPoint before = tableFrame->pos();
  tableFrame->move(before + QPoint(5, 5));
  EXPECT_EQ(tableFrame->pos(), before + QPoint(5, 5));
}

TEST_F(MeritSheetMenu, ExitAsksForAnUnsavedSheetAndAModifiedTable) {
  TMainForm& m = *main_;
  ASSERT_TRUE(test::TestRun().Table.ReadFile(dir / "sheet.tbl").Ok());
  auto* table = new TQualitiesTableForm(test::TestRun());
  m.Frame()->addSubWindow(table);
  table->show();
  m.CreateMSheetMMenu->trigger();
  TMeritSheetForm* sheet = ActiveMeritSheet(main_->Frame());
  ASSERT_NE(sheet, nullptr);
  sheet->Particulars().Worker.JobGroup = 0;
  sheet->FillSheet();
  sheet->BlankBtn->setEnabled(true);
  TStringGrid* grid = sheet->PropStringGrid;
  QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, grid->CellRect(3, 1).center());
  // The table is changed so that exiting has a modified table to ask about.
  test::TestRun().Table.SetAssessed(2, 6, true);
  messages.boxes.clear();  // the start without a main table

  // The table's "Не сохранять" and the sheet's "Отмена": the run goes on,
  // and the table keeps its edits, for nothing was closed.
  messages.AnswerSave(TSaveAnswer::Discard);
  messages.AnswerSave(TSaveAnswer::Cancel);
  // A Cancel from the sheet stops the exit, so nothing closes and the table's edits and the
  // sheet's grade remain.
  EXPECT_FALSE(m.close());
  ASSERT_EQ(messages.boxes.size(), 2u);
  EXPECT_EQ(messages.boxes[0].kind, TBoxKind::SaveQuestion);
  EXPECT_EQ(messages.boxes[0].helpContext, 14);
  EXPECT_EQ(messages.boxes[1].kind, TBoxKind::SaveQuestion);
  EXPECT_EQ(messages.boxes[1].helpContext, 38);
  EXPECT_TRUE(test::TestRun().Table.Modified());
  EXPECT_EQ(ActiveMeritSheet(main_->Frame()), sheet);
  EXPECT_EQ(grid->Cell(3, 1), "Y");

  // The table's "Отмена" asks the sheet nothing.
  messages.boxes.clear();
  // When the table answers Cancel, the exit stops before the sheet is asked.
  messages.AnswerSave(TSaveAnswer::Cancel);
  EXPECT_FALSE(m.close());
  EXPECT_EQ(messages.boxes.size(), 1u);

  // Each asked once and answered: the children agree.
  messages.boxes.clear();
  messages.AnswerSave(TSaveAnswer::Discard);
  messages.AnswerSave(TSaveAnswer::Discard);
  EXPECT_TRUE(table->CloseQuery());
  EXPECT_TRUE(sheet->CloseQuery());
  EXPECT_EQ(messages.boxes.size(), 2u);
}

TEST_F(MeritSheetMenu, FileMenuSavesOpensAndListsTheLastFiles) {
  TMainForm& m = *main_;
  ASSERT_TRUE(test::TestRun().Table.ReadFile(dir / "sheet.tbl").Ok());
  std::optional<std::filesystem::path> chosen;
  int dialogs = 0;
  // The file chooser is replaced by one that counts its calls and returns chosen; the previous
  // chooser is put back at the end.
  const auto previous = SetAssessmentFileChooser(
      [&](QWidget*, bool, const std::filesystem::path&) -> std::optional<std::filesystem::path> {
        ++dialogs;
        return chosen;
      });

  // The menu as it opens and closes.
  auto open = [&] { emit m.FileMMenu->aboutToShow(); };
  auto close = [&] { emit m.FileMMenu->aboutToHide(); };
  open();
  EXPECT_EQ(m.FileMMenu->title(), "&Файл");
  EXPECT_TRUE(m.OpenAssessmentMMenu->isEnabled());
  EXPECT_FALSE(m.SaveAssessmentMMenu->isEnabled()) << "no sheet";
  EXPECT_EQ(m.OpenAssessmentMMenu->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
  EXPECT_EQ(m.SaveAssessmentMMenu->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
  for (QAction* recent : m.RecentAssessmentMMenu) EXPECT_FALSE(recent->isVisible());
  close();

  m.CreateMSheetMMenu->trigger();
  TMeritSheetForm* sheet = ActiveMeritSheet(main_->Frame());
  ASSERT_NE(sheet, nullptr);
  sheet->Particulars().Worker.JobGroup = 0;
  sheet->Particulars().Worker.ShortName = test::W("Смирнова О.В.");
  sheet->FillSheet();
  sheet->BlankBtn->setEnabled(true);
  TStringGrid* grid = sheet->PropStringGrid;
  QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, grid->CellRect(4, 2).center());

  // Ctrl+S from the sheet's grid saves through the dialog.
  chosen = dir / "a.ocn";
  ASSERT_TRUE(test::GiveFocus(grid, Qt::OtherFocusReason));
  // Ctrl+S in the grid saves through the chooser, and the title becomes the short name plus the
  // file name.
  QTest::keyClick(grid, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(dialogs, 1);
  ASSERT_TRUE(std::filesystem::exists(dir / "a.ocn"));
  EXPECT_EQ(sheet->windowTitle(), QString::fromUtf8("Оценочный лист: Смирнова О.В. — a.ocn"));
  chosen = dir / "b.ocn";
  open();
  EXPECT_TRUE(m.SaveAssessmentAsMMenu->isEnabled());
  close();
  m.SaveAssessmentAsMMenu->trigger();
  ASSERT_TRUE(std::filesystem::exists(dir / "b.ocn"));

  open();
  close();
  // The recent list puts the newest file first, numbered from 1, and hides the unused entries.
  EXPECT_EQ(m.RecentAssessmentMMenu[0]->text(), "&1 b.ocn");
  EXPECT_EQ(m.RecentAssessmentMMenu[1]->text(), "&2 a.ocn");
  EXPECT_TRUE(m.RecentAssessmentMMenu[1]->isVisible());
  EXPECT_FALSE(m.RecentAssessmentMMenu[2]->isVisible());

  // A grade changed, then the last file but one opened from the list: the
  // sheet asks first ("Не сохранять"), then shows a.ocn's grades.
  QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, grid->CellRect(5, 2).center());
  messages.boxes.clear();  // the start without a main table
  messages.AnswerSave(TSaveAnswer::Discard);
  // Opening a recent file over a changed sheet first asks to save (context 38), then loads a.ocn's
  // grades into the same sheet.
  m.RecentAssessmentMMenu[1]->trigger();
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].helpContext, 38);
  EXPECT_EQ(ActiveMeritSheet(main_->Frame()), sheet);
  EXPECT_EQ(grid->Cell(4, 2), "Y");
  EXPECT_EQ(grid->Cell(5, 2), "N");
  EXPECT_EQ(sheet->FileName(), dir / "a.ocn");

  // Ctrl+O with the sheet closed opens the file into a new sheet.
  QTest::keyClick(grid, Qt::Key_Escape);
  Settle();
  ASSERT_EQ(ActiveMeritSheet(main_->Frame()), nullptr);
  chosen = dir / "b.ocn";
  // Ctrl+O with no sheet open creates a new sheet for the chosen file.
  QTest::keyClick(&m, Qt::Key_O, Qt::ControlModifier);
  ASSERT_NE(ActiveMeritSheet(main_->Frame()), nullptr);
  EXPECT_EQ(ActiveMeritSheet(main_->Frame())->FileName(), dir / "b.ocn");
  // A damaged file makes no sheet.
  ActiveMeritSheet(main_->Frame())->CloseBtn->click();
  Settle();
  test::WriteBytes(dir / "bad.ocn", "junk\r\n");
  messages.boxes.clear();
  chosen = dir / "bad.ocn";
  // A damaged file shows an error box with context 10 and leaves no sheet behind.
  m.OpenAssessmentMMenu->trigger();
  Settle();
  EXPECT_EQ(ActiveMeritSheet(main_->Frame()), nullptr);
  EXPECT_FALSE(m.ChildFormCreated("MeritSheetForm"));
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].helpContext, 10);
  SetAssessmentFileChooser(previous);
}

}  // namespace
}  // namespace kadrotch::ui
