#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <memory>
#include <vector>

#include "meritsheet/SheetHost.h"
#include "period/DateText.h"
#include "period/PeriodDialog.h"
#include "shell/AppState.h"
#include "shell/Clock.h"
#include "shell/FakeHelp.h"
#include "shell/Help.h"
#include "support/FakeMessages.h"
#include "support/TestSupport.h"
#include "support/UiWait.h"

namespace kadrotch::ui {
namespace {

using test::U;

TDateParts Parts(const char* text) { return TextToParts(text); }

// The merit sheet as the dialog sees it: four buttons.
class TSheetStandIn : public QWidget, public TSheetHost {
 public:
  TParticulars& Particulars() override { return particulars; }
  TRunState& Run() override { return test::TestRun(); }
  void FillSheet() override {}
  bool MayClearGrades() override { return true; }
  // Indexes the names by the button's integer value, so the array order must follow
  // TSheetButton's. findChild finds the button only because SetUp made a child with that name.
  void EnableSheetButton(TSheetButton button) override {
    const char* const names[] = {"BossBtn", "DateBtn", "BlankBtn", "ReviewBtn"};
    findChild<QPushButton*>(names[int(button)])->setEnabled(true);
  }
  TParticulars particulars;
};

class PeriodFormTest : public testing::Test {
 protected:
  void SetUp() override {
    // A fixed today makes the calendar's first date predictable. TearDown clears it again with
    // nullopt.
    SetTodayForTests(TDate{2001, 1, 15});
    sheet.particulars.PeriodStart = Parts("01/12/2000");
    sheet.particulars.PeriodEnd = Parts("31/12/2000");
    sheet.particulars.CurrentDate = Parts("10/01/2001");
    sheet.setObjectName("MeritSheetForm");
    for (const char* name : {"BossBtn", "DateBtn", "BlankBtn", "ReviewBtn"}) {
      auto* b = new QPushButton(name, &sheet);
      b->setObjectName(name);
      b->setEnabled(false);
    }
    // The form is made after the buttons it may enable, with the sheet as its Qt parent.
    form = std::make_unique<TPeriodForm>(sheet, &sheet);
    form->show();
    // The form must be the active window before focus and key events reach its widgets.
    ASSERT_TRUE(test::ActivateNow(form.get()));
  }
  void TearDown() override {
    // The form goes before the fake today is cleared, so nothing it does while closing sees the
    // real clock.
    form.reset();
    SetTodayForTests(std::nullopt);
  }

  bool SheetButton(const char* name) const {
    return sheet.findChild<QPushButton*>(name)->isEnabled();
  }
  static QWidget* Focus() { return QApplication::focusWidget(); }
  // Keys go to whatever widget holds the focus, as a user's key presses would.
  static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(Focus(), key, modifiers);
  }
  // Replaces an edit's text as a user would: enter it, select all, type.
  static void Retype(QLineEdit* edit, const QString& text) {
    // Entering by click gives the edit focus the way a mouse does. The typed characters then
    // replace the selection and pass through the edit's input filter.
    ASSERT_TRUE(test::ClickInto(edit));
    edit->selectAll();
    for (QChar c : text)
      QTest::sendKeyEvent(QTest::Click, edit, Qt::Key(c.toUpper().unicode()), QString(c),
                          Qt::NoModifier);
  }
  // Leaves the focus on CurrentEdit, since that edit is typed last.
  void Dates(const char* start, const char* end, const char* current) {
    Retype(form->SEdit, start);
    Retype(form->EEdit, end);
    Retype(form->CurrentEdit, current);
  }
  QString CalendarText() const { return QString::fromLatin1(form->CalendarDateText()); }
  // Clicks a day of the month the calendar shows (days 15 to 17 appear once in any month page).
  void ClickDay(int day) {
    // The calendar's day grid is its internal table view.
    auto* view = form->Calendar->findChild<QTableView*>();
    ASSERT_NE(view, nullptr);
    for (int r = 0; r < view->model()->rowCount(); ++r)
      for (int c = 0; c < view->model()->columnCount(); ++c) {
        const QModelIndex index = view->model()->index(r, c);
        // Row 0 holds the weekday headers, so it is skipped.
        if (r > 0 && index.data().toInt() == day) {
          QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
          return;
        }
      }
    // Runs only when no row from 1 on shows the day.
    FAIL() << "no day " << day;
  }
  // For each step, walks up from the focus to a direct child of the form or of the calendar group
  // and records its name, then presses Tab. Focus inside the calendar's inner view is therefore
  // reported as Calendar.
  std::vector<QString> TabCycle(int steps) {
    std::vector<QString> names;
    for (int i = 0; i < steps; ++i) {
      QWidget* w = Focus();
      while (w && w->parentWidget() != form.get() && w->parentWidget() != form->CalendarGroup)
        w = w->parentWidget();
      names.push_back(w ? w->objectName() : QString());
      Key(Qt::Key_Tab);
    }
    return names;
  }

