// The season window on its real widgets: a season of three employees made
// through the dialogs, a decision with its vote, the states and a missed
// deadline in words and colour, the order and the filter, the Файл menu.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <memory>
#include <optional>
#include <vector>

#include "persons/PersonCasesTable.h"
#include "persons/PersonEntry.h"
#include "persons/PersonFile.h"
#include "russian/Corrections.h"
#include "season/DecisionDialog.h"
#include "season/SeasonFile.h"
#include "season/SeasonFixture.h"
#include "season/SeasonPapers.h"
#include "season/SeasonRules.h"
#include "season/SeasonWindow.h"
#include "shell/AppState.h"
#include "shell/Clock.h"
#include "shell/FakeHelp.h"
#include "shell/ScreenText.h"
#include "support/FakeMessages.h"
#include "support/TestSupport.h"
#include "support/UiWait.h"
#include "tablewin/StringGrid.h"
#include "tablewin/TextMemo.h"

namespace kadrotch::ui {
namespace {

namespace fs = std::filesystem;
using test::U;
using test::W;

// Grid column 0 holds the row numbers and grid row 0 the headings, so data columns are shifted by
// one and data rows start at 1.
constexpr int Col(TSeasonColumn c) { return int(c) + 1; }  // after the numbers

// Records the assessment files the window asks its host to open instead of opening them, so a test
// can check which path Enter produced.
class TRecordingHost : public TSeasonHost {
 public:
  void OpenAssessment(const fs::path& file) override { opened.push_back(file); }
  std::vector<fs::path> opened;
};

// Looks the field up by object name; a missing name fails the assertion and returns from this
// helper only, not from the calling test.
void Type(QWidget* dialog, const char* name, const char* text) {
  auto* edit = dialog->findChild<QLineEdit*>(name);
  ASSERT_NE(edit, nullptr) << name;
  edit->setText(QString::fromUtf8(text));
}

void Choose(QWidget* dialog, const char* name, int index) {
  auto* box = dialog->findChild<QComboBox*>(name);
  ASSERT_NE(box, nullptr) << name;
  box->setCurrentIndex(index);
}

// A real mouse click, so the button's clicked signal and the dialog's own checks run as they would
// for the clerk.
void Press(QWidget* dialog, const char* name) {
  auto* button = dialog->findChild<QPushButton*>(name);
  ASSERT_NE(button, nullptr) << name;
  QTest::mouseClick(button, Qt::LeftButton);
}

// What AddEmployee types into the employee dialog; dates are typed as DD/MM/YYYY, and an empty
// string leaves that step unrecorded.
struct TTypedEmployee {
  const char* surname;
  const char* firstName;
  const char* patronymic;
  const char* position;
  // The box's item index, not the stored Sex value: item 2 is stored as Sex 1, and item 0 leaves
  // SexKnown false.
  int sex;  // the box's item: 0 unknown, 1 man, 2 woman
  const char* scheduled;
  const char* reviewWritten;
  const char* reviewHanded;
  const char* reviewAcquainted;
};

class SeasonWindow_ : public ::testing::Test {
 protected:
  // The forms ini path is pointed into the temporary folder so saved window settings stay inside
  // this test run.
  void SetUp() override {
    test::TestRun().Paths.FormsIniFile = dir / "forms.ini";
    // Today is fixed so every step state and colour follows from the fixture dates rather than the
    // real clock.
    SetTodayForTests(TDate{2027, 3, 20});
    form = MakeForm();
    form->show();
    form->resize(1000, 360);
    // The window must be exposed before Fill grabs viewport pixels and before clicks land on real
    // cell rectangles.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    grid = form->Grid;
  }

  void TearDown() override {
    // QPointer is null once a test has closed and destroyed the window, and deleting a null
    // pointer does nothing.
    delete form.data();
    // The fixed day is cleared so it does not carry into other tests.
    SetTodayForTests(std::nullopt);
  }

  // Builds a season window whose folders are mostly in the temporary folder; the pattern folder
  // comes from the source tree, so paper compilation reads the real templates.
  TSeasonForm* MakeForm() {
    const TSeasonFolders folders{
        dir.path(),        dir.path(),
        dir.path(),        test::SourceDir() / "data" / "tree" / "DATA" / "PATTERNS" / "KADROTCH",
        dir / "ARCHIVE",   dir / "editor.ini",
        dir / "FORMS.TXT", test::TestRun().Paths.FormsIniFile};
    // Every file dialog the window would show is replaced by this callback: it records the dialog
    // kind and returns whatever chosen holds at that moment, so a test sets chosen before the
    // command.
    return new TSeasonForm(folders, host,
                           [this](QWidget*, TSeasonFileDialog kind, const fs::path&) {
                             dialogs.push_back(kind);
                             return chosen;
                           });
  }

  // Adds one employee through the real employee dialog; the superior and assessment fields get
  // fixed values because they only have to be filled.
  void AddEmployee(const TTypedEmployee& e) {
    EXPECT_TRUE(test::WithModal(
        "SeasonEmployeeForm", [&] { form->AddEmployeeAction->trigger(); },
        [&](QWidget* m) {
          Type(m, "SurnameEdit", e.surname);
          Type(m, "FirstNameEdit", e.firstName);
          Type(m, "PatronymicEdit", e.patronymic);
          Type(m, "PositionEdit", e.position);
          Choose(m, "SexBox", e.sex);
          Type(m, "ScheduledEdit", e.scheduled);
          Type(m, "SuperiorSurnameEdit", "Иванов");
          Type(m, "SuperiorPositionEdit", "начальник отдела");
          Type(m, "AssessmentEdit", "/data/ocn/x.ocn");
          Type(m, "ReviewWrittenEdit", e.reviewWritten);
          Type(m, "ReviewHandedEdit", e.reviewHanded);
          Type(m, "ReviewAcquaintedEdit", e.reviewAcquainted);
          Press(m, "OkBtn");
        }));
  }

  // The row showing the employee whose surname is given.
  int RowOf(const char* surname) {
    for (int r = 1; r < grid->RowCount(); ++r)
      if (U(grid->Cell(Col(TSeasonColumn::Name), r)).rfind(surname, 0) == 0) return r;
    return -1;
  }

  // Samples a pixel (4, 3) inside the cell's rectangle on a grab of the viewport, so the colour
  // checked is the cell's fill as painted.
  QColor Fill(int col, int row) {
    const QImage image = grid->viewport()->grab().toImage();
    return image.pixelColor(grid->CellRect(col, row).topLeft() + QPoint(4, 3));
  }

