// The dialog in which the user enters the employee or the superior. It
// proposes the accusative forms, the other cases and the surname with
// initials while the user types, saves to and reads from person files, and on OK stores the person,
// rebuilds the merit sheet and opens its next button.
#pragma once

#include <QDialog>
#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "meritsheet/SheetHost.h"
#include "persons/PersonEntry.h"
#include "shell/FileUtil.h"

class QButtonGroup;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace kadrotch::ui {

class TPersonCasesTable;

// The person file dialogs. The real chooser runs the toolkit's dialog (filter
// "Файлы имён", "*.man", extension "man", starting in folder, a question
// before overwriting); tests install one that returns a path they give.
enum class TPersonFileDialog { Open, Save };
using TPersonFileChooser = std::function<std::optional<std::filesystem::path>(
    QWidget* parent, TPersonFileDialog kind, const std::filesystem::path& folder,
    const std::string& proposedName)>;
// Installs a chooser; an empty one restores the real dialog. Returns the previous.
TPersonFileChooser SetPersonFileChooser(TPersonFileChooser chooser);

// Text colours of the dialogs' edits: red while being edited, the normal
// text colour otherwise (what is filled in is never drawn as a hint).
enum class TFieldColour { Untouched, Editing, Left };
void SetFieldColour(QWidget* edit, TFieldColour colour);

class TPersonForm : public QDialog {
  Q_OBJECT

 public:
  // Opened over the merit sheet, whose employee or superior it edits;
  // BossMode is set before the dialog is shown.
  explicit TPersonForm(TSheetHost& sheet, QWidget* parent = nullptr);

  // True: the dialog edits the superior; false: the employee.
  bool BossMode = false;
  // Set on entering a field: true unless it is a nominative field whose
  // accusative partner holds text the user typed (shown in the status line).
  bool AutoFill = false;

  // Shows the message and moves the focus to the first missing datum.
  bool FieldsIncomplete();
  // The fields as the dialog holds them: texts as typed, the selected job
  // group (-1 for none) and the chosen sex.
  TPersonFileData Entry() const;
  int SelectedGroup() const;
  int SexIndex() const;

  void ClearBtnClick();
  void SaveBtnClick();
  void ReadBtnClick();
  // "&Читать" with the file given (a failure has its message, the fields stay).
  void ReadFile(const std::filesystem::path& file);
  void OkBtnClick();

  QPushButton* ClearBtn;
  QLabel* Label10;
  QListWidget* GroupListBox;
  QGroupBox* SexRadioGroup;
  QButtonGroup* SexButtons;  // item 0 "Мужчина", item 1 "Женщина"
  QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9, *Label11,
      *Label12;
  QLineEdit *IEdit1, *IEdit2, *IEdit3, *WEdit1, *WEdit2, *WEdit3, *WEdit0, *IEdit4, *WEdit4,
      *CodeEdit, *TNEdit, *PlaceEdit;
  // The twelve edits in file order (TPersonText).
  std::array<QLineEdit*, PersonTextCount> Edits;
  QPushButton *OkBtn, *SaveBtn, *ReadBtn, *CloseBtn, *HelpBtn;
  QLabel* HintStaticText;
  // The forms of the name and the position in the other cases.
  TPersonCasesTable* Cases;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormShow();
  void PlaceEditEnter(TPersonText field);
  void PlaceEditExit(TPersonText field);
  void NameChange(TPersonText field);
  void IEdit4Change();
  void SexRadioGroupClick();
  void GroupListBoxClick();
  void SetEntry(const TPersonFileData& entry);
  // Rewrites the accusative fields that still hold a proposal.
  void FollowProposals();
  TPersonTexts Texts() const;
  void SelectGroup(int index);
  void SetSexIndex(int index);
  std::filesystem::path PersonsDir() const;
  std::optional<std::filesystem::path> ChooseFile(TPersonFileDialog kind,
                                                  const std::string& proposedName);
  void SetStatus(const std::string& cp1251);

  TSheetHost& sheet_;
  TAccusativeProposals Proposals;
  // The person file last read or written here, as it was then.
  std::filesystem::path readFile_;
  std::optional<TFileStamp> readStamp_;
};

}  // namespace kadrotch::ui
