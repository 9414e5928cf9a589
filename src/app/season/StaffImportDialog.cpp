/*
 * Shows a staff file as a preview of what importing it into a copy of the season would do, and
 * returns that copy only when the clerk accepts. The constructor builds the widgets, then
 * ShowColumns and Rebuild fill them from the file read by ImportStaffList. Picking another sheet
 * re-reads the file (ReadSheet), and changing a column box rewrites the column mapping
 * (ColumnChosen). Either way Rebuild runs again. Rebuild turns the table into people and applies
 * any sexes the clerk gave. It then runs ImportStaff against the untouched season_ and redraws the
 * grid, the sex questions and the summary. Take adds a last confirmation when some sexes are still
 * unknown.
 */
#include "season/StaffImportDialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "russian/Cp1251.h"
#include "shell/Messages.h"
#include "shell/ScreenText.h"
#include "tablewin/StringGrid.h"

namespace kadrotch::ui {

namespace fs = std::filesystem;

namespace {

// The import preview opens the season window's help topic.
constexpr int kStaffImportHelp = kSeasonWindowHelp;

// These names are indexed by TStaffField, the same index that gives each box's caption and its
// slot in ColumnBoxes.
const char* const kColumnBoxNames[kStaffFieldCount] = {
    "FullNameColumnBox", "SurnameColumnBox",    "FirstNameColumnBox", "PatronymicColumnBox",
    "NumberColumnBox",   "DepartmentColumnBox", "PositionColumnBox",  "BirthDateColumnBox",
    "HireDateColumnBox", "SexColumnBox",
};

enum TPreviewColumn { pcLine, pcAction, pcName, pcNumber, pcDepartment, pcPosition, pcSex, pcNote };
// The number of enumerators above, and the number of preview grid columns.
constexpr int kPreviewColumns = 8;

// Unchanged, and any value outside the switch, falls through to «без изменений».
std::string_view ActionText(TStaffAction action) {
  switch (action) {
    case TStaffAction::Add:
      return "добавить"_cp;
    case TStaffAction::Update:
      return "изменить"_cp;
    case TStaffAction::Unchanged:
      break;
  }
  return "без изменений"_cp;
}

// Puts "; " only between parts: {"a","b"} gives "a; b", and an empty list gives "".
std::string Joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : "; ") + p;
  return out;
}

}  // namespace

