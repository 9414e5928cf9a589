/*
 * Builds the season's modal dialogs on one common frame. TSeasonDialog supplies the OK, Cancel and
 * Help buttons and a body installed by SetBody, and routes OK through a virtual Take. Take reads
 * and checks the widgets, then writes them into a copy of the data the dialog holds, and the
 * dialog closes only when Take returns true. AddSeasonEdit, AddSeasonDateEdit and
 * ReadSeasonDateEdit make and read the text and date fields. TPersonEdits groups a person's name,
 * position and sex fields with hidden accusative edits and a cases table, and keeps the proposed
 * accusative forms in step with what is typed. The order, commission, member, employee, attendance
 * and paper-check dialogs are built from these parts. RealSeasonFileChooser is the file-dialog
 * version of the season file chooser.
 */
#include "season/SeasonDialogs.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "period/DateText.h"
#include "persons/PersonCasesTable.h"
#include "persons/PersonEntry.h"
#include "persons/PersonFile.h"
#include "russian/Cp1251.h"
#include "season/SeasonEdit.h"
#include "season/SeasonFile.h"
#include "season/SeasonRules.h"
#include "season/SeasonTable.h"
#include "shell/FormKit.h"
#include "shell/Help.h"
#include "shell/MessageBox.h"
#include "shell/Messages.h"
#include "shell/ScreenText.h"

namespace kadrotch::ui {

namespace fs = std::filesystem;

// The kind picks the name filter and the mode. Season files get the "att" suffix added when none
// is typed. Saving accepts a name that does not exist yet; every other kind must pick an existing
// file. A cancel or an empty selection gives nullopt. The chosen name is turned back into a path
// with Qt's local file-name encoding, the reverse of decodeName on the starting folder.
std::optional<fs::path> RealSeasonFileChooser(QWidget* parent, TSeasonFileDialog kind,
                                              const fs::path& folder) {
  QFileDialog dialog(parent);
  dialog.setDirectory(QFile::decodeName(folder.c_str()));
  switch (kind) {
    case TSeasonFileDialog::OpenSeason:
    case TSeasonFileDialog::SaveSeason:
      dialog.setNameFilter(ToScreen("Файлы аттестации (*.att)"_cp));
      dialog.setDefaultSuffix("att");
      break;
    case TSeasonFileDialog::PersonFile:
      dialog.setNameFilter(ToScreen("Файлы сведений (*.man)"_cp));
      break;
    case TSeasonFileDialog::AssessmentFile:
      dialog.setNameFilter(ToScreen("Файлы оценки (*.ocn)"_cp));
      break;
    case TSeasonFileDialog::StaffList:
      dialog.setNameFilter(
          ToScreen("Списки сотрудников (*.csv *.txt *.xlsx *.ods);;Все файлы (*)"_cp));
      break;
  }
  if (kind == TSeasonFileDialog::SaveSeason) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);  // asks before overwriting
  } else {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return fs::path(QFile::encodeName(dialog.selectedFiles().front()).toStdString());
}

// ---- the common frame -------------------------------------------------------

TSeasonDialog::TSeasonDialog(QWidget* parent, const char* name, std::string_view caption,
                             int helpContext)
    : QDialog(parent) {
  setObjectName(QString::fromLatin1(name));
  setWindowTitle(ToScreen(caption));
  OkBtn = MakeButton(this, "OkBtn", "О&К"_cp, "Согласен"_cp);
  CancelBtn = MakeButton(this, "CancelBtn", "Отме&на"_cp, "Выход без сохранения"_cp);
  HelpBtn = MakeButton(this, "HelpBtn", "&Справка"_cp, "Подробности"_cp);
  OkBtn->setDefault(true);
  // OK is wired to this class's accept rather than QDialog's, so Take runs first. Cancel goes
  // straight to reject and never calls Take.
  connect(OkBtn, &QPushButton::clicked, this, &TSeasonDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, [helpContext] { ShowHelpTopic(helpContext); });
  PreviewHelpAndEscape(this, HelpBtn, CancelBtn);
}

// Call once, after the body is complete. The QVBoxLayout made on this becomes the dialog's layout,
// and the focus search below only sees widgets already placed. A dialog that wants the focus
// elsewhere must set it after this call, as the decision, employee and paper-check dialogs do.
void TSeasonDialog::SetBody(QLayout* body) {
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* b : {OkBtn, CancelBtn, HelpBtn}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(body, 1);
  layout->addLayout(buttons);
  // The buttons were made first; the clerk starts in the first field, so a
  // space or Enter typed at once does not press «ОК».
  for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
    if (isAncestorOf(w) && w->isVisibleTo(this) && (w->focusPolicy() & Qt::TabFocus) &&
        !qobject_cast<QPushButton*>(w) && !qobject_cast<QTabWidget*>(w) &&
        !qobject_cast<QTabBar*>(w)) {
      w->setFocus(Qt::OtherFocusReason);
      break;
    }
}

// Until SetBody installs the form, the form has no parent widget, so the edit starts without a
// parent and is adopted when the layout is set. The caption label that addRow makes gets the edit
// as its buddy, so the caption's mnemonic reaches the field.
QLineEdit* AddSeasonEdit(QFormLayout* form, const std::string& name, std::string_view caption,
                         const std::string& text) {
  auto* edit = new QLineEdit(ToScreen(text), form->parentWidget());
  edit->setObjectName(QString::fromStdString(name));
  edit->setValidator(new TCp1251Validator(edit));
  // The caption without its mnemonic names the field in a refusal.
  edit->setAccessibleName(ToScreen(caption).remove(QLatin1Char('&')));
  form->addRow(ToScreen(caption), edit);
  return edit;
}

