// The editor settings dialog ("&Связи" of the main menu): which program opens
// reports and templates, and which table row of an evaluation sheet template,
// counted from the end, is repeated once per quality. Both go to editor.ini
// only on "О&к"; Escape and the close box leave the file as it was.
#pragma once

#include <QDialog>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class QLabel;
class QPushButton;
class QSpinBox;

namespace kadrotch {
struct TRunState;
}

namespace kadrotch::ui {

struct TMainFormHooks;

// Picks a program, starting at the current one; nothing when the user cancels.
// The application uses the file open dialog; tests install their own.
using TEditorChooser = std::function<std::optional<std::filesystem::path>(
    QWidget* parent, const std::filesystem::path& current)>;
// Returns the previous chooser (empty while the file dialog is in use).
TEditorChooser SetEditorChooser(TEditorChooser chooser);

class TEditorSettingsForm : public QDialog {
  Q_OBJECT

 public:
  // editorIni: the settings file edited.
  explicit TEditorSettingsForm(std::filesystem::path editorIni, QWidget* parent = nullptr);

  // The editor path shown (Windows-1251).
  const std::string& EditorPath() const { return editorPath_; }

  void OkBtnClick();
  void SetBtnClick();

  QLabel* Label1;
  QLabel* HintStaticText;
  QLabel* Label2;
  QSpinBox* SSpinEdit;
  QPushButton* OkBtn;
  QPushButton* SetBtn;
  QPushButton* HelpBtn;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ShowPath(std::string path);

  std::filesystem::path editorIni_;
  std::string editorPath_;
};

// Hands "&Связи" to the main window: the dialog, modal over the main window.
void RegisterEditorSettingsCommand(const TRunState& run, TMainFormHooks& hooks);

}  // namespace kadrotch::ui
