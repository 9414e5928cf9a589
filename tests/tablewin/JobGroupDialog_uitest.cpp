/*
 * UI tests for TJobGroupForm, which takes a new group name in one line edit above a button panel.
 * Each test builds the dialog from the run's forms file. It then checks the dialog's keys,
 * character filter and size rules against the help commands and message boxes the fixture records.
 */
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>

#include "tablewin/JobGroupDialog.h"
#include "tablewin/TableFixture.h"

namespace kadrotch::ui {
namespace {

class JobGroupForm_ : public test::TableWindowTest {
 protected:
  void ShowDialog() {
    // Each call destroys the previous dialog and builds a fresh one from the same forms file.
    // WidthIsKept uses this to see what one instance leaves for the next.
    dialog = std::make_unique<TJobGroupForm>(test::TestRun().Paths.FormsIniFile);
    dialog->show();
    ASSERT_TRUE(test::ActivateNow(dialog.get()));
  }
  std::unique_ptr<TJobGroupForm> dialog;
};

TEST_F(JobGroupForm_, HeightStaysFixedOnResize) {
  ShowDialog();
  // The dialog is only as tall as the edit plus the 32 px panel, so a resize changes the width
  // alone.
  const int height = dialog->NewHeaderEdit->height() + dialog->ButtonsPanel->height();
  EXPECT_EQ(dialog->ButtonsPanel->height(), 32);
  EXPECT_EQ(dialog->height(), height);
  dialog->resize(520, 300);
  QApplication::processEvents();
  EXPECT_EQ(dialog->width(), 520);
  EXPECT_EQ(dialog->height(), height);
  EXPECT_EQ(dialog->NewHeaderEdit->width(), 520);
}

TEST_F(JobGroupForm_, EnterConfirmsAnyName) {
  ShowDialog();
  EXPECT_TRUE(dialog->NewHeaderEdit->hasFocus());
  QTest::keyClicks(dialog->NewHeaderEdit, "Drivers");
  QTest::keyClick(dialog->NewHeaderEdit, Qt::Key_Return);
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(dialog->NewHeaderEdit->text(), "Drivers");
  ShowDialog();
  QTest::keyClick(dialog->NewHeaderEdit, Qt::Key_Return);  // empty: handed on unchecked
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(JobGroupForm_, EscapeCancelsAndF1Helps) {
  ShowDialog();
  QTest::keyClick(dialog->NewHeaderEdit, Qt::Key_F1);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(help.commands, std::vector<std::string>{"topic 109"});
  QTest::keyClick(dialog->NewHeaderEdit, Qt::Key_Escape);
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
  EXPECT_FALSE(dialog->isVisible());
}

TEST_F(JobGroupForm_, RefusesCharactersOutsideWindows1251) {
  ShowDialog();
  dialog->NewHeaderEdit->insert(QString::fromUtf8("Кассиры"));
  // The character outside Windows-1251 is dropped, and the Cyrillic text already inserted stays.
  dialog->NewHeaderEdit->insert(QString::fromUtf8("漢"));
  EXPECT_EQ(dialog->NewHeaderEdit->text(), QString::fromUtf8("Кассиры"));
}

TEST_F(JobGroupForm_, WidthIsKept) {
  ShowDialog();
  dialog->resize(450, 10);
  QApplication::processEvents();
  dialog.reset();
  ShowDialog();
  EXPECT_EQ(dialog->width(), 450);
}

}  // namespace
}  // namespace kadrotch::ui
