/*
 * Exercises the document-kind dialog through real clicks and keys, with the report compiler
 * replaced by a recorder so each compile shows up as a template name and a marks flag. Each test
 * rebuilds the form through ShowDialog, so anything that survives between openings must live in
 * the fixture's particulars, which the form changes only when a document button is pressed. The
 * Compile hook wires the form to the real assessment compiler, which reaches the recorder
 * installed by SetUp. The last test is the exception: there the real compiler writes an RTF file,
 * and a faked program starter catches the file that gets opened.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>
#include <tuple>

#include "meritsheet/SheetAssessment.h"
#include "report/DocumentCommands.h"
#include "report/DocumentKindDialog.h"
#include "report/Editor.h"
#include "report/Report.h"
#include "shell/AppState.h"
#include "shell/FakeHelp.h"
#include "shell/IniFile.h"
#include "support/FakeMessages.h"
#include "support/TestSupport.h"

namespace kadrotch::ui {
namespace {

namespace fs = std::filesystem;
using test::W;

struct TCompiled {
  std::string name;
  bool marks;
  bool operator==(const TCompiled&) const = default;
};

class DocumentKindForm_ : public ::testing::Test {
 protected:
  void SetUp() override {
    particulars.Recommendations = true;
    particulars.Participation = true;
    // The recorder also checks by address that the compiler is handed the fixture's own sheet
    // object, and it answers success so the dialog closes as it would after a good compile.
    SetReportCompiler([this](const std::string& name, bool marks, const TStringMatrix& s) {
      compiled.push_back({name, marks});
      EXPECT_EQ(&s, &sheet);
      return true;
    });
  }
  // Cleared so the recorder, which captures this fixture, cannot be called once the fixture is
  // destroyed.
  void TearDown() override { SetReportCompiler(nullptr); }
  // The filled mode as "&Отзыв" opens it, or the blank mode of "&Бланк".
  void ShowDialog(bool review = true) {
    form = std::make_unique<TDocumentKindForm>(sheet, particulars);
    // What the merit sheet hands it: its own assessment compiled.
    form->Compile = [this](const std::string& name, bool marks) {
      return CompileAssessmentDocument(
          test::TestRun(),
          SheetAssessment(sheet, test::TestRun().Table, particulars.Worker.JobGroup, particulars),
          name, marks);
    };
    // Blank mode is modelled by disabling the duties group and the Review button before showing;
    // the form itself is built the same way in both modes.
    form->EvRadioGroup->setEnabled(review);
    form->ReviewBtn->setEnabled(review);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  }

  TStringMatrix sheet{6, 2};
  std::vector<TCompiled> compiled;
  test::TFakeMessages messages;
  test::TFakeHelp help;
  TParticulars particulars;
  std::unique_ptr<TDocumentKindForm> form;
};

TEST_F(DocumentKindForm_, TheTemplateNameFollowsTheDocumentAndItsParts) {
  ShowDialog();
  EXPECT_TRUE(form->EvItems[0]->isChecked());
  EXPECT_TRUE(form->RecCheckBox->isChecked());
  EXPECT_TRUE(form->UchCheckBox->isChecked());
  form->RecCheckBox->setChecked(false);
  form->UchCheckBox->setChecked(false);
  QTest::mouseClick(form->ReviewBtn, Qt::LeftButton);
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_FALSE(particulars.Recommendations);
  EXPECT_FALSE(particulars.Participation);
  // The first duties item, index 0, is stored as number 1 with its text; in these tests the stored
  // number is the item index plus one (index 2 gives 3 further down).
  EXPECT_EQ(particulars.Duties, (TDuties{1, W("выполнены полностью")}));

  ShowDialog();
  EXPECT_FALSE(form->RecCheckBox->isChecked()) << "the parts are kept between openings";
  form->RecCheckBox->setChecked(true);
  form->UchCheckBox->setChecked(true);
  QTest::mouseClick(form->EvListBtn, Qt::LeftButton);

  ShowDialog();
  form->UchCheckBox->setChecked(false);
  QTest::mouseClick(form->ReviewBtn, Qt::LeftButton);
  ShowDialog();
  form->RecCheckBox->setChecked(false);
  form->UchCheckBox->setChecked(true);
  QTest::mouseClick(form->EvListBtn, Qt::LeftButton);

  // Traced: Review with both parts off gives "o"; the list with both on gives "lst_full"; Review
  // with recommendations only gives "o_rec"; the list with participation only gives "lst_uch".
  // Every call is marked, since the review mode is enabled.
  EXPECT_EQ(compiled, (std::vector<TCompiled>{
                          {"o", true}, {"lst_full", true}, {"o_rec", true}, {"lst_uch", true}}));
}

TEST_F(DocumentKindForm_, TheBlankFormHasNoMarksAndItsOwnHelp) {
  particulars.Duties = {2, W("выполнены не полностью")};
  // Stored duties number 2 selects item index 1 when the form opens, even with the duties group
  // disabled.
  ShowDialog(false);
  EXPECT_FALSE(form->EvRadioGroup->isEnabled());
  EXPECT_FALSE(form->ReviewBtn->isEnabled());
  EXPECT_TRUE(form->EvItems[1]->isChecked());
  QTest::keyClick(form->EvListBtn, Qt::Key_F1);
  form->UchCheckBox->setChecked(false);
  // With only recommendations kept, the blank list compiles "lst_rec" without marks, and the
  // stored duties stay as they were.
  QTest::mouseClick(form->EvListBtn, Qt::LeftButton);
  EXPECT_EQ(compiled, (std::vector<TCompiled>{{"lst_rec", false}}));
  EXPECT_EQ(particulars.Duties, (TDuties{2, W("выполнены не полностью")}));

  ShowDialog(true);
  QTest::mouseClick(form->HelpBtn, Qt::LeftButton);
  // F1 in blank mode and the Help button in review mode each send their own topic, in that order.
  EXPECT_EQ(help.commands, (std::vector<std::string>{"topic 110", "topic 106"}));
}

TEST_F(DocumentKindForm_, TheDutiesChoiceIsKeptForTheNextOpening) {
  ShowDialog();
  form->EvItems[2]->setChecked(true);
  QTest::mouseClick(form->ReviewBtn, Qt::LeftButton);
  EXPECT_EQ(particulars.Duties, (TDuties{3, W("не выполнены")}));
  ShowDialog();
  EXPECT_TRUE(form->EvItems[2]->isChecked());
}

TEST_F(DocumentKindForm_, CancelAndEscapeChangeNothing) {
  ShowDialog();
  form->EvItems[2]->setChecked(true);
  form->RecCheckBox->setChecked(false);
  // Close, and Escape below, must leave particulars untouched: duties stay default-constructed and
  // both parts keep the true values SetUp gave them.
  QTest::mouseClick(form->CloseBtn, Qt::LeftButton);
  EXPECT_EQ(form->result(), QDialog::Rejected);
  ShowDialog();
  form->UchCheckBox->setChecked(false);
  QTest::keyClick(form->EvListBtn, Qt::Key_Escape);
  EXPECT_FALSE(form->isVisible());
  EXPECT_TRUE(compiled.empty());
  EXPECT_EQ(particulars.Duties, TDuties{});
  EXPECT_TRUE(particulars.Recommendations);
  EXPECT_TRUE(particulars.Participation);
}

TEST_F(DocumentKindForm_, AReviewIsCompiledAndOpened) {
  // The real compiler runs here, so every path it uses is saved first and then pointed into a
  // temporary folder.
  SetReportCompiler(nullptr);
  test::TTempDir dir;
  const auto saved =
      std::make_tuple(test::TestRun().Paths.PatternsDir, test::TestRun().Paths.ReportFile,
                      test::TestRun().Paths.EditorIniFile, test::TestRun().Paths.ArchiveDir);
  test::TestRun().Paths.PatternsDir = dir.path();
  test::TestRun().Paths.ReportFile = dir / "report.rtf";
  test::TestRun().Paths.EditorIniFile = dir / "editor.ini";
  test::TestRun().Paths.ArchiveDir = dir / "ARCHIVE";
  fs::create_directory(test::TestRun().Paths.ArchiveDir);
  std::vector<fs::path> opened;
  // Records the file the application would open, without starting any program.
  SetProgramStarter([&](const fs::path&, const fs::path& file) {
    opened.push_back(file);
    return TStartResult::Started;
  });
  // A one-line template whose placeholder the compiler replaces with the chosen duties text.
  test::WriteBytes(dir / "o.rtf", "{\\rtf1 EVAL_TEXT_HERE}");

  ShowDialog();
  form->RecCheckBox->setChecked(false);
  form->UchCheckBox->setChecked(false);
  form->EvItems[1]->setChecked(true);
  QTest::mouseClick(form->ReviewBtn, Qt::LeftButton);
  const std::string report = test::ReadBytes(dir / "report.rtf");
  const fs::path archived = test::TestRun().LastDocument;

  // Paths and starter are restored before the checks, so a failing expectation does not leave them
  // pointing into the removed temporary folder.
  SetProgramStarter(nullptr);
  std::tie(test::TestRun().Paths.PatternsDir, test::TestRun().Paths.ReportFile,
           test::TestRun().Paths.EditorIniFile, test::TestRun().Paths.ArchiveDir) = saved;
  // Item index 1 puts the second duties text, RTF-encoded, where the placeholder stood.
  EXPECT_EQ(report, "{\\rtf1 " + EncodeRtfText(W("выполнены не полностью")) + "}");
  // The archived copy is opened, so what is edited there stays with it.
  EXPECT_EQ(archived.parent_path(), dir / "ARCHIVE");
  EXPECT_EQ(test::ReadBytes(archived), report);
  EXPECT_EQ(opened, std::vector<fs::path>{archived});
  EXPECT_TRUE(messages.boxes.empty());
}

}  // namespace
}  // namespace kadrotch::ui
