/*
 * Builds and runs the dialog that enters the worker or, in BossMode, the superior: a job group, a
 * sex, twelve texts edited through Edits, which is indexed by TPersonText, and the table of
 * declined forms below. Every program show refills the group list, loads the corrections and sets
 * the fields from the sheet's particulars. From then on, changes to the nominative name fields,
 * the position and the sex pass through FollowProposals, so that proposed accusatives and table
 * cells follow them. Files of the same entry are read and saved through a replaceable chooser. OK
 * checks the entry, writes it into the particulars and drives the sheet's next steps.
 */
#include "persons/PersonDialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFile>
#include <QFileDialog>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <utility>

#include "meritsheet/SheetHost.h"
#include "persons/PersonCasesTable.h"
#include "russian/Cp1251.h"
#include "russian/CyrillicText.h"
#include "russian/Inflection.h"
#include "shell/AppState.h"
#include "shell/FormKit.h"
#include "shell/Help.h"
#include "shell/MessageBox.h"
#include "shell/Messages.h"
#include "shell/ScreenText.h"
#include "shell/Seam.h"
#include "shell/UserFile.h"

namespace kadrotch::ui {

namespace {

constexpr std::string_view kIncomplete = "Нельзя оставлять часть сведений незаполненными."_cp;
constexpr std::string_view kWaiting = "Ожидание"_cp;
constexpr std::string_view kSexStatus = "Пол сотрудника: "_cp;
constexpr std::string_view kFileFilter = "Файлы имён (*.man)"_cp;
constexpr std::string_view kSexItems[] = {"Мужчина"_cp, "Женщина"_cp};
constexpr std::string_view kSexContradicts =
    "Отчество не соответствует выбранному полу. Всё равно принять данные?"_cp;
constexpr int kSexContradictsContext = 105;

// Shows a Qt file dialog on the folder of person files. It gives nothing when the user cancels or
// picks no file.
std::optional<std::filesystem::path> RealPersonFileChooser(QWidget* parent, TPersonFileDialog kind,
                                                           const std::filesystem::path& folder,
                                                           const std::string& proposedName) {
  QFileDialog dialog(parent);
  dialog.setNameFilter(ToScreen(kFileFilter));
  dialog.setDefaultSuffix("man");
  dialog.setDirectory(QFile::decodeName(folder.c_str()));
  if (kind == TPersonFileDialog::Open) {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
  } else {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);  // asks before overwriting
    dialog.selectFile(ToScreen(proposedName));
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  // encodeName turns the chosen name into the local 8-bit file name form used for std::filesystem.
  return std::filesystem::path(QFile::encodeName(dialog.selectedFiles().front()).toStdString());
}

// When set through SetPersonFileChooser, it replaces the Qt file dialog in ChooseFile; when empty,
// the real dialog is shown.
TSeam<TPersonFileChooser> Chooser;

// The design's pixel positions suit a small interface font. With a wider font
// every position and size grows by one factor, so that the longest caption
// fits where the design puts it and the arrangement stays as designed.
double DesignScale(const QFontMetrics& metrics) {
  // For example, if "Сохранить" measures 60 px, then (60 + 16) / 60 ≈ 1.27. The largest such ratio
  // over all captions becomes the scale, and the scale never goes below 1.
  struct TFit {
    std::string_view caption;
    int width;    // in the design
    int padding;  // frame and margins of the control
  } fits[] = {
      {"Очистить данные"_cp, 121, 16},
      {"Группа должностей"_cp, 121, 2},
      {"Именительный падеж"_cp, 160, 2},
      {"Винительный падеж"_cp, 125, 2},
      {"Отчество"_cp, 63, 2},
      {"Должность, именительный"_cp, 155, 2},
      {"Должность, винительный."_cp, 150, 2},
      {"Наименование подразделения - полное"_cp, 305, 2},
      {"Сохранить"_cp, 60, 16},
      {"Справка"_cp, 56, 16},
      {"Закрыть"_cp, 60, 16},
  };
  double scale = 1.0;
  for (const TFit& f : fits)
    scale = std::max(scale,
                     double(metrics.horizontalAdvance(ToScreen(f.caption)) + f.padding) / f.width);
  return scale;
}

// Focus that moves because another window came up or went away is not the
// user entering or leaving a field.
bool UserMovedFocus(const QEvent* event) {
  const auto reason = static_cast<const QFocusEvent*>(event)->reason();
  return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

}  // namespace

TPersonFileChooser SetPersonFileChooser(TPersonFileChooser chooser) {
  return Chooser.Replace(std::move(chooser));
}

// Only Editing turns the text red. Untouched and Left both use the application's normal text
// colour, so they look the same.
void SetFieldColour(QWidget* edit, TFieldColour colour) {
  QPalette palette = edit->palette();
  const QColor normal = QApplication::palette(edit).color(QPalette::Text);
  // What the user or the program filled reads as text, never as a faded hint;
  // an empty field shows only its placeholder, in the hint colour.
  palette.setColor(QPalette::Text, colour == TFieldColour::Editing ? QColor(Qt::red) : normal);
  edit->setPalette(palette);
}

TPersonForm::TPersonForm(TSheetHost& sheet, QWidget* parent) : QDialog(parent), sheet_(sheet) {
  setObjectName("InputNameForm");
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  const double scale = DesignScale(fontMetrics());
  // Scales a design rectangle, rounding each coordinate. At scale 1.25, {8, 38, 121, 17} becomes
  // {10, 48, 151, 21}.
  auto at = [scale](QRect r) {
    return QRect(qRound(r.x() * scale), qRound(r.y() * scale), qRound(r.width() * scale),
                 qRound(r.height() * scale));
  };

  auto frame = [this, at](const char* name, QRect design) {
    QFrame* f = MakePanel(this, name, QFrame::Box | QFrame::Sunken);
    f->setGeometry(at(design));
    return f;
  };
  // Sunken frames that group the controls, drawn at the scaled design positions.
  frame("Bevel1", {4, 4, 129, 294});
  frame("Bevel2", {135, 4, 317, 264});
  frame("Bevel3", {388, 268, 64, 31});

  auto label = [this, at](const char* name, std::string_view caption, QRect design) {
    QLabel* l = MakeLabel(this, name, ToScreen(caption));
    l->setGeometry(at(design));
    return l;
  };
  auto button = [this, at](const char* name, std::string_view caption, std::string_view hint,
                           QRect design) {
    auto* b = MakeButton(this, name, caption, hint, true);
    b->setGeometry(at(design));
    return b;
  };

  ClearBtn = button("ClearBtn", "Очистить да&нные"_cp, "", {8, 8, 121, 25});
  Label10 = label("Label10", "Группа должностей"_cp, {8, 38, 121, 17});
  GroupListBox = new QListWidget(this);
  GroupListBox->setObjectName("GroupListBox");
  GroupListBox->setToolTip(ToScreen("К какой группе должностей принадлежит сотрудник"_cp));
  GroupListBox->setSelectionMode(QAbstractItemView::SingleSelection);
  GroupListBox->setGeometry(at({8, 56, 121, 169}));

  SexRadioGroup = new QGroupBox(ToScreen("Пол"_cp), this);
  SexRadioGroup->setObjectName("SexRadioGroup");
  SexRadioGroup->setToolTip(ToScreen("Пол сотрудника"_cp));
  SexRadioGroup->setGeometry(at({8, 228, 121, 65}));
  SexButtons = new QButtonGroup(this);
  // The button ids 0 and 1 are the sex index that SexIndex and SetSexIndex use.
  for (int i = 0; i < 2; ++i) {
    auto* radio = new QRadioButton(ToScreen(kSexItems[i]), SexRadioGroup);
    radio->setObjectName(QString("SexRadioGroupItem%1").arg(i));
    radio->setGeometry(at({8, 20 + 20 * i, 105, 19}));
    SexButtons->addButton(radio, i);
    radio->installEventFilter(this);
  }
  // The first choice is checked from the start, so SexIndex gives 0 or 1 and not -1 until
  // something else happens.
  SexButtons->button(0)->setChecked(true);

  Label4 = label("Label4", "Именительный падеж"_cp, {140, 6, 160, 17});
  Label5 = label("Label5", "Винительный падеж"_cp, {324, 6, 125, 17});
  Label1 = label("Label1", "Фамилия"_cp, {261, 24, 63, 21});
  Label2 = label("Label2", "Имя"_cp, {261, 48, 63, 21});
  Label3 = label("Label3", "Отчество"_cp, {261, 72, 63, 21});
  for (QLabel* l : {Label1, Label2, Label3}) l->setAlignment(Qt::AlignCenter);

  struct TEditDesign {
    QLineEdit** edit;
    const char* name;
    std::string_view hint;
    QRect at;
  };
  // File order, which is also the order of creation.
  const TEditDesign designs[PersonTextCount] = {
      {&IEdit1, "IEdit1", "Фамилия в именительном падеже"_cp, {140, 24, 121, 21}},
      {&IEdit2, "IEdit2", "Имя в именительном падеже"_cp, {140, 48, 121, 21}},
      {&IEdit3, "IEdit3", "Отчество в именительном падеже"_cp, {140, 72, 121, 21}},
      {&WEdit1, "WEdit1", "Фамилия в винительном падеже"_cp, {324, 24, 121, 21}},
      {&WEdit2, "WEdit2", "Имя в винительном падеже"_cp, {324, 48, 121, 21}},
      {&WEdit3, "WEdit3", "Отчество в винительном падеже"_cp, {324, 72, 121, 21}},
      {&CodeEdit, "CodeEdit", "Введите код подразделения"_cp, {140, 200, 150, 21}},
      {&TNEdit, "TNEdit", "Введите табельный номер"_cp, {296, 200, 150, 21}},
      {&WEdit0, "WEdit0", "Фамилия и инициалы для отчёта"_cp, {140, 112, 305, 21}},
      {&IEdit4, "IEdit4", "Введите должность в именительном падеже"_cp, {140, 156, 149, 21}},
      {&PlaceEdit, "PlaceEdit", "Введите полностью название подразделения"_cp, {140, 240, 305, 21}},
      {&WEdit4, "WEdit4", "Введите должность в винительном падеже"_cp, {296, 156, 150, 21}},
  };
  for (int i = 0; i < PersonTextCount; ++i) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(designs[i].name);
    edit->setToolTip(ToScreen(designs[i].hint));
    edit->setGeometry(at(designs[i].at));
    edit->setValidator(new TCp1251Validator(edit));
    // Tag 99 marks the fields that PlaceEditExit capitalises on leaving.
    edit->setProperty("Tag", IsNameField(TPersonText(i)) ? 99 : 0);
    edit->installEventFilter(this);
    *designs[i].edit = edit;
    // designs lists the fields in TPersonText order, so Edits[i] is the field of TPersonText(i).
    Edits[size_t(i)] = edit;
  }
  Label9 = label("Label9", "Фамилия, инициалы"_cp, {140, 95, 200, 17});
  Label6 = label("Label6", "Должность, именительный"_cp, {140, 139, 155, 17});
  Label12 = label("Label12", "Должность, винительный."_cp, {300, 139, 150, 17});
  Label7 = label("Label7", "Код подразделения"_cp, {140, 183, 150, 17});
  Label8 = label("Label8", "Табельный номер"_cp, {296, 183, 150, 17});
  Label11 = label("Label11", "Наименование подразделения - полное"_cp, {140, 223, 305, 17});

