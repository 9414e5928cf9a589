// The road of a review through the real windows: the main menu creates the
// sheet, the person dialog enters the employee and the superior, the period
// dialog the dates, every quality is graded by each of the three ways, and
// the review check lets the document kind dialog open.
#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "meritsheet/GradeViewer.h"
#include "meritsheet/SheetFixture.h"
#include "russian/CyrillicText.h"
#include "shell/MainWindow.h"
#include "shell/ScreenText.h"
#include "support/DataDialogs.h"

namespace kadrotch::ui {
namespace {

using test::U;
using test::W;
using test::WithModal;

// The sheet's buttons are pressed with click(): a modal dialog opened from
// inside a simulated mouse release would find the mouse still held by the button.
class MeritSheetRoad : public testing::Test {
 protected:
  void SetUp() override {
    BuildCyrillicTables();  // the inflection of the person dialog needs them
    InitApplicationState(test::TestRun(), dir.path());
    test::TestRun().Paths.FormsIniFile = dir / "forms.ini";
    test::WriteBytes(dir / "sheet.tbl", test::SheetTableText());
    ASSERT_TRUE(test::TestRun().Table.ReadFile(dir / "sheet.tbl").Ok());
    previousOpener_ = SetDocumentKindOpener(
        [this](QWidget*, bool review, const QString&) { opened.push_back(review); });
    RegisterMeritSheetCommands(test::TestRun(), hooks_);
    main_ = std::make_unique<TMainForm>(test::TestRun(), hooks_);
    main_->resize(900, 600);
    main_->show();
    ASSERT_TRUE(test::ActivateNow(main_.get()));
    // Start-up without a main table has had its say.
    messages.boxes.clear();
  }
  std::string Boxes() const {
    std::string out;
    for (const auto& box : messages.boxes)
      out += std::to_string(box.helpContext) + " " + U(box.text) + "\n";
    return out;
  }
  void TearDown() override {
    main_.reset();
    SetDocumentKindOpener(std::move(previousOpener_));
  }

  test::TTempDir dir;
  test::TFakeMessages messages;
  test::TFakeHelp help;
  std::vector<bool> opened;
  TMainFormHooks hooks_;
  std::unique_ptr<TMainForm> main_;

 private:
  TDocumentKindOpener previousOpener_;
};

TEST_F(MeritSheetRoad, EmployeeSuperiorPeriodGradesAndTheReviewCheckPasses) {
  main_->MeritSheetMMenuClick();
  main_->CreateMSheetMMenu->trigger();
  TMeritSheetForm* sheet = ActiveMeritSheet(main_->Frame());
  ASSERT_NE(sheet, nullptr);
  TStringGrid* grid = sheet->PropStringGrid;

  // 1. The employee: a man of "Группа 1".
  EXPECT_TRUE(WithModal(
      "InputNameForm", [&] { sheet->NameBtn->click(); },
      [](QWidget* m) {
        test::EnterPerson(m, {"Иванов", "Пётр", "Сергеевич", "инженер", 0, 0});
      }));
  EXPECT_TRUE(messages.boxes.empty()) << Boxes();
  EXPECT_EQ(U(sheet->Particulars().Worker.Nominative.Surname), "Иванов");
  EXPECT_EQ(U(sheet->Particulars().Worker.Accusative.Surname), "Иванова");
  EXPECT_EQ(sheet->Particulars().Worker.JobGroup, 0);
  EXPECT_TRUE(sheet->BossBtn->isEnabled());
  EXPECT_FALSE(sheet->DateBtn->isEnabled());
  ASSERT_EQ(grid->RowCount(), 4);
  EXPECT_EQ(grid->Cell(0, 1) + grid->Cell(0, 2) + grid->Cell(0, 3), "256");

  // 2. The superior.
  EXPECT_TRUE(WithModal(
      "InputNameForm", [&] { sheet->BossBtn->click(); },
      [](QWidget* m) {
        test::EnterPerson(m, {"Петрова", "Анна", "Ивановна", "начальник отдела", 1, 1});
      }));
  EXPECT_TRUE(messages.boxes.empty()) << Boxes();
  EXPECT_EQ(U(sheet->Particulars().Boss.Nominative.Surname), "Петрова");
  EXPECT_TRUE(sheet->DateBtn->isEnabled());
  EXPECT_FALSE(sheet->BlankBtn->isEnabled());

  // Still no grading before the period.
  QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, grid->CellRect(2, 1).center());
  EXPECT_EQ(grid->Cell(2, 1), "N");

  // 3. The period.
  EXPECT_TRUE(WithModal(
      "PeriodForm", [&] { sheet->DateBtn->click(); },
      [](QWidget* m) { test::EnterPeriod(m, "01/01/2025", "31/12/2025", "15/01/2026"); }));
  EXPECT_TRUE(messages.boxes.empty()) << Boxes();
  EXPECT_EQ(sheet->Particulars().PeriodEnd.Year.str(), "2025");
  EXPECT_TRUE(sheet->BlankBtn->isEnabled());
  EXPECT_TRUE(sheet->ReviewBtn->isEnabled());

  // 4. Grades: the right button, Enter, and the viewer on Space.
  QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, grid->CellRect(3, 1).center());
  ASSERT_TRUE(test::GiveFocus(grid, Qt::OtherFocusReason));
  grid->SetCurrentCell(2, 2);
  QTest::keyClick(grid, Qt::Key_Return);
  // Review too early: the third quality is ungraded.
  QTest::mouseClick(sheet->ReviewBtn, Qt::LeftButton);
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].helpContext, 19);
  EXPECT_EQ(grid->Row(), 3);
  EXPECT_TRUE(opened.empty());
  grid->SetCurrentCell(5, 3);
  EXPECT_TRUE(WithModal(
      "EvalForm", [&] { QTest::keyClick(grid, Qt::Key_Space); },
      [](QWidget* m) {
        auto* eval = qobject_cast<TGradeViewerForm*>(m);
        ASSERT_NE(eval, nullptr);
        EXPECT_EQ(U(FromScreen(eval->windowTitle())), "Качество 6");
        QTest::keyClick(eval->focusWidget(), Qt::Key_Return);
      }));

  // 5. The review check passes and hands over to the document kind dialog.
  QTest::mouseClick(sheet->ReviewBtn, Qt::LeftButton);
  EXPECT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(opened, (std::vector<bool>{true}));
  EXPECT_EQ(U(sheet->GradeDescriptions()),
            U(test::Description(2, 2) + " " + test::Description(5, 1) + " " +
              test::Description(6, 4) + " "));
}

}  // namespace
}  // namespace kadrotch::ui
