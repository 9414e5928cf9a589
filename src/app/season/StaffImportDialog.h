// «Импорт списка сотрудников»: a staff list shown before it comes into the
// season, each person as added, changed (with what changes) or unchanged, and
// each bad row skipped with its reason. The user may pick the workbook's
// sheet, assign a column by hand, and give the sex where the patronymic does
// not tell; nothing changes in the season until OK.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#include "russian/Corrections.h"
#include "season/Season.h"
#include "season/SeasonDialogs.h"
#include "staff/StaffFile.h"
#include "staff/StaffImport.h"

class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;

namespace kadrotch::ui {

class TStringGrid;

class TStaffImportDialog : public TSeasonDialog {
  Q_OBJECT

 public:
  TStaffImportDialog(QWidget* parent, std::filesystem::path file, TStaffFile staff,
                     const TSeason& season, TCorrections corrections);
  // The season with the list in it, after OK.
  const TSeason& Result() const { return import_.Season; }
  const TStaffImport& Preview() const { return import_; }

  QComboBox* SheetBox;
  std::array<QComboBox*, kStaffFieldCount> ColumnBoxes;  // by TStaffField
  TStringGrid* PreviewGrid;
  QGroupBox* SexGroup;
  QLabel* SummaryLabel;

 private:
  bool Take() override;
  void ReadSheet(int sheet);
  void ShowColumns();
  void ColumnChosen();
  // The list read again with the columns and the sexes given, and shown.
  void Rebuild();
  void ShowSexQuestions();

  std::filesystem::path file_;
  TStaffFile staff_;
  TSeason season_;
  TCorrections corrections_;
  bool columnsFound_ = true;
  std::map<int, int> sexes_;  // line -> sex the user gave
  std::vector<int> unknownLines_;
  TStaffList list_;
  TStaffImport import_;
  QFormLayout* sexForm_ = nullptr;
};

// «Файл > Импорт списка сотрудников…»: reads the file (a failure is shown and
// nothing changes), then the preview; the season with the list in it when
// the user agreed.
std::optional<TSeason> ImportStaffList(QWidget* parent, const std::filesystem::path& file,
                                       const TSeason& season,
                                       const std::filesystem::path& correctionsFile);

}  // namespace kadrotch::ui