  OkBtn = button("OkBtn", "О&к"_cp, "Согласен"_cp, {136, 272, 60, 25});
  SaveBtn = button("SaveBtn", "Со&хранить"_cp, "Запись данных на диск"_cp, {200, 272, 60, 25});
  ReadBtn = button("ReadBtn", "&Читать"_cp, "Чтение данных из файла"_cp, {264, 272, 60, 25});
  CloseBtn = button("CloseBtn", "&Закрыть"_cp, "Отказ от заполнения"_cp, {328, 272, 60, 25});
  HelpBtn = button("HelpBtn", "&Справка"_cp, "Подробности"_cp, {392, 272, 56, 25});
  OkBtn->setDefault(true);
  // The focus starts on it: Enter then confirms, never wipes the fields.
  ClearBtn->setAutoDefault(false);

  // The four accusative fields in the table's row order.
  Cases = new TPersonCasesTable(this, {WEdit1, WEdit2, WEdit3, WEdit4});
  // The table takes the height its font needs, so that the dialog still fits
  // a small screen at a large font; the status line moves below it.
  const QRect tableAt = at({4, 300, 449, 0});
  Cases->setGeometry(tableAt.x(), tableAt.y(), tableAt.width(), Cases->CompactHeight());
  const int below = Cases->height() + qRound(2 * scale);
  // For example, at scale 1 with a table of 108 px, below is 110 and the dialog becomes 456 × 431.
  // The status line sits just under the table.
  setFixedSize(at({0, 0, 456, 321}).size() + QSize(0, below));