TStaffImportDialog::TStaffImportDialog(QWidget* parent, fs::path file, TStaffFile staff,
                                       const TSeason& season, TCorrections corrections)
    : TSeasonDialog(parent, "StaffImportForm", "Импорт списка сотрудников"_cp, kStaffImportHelp),
      file_(std::move(file)),
      staff_(std::move(staff)),
      season_(season),
      corrections_(std::move(corrections)) {
  OkBtn->setText(ToScreen("&Внести"_cp));
  auto* body = new QVBoxLayout;
  auto* fileLine = new QLabel(ToScreen(PathText(file_)), this);
  fileLine->setObjectName("FileLabel");
  body->addWidget(fileLine);

  auto* sheetRow = new QHBoxLayout;
  SheetBox = new QComboBox(this);
  SheetBox->setObjectName("SheetBox");
  auto* sheetLabel = new QLabel(ToScreen("&Лист:"_cp), this);
  sheetLabel->setBuddy(SheetBox);
  sheetRow->addWidget(sheetLabel);
  sheetRow->addWidget(SheetBox, 1);
  body->addLayout(sheetRow);

  auto* columns = new QGroupBox(ToScreen("Столбцы списка"_cp), this);
  columns->setObjectName("ColumnsGroup");
  auto* columnGrid = new QGridLayout(columns);
  // Boxes fill five rows per pair of grid columns. For example, f=7 lands in row 2, columns 2
  // (label) and 3 (box).
  for (std::size_t f = 0; f < kStaffFieldCount; ++f) {
    QComboBox* box = new QComboBox(columns);
    box->setObjectName(kColumnBoxNames[f]);
    auto* label = new QLabel(ToScreen(StaffFieldCaption(TStaffField(f))) + ':', columns);
    label->setBuddy(box);
    const int row = int(f % 5), col = int(f / 5) * 2;
    columnGrid->addWidget(label, row, col);
    columnGrid->addWidget(box, row, col + 1);
    // Any box change re-reads every box, so the mapping always matches all ten boxes at once.
    connect(box, &QComboBox::currentIndexChanged, this, [this] { ColumnChosen(); });
    ColumnBoxes[f] = box;
  }
  body->addWidget(columns);

  PreviewGrid = new TStringGrid(this);
  PreviewGrid->setObjectName("PreviewGrid");
  PreviewGrid->SetDefaultRowHeight(std::max(22, fontMetrics().height() + 6));
  PreviewGrid->SetGridLineWidth(1);
  // A header row plus one empty data row until Rebuild sizes the grid.
  PreviewGrid->SetSize(kPreviewColumns, 2);
  PreviewGrid->SetFixedRows(1);
  body->addWidget(PreviewGrid, 1);

  SexGroup = new QGroupBox(ToScreen("Пол, который не определить по отчеству"_cp), this);
  SexGroup->setObjectName("SexGroup");
  sexForm_ = new QFormLayout(SexGroup);
  body->addWidget(SexGroup);

  SummaryLabel = new QLabel(this);
  SummaryLabel->setObjectName("SummaryLabel");
  SummaryLabel->setWordWrap(true);
  body->addWidget(SummaryLabel);
  SetBody(body);

  {
    // Blocked so that filling the box and setting the starting sheet do not trigger ReadSheet.
    const QSignalBlocker block(SheetBox);
    for (const std::string& name : staff_.Table.Sheets) SheetBox->addItem(ToScreen(name));
    SheetBox->setCurrentIndex(int(staff_.Table.Sheet));
  }
  // Switching sheets only makes sense for a workbook with more than one sheet.
  SheetBox->setEnabled(staff_.Table.Workbook && staff_.Table.Sheets.size() > 1);
  connect(SheetBox, &QComboBox::currentIndexChanged, this, [this](int i) { ReadSheet(i); });
  ShowColumns();
  Rebuild();
  resize(960, 640);
  PreviewGrid->setFocus(Qt::OtherFocusReason);
}

void TStaffImportDialog::ReadSheet(int sheet) {
  // An index of -1 means the box has no selection; there is nothing to read.
  if (sheet < 0) return;
  TStaffFile read;
  const TReadOutcome outcome = ReadStaffFile(file_, std::size_t(sheet), read);
  // A sheet without a header still shows its rows for columns given by hand.
  if (outcome.Ok()) {
    staff_ = std::move(read);
    columnsFound_ = true;
  } else {
    // On a failed read, clearing the columns makes Rebuild disable OK. Rebuild also returns before
    // it touches SummaryLabel, so the reader's message stays visible.
    staff_.Table = {};
    staff_.Columns = {};
    columnsFound_ = false;
    SummaryLabel->setText(ToScreen(outcome.Message));
  }
  // Given sexes are keyed by file line, which belongs to the previous sheet.
  sexes_.clear();
  ShowColumns();
  Rebuild();
}

void TStaffImportDialog::ShowColumns() {
  const std::vector<TStaffCell> none;
  // With no header record in range the boxes offer only «(нет)».
  const std::vector<TStaffCell>& header =
      staff_.Columns.HeaderRecord < staff_.Table.Records.size()
          ? staff_.Table.Records[staff_.Columns.HeaderRecord].Cells
          : none;
  for (std::size_t f = 0; f < kStaffFieldCount; ++f) {
    QComboBox* box = ColumnBoxes[f];
    const QSignalBlocker block(box);
    box->clear();
    box->addItem(ToScreen("(нет)"_cp));
    for (std::size_t c = 0; c < header.size(); ++c)
      box->addItem(QString::number(c + 1) + ": " + ToScreen(header[c].Text));
    const auto& column = staff_.Columns.Column[f];
    // Index 0 is «(нет)» and column c sits at index c+1, so column 2 shows as index 3. The blocker
    // keeps ColumnChosen from firing while boxes are half refilled.
    box->setCurrentIndex(column ? int(*column) + 1 : 0);
  }
}