  test::TFakeMessages messages;
  test::TFakeHelp help;
  TSheetStandIn sheet;
  // Declared last so it is destroyed before sheet, its Qt parent. In the reverse order the sheet
  // would delete the form and the pointer would delete it again.
  std::unique_ptr<TPeriodForm> form;
};

TEST_F(PeriodFormTest, OpensOnTheDatesInUseWithTheCalendarOnToday) {
  EXPECT_EQ(form->objectName(), "PeriodForm");
  EXPECT_EQ(form->windowTitle(), "Установка дат");
  EXPECT_EQ(form->Label1->text(), "Отчёт с какого числа");
  EXPECT_EQ(form->Label2->text(), "По какое число");
  EXPECT_EQ(form->Label3->text(), "Текущая дата");
  EXPECT_EQ(form->OkBtn->text(), "О&к");
  EXPECT_EQ(form->OkBtn->toolTip(), "Согласен");
  EXPECT_EQ(form->CloseBtn->text(), "&Закрыть");
  EXPECT_EQ(form->CloseBtn->toolTip(), "Отказ от установки даты");
  EXPECT_EQ(form->HelpBtn->text(), "&Справка");
  EXPECT_EQ(form->HelpBtn->toolTip(), "Подробности");
  EXPECT_EQ(form->SEdit->toolTip(), "Календарь - [Ctrl]+[<-]");
  EXPECT_EQ(form->Calendar->toolTip(), "Редактор - [Ctrl]+[->]");
  EXPECT_EQ(form->YearSpinEdit->toolTip(), "Редактор - [Ctrl]+[->]");
  EXPECT_EQ(form->MonthBox->toolTip(), "Редактор - [Ctrl]+[->]");
  EXPECT_EQ(form->Calendar->firstDayOfWeek(), Qt::Monday);
  EXPECT_EQ(form->YearSpinEdit->minimum(), 1980);
  EXPECT_EQ(form->YearSpinEdit->maximum(), 2099);
  ASSERT_EQ(form->MonthBox->count(), 12);
  EXPECT_EQ(form->MonthBox->itemText(1), "Февраль");
  EXPECT_EQ(form->MonthBox->itemText(11), "Декабрь");
  for (QLineEdit* edit : {form->SEdit, form->EEdit, form->CurrentEdit})
    EXPECT_EQ(edit->maxLength(), 10);

  EXPECT_EQ(form->SEdit->text(), "01/12/2000");
  EXPECT_EQ(form->EEdit->text(), "31/12/2000");
  EXPECT_EQ(form->CurrentEdit->text(), "10/01/2001");
  // The dates in use read as text, not as faded hints.
  EXPECT_EQ(form->EEdit->palette().color(QPalette::Text),
            QApplication::palette(form->EEdit).color(QPalette::Text));
  // The calendar opens on today, then shows the date of SEdit, which takes the focus.
  TPeriodForm unshown(sheet, &sheet);
  EXPECT_EQ(unshown.Calendar->selectedDate(), QDate(2001, 1, 15));
  EXPECT_EQ(unshown.MonthBox->currentText(), "Январь");
  EXPECT_EQ(unshown.YearSpinEdit->value(), 2001);
  EXPECT_EQ(form->Calendar->selectedDate(), QDate(2000, 12, 1));
  EXPECT_EQ(form->MonthBox->currentText(), "Декабрь");
  EXPECT_EQ(form->YearSpinEdit->value(), 2000);
  EXPECT_TRUE(form->BoundEditName.isEmpty());
  EXPECT_FALSE(form->InCalendarMode());
  EXPECT_EQ(Focus(), form->SEdit);
  // The focused edit's text is drawn red, while EEdit keeps the default text colour.
  EXPECT_EQ(form->SEdit->palette().color(QPalette::Text), QColor(Qt::red));

  const std::vector<QString> editorOrder = {"SEdit",    "EEdit",   "CurrentEdit", "OkBtn",
                                            "CloseBtn", "HelpBtn", "SEdit"};
  // In edit mode, Tab passes through the three edits and the three buttons and wraps back to
  // SEdit.
  EXPECT_EQ(TabCycle(7), editorOrder);
  EXPECT_TRUE(form->BoundEditName == "SEdit" || form->BoundEditName == "CurrentEdit");
  // F1 opens help topic 103 through the fake help.
  Key(Qt::Key_F1);
  EXPECT_EQ(help.commands, std::vector<std::string>{"topic 103"});
}

TEST_F(PeriodFormTest, ValidPeriodIsStoredAndOpensTheDocumentButtons) {
  struct Case {
    const char *start, *end, *current;
  } cases[] = {{"01/01/2000", "31/12/2000", "15/01/2001"},
               {"15/01/2001", "15/01/2001", "15/01/2001"}};
  // Accepting hides the form, so each case builds a fresh one and first disables the two buttons
  // again, so that enabling them can be observed.
  for (const Case& c : cases) {
    form.reset();
    sheet.findChild<QPushButton*>("BlankBtn")->setEnabled(false);
    sheet.findChild<QPushButton*>("ReviewBtn")->setEnabled(false);
    form = std::make_unique<TPeriodForm>(sheet, &sheet);
    form->show();
    ASSERT_TRUE(test::ActivateNow(form.get()));
    Dates(c.start, c.end, c.current);
    // Return accepts the dialog from CurrentEdit, where Dates left the focus.
    Key(Qt::Key_Return);
    EXPECT_TRUE(messages.boxes.empty()) << c.start;
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(sheet.particulars.PeriodStart, Parts(c.start));
    EXPECT_EQ(sheet.particulars.PeriodEnd, Parts(c.end));
    EXPECT_EQ(sheet.particulars.CurrentDate, Parts(c.current));
    EXPECT_TRUE(SheetButton("BlankBtn"));
    EXPECT_TRUE(SheetButton("ReviewBtn"));
    // Accepting does not enable DateBtn.
    EXPECT_FALSE(SheetButton("DateBtn"));
  }
}

TEST_F(PeriodFormTest, RefusedPeriodShowsOneMessageAndFocusesTheEditToCorrect) {
  struct Case {
    const char *start, *end, *current;
    int context;
    const char* focus;
  } cases[] = {
      {"02/01/2000", "01/01/2000", "15/01/2001", 23, "SEdit"},
      {"01/01/2000", "16/01/2001", "15/01/2001", 24, "EEdit"},
      {"1/1/2000", "31/12/2000", "15-01-2001", 22, "SEdit"},  // two bad edits, one message
      {"01/01/2000", "31/04/2000", "15/01/2001", 22, "EEdit"},
      {"01/01/2000", "31/12/2000", "15/01/0999", 22, "CurrentEdit"},
  };
  // Kept to show that no refused case writes into the particulars.
  const TDateParts start = sheet.particulars.PeriodStart, end = sheet.particulars.PeriodEnd,
                   current = sheet.particulars.CurrentDate;
  for (const Case& c : cases) {
    Dates(c.start, c.end, c.current);
    // Cleared after typing, so only the box from the click is counted.
    messages.boxes.clear();
    QTest::mouseClick(form->OkBtn, Qt::LeftButton);
    ASSERT_EQ(messages.boxes.size(), 1u) << c.start << " " << c.end << " " << c.current;
    EXPECT_EQ(messages.boxes[0].kind, TBoxKind::Error);
    EXPECT_EQ(messages.boxes[0].helpContext, c.context) << c.start;
    EXPECT_EQ(Focus()->objectName(), c.focus) << c.start;
    EXPECT_TRUE(form->isVisible());
  }
  // After the loop, boxes holds only the last case, a bad-date refusal.
  EXPECT_EQ(U(messages.boxes[0].text),
            "Введена некорректная дата. Проверьте правильность написания или воспользуйтесь для "
            "установки даты календарём.");
  EXPECT_EQ(sheet.particulars.PeriodStart, start);
  EXPECT_EQ(sheet.particulars.PeriodEnd, end);
  EXPECT_EQ(sheet.particulars.CurrentDate, current);
  EXPECT_FALSE(SheetButton("BlankBtn"));
  EXPECT_FALSE(SheetButton("ReviewBtn"));
}

TEST_F(PeriodFormTest, DateEditsTakeDigitsAndSlashesAndTurnEverythingElseIntoSlashes) {
  // Keys other than digits and slashes become slashes: '.' here, and 'a' and 'Б' in the next edit.
  Retype(form->SEdit, "05.01.1999");
  EXPECT_EQ(form->SEdit->text(), "05/01/1999");
  Retype(form->EEdit, "0a/Б1/2000");
  EXPECT_EQ(form->EEdit->text(), "0///1/2000");
  form->CurrentEdit->selectAll();
  // Pasted text goes through the same filter, and the edit's ten-character limit cuts off "xyz".
  form->CurrentEdit->insert("15-01 2001xyz");  // pasted: cut at ten characters
  EXPECT_EQ(form->CurrentEdit->text(), "15/01/2001");
  Retype(form->CurrentEdit, "15/01/2001");
  QTest::keyClick(form->CurrentEdit, Qt::Key_Backspace);
  EXPECT_EQ(form->CurrentEdit->text(), "15/01/200");
  Retype(form->CurrentEdit, QString::fromUtf8("1中5"));  // outside Windows-1251: refused
  EXPECT_EQ(form->CurrentEdit->text(), "15");

  // EEdit still holds "0///1/2000", so accepting stops at EEdit with the bad-date context while
  // SEdit's "05/01/1999" passes.
  Retype(form->CurrentEdit, "15/01/2001");
  QTest::mouseClick(form->OkBtn, Qt::LeftButton);
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].helpContext, 22);
  EXPECT_EQ(Focus(), form->EEdit);
}