  HintStaticText = label("HintStaticText", kWaiting, {4, 300, 449, 17});
  HintStaticText->move(HintStaticText->pos() + QPoint(0, below));
  HintStaticText->setToolTip(ToScreen("Состояние выбранного элемента"_cp));
  HintStaticText->setFrameStyle(QFrame::Panel | QFrame::Sunken);

  // Tab order: the list, the sex choice, then the fields as they stand on the form.
  QWidget* order[] = {ClearBtn,
                      GroupListBox,
                      SexButtons->button(0),
                      SexButtons->button(1),
                      IEdit1,
                      IEdit2,
                      IEdit3,
                      WEdit1,
                      WEdit2,
                      WEdit3,
                      WEdit0,
                      IEdit4,
                      WEdit4,
                      CodeEdit,
                      TNEdit,
                      PlaceEdit,
                      OkBtn,
                      SaveBtn,
                      ReadBtn,
                      CloseBtn,
                      HelpBtn};
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
  // The other cases come last, as the table stands below the buttons.
  QWidget* previous = HelpBtn;
  // std::exchange passes the previous widget and makes the cell the new previous one, chaining
  // HelpBtn to the first cell and each cell to the next.
  for (QLineEdit* cell : Cases->OwnCells()) setTabOrder(std::exchange(previous, cell), cell);

