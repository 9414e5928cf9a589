/*
 * Shows and edits the external editor settings: the editor's path and the spin value that
 * WriteEditorSettings stores beside it. showEvent reads both from the settings file each time the
 * dialog appears. The choose button replaces only the shown path, using the seam set by
 * SetEditorChooser or else a file dialog. Nothing reaches the file until Ok writes both values at
 * once, and Escape leaves without writing. RegisterEditorSettingsCommand makes the main form's
 * hook build a fresh dialog on the run's settings file.
 */
#include "report/EditorSettingsDialog.h"

#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

#include "report/Editor.h"
#include "russian/Cp1251.h"
#include "shell/AppState.h"
#include "shell/FileUtil.h"
#include "shell/FormKit.h"
#include "shell/Help.h"
#include "shell/MainWindow.h"
#include "shell/Messages.h"
#include "shell/ScreenText.h"
#include "shell/Seam.h"

namespace kadrotch::ui {

namespace {

constexpr int kHelpContext = 101;

// Empty unless SetEditorChooser installed one; when it is set, SetBtnClick uses it instead of the
// file dialog.
TSeam<TEditorChooser> Chooser;

std::optional<std::filesystem::path> FileDialogChooser(QWidget* parent,
                                                       const std::filesystem::path& current) {
  QFileDialog dialog(parent, ToScreen("Поиск подходящего внешнего редактора"_cp));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // ReadOnly keeps the dialog from offering to create, rename or delete files.
  dialog.setOption(QFileDialog::ReadOnly, true);
#ifdef _WIN32
  dialog.setNameFilter(ToScreen("Исполняемые файлы (*.exe)"_cp));
  // The default suffix adds .exe to a typed name that has none.
  dialog.setDefaultSuffix("exe");
#else
  // Programs here carry no extension.
  dialog.setNameFilter(ToScreen("Исполняемые файлы (*)"_cp));
#endif
  // A bare name has no parent path and preselects nothing. Otherwise the current editor's folder
  // and file are shown.
  if (current.has_parent_path()) {
    dialog.setDirectory(QString::fromStdString(current.parent_path().string()));
    dialog.selectFile(QString::fromStdString(current.filename().string()));
  }
  // Cancel or an empty selection gives nullopt, and SetBtnClick then keeps the shown path.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return std::filesystem::path(dialog.selectedFiles().front().toStdString());
}

}  // namespace

TEditorChooser SetEditorChooser(TEditorChooser chooser) {
  return Chooser.Replace(std::move(chooser));
}

TEditorSettingsForm::TEditorSettingsForm(std::filesystem::path editorIni, QWidget* parent)
    : QDialog(parent), editorIni_(std::move(editorIni)) {
  setObjectName("NewEditForm");
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setWindowTitle(ToScreen("Настройка связей / параметров компиляции"_cp));

  Label1 = new QLabel(ToScreen("Программа связана с редактором:"_cp), this);
  Label1->setObjectName("Label1");
  HintStaticText = new QLabel(this);
  HintStaticText->setObjectName("HintStaticText");
  HintStaticText->setToolTip(ToScreen("Путь к редактору, используемому программой"_cp));
  HintStaticText->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // A fixed size with word wrap, so a long path wraps inside the panel and the dialog does not
  // grow.
  HintStaticText->setFixedSize(245, 57);
  HintStaticText->setWordWrap(true);
  HintStaticText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  HintStaticText->setTextInteractionFlags(Qt::TextSelectableByMouse);

  const QString rowHint = ToScreen("По умолчанию 4. НЕ МЕНЯТЬ БЕЗ НЕОБХОДИМОСТИ! "_cp);
  Label2 = new QLabel(ToScreen("Размножить строку таблицы от конца:"_cp), this);
  Label2->setObjectName("Label2");
  Label2->setToolTip(rowHint);
  SSpinEdit = new QSpinBox(this);
  SSpinEdit->setObjectName("SSpinEdit");
  SSpinEdit->setToolTip(rowHint);
  // The later setValue clamps a value read from outside this range to its nearest end.
  SSpinEdit->setRange(MinSIncludingLow, MinSIncludingHigh);
  Label2->setBuddy(SSpinEdit);

  OkBtn = MakeButton(this, "OkBtn", "О&к"_cp, "Согласен"_cp);
  SetBtn = MakeButton(this, "SetBtn", "&Настроить"_cp, "Выбрать другой редактор"_cp);
  HelpBtn = MakeButton(this, "HelpBtn", "&Справка"_cp, "Подробности"_cp);
  OkBtn->setDefault(true);
  connect(OkBtn, &QPushButton::clicked, this, &TEditorSettingsForm::OkBtnClick);
  connect(SetBtn, &QPushButton::clicked, this, &TEditorSettingsForm::SetBtnClick);
  connect(HelpBtn, &QPushButton::clicked, this, [] { ShowHelpTopic(kHelpContext); });

  auto* fields = new QGridLayout;
  fields->addWidget(Label1, 0, 0, 1, 2);
  fields->addWidget(HintStaticText, 1, 0, 1, 2);
  fields->addWidget(Label2, 2, 0);
  fields->addWidget(SSpinEdit, 2, 1);
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {OkBtn, SetBtn, HelpBtn}) buttons->addWidget(b);
  buttons->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(fields);
  layout->addLayout(buttons);
  // Tab goes from the spin box to Ok, Настроить and Справка in turn.
  setTabOrder(SSpinEdit, OkBtn);
  setTabOrder(OkBtn, SetBtn);
  setTabOrder(SetBtn, HelpBtn);

