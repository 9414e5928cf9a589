// The main window: the frame of the child windows (the qualities table window,
// at most one, and the merit sheets, found by component name) and the menu of
// the whole program. It holds the run's state, which it hands to the windows
// it makes.
#pragma once

#include <QMainWindow>
#include <QRect>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "shell/AppState.h"
#include "shell/Placement.h"

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace kadrotch::ui {

class TAboutForm;

// Commands of windows that live in other units. Each unit registers its own
// at start (kadrotch.cpp) into the set the main window is given; a command
// not registered leaves its menu item disabled.
struct TMainFormHooks {
  // "&Открыть главную таблицу", "&Читать таблицу из файла": act on the table
  // window inside the frame, creating it when needed.
  std::function<void(QMdiArea* frame)> MainTableOpen;
  std::function<void(QMdiArea* frame)> ReadTable;
  // A document named on the command line: a table file in the table window,
  // a person file in a new merit sheet's employee dialog.
  std::function<void(QMdiArea* frame, const std::filesystem::path& file)> OpenTableFile;
  std::function<void(QMdiArea* frame, const std::filesystem::path& file)> OpenPersonFile;
  // "в файле", "как &Главную", "&Закрыть" of the table window.
  std::function<void(QMdiArea* frame)> SaveTableAs;
  std::function<void(QMdiArea* frame)> SaveTableAsMain;
  std::function<void(QMdiArea* frame)> CloseTable;
  // "&Составить": creates the merit sheet inside the frame; "&Новый лист":
  // one more sheet beside those open.
  std::function<void(QMdiArea* frame)> CreateMeritSheet;
  std::function<void(QMdiArea* frame)> NewMeritSheet;
  // "&Закрыть" of the merit sheet: presses the active sheet's own close button.
  std::function<void(QMdiArea* frame)> CloseMeritSheet;
  // "&Файл": open an assessment file (empty: through the open dialog), save
  // the active merit sheet's assessment (saveAs: under a new name), and the
  // last files opened or saved, newest first.
  std::function<void(QMdiArea* frame, const std::filesystem::path& file)> OpenAssessment;
  // An employee's assessment from the season window: its own sheet, the
  // sheets in use left as they are.
  std::function<void(QMdiArea* frame, const std::filesystem::path& file)> OpenAssessmentInOwnSheet;
  std::function<void(QMdiArea* frame, bool saveAs)> SaveAssessment;
  std::function<std::vector<std::filesystem::path>()> RecentAssessments;
  // "&Аттестация...": the attestation season window inside the frame, with
  // a season file read into it unless file is empty.
  std::function<void(QMdiArea* frame, const std::filesystem::path& file)> OpenSeason;
  // "&Реестр...": the register of attestations inside the frame.
  std::function<void(QMdiArea* frame)> OpenRegister;
  // At start: the seasons with a step due within a week or overdue, listed
  // inside the frame when there is any.
  std::function<void(QMdiArea* frame)> ShowDueSeasons;
  // "&Связи": the editor settings dialog, modal over parent.
  std::function<void(QWidget* parent)> EditEditors;
};

// A child window that may refuse the end of the run (unsaved changes). The
// main window asks each open child before it closes; a refusal keeps the
// program running and closes nothing.
class TCloseQuery {
 public:
  virtual ~TCloseQuery() = default;
  virtual bool CloseQuery() = 0;
};

class TMainForm : public QMainWindow {
  Q_OBJECT

 public:
  // FormCreate: creates the folder tree (asks the run to end when a folder
  // cannot be made) and restores the placement. run and hooks outlive the
  // window.
  TMainForm(TRunState& run, const TMainFormHooks& hooks, QWidget* parent = nullptr);
  // FormDestroy: closes the child windows, then saves every placement in
  // one write.
  ~TMainForm() override;

  // True when a child window has the component name (exact comparison).
  bool ChildFormCreated(const QString& name) const;
  // That child window, or nullptr.
  QWidget* ChildForm(const QString& name) const;
  QMdiArea* Frame() const { return MdiArea; }
  TRunState& Run() { return run_; }
  const TMainFormHooks& Hooks() const { return hooks_; }
  // A folder could not be created: the run ends without showing the window.
  bool TerminateRequested() const { return terminate_; }
  // While the run ends, where the child windows leave their placement to be
  // written with the main window's; null otherwise (they write it at once).
  TPlacementBatch* ClosingPlacements() { return closing_ ? &placements_ : nullptr; }

  // A document named on the command line (a file manager's double click),
  // opened after its kind: a table, a person file or an assessment. A file
  // of no known kind gets a message and nothing changes.
  void OpenFileFromCommandLine(const std::filesystem::path& file);

  // Prepare a menu as it opens.
  void FileMMenuClick();
  void CathegoryMMenuClick();
  void MeritSheetMMenuClick();
  void WindowMMenuClick();

  void ExitMMenuClick();
  void OpenAssessmentMMenuClick();
  void SaveAssessmentMMenuClick();
  void SaveAssessmentAsMMenuClick();
  void MainTableOpenMMenuClick();
  void ReadTableMMenuClick();
  void SaveAsMMenuClick();
  void SaveTableMMenuClick();
  void ClosePersonalsMenuClick();
  void CreateMSheetMMenuClick();
  void NewMSheetMMenuClick();
  void CloseMSheetMMenuClick();
  void EditTemplate(const char* baseName);
  void EditEditorsMMenuClick();
  void CascadeMMenuClick();
  void HTileMMenuClick();
  void VTileMMenuClick();
  void NextMMenuClick();
  void AboutMMenuClick();

  QMdiArea* MdiArea;
  QMenu* FileMMenu;
  QAction* OpenAssessmentMMenu;
  QAction* SaveAssessmentMMenu;
  QAction* SaveAssessmentAsMMenu;
  QAction* RecentAssessmentMMenu[5];  // "&1 <file>" .. "&5 <file>", hidden when unused
  QAction* ExitMMenu;
  QMenu* CathegoryMMenu;
  QAction* MainTableOpenMMenu;
  QAction* ReadTableMMenu;
  QMenu* SaveMMenu;
  QAction* SaveAsMMenu;
  QAction* SaveTableMMenu;
  QAction* ClosePersonalsMenu;
  QMenu* MeritSheetMMenu;
  QAction* CreateMSheetMMenu;
  QAction* NewMSheetMMenu;
  QAction* CloseMSheetMMenu;
  QAction* MakeUserDocumentMMenu;
  QMenu* N2;
  QMenu* EditPatternsMMenu;
  QAction* EditUserPatternsMMenu;
  QAction* EditEditorsMMenu;
  QMenu* WindowMMenu;
  QAction* CascadeMMenu;
  QAction* HTileMMenu;
  QAction* VTileMMenu;
  QAction* NextMMenu;
  QMenu* HelpMMenu;
  QAction* HelpContextMMenu;
  QAction* WhatItMMenu;
  QAction* PersCatHelpMMenu;
  QAction* MeritSheetHelpMMenu;
  QAction* UserDocumentsHelpMMenu;
  QAction* EditorHelpMMenu;
  QAction* AboutMMenu;
  QAction* HelpForHelpMMenu;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void BuildMenu();
  void RestorePlacement();
  void SavePlacement();
  void NoteNormalBounds();
  QMdiSubWindow* ChildWindow(const QString& name) const;
  void BothChildrenNormal();
  void Tile(bool horizontal);

  TRunState& run_;
  const TMainFormHooks& hooks_;
  std::unique_ptr<TAboutForm> about_;
  bool terminate_ = false;
  bool closing_ = false;
  TPlacementBatch placements_;
  QRect normalBounds_;  // frame position and client size in the normal state
};

// The main window of the run; null before it is created and after it is gone.
extern TMainForm* MainForm;

// The main window's batch while the run ends, else null.
inline TPlacementBatch* ClosingPlacements() {
  return MainForm ? MainForm->ClosingPlacements() : nullptr;
}

}  // namespace kadrotch::ui