QLineEdit* AddSeasonDateEdit(QFormLayout* form, const std::string& name, std::string_view caption,
                             const std::optional<TDate>& date) {
  // The placeholder shows the expected form only while the field is empty.
  QLineEdit* edit = AddSeasonEdit(form, name, caption, SeasonDateText(date));
  edit->setPlaceholderText(ToScreen("ДД/ММ/ГГГГ"_cp));
  return edit;
}

// Writes out only on success. On failure it warns with the field's accessible name, the caption
// without its ampersand, then focuses the field and selects its text. The caller's value stays as
// it was.
bool ReadSeasonDateEdit(QLineEdit* edit, std::optional<TDate>& out) {
  const TSeasonDateField field = ReadSeasonDate(FromScreen(edit->text()));
  if (!field.Ok) {
    ShowWarning(BadSeasonDateMessage(FromScreen(edit->accessibleName())), kSeasonWindowHelp);
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    return false;
  }
  out = field.Date;
  return true;
}

// A false Take leaves the dialog open on the refused field.
void TSeasonDialog::accept() {
  if (Take()) QDialog::accept();
}

// ---- a person ---------------------------------------------------------------

namespace {

// The table of cases makes a person's dialog wide; it stays within a small screen.
constexpr int kWidestPersonDialog = 640;

// The person dialog's question, with its topic.
constexpr std::string_view kSexContradicts =
    "Отчество не соответствует выбранному полу. Всё равно принять данные?"_cp;
constexpr int kSexContradictsContext = 105;

}  // namespace

// An empty prefix makes the person's own fields. Any other prefix makes the superior's fields:
// captions name the superior, and every object name starts with the prefix. withUnknownSex adds a
// first "not given" item to the sex box, which moves the other items down by one; SexIndex takes
// that shift off again. The four accusative edits stay hidden and are handed to the cases table,
// which is where they are actually edited. The struct is returned by value and copied into the
// follow lambda. Its widgets are shared pointers in effect, and Proposals is a shared_ptr, so
// every copy works on the same proposal state.
TPersonEdits TPersonEdits::Add(QFormLayout* form, const std::string& prefix, bool withUnknownSex,
                               const fs::path& corrections) {
  const auto name = [&prefix](const char* field) { return prefix + field; };
  QWidget* parent = form->parentWidget();
  TPersonEdits e{};
  e.UnknownSex = withUnknownSex;
  const bool superior = !prefix.empty();
  e.Surname = AddSeasonEdit(form, name("SurnameEdit"),
                            superior ? "Ф&амилия руководителя"_cp : "&Фамилия"_cp);
  e.FirstName =
      AddSeasonEdit(form, name("FirstNameEdit"), superior ? "И&мя руководителя"_cp : "&Имя"_cp);
  e.Patronymic = AddSeasonEdit(form, name("PatronymicEdit"),
                               superior ? "&Отчество руководителя"_cp : "&Отчество"_cp);
  e.Position = AddSeasonEdit(form, name("PositionEdit"),
                             superior ? "&Должность руководителя"_cp : "&Должность"_cp);
  e.Sex = new QComboBox(parent);
  e.Sex->setObjectName(QString::fromStdString(name("SexBox")));
  if (withUnknownSex) e.Sex->addItem(ToScreen("не указан"_cp));
  e.Sex->addItem(ToScreen("мужской"_cp));
  e.Sex->addItem(ToScreen("женский"_cp));
  form->addRow(ToScreen(superior ? "Пол руководите&ля"_cp : "&Пол"_cp), e.Sex);

  const char* accusativeNames[] = {"SurnameAccEdit", "FirstNameAccEdit", "PatronymicAccEdit",
                                   "PositionAccEdit"};
  for (std::size_t i = 0; i < e.Accusative.size(); ++i) {
    e.Accusative[i] = new QLineEdit(parent);
    e.Accusative[i]->setObjectName(QString::fromStdString(name(accusativeNames[i])));
    e.Accusative[i]->hide();
  }
  // The cases table gets the accusative edits and loads the corrections file before it is shown.
  e.Cases = new TPersonCasesTable(parent, e.Accusative);
  e.Cases->setObjectName(QString::fromStdString(name("CasesTable")));
  e.Cases->Load(corrections);
  // The accusative column is this dialog's only editor of those forms.
  for (TPersonText field : DeclinedFields)
    e.Cases->Cell(field, TCase::Accusative)->setFocusPolicy(Qt::StrongFocus);
  // The compact height keeps the table from being squeezed below its rows in a form.
  e.Cases->setMinimumHeight(e.Cases->CompactHeight());
  auto* casesLabel =
      new QLabel(ToScreen(superior ? "Падежи (руководитель)"_cp : "Падежи"_cp), parent);
  casesLabel->setBuddy(e.Cases->Cell(ptSurname, TCase::Genitive));
  form->addRow(casesLabel, e.Cases);
  // Proposals must exist before follow copies the struct below; otherwise the lambda's copy would
  // hold an empty pointer.
  e.Proposals = std::make_shared<TAccusativeProposals>();

  // The proposals follow every change of a nominative and of the sex, as in
  // the person dialog; a form typed by hand stays.
  const auto follow = [e] {
    const TPersonTexts texts = e.Texts();
    for (const auto& change : e.Proposals->Update(texts, e.SexIndex(), e.Cases->Corrections()))
      for (std::size_t i = 0; i < std::size(DeclinedFields); ++i)
        if (AccusativePartner(DeclinedFields[i]) == change.Field)
          e.Accusative[i]->setText(ToScreen(change.Text));
    e.Cases->Follow(e.Texts(), e.SexIndex());
  };
  for (QLineEdit* edit : {e.Surname, e.FirstName, e.Patronymic, e.Position})
    QObject::connect(edit, &QLineEdit::textChanged, e.Cases, follow);
  // A typed patronymic that tells the sex chooses it, as in the person dialog.
  QObject::connect(e.Patronymic, &QLineEdit::textEdited, e.Sex,
                   [sex = e.Sex, first = withUnknownSex ? 1 : 0](const QString& text) {
                     if (const std::optional<int> told = SexOfPatronymic(FromScreen(text)))
                       sex->setCurrentIndex(*told + first);
                   });
  QObject::connect(e.Sex, &QComboBox::currentIndexChanged, e.Cases, follow);
  return e;
}