  // The first three texts are the nominative surname, first name and patronymic.
  for (int i = 0; i < 3; ++i)
    connect(Edits[size_t(i)], &QLineEdit::textChanged, this,
            [this, i] { NameChange(TPersonText(i)); });
  connect(IEdit4, &QLineEdit::textChanged, this, [this] { IEdit4Change(); });
  // A typed patronymic that tells the sex chooses it; one read from a file does not.
  connect(Edits[size_t(ptPatronymic)], &QLineEdit::textEdited, this, [this](const QString& text) {
    if (const std::optional<int> sex = SexOfPatronymic(FromScreen(text))) SetSexIndex(*sex);
  });
  connect(SexButtons, &QButtonGroup::idClicked, this, [this] { SexRadioGroupClick(); });
  // idToggled fires for the button being unchecked too. Reacting only to the checked one gives one
  // FollowProposals per switch.
  connect(SexButtons, &QButtonGroup::idToggled, this, [this](int, bool checked) {
    if (checked) FollowProposals();
  });
  connect(GroupListBox, &QListWidget::itemSelectionChanged, this, [this] { GroupListBoxClick(); });
  GroupListBox->installEventFilter(this);

  connect(ClearBtn, &QPushButton::clicked, this, &TPersonForm::ClearBtnClick);
  connect(SaveBtn, &QPushButton::clicked, this, &TPersonForm::SaveBtnClick);
  connect(ReadBtn, &QPushButton::clicked, this, &TPersonForm::ReadBtnClick);
  connect(OkBtn, &QPushButton::clicked, this, &TPersonForm::OkBtnClick);
  connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, [] { ShowHelpTopic(105); });

