#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>
#include <vector>

#include "meritsheet/SheetHost.h"
#include "persons/PersonCasesTable.h"
#include "persons/PersonDialog.h"
#include "report/Report.h"
#include "shell/AppState.h"
#include "shell/FakeHelp.h"
#include "shell/Help.h"
#include "shell/ScreenText.h"
#include "support/FakeMessages.h"
#include "support/TestSupport.h"
#include "support/UiWait.h"

namespace kadrotch::ui {
namespace {

using test::U;
using test::W;

// The merit sheet as the dialog sees it: FillSheet, MayClearGrades and four
// buttons.
class TSheetStandIn : public QWidget, public TSheetHost {
  Q_OBJECT

 public:
  // Creates four disabled buttons. EnableSheetButton looks names up by int(button) in an array of
  // the same four names, so a button's position in that array is its enum value, and a test sees
  // which were enabled through Enabled.
  TSheetStandIn() {
    setObjectName("MeritSheetForm");
    for (const char* name : {"BossBtn", "DateBtn", "BlankBtn", "ReviewBtn"}) {
      auto* b = new QPushButton(name, this);
      b->setObjectName(name);
      b->setEnabled(false);
    }
  }
  TParticulars& Particulars() override { return particulars; }
  // Returns the shared test run, so the form reads the paths and qualities table that SetUp
  // prepared.
  TRunState& Run() override { return test::TestRun(); }
  void FillSheet() override { ++fills; }
  // Counts each question and answers with mayClear, letting one test refuse and then allow the
  // clearing of grades.
  bool MayClearGrades() override {
    ++clearQuestions;
    return mayClear;
  }
  // Only ever enables a button. Nothing here disables one, so a button stays enabled for the rest
  // of the test.
  void EnableSheetButton(TSheetButton button) override {
    const char* const names[] = {"BossBtn", "DateBtn", "BlankBtn", "ReviewBtn"};
    findChild<QPushButton*>(names[int(button)])->setEnabled(true);
  }
  bool Enabled(const char* name) const { return findChild<QPushButton*>(name)->isEnabled(); }
  TParticulars particulars;
  // fills counts FillSheet calls and clearQuestions counts MayClearGrades calls. Tests reset both
  // by hand when one test opens the form several times.
  int fills = 0;
  int clearQuestions = 0;
  bool mayClear = true;
};

// Records one call of the person file chooser: the dialog kind, the folder it starts in and the
// file name it proposes.
struct TChooserCall {
  TPersonFileDialog kind;
  std::filesystem::path folder;
  std::string proposed;
};

// A complete person as typed: the twelve texts in file order.
TPersonFileData Petrova() {
  TPersonFileData d;
  d.JobGroup = 1;
  d.Sex = 1;
  const char* texts[] = {"Петрова", "Анна",        "Сергеевна",
                         "Петрову", "Анну",        "Сергеевну",
                         "07",      "1234",        "Петрова А.С. (вручную)",
                         "инженер", "Отдел труда", "инженера"};
  // The twelve texts go in the same index order as TPersonFileData::Texts and form->Edits.
  for (int i = 0; i < PersonTextCount; ++i) d.Texts[size_t(i)] = W(texts[i]);
  return d;
}

class PersonFormTest : public testing::Test {
 protected:
  // The table is reset first, then group 0 is renamed and two groups are added, giving rows 0 to
  // 2. Tests that use group 3 or 7 rely on this count.
  void SetUp() override {
    test::TestRun().Paths.WorkersDir = dir / "WORKERS";
    test::TestRun().Paths.BossesDir = dir / "BOSSES";
    std::filesystem::create_directories(test::TestRun().Paths.WorkersDir);
    std::filesystem::create_directories(test::TestRun().Paths.BossesDir);
    test::TestRun().Paths.FormsIniFile = dir / "forms.ini";
    test::TestRun().Paths.DataDir = dir / "DATA";
    std::filesystem::create_directories(test::TestRun().Paths.DataDir);
    test::TestRun().Table = TQualitiesTable();
    test::TestRun().Table.RenameGroup(0, W("Рабочие"));
    test::TestRun().Table.AddGroup(W("Инженеры"));
    test::TestRun().Table.AddGroup(W("Руководители"));
    sheet.particulars.Worker = {};
    sheet.particulars.Boss = {};
    // Every chooser call is appended to calls. An empty chosen acts as a cancelled dialog.
    SetPersonFileChooser([this](QWidget*, TPersonFileDialog kind,
                                const std::filesystem::path& folder, const std::string& name) {
      calls.push_back({kind, folder, name});
      return chosen;
    });
  }

  void TearDown() override {
    form.reset();
    SetPersonFileChooser({});
  }

  void Open(bool bossMode = false) {
    form = std::make_unique<TPersonForm>(sheet, &sheet);
    form->BossMode = bossMode;
    form->show();
    ASSERT_TRUE(test::ActivateNow(form.get()));
  }