  test::TTempDir dir;
  test::TFakeMessages messages;
  test::TFakeHelp help;
  // Shared with the window, which keeps the host while the test reads what was opened.
  std::shared_ptr<TRecordingHost> host = std::make_shared<TRecordingHost>();
  // The answer each stubbed file dialog returns; it stays as set until a test changes it.
  std::optional<fs::path> chosen;
  // Every file dialog kind requested, in order, so a test can check that only one was asked for.
  std::vector<TSeasonFileDialog> dialogs;
  // Tracks the window so a test and TearDown can see when closing has destroyed it.
  QPointer<TSeasonForm> form;
  TStringGrid* grid = nullptr;
};

TEST_F(SeasonWindow_, ThreeEmployeesADecisionWithAVoteTheStatesAndAMissedDeadline) {
  // The commission of three: each member in a dialog of its own over the list.
  struct TMember {
    const char* surname;
    int role;
  };
  // The role is a RoleBox item index; item 2 is stored as the secretary role, checked below on the
  // second member.
  const TMember members[] = {{"Петрова", 0}, {"Орлова", 2}, {"Волкова", 3}};
  std::size_t next = 0;
  // Four modal dialogs in all: the list dialog plus one member dialog per Insert, each handled by
  // the same callback.
  EXPECT_EQ(test::WithModals([&] { form->CommissionAction->trigger(); },
                             [&](QWidget* m) {
                               if (m->objectName() == QStringLiteral("CommissionMemberForm")) {
                                 // The member dialogs open in the order of the Insert presses, so
                                 // next picks the matching row of members.
                                 const TMember& member = members[next++];
                                 Type(m, "SurnameEdit", member.surname);
                                 Type(m, "FirstNameEdit", "Анна");
                                 Type(m, "PositionEdit", "инспектор");
                                 Choose(m, "RoleBox", member.role);
                                 Press(m, "OkBtn");
                                 return;
                               }
                               // The list's window is active again after each member's dialog.
                               for (std::size_t i = 0; i < std::size(members); ++i) {
                                 // Activation is requested before each Insert because the key has
                                 // to reach the list's window after the previous member dialog has
                                 // closed.
                                 EXPECT_TRUE(test::ActivateNow(m));
                                 QTest::keyClick(m->findChild<QListWidget*>("MembersList"),
                                                 Qt::Key_Insert);
                               }
                               EXPECT_EQ(m->findChild<QListWidget*>("MembersList")->count(), 3);
                               Press(m, "OkBtn");
                             }),
            4);
  ASSERT_EQ(form->Season().Commission.size(), 3u);
  EXPECT_EQ(form->Season().Commission[1].Role, TCommissionRole::Secretary);

  // The woman's review is fully recorded; the man's acquaintance is empty; the third employee has
  // no review dates and sex item 0.
  AddEmployee({"Смирнова", "Ольга", "Викторовна", "бухгалтер", 2, "15/03/2027", "20/02/2027",
               "25/02/2027", "01/03/2027"});
  AddEmployee({"Соколов", "Дмитрий", "Олегович", "экономист", 1, "16/03/2027", "20/02/2027",
               "25/02/2027", ""});
  AddEmployee({"Андреев", "Павел", "Ильич", "кассир", 0, "25/03/2027", "", "", ""});
  EXPECT_TRUE(messages.boxes.empty());
  ASSERT_EQ(form->Season().Employees.size(), 3u);
  // Box item 2 is stored as Sex 1 with SexKnown set; item 0 on the third employee leaves SexKnown
  // false.
  EXPECT_TRUE(form->Season().Employees[0].SexKnown);
  EXPECT_EQ(form->Season().Employees[0].Person.Sex, 1);
  EXPECT_FALSE(form->Season().Employees[2].SexKnown);
  EXPECT_TRUE(form->Modified());
  // An unsaved change is shown as a trailing asterisk in the title.
  EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral("*")));

  // The decision on the woman, attested on her day, with the vote.
  const int woman = RowOf("Смирнова");
  ASSERT_GT(woman, 0);
  grid->SetRow(woman);
  EXPECT_TRUE(test::WithModal(
      "DecisionForm",
      [&] {
        // Ctrl+D is sent to the grid, so the grid must hold the focus for the shortcut to open the
        // decision dialog.
        ASSERT_TRUE(test::GiveFocus(grid, Qt::OtherFocusReason));
        QTest::keyClick(grid, Qt::Key_D, Qt::ControlModifier);
      },
      [&](QWidget* m) {
        QTest::mouseClick(m->findChild<QRadioButton*>("FitsReserveRadio"), Qt::LeftButton);
        m->findChild<TTextMemo*>("RecommendationsMemo")->SetText(W("включить в резерв"));
        // PreviousBox item 1 is stored as TFulfilled::Yes.
        Choose(m, "PreviousBox", 1);
        // Three for out of a commission of three gives the vote {3, 0, 0} checked below.
        m->findChild<QSpinBox*>("ForSpin")->setValue(3);
        Type(m, "AttestedEdit", "15/03/2027");
        Press(m, "OkBtn");
      }));
  const TSeasonEmployee& decided = form->Season().Employees[0];
  EXPECT_EQ(decided.Decision, TDecision::FitsReserve);
  EXPECT_EQ(decided.Vote, (TVote{3, 0, 0}));
  EXPECT_EQ(decided.PreviousFulfilled, TFulfilled::Yes);
  EXPECT_EQ(U(decided.Recommendations), "включить в резерв");
  EXPECT_EQ(decided.Attested, (TDate{2027, 3, 15}));

  // The states, in words; today is 20.03.2027.
  struct TCell {
    const char* surname;
    TSeasonColumn column;
    const char* text;
  };
  // Today is five days after the woman's attestation: her result acquaintance is due two days
  // later and shows as soon, while the man's open steps are already past.
  const TCell cells[] = {
      {"Смирнова", TSeasonColumn::ReviewWritten, "20.02.2027"},
      {"Смирнова", TSeasonColumn::Attested, "15.03.2027"},
      {"Смирнова", TSeasonColumn::Decision, "соответствует, в резерв"},
      {"Смирнова", TSeasonColumn::ResultAcquainted, "скоро: до 22.03.2027"},
      {"Соколов", TSeasonColumn::ReviewAcquainted, "пропущен: 09.03.2027"},
      {"Соколов", TSeasonColumn::Attested, "пропущен: 16.03.2027"},
      {"Андреев", TSeasonColumn::ReviewWritten, "пропущен: 11.03.2027"},
      {"Андреев", TSeasonColumn::Attested, "до 25.03.2027"},
      // The schedule is due two weeks before the first day, 15.03.2027.
      {"Андреев", TSeasonColumn::NextDeadline, "01.03.2027, Ознакомление с графиком аттестации"},
  };
  // The surname and column number in the message tell which cell of the table failed.
  for (const TCell& c : cells)
    EXPECT_EQ(U(grid->Cell(Col(c.column), RowOf(c.surname))), c.text)
        << c.surname << " " << int(c.column);