// -1 means not given (only possible with the extra item), 0 male, 1 female. For example, with the
// extra item, box row 2 gives 1.
int TPersonEdits::SexIndex() const { return Sex->currentIndex() - (UnknownSex ? 1 : 0); }

// Every field is trimmed and converted from screen text. Accusative[0] to [3] hold surname, first
// name, patronymic and position, in the order the edits were made.
TPersonTexts TPersonEdits::Texts() const {
  TPersonTexts texts;
  const auto text = [](const QLineEdit* edit) { return FromScreen(edit->text().trimmed()); };
  texts[ptSurname] = text(Surname);
  texts[ptFirstName] = text(FirstName);
  texts[ptPatronymic] = text(Patronymic);
  texts[ptPosition] = text(Position);
  texts[ptSurnameAcc] = text(Accusative[0]);
  texts[ptFirstNameAcc] = text(Accusative[1]);
  texts[ptPatronymicAcc] = text(Accusative[2]);
  texts[ptPositionAccusative] = text(Accusative[3]);
  return texts;
}

// Returns the table's result; the callers here ignore it.
bool TPersonEdits::RememberForms() const { return Cases->Remember(Texts(), SexIndex()); }

// True when the patronymic does not contradict the sex, or when the clerk accepts the
// contradiction. show runs before the question, so a caller can bring the right page up first. On
// a refusal the focus goes to the sex box.
bool TPersonEdits::SexConfirmed(const std::function<void()>& show) const {
  if (!PatronymicContradictsSex(FromScreen(Patronymic->text()), SexIndex())) return true;
  if (show) show();
  if (AskCautiousQuestion(std::string(kSexContradicts), kSexContradictsContext)) return true;
  Sex->setFocus(Qt::OtherFocusReason);
  return false;
}

void TPersonEdits::Show(const TIdentFile& person, bool sexKnown) {
  // While blocked, the sex box does not run follow for the index set here.
  const QSignalBlocker blockSex(Sex);
  // Any stored sex other than 1 counts as male. With the extra item, a known female gives row 2, a
  // known male row 1, and an unknown sex row 0.
  const int sex = person.Sex == 1 ? 1 : 0;
  Sex->setCurrentIndex(UnknownSex ? (sexKnown ? sex + 1 : 0) : sex);
  const std::pair<QLineEdit*, const std::string*> texts[] = {
      {Surname, &person.Nominative.Surname},          {FirstName, &person.Nominative.FirstName},
      {Patronymic, &person.Nominative.Patronymic},    {Position, &person.Position},
      {Accusative[0], &person.Accusative.Surname},    {Accusative[1], &person.Accusative.FirstName},
      {Accusative[2], &person.Accusative.Patronymic}, {Accusative[3], &person.PositionAccusative}};
  for (const auto& [edit, text] : texts) {
    const QSignalBlocker block(edit);
    edit->setText(ToScreen(*text));
  }
  // The stored forms stand; the empty ones take the proposals.
  Proposals->Reset(Texts(), SexIndex(), Cases->Corrections());
  Cases->Reset(Texts(), SexIndex());
  for (const auto& change : Proposals->Update(Texts(), SexIndex(), Cases->Corrections()))
    for (std::size_t i = 0; i < std::size(DeclinedFields); ++i)
      if (AccusativePartner(DeclinedFields[i]) == change.Field)
        Accusative[i]->setText(ToScreen(change.Text));
}

// Only a change in the nominative name clears the short name; a new position keeps it. sexKnown is
// false only for the "not given" row. The stored byte is 1 for female and 0 otherwise, so an
// unknown sex is stored as 0.
void TPersonEdits::Apply(TIdentFile& person, bool& sexKnown) const {
  const TPersonTexts texts = Texts();
  if (texts[ptSurname] != person.Nominative.Surname ||
      texts[ptFirstName] != person.Nominative.FirstName ||
      texts[ptPatronymic] != person.Nominative.Patronymic) {
    // Another name: the short name made for the old one no longer fits.
    person.ShortName.clear();
  }
  person.Nominative = {texts[ptSurname], texts[ptFirstName], texts[ptPatronymic]};
  person.Accusative = {texts[ptSurnameAcc], texts[ptFirstNameAcc], texts[ptPatronymicAcc]};
  person.Position = texts[ptPosition];
  person.PositionAccusative = texts[ptPositionAccusative];
  const int index = SexIndex();
  sexKnown = index >= 0;
  person.Sex = static_cast<std::uint8_t>(index > 0 ? 1 : 0);
}