TEST_F(PeriodFormTest, CalendarWritesIntoTheEditLastLeftAndCtrlArrowsSwitchModes) {
  // Entering an edit shows its date on the calendar but does not rebind the calendar, which stays
  // on SEdit, the edit last left.
  ASSERT_TRUE(test::ClickInto(form->EEdit));
  EXPECT_EQ(form->Calendar->selectedDate(), QDate(2000, 12, 31));  // entering shows the date
  EXPECT_EQ(form->SEdit->text(), "01/12/2000");                    // and writes nowhere
  EXPECT_EQ(form->BoundEditName, "SEdit");

  // Ctrl+Left binds the calendar to the edit in use and moves the focus into the calendar. Day
  // clicks then rewrite only that edit.
  Key(Qt::Key_Left, Qt::ControlModifier);
  EXPECT_TRUE(form->InCalendarMode());
  EXPECT_EQ(form->BoundEditName, "EEdit");
  EXPECT_EQ(form->EEdit->text(), "31/12/2000");
  EXPECT_TRUE(form->Calendar->isAncestorOf(Focus()));
  ClickDay(16);
  EXPECT_EQ(form->EEdit->text(), "16/12/2000");
  ClickDay(17);
  EXPECT_EQ(form->EEdit->text(), "17/12/2000");
  EXPECT_EQ(form->SEdit->text(), "01/12/2000");

  const std::vector<QString> calendarOrder = {"Calendar", "YearSpinEdit", "MonthBox", "Calendar"};
  EXPECT_EQ(TabCycle(4), calendarOrder);
  // Ctrl+Right returns the focus to the bound edit, keeping the date the calendar wrote.
  Key(Qt::Key_Right, Qt::ControlModifier);
  EXPECT_FALSE(form->InCalendarMode());
  EXPECT_EQ(Focus(), form->EEdit);
  EXPECT_EQ(form->EEdit->text(), "17/12/2000");
}