  // The missed deadline is coloured and the row's warning says it.
  const int man = RowOf("Соколов");
  // The current cell is put on the man's row because the status line shows the current row's
  // employee and warning.
  grid->SetCurrentCell(Col(TSeasonColumn::Name), man);
  // His missed review acquaintance is filled with the missed colour, her result acquaintance (due
  // soon) with the due-soon colour, and her finished review keeps the palette's base.
  EXPECT_EQ(Fill(Col(TSeasonColumn::ReviewAcquainted), man), QColor(255, 196, 196));
  EXPECT_EQ(Fill(Col(TSeasonColumn::ResultAcquainted), woman), QColor(255, 234, 160));
  EXPECT_EQ(Fill(Col(TSeasonColumn::ReviewWritten), woman), grid->palette().color(QPalette::Base));
  const std::string status = U(FromScreen(form->StatusText->text()));
  EXPECT_TRUE(status.starts_with("Соколов Дмитрий Олегович: ")) << status;
  EXPECT_NE(status.find("Ознакомление с отзывом: срок 09.03.2027 пропущен"), std::string::npos)
      << status;

  // Saved through the Файл menu's key; the file reads back as the season shown.
  chosen = dir / "buh";
  ASSERT_TRUE(test::GiveFocus(grid, Qt::OtherFocusReason));
  QTest::keyClick(grid, Qt::Key_S, Qt::ControlModifier);
  // The season has no file yet, so Ctrl+S asks for a name through exactly one save dialog.
  EXPECT_EQ(dialogs, std::vector<TSeasonFileDialog>{TSeasonFileDialog::SaveSeason});
  EXPECT_EQ(form->File(), dir / "buh.att");
  EXPECT_FALSE(form->Modified());
  TSeason read;
  // Reading the file back must give a season equal to the one in the window, so the save loses
  // nothing the dialogs recorded.
  ASSERT_TRUE(ReadSeasonFile(dir / "buh.att", read).Ok());
  EXPECT_EQ(read, form->Season());
}

TEST_F(SeasonWindow_, OrderAndFilterFollowTheClerksKeys) {
  TSeason season = test::SampleSeason();
  // The same three states ThreeStates builds in the table test: the second man is renamed,
  // scheduled later and left unattested.
  season.Employees.push_back(season.Employees[1]);
  season.Employees[2].Person.Nominative.Surname = W("Андреев");
  season.Employees[2].Scheduled = TDate{2027, 3, 25};
  season.Employees[2].ReviewAcquainted.reset();
  season.Employees[2].Attested.reset();
  season.Employees[2].Decision = TDecision::None;
  season.Employees[2].ResultAcquainted.reset();
  // The season is written and opened rather than typed, so the window starts unmodified and a
  // change in order or filter can be seen not to modify it.
  ASSERT_EQ(WriteSeasonFile(dir / "s.att", season), TWriteResult::Ok);
  ASSERT_TRUE(form->OpenSeasonFile(dir / "s.att"));
  const auto names = [&] {
    std::string out;
    for (int r = 1; r < grid->RowCount(); ++r)
      out += U(grid->Cell(Col(TSeasonColumn::Name), r)).substr(0, 4) + " ";
    return out;
  };
  // Schedule order at first; a click on a head orders by that column, a
  // second one turns it round; F6 orders by the current cell's column.
  EXPECT_EQ(names(), "См Со Ан ");
  // A click on the heading row of the name column sorts by it ascending; the second click below
  // reverses it.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                    grid->CellRect(Col(TSeasonColumn::Name), 0).center());
  EXPECT_EQ(names(), "Ан См Со ");
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                    grid->CellRect(Col(TSeasonColumn::Name), 0).center());
  EXPECT_EQ(names(), "Со См Ан ");
  EXPECT_TRUE(U(FromScreen(form->OrderLabel->text())).ends_with("«Сотрудник», в обратном порядке"));
  // F6 sorts by the current cell's column, here the scheduled day, which puts the rows back in
  // schedule order.
  grid->SetCurrentCell(Col(TSeasonColumn::Scheduled), 1);
  QTest::keyClick(grid, Qt::Key_F6);
  EXPECT_EQ(names(), "См Со Ан ");

  // The filter: the employee not yet attested, who stays the current one.
  grid->SetRow(3);
  form->SetFilter(TSeasonFilter::NotAttested);
  EXPECT_EQ(names(), "Ан ");
  EXPECT_EQ(form->CurrentEmployee(), 2u);
  EXPECT_EQ(form->FilterBox->currentIndex(), int(TSeasonFilter::NotAttested));
  form->SetFilter(TSeasonFilter::Finished);
  EXPECT_EQ(names(), "См Со ");
  // Nothing shown: no employee to act on.
  form->SetFilter(TSeasonFilter::ResultPending);
  EXPECT_EQ(form->Rows().size(), 0u);
  EXPECT_EQ(form->CurrentEmployee(), std::nullopt);
  EXPECT_FALSE(form->DecisionAction->isEnabled());
  EXPECT_FALSE(form->EditEmployeeAction->isEnabled());
  // Sorting and filtering change only the view, never the season.
  EXPECT_FALSE(form->Modified());
}

TEST_F(SeasonWindow_, EnterOpensTheAssessmentThroughTheHost) {
  TSeason season = test::SampleSeason();
  // The man loses his assessment file so Enter has nothing to open for him.
  season.Employees[1].AssessmentFile.clear();
  ASSERT_EQ(WriteSeasonFile(dir / "s.att", season), TWriteResult::Ok);
  ASSERT_TRUE(form->OpenSeasonFile(dir / "s.att"));
  grid->SetRow(1);
  QTest::keyClick(grid, Qt::Key_Return);
  // Enter on the woman's row passes her recorded assessment path to the host unchanged.
  EXPECT_EQ(host->opened, std::vector<fs::path>{"/home/k/assessments/smirnova.ocn"});
  // An employee without a file: said, with what to do, and nothing opened.
  grid->SetRow(2);
  QTest::keyClick(grid, Qt::Key_Return);
  // Nothing more is opened for the man; a message box names him instead.
  EXPECT_EQ(host->opened.size(), 1u);
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].helpContext, 51);
  EXPECT_NE(U(messages.boxes[0].text).find("Соколов Дмитрий Олегович"), std::string::npos);
}