// ---- the order --------------------------------------------------------------

namespace {

// Same order as the unit box's items in AddPeriodEdit: the row indexes this array and back.
constexpr TPeriodUnit kUnits[] = {TPeriodUnit::Days, TPeriodUnit::Weeks, TPeriodUnit::Months};

// A period of the rules: a count and its unit side by side in one form row.
TPeriodEdit AddPeriodEdit(QFormLayout* form, const char* name, std::string_view caption,
                          const TSeasonPeriod& period) {
  QWidget* parent = form->parentWidget();
  TPeriodEdit e{};
  e.Count = new QSpinBox(parent);
  e.Count->setObjectName(QString::fromLatin1(name) + "Spin");
  e.Count->setRange(0, 999);
  e.Count->setValue(period.Count);
  e.Count->setAccessibleName(ToScreen(caption).remove(QLatin1Char('&')));
  e.Unit = new QComboBox(parent);
  e.Unit->setObjectName(QString::fromLatin1(name) + "UnitBox");
  for (std::string_view unit : {"дней"_cp, "недель"_cp, "месяцев"_cp})
    e.Unit->addItem(ToScreen(unit));
  e.Unit->setCurrentIndex(
      int(std::find(std::begin(kUnits), std::end(kUnits), period.Unit) - std::begin(kUnits)) % 3);
  auto* row = new QHBoxLayout;
  row->addWidget(e.Count);
  row->addWidget(e.Unit);
  row->addStretch(1);
  form->addRow(ToScreen(caption), row);
  // The label that addRow made for a layout field gets no buddy of its own, so its mnemonic is
  // pointed at the count.
  qobject_cast<QLabel*>(form->labelForField(row))->setBuddy(e.Count);
  return e;
}

}  // namespace

TSeasonPeriod TPeriodEdit::Period() const {
  // The clamp maps a row of -1 (no current item) to days.
  return {Count->value(), kUnits[std::clamp(Unit->currentIndex(), 0, 2)]};
}

TSeasonOrderDialog::TSeasonOrderDialog(QWidget* parent, const TSeason& season)
    : TSeasonDialog(parent, "SeasonOrderForm", "Приказ о проведении аттестации"_cp,
                    kSeasonWindowHelp),
      season_(season) {
  auto* form = new QFormLayout;
  OrganisationEdit =
      AddSeasonEdit(form, "OrganisationEdit", "&Организация"_cp, season.Organisation);
  DepartmentEdit = AddSeasonEdit(form, "DepartmentEdit", "&Подразделение"_cp, season.Department);
  OrderNumberEdit = AddSeasonEdit(form, "OrderNumberEdit", "&Номер приказа"_cp, season.OrderNumber);
  OrderDateEdit = AddSeasonDateEdit(form, "OrderDateEdit", "&Дата приказа"_cp, season.OrderDate);
  ResultsOrderNumberEdit = AddSeasonEdit(form, "ResultsOrderNumberEdit",
                                         "Номер приказа по &итогам"_cp, season.ResultsOrderNumber);
  ResultsOrderDateEdit = AddSeasonDateEdit(form, "ResultsOrderDateEdit",
                                           "Дата приказа по ито&гам"_cp, season.ResultsOrderDate);
  const TSeasonPeriods& p = season.Periods;
  Notice = AddPeriodEdit(form, "Notice", "С графиком &ознакомить за"_cp, p.Notice);
  ReviewHanded = AddPeriodEdit(form, "ReviewHanded", "Отзыв в &комиссию за"_cp, p.ReviewHanded);
  ReviewAcquainted =
      AddPeriodEdit(form, "ReviewAcquainted", "С &отзывом ознакомить за"_cp, p.ReviewAcquainted);
  ResultAcquainted = AddPeriodEdit(form, "ResultAcquainted", "С итогом ознакомить в &течение"_cp,
                                   p.ResultAcquainted);
  SetBody(form);
  resize(std::max(420, sizeHint().width()), sizeHint().height());
}

// Both dates are read before any field of season_ changes, so a refused date leaves the season
// untouched. The text fields are stored trimmed.
bool TSeasonOrderDialog::Take() {
  std::optional<TDate> date, resultsDate;
  if (!ReadSeasonDateEdit(OrderDateEdit, date) ||
      !ReadSeasonDateEdit(ResultsOrderDateEdit, resultsDate))
    return false;
  season_.Organisation = FromScreen(OrganisationEdit->text().trimmed());
  season_.Department = FromScreen(DepartmentEdit->text().trimmed());
  season_.OrderNumber = FromScreen(OrderNumberEdit->text().trimmed());
  season_.OrderDate = date;
  season_.ResultsOrderNumber = FromScreen(ResultsOrderNumberEdit->text().trimmed());
  season_.ResultsOrderDate = resultsDate;
  season_.Periods.Notice = Notice.Period();
  season_.Periods.ReviewHanded = ReviewHanded.Period();
  season_.Periods.ReviewAcquainted = ReviewAcquainted.Period();
  season_.Periods.ResultAcquainted = ResultAcquainted.Period();
  return true;
}

// ---- the commission ---------------------------------------------------------