// Stepping the month or year moves the calendar and the bound CurrentEdit together, pulling the
// day back to the new month's last day. For example, 31/01/2001 with one month down gives
// 28/02/2001.
TEST_F(PeriodFormTest, MonthAndYearBoxesStepTheDayBackAndWriteTheBoundEdit) {
  struct Case {
    const char* from;
    Qt::Key key;  // pressed in the box
    bool monthBox;
    const char* to;
  } cases[] = {
      {"31/01/2001", Qt::Key_Down, true, "28/02/2001"},
      {"31/01/2000", Qt::Key_Down, true, "29/02/2000"},
      {"29/02/2000", Qt::Key_Up, false, "28/02/2001"},
      {"31/05/2001", Qt::Key_Down, true, "30/06/2001"},
  };
  for (const Case& c : cases) {
    Retype(form->CurrentEdit, c.from);
    Key(Qt::Key_Left, Qt::ControlModifier);  // the calendar on this date, bound to CurrentEdit
    ASSERT_EQ(CalendarText(), c.from);
    ASSERT_EQ(form->CurrentEdit->text(), c.from);  // the typed date is kept
    QWidget* box = c.monthBox ? static_cast<QWidget*>(form->MonthBox) : form->YearSpinEdit;
    ASSERT_TRUE(test::GiveFocus(box, Qt::MouseFocusReason));
    QTest::keyClick(box, c.key);
    EXPECT_EQ(CalendarText(), c.to) << c.from;
    EXPECT_EQ(form->CurrentEdit->text(), c.to) << c.from;
    // MonthBox indexes months from 0, hence the plus one.
    EXPECT_EQ(form->MonthBox->currentIndex() + 1, TextToDate(c.to)->Month);
    EXPECT_EQ(form->YearSpinEdit->value(), TextToDate(c.to)->Year);
    Key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(Focus(), form->CurrentEdit);
  }
  // A text typed into the month box that names no month changes nothing.
  const QString before = CalendarText();
  ASSERT_TRUE(test::GiveFocus(form->MonthBox, Qt::MouseFocusReason));
  form->MonthBox->lineEdit()->setText("Xyz");
  QTest::keyClick(form->MonthBox, Qt::Key_Return);
  EXPECT_EQ(CalendarText(), before);
}

