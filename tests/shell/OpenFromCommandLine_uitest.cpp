// A document named on the command line (a file manager's double click) goes
// to its window: a table into the table window, a person file into the
// employee dialog of a new merit sheet; any other file only gets a message.
#include <gtest/gtest.h>

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <string>

#include "meritsheet/MeritSheetWindow.h"
#include "persons/PersonDialog.h"
#include "persons/PersonFile.h"
#include "russian/Cp1251.h"
#include "russian/CyrillicText.h"
#include "season/SeasonFile.h"
#include "season/SeasonFixture.h"
#include "season/SeasonWindow.h"
#include "shell/AppState.h"
#include "shell/MainWindow.h"
#include "support/FakeMessages.h"
#include "support/TestSupport.h"
#include "support/UiWait.h"
#include "tablewin/StringGrid.h"
#include "tablewin/TableWindow.h"

namespace kadrotch::ui {
namespace {

namespace fs = std::filesystem;
using test::U;
using test::W;

class OpenFromCommandLine : public testing::Test {
 protected:
  // Builds a run folder holding the shipped DEFWQ.KDR and an empty PATTERNS/KADROTCH tree, and
  // points the application state at it. The table window and merit sheet commands are registered
  // in hooks_ before the main form is made from them. The form must not ask to terminate while it
  // starts.
  void SetUp() override {
    BuildCyrillicTables();
    const fs::path shipped = test::SourceDir() / "data" / "tree" / "DATA";
    fs::create_directories(dir / "DATA" / "PATTERNS" / "KADROTCH");
    fs::copy_file(shipped / "DEFWQ.KDR", dir / "DATA" / "DEFWQ.KDR");
    InitApplicationState(test::TestRun(), dir.path());
    RegisterTableWindowCommands(test::TestRun(), hooks_);
    RegisterMeritSheetCommands(test::TestRun(), hooks_);
    main_ = std::make_unique<TMainForm>(test::TestRun(), hooks_);
    ASSERT_FALSE(main_->TerminateRequested());
    main_->show();
  }
  // The main form goes first; then the table's change callback is cleared, because the run state
  // returned by test::TestRun is used by later tests.
  void TearDown() override {
    main_.reset();
    test::TestRun().Table.OnChange = nullptr;
  }

  test::TTempDir dir;
  // Records the message boxes shown during a test, so a test can check that none appeared.
  test::TFakeMessages messages;
  // Filled by the Register calls in SetUp, or in a test, before the main form reads it.
  TMainFormHooks hooks_;
  std::unique_ptr<TMainForm> main_;

