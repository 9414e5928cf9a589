// The merit sheet: the window in which one employee is graded. Its grid
// lists the qualities assessed for the employee's job group, one row each,
// with one grade of four per row; the grid's cells are the only store of the
// grades, beside the texts of rows opened from a file whose quality the table
// no longer holds. From here the employee, the superior and the period are
// entered, a blank form or a filled document is started through the document
// kind dialog, and the whole assessment is saved to and opened from an
// assessment file. Each sheet owns its assessment; several may be open at
// once in the main window's frame, each for its own employee and file.
#pragma once

#include <QFutureWatcher>
#include <QString>
#include <QThreadPool>
#include <QWidget>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "meritsheet/Assessment.h"
#include "meritsheet/PreviousAssessment.h"
#include "meritsheet/SheetHost.h"
#include "shell/FileUtil.h"
#include "shell/MainWindow.h"
#include "table/StringMatrix.h"
#include "tablewin/GridGeometry.h"

class QFrame;
class QLabel;
class QMdiArea;
class QPlainTextEdit;
class QPushButton;

namespace kadrotch::ui {

class TStringGrid;

// The document kind dialog, opened modally over the sheet by "&Бланк"
// (review false: only evaluation sheets can be chosen) and by "&Отзыв" after
// the review check (review true: the review choice and its button enabled).
// caption is the dialog's caption. Until the report unit registers its opener
// both buttons open nothing. Returns the previous opener.
using TDocumentKindOpener =
    std::function<void(QWidget* sheet, bool review, const QString& caption)>;
TDocumentKindOpener SetDocumentKindOpener(TDocumentKindOpener opener);

// The assessment file dialog: save true for "Сохранить как" (proposed is the
// name offered), false for opening. Nothing when cancelled. Tests replace it;
// returns the previous chooser.
using TAssessmentFileChooser = std::function<std::optional<std::filesystem::path>(
    QWidget* parent, bool save, const std::filesystem::path& proposed)>;
TAssessmentFileChooser SetAssessmentFileChooser(TAssessmentFileChooser chooser);

class TMeritSheetForm : public QWidget, public TCloseQuery, public TSheetHost {
  Q_OBJECT

 public:
  explicit TMeritSheetForm(TRunState& run, QWidget* parent = nullptr);
  // Writes the placement.
  ~TMeritSheetForm() override;

  // Rebuilds the grid for the employee's job group from the table. For the
  // same group of the same table file every grade of a quality still on the
  // sheet stays; another group or another table file starts without grades
  // (whoever changes them asks MayClearGrades first). The group is followed
  // by its name when the table's groups move or another table is read.
  void FillSheet() override;
  // Before a change that starts the sheet without grades: asks when grades
  // would be lost. True when the change may go on.
  bool MayClearGrades() override;
  void EnableSheetButton(TSheetButton button) override;
  TParticulars& Particulars() override { return particulars_; }
  const TParticulars& Particulars() const { return particulars_; }
  TRunState& Run() override { return run_; }

  // The assessment as it stands: the sheet's people, dates and choices, the
  // job group, every row with its descriptions for both sexes.
  TAssessment Assessment() const;
  // Changed since saved or opened; a sheet never saved: graded.
  bool Unsaved() const;
  // The assessment file, empty until the sheet is saved or opened.
  const std::filesystem::path& FileName() const { return fileName_; }
  // Opens an assessment file in place of the sheet, asking first about
  // unsaved grades. True when opened.
  bool OpenAssessmentFile(const std::filesystem::path& file);
  // To the sheet's file, or as a new file when it has none. True when saved.
  bool SaveAssessment();
  bool SaveAssessmentAs();
  // Asks about unsaved grades: true when the sheet may go (saved or not).
  bool CloseQuery() override;
  // The chosen grade descriptions in sheet order, each followed by a blank,
  // in the wording of the employee's sex (Windows-1251).
  std::string GradeDescriptions() const;
  bool LineEmpty(int row) const;
  // The grade grid as report assembly reads it.
  const TStringMatrix& Sheet() const;
  // Compiles the document of that template (marks false: a blank form) from
  // the assessment; false after a failure, which has been shown.
  bool CompileDocument(const std::string& templateName, bool marks);

  // The grade (1..4) the employee's previous assessment gave the quality of
  // a row, found among the assessment files; 0 when there is none.
  int PreviousGrade(int row) const;
  // The file of that previous assessment, empty when none was found.
  std::filesystem::path PreviousFile() const;
  // Whether the search for the previous assessment is still going on.
  bool SearchingPrevious() const { return searchingPrevious_; }

  // Vertical position (grid pixels) of the last press on the grid, or of the
  // current cell when Space stands in for a double click.
  int ClickY() const { return clickY_; }

  // Grading works once the period has been confirmed ("&Бланк" enabled).
  bool GradingEnabled() const;
  // The status texts for a grid cell, which may lie outside the grid.
  void SetStatus(int col, int row);