  // Enters a field with the mouse, as a user would, and types into it.
  void Type(QLineEdit* edit, const QString& text) {
    // Clicking into the field, rather than calling setFocus, runs the same focus handling a user
    // triggers. That handling sets the status text and the red colour before any key arrives.
    ASSERT_TRUE(test::ClickInto(edit));
    test::TypeKeys(edit, text);
  }
  // Sends Tab to whatever has focus. Leaving a name field is what capitalises and trims it.
  static void Tab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }
  // Writes the group, the sex and the twelve texts straight into the widgets with no typing. Sex
  // is used as a button id, so 0 and 1 must exist in SexButtons.
  void SetAll(const TPersonFileData& d) {
    form->GroupListBox->setCurrentRow(d.JobGroup);
    form->SexButtons->button(d.Sex)->setChecked(true);
    for (int i = 0; i < PersonTextCount; ++i)
      form->Edits[size_t(i)]->setText(ToScreen(d.Texts[size_t(i)]));
  }
  QString Status() const { return form->HintStaticText->text(); }
  // The text colour of the field's palette, used to see the red marking of a field being edited.
  QColor Colour(QLineEdit* edit) const { return edit->palette().color(QPalette::Text); }

  test::TTempDir dir;
  test::TFakeMessages messages;
  test::TFakeHelp help;
  TSheetStandIn sheet;
  std::unique_ptr<TPersonForm> form;
  std::vector<TChooserCall> calls;
  // Path returned by the fake chooser. std::nullopt stands for a cancelled dialog.
  std::optional<std::filesystem::path> chosen;
};

TEST_F(PersonFormTest, DesignNamesCaptionsHintsAndTabOrder) {
  Open();
  EXPECT_EQ(form->objectName(), "InputNameForm");
  // The design size, grown as a whole when the font needs it; every caption fits.
  EXPECT_GE(form->width(), 456);
  // The table of cases below takes the height its font needs.
  EXPECT_NEAR((form->height() - form->Cases->height()) * 456.0 / form->width(), 321.0, 3.0);
  EXPECT_GE(form->Cases->Cell(ptSurname, TCase::Genitive)->height(),
            form->Cases->fontMetrics().height());
  // Every label and button caption, with the mnemonic '&' removed, must fit its widget. Buttons
  // need 8 more pixels for their frame.
  for (QWidget* w : form->findChildren<QWidget*>()) {
    QString text;
    int padding = 0;
    if (auto* l = qobject_cast<QLabel*>(w)) text = l->text();
    if (auto* b = qobject_cast<QPushButton*>(w)) text = b->text(), padding = 8;
    text.remove('&');
    EXPECT_LE(w->fontMetrics().horizontalAdvance(text) + padding, w->width())
        << w->objectName().toStdString();
  }
  EXPECT_EQ(form->windowTitle(), "Ввод данных работника");
  struct Control {
    const char* name;
    const char* caption;
    const char* hint;
  } controls[] = {
      {"ClearBtn", "Очистить да&нные", ""},
      {"OkBtn", "О&к", "Согласен"},
      {"SaveBtn", "Со&хранить", "Запись данных на диск"},
      {"ReadBtn", "&Читать", "Чтение данных из файла"},
      {"CloseBtn", "&Закрыть", "Отказ от заполнения"},
      {"HelpBtn", "&Справка", "Подробности"},
      {"IEdit1", "", "Фамилия в именительном падеже"},
      {"WEdit3", "", "Отчество в винительном падеже"},
      {"WEdit0", "", "Фамилия и инициалы для отчёта"},
      {"IEdit4", "", "Введите должность в именительном падеже"},
      {"WEdit4", "", "Введите должность в винительном падеже"},
      {"CodeEdit", "", "Введите код подразделения"},
      {"TNEdit", "", "Введите табельный номер"},
      {"PlaceEdit", "", "Введите полностью название подразделения"},
      {"GroupListBox", "", "К какой группе должностей принадлежит сотрудник"},
      {"HintStaticText", "Ожидание", "Состояние выбранного элемента"},
      {"Label10", "Группа должностей", ""},
      {"Label11", "Наименование подразделения - полное", ""},
      {"Label12", "Должность, винительный.", ""},
  };
  // Checks the tooltip of each named control, and its caption where it is a button or label. An
  // empty hint means the control must have no tooltip.
  for (const Control& c : controls) {
    auto* w = form->findChild<QWidget*>(c.name);
    ASSERT_NE(w, nullptr) << c.name;
    EXPECT_EQ(w->toolTip(), c.hint) << c.name;
    if (auto* b = qobject_cast<QPushButton*>(w)) {
      EXPECT_EQ(b->text(), c.caption) << c.name;
    }
    if (auto* l = qobject_cast<QLabel*>(w)) {
      EXPECT_EQ(l->text(), c.caption) << c.name;
    }
  }
  EXPECT_EQ(form->SexRadioGroup->title(), "Пол");
  EXPECT_EQ(form->SexButtons->button(0)->text(), "Мужчина");
  EXPECT_EQ(form->SexButtons->button(1)->text(), "Женщина");
  ASSERT_EQ(form->GroupListBox->count(), 3);
  EXPECT_EQ(form->GroupListBox->item(1)->text(), "Инженеры");

  // The record never confirmed: first group, a man, empty fields, focus on ClearBtn.
  EXPECT_EQ(form->SelectedGroup(), 0);
  EXPECT_EQ(form->SexIndex(), 0);
  EXPECT_EQ(QApplication::focusWidget(), form->ClearBtn);
  EXPECT_EQ(Status(), "Ожидание");

  std::vector<QString> order;
  // 37 presses visit 36 stops and wrap back to ClearBtn. The sex group takes a single stop, and
  // column 2 of each case row is left out.
  for (int i = 0; i < 37; ++i) {
    order.push_back(QApplication::focusWidget()->objectName());
    Tab();
  }
  const std::vector<QString> expected = {"ClearBtn",   "GroupListBox", "SexRadioGroupItem0",
                                         "IEdit1",     "IEdit2",       "IEdit3",
                                         "WEdit1",     "WEdit2",       "WEdit3",
                                         "WEdit0",     "IEdit4",       "WEdit4",
                                         "CodeEdit",   "TNEdit",       "PlaceEdit",
                                         "OkBtn",      "SaveBtn",      "ReadBtn",
                                         "CloseBtn",   "HelpBtn",      "CaseCell00",
                                         "CaseCell01", "CaseCell03",   "CaseCell04",
                                         "CaseCell10", "CaseCell11",   "CaseCell13",
                                         "CaseCell14", "CaseCell20",   "CaseCell21",
                                         "CaseCell23", "CaseCell24",   "CaseCell30",
                                         "CaseCell31", "CaseCell33",   "CaseCell34",
                                         "ClearBtn"};
  EXPECT_EQ(order, expected);

  // The same form in boss mode differs only in its title here.
  form.reset();
  Open(true);
  EXPECT_EQ(form->windowTitle(), "Ввод данных начальника");
}

// The sex and the other names come from the stored record before Open. A missing first name or
// patronymic leaves just the surname and a blank, for example "Иванов ".
TEST_F(PersonFormTest, TypedNameProposesAccusativeAndSurnameWithInitials) {
  struct Case {
    int sex;
    const char *first, *patronymic, *surname;
    const char *accusative, *reportName;
  } cases[] = {
      {0, "", "", "Иванов", "Иванова", "Иванов "},
      {0, "Иван", "Петрович", "Иванов", "Иванова", "Иванов И.П."},
      {1, "Мария", "", "Иванова", "Иванову", "Иванова М."},
  };
  for (const Case& c : cases) {
    form.reset();
    sheet.particulars.Worker = {};
    sheet.particulars.Worker.Nominative.FirstName = W(c.first);
    sheet.particulars.Worker.Nominative.Patronymic = W(c.patronymic);
    sheet.particulars.Worker.Sex = std::uint8_t(c.sex);
    Open();
    // The accusative field is empty when the surname is entered, so the status shows that
    // auto-fill is on.
    Type(form->IEdit1, c.surname);
    EXPECT_EQ(Status(), "Редактирование -> Автозаполнение");
    EXPECT_EQ(form->WEdit1->text(), c.accusative) << c.surname;
    EXPECT_EQ(form->WEdit0->text(), c.reportName) << c.surname;
  }
}

// A form typed over the proposal in the table of cases is remembered: the
// next man of that surname is offered it in every case it implies, and the
// document uses it.
TEST_F(PersonFormTest, AHandCorrectedCaseIsProposedAgainAndUsedInTheDocument) {
  // Types the same surname and position for a different man. Code, number and place are set
  // directly, since only the name fields matter for the proposals.
  auto enter = [this](const char* first, const char* patronymic) {
    form->GroupListBox->setCurrentRow(1);
    Type(form->IEdit1, "Дубок");
    Type(form->IEdit2, first);
    Type(form->IEdit3, patronymic);
    Type(form->IEdit4, "технолог");
    form->CodeEdit->setText("12");
    form->TNEdit->setText("345");
    form->PlaceEdit->setText(ToScreen(W("Цех")));
  };
  auto cell = [this](TPersonText field, TCase c) { return form->Cases->Cell(field, c); };
  Open();
  enter("Давид", "Георгиевич");
  QLineEdit* genitive = cell(ptSurname, TCase::Genitive);
  EXPECT_EQ(genitive->text(), "Дубока");
  EXPECT_EQ(cell(ptSurname, TCase::Dative)->text(), "Дубоку");
  EXPECT_EQ(cell(ptPosition, TCase::Instrumental)->text(), "технологом");
  // The accusative cells are the accusative fields, both ways.
  EXPECT_EQ(cell(ptSurname, TCase::Accusative)->text(), "Дубока");
  // The position's accusative cell and WEdit4 share one text, so appending " цеха" in the cell
  // changes the field.
  ASSERT_TRUE(test::ClickInto(cell(ptPosition, TCase::Accusative)));
  cell(ptPosition, TCase::Accusative)->end(false);
  test::TypeKeys(cell(ptPosition, TCase::Accusative), " цеха");
  EXPECT_EQ(form->WEdit4->text(), "технолога цеха");
  ASSERT_TRUE(test::ClickInto(genitive));
  // Replacing the proposed genitive "Дубока" with "Дубка" makes it a hand-made form.
  genitive->selectAll();
  test::TypeKeys(genitive, "Дубка");
  // Another nominative leaves the hand-made form alone.
  Type(form->IEdit2, "а");
  EXPECT_EQ(genitive->text(), "Дубка");
  form->IEdit2->setText(ToScreen(W("Давид")));
  QTest::mouseClick(form->OkBtn, Qt::LeftButton);
  EXPECT_TRUE(messages.boxes.empty());
  ASSERT_EQ(form->result(), QDialog::Accepted);
  // Confirming writes the remembered forms to the corrections file in DataDir, where the second
  // round will find them.
  ASSERT_TRUE(std::filesystem::exists(test::TestRun().Paths.DataDir / CorrectionsFileName));

  form.reset();
  sheet.particulars.Worker = {};
  Open();
  enter("Борис", "Ильич");
  // Only the genitive was typed, yet the dative and the accusative now also take the shortened
  // stem.
  EXPECT_EQ(cell(ptSurname, TCase::Genitive)->text(), "Дубка");
  EXPECT_EQ(cell(ptSurname, TCase::Dative)->text(), "Дубку");
  EXPECT_EQ(form->WEdit1->text(), "Дубка");
  // The hand-made accusative of the position is remembered too.
  EXPECT_EQ(form->WEdit4->text(), "технолога цеха");
  EXPECT_EQ(cell(ptPosition, TCase::Genitive)->text(), "технолога цеха");
  QTest::mouseClick(form->OkBtn, Qt::LeftButton);
  ASSERT_EQ(form->result(), QDialog::Accepted);

  // The document is compiled with the corrections loaded from disk. Its genitive and dative
  // placeholders must come out with the corrected surname and the new man's names.
  TAssessment assessment;
  assessment.Worker = sheet.particulars.Worker;
  TCompileOptions options;
  options.Corrections = LoadCorrections(test::TestRun().Paths.DataDir / CorrectionsFileName);
  EXPECT_EQ(CompileDocument("{\\rtf1 GENIDENT_HERE|DATIDENT_HERE}", assessment, options),
            "{\\rtf1 " + EncodeRtfText(W("Дубка Бориса Ильича|Дубку Борису Ильичу")) + "}");
}

// The proposal is built from the capitalised name while typing goes on, but the field itself is
// only capitalised once focus leaves it.
TEST_F(PersonFormTest, LowerCaseNameIsCapitalisedInTheProposalAtOnceAndInTheFieldWhenLeft) {
  Open();
  Type(form->IEdit1, "иванов");
  EXPECT_EQ(form->WEdit1->text(), "Иванова");
  EXPECT_EQ(form->WEdit0->text(), "Иванов ");
  EXPECT_EQ(form->IEdit1->text(), "иванов");
  Tab();
  EXPECT_EQ(form->IEdit1->text(), "Иванов");
  // Every name field is capitalised when left; the position is not.
  Type(form->IEdit2, "пётр ");
  Type(form->IEdit4, "главный инженер");
  Tab();
  EXPECT_EQ(form->IEdit2->text(), "Пётр");
  EXPECT_EQ(form->WEdit2->text(), "Петра");
  EXPECT_EQ(form->IEdit4->text(), "главный инженер");
}

TEST_F(PersonFormTest, FilledAccusativeIsKeptButSurnameWithInitialsIsRebuilt) {
  Open();
  // Typing the accusative first makes it hand text. Entering the surname then finds a filled
  // partner, so auto-fill is off and the plain status shows.
  Type(form->WEdit1, "Петрова");
  Type(form->WEdit0, "вручную");
  Type(form->IEdit1, "Иванов");
  EXPECT_EQ(Status(), "Редактирование");
  EXPECT_EQ(form->WEdit1->text(), "Петрова");
  // The report name is rebuilt from the surname even though it was typed by hand.
  EXPECT_EQ(form->WEdit0->text(), "Иванов ");

  // A changed sex changes the proposals at once; what was typed by hand stays.
  Type(form->IEdit2, "Иван");
  EXPECT_EQ(form->WEdit2->text(), "Ивана");
  // The first name's accusative was a proposal, so it follows the switch to a woman and becomes
  // the nominative unchanged. The hand-typed surname accusative stays.
  QTest::mouseClick(form->SexButtons->button(1), Qt::LeftButton);
  EXPECT_EQ(Status(), "Пол сотрудника: Женщина");
  EXPECT_EQ(form->WEdit2->text(), "Иван");
  EXPECT_EQ(form->WEdit1->text(), "Петрова");
  Type(form->IEdit3, "Петровна");
  EXPECT_EQ(form->WEdit3->text(), "Петровну");
}

TEST_F(PersonFormTest, PositionProposalIsNotCapitalised) {
  Open();
  Type(form->IEdit4, "главный инженер");
  EXPECT_EQ(Status(), "Редактирование -> Автозаполнение");
  EXPECT_EQ(form->WEdit4->text(), "главного инженера");
}

// A field turns red as soon as it takes focus, since TNEdit is red after Tab alone, and goes back
// to the palette's text colour when left.
TEST_F(PersonFormTest, FieldsAreNormalThenRedWhileEditedThenNormal) {
  Open();
  const QColor normal = QApplication::palette(form->TNEdit).color(QPalette::Text);
  EXPECT_EQ(Colour(form->TNEdit), normal);
  EXPECT_EQ(Colour(form->CodeEdit), normal);
  Type(form->CodeEdit, "12");
  EXPECT_EQ(Colour(form->CodeEdit), QColor(Qt::red));
  EXPECT_EQ(Status(), "Редактирование");
  Tab();
  EXPECT_EQ(QApplication::focusWidget(), form->TNEdit);
  EXPECT_EQ(Colour(form->CodeEdit), normal);
  EXPECT_EQ(Colour(form->TNEdit), QColor(Qt::red));
  EXPECT_NE(normal, QColor(Qt::red));
}

TEST_F(PersonFormTest, IncompleteDataIsRefusedWithTheFocusOnWhatIsMissing) {
  Open();
  const TPersonFileData full = Petrova();
  // Each empty field in turn; fields before it are filled, so the first empty one wins.
  for (int missing : {int(ptSurname), int(ptSurnameAcc), int(ptDepartmentCode), int(ptReportName),
                      int(ptPositionAccusative)}) {
    // The field after the missing one is cleared as well, so the box must name the first empty
    // field in file order, not the later one.
    SetAll(full);
    form->Edits[size_t(missing)]->clear();
    if (missing + 1 < PersonTextCount) form->Edits[size_t(missing) + 1]->clear();
    messages.boxes.clear();
    QTest::mouseClick(form->OkBtn, Qt::LeftButton);
    ASSERT_EQ(messages.boxes.size(), 1u) << missing;
    // Each refusal is a single error box with help context 20. It moves focus to the missing field
    // and keeps the dialog open.
    EXPECT_EQ(U(messages.boxes[0].text), "Нельзя оставлять часть сведений незаполненными.");
    EXPECT_EQ(messages.boxes[0].kind, TBoxKind::Error);
    EXPECT_EQ(messages.boxes[0].helpContext, 20);
    EXPECT_EQ(QApplication::focusWidget(), form->Edits[size_t(missing)]) << missing;
    EXPECT_TRUE(form->isVisible());
  }
  // Everything typed but no job group.
  SetAll(full);
  // All twelve texts are filled but no row is selected, so focus goes to the group list.
  form->GroupListBox->clearSelection();
  messages.boxes.clear();
  QTest::mouseClick(form->OkBtn, Qt::LeftButton);
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].helpContext, 20);
  EXPECT_EQ(QApplication::focusWidget(), form->GroupListBox);
  EXPECT_TRUE(form->isVisible());
  // Refused confirmations store nothing, fill nothing and enable no sheet button.
  EXPECT_EQ(sheet.particulars.Worker, TIdentFile{});
  EXPECT_EQ(sheet.fills, 0);
  EXPECT_FALSE(sheet.Enabled("BossBtn"));
}