namespace {

// The role box lists these in this order. The constructor uses the stored role's value as the row,
// and Take maps the row back through this array.
constexpr TCommissionRole kRoles[] = {TCommissionRole::Chair, TCommissionRole::Deputy,
                                      TCommissionRole::Secretary, TCommissionRole::Member};

// Gives "name, position — role"; the position part is left out when empty.
QString MemberLine(const TCommissionMember& m) {
  std::string line = FullName(m.Person);
  if (!m.Person.Position.empty()) line += ", " + m.Person.Position;
  line += " — "_cp;
  line += CommissionRoleText(m.Role);
  return ToScreen(line);
}

}  // namespace

// A member's sex box has no "not given" item, and the member's stored sex is always shown as
// known.
TCommissionMemberDialog::TCommissionMemberDialog(QWidget* parent, const TCommissionMember& member,
                                                 const fs::path& corrections)
    : TSeasonDialog(parent, "CommissionMemberForm", "Член аттестационной комиссии"_cp,
                    kSeasonWindowHelp),
      member_(member) {
  auto* form = new QFormLayout;
  Person = TPersonEdits::Add(form, "", false, corrections);
  Person.Show(member.Person, true);
  RoleBox = new QComboBox(this);
  RoleBox->setObjectName("RoleBox");
  for (TCommissionRole role : kRoles) RoleBox->addItem(ToScreen(CommissionRoleText(role)));
  RoleBox->setCurrentIndex(static_cast<int>(member.Role));
  form->addRow(ToScreen("&Роль в комиссии"_cp), RoleBox);
  SetBody(form);
  // At least 420 wide, and at most kWidestPersonDialog however wide the cases table asks to be.
  resize(std::clamp(sizeHint().width(), 420, kWidestPersonDialog), sizeHint().height());
}

bool TCommissionMemberDialog::Take() {
  // The contradiction question comes before any change to member_.
  if (!Person.SexConfirmed()) return false;
  bool sexKnown = true;
  Person.Apply(member_.Person, sexKnown);
  // The person is kept even when the corrections could not be saved.
  Person.RememberForms();
  // The clamp keeps a row of -1 within the four roles.
  member_.Role = kRoles[std::clamp(RoleBox->currentIndex(), 0, 3)];
  return true;
}

// The dialog edits its own copy of the members; the list and the Edit and Delete buttons are
// rebuilt from that copy by Fill after each change. Insert and F2 work anywhere in the dialog,
// while Delete works only in the list, so Delete in a text field still deletes text.
TCommissionDialog::TCommissionDialog(QWidget* parent, std::vector<TCommissionMember> members,
                                     fs::path corrections)
    : TSeasonDialog(parent, "CommissionForm", "Аттестационная комиссия"_cp, kSeasonWindowHelp),
      members_(std::move(members)),
      corrections_(std::move(corrections)) {
  MembersList = new QListWidget(this);
  MembersList->setObjectName("MembersList");
  auto* label = MakeLabel(this, "MembersLabel", ToScreen("&Члены комиссии:"_cp));
  label->setBuddy(MembersList);
  AddBtn = MakeButton(this, "AddBtn", "&Добавить (Ins)"_cp, "Новый член комиссии"_cp);
  EditBtn = MakeButton(this, "EditBtn", "&Изменить (F2)"_cp, "Изменить выбранного"_cp);
  DeleteBtn = MakeButton(this, "DeleteBtn", "&Удалить (Del)"_cp, "Удалить выбранного"_cp);
  connect(AddBtn, &QPushButton::clicked, this, &TCommissionDialog::AddMember);
  connect(EditBtn, &QPushButton::clicked, this, &TCommissionDialog::EditMember);
  connect(DeleteBtn, &QPushButton::clicked, this, &TCommissionDialog::DeleteMember);
  connect(MembersList, &QListWidget::itemActivated, this, &TCommissionDialog::EditMember);
  PreviewKey(this, Qt::Key_Insert, [this] { AddMember(); });
  PreviewKey(this, Qt::Key_F2, [this] { EditMember(); });
  PreviewKey(MembersList, Qt::Key_Delete, [this] { DeleteMember(); });
  auto* side = new QVBoxLayout;
  for (QPushButton* b : {AddBtn, EditBtn, DeleteBtn}) side->addWidget(b);
  side->addStretch(1);
  auto* row = new QHBoxLayout;
  row->addWidget(MembersList, 1);
  row->addLayout(side);
  auto* body = new QVBoxLayout;
  body->addWidget(label);
  body->addLayout(row, 1);
  SetBody(body);
  Fill(0);
  resize(560, 280);
}

// Rebuilds the whole list and keeps the current row within range. For example, deleting the last
// of three members at row 2 calls Fill(2), which selects row 1. An empty list has no current row
// and disables Edit and Delete.
void TCommissionDialog::Fill(int current) {
  MembersList->clear();
  for (const TCommissionMember& m : members_) MembersList->addItem(MemberLine(m));
  if (!members_.empty())
    MembersList->setCurrentRow(std::clamp(current, 0, int(members_.size()) - 1));
  EditBtn->setEnabled(!members_.empty());
  DeleteBtn->setEnabled(!members_.empty());
}

// The new member is added only when its dialog is accepted; a cancel leaves the list as it was.
void TCommissionDialog::AddMember() {
  TCommissionMember member;
  // The first member chairs; later ones are members until told otherwise.
  member.Role = members_.empty() ? TCommissionRole::Chair : TCommissionRole::Member;
  TCommissionMemberDialog dialog(this, member, corrections_);
  if (dialog.exec() != QDialog::Accepted) return;
  members_.push_back(dialog.Result());
  Fill(int(members_.size()) - 1);
  MembersList->setFocus(Qt::OtherFocusReason);
}

