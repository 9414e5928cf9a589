// The qualities table window: PropTable as a grid, qualities down, job
// groups across, a mark where a quality is assessed for a group. It keeps no
// data of its own: every command goes through PropTable, and the grid is
// rebuilt whenever PropTable reports a change (the window owns OnChange while
// it is open). Commands open from popup menus on the right button, Enter,
// F10, Shift+Left, Shift+Up and double click, and from the main menu.
#pragma once

#include <QWidget>
#include <filesystem>
#include <functional>
#include <optional>

#include "shell/MainWindow.h"
#include "table/QualitiesTable.h"
#include "tablewin/GridGeometry.h"

class QAction;
class QFrame;
class QLabel;
class QMdiArea;
class QMenu;

namespace kadrotch {

class TStringGrid;

// The file dialogs of the table window. The real chooser runs the toolkit's
// dialog (filter "*.tbl", folder TablesDir, extension "tbl", a question
// before overwriting); tests install one that returns a path given by the test.
enum class TTableFileDialog { Open, Save };
using TTableFileChooser =
    std::function<std::optional<std::filesystem::path>(QWidget* parent, TTableFileDialog kind)>;
// Installs a chooser; an empty one restores the real dialog. Returns the previous.
TTableFileChooser SetTableFileChooser(TTableFileChooser chooser);

class TQualitiesTableForm : public QWidget, public TCloseQuery {
  Q_OBJECT

 public:
  explicit TQualitiesTableForm(QWidget* parent = nullptr);
  ~TQualitiesTableForm() override;

  // Rebuilds the grid and the caption from PropTable and takes OnChange.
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

  TStringGrid* PersonalsStringGrid;
  QFrame* Panel1;
  QLabel* HintStaticText;
  QLabel* OnOffStaticText;
  QLabel* ColRowNumberStaticText;
  QMenu* StartupPMenu;
  QMenu* NewRowPMenu;
  QMenu* NewColPMenu;
  QMenu* ChangeCellPMenu;
  QMenu* LChangeCellPMenu;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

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
  TGridCell ClickedCell() const;
  void UpdateCaption();
  QWidget* Frame();
  void SavePlacement();
  // Saves to the table's file, or through "в файле" when it has none; true
  // when the table is saved afterwards.
  bool SaveTable();
  bool MayReadTable(const std::filesystem::path& file);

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

  bool placed_ = false;
};

// The one table window, or nullptr.
extern TQualitiesTableForm* PersonalsTableForm;

// Where the last click in the table grid lies on the screen, the table
// window's frame on the screen, and the grid cell under the last click; null
// (cell -1, -1) without a table window. The two dialogs place themselves by
// these and the quality dialog finds its row by the cell.
QPoint TableClickPoint();
QRect TableWindowRect();
TGridCell TableClickedCell();

// The main menu's table commands, acting on the table window inside `area`
// (created there when needed), and their registration with the main window.
void MainTableOpenCommand(QMdiArea* area);
void ReadTableCommand(QMdiArea* area);
void SaveTableAsCommand();
void SaveTableAsMainCommand();
void CloseTableCommand();
void RegisterTableWindowCommands(TMainFormHooks& hooks);

}  // namespace kadrotch
