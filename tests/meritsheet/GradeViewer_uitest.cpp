/*
 * Tests the grade viewer dialog, which shows one read-only memo per grade, the four stacked in
 * grade order under a label naming the grade's meaning. The fixture points the forms settings file
 * into a temporary directory. Open builds a fresh form on each call, fills the memos from kTexts,
 * shows it and activates it, and the tests then drive it with real key and mouse events. The tests
 * cover the layout, the yellow highlight of the focused memo, how Enter, double click and Escape
 * end the dialog, the popup menu, help, and how the size is kept in the settings file between
 * uses.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <memory>

#include "meritsheet/GradeViewer.h"
#include "shell/AppState.h"
#include "shell/FakeHelp.h"
#include "shell/Placement.h"
#include "support/TestSupport.h"
#include "support/UiWait.h"

namespace kadrotch::ui {
namespace {

// One text per grade, indexed by grade minus one, so the clipboard and selection checks can
// compare against the memo that was acted on.
const QString kTexts[] = {QStringLiteral("Всегда доводит дело до конца."),
                          QStringLiteral("Обычно доводит дело до конца."),
                          QStringLiteral("Иногда бросает начатое."),
                          QStringLiteral("Редко доводит дело до конца.")};

class GradeViewerTest : public testing::Test {
 protected:
  void SetUp() override { test::TestRun().Paths.FormsIniFile = dir / "forms.ini"; }
  void TearDown() override {
    // A popup menu still shown by a test is hidden while its form still exists, before the
    // unique_ptr destroys the form.
    if (form) form->HelpPMenu->hide();
    form.reset();
  }

  TGradeViewerForm& Open() {
    // Assigning to the unique_ptr destroys any form an earlier Open made, so a reference returned
    // by that earlier call must not be used after the next Open.
    form = std::make_unique<TGradeViewerForm>(test::TestRun().Paths.FormsIniFile);
    form->setWindowTitle(QStringLiteral("Исполнительность"));
    for (int g = 1; g <= 4; ++g) form->Memo(g)->setPlainText(kTexts[g - 1]);
    form->show();
    EXPECT_TRUE(test::ActivateNow(form.get()));
    return *form;
  }
  // The point (10, 8) falls inside the viewport's first text line, so the press lands on the memo
  // itself.
  void RightClick(QPlainTextEdit* memo) {
    QTest::mouseClick(memo->viewport(), Qt::RightButton, {}, QPoint(10, 8));
  }

  test::TTempDir dir;
  test::TFakeHelp help;
  std::unique_ptr<TGradeViewerForm> form;
};

TEST_F(GradeViewerTest, MemosFillTheClientAreaInGradeOrderUnderTheirMeanings) {
  TGradeViewerForm& f = Open();
  const char* meanings[] = {"1 — «Отлично»", "2 — «Хорошо»", "3 — «Посредственно»", "4 — «Плохо»"};
  // All labels are taken to share the first label's height, and each memo starts right below its
  // label.
  const int label = f.GradeLabels[0]->height();
  ASSERT_GT(label, 0);
  // Each slot is a quarter of the client height, rounded down: 163 gives 40, 165 gives 41 and 200
  // gives 50. With slot 50 and a label 17 high, memo 2 would sit at y = 67 and be 33 high.
  for (const auto& [height, slot] : {std::pair{163, 40}, {165, 41}, {200, 50}}) {
    f.resize(327, height);
    for (int g = 1; g <= 4; ++g) {
      SCOPED_TRACE(g);
      EXPECT_EQ(f.GradeLabels[size_t(g - 1)]->text(), QString::fromUtf8(meanings[g - 1]));
      EXPECT_EQ(f.GradeLabels[size_t(g - 1)]->y(), (g - 1) * slot);
      EXPECT_EQ(f.Memo(g)->geometry(), QRect(0, (g - 1) * slot + label, 327, slot - label));
    }
  }
  for (int g = 1; g <= 4; ++g) {
    EXPECT_EQ(f.Memo(g)->objectName(), QStringLiteral("Memo%1").arg(g));
    EXPECT_TRUE(f.Memo(g)->isReadOnly());
  }
}

TEST_F(GradeViewerTest, WithoutASheetMemo1TakesTheFocusAndTheFocusedMemoIsYellow) {
  TGradeViewerForm& f = Open();
  // The palette's default Base colour, which a memo must get back once the focus leaves it.
  const QColor base = QApplication::palette(f.Memo1).color(QPalette::Base);
  EXPECT_TRUE(f.Memo1->hasFocus());
  EXPECT_EQ(f.Memo1->palette().color(QPalette::Base), QColor(Qt::yellow));
  QTest::keyClick(f.Memo1, Qt::Key_Tab);
  EXPECT_TRUE(f.Memo2->hasFocus());
  EXPECT_EQ(f.CurrentMemo, "Memo2");
  EXPECT_EQ(f.Memo2->palette().color(QPalette::Base), QColor(Qt::yellow));
  EXPECT_EQ(f.Memo1->palette().color(QPalette::Base), base);
}

TEST_F(GradeViewerTest, EnterOrDoubleClickPicksTheMemosGradeAndEscapeCancels) {
  // Accepting hides the dialog, so each grade gets its own freshly opened form.
  for (int g = 1; g <= 4; ++g) {
    SCOPED_TRACE(g);
    TGradeViewerForm& f = Open();
    ASSERT_TRUE(test::GiveFocus(f.Memo(g), Qt::OtherFocusReason));
    QTest::keyClick(f.Memo(g), Qt::Key_Return);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(f.ChosenGrade, g);
    EXPECT_FALSE(f.isVisible());
  }
  TGradeViewerForm& f = Open();
  // The double click needs no focus given beforehand: the pressed memo decides the grade, here 3.
  QTest::mouseDClick(f.Memo3->viewport(), Qt::LeftButton, {}, QPoint(10, 8));
  EXPECT_EQ(f.result(), QDialog::Accepted);
  EXPECT_EQ(f.ChosenGrade, 3);

  TGradeViewerForm& g = Open();
  QTest::keyClick(g.Memo2, Qt::Key_Escape);
  EXPECT_EQ(g.result(), QDialog::Rejected);
  EXPECT_FALSE(g.isVisible());
}

TEST_F(GradeViewerTest, PopupMenuSelectsAndCopiesThePressedMemo) {
  TGradeViewerForm& f = Open();
  // The clipboard starts empty, so the final check can only pass through the Copy action.
  QApplication::clipboard()->clear();
  RightClick(f.Memo3);
  EXPECT_TRUE(f.HelpPMenu->isVisible());
  // Nothing is selected yet, so Copy starts disabled; the menu is rebuilt on each right click.
  EXPECT_FALSE(f.CopyMenuItem->isEnabled());
  EXPECT_EQ(f.CurrentMemo, "Memo3");
  // The menu keeps the memo yellow: it was not left.
  EXPECT_EQ(f.Memo3->palette().color(QPalette::Base), QColor(Qt::yellow));
  f.SelectAllMenuItem->trigger();
  f.HelpPMenu->hide();
  RightClick(f.Memo3);
  EXPECT_TRUE(f.CopyMenuItem->isEnabled());
  f.CopyMenuItem->trigger();
  f.HelpPMenu->hide();
  EXPECT_EQ(QApplication::clipboard()->text(), kTexts[2]);

  const QStringList captions = [&] {
    QStringList out;
    for (QAction* a : f.HelpPMenu->actions()) out << (a->isSeparator() ? "-" : a->text());
    return out;
  }();
  EXPECT_EQ(captions, (QStringList{"Выделить в&сё", "&Копировать", "-", "&Справка"}));
  EXPECT_EQ(f.SelectAllMenuItem->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_A));
  EXPECT_EQ(f.CopyMenuItem->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
}

TEST_F(GradeViewerTest, KeyboardSelectsAndF1OpensItsHelp) {
  TGradeViewerForm& f = Open();
  ASSERT_TRUE(test::GiveFocus(f.Memo4, Qt::OtherFocusReason));
  QTest::keyClick(f.Memo4, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(f.Memo4->textCursor().selectedText(), kTexts[3]);
  // F1 and the menu's Help item each send the same help topic, and neither closes the form.
  QTest::keyClick(f.Memo4, Qt::Key_F1);
  f.HelpMenuItem->trigger();
  EXPECT_EQ(help.commands, (std::vector<std::string>{"topic 111", "topic 111"}));
  EXPECT_TRUE(f.isVisible());
}

TEST_F(GradeViewerTest, SizeIsKeptBetweenUses) {
  TGradeViewerForm& f = Open();
  // With no saved settings the form opens at its designed 360 by 260.
  EXPECT_EQ(f.size(), QSize(360, 260));
  f.resize(420, 260);
  // Destroying the form writes its size under the "EvalForm" key, which RestoreFormSize then reads
  // back with 0, 0 as the fallback.
  form.reset();
  EXPECT_EQ(RestoreFormSize(test::TestRun().Paths.FormsIniFile, "EvalForm", 0, 0),
            (TFormSize{420, 260}));
  EXPECT_EQ(Open().size(), QSize(420, 260));
}

}  // namespace
}  // namespace kadrotch::ui