void TCommissionDialog::EditMember() {
  const int row = MembersList->currentRow();
  // -1 means no row is current; Enter or F2 on an empty list does nothing.
  if (row < 0 || row >= int(members_.size())) return;
  TCommissionMemberDialog dialog(this, members_[std::size_t(row)], corrections_);
  if (dialog.exec() != QDialog::Accepted) return;
  members_[std::size_t(row)] = dialog.Result();
  Fill(row);
}

void TCommissionDialog::DeleteMember() {
  const int row = MembersList->currentRow();
  if (row < 0 || row >= int(members_.size())) return;
  // Deletes at once, without a question. Fill(row) then selects the member that moved up into the
  // row, or the new last one.
  members_.erase(members_.begin() + row);
  Fill(row);
}

// ---- an employee ------------------------------------------------------------

namespace {

// Each tab is a plain widget with a form layout; callers add their rows to the returned form.
QFormLayout* AddPage(QTabWidget* pages, const char* name, std::string_view caption) {
  auto* page = new QWidget(pages);
  page->setObjectName(QString::fromLatin1(name));
  auto* form = new QFormLayout(page);
  pages->addTab(page, ToScreen(caption));
  return form;
}

}  // namespace

// Three tabs: the person, the attestation plan with the superior, and the dated steps. workers_
// and assessments_ are the folders the two file choosers start in. corrections_ is kept for Take,
// which reloads it.
TSeasonEmployeeDialog::TSeasonEmployeeDialog(QWidget* parent, const TSeasonEmployee& employee,
                                             TSeasonFileChooser chooser, fs::path workers,
                                             fs::path assessments, const fs::path& corrections)
    : TSeasonDialog(parent, "SeasonEmployeeForm", "Аттестуемый сотрудник"_cp, kSeasonWindowHelp),
      employee_(employee),
      chooser_(std::move(chooser)),
      workers_(std::move(workers)),
      assessments_(std::move(assessments)),
      corrections_(corrections) {
  Pages = new QTabWidget(this);
  Pages->setObjectName("Pages");
  const TSeasonEmployee& e = employee;

  QFormLayout* person = AddPage(Pages, "PersonPage", "Со&трудник"_cp);
  FromFileBtn = MakeButton(this, "FromFileBtn", "Из файла с&ведений..."_cp,
                           "Взять имя, должность и пол из файла сведений"_cp);
  connect(FromFileBtn, &QPushButton::clicked, this, &TSeasonEmployeeDialog::ReadPersonFile);
  person->addRow(FromFileBtn);
  // The employee's sex box has the "not given" item; the superior's sex box below does not.
  Person = TPersonEdits::Add(person, "", true, corrections);
  Person.Show(e.Person, e.SexKnown);
  BirthYearEdit = AddSeasonEdit(person, "BirthYearEdit", "&Год рождения"_cp,
                                e.BirthYear > 0 ? std::to_string(e.BirthYear) : std::string());
  BirthYearEdit->setInputMask("9999");
  EducationEdit = AddSeasonEdit(person, "EducationEdit", "&Образование"_cp, e.Education);
  TrainingEdit =
      AddSeasonEdit(person, "TrainingEdit", "Повышение &квалификации"_cp, e.FurtherTraining);
  AppointedEdit =
      AddSeasonDateEdit(person, "AppointedEdit", "&Назначен на должность"_cp, e.Appointed);
  TotalServiceEdit = AddSeasonEdit(person, "TotalServiceEdit", "Общий &стаж"_cp, e.TotalService);
  PostServiceEdit = AddSeasonEdit(person, "PostServiceEdit", "Стаж в &должности"_cp, e.PostService);

  QFormLayout* plan = AddPage(Pages, "PlanPage", "&Аттестация"_cp);
  ScheduledEdit = AddSeasonDateEdit(plan, "ScheduledEdit", "Дата по &графику"_cp, e.Scheduled);
  Superior = TPersonEdits::Add(plan, "Superior", false, corrections);
  Superior.Show(e.Superior, true);
  AssessmentEdit = new QLineEdit(ToScreen(e.AssessmentFile), this);
  AssessmentEdit->setObjectName("AssessmentEdit");
  AssessmentBtn = MakeButton(this, "AssessmentBtn", "В&ыбрать..."_cp, "Выбрать файл оценки"_cp);
  connect(AssessmentBtn, &QPushButton::clicked, this, &TSeasonEmployeeDialog::ChooseAssessment);
  auto* file = new QHBoxLayout;
  file->addWidget(AssessmentEdit, 1);
  file->addWidget(AssessmentBtn);
  plan->addRow(ToScreen("Файл о&ценки"_cp), file);
  // The row's field is a layout, so the label made by addRow is pointed at the edit explicitly.
  qobject_cast<QLabel*>(plan->labelForField(file))->setBuddy(AssessmentEdit);

  QFormLayout* steps = AddPage(Pages, "StepsPage", "&Этапы"_cp);
  ScheduleAcquaintedEdit = AddSeasonDateEdit(steps, "ScheduleAcquaintedEdit",
                                             "Ознакомлен с &графиком"_cp, e.ScheduleAcquainted);
  ReviewWrittenEdit =
      AddSeasonDateEdit(steps, "ReviewWrittenEdit", "&Отзыв написан"_cp, e.ReviewWritten);
  ReviewHandedEdit =
      AddSeasonDateEdit(steps, "ReviewHandedEdit", "Отзыв передан в &комиссию"_cp, e.ReviewHanded);
  ReviewAcquaintedEdit = AddSeasonDateEdit(steps, "ReviewAcquaintedEdit",
                                           "Ознакомлен с о&тзывом"_cp, e.ReviewAcquainted);
  AttestedEdit = AddSeasonDateEdit(steps, "AttestedEdit", "А&ттестован"_cp, e.Attested);
  ResultAcquaintedEdit = AddSeasonDateEdit(steps, "ResultAcquaintedEdit", "Ознакомлен с &итогом"_cp,
                                           e.ResultAcquainted);

  auto* body = new QVBoxLayout;
  body->addWidget(Pages);
  SetBody(body);
  // The pages' own widgets come before the fields in the focus chain.
  Person.Surname->setFocus(Qt::OtherFocusReason);
  // The width is clamped between 520 and kWidestPersonDialog.
  resize(std::clamp(sizeHint().width(), 520, kWidestPersonDialog), sizeHint().height());
}

