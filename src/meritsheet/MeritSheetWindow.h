// The merit sheet: the window in which one employee is graded. Its grid
// lists the qualities assessed for the employee's job group, one row each,
// with one grade of four per row; the grid's cells are the only store of the
// grades. From here the employee, the superior and the period are entered, and
// a blank form or a filled document is started through the document kind
// dialog. At most one exists, a child of the main window's frame.
#pragma once

#include <QString>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "table/StringMatrix.h"
#include "tablewin/GridGeometry.h"

class QFrame;
class QLabel;
class QMdiArea;
class QPlainTextEdit;
class QPushButton;

namespace kadrotch {

class TStringGrid;

// The document kind dialog, opened modally over the sheet by "&Бланк"
// (review false: only evaluation sheets can be chosen) and by "&Отзыв" after
// the review check (review true: the review choice and its button enabled).
// caption is the dialog's caption. Until the report unit registers its opener
// both buttons open nothing. Returns the previous opener.
using TDocumentKindOpener =
    std::function<void(QWidget* sheet, bool review, const QString& caption)>;
TDocumentKindOpener SetDocumentKindOpener(TDocumentKindOpener opener);

// Vertical position (grid pixels) of the last press on the grid, or of the
// current cell when Space stands in for a double click.
extern int SheetClickY;

class TMeritSheetForm : public QWidget {
  Q_OBJECT

 public:
  explicit TMeritSheetForm(QWidget* parent = nullptr);
  // Writes the placement.
  ~TMeritSheetForm() override;

  // Rebuilds the grid for WorkerIdent's job group with no grade chosen.
  Q_INVOKABLE void FillSheet();
  // The chosen grade descriptions in sheet order, each followed by a blank,
  // in the wording of the employee's sex (Windows-1251).
  std::string GradeDescriptions() const;
  bool LineEmpty(int row) const;
  // The grade grid as report assembly reads it.
  const TStringMatrix& Sheet() const;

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

 private:
  QWidget* Frame();
  void SetGridHint(bool on);
  bool IsQualityRow(int row) const;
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
};

// The one merit sheet, or nullptr.
extern TMeritSheetForm* MeritSheetForm;

// The main menu's commands: "&Составить" creates the sheet inside the frame
// (when there is none), "&Закрыть" presses the sheet's own close button.
void CreateMeritSheetCommand(QMdiArea* area);
void CloseMeritSheetCommand();
// A new sheet with its employee's dialog showing the person file; nothing
// when a sheet is open already.
void OpenPersonFileCommand(QMdiArea* area, const std::filesystem::path& personFile);
// Hands both commands to the main window.
void RegisterMeritSheetCommands();

}  // namespace kadrotch