TEST_F(PersonFormTest, FieldOfBlanksPassesAndIsStoredEmpty) {
  Open();
  SetAll(Petrova());
  // A field that is not a name keeps its blanks when left...
  form->TNEdit->clear();
  // Blanks in a field that is not a name survive leaving it and count as filled. They are stored
  // as an empty personnel number.
  Type(form->TNEdit, "   ");
  Tab();
  EXPECT_EQ(form->TNEdit->text(), "   ");
  QTest::mouseClick(form->OkBtn, Qt::LeftButton);
  EXPECT_TRUE(messages.boxes.empty());
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(sheet.particulars.Worker.PersonnelNumber, "");
  EXPECT_EQ(U(sheet.particulars.Worker.DepartmentCode), "07");

  // ...while a name field of blanks is capitalised to nothing when left, and then refused.
  form.reset();
  Open();
  SetAll(Petrova());
  form->IEdit2->clear();
  // In a name field the blanks are trimmed to nothing on leaving, so the same confirmation is
  // refused there.
  Type(form->IEdit2, "  ");
  Tab();
  EXPECT_EQ(form->IEdit2->text(), "");
  QTest::mouseClick(form->OkBtn, Qt::LeftButton);
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(QApplication::focusWidget(), form->IEdit2);
}

TEST_F(PersonFormTest, ConfirmingTheEmployeeStoresTheRecordAndOpensTheSuperior) {
  Open();
  SetAll(Petrova());
  // setText on the surname rebuilds the report name, which is why the expected record carries
  // "Петрова А.С." instead of Petrova's hand-made one.
  form->IEdit1->setText(ToScreen(W("Петрова  ")));
  // Feminine starts false, so the check below shows that confirming a woman as the employee sets
  // it.
  test::TestRun().Table.Feminine = false;
  QTest::mouseClick(form->IEdit1, Qt::LeftButton);
  // Return inside a line edit activates the default OkBtn.
  QTest::keyClick(form->IEdit1, Qt::Key_Return);  // Enter is the default button
  EXPECT_TRUE(messages.boxes.empty());
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(form->result(), QDialog::Accepted);
  TIdentFile expected = IdentFromEntry(Petrova());
  expected.ReportName = W("Петрова А.С.");  // rebuilt when the surname was set
  EXPECT_EQ(sheet.particulars.Worker, expected);
  EXPECT_EQ(U(sheet.particulars.Worker.Nominative.Surname), "Петрова");
  EXPECT_EQ(U(sheet.particulars.Worker.ShortName), "Петрова А.С.");
  EXPECT_EQ(sheet.particulars.Worker.JobGroup, 1);
  EXPECT_EQ(sheet.particulars.Worker.Sex, 1);
  EXPECT_EQ(sheet.particulars.Boss, TIdentFile{});
  EXPECT_EQ(sheet.fills, 1);
  // After the employee only the superior's button opens, and the period button stays disabled.
  EXPECT_TRUE(sheet.Enabled("BossBtn"));
  EXPECT_FALSE(sheet.Enabled("DateBtn"));
  EXPECT_TRUE(test::TestRun().Table.Feminine);
}