  void NameBtnClick();
  // The employee's dialog, with that person file read in once it shows
  // when one is given.
  void OpenWorkerFile(const std::filesystem::path& personFile);
  void BossBtnClick();
  void DateBtnClick();
  void BlankBtnClick();
  void ReviewBtnClick();
  void CloseBtnClick();
  void HelpBtnClick();

  TStringGrid* PropStringGrid;
  QLabel* HintStaticText;
  QLabel* OnOffStaticText;
  QLabel* ColRowNumberStaticText;
  QPlainTextEdit* EvMemo;
  QFrame* ButtonsPanel;
  QPushButton *NameBtn, *BossBtn, *DateBtn, *BlankBtn, *ReviewBtn, *CloseBtn, *HelpBtn;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void UpdateCaption();
  // Looks for the employee's previous assessment again (another employee,
  // period or file), off the window's thread: a folder of thousands of
  // assessments would hold the window. The marks show once it is found.
  void FindPrevious();
  void PreviousFound();
  void StopPreviousSearch();
  // The sheet of another employee is a new assessment: not saved, no file.
  void DetachFile();
  bool SaveTo(const std::filesystem::path& file);
  void ShowSheet(const TStringMatrix& sheet);
  void NoteBuilt();
  QWidget* Frame();
  void SetGridHint(bool on);
  bool IsQualityRow(int row) const;
  // A text of the row (0 name, 1..4 grades) in the table's wording.
  std::string RowText(int row, int col) const;
  void SetGrade(int col, int row);
  void GridMouseDown(Qt::MouseButton button, QPoint point);
  void GridKeyDown(QKeyEvent* event);
  void GridDblClick();
  void OpenEvalForm(int row, QPoint point);
  void StatusAtCurrentCell();
  void DrawCell(QPainter& painter, int col, int row, const QRect& rect, bool focused);
  void NoteFramePlacement();
  void FitToFont();
  // The status line again for the cell it last described, after a change.
  void RefreshStatus();

  TRunState& run_;
  // Who, by whom, when, and the choices of the document: the sheet's own.
  TParticulars particulars_;
  int clickY_ = 0;
  bool placed_ = false;
  int panelWidth_ = 0;
  int buttonHeight_ = 0;
  int statusHeight_ = 0;
  int memoHeight_ = 0;
  std::vector<int> chosenWidths_;  // widths the user dragged columns to, 0 where none
  int statusCol_ = -1;             // the cell the status line last described
  int statusRow_ = -1;
  QWidget* trackedFrame_ = nullptr;
  int frameState_ = 0;
  QRect frameBounds_;   // last geometry of the frame
  QRect normalBounds_;  // its geometry in the normal state

  std::vector<TGradedQuality> frozen_;  // rows the table does not hold, in sheet order
  // What the sheet was last built from, to follow the table's changes.
  bool built_ = false;
  std::filesystem::path builtTable_;
  std::vector<std::string> builtNames_;
  int builtGroup_ = 0;
  std::string builtGroupName_;
  int builtGroupCount_ = 0;
  // The assessment file and what it holds as last saved or opened.
  std::filesystem::path fileName_;
  std::optional<TFileStamp> fileStamp_;
  std::optional<TAssessment> saved_;
  std::optional<TPreviousAssessment> previous_;
  bool searchingPrevious_ = false;
  std::shared_ptr<std::atomic<bool>> previousCancelled_;
  QFutureWatcher<std::optional<TPreviousAssessment>> previousWatcher_;
  QThreadPool searchPool_;  // last: its end waits for a search still going
};

// The sheets in area, the active one (or the last one active) first; none
// without an area.
std::vector<TMeritSheetForm*> MeritSheets(const QMdiArea* area);
// The sheet the commands act on: the active one, else the last one active.
TMeritSheetForm* ActiveMeritSheet(const QMdiArea* area);

// The main menu's commands: "&Составить" creates a sheet inside the frame
// when there is none, "&Новый лист" always another one, "&Закрыть" presses
// the active sheet's own close button.
TMeritSheetForm* CreateMeritSheetCommand(TRunState& run, QMdiArea* area);
TMeritSheetForm* NewMeritSheetCommand(TRunState& run, QMdiArea* area);
void CloseMeritSheetCommand(QMdiArea* area);
// A new sheet with its employee's dialog showing the person file; nothing
// when a sheet is open already.
void OpenPersonFileCommand(TRunState& run, QMdiArea* area, const std::filesystem::path& personFile);

// "&Файл": opening (file empty: the open dialog) shows the sheet that has
// the file already, else opens it in the active sheet, creating one when
// there is none; saving acts on the active sheet. ownSheet (an assessment
// opened from the season window): a sheet holding another file or unsaved
// grades is left as it is and a new sheet takes the file.
void OpenAssessmentCommand(TRunState& run, QMdiArea* area, const std::filesystem::path& file,
                           bool ownSheet = false);
void SaveAssessmentCommand(QMdiArea* area, bool saveAs);
// Hands the commands to the main window.
void RegisterMeritSheetCommands(TRunState& run, TMainFormHooks& hooks);

}  // namespace kadrotch::ui
