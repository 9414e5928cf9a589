#include "support/DataDialogs.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "period/PeriodDialog.h"
#include "persons/PersonDialog.h"
#include "support/UiWait.h"

namespace kadrotch::test {

// The windows under test live in the ui layer.
using namespace kadrotch::ui;

namespace {

// Enters the field with the mouse and types over its text. The proposals and
// the date checks run on the focus entering and leaving a field, which
// Retype gives synchronously.
void Type(QLineEdit* edit, const char* utf8) {
  ASSERT_TRUE(Retype(edit, QString::fromUtf8(utf8))) << edit->objectName().toStdString();
}

}  // namespace

void EnterPerson(QWidget* modal, const TTypedPerson& p) {
  auto* dialog = qobject_cast<TPersonForm*>(modal);
  ASSERT_NE(dialog, nullptr) << Describe(modal);
  QListWidget* groups = dialog->GroupListBox;
  ASSERT_GT(groups->count(), p.group);
  QTest::mouseClick(groups->viewport(), Qt::LeftButton, {},
                    groups->visualItemRect(groups->item(p.group)).center());
  QTest::mouseClick(dialog->SexButtons->button(p.sex), Qt::LeftButton);
  ASSERT_EQ(dialog->SexIndex(), p.sex);
  Type(dialog->IEdit1, p.surname);
  Type(dialog->IEdit2, p.name);
  Type(dialog->IEdit3, p.patronymic);
  Type(dialog->IEdit4, p.position);
  Type(dialog->CodeEdit, p.departmentCode);
  Type(dialog->TNEdit, p.personnelNumber);
  Type(dialog->PlaceEdit, p.department);
  // The accusative forms and the surname with initials were proposed while typing.
  for (QLineEdit* edit : dialog->Edits)
    EXPECT_FALSE(edit->text().isEmpty()) << edit->objectName().toStdString();
  QTest::mouseClick(dialog->OkBtn, Qt::LeftButton);
}

void EnterPeriod(QWidget* modal, const char* start, const char* end, const char* current) {
  auto* dialog = qobject_cast<TPeriodForm*>(modal);
  ASSERT_NE(dialog, nullptr) << Describe(modal);
  Type(dialog->SEdit, start);
  Type(dialog->EEdit, end);
  Type(dialog->CurrentEdit, current);
  QTest::mouseClick(dialog->OkBtn, Qt::LeftButton);
}

}  // namespace kadrotch::test