TEST_F(SeasonWindow_, VoteLargerThanTheCommissionIsRefusedAndTheDialogStays) {
  TSeason season = test::SampleSeason();  // a commission of four
  ASSERT_EQ(WriteSeasonFile(dir / "s.att", season), TWriteResult::Ok);
  ASSERT_TRUE(form->OpenSeasonFile(dir / "s.att"));
  grid->SetRow(1);
  EXPECT_TRUE(test::WithModal(
      "DecisionForm", [&] { form->DecisionAction->trigger(); },
      [&](QWidget* m) {
        auto* dialog = qobject_cast<TDecisionDialog*>(m);
        ASSERT_NE(dialog, nullptr);
        // Three, one and one make five votes against four members on the commission.
        dialog->ForSpin->setValue(3);
        dialog->AgainstSpin->setValue(1);
        dialog->AbstainedSpin->setValue(1);
        Press(m, "OkBtn");
        // The dialog stays open after the refusal and puts the focus on the first vote field.
        EXPECT_TRUE(m->isVisible());
        ASSERT_EQ(messages.boxes.size(), 1u);
        EXPECT_EQ(U(messages.boxes[0].text),
                  "Голосов подано 5, а членов комиссии на заседании: 4. Проверьте итоги "
                  "голосования и отметки присутствующих.");
        EXPECT_EQ(dialog->focusWidget(), dialog->ForSpin);
        dialog->AbstainedSpin->setValue(0);
        // With the votes fixed, an impossible day in the date field is the only error left, and
        // the focus moves to that field.
        Type(m, "AttestedEdit", "31/02/2027");
        Press(m, "OkBtn");
        EXPECT_TRUE(m->isVisible());
        ASSERT_EQ(messages.boxes.size(), 2u);
        EXPECT_EQ(U(messages.boxes[1].text),
                  "Поле «Дата аттестации» должно содержать дату в виде ДД/ММ/ГГГГ или "
                  "оставаться пустым.");
        EXPECT_EQ(U(FromScreen(dialog->focusWidget()->objectName())), "AttestedEdit");
        // Cancel after both refusals leaves the season exactly as opened and unmodified.
        Press(m, "CancelBtn");
      }));
  EXPECT_EQ(form->Season(), season);
  EXPECT_FALSE(form->Modified());
}

TEST_F(SeasonWindow_, UnsavedSeasonAsksBeforeItGoes) {
  ASSERT_EQ(WriteSeasonFile(dir / "s.att", test::SampleSeason()), TWriteResult::Ok);
  ASSERT_TRUE(form->OpenSeasonFile(dir / "s.att"));
  grid->SetRow(2);
  // Deleting the second employee leaves one and makes the season modified.
  QTest::keyClick(grid, Qt::Key_Delete);  // confirmed by the fake
  ASSERT_EQ(form->Season().Employees.size(), 1u);
  ASSERT_TRUE(form->Modified());

  // Cancel: nothing goes.
  messages.AnswerSave(TSaveAnswer::Cancel);
  form->CloseAction->trigger();
  EXPECT_TRUE(form->isVisible());
  messages.AnswerSave(TSaveAnswer::Cancel);
  form->NewAction->trigger();
  EXPECT_EQ(form->Season().Employees.size(), 1u);
  // Save: written to its file, then a new season.
  messages.AnswerSave(TSaveAnswer::Save);
  form->NewAction->trigger();
  // After Save the old file holds the one-employee season and the window shows an empty new season
  // with no file.
  EXPECT_EQ(form->Season(), TSeason());
  EXPECT_TRUE(form->File().empty());
  TSeason read;
  ASSERT_TRUE(ReadSeasonFile(dir / "s.att", read).Ok());
  EXPECT_EQ(read.Employees.size(), 1u);
  const std::size_t saveQuestions =
      std::count_if(messages.boxes.begin(), messages.boxes.end(),
                    [](const test::TRecordedBox& b) { return b.kind == TBoxKind::SaveQuestion; });
  EXPECT_EQ(saveQuestions, 3u);
  for (const auto& box : messages.boxes)
    if (box.kind == TBoxKind::SaveQuestion) {
      EXPECT_EQ(U(box.text), "Аттестация была изменена. Сохранить изменения?");
      EXPECT_EQ(box.helpContext, 49);
    }
  // Unchanged: closes without a question.
  const std::size_t before = messages.boxes.size();
  form->CloseAction->trigger();
  // Closing destroys the window only after events run, so the test waits until the QPointer
  // clears.
  EXPECT_TRUE(test::WaitUntil([&] { return form.isNull(); }, "the window closed"));
  EXPECT_EQ(messages.boxes.size(), before);
}

TEST_F(SeasonWindow_, ASeasonSavedByAnotherWindowSinceItWasReadIsAskedAboutFirst) {
  const fs::path file = dir / "s.att";
  ASSERT_EQ(WriteSeasonFile(file, test::SampleSeason()), TWriteResult::Ok);
  ASSERT_TRUE(form->OpenSeasonFile(file));
  // A second window over the same file stands for another clerk; both read it before either saves.
  std::unique_ptr<TSeasonForm> other(MakeForm());
  ASSERT_TRUE(other->OpenSeasonFile(file));
  // The other clerk removes an employee and saves first.
  other->Grid->SetRow(2);
  other->DeleteEmployeeAction->trigger();
  ASSERT_TRUE(other->SaveSeason());
  const std::string theirs = test::ReadBytes(file);

  // This window's change: «Нет» keeps the other's save and this change unsaved.
  grid->SetRow(1);
  form->DeleteEmployeeAction->trigger();
  // Old boxes are cleared so index 0 is the overwrite question.
  messages.boxes.clear();
  // The fake answers No to the next question.
  messages.Answer(false);
  EXPECT_FALSE(form->SaveSeason());
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].helpContext, 36);
  EXPECT_EQ(U(messages.boxes[0].text),
            "Файл изменён другой программой после того, как был прочитан. Перезаписать его?");
  // The other window's bytes stay as written, and this window keeps its change unsaved.
  EXPECT_EQ(test::ReadBytes(file), theirs);
  EXPECT_TRUE(form->Modified());
  // «Да» writes it; the next save of this window's own file asks nothing.
  messages.Answer(true);
  EXPECT_TRUE(form->SaveSeason());
  TSeason read;
  ASSERT_TRUE(ReadSeasonFile(file, read).Ok());
  EXPECT_EQ(read, form->Season());
  messages.boxes.clear();
  // After its own overwrite this window treats the file as read again, so its next save asks
  // nothing.
  EXPECT_TRUE(form->SaveSeason());
  EXPECT_TRUE(messages.boxes.empty());
  // And now the other window is the one asked.
  other->Grid->SetRow(1);
  other->DeleteEmployeeAction->trigger();
  messages.boxes.clear();
  messages.Answer(false);
  // The other window now finds the file changed since it read it, and gets the same question.
  EXPECT_FALSE(other->SaveSeason());
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes.back().helpContext, 36);
}