  PreviewHelpAndEscape(this, HelpBtn, CloseBtn);
}

void TPersonForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

void TPersonForm::FormShow() {
  setWindowTitle(ToScreen(BossMode ? "Ввод данных начальника"_cp : "Ввод данных работника"_cp));
  GroupListBox->clear();
  const TQualitiesTable& table = sheet_.Run().Table;
  // The list is rebuilt on every show, so its rows match the run's current table and SelectGroup
  // can use group indexes directly.
  for (int g = 0; g < table.GroupCount(); ++g) GroupListBox->addItem(ToScreen(table.GroupName(g)));
  for (QLineEdit* edit : Edits) SetFieldColour(edit, TFieldColour::Untouched);
  // Beside the sheet's corner, yet whole on the screen.
  if (auto* sheet = dynamic_cast<QWidget*>(&sheet_))
    MoveInside(this, sheet->mapToGlobal(QPoint(24, 40)));
  const std::filesystem::path& data = sheet_.Run().Paths.DataDir;
  // With no data folder, Load gets an empty path and works without a corrections file.
  Cases->Load(data.empty() ? std::filesystem::path() : data / CorrectionsFileName);
  const TParticulars& p = sheet_.Particulars();
  // The boss or the worker particulars, depending on BossMode.
  SetEntry(EntryFromIdent(BossMode ? p.Boss : p.Worker));
  // Shows the selected group's name in the status line; SetStatus then replaces it with the
  // waiting text.
  GroupListBoxClick();
  SetStatus(std::string(kWaiting));
  ClearBtn->setFocus();
}

// Nominative fields come before their partners and before WEdit0, so what the
// change handlers derive on the way is overwritten by the stored texts.
void TPersonForm::SetEntry(const TPersonFileData& entry) {
  SelectGroup(entry.JobGroup);
  SetSexIndex(entry.Sex);
  // Group and sex are set before the texts, so the proposals computed on the way already use the
  // stored sex.
  for (int i = 0; i < PersonTextCount; ++i)
    Edits[size_t(i)]->setText(ToScreen(entry.Texts[size_t(i)]));
  // Both resets come after all texts are in, so proposals start from the stored texts and not from
  // the states in between.
  Proposals.Reset(Texts(), SexIndex(), Cases->Corrections());
  Cases->Reset(Texts(), SexIndex());
}

TPersonTexts TPersonForm::Texts() const {
  TPersonTexts texts;
  for (int i = 0; i < PersonTextCount; ++i) texts[size_t(i)] = FromScreen(Edits[size_t(i)]->text());
  return texts;
}

void TPersonForm::FollowProposals() {
  for (const auto& change : Proposals.Update(Texts(), SexIndex(), Cases->Corrections()))
    Edits[change.Field]->setText(ToScreen(change.Text));
  // The table follows after the fields, so Shown reads the accusatives just written.
  Cases->Follow(Texts(), SexIndex());
}

TPersonFileData TPersonForm::Entry() const {
  TPersonFileData entry;
  entry.JobGroup = SelectedGroup();
  entry.Sex = SexIndex();
  for (int i = 0; i < PersonTextCount; ++i)
    entry.Texts[size_t(i)] = FromScreen(Edits[size_t(i)]->text());
  return entry;
}

int TPersonForm::SelectedGroup() const {
  const auto selected = GroupListBox->selectedItems();
  // -1 when no group is selected. FieldsIncomplete treats that as missing.
  return selected.isEmpty() ? -1 : GroupListBox->row(selected.front());
}

int TPersonForm::SexIndex() const { return SexButtons->checkedId(); }

