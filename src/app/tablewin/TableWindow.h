// The qualities table window: the run's table as a grid, qualities down, job
// groups across, a mark where a quality is assessed for a group. It keeps no
// data of its own: every command goes through the table, and the grid is
// rebuilt whenever the table reports a change (the window owns OnChange while
// it is open). Commands open from popup menus on the right button, Enter,
// F10, Shift+Left, Shift+Up and Shift+F10, and from the main menu; a double
// click or Space turns a flag over at once, Ctrl+F and F3 find a quality.
#pragma once

#include <QWidget>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "shell/AppState.h"
#include "shell/MainWindow.h"
#include "table/QualitiesTable.h"
#include "tablewin/GridGeometry.h"

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMenu;

namespace kadrotch::ui {

class TStringGrid;

// The file dialogs of the table window. The real chooser runs the toolkit's
// dialog (filter "*.tbl", the tables folder, extension "tbl", a question
// before overwriting); tests install one that returns a path given by the test.
enum class TTableFileDialog { Open, Save };
using TTableFileChooser =
    std::function<std::optional<std::filesystem::path>(QWidget* parent, TTableFileDialog kind)>;
// Installs a chooser; an empty one restores the real dialog. Returns the previous.
TTableFileChooser SetTableFileChooser(TTableFileChooser chooser);

class TQualitiesTableForm : public QWidget, public TCloseQuery {
  Q_OBJECT

 public:
  explicit TQualitiesTableForm(TRunState& run, QWidget* parent = nullptr);
  ~TQualitiesTableForm() override;

  // Rebuilds the grid and the caption from the table and takes OnChange.
  void Refresh();
  // Status line for a grid cell, which may lie outside the grid.
  void SetStatHints(int col, int row);
  // The right button at a grid point: chooses and opens a popup menu.
  void RightClick(QPoint point);

  // Commands of the popup menus, also run by the main menu.
  void ReadTablePMenuClick();     // "из файла": asks when modified, then the open dialog
  void ReadTableDefPMenuClick();  // "Главную": asks when modified and the table has a file
  void SaveTableAsPMenuClick();   // "в файле"
  void SaveCellsDefault();        // "как Главную": asks first
  void CloseTablePMenu4Click();   // closes the window (asks when modified)
  // Ctrl+F: the search field; Enter there finds from the current quality on,
  // F3 the next one after it. A name not found is said in a message.
  void FindClick();
  void FindNextClick();
  // A body cell's flag turned over (double click, Space).
  void ToggleFlag(int col, int row);
  // Asked by the main window before the run ends: the unsaved-changes question.
  bool CloseQuery() override;
  // A modified table asks "&Сохранить" / "&Не сохранять" / "&Отмена" before
  // it is closed or replaced; true when it may go on. revertOnDiscard: "&Не
  // сохранять" reads the table back from its file (the main table when it
  // has none), so the edits really go.
  bool ResolveModified(bool revertOnDiscard);
  // Reads another table file; the merit sheet asks first when its grades
  // would go (another file than the one in use).
  void ReadTableFile(const std::filesystem::path& file);
  // The open dialog alone; empty when cancelled.
  std::optional<std::filesystem::path> ChooseTableToOpen();
  // Where the last click in the grid lies (viewport pixels) and its cell.
  QPoint ClickPoint() const { return {clickX_, clickY_}; }
  void SetClickPoint(QPoint point) {
    clickX_ = point.x();
    clickY_ = point.y();
  }
  TGridCell ClickedCell() const;

  TStringGrid* PersonalsStringGrid;
  QFrame* Panel1;
  QLabel* HintStaticText;
  QLabel* OnOffStaticText;
  QLabel* ColRowNumberStaticText;
  QLineEdit* FindEdit;
  QMenu* StartupPMenu;
  QMenu* NewRowPMenu;
  QMenu* NewColPMenu;
  QMenu* ChangeCellPMenu;
  QMenu* LChangeCellPMenu;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenus();
  QAction* Item(QMenu* menu, const char* name, std::string_view caption,
                void (TQualitiesTableForm::*command)());
  QAction* Separator(QMenu* menu, const char* name);
  void AddReadTableSubmenu(QMenu* menu, const char* submenu, const char* fromFile,
                           const char* mainTable);
  void PopupAt(QMenu* menu, QPoint gridPoint);
  void DrawCell(QPainter& painter, int col, int row, const QRect& rect, bool fixed, bool current);
  void KeyDown(QKeyEvent* event);
  void DoubleClick();
  void Find(int after);
  void UpdateCaption();
  QWidget* Frame();
  void SavePlacement();
  // Saves to the table's file, or through "в файле" when it has none; true
  // when the table is saved afterwards.
  bool SaveTable();
  bool MayReadTable(const std::filesystem::path& file);
  // Asks the questions before the save, saves and shows a failure.
  void SaveTableTo(const std::filesystem::path& file);

  void SetFlagClick();
  void DeleteFlagClick();
  void AddRowClick();
  void InsertRowClick();
  void EditRowClick();
  void DeleteRowClick();
  void AddColClick();
  void InsertColClick();
  void EditColClick();
  void DeleteColClick();
  void StartingHelpClick();
  // Runs the quality dialog; on OK gives the men's and women's texts.
  bool RunQualityDialog(int fillIndex, TManFeature& men, TManFeature& women);
  bool RunGroupDialog(const std::string& start, std::string& name);

  TRunState& run_;
  int clickX_ = 0;
  int clickY_ = 0;
  bool placed_ = false;
  std::vector<int> chosenWidths_;  // widths the user dragged columns to, 0 where none
  // The cell the status line last described; row -1 before any.
  int statusCol_ = -1;
  int statusRow_ = -1;
};

// The table window in area, or nullptr.
TQualitiesTableForm* TableWindowIn(const QMdiArea* area);

// For a dialog opened over the table window: where the last click in the
// table grid lies on the screen, the table window's frame on the screen, and
// the grid cell under the last click; null (cell -1, -1) when the dialog has
// no table window behind it. The two dialogs place themselves by these and
// the quality dialog finds its row by the cell.
QPoint TableClickPoint(const QWidget* dialog);
QRect TableWindowRect(const QWidget* dialog);
TGridCell TableClickedCell(const QWidget* dialog);

// The main menu's table commands, acting on the table window inside `area`
// (created there when needed), and their registration with the main window.
void MainTableOpenCommand(TRunState& run, QMdiArea* area);
void ReadTableCommand(TRunState& run, QMdiArea* area);
// The table window (made when needed) showing that table file; asks first
// when the table in use has unsaved changes.
void OpenTableFileCommand(TRunState& run, QMdiArea* area, const std::filesystem::path& file);
void SaveTableAsCommand(QMdiArea* area);
void SaveTableAsMainCommand(QMdiArea* area);
void CloseTableCommand(QMdiArea* area);
void RegisterTableWindowCommands(TRunState& run, TMainFormHooks& hooks);

}  // namespace kadrotch::ui
