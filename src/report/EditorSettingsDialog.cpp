/*
 * Implements the modal tool dialog that shows the external editor's path and the row-repeat count,
 * both kept in EditorIniFile. Each time it shows, it rereads both values, centres itself on the
 * primary screen and focuses the spin box. "&Настроить" asks for a new path, either from a chooser
 * installed through SetEditorChooser or from a file dialog. The chosen path is only held in
 * editorPath_ until "О&к" writes both settings and accepts. Escape rejects the dialog and writes
 * nothing, and RegisterEditorSettingsCommand hands the main window a hook that runs the dialog.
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
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>

#include "report/Editor.h"
#include "russian/Cp1251.h"
#include "shell/AppState.h"
#include "shell/Help.h"
#include "shell/MainWindow.h"
#include "shell/Messages.h"
#include "shell/ScreenText.h"

namespace kadrotch {

namespace {

constexpr int kHelpContext = 101;

QString Screen(std::string_view cp1251) { return ToScreen(std::string(cp1251)); }

// A function-local static built on first use; while it holds an empty function, SetBtnClick falls
// back to FileDialogChooser.
TEditorChooser& Chooser() {
  static TEditorChooser chooser;
  return chooser;
}

// Returns nullopt when the dialog is cancelled or returns no file. When current has a folder part,
// the dialog opens there with its file preselected; a bare name leaves the dialog's default
// folder.
std::optional<std::filesystem::path> FileDialogChooser(QWidget* parent,
                                                       const std::filesystem::path& current) {
  QFileDialog dialog(parent, Screen("Поиск подходящего внешнего редактора"_cp));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setOption(QFileDialog::ReadOnly, true);
#ifdef _WIN32
  dialog.setNameFilter(Screen("Исполняемые файлы (*.exe)"_cp));
  dialog.setDefaultSuffix("exe");
#else
  // Programs here carry no extension.
  dialog.setNameFilter(Screen("Исполняемые файлы (*)"_cp));
#endif
  if (current.has_parent_path()) {
    dialog.setDirectory(QString::fromStdString(current.parent_path().string()));
    dialog.selectFile(QString::fromStdString(current.filename().string()));
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return std::filesystem::path(dialog.selectedFiles().front().toStdString());
}

}  // namespace

// The old chooser is moved out before the new one is stored, so the caller can put it back later.
// Passing an empty function restores the file dialog.
TEditorChooser SetEditorChooser(TEditorChooser chooser) {
  TEditorChooser previous = std::move(Chooser());
  Chooser() = std::move(chooser);
  return previous;
}

TEditorSettingsForm::TEditorSettingsForm(QWidget* parent) : QDialog(parent) {
  setObjectName("NewEditForm");
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setWindowTitle(Screen("Настройка связей / параметров компиляции"_cp));

  Label1 = new QLabel(Screen("Программа связана с редактором:"_cp), this);
  Label1->setObjectName("Label1");
  HintStaticText = new QLabel(this);
  HintStaticText->setObjectName("HintStaticText");
  HintStaticText->setToolTip(Screen("Путь к редактору, используемому программой"_cp));
  HintStaticText->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  HintStaticText->setFixedSize(245, 57);
  HintStaticText->setWordWrap(true);
  HintStaticText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  HintStaticText->setTextInteractionFlags(Qt::TextSelectableByMouse);

  const QString rowHint = Screen("По умолчанию 4. НЕ МЕНЯТЬ БЕЗ НЕОБХОДИМОСТИ! "_cp);
  Label2 = new QLabel(Screen("Размножить строку таблицы от конца:"_cp), this);
  Label2->setObjectName("Label2");
  Label2->setToolTip(rowHint);
  SSpinEdit = new QSpinBox(this);
  SSpinEdit->setObjectName("SSpinEdit");
  SSpinEdit->setToolTip(rowHint);
  // Values read from the settings file that fall outside this range are clamped by QSpinBox when
  // showEvent sets them.
  SSpinEdit->setRange(MinSIncludingLow, MinSIncludingHigh);
  Label2->setBuddy(SSpinEdit);

  auto button = [this](const char* name, std::string_view caption, std::string_view hint) {
    auto* b = new QPushButton(Screen(caption), this);
    b->setObjectName(name);
    b->setToolTip(Screen(hint));
    // With auto-default off, Enter does not press whichever button has focus; OkBtn stays the
    // default, so Enter saves.
    b->setAutoDefault(false);
    return b;
  };
  OkBtn = button("OkBtn", "О&к"_cp, "Согласен"_cp);
  SetBtn = button("SetBtn", "&Настроить"_cp, "Выбрать другой редактор"_cp);
  HelpBtn = button("HelpBtn", "&Справка"_cp, "Подробности"_cp);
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
  // The chain begins at the spin box, which showEvent gives the focus.
  setTabOrder(SSpinEdit, OkBtn);
  setTabOrder(OkBtn, SetBtn);
  setTabOrder(SetBtn, HelpBtn);

  // The dialog sees these keys before its controls. There is no cancel
  // button: Escape leaves without saving.
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
  help->setContext(Qt::WidgetWithChildrenShortcut);
  connect(help, &QShortcut::activated, HelpBtn, &QPushButton::click);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  escape->setContext(Qt::WidgetWithChildrenShortcut);
  connect(escape, &QShortcut::activated, this, &QDialog::reject);
}

// The settings are read anew on every show, so a path chosen and then dropped with Escape does not
// reappear. Without a primary screen the dialog keeps its position.
void TEditorSettingsForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  ShowPath(ReadEditorPath(EditorIniFile));
  SSpinEdit->setValue(ReadMinSIncluding(EditorIniFile));
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
  SSpinEdit->setFocus();
}

// editorPath_, not the label, is what OkBtnClick saves.
void TEditorSettingsForm::ShowPath(std::string path) {
  editorPath_ = std::move(path);
  HintStaticText->setText(ToScreen(editorPath_));
}

void TEditorSettingsForm::SetBtnClick() {
  const std::filesystem::path current = PathFromText(editorPath_);
  const std::optional<std::filesystem::path> chosen =
      Chooser() ? Chooser()(this, current) : FileDialogChooser(this, current);
  if (!chosen) return;
  // If PathFromText(PathText(p)) differs from p, the error is shown and the previously shown path
  // stays.
  const std::string text = PathText(*chosen);
  // The settings file holds Windows-1251: a path it cannot hold would name
  // another file when read back.
  if (PathFromText(text) != *chosen) {
    ShowError(std::string("Путь к редактору не может быть записан: "_cp) + text, kHelpContext);
    return;
  }
  ShowPath(text);
}

// Both values are written even when neither was changed.
void TEditorSettingsForm::OkBtnClick() {
  WriteEditorSettings(EditorIniFile, editorPath_, SSpinEdit->value());
  accept();
}

void RegisterEditorSettingsCommand(TMainFormHooks& hooks) {
  hooks.EditEditors = [](QWidget* parent) {
    // The dialog lives on the stack and exec blocks until it closes, so no dialog outlives the
    // call.
    TEditorSettingsForm form(parent);
    form.exec();
  };
}

}  // namespace kadrotch
