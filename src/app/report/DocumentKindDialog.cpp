/*
 * Builds the modal dialog that picks the merit sheet's document and its variant. It stores the
 * choices into the particulars it was given, then compiles a template named from them. showEvent
 * loads the particulars into the controls each time the dialog is shown. Each compile button calls
 * StoreChoices, then CompileDocument, which uses the seam set by SetReportCompiler in preference
 * to the form's Compile. OpenDocumentKindDialog wires Compile to the merit sheet.
 */
#include "report/DocumentKindDialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include "meritsheet/MeritSheetWindow.h"
#include "report/Report.h"
#include "russian/Cp1251.h"
#include "shell/AppState.h"
#include "shell/FormKit.h"
#include "shell/Help.h"
#include "shell/Messages.h"
#include "shell/ScreenText.h"
#include "shell/Seam.h"

namespace kadrotch::ui {

namespace {

// Empty unless SetReportCompiler installed one; when it is set, it takes the place of the form's
// Compile.
TSeam<TReportCompiler> Compiler;

}  // namespace

TReportCompiler SetReportCompiler(TReportCompiler compiler) {
  return Compiler.Replace(std::move(compiler));
}

// Built from the review's template, so both document kinds follow one suffix rule; for example,
// recommendations alone give "_rec", so CompileDocument names "o_rec" or "lst_rec".
std::string VariantSuffix(bool recommendations, bool participation) {
  // The review's template name without its leading "o".
  return TemplateName(TDocumentKind::Review, recommendations, participation).substr(1);
}

TDocumentKindForm::TDocumentKindForm(const TStringMatrix& sheet, TParticulars& particulars,
                                     QWidget* parent)
    : QDialog(parent), sheet_(sheet), particulars_(particulars) {
  setObjectName("AnotherForm");
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  EvRadioGroup = new QGroupBox(ToScreen("Должностные обязанности в текущем периоде:"_cp), this);
  EvRadioGroup->setObjectName("EvRadioGroup");
  EvRadioGroup->setToolTip(ToScreen("Обязательно выбрать один из пунктов"_cp));
  auto* items = new QVBoxLayout(EvRadioGroup);
  // The three buttons share one parent, so Qt makes them mutually exclusive. Caption i+1 matches
  // duty choice i+1.
  for (int i = 0; i < 3; ++i) {
    EvItems[i] = new QRadioButton(ToScreen(DutyCaption(i + 1)), EvRadioGroup);
    EvItems[i]->setObjectName(QStringLiteral("EvItem%1").arg(i + 1));
    items->addWidget(EvItems[i]);
  }

  RecCheckBox = new QCheckBox(ToScreen("рекомендации"_cp), this);
  RecCheckBox->setObjectName("RecCheckBox");
  RecCheckBox->setToolTip(ToScreen("Включить в бланк графу рекомендаций"_cp));
  UchCheckBox = new QCheckBox(ToScreen("личное участие"_cp), this);
  UchCheckBox->setObjectName("UchCheckBox");
  UchCheckBox->setToolTip(ToScreen("включить в бланк графу \"Участие\""_cp));

  EvListBtn = MakeButton(this, "EvListBtn", "О&ценочный лист"_cp, "Создать оценочный лист"_cp);
  ReviewBtn = MakeButton(this, "ReviewBtn", "Отз&ыв"_cp, "Создать отзыв"_cp);
  CloseBtn = MakeButton(this, "CloseBtn", "&Отменить"_cp, "Отказаться от создания"_cp);
  HelpBtn = MakeButton(this, "HelpBtn", "&Справка"_cp, "подробности"_cp);
  EvListBtn->setDefault(true);
  connect(EvListBtn, &QPushButton::clicked, this, &TDocumentKindForm::EvListBtnClick);
  connect(ReviewBtn, &QPushButton::clicked, this, &TDocumentKindForm::ReviewBtnClick);
  connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, &TDocumentKindForm::HelpBtnClick);

  auto* left = new QVBoxLayout;
  left->addWidget(EvRadioGroup);
  left->addWidget(RecCheckBox);
  left->addWidget(UchCheckBox);
  left->addStretch();
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {EvListBtn, ReviewBtn, CloseBtn, HelpBtn}) buttons->addWidget(b);
  buttons->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left);
  layout->addLayout(buttons);

  // The dialog sees these keys before its controls.
  PreviewHelpAndEscape(this, HelpBtn, CloseBtn);
}

void TDocumentKindForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  const TDuties& duties = particulars_.Duties;
  // A stored choice outside 1..3, such as 0, checks the first item, so one item is checked
  // whenever the dialog opens.
  const int choice = duties.Choice >= 1 && duties.Choice <= 3 ? duties.Choice : 1;
  EvItems[choice - 1]->setChecked(true);
  RecCheckBox->setChecked(particulars_.Recommendations);
  UchCheckBox->setChecked(particulars_.Participation);
  // Centred on the primary screen's available area each time the dialog is shown; skipped when
  // there is no screen.
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
  EvListBtn->setFocus();
}

void TDocumentKindForm::StoreChoices() {
  // Takes the checked item's number and caption. With exclusive buttons at most one matches; with
  // none checked, the duties stay unchanged.
  for (int i = 0; i < 3; ++i) {
    if (!EvItems[i]->isChecked()) continue;
    particulars_.Duties.Choice = i + 1;
    particulars_.Duties.Text = DutyCaption(i + 1);
  }
  particulars_.Recommendations = RecCheckBox->isChecked();
  particulars_.Participation = UchCheckBox->isChecked();
}

void TDocumentKindForm::CompileDocument(const std::string& prefix, bool marks) {
  const std::string name =
      prefix + VariantSuffix(particulars_.Recommendations, particulars_.Participation);
  // The seam wins over Compile, and with neither set nothing is compiled. The dialog is accepted
  // whatever the result, after StoreChoices has kept the answers.
  if (Compiler)
    Compiler(name, marks, sheet_);
  else if (Compile)
    Compile(name, marks);
  accept();
}

void TDocumentKindForm::ReviewBtnClick() {
  StoreChoices();
  // Reviews are always compiled with marks.
  CompileDocument("o", true);
}

void TDocumentKindForm::EvListBtnClick() {
  // Also in the blank mode, where the disabled duties still hold the last choice.
  StoreChoices();
  // Marks follow the mode: the group is disabled in the blank mode, so a blank sheet gets marks
  // false.
  CompileDocument("lst", EvRadioGroup->isEnabled());
}

// Topic 106 in the review mode, 110 in the blank mode.
void TDocumentKindForm::HelpBtnClick() { ShowHelpTopic(EvRadioGroup->isEnabled() ? 106 : 110); }

void OpenDocumentKindDialog(QWidget* sheet, bool review, const QString& caption) {
  auto* meritSheet = qobject_cast<TMeritSheetForm*>(sheet);
  // Any widget other than a merit sheet form returns without showing a dialog.
  if (!meritSheet) return;
  TDocumentKindForm form(meritSheet->Sheet(), meritSheet->Particulars(), sheet);
  // Used only during the modal exec below, while the sheet is the dialog's parent.
  form.Compile = [meritSheet](const std::string& name, bool marks) {
    return meritSheet->CompileDocument(name, marks);
  };
  form.setWindowTitle(caption);
  // review false disables the duties and the review button, leaving only the blank evaluation
  // sheet.
  form.EvRadioGroup->setEnabled(review);
  form.ReviewBtn->setEnabled(review);
  form.exec();
}

void RegisterDocumentKindDialog() { SetDocumentKindOpener(OpenDocumentKindDialog); }

}  // namespace kadrotch::ui