void TStaffImportDialog::ColumnChosen() {
  for (std::size_t f = 0; f < kStaffFieldCount; ++f) {
    const int index = ColumnBoxes[f]->currentIndex();
    // The reverse of ShowColumns: index 3 gives column 2, and index 0 clears the field.
    staff_.Columns.Column[f] =
        index > 0 ? std::optional<std::size_t>(std::size_t(index - 1)) : std::nullopt;
  }
  Rebuild();
}

void TStaffImportDialog::Rebuild() {
  // Without a found header or a name column the preview is empty.
  list_ = columnsFound_ && staff_.Columns.HasName() ? StaffPeople(staff_.Table, staff_.Columns)
                                                    : TStaffList{};
  std::vector<int> unknown;
  // Lines are recorded as unknown before a given sex is applied, so answered questions keep their
  // row in the form.
  for (TStaffPerson& p : list_.People)
    if (!p.Sex) {
      unknown.push_back(p.Line);
      if (const auto given = sexes_.find(p.Line); given != sexes_.end()) p.Sex = given->second;
    }
  // Always runs on the dialog's own copy of the season, so each rebuild starts from the original,
  // not from the previous preview.
  import_ = ImportStaff(season_, list_.People, corrections_);
  // The form is rebuilt only when the set of lines changes. Answering a question leaves the set
  // unchanged, so the box whose signal triggered this Rebuild is not destroyed.
  if (unknown != unknownLines_) {
    unknownLines_ = std::move(unknown);
    ShowSexQuestions();
  }

  // Import items come first, then skipped lines. With none at all the grid still keeps one blank
  // data row under the header.
  const std::size_t rows = import_.Items.size() + list_.Skipped.size();
  PreviewGrid->SetSize(kPreviewColumns, int(std::max<std::size_t>(rows, 1)) + 1);
  const std::string_view heads[kPreviewColumns] = {"Строка"_cp, "Действие"_cp,      "ФИО"_cp,
                                                   "Таб. №"_cp, "Подразделение"_cp, "Должность"_cp,
                                                   "Пол"_cp,    "Подробности"_cp};
  for (int c = 0; c < kPreviewColumns; ++c) PreviewGrid->SetCell(c, 0, std::string(heads[c]));
  // Blanks row 1 for the case where nothing follows.
  for (int c = 0; c < kPreviewColumns; ++c) PreviewGrid->SetCell(c, 1, "");
  int row = 1;
  int counts[3] = {0, 0, 0};
  for (const TStaffImportItem& item : import_.Items) {
    // Counts are indexed by the action's value; the summary reads slots 0, 1 and 2 as added,
    // changed and unchanged.
    ++counts[int(item.Action)];
    const TSeasonEmployee& e = import_.Season.Employees[item.Employee];
    const std::string cells[kPreviewColumns] = {std::to_string(item.Line),
                                                std::string(ActionText(item.Action)),
                                                item.Name,
                                                e.Person.PersonnelNumber,
                                                e.Person.DepartmentName,
                                                e.Person.Position,
                                                std::string(!e.SexKnown         ? "?"_cp
                                                            : e.Person.Sex == 1 ? "ж"_cp
                                                                                : "м"_cp),
                                                Joined(item.Changes)};
    for (int c = 0; c < kPreviewColumns; ++c) PreviewGrid->SetCell(c, row, cells[c]);
    ++row;
  }
  for (const TStaffProblem& problem : list_.Skipped) {
    const std::string cells[kPreviewColumns] = {std::to_string(problem.Line),
                                                std::string("пропустить"_cp),
                                                "",
                                                "",
                                                "",
                                                "",
                                                "",
                                                problem.Reason};
    for (int c = 0; c < kPreviewColumns; ++c) PreviewGrid->SetCell(c, row, cells[c]);
    ++row;
  }
  for (int c = 0; c < kPreviewColumns; ++c) PreviewGrid->FitColumn(c, 40, 420);
  // SummaryLabel keeps the read error set by ReadSheet.
  if (!columnsFound_) {
    OkBtn->setEnabled(false);
    return;
  }
  // A name column («ФИО» or «Фамилия») is required before anything can be imported.
  if (!staff_.Columns.HasName()) {
    SummaryLabel->setText(ToScreen("Укажите столбец «ФИО» или «Фамилия»."_cp));
    OkBtn->setEnabled(false);
    return;
  }
  OkBtn->setEnabled(true);
  SummaryLabel->setText(ToScreen(std::string("Будет добавлено: "_cp) + std::to_string(counts[0]) +
                                 std::string(", изменено: "_cp) + std::to_string(counts[1]) +
                                 std::string(", без изменений: "_cp) + std::to_string(counts[2]) +
                                 std::string(", пропущено строк: "_cp) +
                                 std::to_string(list_.Skipped.size())));
}

