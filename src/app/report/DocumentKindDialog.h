// The document kind dialog: review or evaluation sheet, with or without the
// recommendations and personal participation parts, and how the duties were
// fulfilled. The answers are kept in the particulars the dialog was given
// before the document is compiled, so they outlive the dialog even when
// compiling fails.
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

namespace kadrotch::ui {

// Compiles the template of that name (marks false: a blank form). The
// dialog uses its Compile; tests install their own in its place.
using TReportCompiler =
    std::function<bool(const std::string& templateName, bool marks, const TStringMatrix& sheet)>;
// Returns the previous compiler (empty while the dialog's Compile is in use).
TReportCompiler SetReportCompiler(TReportCompiler compiler);

// "_full", "_rec", "_uch" or nothing, after the two parts chosen.
std::string VariantSuffix(bool recommendations, bool participation);

class TDocumentKindForm : public QDialog {
  Q_OBJECT

 public:
  // sheet: the merit sheet's grade grid, read when a document is compiled;
  // particulars: the assessment's, whose duties and parts the dialog edits.
  TDocumentKindForm(const TStringMatrix& sheet, TParticulars& particulars,
                    QWidget* parent = nullptr);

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

  // Compiles the document of the template named (marks false: a blank form)
  // once the choices are kept.
  std::function<bool(const std::string& templateName, bool marks)> Compile;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void StoreChoices();
  void CompileDocument(const std::string& prefix, bool marks);

  const TStringMatrix& sheet_;
  TParticulars& particulars_;
};

// Opens the dialog from the merit sheet: "&Бланк" (review false: the duties
// and the review button disabled, no marks) or "&Отзыв"; the sheet's
// particulars are edited and its document compiled.
void OpenDocumentKindDialog(QWidget* sheet, bool review, const QString& caption);
// Hands the dialog to the merit sheet.
void RegisterDocumentKindDialog();

}  // namespace kadrotch::ui