// Dates outside the year box's 1980 to 2099 still appear on the calendar. The spin box shows its
// nearest limit and neither edit is rewritten.
TEST_F(PeriodFormTest, YearsOutsideTheYearBoxStayOnTheCalendar) {
  Retype(form->SEdit, "05/01/2150");
  Retype(form->EEdit, "05/01/1950");
  ASSERT_TRUE(test::ClickInto(form->SEdit));
  EXPECT_EQ(CalendarText(), "05/01/2150");
  EXPECT_EQ(form->YearSpinEdit->value(), 2099);
  EXPECT_EQ(form->SEdit->text(), "05/01/2150");
  EXPECT_EQ(form->EEdit->text(), "05/01/1950");
}

// Escape and Close both hide the form without storing the dates or enabling the document buttons,
// and without any message box.
TEST_F(PeriodFormTest, EscapeOrCloseChangesNothing) {
  const TDateParts start = sheet.particulars.PeriodStart, end = sheet.particulars.PeriodEnd,
                   current = sheet.particulars.CurrentDate;
  for (bool escape : {true, false}) {
    form.reset();
    form = std::make_unique<TPeriodForm>(sheet, &sheet);
    form->show();
    ASSERT_TRUE(test::ActivateNow(form.get()));
    Dates("01/01/2000", "31/12/2000", "15/01/2001");
    if (escape) {
      Key(Qt::Key_Escape);
    } else {
      QTest::mouseClick(form->CloseBtn, Qt::LeftButton);
    }
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(sheet.particulars.PeriodStart, start);
    EXPECT_EQ(sheet.particulars.PeriodEnd, end);
    EXPECT_EQ(sheet.particulars.CurrentDate, current);
    EXPECT_FALSE(SheetButton("BlankBtn"));
    EXPECT_FALSE(SheetButton("ReviewBtn"));
  }
  EXPECT_TRUE(messages.boxes.empty());
}

// With the month list open, Escape goes to the popup: the list closes and the dialog stays open.
TEST_F(PeriodFormTest, EscapeInTheOpenMonthListClosesOnlyTheList) {
  Key(Qt::Key_Left, Qt::ControlModifier);
  ASSERT_TRUE(test::GiveFocus(form->MonthBox, Qt::TabFocusReason));
  form->MonthBox->showPopup();
  QWidget* popup = QApplication::activePopupWidget();
  ASSERT_NE(popup, nullptr);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_TRUE(form->isVisible());
}

}  // namespace
}  // namespace kadrotch::ui
