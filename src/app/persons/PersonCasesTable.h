// The person dialog's table of the forms the document will use: the name
// parts and the position in the genitive, dative, accusative, instrumental
// and prepositional, each editable. The accusative cells show and edit the
// dialog's own accusative fields; a form typed over a proposal is remembered
// in the corrections file on Ok.
#pragma once

#include <QFrame>
#include <array>
#include <filesystem>

#include "persons/PersonEntry.h"
#include "russian/Corrections.h"

class QLineEdit;

namespace kadrotch::ui {

class TPersonCasesTable : public QFrame {
  Q_OBJECT

 public:
  // accusativeEdits: the dialog's accusative fields of surname, first name,
  // patronymic and position.
  TPersonCasesTable(QWidget* parent, const std::array<QLineEdit*, 4>& accusativeEdits);

  // Reads the corrections file; an empty path means no file at all.
  void Load(const std::filesystem::path& file);
  const TCorrections& Corrections() const { return corrections_; }

  // Every cell but the accusative shows the proposal for the texts.
  void Reset(const TPersonTexts& texts, int sex);
  // After a nominative or the sex changed: cells still holding the proposal follow it.
  void Follow(const TPersonTexts& texts, int sex);
  // Remembers the forms typed over the proposals and saves the file when
  // anything changed; false when saving failed.
  bool Remember(const TPersonTexts& texts, int sex);

  // The height of the five lines at the widget's font.
  int CompactHeight() const;
  // The cell of a declined field (DeclinedFields) in a case of TableCases.
  QLineEdit* Cell(TPersonText field, TCase grammaticalCase) const;
  // The cells that are not accusative fields, row by row, for the tab order.
  std::vector<QLineEdit*> OwnCells() const;

 private:
  TCaseForms Shown(std::size_t row) const;
  void Show(std::size_t row, const TCaseForms& forms);

  std::array<std::array<QLineEdit*, 6>, 4> cells_{};  // by row and TCase
  std::array<QLineEdit*, 4> accusative_;
  std::array<TCaseForms, 4> proposed_;
  TCorrections corrections_;
  std::filesystem::path file_;
};

}  // namespace kadrotch::ui