TEST_F(SeasonWindow_, AReadOnlySeasonFileIsReplacedOnlyWhenTheClerkSaysSo) {
  const fs::path file = dir / "s.att";
  ASSERT_EQ(WriteSeasonFile(file, test::SampleSeason()), TWriteResult::Ok);
  ASSERT_TRUE(form->OpenSeasonFile(file));
  // All write bits are removed, leaving the file read-only for owner, group and others.
  fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  grid->SetRow(2);
  form->DeleteEmployeeAction->trigger();
  messages.boxes.clear();
  messages.Answer(false);
  // Answering No to the read-only question leaves the file read-only and with the fixture's
  // contents.
  EXPECT_FALSE(form->SaveSeason());
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].helpContext, 12);
  EXPECT_EQ(U(messages.boxes[0].text), "Файл предназначен только для чтения. Продолжать?");
  EXPECT_TRUE(IsReadOnly(file));
  TSeason read;
  ASSERT_TRUE(ReadSeasonFile(file, read).Ok());
  EXPECT_EQ(read, test::SampleSeason());
  EXPECT_TRUE(form->Modified());
  messages.Answer(true);
  // Yes replaces the file with the window's season and clears the modified state.
  EXPECT_TRUE(form->SaveSeason());
  ASSERT_TRUE(ReadSeasonFile(file, read).Ok());
  EXPECT_EQ(read, form->Season());
  EXPECT_FALSE(form->Modified());
}

TEST_F(SeasonWindow_, DamagedFileIsRefusedAndTheSeasonShownStays) {
  ASSERT_EQ(WriteSeasonFile(dir / "s.att", test::SampleSeason()), TWriteResult::Ok);
  ASSERT_TRUE(form->OpenSeasonFile(dir / "s.att"));
  std::string bytes = test::ReadBytes(dir / "s.att");
  // The first half of a valid season file serves as the damaged file.
  test::WriteBytes(dir / "cut.att", bytes.substr(0, bytes.size() / 2));
  chosen = dir / "cut.att";
  // Open uses chosen, so the cut file is the one offered.
  form->OpenAction->trigger();
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].kind, TBoxKind::Error);
  EXPECT_EQ(messages.boxes[0].helpContext, 10);
  EXPECT_TRUE(U(messages.boxes[0].text).starts_with("Файл разрушен или повреждён: "));
  // After the refusal the window still shows the earlier file and season.
  EXPECT_EQ(form->File(), dir / "s.att");
  EXPECT_EQ(form->Season(), test::SampleSeason());
}

TEST_F(SeasonWindow_, EmployeeTakenFromAPersonFileAndADateTypedWrongIsNamed) {
  TPersonFileData person;
  person.Sex = 1;
  person.Texts[ptSurname] = W("Кузнецова");
  person.Texts[ptFirstName] = W("Елена");
  person.Texts[ptPatronymic] = W("Петровна");
  person.Texts[ptSurnameAcc] = W("Кузнецову");
  person.Texts[ptPosition] = W("кассир");
  person.Texts[ptDepartmentName] = W("Касса");
  // The person file is written in its own format so the dialog's From file button can read it.
  test::WriteBytes(dir / "k.man", PersonFileText(person));
  // The path the From file button's dialog returns.
  chosen = dir / "k.man";
  EXPECT_TRUE(test::WithModal(
      "SeasonEmployeeForm", [&] { QTest::keyClick(grid, Qt::Key_Insert); },
      [&](QWidget* m) {
        Press(m, "FromFileBtn");
        EXPECT_EQ(m->findChild<QLineEdit*>("SurnameEdit")->text(), QStringLiteral("Кузнецова"));
        // The file's Sex 1 selects box item 2, the same mapping the typed employees use.
        EXPECT_EQ(m->findChild<QComboBox*>("SexBox")->currentIndex(), 2);
        // A date on another page: that page comes up with the field focused.
        Type(m, "ReviewWrittenEdit", "1/3/2027");
        Press(m, "OkBtn");
        ASSERT_EQ(messages.boxes.size(), 1u);
        EXPECT_EQ(U(messages.boxes[0].text),
                  "Поле «Отзыв написан» должно содержать дату в виде ДД/ММ/ГГГГ или "
                  "оставаться пустым.");
        auto* pages = m->findChild<QTabWidget*>("Pages");
        EXPECT_EQ(pages->currentWidget()->objectName(), QStringLiteral("StepsPage"));
        EXPECT_EQ(m->focusWidget()->objectName(), QStringLiteral("ReviewWrittenEdit"));
        Type(m, "ReviewWrittenEdit", "01/03/2027");
        Press(m, "OkBtn");
      }));
  ASSERT_EQ(form->Season().Employees.size(), 1u);
  const TSeasonEmployee& e = form->Season().Employees[0];
  // The accusative surname comes from the file as it stood, not from a newly generated form.
  EXPECT_EQ(U(e.Person.Accusative.Surname), "Кузнецову");  // kept from the file
  EXPECT_EQ(U(e.Person.DepartmentName), "Касса");
  EXPECT_TRUE(e.SexKnown);
  EXPECT_EQ(e.ReviewWritten, (TDate{2027, 3, 1}));
  // Only the person file dialog was shown; the new employee was added without a save.
  EXPECT_EQ(dialogs, std::vector<TSeasonFileDialog>{TSeasonFileDialog::PersonFile});
}

// Counts the entries in a folder; a folder that is missing or cannot be read counts as zero, which
// is what an archive not yet created gives.
std::size_t FilesIn(const fs::path& folder) {
  std::error_code ec;
  std::size_t n = 0;
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); ++it)
    ++n;
  return n;
}