TEST_F(PersonFormTest, EnterAsSoonAsTheDialogOpensConfirmsAndNeverClears) {
  for (const bool boss : {false, true}) {
    SCOPED_TRACE(boss ? "superior" : "employee");
    (boss ? sheet.particulars.Boss : sheet.particulars.Worker) = IdentFromEntry(Petrova());
    Open(boss);
    // Focus starts on ClearBtn, but Return still triggers the default OkBtn and not Clear, so a
    // stored record is confirmed as shown.
    ASSERT_EQ(QApplication::focusWidget(), form->ClearBtn);
    EXPECT_TRUE(form->OkBtn->isDefault());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(form->IEdit1->text(), "Петрова") << "the fields stay";
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_TRUE(messages.boxes.empty());
  }
}

TEST_F(PersonFormTest, ConfirmingTheSuperiorOpensThePeriodAndTheEmployeesSexDecides) {
  sheet.particulars.Worker = IdentFromEntry(Petrova());
  sheet.particulars.Worker.Sex = 0;  // a man
  const TIdentFile worker = sheet.particulars.Worker;
  // Feminine starts true for a male employee. Confirming a female superior must set it from the
  // employee's sex, to false.
  test::TestRun().Table.Feminine = true;
  Open(true);
  TPersonFileData boss = Petrova();  // a woman
  boss.JobGroup = 2;
  SetAll(boss);
  QTest::mouseClick(form->OkBtn, Qt::LeftButton);
  EXPECT_TRUE(messages.boxes.empty());
  EXPECT_EQ(sheet.particulars.Boss, IdentFromEntry(boss));
  EXPECT_EQ(sheet.particulars.Worker, worker);
  EXPECT_EQ(sheet.fills, 1);  // the sheet follows, keeping its grades
  // The superior's job group differs from the employee's, yet the sheet is not asked to clear its
  // grades.
  EXPECT_EQ(sheet.clearQuestions, 0) << "the superior's group is not the sheet's";
  EXPECT_TRUE(sheet.Enabled("DateBtn"));
  EXPECT_TRUE(sheet.Enabled("BossBtn"));
  EXPECT_FALSE(test::TestRun().Table.Feminine);
}

