// The document kind dialog: review or evaluation sheet, with or without the
// recommendations and personal participation parts, and how the duties were
// fulfilled. The answers are kept in Duties, RecVariant and UchVariant before
// the document is compiled, so they outlive the dialog even when compiling
// fails.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

#include "meritsheet/Assessment.h"
#include "table/StringMatrix.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace kadrotch {

// Compiles the template of that name (marks false: a blank form). The
// application uses CompileReport; tests install their own.
using TReportCompiler =
    std::function<bool(const std::string& templateName, bool marks, const TStringMatrix& sheet)>;
// Returns the previous compiler (empty while CompileReport is in use).
TReportCompiler SetReportCompiler(TReportCompiler compiler);

// "_full", "_rec", "_uch" or nothing, after the two parts chosen.
std::string VariantSuffix(bool recommendations, bool participation);

class TDocumentKindForm : public QDialog {
  Q_OBJECT

 public:
  // sheet: the merit sheet's grade grid, read when a document is compiled.
  explicit TDocumentKindForm(const TStringMatrix& sheet, QWidget* parent = nullptr);

  void ReviewBtnClick();
  void EvListBtnClick();
  void HelpBtnClick();

  QGroupBox* EvRadioGroup;
  QRadioButton* EvItems[3];
  QCheckBox* RecCheckBox;
  QCheckBox* UchCheckBox;
  QPushButton* EvListBtn;
  QPushButton* ReviewBtn;
  QPushButton* CloseBtn;
  QPushButton* HelpBtn;

  // The whole assessment behind the dialog, frozen rows included; when unset
  // the document is compiled from the grade grid alone.
  std::function<TAssessment()> Assessment;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void StoreChoices();
  void Compile(const std::string& prefix, bool marks);

  const TStringMatrix& sheet_;
};

// Opens the dialog from the merit sheet: "&Бланк" (review false: the duties
// and the review button disabled, no marks) or "&Отзыв".
void OpenDocumentKindDialog(QWidget* sheet, bool review, const QString& caption);
// Hands the dialog to the merit sheet.
void RegisterDocumentKindDialog();

}  // namespace kadrotch