TEST_F(SeasonWindow_, PackForAllIsCompiledAfterTheCheckTheClerkMayOverrule) {
  TSeason season = test::SampleSeason();
  // With the sex unknown and no patronymic to tell it, the man's attestation list has a problem to
  // report.
  season.Employees[1].SexKnown = false;
  season.Employees[1].Person.Nominative.Patronymic.clear();  // which would tell the sex
  ASSERT_EQ(WriteSeasonFile(dir / "s.att", season), TWriteResult::Ok);
  ASSERT_TRUE(form->OpenSeasonFile(dir / "s.att"));

  // The problems in one list; cancelled, nothing is written.
  QString listed;
  EXPECT_TRUE(test::WithModal(
      "PaperCheckForm", [&] { form->PapersAllAction->trigger(); },
      [&](QWidget* m) {
        listed = m->findChild<QPlainTextEdit*>("ProblemsMemo")->toPlainText();
        Press(m, "CancelBtn");
      }));
  // The problems list names the paper and the employee it concerns.
  EXPECT_TRUE(listed.contains(QStringLiteral("Аттестационный лист (Соколов Д.): ")))
      << listed.toStdString();
  // Cancel writes nothing to the archive and shows no message.
  EXPECT_EQ(FilesIn(dir / "ARCHIVE"), 0u);
  EXPECT_TRUE(messages.boxes.empty());

  // Compiled anyway: every paper, a list and an extract per employee.
  EXPECT_TRUE(test::WithModal(
      "PaperCheckForm", [&] { form->PapersAllAction->trigger(); },
      [&](QWidget* m) { Press(m, "OkBtn"); }));
  // The expected file count is the sum of the jobs for every paper over the whole season.
  std::size_t jobs = 0;
  for (TSeasonPaper paper : AllSeasonPapers) jobs += PaperJobs(season, paper).size();
  EXPECT_EQ(FilesIn(dir / "ARCHIVE"), jobs);
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].helpContext, 52);
  EXPECT_EQ(U(messages.boxes[0].text), "Составлено документов аттестации: " + std::to_string(jobs) +
                                           " из " + std::to_string(jobs) +
                                           " (в архиве документов).\nОтзывы по файлам оценки "
                                           "сотрудников (2) окно аттестации не составляет: "
                                           "составьте их командой «Документы по папке оценок» "
                                           "или откройте файл оценки сотрудника.");
  // No archived document may still contain the _HERE marker from its template.
  for (const auto& entry : fs::directory_iterator(dir / "ARCHIVE"))
    EXPECT_EQ(test::ReadBytes(entry.path()).find("_HERE"), std::string::npos) << entry.path();

  // For the woman alone: the man's own papers are not looked at, the season's
  // common ones still are; the same documents again are kept as they were.
  grid->SetRow(1);
  EXPECT_TRUE(test::WithModal(
      "PaperCheckForm", [&] { form->PapersOneAction->trigger(); },
      [&](QWidget* m) {
        listed = m->findChild<QPlainTextEdit*>("ProblemsMemo")->toPlainText();
        Press(m, "OkBtn");
      }));
  EXPECT_FALSE(listed.contains(QStringLiteral("Аттестационный лист (Соколов Д.)")))
      << listed.toStdString();
  ASSERT_EQ(messages.boxes.size(), 2u);
  EXPECT_NE(U(messages.boxes[1].text).find("Уже были в архиве без изменений"), std::string::npos)
      << U(messages.boxes[1].text);
  // The documents compiled again match those already archived, so the file count does not grow.
  EXPECT_EQ(FilesIn(dir / "ARCHIVE"), jobs);
}

// Each dialog starts in its first field: a space typed at once goes there
// and does not press «ОК».
TEST_F(SeasonWindow_, EachDialogOpensWithTheFocusInItsFirstField) {
  ASSERT_EQ(WriteSeasonFile(dir / "s.att", test::SampleSeason()), TWriteResult::Ok);
  ASSERT_TRUE(form->OpenSeasonFile(dir / "s.att"));
  grid->SetRow(1);
  struct TCase {
    QAction* action;
    const char* dialog;
    const char* focused;
  };
  const TCase cases[] = {
      {form->OrderAction, "SeasonOrderForm", "OrganisationEdit"},
      {form->CommissionAction, "CommissionForm", "MembersList"},
      {form->AddEmployeeAction, "SeasonEmployeeForm", "SurnameEdit"},
      {form->DecisionAction, "DecisionForm", "FitsReserveRadio"},  // the decision recorded
  };
  for (const TCase& c : cases)
    EXPECT_TRUE(test::WithModal(
        c.dialog, [&] { c.action->trigger(); },
        [&](QWidget* m) {
          ASSERT_NE(m->focusWidget(), nullptr) << c.dialog;
          EXPECT_EQ(m->focusWidget()->objectName(), QString::fromLatin1(c.focused)) << c.dialog;
          // A space typed at once must go to the focused field; the dialog staying visible shows
          // it did not reach the OK button.
          QTest::keyClick(m->focusWidget(), Qt::Key_Space);
          EXPECT_TRUE(m->isVisible()) << c.dialog;
          Press(m, "CancelBtn");
        }))
        << c.dialog;
  // Cancelling every dialog leaves the season unmodified.
  EXPECT_FALSE(form->Modified());
}

// A typed patronymic chooses the sex (Turkic ones too); a sex chosen against
// it is asked about, and the answer «Нет» keeps the dialog open on the sex.
TEST_F(SeasonWindow_, TheSexFollowsATypedPatronymicAndAContradictionIsAsked) {
  EXPECT_TRUE(test::WithModal(
      "SeasonEmployeeForm", [&] { form->AddEmployeeAction->trigger(); },
      [&](QWidget* m) {
        auto* patronymic = m->findChild<QLineEdit*>("PatronymicEdit");
        auto* sex = m->findChild<QComboBox*>("SexBox");
        struct TCase {
          const char* typed;
          // The box's item index, not the stored Sex value.
          int item;  // 0 not known, 1 a man, 2 a woman
        };
        const TCase cases[] = {{"Петровна", 2}, {"Рашид оглы", 1}, {"Вагиф кызы", 2}, {"Ильич", 1}};
        for (const TCase& c : cases) {
          patronymic->clear();
          // Typed key by key as the clerk would type it, so the sex follows the text as it is
          // entered.
          test::TypeKeys(patronymic, QString::fromUtf8(c.typed));
          EXPECT_EQ(sex->currentIndex(), c.item) << c.typed;
        }
        test::TypeKeys(m->findChild<QLineEdit*>("SuperiorPatronymicEdit"),
                       QStringLiteral("Сергеевна"));
        // The superior's box shows a different item for the same result: a woman's patronymic
        // selects item 1 there, and Superior.Sex comes out 1.
        EXPECT_EQ(m->findChild<QComboBox*>("SuperiorSexBox")->currentIndex(), 1);
        Type(m, "SurnameEdit", "Алиев");
        // The man's patronymic, a woman chosen: «Нет» goes back to the sex.
        sex->setCurrentIndex(2);
        messages.Answer(false);
        Press(m, "OkBtn");
        EXPECT_TRUE(m->isVisible());
        ASSERT_EQ(messages.boxes.size(), 1u);
        EXPECT_EQ(messages.boxes[0].kind, TBoxKind::Question);
        EXPECT_EQ(messages.boxes[0].helpContext, 105);
        EXPECT_EQ(U(messages.boxes[0].text),
                  "Отчество не соответствует выбранному полу. Всё равно принять данные?");
        // After No the focus goes to the sex box so the clerk can correct the choice.
        EXPECT_EQ(m->focusWidget(), sex);
        // With the man's item chosen nothing contradicts, so OK closes without a second question.
        sex->setCurrentIndex(1);
        Press(m, "OkBtn");
      }));
  ASSERT_EQ(form->Season().Employees.size(), 1u);
  // Employee item 1 is stored as Sex 0, unlike the superior's box.
  EXPECT_EQ(form->Season().Employees[0].Person.Sex, 0);
  EXPECT_EQ(form->Season().Employees[0].Superior.Sex, 1);
  EXPECT_EQ(messages.boxes.size(), 1u);
}