TEST_F(PersonFormTest, AnotherJobGroupOfTheEmployeeGoesOnlyWhenTheSheetMayClearItsGrades) {
  sheet.particulars.Worker = IdentFromEntry(Petrova());
  const TIdentFile worker = sheet.particulars.Worker;
  for (bool may : {false, true}) {
    SCOPED_TRACE(may);
    // Moving the employee from group 1 to group 0 asks the sheet once. A refusal keeps the dialog
    // open and the old record, and a consent stores it and refills the sheet.
    sheet.mayClear = may;
    sheet.clearQuestions = sheet.fills = 0;
    Open();
    TPersonFileData moved = Petrova();
    moved.JobGroup = 0;
    SetAll(moved);
    QTest::mouseClick(form->OkBtn, Qt::LeftButton);
    EXPECT_EQ(sheet.clearQuestions, 1);
    EXPECT_EQ(form->isVisible(), !may);
    EXPECT_EQ(sheet.particulars.Worker.JobGroup, may ? 0 : 1);
    EXPECT_EQ(sheet.fills, may ? 1 : 0);
    if (!may) {
      EXPECT_EQ(sheet.particulars.Worker, worker);
    }
    // Closes the dialog left open by a refusal before Open replaces the form.
    form->close();
  }
  // The same group asks nothing.
  sheet.clearQuestions = 0;
  Open();
  SetAll(Petrova());
  // The stored group equals the one shown, so confirming asks nothing.
  sheet.particulars.Worker.JobGroup = Petrova().JobGroup;
  QTest::mouseClick(form->OkBtn, Qt::LeftButton);
  EXPECT_EQ(sheet.clearQuestions, 0);
}