void TPersonForm::SelectGroup(int index) {
  GroupListBox->clearSelection();
  // An index outside the list, -1 from a file for example, leaves the list with no current row and
  // no selection.
  if (index >= 0 && index < GroupListBox->count()) {
    GroupListBox->setCurrentRow(index);
  } else {
    GroupListBox->setCurrentRow(-1);
    GroupListBox->clearSelection();
  }
}

void TPersonForm::SetSexIndex(int index) {
  // An index with no button, such as -1, leaves the choice as it was.
  if (QAbstractButton* b = SexButtons->button(index)) b->setChecked(true);
}

void TPersonForm::SetStatus(const std::string& cp1251) {
  HintStaticText->setText(ToScreen(cp1251));
}

bool TPersonForm::eventFilter(QObject* watched, QEvent* event) {
  const bool in = event->type() == QEvent::FocusIn, out = event->type() == QEvent::FocusOut;
  if ((in || out) && UserMovedFocus(event)) {
    // Entering or leaving one of the twelve fields goes to PlaceEditEnter or PlaceEditExit for its
    // TPersonText.
    for (int i = 0; i < PersonTextCount; ++i) {
      if (watched != Edits[size_t(i)]) continue;
      if (in)
        PlaceEditEnter(TPersonText(i));
      else
        PlaceEditExit(TPersonText(i));
    }
    // Focusing the list or a sex button by keyboard shows the same status line as a click.
    if (in && watched == GroupListBox) GroupListBoxClick();
    if (in && SexButtons->buttons().contains(watched)) SexRadioGroupClick();
  }
  return QDialog::eventFilter(watched, event);
}

void TPersonForm::PlaceEditEnter(TPersonText field) {
  SetFieldColour(Edits[field], TFieldColour::Editing);
  const auto partner = AccusativePartner(field);
  std::string partnerText = partner ? FromScreen(Edits[*partner]->text()) : std::string();
  // A partner that still holds its proposal counts as empty, so AutoFillOnEnter treats it like a
  // field the user has not filled.
  if (partner && Proposals.Follows(*partner, partnerText)) partnerText.clear();
  AutoFill = AutoFillOnEnter(field, partnerText);
  SetStatus(EnterStatusText(field, AutoFill));
}

void TPersonForm::PlaceEditExit(TPersonText field) {
  QLineEdit* edit = Edits[field];
  SetFieldColour(edit, TFieldColour::Left);
  if (edit->property("Tag").toInt() == 99) {
    const QString capitalised = ToScreen(CapitalizeWords(FromScreen(edit->text())));
    // The text is set only when capitalising changes it. For a name field that would also fire
    // NameChange.
    if (capitalised != edit->text()) edit->setText(capitalised);
  }
}

void TPersonForm::NameChange(TPersonText) {
  FollowProposals();
  // Rebuilt on every change, also over a surname with initials typed by hand.
  WEdit0->setText(ToScreen(ReportNameFor(FromScreen(IEdit1->text()), FromScreen(IEdit2->text()),
                                         FromScreen(IEdit3->text()))));
}

void TPersonForm::IEdit4Change() { FollowProposals(); }

void TPersonForm::SexRadioGroupClick() {
  const int sex = SexIndex();
  // checkedId gives -1 when no button is checked, and then the status line is left alone.
  if (sex == 0 || sex == 1) SetStatus(std::string(kSexStatus) + std::string(kSexItems[sex]));
}

void TPersonForm::GroupListBoxClick() {
  const int group = SelectedGroup();
  if (group >= 0) SetStatus(sheet_.Run().Table.GroupName(group));
}

void TPersonForm::ClearBtnClick() {
  // Clearing the name fields fires their textChanged, so NameChange runs and rebuilds WEdit0 from
  // the empty texts.
  for (QLineEdit* edit : Edits) edit->clear();
  // The previous person's sex would give the next one the wrong wording.
  SetSexIndex(0);
  Cases->Reset(Texts(), SexIndex());
}