// The forms of a typed name in every case are proposed as the person dialog
// proposes them; one the clerk corrects is kept in the forms file and
// proposed from it the next time.
TEST_F(SeasonWindow_, ATypedMembersFormsAreProposedAndACorrectionIsKept) {
  const auto typeMember = [&](QWidget* m) {
    Type(m, "SurnameEdit", "Кузнецова");
    Type(m, "FirstNameEdit", "Анна");
    test::TypeKeys(m->findChild<QLineEdit*>("PatronymicEdit"), QStringLiteral("Петровна"));
    Type(m, "PositionEdit", "главный бухгалтер");
  };
  // Reads one form of one field from the cases table, as shown on screen.
  const auto cell = [](QWidget* m, TPersonText field, TCase c) {
    return U(FromScreen(m->findChild<TPersonCasesTable*>("CasesTable")->Cell(field, c)->text()));
  };
  // Two dialogs: the list and the one member added with Insert.
  EXPECT_EQ(
      test::WithModals(
          [&] { form->CommissionAction->trigger(); },
          [&](QWidget* m) {
            if (m->objectName() == QStringLiteral("CommissionMemberForm")) {
              typeMember(m);
              EXPECT_EQ(cell(m, ptSurname, TCase::Genitive), "Кузнецовой");
              EXPECT_EQ(cell(m, ptSurname, TCase::Accusative), "Кузнецову");
              EXPECT_EQ(cell(m, ptPatronymic, TCase::Dative), "Петровне");
              EXPECT_EQ(cell(m, ptPosition, TCase::Instrumental), "главным бухгалтером");
              // The clerk's own form of the position's dative.
              auto* dative =
                  m->findChild<TPersonCasesTable*>("CasesTable")->Cell(ptPosition, TCase::Dative);
              // Only the dative of the position is overridden; the other cases keep their
              // generated forms.
              dative->setText(QStringLiteral("главному бухгалтеру отдела"));
              Press(m, "OkBtn");
              return;
            }
            EXPECT_TRUE(test::ActivateNow(m));
            QTest::keyClick(m->findChild<QListWidget*>("MembersList"), Qt::Key_Insert);
            Press(m, "OkBtn");
          }),
      2);
  ASSERT_EQ(form->Season().Commission.size(), 1u);
  const TIdentFile& member = form->Season().Commission[0].Person;
  EXPECT_EQ(member.Sex, 1);
  // The member's sex is stored as 1, and the accusative forms are the generated ones, since only
  // the dative was corrected.
  EXPECT_EQ(U(member.Accusative.Surname), "Кузнецову");
  EXPECT_EQ(U(member.Accusative.Patronymic), "Петровну");
  EXPECT_EQ(U(member.PositionAccusative), "главного бухгалтера");
  // The correction is saved in the forms file set up in the fixture's folders and proposed again
  // for the same position and sex.
  const TCorrections kept = LoadCorrections(dir / "FORMS.TXT");
  const auto forms = ProposedForms(ptPosition, W("главный бухгалтер"), 1, kept);
  ASSERT_TRUE(forms);
  EXPECT_EQ(U((*forms)[std::size_t(TCase::Dative)]), "главному бухгалтеру отдела");

  // A superior typed the same way over a new employee gets the kept form.
  EXPECT_TRUE(test::WithModal(
      "SeasonEmployeeForm", [&] { form->AddEmployeeAction->trigger(); },
      [&](QWidget* m) {
        Type(m, "SurnameEdit", "Орлов");
        // The same surname, sex and position typed for a superior makes the superior's table
        // propose the kept dative.
        Type(m, "SuperiorSurnameEdit", "Кузнецова");
        Choose(m, "SuperiorSexBox", 1);
        Type(m, "SuperiorPositionEdit", "главный бухгалтер");
        auto* table = m->findChild<TPersonCasesTable*>("SuperiorCasesTable");
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(U(FromScreen(table->Cell(ptPosition, TCase::Dative)->text())),
                  "главному бухгалтеру отдела");
        Press(m, "OkBtn");
      }));
  ASSERT_EQ(form->Season().Employees.size(), 1u);
  EXPECT_EQ(U(form->Season().Employees[0].Superior.Accusative.Surname), "Кузнецову");
}

// The decision is dated the day of the attestation by the schedule until
// another day is recorded.
TEST_F(SeasonWindow_, TheDecisionsDateStartsAsTheScheduledDay) {
  TSeason season = test::SampleSeason();
  season.Employees[0].Attested.reset();
  season.Employees[0].Decision = TDecision::None;
  ASSERT_EQ(WriteSeasonFile(dir / "s.att", season), TWriteResult::Ok);
  ASSERT_TRUE(form->OpenSeasonFile(dir / "s.att"));
  grid->SetRow(1);
  ASSERT_EQ(form->CurrentEmployee(), 0u);
  EXPECT_TRUE(test::WithModal(
      "DecisionForm", [&] { form->DecisionAction->trigger(); },
      [&](QWidget* m) {
        // The scheduled day, shown as DD/MM/YYYY, fills the date field of a decision not yet
        // recorded.
        EXPECT_EQ(m->findChild<QLineEdit*>("AttestedEdit")->text(), QStringLiteral("15/03/2027"));
        Press(m, "OkBtn");
      }));
  // Accepting without editing records the scheduled day as the attestation date.
  EXPECT_EQ(form->Season().Employees[0].Attested, (TDate{2027, 3, 15}));
}

