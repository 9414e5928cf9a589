// The attestation season window: one row per employee with the state of each
// step, the next deadline and a warning where a deadline is missed or about
// to be (a colour and the same in words), sorted by a column and filtered by
// state. Everything it shows comes from the core's season table; the window
// holds the season, its file and whether it changed since the last save.
// Keyboard first: the grid has the focus, Enter opens the employee's
// assessment, F2 edits the employee, Ctrl+D records the decision, Insert and
// Delete add and remove employees, F6 orders by the current column (again:
// the reverse), Ctrl+L goes to the filter; every menu command has a key.
#pragma once

#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "season/Season.h"
#include "season/SeasonDialogs.h"
#include "season/SeasonTable.h"
#include "shell/FileUtil.h"
#include "shell/MainWindow.h"

class QAction;
class QComboBox;
class QLabel;
class QMdiArea;
class QMenu;
class QMenuBar;

namespace kadrotch::ui {

class TStringGrid;

// What the season window asks of the rest of the program.
class TSeasonHost {
 public:
  virtual ~TSeasonHost() = default;
  // Opens an employee's assessment file where the program edits assessments.
  virtual void OpenAssessment(const std::filesystem::path& file) = 0;
};

// The folders and files the window works with.
struct TSeasonFolders {
  std::filesystem::path Seasons;      // season files
  std::filesystem::path Workers;      // person files
  std::filesystem::path Assessments;  // assessment files
  std::filesystem::path Templates;    // the papers' templates
  std::filesystem::path Archive;      // where compiled papers go
  std::filesystem::path EditorIni;    // the author line of the documents
  std::filesystem::path Corrections;  // the clerk's own forms of names and positions
  std::filesystem::path FormsIni;     // where the window's placement is kept
};

class TSeasonForm : public QWidget, public TCloseQuery {
  Q_OBJECT

 public:
  // An empty chooser runs the toolkit's file dialogs.
  TSeasonForm(TSeasonFolders folders, std::shared_ptr<TSeasonHost> host,
              TSeasonFileChooser chooser = {}, QWidget* parent = nullptr);

  const TSeason& Season() const { return season_; }
  const std::filesystem::path& File() const { return file_; }
  bool Modified() const { return modified_; }
  // The employee of the current row, if there is a row.
  std::optional<std::size_t> CurrentEmployee() const;
  // The rows as shown, in their order.
  const std::vector<TSeasonRow>& Rows() const { return rows_; }

  // Файл.
  void NewSeason();
  void OpenSeason();  // through the open dialog
  // Reads a season file; a damaged one is refused with the system's message
  // and the season shown stays. True when read.
  bool OpenSeasonFile(const std::filesystem::path& file);
  bool SaveSeason();    // to its file, through "Сохранить как" when it has none
  bool SaveSeasonAs();  // true when saved
  void CloseSeason();   // closes the window (asks when modified)
  // «Импорт списка сотрудников...»: a staff list through its preview.
  void ImportStaff();
  // Аттестация.
  void EditOrder();
  void EditCommission();
  // Who of the commission sat on each day of the schedule.
  void EditAttendance();
  void AddEmployee();
  void EditEmployee();
  void DeleteEmployee();
  void RecordDecision();
  void OpenAssessment();
  // Документы: the papers for the current employee or for all, after the
  // check, whose problems the clerk may compile anyway.
  void CompilePapersFor(bool all);
  // Order by a column; the column already in use turns the order round.
  void SortBy(TSeasonColumn column);
  void SetFilter(TSeasonFilter filter);
  // «Итоги...»: the season's figures in a window of their own.
  void ShowFigures();
  void ShowHelp();

  // An unsaved season asks «Сохранить» / «Не сохранять» / «Отмена»; true
  // when it may go.
  bool ResolveModified();
  bool CloseQuery() override;

  QMenuBar* MenuBar;
  QMenu* FileMenu;
  QMenu* SeasonMenu;
  QAction* NewAction;
  QAction* OpenAction;
  QAction* SaveAction;
  QAction* SaveAsAction;
  QAction* CloseAction;
  QAction* ImportStaffAction;
  QAction* OrderAction;
  QAction* CommissionAction;
  QAction* AttendanceAction;
  QAction* AddEmployeeAction;
  QAction* EditEmployeeAction;
  QAction* DeleteEmployeeAction;
  QAction* DecisionAction;
  QAction* OpenAssessmentAction;
  QAction* SortAction;
  QMenu* PapersMenu;
  QAction* PapersOneAction;
  QAction* PapersAllAction;
  QAction* FilterAction;
  QAction* FiguresAction;
  QAction* HelpAction;
  QComboBox* FilterBox;
  QLabel* OrderLabel;
  TStringGrid* Grid;
  QLabel* StatusText;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildMenus();
  QAction* Item(QMenu* menu, const char* name, std::string_view caption, const QKeySequence& key,
                std::function<void()> command);
  // Shows the season again, the current employee kept where it can be.
  void Refresh();
  // Each column as wide as its head and its longest texts need.
  void FitColumns();
  void Changed();
  void SetSeason(TSeason season, std::filesystem::path file);
  void UpdateCaption();
  void UpdateStatus();
  void SelectEmployee(std::size_t employee);
  void KeyDown(QKeyEvent* event);
  // The window's enabled action whose key this is.
  QAction* OwnAction(const QKeyEvent& event) const;
  std::optional<std::filesystem::path> Choose(TSeasonFileDialog kind,
                                              const std::filesystem::path& folder);
  bool WriteTo(const std::filesystem::path& file);
  QWidget* Frame();
  void SavePlacement();

  TSeasonFolders folders_;
  std::shared_ptr<TSeasonHost> host_;
  TSeasonFileChooser chooser_;
  TSeason season_;
  std::filesystem::path file_;
  // The file as it was when read or last saved here.
  std::optional<TFileStamp> fileStamp_;
  bool modified_ = false;
  bool placed_ = false;
  TSeasonFilter filter_ = TSeasonFilter::All;
  TSeasonColumn sortColumn_ = TSeasonColumn::Scheduled;
  bool descending_ = false;
  std::vector<TSeasonRow> rows_;
};

// The season window inside the frame, made when there is none.
TSeasonForm* OpenSeasonWindow(QMdiArea* area, const TSeasonFolders& folders,
                              std::shared_ptr<TSeasonHost> host);

// The main menu's command and a season file named on the command line: the
// season window in the frame (the file read into it), an assessment opened
// from it going to hooks.OpenAssessmentInOwnSheet in the same frame.
void RegisterSeasonWindowCommand(TMainFormHooks& hooks, TSeasonFolders folders);

}  // namespace kadrotch::ui