TEST_F(PersonFormTest, CloseOrEscapeChangesNeitherRecord) {
  sheet.particulars.Worker = IdentFromEntry(Petrova());
  sheet.particulars.Boss = sheet.particulars.Worker;
  sheet.particulars.Boss.Nominative.Surname = W("Сидоров");
  const TIdentFile worker = sheet.particulars.Worker, boss = sheet.particulars.Boss;
  // All four ways out, both roles with Close or Escape, discard a typed surname and a changed
  // group.
  for (bool boss_mode : {false, true}) {
    for (bool escape : {false, true}) {
      form.reset();
      Open(boss_mode);
      Type(form->IEdit1, "Кузнецов");
      form->GroupListBox->setCurrentRow(0);
      if (escape)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
      else
        QTest::mouseClick(form->CloseBtn, Qt::LeftButton);
      EXPECT_FALSE(form->isVisible());
      EXPECT_EQ(form->result(), QDialog::Rejected);
      EXPECT_EQ(sheet.particulars.Worker, worker);
      EXPECT_EQ(sheet.particulars.Boss, boss);
    }
  }
  EXPECT_EQ(sheet.fills, 0);
  EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(PersonFormTest, ShownRecordAppearsExactlyAsStored) {
  TPersonFileData stored = Petrova();
  stored.JobGroup = 2;
  sheet.particulars.Boss = IdentFromEntry(stored);
  Open(true);
  // The hand-made report name is shown as stored rather than rebuilt, and the status stays at
  // waiting.
  EXPECT_EQ(form->Entry(), stored);  // the hand-made WEdit0 survives the change handlers
  EXPECT_EQ(Status(), "Ожидание");
  // Stored and proposed values read as text, not as faded hints.
  for (QLineEdit* edit : form->Edits)
    EXPECT_EQ(Colour(edit), QApplication::palette(edit).color(QPalette::Text));

  // A job group the table no longer has shows none selected.
  form.reset();
  // Group 7 is beyond the three rows, so no row is selected.
  sheet.particulars.Boss.JobGroup = 7;
  Open(true);
  EXPECT_EQ(form->SelectedGroup(), -1);
}

// The sex goes back to its start too: the previous woman's would give the
// next person a woman's wording.
TEST_F(PersonFormTest, ClearEmptiesTheTwelveFieldsAndResetsTheSex) {
  sheet.particulars.Worker = IdentFromEntry(Petrova());
  Open();
  // Clear empties all twelve edits and sets sex 0, but the selected group stays at the stored 1.
  QTest::mouseClick(form->ClearBtn, Qt::LeftButton);
  for (QLineEdit* edit : form->Edits)
    EXPECT_EQ(edit->text(), "") << edit->objectName().toStdString();
  EXPECT_EQ(form->SelectedGroup(), 1);
  EXPECT_EQ(form->SexIndex(), 0);
}

TEST_F(PersonFormTest, SaveWritesTheFieldsToTheChosenFileInTheFolderOfTheRole) {
  for (bool bossMode : {false, true}) {
    form.reset();
    calls.clear();
    Open(bossMode);
    SetAll(Petrova());
    form->IEdit1->setText(ToScreen(W("Петрова ")));
    // With chosen empty the chooser is still asked once, so the role's folder and proposed name
    // can be checked, but nothing is written.
    chosen.reset();  // cancelled: nothing written
    QTest::mouseClick(form->SaveBtn, Qt::LeftButton);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, TPersonFileDialog::Save);
    EXPECT_EQ(calls[0].folder,
              bossMode ? test::TestRun().Paths.BossesDir : test::TestRun().Paths.WorkersDir);
    // The proposed name is the surname without its trailing blank.
    EXPECT_EQ(U(calls[0].proposed), "Петрова");

    const auto file =
        (bossMode ? test::TestRun().Paths.BossesDir : test::TestRun().Paths.WorkersDir) / "p.man";
    chosen = file;
    QTest::mouseClick(form->SaveBtn, Qt::LeftButton);
    // The written bytes equal PersonFileText of the fields as shown.
    EXPECT_EQ(test::ReadBytes(file), PersonFileText(form->Entry()));
    EXPECT_TRUE(form->isVisible());  // the dialog stays open
  }
  EXPECT_TRUE(messages.boxes.empty());
  // Saving never stores a record in the sheet.
  EXPECT_EQ(sheet.particulars.Worker, TIdentFile{});
  EXPECT_EQ(sheet.particulars.Boss, TIdentFile{});

  // Incomplete data never reach the file dialog.
  calls.clear();
  // With the last text empty the usual refusal comes before the chooser is ever called.
  form->WEdit4->clear();
  QTest::mouseClick(form->SaveBtn, Qt::LeftButton);
  EXPECT_TRUE(calls.empty());
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].helpContext, 20);
  EXPECT_EQ(QApplication::focusWidget(), form->WEdit4);
}

