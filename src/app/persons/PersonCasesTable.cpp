/*
 * Builds and keeps the person dialog's grid of declined forms: a header row of five case captions
 * and, for each of the four declined fields, a row of cells. The accusative cell of each row
 * mirrors one of the dialog's accusative fields in both directions, and the other cells are set
 * from proposals. Load must come before Reset, Follow or Remember, because proposals and
 * remembered hand forms both go through the corrections read from the file. Reset shows fresh
 * proposals, Follow moves only the cells that still hold the previous proposal, and Remember
 * records the rest and saves the file.
 */
#include "persons/PersonCasesTable.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "russian/Cp1251.h"
#include "shell/FormKit.h"
#include "shell/Messages.h"
#include "shell/ScreenText.h"

namespace kadrotch::ui {

namespace {

constexpr std::string_view kRowCaptions[] = {"Фамилия"_cp, "Имя"_cp, "Отчество"_cp, "Должность"_cp};
constexpr std::string_view kColumnCaptions[] = {"Род."_cp, "Дат."_cp, "Вин."_cp, "Твор."_cp,
                                                "Предл."_cp};
constexpr std::string_view kCaseHints[] = {"в родительном падеже"_cp, "в дательном падеже"_cp,
                                           "в винительном падеже"_cp, "в творительном падеже"_cp,
                                           "в предложном падеже"_cp};
constexpr std::string_view kSaveFailed = "Не удалось сохранить исправленные формы слов."_cp;
constexpr int kHelpContext = 105;

// Converts a case to its slot in a row of cells_ and in TCaseForms; rows are indexed by TCase, not
// by column.
std::size_t At(TCase grammaticalCase) { return static_cast<std::size_t>(grammaticalCase); }

}  // namespace

TPersonCasesTable::TPersonCasesTable(QWidget* parent,
                                     const std::array<QLineEdit*, 4>& accusativeEdits)
    : QFrame(parent), accusative_(accusativeEdits) {
  setObjectName("CasesTable");
  setFrameStyle(QFrame::Box | QFrame::Plain);
  // The gaps between frameless cells draw the grid lines.
  setAutoFillBackground(true);
  QPalette lines = palette();
  lines.setColor(QPalette::Window, lines.color(QPalette::Mid));
  // The frame's window colour is the palette's Mid shade. It shows through the one-pixel spacing
  // between the frameless cells and draws the grid lines.
  setPalette(lines);
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(1, 1, 1, 1);
  grid->setSpacing(1);
  // The header row leaves column 0 free for the row captions, so case column col sits in grid
  // column col + 1.
  for (std::size_t col = 0; col < std::size(TableCases); ++col) {
    QLabel* head = MakeLabel(this, QString("CaseHead%1").arg(col).toLatin1().constData(),
                             ToScreen(kColumnCaptions[col]));
    head->setAlignment(Qt::AlignCenter);
    grid->addWidget(head, 0, int(col) + 1);
    grid->setColumnStretch(int(col) + 1, 1);
  }
  for (std::size_t row = 0; row < std::size(DeclinedFields); ++row) {
    grid->addWidget(MakeLabel(this, QString("CaseRow%1").arg(row).toLatin1().constData(),
                              ToScreen(kRowCaptions[row])),
                    int(row) + 1, 0);
    for (std::size_t col = 0; col < std::size(TableCases); ++col) {
      const TCase c = TableCases[col];
      auto* cell = new QLineEdit(this);
      cell->setObjectName(QString("CaseCell%1%2").arg(row).arg(col));
      cell->setToolTip(
          ToScreen(std::string(kRowCaptions[row]) + " " + std::string(kCaseHints[col])));
      cell->setValidator(new TCp1251Validator(cell));
      cell->setFrame(false);
      cell->setMinimumWidth(0);
      grid->addWidget(cell, int(row) + 1, int(col) + 1);
      // The cell is stored by its case, so Cell and Shown can find it without knowing the column
      // order.
      cells_[row][At(c)] = cell;
    }
    // The accusative cell is a view of the dialog's field, which holds the text.
    QLineEdit* cell = cells_[row][At(TCase::Accusative)];
    QLineEdit* field = accusativeEdits[row];
    // Click focus only: the dialog's accusative field is already in the Tab chain, and OwnCells
    // leaves this cell out.
    cell->setFocusPolicy(Qt::ClickFocus);
    connect(field, &QLineEdit::textChanged, cell, [cell](const QString& text) {
      // The comparison stops the echo. A field change that came from this cell finds the same text
      // already there.
      if (cell->text() != text) cell->setText(text);
    });
    // textEdited fires only on typing in the cell, not on the setText above, so the two
    // connections never feed each other in a loop.
    connect(cell, &QLineEdit::textEdited, field,
            [field](const QString& text) { field->setText(text); });
  }
}

int TPersonCasesTable::CompactHeight() const {
  const int line = std::max(fontMetrics().height() + 2,
                            cells_[0][At(TCase::Genitive)]->minimumSizeHint().height());
  // Five lines (the header and four rows), four one-pixel gaps, and on each side a one-pixel
  // margin plus the frame. For example, a line of 20 px and a frame of 1 give 100 + 4 + 4 = 108.
  return 5 * line + 4 * 1 + 2 * (1 + frameWidth());
}

void TPersonCasesTable::Load(const std::filesystem::path& file) {
  file_ = file;
  // With an empty path the corrections start empty, and Remember saves nothing.
  corrections_ = file.empty() ? TCorrections() : LoadCorrections(file);
}

QLineEdit* TPersonCasesTable::Cell(TPersonText field, TCase grammaticalCase) const {
  // A field that is not one of DeclinedFields gives nullptr.
  for (std::size_t row = 0; row < std::size(DeclinedFields); ++row)
    if (DeclinedFields[row] == field) return cells_[row][At(grammaticalCase)];
  return nullptr;
}

std::vector<QLineEdit*> TPersonCasesTable::OwnCells() const {
  std::vector<QLineEdit*> cells;
  for (const auto& row : cells_)
    for (TCase c : TableCases)
      if (c != TCase::Accusative) cells.push_back(row[At(c)]);
  return cells;
}

TCaseForms TPersonCasesTable::Shown(std::size_t row) const {
  TCaseForms forms;
  for (TCase c : TableCases)
    forms[At(c)] =
        FromScreen(c == TCase::Accusative ? accusative_[row]->text() : cells_[row][At(c)]->text());
  return forms;
}

void TPersonCasesTable::Show(std::size_t row, const TCaseForms& forms) {
  for (TCase c : TableCases) {
    if (c == TCase::Accusative) continue;
    const QString text = ToScreen(forms[At(c)]);
    // Only cells whose text differs are set, so an unchanged cell keeps its cursor and emits
    // nothing.
    if (cells_[row][At(c)]->text() != text) cells_[row][At(c)]->setText(text);
  }
}

void TPersonCasesTable::Reset(const TPersonTexts& texts, int sex) {
  for (std::size_t row = 0; row < std::size(DeclinedFields); ++row) {
    const TPersonText field = DeclinedFields[row];
    // A field with no proposal shows empty forms, and proposed_ remembers them as the proposal.
    proposed_[row] = ProposedForms(field, texts[field], sex, corrections_).value_or(TCaseForms());
    Show(row, proposed_[row]);
  }
}

void TPersonCasesTable::Follow(const TPersonTexts& texts, int sex) {
  for (std::size_t row = 0; row < std::size(DeclinedFields); ++row) {
    const TPersonText field = DeclinedFields[row];
    const auto next = ProposedForms(field, texts[field], sex, corrections_);
    // Without a new proposal the row and its remembered proposal stay as they were.
    if (!next) continue;
    // FollowedForms compares what is shown with the old proposal before proposed_ is overwritten,
    // so hand-typed forms survive and untouched ones take the new proposal.
    Show(row, FollowedForms(Shown(row), proposed_[row], *next));
    proposed_[row] = *next;
  }
}

bool TPersonCasesTable::Remember(const TPersonTexts& texts, int sex) {
  bool changed = false;
  for (std::size_t row = 0; row < std::size(DeclinedFields); ++row) {
    const TPersonText field = DeclinedFields[row];
    // |= instead of || makes every row be remembered even after a change was found.
    changed |= RememberHandForms(corrections_, field, texts[field], sex, Shown(row));
  }
  // True when nothing changed, when there is no file, or when saving succeeded. Only a failed save
  // shows the error and returns false.
  if (!changed || file_.empty() || SaveCorrections(file_, corrections_)) return true;
  ShowError(std::string(kSaveFailed), kHelpContext);
  return false;
}

}  // namespace kadrotch::ui
