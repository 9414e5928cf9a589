// «Файл > Импорт списка сотрудников...» on the real widgets: the preview of
// what is added, changed and skipped, a column assigned by hand, the sex
// given where the patronymic is silent, a workbook's sheet picked, and the
// people found in the season window afterwards; Cancel changes nothing.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "season/SeasonWindow.h"
#include "season/StaffImportDialog.h"
#include "shell/AppState.h"
#include "shell/Clock.h"
#include "shell/ScreenText.h"
#include "staff/StaffFixtures.h"
#include "support/FakeMessages.h"
#include "support/TestSupport.h"
#include "support/UiWait.h"
#include "tablewin/StringGrid.h"

namespace kadrotch::ui {
namespace {

namespace fs = std::filesystem;
using test::U;
using test::W;

// A season host whose OpenAssessment ignores the path it is given, so the form has a host but
// nothing opens.
class TNoHost : public TSeasonHost {
 public:
  void OpenAssessment(const fs::path&) override {}
};

// The preview's rows as «line action name» texts.
std::vector<std::string> PreviewRows(TStaffImportDialog* d) {
  std::vector<std::string> rows;
  // Row 0 of the preview is its header, so data rows start at 1. Columns 0, 1 and 2 are joined
  // with spaces as number, action and name. A skipped row with no name therefore ends in a space,
  // as in «5 пропустить ».
  for (int r = 1; r < d->PreviewGrid->RowCount(); ++r)
    rows.push_back(U(d->PreviewGrid->Cell(0, r) + " " + d->PreviewGrid->Cell(1, r) + " " +
                     d->PreviewGrid->Cell(2, r)));
  return rows;
}

// Each test gets a temporary folder and a season form shown on screen. The form's file dialog is
// stubbed: every request records its kind in kinds and answers with chosen, so a test sets chosen
// before it triggers the import.
class StaffImport_ : public ::testing::Test {
 protected:
  void SetUp() override {
    // Points the run's forms settings into the temporary folder, so any settings the form touches
    // stay inside it.
    test::TestRun().Paths.FormsIniFile = dir / "forms.ini";
    // Today is fixed so values that depend on the date are the same on every run. TearDown resets
    // it with nullopt.
    SetTodayForTests(TDate{2027, 3, 20});
    // Every season folder is the temporary folder itself. The archive and the three settings and
    // forms files are named inside it.
    const TSeasonFolders folders{dir.path(),        dir.path(),       dir.path(),
                                 dir.path(),        dir / "ARCHIVE",  dir / "editor.ini",
                                 dir / "FORMS.TXT", dir / "forms.ini"};
    // The stub ignores the parent widget and the suggested path. It keeps only the dialog's kind
    // and answers with whatever chosen holds at that moment.
    form = new TSeasonForm(folders, std::make_shared<TNoHost>(),
                           [this](QWidget*, TSeasonFileDialog kind, const fs::path&) {
                             kinds.push_back(kind);
                             return chosen;
                           });
    form->show();
    // The clicks and modal dialogs below act on this window, so it must be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
  }
  void TearDown() override {
    // form is a QPointer, so data() gives null if the widget is already gone, and the delete then
    // does nothing.
    delete form.data();
    SetTodayForTests(std::nullopt);
  }

  // Skips header row 0 and searches every other cell of the season grid. A cell matches when it
  // contains the surname anywhere in its text.
  bool GridShows(const char* surname) {
    for (int r = 1; r < form->Grid->RowCount(); ++r)
      for (int c = 0; c < form->Grid->ColCount(); ++c)
        if (U(form->Grid->Cell(c, r)).find(surname) != std::string::npos) return true;
    return false;
  }

