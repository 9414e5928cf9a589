/*
 * Tests the message box form through the global message functions, with the fixture's own
 * TMessageBoxForm installed as presenter and the previous presenter put back on destruction. Run
 * starts one operation and waits for the modal named "BoxForm". While the box is open it copies
 * the caption, text, button positions, visibility and focus into seen, performs the test's action
 * on the box, and then returns the operation's result. Key sends a key to whatever has focus, as a
 * user's key press would. The tests cover button layout for each kind of box, the answer given for
 * each way of closing, help topics, text-driven growth, and that no state carries over from one
 * box to the next.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "russian/Cp1251.h"
#include "shell/FakeHelp.h"
#include "shell/MessageBox.h"
#include "support/UiWait.h"

namespace kadrotch::ui {
namespace {

// What the box looked like while it was open.
struct TSeen {
  // The defaults of -1 and false mean the value was never recorded. seen tells whether the box
  // opened at all.
  bool seen = false;
  QString caption, text;
  int okLeft = -1, cancelLeft = -1, helpLeft = -1;
  bool cancelVisible = false, helpVisible = false, okFocused = false;
  bool visibleAfterHelp = false;
};

class MessageBoxTest : public testing::Test {
 protected:
  // Runs one operation of the box; while it is open, records what it shows
  // and then performs the action on the open box.
  template <typename Operation>
  auto Run(Operation operation, std::function<void(TMessageBoxForm&)> action) {
    // The result starts value-initialised, so a bool is false if the box never opens. The
    // operation must return a value, which is why the warning and error calls are wrapped to
    // return 0.
    decltype(operation()) result{};
    EXPECT_TRUE(test::WithModal(
        "BoxForm", [&] { result = operation(); },
        [&](QWidget* modal) {
          auto* open = qobject_cast<TMessageBoxForm*>(modal);
          ASSERT_NE(open, nullptr);
          seen.seen = true;
          seen.caption = open->windowTitle();
          seen.text = open->Label1->text();
          seen.okLeft = open->OkBtn->x();
          seen.cancelLeft = open->CancelBtn->x();
          seen.helpLeft = open->HelpBtn->x();
          seen.cancelVisible = open->CancelBtn->isVisible();
          seen.helpVisible = open->HelpBtn->isVisible();
          // Only focus inside the box counts. It records whether Ok holds it when the box opens.
          seen.okFocused = open->focusWidget() == open->OkBtn;
          action(*open);
        }));
    return result;
  }

  // Key presses go where the keyboard focus is, as a user's would.
  static void Key(TMessageBoxForm& box, Qt::Key key) {
    QWidget* target = QApplication::focusWidget();
    // Falls back to the box itself when nothing has focus, so the key still reaches the open box.
    QTest::keyClick(target ? target : &box, key);
  }

  TMessageBoxForm box;
  TSeen seen;
  test::TFakeHelp help;
  // box is declared before previous, so it is already constructed when its address becomes the
  // presenter.
  TMessagePresenter* previous = SetMessagePresenter(&box);
  ~MessageBoxTest() override { SetMessagePresenter(previous); }
};

TEST_F(MessageBoxTest, FormKeepsItsDesignSizesAndNames) {
  EXPECT_EQ(box.objectName(), "BoxForm");
  // The box opens at its designed size of 377 by 92, and its label at 16,14 with a size of 345 by
  // 33.
  EXPECT_EQ(box.size(), QSize(377, 92));
  EXPECT_EQ(box.Label1->geometry(), QRect(16, 14, 345, 33));
  EXPECT_TRUE(box.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(box.OkBtn->isDefault());
  EXPECT_EQ(box.OkBtn->text(), "&Да");
  EXPECT_EQ(box.CancelBtn->text(), "&Нет");
  EXPECT_EQ(box.HelpBtn->text(), "&Справка");
  EXPECT_EQ(box.OkBtn->toolTip(), "Согласен");
  EXPECT_EQ(box.CancelBtn->toolTip(), "Не согласен");
  EXPECT_EQ(box.HelpBtn->toolTip(), "Подробности");
}

TEST_F(MessageBoxTest, WarningAndErrorShowTwoButtonsAroundTheMiddle) {
  struct Case {
    std::function<void()> show;
    const char* caption;
  };
  const Case cases[] = {
      {[] { ShowWarning(std::string("Набор качеств пополнен."_cp), 15); }, "Внимание!"},
      {[] { ShowError(std::string("Нет доступа к файлу: x"_cp), 8); }, "Ошибка!"},
  };
  for (const Case& c : cases) {
    seen = {};
    Run(
        [&] {
          c.show();
          return 0;
        },
        [](TMessageBoxForm& open) { Key(open, Qt::Key_Return); });
    ASSERT_TRUE(seen.seen) << c.caption;
    EXPECT_EQ(seen.caption, QString::fromUtf8(c.caption));
    // With Нет hidden, Ok at 108 and Справка at 193 sit as a pair around the middle of the
    // 377-wide box.
    EXPECT_EQ(seen.okLeft, 108);
    EXPECT_EQ(seen.helpLeft, 193);
    EXPECT_FALSE(seen.cancelVisible);
    EXPECT_TRUE(seen.helpVisible);
    EXPECT_TRUE(seen.okFocused);
    EXPECT_FALSE(box.isVisible());
  }
  // After the loop, seen holds the error case, whose text is shown exactly as given.
  EXPECT_EQ(seen.text, "Нет доступа к файлу: x");
}

TEST_F(MessageBoxTest, QuestionShowsThreeButtonsAndAnswersByHowItWasClosed) {
  struct Case {
    const char* how;
    std::function<void(TMessageBoxForm&)> close;
    bool answer;
  };
  // Enter and a click on Да answer yes. Escape, Нет, closing the box, and Escape while Нет has
  // focus all answer no.
  const Case cases[] = {
      {"Enter", [](TMessageBoxForm& b) { Key(b, Qt::Key_Return); }, true},
      {"click Да", [](TMessageBoxForm& b) { QTest::mouseClick(b.OkBtn, Qt::LeftButton); }, true},
      {"Escape", [](TMessageBoxForm& b) { Key(b, Qt::Key_Escape); }, false},
      {"click Нет", [](TMessageBoxForm& b) { QTest::mouseClick(b.CancelBtn, Qt::LeftButton); },
       false},
      {"close box", [](TMessageBoxForm& b) { b.close(); }, false},
      {"Escape on Нет",
       [](TMessageBoxForm& b) {
         b.CancelBtn->setFocus();
         Key(b, Qt::Key_Escape);
       },
       false},
  };
  for (const Case& c : cases) {
    seen = {};
    bool answer =
        Run([] { return AskQuestion(std::string("Таблица была изменена. Продолжать?"_cp), 14); },
            c.close);
    ASSERT_TRUE(seen.seen) << c.how;
    EXPECT_EQ(answer, c.answer) << c.how;
    EXPECT_EQ(seen.caption, "Внимание!");
    // Three buttons at 66, 151 and 235, with Нет visible between Да and Справка.
    EXPECT_EQ(seen.okLeft, 66);
    EXPECT_EQ(seen.cancelLeft, 151);
    EXPECT_EQ(seen.helpLeft, 235);
    EXPECT_TRUE(seen.cancelVisible);
    EXPECT_FALSE(box.isVisible()) << c.how;
  }
}

TEST_F(MessageBoxTest, SaveQuestionShowsFourButtonsInARowAndAnswersByHowItWasClosed) {
  struct Case {
    const char* how;
    std::function<void(TMessageBoxForm&)> close;
    TSaveAnswer answer;
  };
  const Case cases[] = {
      {"Enter", [](TMessageBoxForm& b) { Key(b, Qt::Key_Return); }, TSaveAnswer::Save},
      {"click Сохранить", [](TMessageBoxForm& b) { QTest::mouseClick(b.OkBtn, Qt::LeftButton); },
       TSaveAnswer::Save},
      {"click Не сохранять",
       [](TMessageBoxForm& b) { QTest::mouseClick(b.DiscardBtn, Qt::LeftButton); },
       TSaveAnswer::Discard},
      {"Space on Не сохранять",
       [](TMessageBoxForm& b) {
         b.DiscardBtn->setFocus();
         Key(b, Qt::Key_Space);
       },
       TSaveAnswer::Discard},
      {"click Отмена", [](TMessageBoxForm& b) { QTest::mouseClick(b.CancelBtn, Qt::LeftButton); },
       TSaveAnswer::Cancel},
      {"Escape", [](TMessageBoxForm& b) { Key(b, Qt::Key_Escape); }, TSaveAnswer::Cancel},
      {"close box", [](TMessageBoxForm& b) { b.close(); }, TSaveAnswer::Cancel},
  };
  for (const Case& c : cases) {
    seen = {};
    QStringList captions;
    int discardLeft = -1, width = -1;
    const TSaveAnswer answer =
        Run([] { return AskSaveQuestion(std::string("Сохранить оценки?"_cp), 38); },
            [&](TMessageBoxForm& b) {
              captions = {b.OkBtn->text(), b.DiscardBtn->text(), b.CancelBtn->text(),
                          b.HelpBtn->text()};
              // Discard is -1 when hidden, so a hidden Discard fails the ordering checks below.
              discardLeft = b.DiscardBtn->isVisible() ? b.DiscardBtn->x() : -1;
              width = b.width();
              c.close(b);
            });
    ASSERT_TRUE(seen.seen) << c.how;
    EXPECT_EQ(answer, c.answer) << c.how;
    EXPECT_EQ(captions, QStringList({"&Сохранить", "&Не сохранять", "&Отмена", "&Справка"}));
    EXPECT_TRUE(seen.okFocused);
    // Left to right with no overlap, inside the box.
    EXPECT_GE(seen.okLeft, 8);
    EXPECT_GT(discardLeft, seen.okLeft + 75);
    EXPECT_GT(seen.cancelLeft, discardLeft + 95);
    EXPECT_GT(seen.helpLeft, seen.cancelLeft + 75);
    EXPECT_LE(seen.helpLeft + 75, width - 8);
  }
  // The next ordinary question is itself again.
  seen = {};
  Run([] { return AskQuestion("q", 14); }, [](TMessageBoxForm& b) { Key(b, Qt::Key_Escape); });
  // After a save question, the next ordinary box is back to its design size and captions, Discard
  // is hidden again, and Нет is back at 151.
  EXPECT_EQ(box.size(), QSize(377, 92));
  EXPECT_EQ(box.OkBtn->text(), "&Да");
  EXPECT_EQ(box.CancelBtn->text(), "&Нет");
  EXPECT_FALSE(box.DiscardBtn->isVisible());
  EXPECT_EQ(seen.cancelLeft, 151);
}

TEST_F(MessageBoxTest, EscapeClosesAWarningThoughNoIsHidden) {
  Run(
      [] {
        ShowWarning("w", 16);
        return 0;
      },
      [](TMessageBoxForm& b) { Key(b, Qt::Key_Escape); });
  ASSERT_TRUE(seen.seen);
  EXPECT_FALSE(box.isVisible());
  // Even with Нет hidden, Escape closes the warning with ResultCancel.
  EXPECT_EQ(box.result(), TMessageBoxForm::ResultCancel);
}

TEST_F(MessageBoxTest, HelpOpensTheBoxTopicAndLeavesTheBoxOpen) {
  struct Case {
    const char* how;
    std::function<void(TMessageBoxForm&)> ask;
  };
  const Case cases[] = {
      {"F1", [](TMessageBoxForm& b) { Key(b, Qt::Key_F1); }},
      {"Справка", [](TMessageBoxForm& b) { QTest::mouseClick(b.HelpBtn, Qt::LeftButton); }},
  };
  for (const Case& c : cases) {
    help.commands.clear();
    seen = {};
    bool answer = Run([] { return AskQuestion("q", 12); },
                      [&](TMessageBoxForm& b) {
                        // F1 or the Справка button asks for the box's topic while the box stays
                        // open, so the following Return still answers yes.
                        c.ask(b);
                        seen.visibleAfterHelp = b.isVisible();
                        Key(b, Qt::Key_Return);
                      });
    EXPECT_TRUE(seen.visibleAfterHelp) << c.how;
    EXPECT_TRUE(answer) << c.how;
    EXPECT_EQ(help.commands, std::vector<std::string>{"topic 12"}) << c.how;
  }
}

TEST_F(MessageBoxTest, NothingCarriesOverFromOneBoxToTheNext) {
  Run([] { return AskQuestion("first", 5); }, [](TMessageBoxForm& b) { Key(b, Qt::Key_Escape); });
  seen = {};
  Run(
      [] {
        ShowError("second", 9);
        return 0;
      },
      [](TMessageBoxForm& b) { QTest::keyClick(b.OkBtn, Qt::Key_F1), Key(b, Qt::Key_Return); });
  EXPECT_FALSE(seen.cancelVisible);
  EXPECT_EQ(seen.text, "second");
  EXPECT_EQ(help.commands, std::vector<std::string>{"topic 9"});
}

// A text of two lines or less keeps the designed box; a longer one makes it
// taller, so the last line shows whole and the buttons stay below the text.
TEST_F(MessageBoxTest, LongTextMakesTheBoxTallerUntilItsLastLineShowsWhole) {
  std::string text;
  // Twelve copies of the phrase make a text far longer than the two lines the designed label
  // holds.
  for (int i = 0; i < 12; ++i) text += std::string("очень длинный текст "_cp);
  struct Case {
    std::string text;
    bool grows;
  };
  const Case cases[] = {{"short", false}, {text, true}, {"short again", false}};
  for (const Case& c : cases) {
    QRect label, ok;
    int needed = 0;
    QSize size;
    Run(
        [&] {
          ShowWarning(c.text, 1);
          return 0;
        },
        [&](TMessageBoxForm& b) {
          label = b.Label1->geometry();
          // heightForWidth gives the height the label needs to show all of its text at its current
          // width. The label must be at least that tall.
          needed = b.Label1->heightForWidth(label.width());
          ok = b.OkBtn->geometry();
          size = b.size();
          Key(b, Qt::Key_Return);
        });
    EXPECT_EQ(size.width(), 377);
    EXPECT_GE(label.height(), needed) << c.text;
    // The buttons must start below the label and end inside the box.
    EXPECT_GT(ok.top(), label.bottom()) << c.text;
    EXPECT_LE(ok.bottom(), size.height()) << c.text;
    if (c.grows) {
      EXPECT_GT(size.height(), 92);
    } else {
      EXPECT_EQ(size, QSize(377, 92)) << c.text;
      EXPECT_EQ(label, QRect(16, 14, 345, 33)) << c.text;
    }
  }
}

// Where yes would let something doubtful through, Enter answers no.
TEST_F(MessageBoxTest, CautiousQuestionHasNoAsItsDefault) {
  bool cancelFocused = false;
  const bool answer = Run([] { return AskCautiousQuestion("q", 105); },
                          [&](TMessageBoxForm& b) {
                            // Here Нет holds focus and is the default button, so Return answers
                            // no.
                            cancelFocused = b.focusWidget() == b.CancelBtn;
                            EXPECT_TRUE(b.CancelBtn->isDefault());
                            Key(b, Qt::Key_Return);
                          });
  EXPECT_TRUE(cancelFocused);
  EXPECT_FALSE(answer);
  EXPECT_TRUE(seen.cancelVisible);
  // An ordinary question after it defaults to yes again.
  seen = {};
  EXPECT_TRUE(
      Run([] { return AskQuestion("q", 14); }, [](TMessageBoxForm& b) { Key(b, Qt::Key_Return); }));
  // The cautious default must not carry over: the next ordinary question has Ok focused and
  // default again.
  EXPECT_TRUE(seen.okFocused);
  EXPECT_TRUE(box.OkBtn->isDefault());
}

}  // namespace
}  // namespace kadrotch::ui