bool TPersonForm::FieldsIncomplete() {
  QWidget* missing = nullptr;
  // The first empty text is reported before a missing group.
  if (const auto empty = FirstEmptyText(Texts()))
    missing = Edits[*empty];
  else if (SelectedGroup() < 0)
    missing = GroupListBox;
  if (!missing) return false;
  // 20 is the help context passed with the message.
  ShowError(std::string(kIncomplete), 20);
  missing->setFocus(Qt::OtherFocusReason);
  return true;
}

std::filesystem::path TPersonForm::PersonsDir() const {
  const TAppPaths& paths = sheet_.Run().Paths;
  // Workers and superiors keep their files in separate folders.
  return BossMode ? paths.BossesDir : paths.WorkersDir;
}

std::optional<std::filesystem::path> TPersonForm::ChooseFile(TPersonFileDialog kind,
                                                             const std::string& proposedName) {
  return Chooser ? Chooser(this, kind, PersonsDir(), proposedName)
                 : RealPersonFileChooser(this, kind, PersonsDir(), proposedName);
}

void TPersonForm::SaveBtnClick() {
  if (FieldsIncomplete()) return;
  const auto file =
      ChooseFile(TPersonFileDialog::Save, ProposedPersonFileName(FromScreen(IEdit1->text())));
  if (!file) return;
  // The overwrite questions are built from the chosen file, the file last read or saved, and its
  // stamp from then. AskThenSave runs the save only after them.
  if (AskThenSave(OverwriteQuestions(*file, readFile_, readStamp_),
                  [&] { return SavePersonFile(*file, Entry(), sheet_.Run().Paths.DataDir); })) {
    // Remembered after a successful save, so a later save is compared against this file and stamp.
    readFile_ = *file;
    readStamp_ = FileStampOf(*file);
  }
}

void TPersonForm::ReadBtnClick() {
  if (const auto file = ChooseFile(TPersonFileDialog::Open, "")) ReadFile(*file);
}

void TPersonForm::ReadFile(const std::filesystem::path& file) {
  // The stamp is taken before reading and stored only after a successful read. A failed read
  // leaves both the form and the remembered file unchanged.
  const std::optional<TFileStamp> stamp = FileStampOf(file);
  TPersonFileData entry;
  if (const TReadOutcome outcome = ReadPersonFile(file, entry); !outcome.Ok()) {
    ShowError(outcome.Message, outcome.HelpContext);
    return;
  }
  SetEntry(entry);
  readFile_ = file;
  readStamp_ = stamp;
}

void TPersonForm::OkBtnClick() {
  if (FieldsIncomplete()) return;
  if (PatronymicContradictsSex(FromScreen(Edits[size_t(ptPatronymic)]->text()), SexIndex()) &&
      !AskCautiousQuestion(std::string(kSexContradicts), kSexContradictsContext)) {
    // On refusal the focus goes to the checked sex button, the one to change.
    SexButtons->button(SexIndex())->setFocus(Qt::OtherFocusReason);
    return;
  }
  TParticulars& p = sheet_.Particulars();
  const TIdentFile ident = IdentFromEntry(Entry());
  // Another job group starts the sheet without grades: the sheet asks first.
  if (!BossMode && ident.JobGroup != p.Worker.JobGroup && !sheet_.MayClearGrades()) return;
  // Entering the superior enables the date step.
  if (BossMode) sheet_.EnableSheetButton(TSheetButton::Date);
  (BossMode ? p.Boss : p.Worker) = ident;
  // The ident is stored before FillSheet, which rebuilds the grid for the worker's job group.
  sheet_.FillSheet();
  sheet_.EnableSheetButton(TSheetButton::Boss);
  // The table shows the wording of the employee last entered.
  sheet_.Run().Table.Feminine = p.Worker.Sex != 0;
  // The record is kept even when the corrections could not be saved.
  Cases->Remember(Texts(), SexIndex());
  // Closes with Accepted; the particulars already hold the new entry.
  accept();
}

}  // namespace kadrotch::ui