  // The dialog sees these keys before its controls. There is no cancel
  // button: Escape leaves without saving.
  PreviewKey(this, Qt::Key_F1, [this] { HelpBtn->click(); });
  PreviewKey(this, Qt::Key_Escape, [this] { reject(); });
}

void TEditorSettingsForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Read on each show, so a dialog closed earlier with Escape leaves nothing behind in the next
  // one.
  ShowPath(ReadEditorPath(editorIni_));
  SSpinEdit->setValue(ReadMinSIncluding(editorIni_));
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
  SSpinEdit->setFocus();
}

void TEditorSettingsForm::ShowPath(std::string path) {
  // editorPath_ is what Ok writes, and the label always shows the same text.
  editorPath_ = std::move(path);
  HintStaticText->setText(ToScreen(editorPath_));
}

void TEditorSettingsForm::SetBtnClick() {
  // The chooser starts from the stored text turned back into a filesystem path.
  const std::filesystem::path current = PathFromText(editorPath_);
  const std::optional<std::filesystem::path> chosen =
      Chooser ? Chooser(this, current) : FileDialogChooser(this, current);
  if (!chosen) return;
  const std::string text = PathText(*chosen);
  // The settings file holds Windows-1251: a path it cannot hold would name
  // another file when read back, and one longer than the system takes could
  // never be started.
  if (PathFromText(text) != *chosen || !PathFitsSystem(*chosen)) {
    // The error names the rejected path, and the shown path stays as it was.
    ShowError(std::string("Путь к редактору не может быть записан: "_cp) + text, kHelpContext);
    return;
  }
  ShowPath(text);
}

void TEditorSettingsForm::OkBtnClick() {
  // Both values are written together; the path is unchanged unless Настроить replaced it.
  WriteEditorSettings(editorIni_, editorPath_, SSpinEdit->value());
  accept();
}

void RegisterEditorSettingsCommand(const TRunState& run, TMainFormHooks& hooks) {
  // run is captured by reference, so it must outlive the hooks. Each call builds a new dialog on
  // run's editor settings file.
  hooks.EditEditors = [&run](QWidget* parent) {
    TEditorSettingsForm form(run.Paths.EditorIniFile, parent);
    form.exec();
  };
}

}  // namespace kadrotch::ui
