/*
 * Builds the one-line dialog for a job group's name: an edit above a sunken panel that holds OK,
 * Cancel and Help. OK and Cancel close the dialog through accept and reject, and the caller reads
 * the edit afterwards. The size is read from the forms file on construction and written back on
 * destruction. On every resize, FormResize lays the controls out again and keeps the height fixed
 * to the edit plus the panel.
 */
#include "tablewin/JobGroupDialog.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>

#include "russian/Cp1251.h"
#include "shell/FormKit.h"
#include "shell/Help.h"
#include "shell/Placement.h"
#include "shell/ScreenText.h"
#include "tablewin/TableWindow.h"

namespace kadrotch::ui {

namespace {
constexpr int kPanelHeight = 32;
}  // namespace

TJobGroupForm::TJobGroupForm(std::filesystem::path formsIni, QWidget* parent)
    : QDialog(parent), formsIni_(std::move(formsIni)) {
  setObjectName("InputHeadersForm");
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  NewHeaderEdit = new QLineEdit(this);
  NewHeaderEdit->setObjectName("NewHeaderEdit");
  NewHeaderEdit->setToolTip(ToScreen("Введите название группы должностей"_cp));
  NewHeaderEdit->setValidator(new TCp1251Validator(NewHeaderEdit));

  ButtonsPanel = MakePanel(this, "ButtonsPanel", QFrame::Panel | QFrame::Sunken);

  OkBtn = MakeButton(ButtonsPanel, "OkBtn", "О&К"_cp, "Согласен"_cp);
  CloseBtn = MakeButton(ButtonsPanel, "CloseBtn", "Отме&на"_cp, "Выход без сохранения"_cp);
  HelpBtn = MakeButton(ButtonsPanel, "HelpBtn", "&Справка"_cp, "Подробности"_cp);
  OkBtn->setDefault(true);
  connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, [] { ShowHelpTopic(109); });

  // The dialog sees these keys before its controls.
  PreviewHelpAndEscape(this, HelpBtn, CloseBtn);

  // FormResize overrides the restored height right away, so only the stored width has an effect.
  const TFormSize size = RestoreFormSize(formsIni_, "InputHeadersForm", 300, 83);
  setMinimumWidth(120);
  resize(size.Width, size.Height);
  FormResize();
  // At the last click in the table, yet whole on the screen.
  if (const QPoint at = TableClickPoint(this); !at.isNull()) MoveInside(this, at);
}

// The size is saved on destruction, so it is kept whether the dialog was accepted or rejected.
TJobGroupForm::~TJobGroupForm() { SaveFormSize(formsIni_, "InputHeadersForm", width(), height()); }

void TJobGroupForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Focus goes to the edit each time the dialog is shown, so the user can start typing at once.
  NewHeaderEdit->setFocus();
}

void TJobGroupForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  FormResize();
}

// Only the width follows the user: the height is the edit's plus the panel's.
void TJobGroupForm::FormResize() {
  const int editHeight = NewHeaderEdit->sizeHint().height();
  const int height = editHeight + kPanelHeight;
  // The height is fixed only when it differs, because setFixedHeight resizes the dialog itself and
  // that resize comes back here.
  if (minimumHeight() != height || maximumHeight() != height) setFixedHeight(height);
  NewHeaderEdit->setGeometry(0, 0, width(), editHeight);
  ButtonsPanel->setGeometry(0, editHeight, width(), kPanelHeight);
  const int buttonHeight = kPanelHeight - 8;
  int left = 4;
  for (QPushButton* b : {OkBtn, CloseBtn, HelpBtn}) {
    // Each button is at least 75 pixels wide, and the buttons stand 4 pixels apart from the left.
    // With hints of 60, 60 and 80 they start at 4, 83 and 162.
    const int w = std::max(75, b->sizeHint().width());
    b->setGeometry(left, 4, w, buttonHeight);
    left += w + 4;
  }
}

}  // namespace kadrotch::ui
