/*
 * Drives the editor settings dialog, which shows the editor path and a spin box for MinSIncluding,
 * and saves both to the INI file named when the form is built. The editor chooser is replaced by
 * lambdas, so each test decides what the browse button returns. A chosen path is only shown in the
 * label until OK writes it, while Escape leaves the file byte for byte as it was.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <memory>

#include "report/Editor.h"
#include "report/EditorSettingsDialog.h"
#include "russian/Cp1251.h"
#include "shell/AppState.h"
#include "shell/FakeHelp.h"
#include "shell/IniFile.h"
#include "shell/ScreenText.h"
#include "support/FakeMessages.h"
#include "support/TestSupport.h"

namespace kadrotch::ui {
namespace {

namespace fs = std::filesystem;

class EditorSettingsForm_ : public ::testing::Test {
 protected:
  // Each test gets its own INI path in a fresh temporary folder, so no settings from another test
  // or from the real run are read.
  void SetUp() override {
    saved_ = test::TestRun().Paths.EditorIniFile;
    test::TestRun().Paths.EditorIniFile = dir / "editor.ini";
  }
  void TearDown() override {
    // Restores the chooser and the shared path, since both are global and outlive this fixture.
    SetEditorChooser(nullptr);
    test::TestRun().Paths.EditorIniFile = saved_;
  }
  void ShowDialog() {
    form = std::make_unique<TEditorSettingsForm>(test::TestRun().Paths.EditorIniFile);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  }

  test::TTempDir dir;
  test::TFakeMessages messages;
  test::TFakeHelp help;
  std::unique_ptr<TEditorSettingsForm> form;

 private:
  fs::path saved_;
};

TEST_F(EditorSettingsForm_, ShowsTheDefaultsAndOkWritesBothKeys) {
  ShowDialog();
  EXPECT_EQ(form->windowTitle(), QString::fromUtf8("Настройка связей / параметров компиляции"));
  EXPECT_EQ(form->HintStaticText->text(), "xdg-open");
  EXPECT_EQ(form->SSpinEdit->value(), 4);
  EXPECT_EQ(form->SSpinEdit->minimum(), 1);
  EXPECT_EQ(form->SSpinEdit->maximum(), 32);
  EXPECT_EQ(form->OkBtn->text(), QString::fromUtf8("О&к"));
  EXPECT_EQ(form->SetBtn->text(), QString::fromUtf8("&Настроить"));
  EXPECT_EQ(form->SSpinEdit->toolTip(),
            QString::fromUtf8("По умолчанию 4. НЕ МЕНЯТЬ БЕЗ НЕОБХОДИМОСТИ! "));
  // The defaults shown above come from no file at all.
  ASSERT_FALSE(fs::exists(test::TestRun().Paths.EditorIniFile));

  // OK writes both keys even though nothing was changed, which creates the file.
  QTest::mouseClick(form->OkBtn, Qt::LeftButton);
  EXPECT_EQ(form->result(), QDialog::Accepted);
  ASSERT_TRUE(fs::exists(test::TestRun().Paths.EditorIniFile));
  EXPECT_EQ(ReadEditorPath(test::TestRun().Paths.EditorIniFile), "xdg-open");
  EXPECT_EQ(TIniSection(test::TestRun().Paths.EditorIniFile, "EditorPath")
                .ReadStr("MinSIncluding", "none"),
            "4");
}

TEST_F(EditorSettingsForm_, AChosenEditorIsSavedOnlyByOk) {
  WriteEditorSettings(test::TestRun().Paths.EditorIniFile, "/usr/bin/old", 6);
  const std::string before = test::ReadBytes(test::TestRun().Paths.EditorIniFile);
  // A folder name with blanks and Cyrillic letters, all of which Windows-1251 can hold.
  const fs::path chosen = dir / "новый редактор" / "writer";
  fs::path startedAt;
  SetEditorChooser([&](QWidget*, const fs::path& current) {
    startedAt = current;
    return std::optional<fs::path>(chosen);
  });

  ShowDialog();
  EXPECT_EQ(form->SSpinEdit->value(), 6);
  QTest::mouseClick(form->SetBtn, Qt::LeftButton);
  // The chooser is started at the path read from the file.
  EXPECT_EQ(startedAt, fs::path("/usr/bin/old"));
  EXPECT_EQ(form->HintStaticText->text(), QString::fromStdString(chosen.string()));
  QTest::keyClick(form->SSpinEdit, Qt::Key_Escape);
  EXPECT_EQ(form->result(), QDialog::Rejected);
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(test::ReadBytes(test::TestRun().Paths.EditorIniFile), before)
      << "Escape writes nothing";

  ShowDialog();
  // The chosen path was never saved, so the new form shows the old one again.
  EXPECT_EQ(form->HintStaticText->text(), "/usr/bin/old");
  QTest::mouseClick(form->SetBtn, Qt::LeftButton);
  form->SSpinEdit->setValue(9);
  QTest::mouseClick(form->OkBtn, Qt::LeftButton);
  // The path is stored as Windows-1251 text, and PathFromText turns it back into the same path.
  EXPECT_EQ(ReadEditorPath(test::TestRun().Paths.EditorIniFile), PathText(chosen));
  EXPECT_EQ(PathFromText(ReadEditorPath(test::TestRun().Paths.EditorIniFile)), chosen);
  EXPECT_EQ(ReadMinSIncluding(test::TestRun().Paths.EditorIniFile), 9);
  EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(EditorSettingsForm_, CancellingTheChoiceKeepsThePathAndF1Helps) {
  // An empty optional stands for a cancelled choice; the label keeps the default.
  SetEditorChooser([](QWidget*, const fs::path&) { return std::optional<fs::path>(); });
  ShowDialog();
  QTest::mouseClick(form->SetBtn, Qt::LeftButton);
  EXPECT_EQ(form->HintStaticText->text(), "xdg-open");
  QTest::keyClick(form->SSpinEdit, Qt::Key_F1);
  // F1 opens help and leaves the dialog open.
  EXPECT_EQ(help.commands, std::vector<std::string>{"topic 101"});
  EXPECT_TRUE(form->isVisible());
}

TEST_F(EditorSettingsForm_, APathOutsideWindows1251IsRefused) {
  // Characters that Windows-1251 cannot hold, so this path cannot be stored in the INI file.
  SetEditorChooser(
      [this](QWidget*, const fs::path&) { return std::optional<fs::path>(dir / "漢字"); });
  ShowDialog();
  QTest::mouseClick(form->SetBtn, Qt::LeftButton);
  EXPECT_EQ(form->HintStaticText->text(), "xdg-open");
  // Exactly one message box appears, carrying the dialog's help context, and the label stays
  // unchanged.
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].helpContext, 101);
}

}  // namespace
}  // namespace kadrotch::ui