void TSeasonEmployeeDialog::ReadPersonFile() {
  // A cancelled choice leaves everything as it was.
  const auto file = chooser_(this, TSeasonFileDialog::PersonFile, workers_);
  if (!file) return;
  TPersonFileData data;
  const TReadOutcome outcome = kadrotch::ReadPersonFile(*file, data);
  if (!outcome.Ok()) {
    // A file that cannot be read is reported, and the fields stay as they were.
    ShowError(outcome.Message, outcome.HelpContext);
    return;
  }
  // The whole record, the cases and the department with it.
  employee_.Person = IdentFromEntry(data);
  employee_.SexKnown = true;
  // employee_ itself takes the record, so the parts that have no field here survive Take. Take
  // starts from employee_, and Apply overwrites only the fields shown.
  Person.Show(employee_.Person, true);
  Person.Surname->setFocus(Qt::OtherFocusReason);
}

void TSeasonEmployeeDialog::ChooseAssessment() {
  // A cancelled choice keeps the path that was there.
  if (const auto file = chooser_(this, TSeasonFileDialog::AssessmentFile, assessments_))
    AssessmentEdit->setText(QFile::decodeName(file->c_str()));
}

// Works on a copy. employee_ is replaced only at the end, so any refusal leaves Result unchanged
// and the dialog open. The checks run in order: the dates in the table's order, then the
// employee's sex, then the superior's sex.
bool TSeasonEmployeeDialog::Take() {
  TSeasonEmployee e = employee_;
  const QString year = BirthYearEdit->text().trimmed();
  // A year that does not parse as a number also gives 0.
  e.BirthYear = year.isEmpty() ? 0 : year.toInt();
  const std::pair<QLineEdit*, std::optional<TDate>*> dates[] = {
      {AppointedEdit, &e.Appointed},
      {ScheduledEdit, &e.Scheduled},
      {ScheduleAcquaintedEdit, &e.ScheduleAcquainted},
      {ReviewWrittenEdit, &e.ReviewWritten},
      {ReviewHandedEdit, &e.ReviewHanded},
      {ReviewAcquaintedEdit, &e.ReviewAcquainted},
      {AttestedEdit, &e.Attested},
      {ResultAcquaintedEdit, &e.ResultAcquainted},
  };
  for (const auto& [edit, date] : dates) {
    // A refused date's page comes up first, so the focus can go to it.
    if (!ReadSeasonDate(FromScreen(edit->text())).Ok)
      for (QWidget* w = edit; w; w = w->parentWidget())
        if (Pages->indexOf(w) >= 0) Pages->setCurrentWidget(w);
    if (!ReadSeasonDateEdit(edit, *date)) return false;
  }
  // A sex the clerk goes back to is on its page.
  for (const TPersonEdits* person : {&Person, &Superior})
    if (!person->SexConfirmed([&] { Pages->setCurrentWidget(person->Sex->parentWidget()); }))
      return false;
  bool sexKnown = false;
  Person.Apply(e.Person, sexKnown);
  e.SexKnown = sexKnown;
  // The superior's box has no "not given" item, so this flag is not kept.
  bool superiorSex = true;
  Superior.Apply(e.Superior, superiorSex);
  // One table after the other, each over what the one before saved.
  for (const TPersonEdits* person : {&Person, &Superior}) {
    // Table and correction file must be reloaded in this order for each person, or the superior's
    // save would overwrite what the employee's table has just saved.
    person->Cases->Load(corrections_);
    person->RememberForms();
  }
  const auto text = [](const QLineEdit* edit) { return FromScreen(edit->text().trimmed()); };
  e.Education = text(EducationEdit);
  e.FurtherTraining = text(TrainingEdit);
  e.TotalService = text(TotalServiceEdit);
  e.PostService = text(PostServiceEdit);
  e.AssessmentFile = text(AssessmentEdit);
  employee_ = std::move(e);
  return true;
}

// ---- attendance -------------------------------------------------------------