  test::TTempDir dir;
  QPointer<TSeasonForm> form;
  // The answer of the stubbed file dialog; each test sets it before triggering the import.
  std::optional<fs::path> chosen;
  // The kind of every file dialog the form asked for, in order, so back() is the latest.
  std::vector<TSeasonFileDialog> kinds;
  // Collects the message boxes the form raises; the tests read them back through messages.boxes.
  test::TFakeMessages messages;
};

// The CSV has a title line before its header, so the header is the second line and the people are
// the third to fifth. The preview numbers its rows by these file lines.
TEST_F(StaffImport_, ThroughThePreviewIntoTheSeasonWindow) {
  // The position's column has a header no word names: the clerk assigns it.
  test::WriteBytes(dir / "staff.csv",
                   W("Штатная расстановка\r\n"
                     "Таб. номер;ФИО;Подразделение;Занятие;Дата рождения\r\n"
                     "1001;Иванов Иван Иванович;Отдел кадров;инженер;12.03.1980\r\n"
                     "1002;Ким Ли;Склад;кладовщик;\r\n"
                     "1003;;Склад;грузчик;\r\n"));
  // The stubbed dialog gives this CSV to all three imports in this test.
  chosen = dir / "staff.csv";
  // Cancel first: nothing changes.
  EXPECT_TRUE(test::WithModal(
      "StaffImportForm", [&] { form->ImportStaffAction->trigger(); },
      [&](QWidget* m) {
        QTest::mouseClick(m->findChild<QPushButton*>("CancelBtn"), Qt::LeftButton);
      }));
  // After Cancel the season still has no employees and is not marked modified.
  EXPECT_TRUE(form->Season().Employees.empty());
  EXPECT_FALSE(form->Modified());

  EXPECT_TRUE(test::WithModal(
      "StaffImportForm", [&] { form->ImportStaffAction->trigger(); },
      [&](QWidget* m) {
        auto* d = qobject_cast<TStaffImportDialog*>(m);
        ASSERT_NE(d, nullptr);
        // Иванов is the file's third line and Ким its fourth. The fifth line has an empty ФИО, so
        // it is skipped and shows no name.
        EXPECT_EQ(PreviewRows(d), (std::vector<std::string>{"3 добавить Иванов Иван Иванович",
                                                            "4 добавить Ким Ли", "5 пропустить "}));
        // Column 7 holds the reason. Grid row 3 is the third data row, the skipped fifth file
        // line.
        EXPECT_EQ(U(d->PreviewGrid->Cell(7, 3)), "пустое ФИО");
        // Column 5 is the position. No header word matched «Занятие», so the column stays empty
        // until it is assigned.
        EXPECT_EQ(U(d->PreviewGrid->Cell(5, 1)), "");  // no position column found
        auto* position = d->findChild<QComboBox*>("PositionColumnBox");
        ASSERT_NE(position, nullptr);
        // Index 4 is labelled «4: Занятие», the file's fourth column counting from 1. The preview
        // refreshes at once, as the next check shows.
        position->setCurrentIndex(4);  // «4: Занятие»
        EXPECT_EQ(U(d->PreviewGrid->Cell(5, 1)), "инженер");
        // Ким's sex is asked; given, the preview shows it.
        auto* sex = d->findChild<QComboBox*>("SexBox4");
        ASSERT_NE(sex, nullptr);
        // Column 6 shows the sex and holds «?» until one is chosen.
        EXPECT_EQ(U(d->PreviewGrid->Cell(6, 2)), "?");
        // Index 2 is женский. It is stored below as Person.Sex 1 with SexKnown set.
        sex->setCurrentIndex(2);  // женский
        EXPECT_EQ(U(d->PreviewGrid->Cell(6, 2)), "ж");
        // Two are added (Иванов and Ким), none are changed or unchanged, and one line (the fifth)
        // is skipped.
        EXPECT_NE(
            U(FromScreen(d->SummaryLabel->text()))
                .find("Будет добавлено: 2, изменено: 0, без изменений: 0, пропущено строк: 1"),
            std::string::npos);
        QTest::mouseClick(d->OkBtn, Qt::LeftButton);
      }));
  // The last file dialog the form asked for was of the staff-list kind.
  EXPECT_EQ(kinds.back(), TSeasonFileDialog::StaffList);
  ASSERT_EQ(form->Season().Employees.size(), 2u);
  EXPECT_TRUE(form->Modified());
  EXPECT_TRUE(GridShows("Иванов"));
  EXPECT_TRUE(GridShows("Ким"));
  // Employees keep the file's order: Иванов at 0 and Ким at 1.
  const TSeasonEmployee& kim = form->Season().Employees[1];
  EXPECT_TRUE(kim.SexKnown);
  EXPECT_EQ(kim.Person.Sex, 1);
  // The accusative form is made on import: «инженер» becomes «инженера».
  EXPECT_EQ(U(form->Season().Employees[0].Person.PositionAccusative), "инженера");
  // A successful import raises no message box.
  EXPECT_TRUE(messages.boxes.empty());

  // The same list again: nobody twice.
  EXPECT_TRUE(test::WithModal(
      "StaffImportForm", [&] { form->ImportStaffAction->trigger(); },
      [&](QWidget* m) {
        auto* d = qobject_cast<TStaffImportDialog*>(m);
        // The position column and Ким's sex are set again as in the first import, so the rows
        // match the people already in the season.
        d->findChild<QComboBox*>("PositionColumnBox")->setCurrentIndex(4);
        d->findChild<QComboBox*>("SexBox4")->setCurrentIndex(2);
        // Иванов matches the employee already present and is shown as unchanged instead of added.
        EXPECT_EQ(PreviewRows(d)[0], "3 без изменений Иванов Иван Иванович");
        QTest::mouseClick(d->OkBtn, Qt::LeftButton);
      }));
  // Still two: a matched row adds nobody.
  EXPECT_EQ(form->Season().Employees.size(), 2u);
}

TEST_F(StaffImport_, AWorkbooksSheetIsPickedAndAnUnreadableFileChangesNothing) {
  // Builds one worksheet row with inline-string cells in columns A and B. For example, row(2, a,
  // b) gives cells A2 and B2 holding a and b.
  auto row = [](int r, const char* a, const char* b) {
    const std::string n = std::to_string(r);
    return "<row r=\"" + n + "\"><c r=\"A" + n + "\" t=\"inlineStr\"><is><t>" + a +
           "</t></is></c><c r=\"B" + n + "\" t=\"inlineStr\"><is><t>" + b + "</t></is></c></row>";
  };
  // Sheet Итоги has no header row. Сотрудники has ФИО and Должность in its first row and one
  // person in its second.
  test::Workbook(
      dir / "staff.xlsx",
      {{"Итоги", row(1, "Всего", "2")},
       {"Сотрудники", row(1, "ФИО", "Должность") + row(2, "Орлова Мария Сергеевна", "юрист")}});
  chosen = dir / "staff.xlsx";
  // The first sheet with a header is shown; another may be picked.
  EXPECT_TRUE(test::WithModal(
      "StaffImportForm", [&] { form->ImportStaffAction->trigger(); },
      [&](QWidget* m) {
        auto* d = qobject_cast<TStaffImportDialog*>(m);
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->SheetBox->isEnabled());
        // The dialog opens on index 1, Сотрудники, the first sheet that has a header.
        EXPECT_EQ(d->SheetBox->currentIndex(), 1);
        d->SheetBox->setCurrentIndex(0);
        // On Итоги no header row is found, so OK is disabled and the summary says why.
        EXPECT_FALSE(d->OkBtn->isEnabled());
        EXPECT_NE(U(FromScreen(d->SummaryLabel->text())).find("не найдена строка заголовков"),
                  std::string::npos);
        d->SheetBox->setCurrentIndex(1);
        EXPECT_TRUE(d->OkBtn->isEnabled());
        // The person is the sheet's second row, so the preview numbers it 2.
        EXPECT_EQ(PreviewRows(d), std::vector<std::string>{"2 добавить Орлова Мария Сергеевна"});
        QTest::mouseClick(d->OkBtn, Qt::LeftButton);
      }));
  ASSERT_EQ(form->Season().Employees.size(), 1u);
  EXPECT_EQ(U(form->Season().Employees[0].Person.Position), "юрист");
  EXPECT_TRUE(GridShows("Орлова"));

  // A damaged workbook: the message, no preview, the season as it was.
  test::WriteBytes(dir / "broken.xlsx", std::string("PK\x03\x04 broken", 13));
  chosen = dir / "broken.xlsx";
  // A copy of the season, compared after the failed import.
  const TSeason before = form->Season();
  // Triggered directly and not through WithModal: on an unreadable file no import dialog opens,
  // only one message box naming the file.
  form->ImportStaffAction->trigger();
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_NE(U(messages.boxes[0].text).find("broken.xlsx"), std::string::npos);
  EXPECT_EQ(form->Season(), before);
}

}  // namespace
}  // namespace kadrotch::ui