 private:
};

TEST_F(OpenFromCommandLine, ATableOpensInTheTableWindow) {
  // Saved under another name with one group more, as a user's table.
  TQualitiesTable table;
  // Reads the main table, adds a group and saves the table under a Cyrillic name with a space in
  // it. The check on the last group name then shows that the opened file, not the main table, is
  // in use.
  ASSERT_TRUE(table.ReadFile(test::TestRun().Paths.MainTableFile).Ok());
  table.AddGroup(W("Стажёры"));
  const fs::path file = dir / "наша таблица.tbl";
  ASSERT_EQ(table.SaveToFile(file), std::nullopt);

  main_->OpenFileFromCommandLine(file);
  EXPECT_TRUE(messages.boxes.empty());
  EXPECT_TRUE(main_->ChildFormCreated(QStringLiteral("PersonalsTableForm")));
  EXPECT_EQ(test::TestRun().Table.FileName(), file);
  EXPECT_EQ(U(test::TestRun().Table.GroupName(test::TestRun().Table.GroupCount() - 1)), "Стажёры");
}

TEST_F(OpenFromCommandLine, APersonFileOpensInANewSheetsEmployeeDialog) {
  TPersonFileData person;
  person.JobGroup = 1;
  person.Sex = 1;
  const char* texts[] = {"Кузнецова",
                         "Ольга",
                         "Викторовна",
                         "Кузнецову",
                         "Ольгу",
                         "Викторовну",
                         "04",
                         "3071",
                         "Кузнецову О.В.",
                         "ведущий бухгалтер",
                         "Бухгалтерия",
                         "ведущего бухгалтера"};
  // The loop reads texts[i] for each of PersonTextCount indices, so the array must have at least
  // that many entries, in the order of Texts.
  for (int i = 0; i < PersonTextCount; ++i) person.Texts[size_t(i)] = W(texts[i]);
  const fs::path file = dir / "kuznetsova.man";
  ASSERT_EQ(SavePersonFile(file, person), std::nullopt);

  QString surname, position;
  // The dialog is modal, so the open runs inside WithModal and the handler works on the dialog
  // while it is shown. The handler waits until the surname field is filled, which covers the file
  // being read in after the dialog is up, and then accepts the dialog with OK.
  EXPECT_TRUE(test::WithModal(
      "InputNameForm", [&] { main_->OpenFileFromCommandLine(file); },
      [&](QWidget* dialog) {
        auto* form = qobject_cast<TPersonForm*>(dialog);
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(test::WaitUntil([&] { return !form->IEdit1->text().isEmpty(); },
                                    "the person file read into the dialog"));
        surname = form->IEdit1->text();
        position = form->IEdit4->text();
        // A person file opens as an employee, not in boss mode.
        EXPECT_FALSE(form->BossMode);
        form->OkBtn->click();
      }));
  EXPECT_EQ(surname, QString::fromUtf8("Кузнецова"));
  EXPECT_EQ(position, QString::fromUtf8("ведущий бухгалтер"));
  EXPECT_TRUE(main_->ChildFormCreated(QStringLiteral("MeritSheetForm")));
  // After the dialog is accepted, the new sheet's worker surname is the one read from the file.
  EXPECT_EQ(U(ActiveMeritSheet(main_->Frame())->Particulars().Worker.Nominative.Surname),
            "Кузнецова");
  EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(OpenFromCommandLine, AnyOtherFileOnlyGetsItsMessage) {
  // Each case gives a file name, the bytes written to it, the message text that precedes the path,
  // and the expected help context.
  struct TCase {
    std::string name, bytes, message;
    int helpContext;
  };
  const TCase cases[] = {
      {"notes.txt", "just text\n",
       "Файл не является таблицей качеств, файлом имён или файлом оценки: ", 48},
      // Read as an assessment, refused as damaged; the sheet made for it goes again.
      {"Иванов.ocn", "assessment\n", "Файл разрушен или повреждён: ", 10},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so each case sees only its own box.
    messages.boxes.clear();
    test::WriteBytes(dir / c.name, c.bytes);
    main_->OpenFileFromCommandLine(dir / c.name);
    ASSERT_EQ(messages.boxes.size(), 1u);
    // The box text is the case's message followed by the path as PathText renders it.
    EXPECT_EQ(U(messages.boxes[0].text), c.message + U(PathText(dir / c.name)));
    EXPECT_EQ(messages.boxes[0].helpContext, c.helpContext);
    EXPECT_FALSE(main_->ChildFormCreated(QStringLiteral("PersonalsTableForm")));
    EXPECT_FALSE(main_->ChildFormCreated(QStringLiteral("MeritSheetForm")));
    EXPECT_EQ(test::TestRun().Table.FileName(), test::TestRun().Paths.MainTableFile)
        << "the table in use changed";
  }
}

TEST_F(OpenFromCommandLine, ASeasonFileOpensInTheSeasonWindowWhoseRowsOpenTheirAssessment) {
  std::vector<fs::path> opened;
  // Records which assessment a season row asks to open, instead of opening a sheet for it.
  hooks_.OpenAssessmentInOwnSheet = [&](QMdiArea*, const fs::path& file) {
    opened.push_back(file);
  };
  // Registers the season command with dir in the three path fields and a forms.ini inside dir; the
  // empty fields are left at their defaults.
  RegisterSeasonWindowCommand(
      hooks_, {dir.path(), dir.path(), dir.path(), {}, {}, {}, {}, dir / "forms.ini"});
  // The file has no extension, so it is recognised as a season by its content and not by its name.
  const fs::path file = dir / "season without extension";
  ASSERT_EQ(WriteSeasonFile(file, test::SampleSeason()), TWriteResult::Ok);

  main_->OpenFileFromCommandLine(file);
  EXPECT_TRUE(messages.boxes.empty());
  auto* form = qobject_cast<TSeasonForm*>(main_->ChildForm(QStringLiteral("SeasonForm")));
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->File(), file);
  EXPECT_EQ(form->Season(), test::SampleSeason());
  // Row 1 of the sample season names the expected assessment path, and triggering the action hands
  // that path to the hook.
  form->Grid->SetRow(1);
  form->OpenAssessmentAction->trigger();
  EXPECT_EQ(opened, std::vector<fs::path>{"/home/k/assessments/smirnova.ocn"});
  // Closed, it comes back from the main menu.
  form->CloseAction->trigger();
  ASSERT_TRUE(test::WaitUntil([&] { return !main_->ChildForm(QStringLiteral("SeasonForm")); },
                              "the season window closed"));
  // The menu is popped up around the trigger of its season entry and hidden again afterwards.
  main_->MeritSheetMMenu->popup({});
  main_->findChild<QAction*>("SeasonMMenu")->trigger();
  main_->MeritSheetMMenu->hide();
  EXPECT_NE(main_->ChildForm(QStringLiteral("SeasonForm")), nullptr);
}

// The main menu has Ctrl+S and Ctrl+O too: in the season window they are its own.
TEST_F(OpenFromCommandLine, CtrlSAndCtrlOInTheSeasonWindowAreTheSeasonsOwn) {
  RegisterSeasonWindowCommand(
      hooks_, {dir.path(), dir.path(), dir.path(), {}, {}, {}, {}, dir / "forms.ini"});
  const fs::path file = dir / "spring.att";
  ASSERT_EQ(WriteSeasonFile(file, test::SampleSeason()), TWriteResult::Ok);
  main_->OpenFileFromCommandLine(file);
  auto* form = qobject_cast<TSeasonForm*>(main_->ChildForm(QStringLiteral("SeasonForm")));
  ASSERT_NE(form, nullptr);
  // The main window must be active and the grid focused for the key clicks below to reach the
  // season form's own shortcuts.
  ASSERT_TRUE(test::ActivateNow(main_.get()));
  ASSERT_TRUE(test::GiveFocus(form->Grid, Qt::OtherFocusReason));
  form->Grid->SetRow(2);
  QTest::keyClick(form->Grid, Qt::Key_Delete);  // confirmed by the fake
  ASSERT_TRUE(form->Modified());
  messages.boxes.clear();
  // Ctrl+S saves the season to its file: the form is no longer modified, and the file read back
  // holds one employee after the delete.
  QTest::keyClick(form->Grid, Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(form->Modified());
  TSeason read;
  ASSERT_TRUE(ReadSeasonFile(file, read).Ok());
  EXPECT_EQ(read.Employees.size(), 1u);
  // Ctrl+O: the season's open dialog, not the assessment's.
  QString filter;
  // Exactly one modal appears. Its file dialog filters are kept, and the modal is rejected so that
  // nothing is opened.
  EXPECT_EQ(test::WithModals([&] { QTest::keyClick(form->Grid, Qt::Key_O, Qt::ControlModifier); },
                             [&](QWidget* m) {
                               if (auto* chooser = qobject_cast<QFileDialog*>(m))
                                 filter = chooser->nameFilters().join(QLatin1Char(';'));
                               qobject_cast<QDialog*>(m)->reject();
                             }),
            1);
  // The *.att filter marks the dialog as the season's own open dialog.
  EXPECT_TRUE(filter.contains(QStringLiteral("*.att"))) << filter.toStdString();
  EXPECT_TRUE(messages.boxes.empty());
}

}  // namespace
}  // namespace kadrotch::ui