TEST_F(PersonFormTest, ReadShowsTheFileExactlyAndStoresNothingBeforeOk) {
  Open();
  const auto file = test::TestRun().Paths.WorkersDir / "petrova.man";
  test::WriteBytes(file, PersonFileText(Petrova()));
  // A surname typed into an empty form turns auto-fill on. Reading must still show the file's
  // texts exactly, proposals included.
  Type(form->IEdit1, "x");  // auto-fill is on while the file is read
  chosen = file;
  QTest::mouseClick(form->ReadBtn, Qt::LeftButton);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].kind, TPersonFileDialog::Open);
  EXPECT_EQ(calls[0].folder, test::TestRun().Paths.WorkersDir);
  EXPECT_EQ(form->Entry(), Petrova());
  EXPECT_EQ(sheet.particulars.Worker, TIdentFile{});
  QTest::mouseClick(form->OkBtn, Qt::LeftButton);
  EXPECT_EQ(sheet.particulars.Worker, IdentFromEntry(Petrova()));
}

TEST_F(PersonFormTest, GroupBeyondTheTableLoadsWithNoGroupAndOkAsksForOne) {
  Open();
  TPersonFileData data = Petrova();
  // The file itself carries group 3 and loads without a message, but then Ok is refused for the
  // missing group.
  data.JobGroup = 3;  // the table has groups 0 to 2
  chosen = test::TestRun().Paths.WorkersDir / "beyond.man";
  test::WriteBytes(*chosen, PersonFileText(data));
  QTest::mouseClick(form->ReadBtn, Qt::LeftButton);
  EXPECT_TRUE(messages.boxes.empty());
  EXPECT_EQ(form->SelectedGroup(), -1);
  EXPECT_EQ(U(FromScreen(form->IEdit1->text())), "Петрова");
  QTest::mouseClick(form->OkBtn, Qt::LeftButton);
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].helpContext, 20);
  EXPECT_EQ(QApplication::focusWidget(), form->GroupListBox);
  EXPECT_EQ(sheet.particulars.Worker, TIdentFile{});
}