void TStaffImportDialog::ShowSexQuestions() {
  while (sexForm_->rowCount() > 0) sexForm_->removeRow(0);
  SexGroup->setVisible(!unknownLines_.empty());
  for (const TStaffPerson& p : list_.People) {
    if (std::find(unknownLines_.begin(), unknownLines_.end(), p.Line) == unknownLines_.end())
      continue;
    auto* box = new QComboBox(SexGroup);
    box->setObjectName(QStringLiteral("SexBox%1").arg(p.Line));
    box->addItems({ToScreen("не указан"_cp), ToScreen("мужской"_cp), ToScreen("женский"_cp)});
    const auto given = sexes_.find(p.Line);
    // Box index 0 means no answer; index 1 stores sex 0 and index 2 stores sex 1, which the grid
    // shows as "ж".
    box->setCurrentIndex(given == sexes_.end() ? 0 : given->second + 1);
    const int line = p.Line;
    // The line is captured by value because p is gone once the loop ends.
    connect(box, &QComboBox::currentIndexChanged, this, [this, line](int index) {
      if (index > 0)
        sexes_[line] = index - 1;
      else
        sexes_.erase(line);
      Rebuild();
    });
    sexForm_->addRow(
        ToScreen(std::string("строка "_cp) + std::to_string(p.Line) + ": " + FullNameOf(p.Name)),
        box);
  }
}

bool TStaffImportDialog::Take() {
  int unknown = 0;
  // Counts the people who would go in with the sex still unknown, after the clerk's answers.
  for (const TStaffImportItem& item : import_.Items) unknown += item.SexUnknown;
  if (unknown > 0 &&
      !AskQuestion(std::string("Пол не указан у сотрудников: "_cp) + std::to_string(unknown) +
                       std::string(". Внести их без пола? Пол можно указать позже в окне "
                                   "сотрудника."_cp),
                   kStaffImportHelp))
    return false;
  return true;
}

std::optional<TSeason> ImportStaffList(QWidget* parent, const fs::path& file, const TSeason& season,
                                       const fs::path& correctionsFile) {
  TStaffFile staff;
  // The first read names no sheet; ReadSheet handles every later choice. A failure here stops
  // before the dialog is built.
  const TReadOutcome outcome = ReadStaffFile(file, std::nullopt, staff);
  if (!outcome.Ok()) {
    ShowError(outcome.Message, outcome.HelpContext);
    return std::nullopt;
  }
  TStaffImportDialog dialog(parent, file, std::move(staff), season,
                            LoadCorrections(correctionsFile));
  // Cancel returns nothing, so the caller's season is left as it was.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Result();
}

}  // namespace kadrotch::ui