// The order dialog keeps the results order and the periods of the rules.
TEST_F(SeasonWindow_, TheOrderDialogKeepsTheResultsOrderAndThePeriods) {
  EXPECT_TRUE(test::WithModal(
      "SeasonOrderForm", [&] { form->OrderAction->trigger(); },
      [&](QWidget* m) {
        // Two in the spin box with unit item 1: the box's items run days, weeks, months, so the
        // default is two weeks.
        EXPECT_EQ(m->findChild<QSpinBox*>("NoticeSpin")->value(), 2);  // two weeks by default
        EXPECT_EQ(m->findChild<QComboBox*>("NoticeUnitBox")->currentIndex(), 1);
        Type(m, "ResultsOrderNumberEdit", "45-к");
        Type(m, "ResultsOrderDateEdit", "25/03/2027");
        m->findChild<QSpinBox*>("NoticeSpin")->setValue(1);
        Choose(m, "NoticeUnitBox", 2);  // a month
        m->findChild<QSpinBox*>("ResultAcquaintedSpin")->setValue(10);
        Choose(m, "ResultAcquaintedUnitBox", 0);  // days
        Press(m, "OkBtn");
      }));
  EXPECT_EQ(U(form->Season().ResultsOrderNumber), "45-к");
  EXPECT_EQ(form->Season().ResultsOrderDate, (TDate{2027, 3, 25}));
  EXPECT_EQ(form->Season().Periods.Notice, (TSeasonPeriod{1, TPeriodUnit::Months}));
  EXPECT_EQ(form->Season().Periods.ResultAcquainted, (TSeasonPeriod{10, TPeriodUnit::Days}));
  // A period the dialog left untouched keeps the default from TSeasonPeriods.
  EXPECT_EQ(form->Season().Periods.ReviewHanded, TSeasonPeriods().ReviewHanded);
  EXPECT_TRUE(form->Modified());
}

// Who sat on a day is ticked in the attendance dialog; without a quorum the
// row is red and the status line names the rule; the decision counts the
// members present and refuses a vote against as large as for.
TEST_F(SeasonWindow_, AttendanceQuorumAndMajorityAreCheckedAndShown) {
  TSeason season = test::SampleSeason();  // a commission of four, two days
  ASSERT_EQ(WriteSeasonFile(dir / "s.att", season), TWriteResult::Ok);
  ASSERT_TRUE(form->OpenSeasonFile(dir / "s.att"));
  QString quorum;
  EXPECT_TRUE(test::WithModal(
      "AttendanceForm",
      [&] {
        ASSERT_TRUE(test::GiveFocus(grid, Qt::OtherFocusReason));
        // Ctrl+T on the focused grid opens the attendance dialog.
        QTest::keyClick(grid, Qt::Key_T, Qt::ControlModifier);
      },
      [&](QWidget* m) {
        auto* table = m->findChild<QTableWidget*>("AttendanceTable");
        ASSERT_NE(table, nullptr);
        // One row per commission member and one column per scheduled day.
        ASSERT_EQ(table->rowCount(), 4);
        ASSERT_EQ(table->columnCount(), 2);
        EXPECT_EQ(table->horizontalHeaderItem(0)->text(), QStringLiteral("15.03.2027"));
        // All four were ticked; Space takes two off on the first day.
        EXPECT_EQ(table->item(0, 0)->checkState(), Qt::Checked);
        ASSERT_TRUE(test::GiveFocus(table, Qt::OtherFocusReason));
        // Space toggles the current cell's tick, so two presses leave two of four on the first
        // day, below the three needed.
        for (int row : {0, 1}) {
          table->setCurrentCell(row, 0);
          QTest::keyClick(table, Qt::Key_Space);
        }
        // Every member is ticked on the second day, so it has a quorum.
        for (int row = 0; row < 4; ++row) table->item(row, 1)->setCheckState(Qt::Checked);
        // The label is read before OK closes the dialog.
        quorum = m->findChild<QLabel*>("QuorumLabel")->text();
        Press(m, "OkBtn");
      }));
  EXPECT_EQ(quorum, QStringLiteral("15.03.2027: 2 из 4, нет кворума (нужно не менее 3); "
                                   "16.03.2027: 4 из 4, кворум есть"));
  // Member 1 was unticked on the first day but still sits on the second, and member 2 keeps the
  // first day.
  EXPECT_FALSE(SatOn(form->Season().Commission[1], TDate{2027, 3, 15}));
  EXPECT_TRUE(SatOn(form->Season().Commission[2], TDate{2027, 3, 15}));
  EXPECT_TRUE(SatOn(form->Season().Commission[1], TDate{2027, 3, 16}));
  EXPECT_TRUE(form->Modified());

  // The woman's day had no quorum: her name is red, the status line says why.
  const int woman = RowOf("Смирнова");
  // The current cell is moved off the name column, so the name cell sampled below is not the
  // current cell.
  grid->SetCurrentCell(Col(TSeasonColumn::Position), woman);
  // The quorum breach paints her name cell in the missed colour; the man's day had all four, so
  // his stays the base colour.
  EXPECT_EQ(Fill(Col(TSeasonColumn::Name), woman), QColor(255, 196, 196));
  EXPECT_EQ(Fill(Col(TSeasonColumn::Name), RowOf("Соколов")),
            grid->palette().color(QPalette::Base));
  const std::string status = U(FromScreen(form->StatusText->text()));
  EXPECT_NE(status.find("нарушено: "), std::string::npos) << status;
  EXPECT_NE(status.find(U(RuleCaption(TSeasonRule::Quorum, form->Season().Periods))),
            std::string::npos)
      << status;

  // The man's decision: four present; two for and two against is no decision.
  grid->SetRow(RowOf("Соколов"));
  EXPECT_TRUE(test::WithModal(
      "DecisionForm", [&] { form->DecisionAction->trigger(); },
      [&](QWidget* m) {
        auto* dialog = qobject_cast<TDecisionDialog*>(m);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(m->findChild<QLabel*>("MembersLabel")->text(),
                  QStringLiteral("Присутствовали членов комиссии: 4 из 4"));
        messages.boxes.clear();
        // Two against two is not a majority, so the decision is refused and the dialog stays open.
        dialog->ForSpin->setValue(2);
        dialog->AgainstSpin->setValue(2);
        Press(m, "OkBtn");
        EXPECT_TRUE(m->isVisible());
        ASSERT_EQ(messages.boxes.size(), 1u);
        EXPECT_TRUE(
            U(messages.boxes[0].text).starts_with("Решение не принято: голосов «против» (2)"))
            << U(messages.boxes[0].text);
        // Three for and one against is accepted and stored as the vote.
        dialog->ForSpin->setValue(3);
        dialog->AgainstSpin->setValue(1);
        Press(m, "OkBtn");
      }));
  EXPECT_EQ(form->Season().Employees[1].Vote, (TVote{3, 1, 0}));
}

TEST_F(SeasonWindow_, F1OpensTheWindowsTopic) {
  // F1 on the grid asks the help for this window's topic, recorded by the fake as one command.
  QTest::keyClick(grid, Qt::Key_F1);
  EXPECT_EQ(help.commands, std::vector<std::string>{"topic 112"});
}

}  // namespace
}  // namespace kadrotch::ui