TAttendanceDialog::TAttendanceDialog(QWidget* parent, const TSeason& season)
    : TSeasonDialog(parent, "AttendanceForm", "Присутствие членов комиссии"_cp, kSeasonWindowHelp),
      members_(season.Commission),
      days_(CommissionDays(season)) {
  // One row per commission member and one column per day of CommissionDays. Cells are not
  // editable; they only carry a check mark, which a click or Space toggles.
  AttendanceTable = new QTableWidget(int(members_.size()), int(days_.size()), this);
  AttendanceTable->setObjectName("AttendanceTable");
  AttendanceTable->setSelectionMode(QAbstractItemView::SingleSelection);
  AttendanceTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  QStringList heads;
  for (const TDate& day : days_) heads << ToScreen(DateToText(day, '.'));
  AttendanceTable->setHorizontalHeaderLabels(heads);
  QStringList names;
  for (const TCommissionMember& m : members_)
    names << ToScreen(FullName(m.Person) + ", " + std::string(CommissionRoleText(m.Role)));
  AttendanceTable->setVerticalHeaderLabels(names);
  for (int row = 0; row < int(members_.size()); ++row)
    for (int col = 0; col < int(days_.size()); ++col) {
      auto* item = new QTableWidgetItem;
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
      item->setCheckState(
          SatOn(members_[std::size_t(row)], days_[std::size_t(col)]) ? Qt::Checked : Qt::Unchecked);
      AttendanceTable->setItem(row, col, item);
    }
  AttendanceTable->resizeColumnsToContents();
  // The first cell is made current so Space works at once; an empty grid has no cell to select.
  if (!members_.empty() && !days_.empty()) AttendanceTable->setCurrentCell(0, 0);
  auto* label =
      MakeLabel(this, "AttendanceLabel", ToScreen("&Отметьте присутствовавших (Пробел):"_cp));
  label->setBuddy(AttendanceTable);
  QuorumLabel = MakeLabel(this, "QuorumLabel", QString());
  QuorumLabel->setWordWrap(true);
  connect(AttendanceTable, &QTableWidget::itemChanged, this, [this] { UpdateQuorum(); });
  auto* body = new QVBoxLayout;
  body->addWidget(label);
  body->addWidget(AttendanceTable, 1);
  body->addWidget(QuorumLabel);
  SetBody(body);
  UpdateQuorum();
  resize(std::max(560, sizeHint().width()), std::max(300, sizeHint().height()));
}

// Builds one part per day, joined with "; ". For example, with 5 members and 2 checked on a day,
// that day's part reads "2 из 5" after the date, followed either by a note that the quorum is
// present or by the count QuorumOf(5) that is needed. With no members or no days only a single
// message is shown, and the missing members take precedence.
void TAttendanceDialog::UpdateQuorum() {
  if (days_.empty() || members_.empty()) {
    QuorumLabel->setText(ToScreen(members_.empty() ? "Состав комиссии не указан."_cp
                                                   : "В графике нет дат аттестации."_cp));
    return;
  }
  std::string text;
  const int total = int(members_.size());
  for (int col = 0; col < int(days_.size()); ++col) {
    int present = 0;
    for (int row = 0; row < total; ++row)
      present += AttendanceTable->item(row, col)->checkState() == Qt::Checked;
    if (!text.empty()) text += "; ";
    text += DateToText(days_[std::size_t(col)], '.') + ": " + std::to_string(present) +
            std::string(" из "_cp) + std::to_string(total);
    text += HasQuorum(present, total) ? std::string(", кворум есть"_cp)
                                      : std::string(", нет кворума (нужно не менее "_cp) +
                                            std::to_string(QuorumOf(total)) + ")";
  }
  QuorumLabel->setText(ToScreen(text));
}

// Stores every cell, checked or not, into the dialog's copy of the members; nothing is refused.
bool TAttendanceDialog::Take() {
  for (int row = 0; row < int(members_.size()); ++row)
    for (int col = 0; col < int(days_.size()); ++col)
      SetSat(members_[std::size_t(row)], days_[std::size_t(col)],
             AttendanceTable->item(row, col)->checkState() == Qt::Checked);
  return true;
}

// ---- the check before the papers ---------------------------------------------

TPaperCheckDialog::TPaperCheckDialog(QWidget* parent, const std::vector<TPaperIssue>& issues)
    : TSeasonDialog(parent, "PaperCheckForm", "Проверка перед составлением документов"_cp,
                    kSeasonWindowHelp) {
  // The new OK caption takes the mnemonic on С, which the help caption also used, so help moves to
  // р.
  OkBtn->setText(ToScreen("&Составить всё равно"_cp));
  OkBtn->setToolTip(ToScreen("Составить документы как есть"_cp));
  HelpBtn->setText(ToScreen("Сп&равка"_cp));
  auto* label = MakeLabel(this, "ProblemsLabel",
                          ToScreen("Найдены &недочёты. Исправьте их в окне «Аттестация» или "
                                   "составьте документы как есть."_cp));
  label->setWordWrap(true);
  std::string text;
  // Each issue takes one line, document first.
  for (const TPaperIssue& issue : issues) text += issue.Document + ": " + issue.Text + "\n";
  ProblemsMemo = new QPlainTextEdit(ToScreen(text), this);
  ProblemsMemo->setObjectName("ProblemsMemo");
  ProblemsMemo->setReadOnly(true);
  // Tab leaves the read-only list instead of being inserted into it.
  ProblemsMemo->setTabChangesFocus(true);
  label->setBuddy(ProblemsMemo);
  auto* body = new QVBoxLayout;
  body->addWidget(label);
  body->addWidget(ProblemsMemo, 1);
  SetBody(body);
  resize(640, 320);
  // Cancel is the safe answer when the focus is on the list.
  CancelBtn->setFocus(Qt::OtherFocusReason);
}

}  // namespace kadrotch::ui