TEST_F(PersonFormTest, DamagedPersonFilesLeaveTheFieldsUnchanged) {
  const std::string good = PersonFileText(Petrova());
  // lines(n) returns the first n CRLF-ended lines of a good file.
  auto lines = [&good](int count) {
    size_t at = 0;
    for (int i = 0; i < count; ++i) at = good.find("\r\n", at) + 2;
    return good.substr(0, at);
  };
  auto replaceLine = [&good](int line, const std::string& text) {
    size_t start = 0;
    for (int i = 1; i < line; ++i) start = good.find("\r\n", start) + 2;
    return good.substr(0, start) + text + good.substr(good.find("\r\n", start));
  };
  struct Case {
    const char* what;
    std::string bytes;
    int context;
  } cases[] = {
      {"15 lines", lines(15), 10},
      {"abc on line 2", replaceLine(2, "abc"), 10},
      {"sex index 2", replaceLine(3, "2"), 10},
      {"header in other case",
       replaceLine(1, W("кадромер: файл сведений о сотрудниках. Создан "
                        "приложением \"KADROTCH.EXE\"")),
       21},
      {"header with a trailing blank", replaceLine(1, std::string(PersonFileHeader) + " "), 21},
      {"empty file", "", 21},
  };
  Open();
  TPersonFileData before = Petrova();
  before.Texts[ptSurname] = W("Кузнецова");
  before.JobGroup = 2;
  SetAll(before);
  for (const Case& c : cases) {
    messages.boxes.clear();
    chosen = test::TestRun().Paths.WorkersDir / "damaged.man";
    test::WriteBytes(*chosen, c.bytes);
    QTest::mouseClick(form->ReadBtn, Qt::LeftButton);
    ASSERT_EQ(messages.boxes.size(), 1u) << c.what;
    EXPECT_EQ(messages.boxes[0].helpContext, c.context) << c.what;
    // After each refused file the form still shows exactly the data set before.
    EXPECT_EQ(form->Entry(), before) << c.what;
  }
  // A file that is not there.
  messages.boxes.clear();
  chosen = test::TestRun().Paths.WorkersDir / "missing.man";
  QTest::mouseClick(form->ReadBtn, Qt::LeftButton);
  ASSERT_EQ(messages.boxes.size(), 1u);
  // A file that does not exist gives help context 8 and also leaves the fields alone.
  EXPECT_EQ(messages.boxes[0].helpContext, 8);
  EXPECT_EQ(form->Entry(), before);
}

TEST_F(PersonFormTest, TextFieldsRefuseCharactersOutsideWindows1251) {
  Open();
  for (QLineEdit* edit : form->Edits) {
    edit->clear();
    QTest::mouseClick(edit, Qt::LeftButton);
    // Typed one key at a time, each character outside the code page is dropped.
    test::TypeKeys(edit, QString::fromUtf8("Ё€№ǅ中"));
    // The inserted string holds one refused character, and none of it arrives, the Latin letters
    // included.
    edit->insert(QString::fromUtf8("a✓b"));
    EXPECT_EQ(edit->text(), QString::fromUtf8("Ё€№")) << edit->objectName().toStdString();
  }
}

TEST_F(PersonFormTest, StatusFollowsGroupAndSexAndF1OpensHelp) {
  Open();
  // A real click on row 2 makes the status show that group's name.
  QTest::mouseClick(form->GroupListBox->viewport(), Qt::LeftButton, {},
                    form->GroupListBox->visualItemRect(form->GroupListBox->item(2)).center());
  EXPECT_EQ(form->SelectedGroup(), 2);
  EXPECT_EQ(Status(), "Руководители");
  QTest::mouseClick(form->SexButtons->button(1), Qt::LeftButton);
  EXPECT_EQ(Status(), "Пол сотрудника: Женщина");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
  QTest::mouseClick(form->HelpBtn, Qt::LeftButton);
  // F1 and the Help button open the same topic, and the dialog stays open.
  EXPECT_EQ(help.commands, (std::vector<std::string>{"topic 105", "topic 105"}));
  EXPECT_TRUE(form->isVisible());
}

}  // namespace
}  // namespace kadrotch::ui

#include "PersonDialog_uitest.moc"
