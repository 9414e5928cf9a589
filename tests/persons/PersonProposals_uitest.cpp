// The person dialog's accusative proposals follow every change of the name
// and of the sex, and never overwrite what the user typed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <memory>

#include "meritsheet/MeritSheetWindow.h"
#include "persons/PersonDialog.h"
#include "shell/AppState.h"
#include "support/TestSupport.h"
#include "support/UiWait.h"

namespace kadrotch::ui {
namespace {

using test::W;

class PersonProposalsTest : public testing::Test {
 protected:
  void SetUp() override {
    test::TestRun().Table = TQualitiesTable();
    sheet = std::make_unique<TMeritSheetForm>(test::TestRun());
  }
  void TearDown() override {
    form.reset();
    sheet.reset();
  }

  void Open() {
    form = std::make_unique<TPersonForm>(*sheet, sheet.get());
    form->show();
    ASSERT_TRUE(test::ActivateNow(form.get()));
  }

  // Enters a field with the mouse and types at its end, or over its text when asked;
  // every character as a key press of a Russian keyboard layout.
  static void Type(QLineEdit* edit, const QString& text, bool replace = false) {
    ASSERT_TRUE(test::ClickInto(edit));
    QTest::keyClick(edit, Qt::Key_End);
    if (replace) QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    test::TypeKeys(edit, text);
  }
  void ChooseSex(int sex) { QTest::mouseClick(form->SexButtons->button(sex), Qt::LeftButton); }
  QStringList Accusatives() const {
    return {form->WEdit1->text(), form->WEdit2->text(), form->WEdit3->text()};
  }

  std::unique_ptr<TMeritSheetForm> sheet;
  std::unique_ptr<TPersonForm> form;
  test::TTempDir dir;
};

TEST_F(PersonProposalsTest, AWomansPatronymicChoosesHerAndTheProposalsFollowTheSex) {
  Open();
  ASSERT_EQ(form->SexIndex(), 0);  // "Мужчина" comes preselected
  Type(form->IEdit1, "Ковальчук");
  Type(form->IEdit2, "Любовь");
  EXPECT_EQ(Accusatives(), (QStringList{"Ковальчука", "Любовя", ""}));
  // The typed patronymic tells a woman and chooses her.
  Type(form->IEdit3, "Ильинична");
  EXPECT_EQ(form->SexIndex(), 1);
  EXPECT_EQ(Accusatives(), (QStringList{"Ковальчук", "Любовь", "Ильиничну"}));
  ChooseSex(0);  // and back again
  EXPECT_EQ(Accusatives(), (QStringList{"Ковальчука", "Любовя", "Ильиничну"}));
  ChooseSex(1);
  EXPECT_EQ(Accusatives(), (QStringList{"Ковальчук", "Любовь", "Ильиничну"}));
}

TEST_F(PersonProposalsTest, FieldEditedByHandSurvivesNameAndSexChanges) {
  Open();
  Type(form->IEdit1, "Швец");
  Type(form->IEdit2, "Пётр");
  EXPECT_EQ(Accusatives(), (QStringList{"Швеца", "Петра", ""}));
  Type(form->WEdit2, "Петю", true);  // the user's own form
  Type(form->IEdit2, "Павел", true);
  ChooseSex(1);
  EXPECT_EQ(Accusatives(), (QStringList{"Швец", "Петю", ""}));
  ChooseSex(0);
  Type(form->IEdit1, "Швецов", true);
  EXPECT_EQ(Accusatives(), (QStringList{"Швецова", "Петю", ""}));
  // Emptied by the user, the field takes proposals again.
  Type(form->WEdit2, "", true);
  QTest::keyClick(form->WEdit2, Qt::Key_Delete);
  Type(form->IEdit2, "Лев", true);
  EXPECT_EQ(form->WEdit2->text(), "Льва");
}

TEST_F(PersonProposalsTest, PositionProposalFollowsEveryKeystrokeUntilEdited) {
  Open();
  Type(form->IEdit4, "ведущий бухгалтер");
  EXPECT_EQ(form->WEdit4->text(), "ведущего бухгалтера");
  Type(form->IEdit4, " отдела кадров");
  EXPECT_EQ(form->WEdit4->text(), "ведущего бухгалтера отдела кадров");
  Type(form->WEdit4, "ведущего бухгалтера ОК", true);
  Type(form->IEdit4, "главная медицинская сестра", true);
  EXPECT_EQ(form->WEdit4->text(), "ведущего бухгалтера ОК");
}

TEST_F(PersonProposalsTest, StoredFormsFollowOnlyWhereTheyAreTheProposal) {
  sheet->Particulars().Worker.Nominative = {W("Петров"), W("Лев"), W("Ильич")};
  sheet->Particulars().Worker.Accusative = {W("Петрова"), W("Лева"),
                                            W("Ильича")};  // «Лева» stored by hand
  Open();
  EXPECT_EQ(Accusatives(), (QStringList{"Петрова", "Лева", "Ильича"}));
  Type(form->IEdit1, "ский");
  Type(form->IEdit2, "он");
  EXPECT_EQ(Accusatives(), (QStringList{"Петровского", "Лева", "Ильича"}));
}

}  // namespace
}  // namespace kadrotch::ui
