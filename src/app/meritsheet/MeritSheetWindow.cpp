/*
 * Implements the merit sheet window: a grid of one job group's qualities with a mark column per
 * grade, a status line and description under it, and buttons that lead from employee to superior
 * to period and on to the blank and the review. Assessment() joins the grid with particulars_ and
 * the rows frozen from a file, and Unsaved() compares that with saved_, the assessment last read
 * or written. Opening or saving sets fileName_ and its stamp, and a background search for the
 * previous assessment frames earlier grades. The commands at the end find, create, open and save
 * sheets in the MDI area.
 */
#include "meritsheet/MeritSheetWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPromise>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "meritsheet/AssessmentFile.h"
#include "meritsheet/GradeViewer.h"
#include "meritsheet/RecentAssessments.h"
#include "meritsheet/SheetAssessment.h"
#include "meritsheet/SheetCaption.h"
#include "meritsheet/SheetGrades.h"
#include "meritsheet/SheetRebuild.h"
#include "period/PeriodDialog.h"
#include "persons/PersonDialog.h"
#include "persons/PersonEntry.h"
#include "report/DocumentCommands.h"
#include "russian/Cp1251.h"
#include "russian/CyrillicText.h"
#include "shell/AppState.h"
#include "shell/Clock.h"
#include "shell/FormKit.h"
#include "shell/Help.h"
#include "shell/MainWindow.h"
#include "shell/Messages.h"
#include "shell/Placement.h"
#include "shell/ScreenText.h"
#include "shell/Seam.h"
#include "shell/UserFile.h"
#include "tablewin/StringGrid.h"

namespace kadrotch::ui {

namespace {

const char* const kFormName = "MeritSheetForm";
constexpr int kDefaultWidth = 610;
constexpr int kDefaultHeight = 242;
constexpr int kTitleAllowance = 28;  // the frame's title bar under the minimum height
constexpr int kMinClientWidth = 115;
// Low enough for the bottom buttons to stay clear of "&Бланк" in any frame.
constexpr int kPanelWidth = 115;
constexpr int kStatusHeight = 17;
// Designed heights of the status line and the description; FitToFont raises them for a larger
// font.
constexpr int kMemoHeight = 36;
constexpr int kButtonHeight = 25;
// Space between the bottom three buttons, and under the last one.
constexpr int kButtonGap = 8;
constexpr int kHelpContext = 104;
constexpr int kReviewRefusedContext = 19;

constexpr std::string_view kGridHint = "Проставляйте оценки здесь"_cp;
constexpr std::string_view kReviewRefused =
    "Нельзя составлять отзыв, не проставив оценки по любому из тестируемых качеств"_cp;
constexpr std::string_view kMemoGroupText = "Таблица оценок выбранных качеств группы: "_cp;
constexpr std::string_view kUnsavedQuestion =
    "Оценки в оценочном листе не сохранены. Сохранить их в файле оценки?"_cp;
constexpr int kUnsavedContext = 38;
constexpr int kMissingQualitiesContext = 40;
constexpr std::string_view kGradesLostQuestion =
    "Проставленные в оценочном листе оценки будут потеряны. Продолжать?"_cp;
constexpr int kGradesLostContext = 41;
constexpr std::string_view kGroupMissing =
    "В таблице нет группы должностей, по которой составлена оценка: "_cp;
constexpr int kGroupMissingContext = 39;

// Set through SetDocumentKindOpener; while it is empty, the Бланк and Отзыв buttons do nothing but
// refresh the caption.
TSeam<TDocumentKindOpener> Opener;

std::optional<std::filesystem::path> RealAssessmentFileChooser(
    QWidget* parent, bool save, const std::filesystem::path& proposed) {
  QFileDialog dialog(parent);
  dialog.setNameFilter(ToScreen("Файлы оценок (*.ocn)"_cp));
  dialog.setDefaultSuffix("ocn");
  // Saving starts in the proposed file's folder with its name filled in; opening takes proposed as
  // the folder to start in.
  if (save) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);  // asks before overwriting
    dialog.setDirectory(QFile::decodeName(proposed.parent_path().c_str()));
    dialog.selectFile(QFile::decodeName(proposed.filename().c_str()));
  } else {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDirectory(QFile::decodeName(proposed.c_str()));
  }
  // A cancelled dialog or an empty selection gives nothing.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  // The chosen name goes back into a path in the file system's 8-bit encoding.
  return std::filesystem::path(QFile::encodeName(dialog.selectedFiles().front()).toStdString());
}

TSeam<TAssessmentFileChooser> Chooser;

std::optional<std::filesystem::path> ChooseAssessmentFile(QWidget* parent, bool save,
                                                          const std::filesystem::path& proposed) {
  // A chooser set through SetAssessmentFileChooser replaces the real dialogs.
  return Chooser ? Chooser(parent, save, proposed)
                 : RealAssessmentFileChooser(parent, save, proposed);
}

// A second press of a button's key can arrive while its dialog is opening:
// one modal dialog at a time.
bool ModalShowing() { return QApplication::activeModalWidget() != nullptr; }

bool SameKey(const std::string& a, const std::string& b) {
  // Both sides go through RusCompareKey; the raw strings are never compared.
  return RusCompareKey(a) == RusCompareKey(b);
}

// Another person, not the same one with a name corrected in letter case or
// blanks: the sheet's file is the first person's.
bool SamePerson(const TIdentFile& a, const TIdentFile& b) {
  // All three nominative parts must match; the other case forms are not compared.
  return SameKey(a.Nominative.Surname, b.Nominative.Surname) &&
         SameKey(a.Nominative.FirstName, b.Nominative.FirstName) &&
         SameKey(a.Nominative.Patronymic, b.Nominative.Patronymic);
}

}  // namespace

TDocumentKindOpener SetDocumentKindOpener(TDocumentKindOpener opener) {
  return Opener.Replace(std::move(opener));
}

TAssessmentFileChooser SetAssessmentFileChooser(TAssessmentFileChooser chooser) {
  return Chooser.Replace(std::move(chooser));
}

TMeritSheetForm::TMeritSheetForm(TRunState& run, QWidget* parent) : QWidget(parent), run_(run) {
  setObjectName(kFormName);
  // Closing the window, once CloseQuery agrees, destroys the form, and its destructor writes the
  // placement.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Оценочный лист"));
  resize(591, 242);
  // A new sheet's period starts from today's date.
  particulars_ = StartParticulars(Today());
  // One thread: searches for the previous assessment run one at a time, and the next waits in the
  // pool's queue.
  searchPool_.setMaxThreadCount(1);
  // The watcher's finished signal brings each search's result to PreviousFound on the window's
  // thread.
  connect(&previousWatcher_, &QFutureWatcherBase::finished, this, &TMeritSheetForm::PreviousFound);

  PropStringGrid = new TStringGrid(this);
  PropStringGrid->setObjectName(QStringLiteral("PropStringGrid"));
  PropStringGrid->SetDefaultColWidth(85);
  // The designed row height while the font fits it.
  PropStringGrid->SetDefaultRowHeight(std::max(24, fontMetrics().height() + 6));
  PropStringGrid->setGeometry(0, 0, 473, 177);
  SetGridHint(true);

  auto statusText = [this](const char* name, const QString& caption, const QString& hint) {
    return MakeStatusText(this, name, caption, hint);
  };
  // Empty until there is a cell to describe.
  HintStaticText =
      statusText("HintStaticText", QString(), QStringLiteral("Оценка / описание качества"));
  HintStaticText->setGeometry(0, 180, 353, kStatusHeight);
  OnOffStaticText = statusText("OnOffStaticText", QString(), QStringLiteral("Состояние ячейки"));
  OnOffStaticText->setAlignment(Qt::AlignCenter);
  // At least the designed widths, wider when the font needs it.
  const QFontMetrics metrics = fontMetrics();
  OnOffStaticText->setGeometry(378, 184,
                               std::max(34, metrics.horizontalAdvance(QStringLiteral("выкл.")) + 8),
                               kStatusHeight);
  ColRowNumberStaticText =
      statusText("ColRowNumberStaticText", QString(), QStringLiteral("Номер ячейки"));
  ColRowNumberStaticText->setAlignment(Qt::AlignCenter);
  // Sized for the grade:row pair SetStatus writes, up to two digits before the colon and three
  // after.
  ColRowNumberStaticText->setGeometry(
      420, 184, std::max(40, metrics.horizontalAdvance(QStringLiteral("00:000")) + 8),
      kStatusHeight);

  EvMemo = new QPlainTextEdit(this);
  EvMemo->setObjectName(QStringLiteral("EvMemo"));
  EvMemo->setToolTip(QStringLiteral("Описание оценки"));
  EvMemo->setReadOnly(true);
  // Never takes the focus; a click on it sends the focus back to the grid, see eventFilter.
  EvMemo->setFocusPolicy(Qt::NoFocus);
  EvMemo->setGeometry(0, 206, 473, kMemoHeight);
  EvMemo->viewport()->installEventFilter(this);

  ButtonsPanel = MakePanel(this, "ButtonsPanel", QFrame::Panel | QFrame::Sunken);
  auto button = [this](const char* name, const QString& caption, const QString& hint, int left,
                       int top, void (TMeritSheetForm::*handler)()) {
    auto* b = MakeButton(ButtonsPanel, name, caption, hint);
    b->setGeometry(left, top, 105, kButtonHeight);
    connect(b, &QPushButton::clicked, this, handler);
    return b;
  };
  using T = TMeritSheetForm;
  NameBtn = button("NameBtn", QStringLiteral("Со&трудник"), QStringLiteral("Данные работника"), 5,
                   8, &T::NameBtnClick);
  BossBtn = button("BossBtn", QStringLiteral("Р&уководитель"),
                   QStringLiteral("Данные руководителя"), 5, 40, &T::BossBtnClick);
  DateBtn = button("DateBtn", QStringLiteral("&Период"), QStringLiteral("За какой период отзыв"), 5,
                   72, &T::DateBtnClick);
  // No mnemonic repeats a letter of the main menu's bar (Ф К О Д Р Н): a
  // shared one only moves the focus on the first press.
  BlankBtn = button("BlankBtn", QStringLiteral("&Бланк"),
                    QStringLiteral("Создать бланк оценочного листа"), 5, 104, &T::BlankBtnClick);
  ReviewBtn = button("ReviewBtn", QStringLiteral("Отзы&в"), QStringLiteral("Составить отзыв"), 5,
                     136, &T::ReviewBtnClick);
  CloseBtn = button("CloseBtn", QStringLiteral("&Закрыть"), QStringLiteral("Не составлять отзыв"),
                    5, 173, &T::CloseBtnClick);
  HelpBtn = button("HelpBtn", QStringLiteral("&Справка"), QStringLiteral("Подробности"), 4, 208,
                   &T::HelpBtnClick);
  // The buttons open in order: employee, superior, period, then the documents.
  for (QPushButton* b : {BossBtn, DateBtn, BlankBtn, ReviewBtn}) b->setEnabled(false);
  // Must follow the buttons' creation: it reads their size hints and lays them out again.
  FitToFont();
  setTabOrder(PropStringGrid, NameBtn);
  setTabOrder(NameBtn, BossBtn);
  setTabOrder(BossBtn, DateBtn);
  setTabOrder(DateBtn, BlankBtn);
  setTabOrder(BlankBtn, ReviewBtn);
  setTabOrder(ReviewBtn, CloseBtn);
  setTabOrder(CloseBtn, HelpBtn);

  PropStringGrid->SetDrawCellHandler(
      [this](QPainter& painter, int col, int row, const QRect& rect, TGridDrawState state) {
        // The header row stays a header even when no quality row lets the grid fix it.
        if (state.Fixed || row < 1) {
          state.Fixed = true;
          PropStringGrid->DrawCellDefault(painter, col, row, rect, state);
        } else {
          DrawCell(painter, col, row, rect, state.Focused);
        }
      });
  connect(
      PropStringGrid, &TStringGrid::CellMousePressed, this,
      [this](Qt::MouseButton b, QPoint point, Qt::KeyboardModifiers) { GridMouseDown(b, point); });
  connect(PropStringGrid, &TStringGrid::CellDoubleClicked, this,
          [this](QPoint) { GridDblClick(); });
  connect(PropStringGrid, &TStringGrid::CellMouseMoved, this, [this](QPoint point) {
    // Until Бланк is enabled, the status line does not follow the mouse.
    if (!GradingEnabled()) return;
    const TGridCell cell = PropStringGrid->CellAt(point);
    SetStatus(cell.Col, cell.Row);
  });
  connect(PropStringGrid, &TStringGrid::KeyPressed, this, &TMeritSheetForm::GridKeyDown);
  // Only the header cells of the grade columns have a tooltip: the meaning of grade col −
  // SheetFirstGradeCol + 1.
  PropStringGrid->SetCellToolTipHandler([](int col, int row) {
    return row == 0 && col >= SheetFirstGradeCol && col <= SheetLastGradeCol
               ? ToScreen(GradeMeaning(col - SheetFirstGradeCol + 1))
               : QString();
  });
  // Widths the user dragged are kept per column and written back by the destructor.
  chosenWidths_ = RestoreColumnWidths(run_.Paths.FormsIniFile, kFormName);
  connect(PropStringGrid, &TStringGrid::ColumnResized, this,
          [this](int col, int width) { NoteChosenWidth(chosenWidths_, col, width); });
  connect(PropStringGrid, &TStringGrid::KeyReleased, this, [this](QKeyEvent*) {
    if (GradingEnabled()) StatusAtCurrentCell();
  });
  // Watched only for FocusOut, which brings the grid hint back.
  PropStringGrid->installEventFilter(this);

  // The window sees these keys before its controls.
  PreviewHelpAndEscape(this, HelpBtn, CloseBtn);
}

// The designed sizes where the font fits them, larger where it does not: the
// panel as wide as its widest button needs, the buttons as tall, the status
// line and the description as high as their text.
void TMeritSheetForm::FitToFont() {
  const QPushButton* buttons[] = {NameBtn,   BossBtn,  DateBtn, BlankBtn,
                                  ReviewBtn, CloseBtn, HelpBtn};
  // Starts from the designed button width 105, so a small font never narrows the panel below 115.
  int widest = kPanelWidth - 10;
  buttonHeight_ = kButtonHeight;
  for (const QPushButton* b : buttons) {
    widest = std::max(widest, b->sizeHint().width());
    buttonHeight_ = std::max(buttonHeight_, b->sizeHint().height());
  }
  panelWidth_ = widest + 10;
  const QFontMetrics metrics = fontMetrics();
  statusHeight_ = std::max(kStatusHeight, metrics.height() + 2);
  memoHeight_ = std::max(kMemoHeight, 2 * metrics.lineSpacing() + 8);
  for (QLabel* l : {HintStaticText, OnOffStaticText, ColRowNumberStaticText})
    l->resize(l->width(), statusHeight_);
  // The top five buttons stand in steps from the panel's top.
  const int step = buttonHeight_ + 7;
  int top = 8;
  for (QPushButton* b : {NameBtn, BossBtn, DateBtn, BlankBtn, ReviewBtn}) {
    b->setGeometry(5, top, widest, buttonHeight_);
    top += step;
  }
  // Close and Help keep their top here; resizeEvent moves them, and Отзыв, to the bottom of the
  // panel.
  CloseBtn->setGeometry(5, CloseBtn->y(), widest, buttonHeight_);
  HelpBtn->setGeometry(4, HelpBtn->y(), widest, buttonHeight_);
  // Low enough for the bottom three to stay clear of "&Бланк".
  const int blankBottom = BlankBtn->y() + buttonHeight_;
  // With 25-high buttons, Бланк ends at 129 and the minimum height is 129 + 4 + 3 × 33 = 232; at
  // that height resizeEvent puts Отзыв at 133, four below Бланк.
  setMinimumSize(std::max(kMinClientWidth, panelWidth_),
                 blankBottom + 4 + 3 * (buttonHeight_ + kButtonGap));
}

TMeritSheetForm::~TMeritSheetForm() {
  // Cancels a search still running; its task works only on its own copies.
  StopPreviousSearch();
  // Placement and column widths are written only for a window that was shown, since showEvent sets
  // placed_.
  if (placed_) {
    const TFormBounds normal{normalBounds_.x(), normalBounds_.y(), normalBounds_.width(),
                             normalBounds_.height()};
    SaveFormPlacement(run_.Paths.FormsIniFile, kFormName,
                      {frameBounds_.x(), frameBounds_.y(), frameBounds_.width(),
                       frameBounds_.height(), frameState_},
                      normal, ClosingPlacements());
    SaveColumnWidths(run_.Paths.FormsIniFile, kFormName, chosenWidths_, ClosingPlacements());
  }
}

QWidget* TMeritSheetForm::Frame() {
  // Inside the MDI area the frame is the sub-window, and placement, minimum height and closing all
  // act on it.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) return sub;
  return this;
}

// ---- the grid's contents ---------------------------------------------------

void TMeritSheetForm::FillSheet() {
  SetGridHint(true);
  int group = particulars_.Worker.JobGroup;
  bool keepGrades = false;
  // Only a group unchanged since the last build is followed; a different group chosen since then
  // always gives a fresh sheet.
  if (built_ && group == builtGroup_) {
    // The same group, found again by its name when the table's groups moved
    // or another table was read; renamed in place, it keeps its place.
    if (!SameKey(run_.Table.GroupName(group), builtGroupName_)) {
      const int found = run_.Table.FindGroup(builtGroupName_);
      const bool sameTable = run_.Table.FileName() == builtTable_;
      // For example, if a group before it was removed, the name is found at index 3 instead of 4,
      // and 3 is used. When the name is not found, the group counts as gone, unless the same table
      // file still has the same count, which is taken as a rename in place.
      if (found >= 0) {
        group = found;
      } else if (!sameTable || run_.Table.GroupCount() != builtGroupCount_) {
        group = -1;  // gone
      }
    }
    // Grades survive only in the same table file; a group from another table starts empty.
    keepGrades = group >= 0 && run_.Table.FileName() == builtTable_;
    if (group < 0) {
      // The warning appears only when something would be lost: a grade or a frozen row.
      if (SheetGraded(Sheet()) || !frozen_.empty())
        ShowWarning(std::string(kGroupMissing) + builtGroupName_, kGroupMissingContext);
      // Falls back to the old index clamped into the table: index 5 in a table of 3 groups gives
      // 2, and an empty table gives 0.
      group = std::clamp(builtGroup_, 0, std::max(run_.Table.GroupCount() - 1, 0));
    }
    particulars_.Worker.JobGroup = group;
  }
  TStringMatrix sheet = Sheet();
  if (keepGrades) {
    // Grades and frozen rows are carried over by quality name, from the old names to the new.
    RebuildSheetMatrix(sheet, frozen_, run_.Table, group,
                       FollowQualities(builtNames_, QualityNames(run_.Table)));
  } else {
    FillSheetMatrix(sheet, run_.Table, group);
    // A fresh sheet drops the rows frozen from a file.
    frozen_.clear();
  }
  ShowSheet(sheet);
  // Recorded after every build, so the next FillSheet can tell what changed.
  NoteBuilt();
  UpdateCaption();
}

void TMeritSheetForm::ShowSheet(const TStringMatrix& sheet) {
  TStringGrid* grid = PropStringGrid;
  grid->SetSize(sheet.ColCount(), sheet.RowCount());
  // Two fixed columns, code and name, and one header row; DrawCell, SetStatus and OpenEvalForm
  // count on this layout.
  grid->SetFixedCols(2);
  grid->SetFixedRows(1);
  for (int r = 0; r < sheet.RowCount(); ++r)
    for (int c = 0; c < sheet.ColCount(); ++c) grid->SetCell(c, r, sheet.Cell(c, r));
  SizeQualityColumns(*grid, chosenWidths_);
  // Redraws the status line for the cell it described, since its texts may have changed.
  RefreshStatus();
  grid->viewport()->update();
}

void TMeritSheetForm::NoteBuilt() {
  built_ = true;
  builtTable_ = run_.Table.FileName();
  builtNames_ = QualityNames(run_.Table);
  builtGroup_ = particulars_.Worker.JobGroup;
  builtGroupName_ = run_.Table.GroupName(builtGroup_);
  builtGroupCount_ = run_.Table.GroupCount();
}

bool TMeritSheetForm::MayClearGrades() {
  if (!SheetGraded(Sheet())) return true;
  return AskQuestion(std::string(kGradesLostQuestion), kGradesLostContext);
}

std::string TMeritSheetForm::GradeDescriptions() const {
  // From the assessment, so rows frozen from a file give their own texts.
  run_.Table.Feminine = particulars_.Worker.Sex == 1;
  std::string text;
  for (const TGradedQuality& q : Assessment().Qualities) {
    // Ungraded qualities give no text, and each text is followed by a blank, so two graded ones
    // give "A B ".
    if (q.Grade == 0) continue;
    text += q.ChosenText(particulars_.Worker.Sex);
    text += ' ';
  }
  return text;
}

TAssessment TMeritSheetForm::Assessment() const {
  return SheetAssessment(Sheet(), run_.Table, particulars_.Worker.JobGroup, particulars_, frozen_);
}

bool TMeritSheetForm::Unsaved() const {
  // Without a saved assessment any grade counts as unsaved; with one, any difference from it does.
  return saved_ ? Assessment() != *saved_ : SheetGraded(Sheet());
}

void TMeritSheetForm::UpdateCaption() {
  setWindowTitle(ToScreen(
      SheetCaption(particulars_.Worker.ShortName, fileName_, run_.Table.TableTitle(), Unsaved())));
}

// ---- the assessment file -----------------------------------------------------

bool TMeritSheetForm::OpenAssessmentFile(const std::filesystem::path& file) {
  // The stamp of the file as it was before reading is what SaveTo later passes to
  // OverwriteQuestions.
  const std::optional<TFileStamp> stamp = FileStampOf(file);
  TAssessment a;
  // A file that cannot be read leaves the sheet as it was.
  if (const TReadOutcome outcome = ReadAssessmentFile(file, a); !outcome.Ok()) {
    ShowError(outcome.Message, outcome.HelpContext);
    return false;
  }
  const TOpenedSheet opened = OpenAssessment(a, run_.Table);
  particulars_ = a;
  // particulars_ is taken whole from the file, and then the job group is resolved against the
  // current table by SheetGroup.
  particulars_.Worker.JobGroup = SheetGroup(opened, a, run_.Table);
  run_.Table.Feminine = particulars_.Worker.Sex != 0;
  frozen_ = opened.Frozen;
  ShowSheet(opened.Sheet);
  NoteBuilt();
  // Employee, superior and period all come from the file.
  for (QPushButton* b : {BossBtn, DateBtn, BlankBtn, ReviewBtn}) b->setEnabled(true);
  fileName_ = file;
  fileStamp_ = stamp;
  // Taken after the sheet is shown, so a file just opened counts as saved.
  saved_ = Assessment();
  // A new search, since the employee and the file have changed.
  FindPrevious();
  NoteRecentAssessment(run_.Paths.FormsIniFile, file);
  UpdateCaption();
  // The warnings come only after the sheet and the caption are complete.
  if (opened.JobGroup < 0)
    ShowWarning(std::string(kGroupMissing) + a.JobGroupName, kGroupMissingContext);
  if (const std::string missing = MissingQualitiesText(opened.Frozen); !missing.empty())
    ShowWarning(missing, kMissingQualitiesContext);
  if (const std::string added = AddedQualitiesText(opened.Added); !added.empty())
    ShowWarning(added, kMissingQualitiesContext);
  return true;
}

bool TMeritSheetForm::SaveAssessment() {
  return fileName_.empty() ? SaveAssessmentAs() : SaveTo(fileName_);
}

bool TMeritSheetForm::SaveAssessmentAs() {
  // The first save proposes a name built from the worker's short name in the assessments folder;
  // later saves propose the current file.
  const std::filesystem::path proposed =
      fileName_.empty()
          ? ProposedAssessmentFile(run_.Paths.AssessmentsDir, particulars_.Worker.ShortName)
          : fileName_;
  const auto file = ChooseAssessmentFile(this, true, proposed);
  return file && SaveTo(*file);
}

bool TMeritSheetForm::SaveTo(const std::filesystem::path& file) {
  // The assessment is taken once, and the same value is both written and kept as saved_.
  const TAssessment a = Assessment();
  // When AskThenSave gives false, the file name, stamp and saved_ stay as they were.
  if (!AskThenSave(OverwriteQuestions(file, fileName_, fileStamp_),
                   [&] { return SaveAssessmentFile(file, a, run_.Paths.DataDir); }))
    return false;
  fileName_ = file;
  // The new stamp is of the file as it was just written.
  fileStamp_ = FileStampOf(file);
  saved_ = a;
  NoteRecentAssessment(run_.Paths.FormsIniFile, file);
  UpdateCaption();
  return true;
}

bool TMeritSheetForm::CloseQuery() {
  if (!Unsaved()) return true;
  switch (AskSaveQuestion(std::string(kUnsavedQuestion), kUnsavedContext)) {
    case TSaveAnswer::Save:
      // A cancelled or failed save keeps the window open.
      return SaveAssessment();
    case TSaveAnswer::Discard:
      return true;
    case TSaveAnswer::Cancel:
      break;
  }
  return false;
}

void TMeritSheetForm::closeEvent(QCloseEvent* event) {
  if (!CloseQuery()) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

bool TMeritSheetForm::LineEmpty(int row) const { return kadrotch::LineEmpty(Sheet(), row); }

const TStringMatrix& TMeritSheetForm::Sheet() const { return PropStringGrid->Cells(); }

bool TMeritSheetForm::IsQualityRow(int row) const {
  // A row frozen from a file has no table number and is graded all the same.
  return row >= 1 && row < PropStringGrid->RowCount();
}

std::string TMeritSheetForm::RowText(int row, int col) const {
  return SheetRowText(Sheet(), row, col, run_.Table, frozen_, particulars_.Worker.Sex);
}

void TMeritSheetForm::SetGrade(int col, int row) {
  // Outside the quality rows or the grade columns nothing happens, and also when the grid has
  // fewer columns than the grade range.
  if (!IsQualityRow(row) || col < SheetFirstGradeCol || col > SheetLastGradeCol ||
      col >= PropStringGrid->ColCount())
    return;
  TStringMatrix sheet = Sheet();
  // MarkGrade works on a copy, and only this row's grade cells are written back.
  MarkGrade(sheet, col, row);
  for (int c = SheetFirstGradeCol; c <= SheetLastGradeCol; ++c)
    PropStringGrid->SetCell(c, row, sheet.Cell(c, row));
  UpdateCaption();
  RefreshStatus();
}

void TMeritSheetForm::RefreshStatus() {
  if (statusRow_ >= 0) SetStatus(statusCol_, statusRow_);
}

// Grading and the moving status line follow the Бланк button: they stay off until
// EnableSheetButton or an opened file enables it.
bool TMeritSheetForm::GradingEnabled() const { return BlankBtn->isEnabledTo(this); }

void TMeritSheetForm::SetGridHint(bool on) {
  PropStringGrid->setToolTip(on ? ToScreen(kGridHint) : QString());
}

// ---- grading ---------------------------------------------------------------

void TMeritSheetForm::GridMouseDown(Qt::MouseButton button, QPoint point) {
  // Kept even while grading is off: a double click and Space use it to find the row.
  clickY_ = point.y();
  if (!GradingEnabled()) return;
  const TGridCell cell = PropStringGrid->CellAt(point);
  if (!IsQualityRow(cell.Row)) return;
  // A right press on a grade cell grades it and makes it current; the grid hint goes until the
  // grid loses the focus.
  if (button == Qt::RightButton && cell.Col >= SheetFirstGradeCol &&
      cell.Col <= SheetLastGradeCol && cell.Col < PropStringGrid->ColCount()) {
    PropStringGrid->SetCurrentCell(cell.Col, cell.Row);
    SetGrade(cell.Col, cell.Row);
    SetGridHint(false);
  } else if (button == Qt::LeftButton && (cell.Col == 0 || cell.Col == 1)) {
    PropStringGrid->SetRow(cell.Row);
    OpenEvalForm(cell.Row, point);
  }
}

void TMeritSheetForm::GridDblClick() {
  // Stands for a press at the left edge of the row last pressed.
  GridMouseDown(Qt::LeftButton, QPoint(0, clickY_));
}

void TMeritSheetForm::GridKeyDown(QKeyEvent* event) {
  if (!GradingEnabled()) return;
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter grades the current cell, as a right press would.
      SetGrade(PropStringGrid->Col(), PropStringGrid->Row());
      event->accept();
      break;
    case Qt::Key_Space:
      // Space opens the viewer for the current row through the double-click path.
      clickY_ = PropStringGrid->CurrentCellPoint().Y;
      GridDblClick();
      event->accept();
      break;
    default:
      break;
  }
}

void TMeritSheetForm::OpenEvalForm(int row, QPoint point) {
  // One modal dialog at a time: a press arriving while another dialog is up is ignored.
  if (ModalShowing()) return;
  // Code and name are remembered to check the row after the modal loop.
  const std::string code = Sheet().Cell(0, row);
  const std::string name = Sheet().Cell(1, row);
  TGradeViewerForm form(run_.Paths.FormsIniFile, this);
  form.SheetGrid = PropStringGrid;
  // Placed at the pressed point in screen coordinates; the viewer keeps that corner and fits its
  // restored size onto the screen.
  form.move(PropStringGrid->viewport()->mapToGlobal(point));
  form.setWindowTitle(ToScreen(RowText(row, 0)));
  for (int grade = 1; grade <= 4; ++grade)
    form.Memo(grade)->setPlainText(ToScreen(RowText(row, grade)));
  // Cancel, or a grade outside 1 to 4, leaves the sheet unchanged.
  if (form.exec() != QDialog::Accepted || form.ChosenGrade < 1 || form.ChosenGrade > 4) return;
  // The row is written only if it still shows the quality the viewer showed.
  if (!IsQualityRow(row) || Sheet().Cell(0, row) != code || Sheet().Cell(1, row) != name) return;
  // Grade 1 goes to column 2, and grade 4 to column 5.
  const int col = form.ChosenGrade + 1;
  SetGrade(col, row);
  PropStringGrid->SetCurrentCell(col, row);
}

// ---- status texts ----------------------------------------------------------

void TMeritSheetForm::StatusAtCurrentCell() {
  const TGridPoint p = PropStringGrid->CurrentCellPoint();
  const TGridCell cell = PropStringGrid->CellAt(QPoint(p.X, p.Y));
  SetStatus(cell.Col, cell.Row);
}

void TMeritSheetForm::SetStatus(int col, int row) {
  // Remembered so that RefreshStatus can describe the same cell again after a change.
  statusCol_ = col;
  statusRow_ = row;
  const TStringGrid* grid = PropStringGrid;
  // g is the grade of a grade column, so column 3 gives 2, and k is the row; both are clamped at
  // 0.
  const int g = std::max(col - 1, 0);
  const int k = std::max(row, 0);
  const std::string group = run_.Table.GroupName(particulars_.Worker.JobGroup);
  OnOffStaticText->setText(grid->Cell(col, row) == "Y" ? ToScreen("ВКЛ."_cp)
                                                       : ToScreen("выкл."_cp));
  std::string hint;
  // g + k is 0 only on the header row at the code or name column, which names the job group.
  if (g + k == 0)
    hint = group;
  else if (col == 0 && row > 0)
    hint = std::string("Код "_cp) + grid->Cell(0, row) + " : " + grid->Cell(1, row);
  else
    hint = RusCompareKey(grid->Cell(col, 0)) + " / " + grid->Cell(1, row);
  // A previous grade of 0 means none and adds nothing.
  if (col > 0 && row > 0)
    if (const int before = PreviousGrade(row))
      hint += std::string("; прежняя оценка: "_cp) + std::to_string(before);
  HintStaticText->setText(ToScreen(hint));
  // Column 3, row 7 shows "2:7".
  ColRowNumberStaticText->setText(QStringLiteral("%1:%2").arg(g).arg(k));
  // A grade cell of a quality row shows the description of its grade; any other cell names the job
  // group.
  if (g > 0 && k > 0 && k < grid->RowCount() && g < 5)
    EvMemo->setPlainText(ToScreen(RowText(k, g)));
  else
    EvMemo->setPlainText(ToScreen(std::string(kMemoGroupText) + group));
}

// ---- drawing ---------------------------------------------------------------

void TMeritSheetForm::DrawCell(QPainter& painter, int col, int row, const QRect& rect,
                               bool focused) {
  // The marks are drawn, never their letters.
  const QColor text = palette().color(QPalette::Text);
  // Every cell is filled anew, so a cleared mark leaves nothing behind.
  painter.fillRect(rect, palette().color(QPalette::Base));
  if (focused) {
    painter.setPen(QPen(text, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
  }
  const QPoint c = rect.center();
  // An 8 by 8 square near the centre marks the chosen grade.
  if (PropStringGrid->Cell(col, row) == "Y")
    painter.fillRect(QRect(c.x() - 3, c.y() - 3, 8, 8), text);
  // The previous assessment's grade: a frame around where the mark goes.
  if (col >= 2 && row >= 1 && PreviousGrade(row) == col - 1) {
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(c.x() - 6, c.y() - 6, 13, 13));
  }
}

int TMeritSheetForm::PreviousGrade(int row) const {
  // 0 means none: no previous assessment yet, or a row outside the qualities.
  if (!previous_ || row < 1 || row >= PropStringGrid->RowCount()) return 0;
  // Looked up by the row's caption text, so a quality matches wherever its row now stands.
  return previous_->GradeOf(RowText(row, 0));
}

std::filesystem::path TMeritSheetForm::PreviousFile() const {
  return previous_ ? previous_->File : std::filesystem::path();
}

void TMeritSheetForm::FindPrevious() {
  // Cancels a search still running before the next one starts.
  StopPreviousSearch();
  // The old frames go at once and come back only with the new result.
  previous_.reset();
  PropStringGrid->viewport()->update();
  auto cancelled = std::make_shared<std::atomic<bool>>(false);
  auto promise = std::make_shared<QPromise<std::optional<TPreviousAssessment>>>();
  // The flag is shared with the task, which still holds it after StopPreviousSearch lets go of it
  // here.
  previousCancelled_ = cancelled;
  searchingPrevious_ = true;
  // Setting the new future stops the watcher from watching the previous one, so only this search
  // reaches PreviousFound.
  previousWatcher_.setFuture(promise->future());
  // Started before the task is queued, so the watcher sees a running future.
  promise->start();
  // The search works on copies: the sheet may change or close meanwhile.
  searchPool_.start([promise, cancelled, folder = run_.Paths.AssessmentsDir, current = fileName_,
                     assessment = Assessment()] {
    // FindPreviousAssessment gets the flag as a raw pointer; the captured shared pointer keeps it
    // alive while the task runs.
    promise->addResult(FindPreviousAssessment(folder, current, assessment, cancelled.get()));
    promise->finish();
  });
}

void TMeritSheetForm::StopPreviousSearch() {
  // After this, searchingPrevious_ is false, so PreviousFound ignores the result of the stopped
  // search.
  if (previousCancelled_) previousCancelled_->store(true);
  previousCancelled_.reset();
  searchingPrevious_ = false;
}

void TMeritSheetForm::PreviousFound() {
  // A search overtaken by another one has nothing to say.
  if (!searchingPrevious_ || !previousWatcher_.isFinished()) return;
  const QFuture<std::optional<TPreviousAssessment>> future = previousWatcher_.future();
  // With no result, previous_ stays empty, as FindPrevious left it.
  if (future.resultCount() > 0) previous_ = future.result();
  searchingPrevious_ = false;
  previousCancelled_.reset();
  // Repaints the frames and redraws the status line with the previous grade.
  PropStringGrid->viewport()->update();
  RefreshStatus();
}

// ---- buttons ---------------------------------------------------------------

bool TMeritSheetForm::CompileDocument(const std::string& templateName, bool marks) {
  // Built from the assessment as it is now, unsaved grades included.
  return CompileAssessmentDocument(run_, Assessment(), templateName, marks);
}

void TMeritSheetForm::EnableSheetButton(TSheetButton button) {
  // Indexed by TSheetButton's value: 0 is Руководитель, 1 Период, 2 Бланк and 3 Отзыв. Enabling
  // Бланк switches grading on.
  QPushButton* const buttons[] = {BossBtn, DateBtn, BlankBtn, ReviewBtn};
  buttons[int(button)]->setEnabled(true);
}

void TMeritSheetForm::NameBtnClick() { OpenWorkerFile({}); }

void TMeritSheetForm::OpenWorkerFile(const std::filesystem::path& personFile) {
  if (ModalShowing()) return;
  // The dialog gets this sheet; afterwards particulars_.Worker is compared with the snapshot taken
  // before it.
  TPersonForm form(*this, this);
  form.BossMode = false;
  // Read once shown: showing fills the fields from the employee in progress.
  if (!personFile.empty())
    QTimer::singleShot(0, &form, [&form, personFile] { form.ReadFile(personFile); });
  const TIdentFile before = particulars_.Worker;
  if (form.exec() == QDialog::Accepted) {
    // A different person detaches the sheet from its file, so the next save asks for a new name
    // instead of writing over the first person's file.
    if (!fileName_.empty() && !SamePerson(before, particulars_.Worker)) DetachFile();
    // An accepted change of employee can change which assessment is the previous one, so the
    // search runs again.
    FindPrevious();
  }
  UpdateCaption();
}

void TMeritSheetForm::DetachFile() {
  // With saved_ gone, any grade counts as unsaved, and the next save goes through the dialog.
  fileName_.clear();
  fileStamp_.reset();
  saved_.reset();
}

void TMeritSheetForm::BossBtnClick() {
  if (ModalShowing()) return;
  TPersonForm form(*this, this);
  form.BossMode = true;
  // The superior plays no part in the previous search, so only the caption is refreshed.
  form.exec();
  UpdateCaption();
}

void TMeritSheetForm::DateBtnClick() {
  if (ModalShowing()) return;
  TPeriodForm form(*this, this);
  // A new period can change which assessment is the previous one.
  if (form.exec() == QDialog::Accepted) FindPrevious();
  UpdateCaption();
}

void TMeritSheetForm::BlankBtnClick() {
  if (ModalShowing()) return;
  // A blank or filled evaluation sheet, whatever is graded.
  if (Opener) Opener(this, false, QStringLiteral("Создать оценочный лист"));
  UpdateCaption();  // the duties and the variants may have changed
}

void TMeritSheetForm::ReviewBtnClick() {
  if (ModalShowing()) return;
  const int rows = PropStringGrid->RowCount();
  // The first row without a grade is reported, selected and focused; later empty rows are not
  // reported.
  for (int r = 1; r < rows; ++r) {
    if (!LineEmpty(r)) continue;
    ShowError(std::string(kReviewRefused), kReviewRefusedContext);
    PropStringGrid->SetRow(r);
    PropStringGrid->setFocus(Qt::OtherFocusReason);
    return;
  }
  if (rows < 2) {
    // Nothing to grade is nothing graded.
    ShowError(std::string(kReviewRefused), kReviewRefusedContext);
    return;
  }
  if (Opener) Opener(this, true, QStringLiteral("Заполнить оценочный лист / отзыв"));
  UpdateCaption();
}

// Closing the frame goes through closeEvent and CloseQuery, so unsaved grades are asked about.
void TMeritSheetForm::CloseBtnClick() { Frame()->close(); }

void TMeritSheetForm::HelpBtnClick() { ShowHelpTopic(kHelpContext); }

// ---- window ----------------------------------------------------------------

void TMeritSheetForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Only the first show places the window.
  if (placed_) return;
  placed_ = true;
  QWidget* frame = Frame();
  // The frame's title bar needs kTitleAllowance on top of the form's own minimum height.
  frame->setMinimumHeight(std::max(frame->minimumHeight(), minimumHeight() + kTitleAllowance));
  TFormPlacement p =
      RestoreFormPlacement(run_.Paths.FormsIniFile, kFormName, kDefaultWidth, kDefaultHeight);
  // Saved in a larger frame or a damaged file: back inside the frame.
  SetGeometryInside(frame, QRect(p.Left, p.Top, p.Width, p.Height));
  // Taken before minimizing or maximizing, so it is the restored rectangle.
  normalBounds_ = frame->geometry();
  if (p.WindowState == wsMinimized) frame->showMinimized();
  if (p.WindowState == wsMaximized) frame->showMaximized();
  trackedFrame_ = frame;
  // A sub-window's moves, resizes and state changes reach eventFilter; a form without a frame
  // notes its own size in resizeEvent.
  if (frame != this) frame->installEventFilter(this);
  NoteFramePlacement();
}

void TMeritSheetForm::NoteFramePlacement() {
  if (!trackedFrame_) return;
  frameState_ = trackedFrame_->isMinimized()   ? wsMinimized
                : trackedFrame_->isMaximized() ? wsMaximized
                                               : wsNormal;
  frameBounds_ = trackedFrame_->geometry();
  // Only a normal frame updates normalBounds_, so a maximized window keeps the rectangle it
  // returns to.
  if (frameState_ == wsNormal) normalBounds_ = frameBounds_;
}

void TMeritSheetForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (trackedFrame_ == this) NoteFramePlacement();
  const int clientWidth = width();
  const int clientHeight = height();
  // For example, at 610 by 242 with the designed sizes, the grid is 495 wide and 242 − 17 − 36 =
  // 189 high, the description sits at y 206, and Справка at y 209.
  const int gridWidth = std::max(clientWidth - panelWidth_, 0);
  const int onOffWidth = OnOffStaticText->width();
  // The hint takes the width left after the two fixed status boxes, never less than 0.
  const int hintWidth = std::max(gridWidth - onOffWidth - ColRowNumberStaticText->width(), 0);
  const int gridHeight = std::max(clientHeight - statusHeight_ - memoHeight_, 0);
  PropStringGrid->setGeometry(0, 0, gridWidth, gridHeight);
  HintStaticText->setGeometry(0, gridHeight, hintWidth, statusHeight_);
  OnOffStaticText->move(hintWidth, gridHeight);
  ColRowNumberStaticText->move(hintWidth + onOffWidth, gridHeight);
  EvMemo->setGeometry(0, clientHeight - memoHeight_, gridWidth, memoHeight_);
  ButtonsPanel->setGeometry(clientWidth - panelWidth_, 0, panelWidth_, clientHeight);
  // The bottom three buttons follow the panel's lower edge.
  const int helpTop = clientHeight - buttonHeight_ - kButtonGap;
  HelpBtn->move(HelpBtn->x(), helpTop);
  CloseBtn->move(CloseBtn->x(), helpTop - buttonHeight_ - kButtonGap);
  ReviewBtn->move(ReviewBtn->x(), CloseBtn->y() - buttonHeight_ - kButtonGap);
}

bool TMeritSheetForm::eventFilter(QObject* watched, QEvent* event) {
  // Every event is passed on after it is noted; the filter never eats one.
  if (watched == trackedFrame_ && watched != this) {
    const auto type = event->type();
    if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::WindowStateChange)
      NoteFramePlacement();
  } else if (watched == PropStringGrid && event->type() == QEvent::FocusOut) {
    SetGridHint(true);
  } else if (watched == EvMemo->viewport() && event->type() == QEvent::MouseButtonPress) {
    // The description is for reading; the keys stay with the grid.
    PropStringGrid->setFocus(Qt::MouseFocusReason);
  }
  return QWidget::eventFilter(watched, event);
}

// ---- main menu commands -----------------------------------------------------

std::vector<TMeritSheetForm*> MeritSheets(const QMdiArea* area) {
  std::vector<TMeritSheetForm*> sheets;
  if (!area) return sheets;
  // Oldest activation first.
  for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::ActivationHistoryOrder))
    if (auto* sheet = qobject_cast<TMeritSheetForm*>(sub->widget()))
      sheets.insert(sheets.begin(), sheet);
  return sheets;
}

TMeritSheetForm* ActiveMeritSheet(const QMdiArea* area) {
  const std::vector<TMeritSheetForm*> sheets = MeritSheets(area);
  // The most recently activated sheet, which need not be the active sub-window.
  return sheets.empty() ? nullptr : sheets.front();
}

TMeritSheetForm* NewMeritSheetCommand(TRunState& run, QMdiArea* area) {
  // Without an area no sheet is made.
  if (!area) return nullptr;
  auto* form = new TMeritSheetForm(run);
  area->addSubWindow(form);
  form->show();
  return form;
}

TMeritSheetForm* CreateMeritSheetCommand(TRunState& run, QMdiArea* area) {
  // Reuses the most recent sheet and makes a new one only when there is none.
  if (TMeritSheetForm* sheet = ActiveMeritSheet(area)) return sheet;
  return NewMeritSheetCommand(run, area);
}

void CloseMeritSheetCommand(QMdiArea* area) {
  // Goes through the button, so the close passes through CloseQuery.
  if (TMeritSheetForm* sheet = ActiveMeritSheet(area)) sheet->CloseBtn->click();
}

void OpenPersonFileCommand(TRunState& run, QMdiArea* area,
                           const std::filesystem::path& personFile) {
  // A person file opens only when no sheet exists; otherwise nothing happens.
  if (ActiveMeritSheet(area)) return;
  if (TMeritSheetForm* sheet = NewMeritSheetCommand(run, area)) sheet->OpenWorkerFile(personFile);
}

namespace {

// The sheet that has the file open, or nullptr.
TMeritSheetForm* SheetOfFile(const QMdiArea* area, const std::filesystem::path& file) {
  // equivalent compares the files themselves; an error, such as a missing file, counts as a
  // different file.
  std::error_code ec;
  for (TMeritSheetForm* sheet : MeritSheets(area))
    if (!sheet->FileName().empty() && std::filesystem::equivalent(sheet->FileName(), file, ec))
      return sheet;
  return nullptr;
}

void ShowSheet(QMdiArea* area, TMeritSheetForm* sheet) {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(sheet->parentWidget())) {
    // A minimized sheet is restored before it is activated.
    if (sub->isMinimized()) sub->showNormal();
    area->setActiveSubWindow(sub);
  }
}

}  // namespace

void OpenAssessmentCommand(TRunState& run, QMdiArea* area, const std::filesystem::path& file,
                           bool ownSheet) {
  TMeritSheetForm* active = ActiveMeritSheet(area);
  std::filesystem::path chosen = file;
  // An empty path means the file is asked for.
  if (chosen.empty()) {
    // Unsaved grades are asked about before the file dialog.
    if (active && !active->CloseQuery()) return;
    const auto picked =
        ChooseAssessmentFile(area ? area->window() : nullptr, false, run.Paths.AssessmentsDir);
    if (!picked) return;
    chosen = *picked;
  }
  // A file already open is shown rather than read twice: two sheets on one
  // file would overwrite each other's grades.
  if (TMeritSheetForm* open = SheetOfFile(area, chosen); open && open != active) {
    ShowSheet(area, open);
    return;
  }
  // Another employee's file asked for beside the sheets in use goes to a
  // sheet of its own; an untouched sheet is used for it.
  if (ownSheet && active && active->FileName() != chosen &&
      (!active->FileName().empty() || active->Unsaved()))
    active = nullptr;
  if (active) {
    // Asked only for a given path; for a chosen one, the question came before the dialog.
    if (!file.empty() && !active->CloseQuery()) return;
    // The sheet's own file, asked for again, is read anew into the same sheet.
    active->OpenAssessmentFile(chosen);
    return;
  }
  TMeritSheetForm* sheet = NewMeritSheetCommand(run, area);
  // Success, or no area to make a sheet in, ends here.
  if (!sheet || sheet->OpenAssessmentFile(chosen)) return;
  // Made only for the file that could not be read: gone again.
  QWidget* frame = sheet->parentWidget();
  // Deleting the sub-window deletes the sheet inside it as well.
  delete (frame ? frame : static_cast<QWidget*>(sheet));
}

void SaveAssessmentCommand(QMdiArea* area, bool saveAs) {
  // Acts on the most recently activated sheet, and does nothing when there is none.
  TMeritSheetForm* sheet = ActiveMeritSheet(area);
  if (!sheet) return;
  if (saveAs)
    sheet->SaveAssessmentAs();
  else
    sheet->SaveAssessment();
}

void RegisterMeritSheetCommands(TRunState& run, TMainFormHooks& hooks) {
  // The hooks capture run by reference, so run must outlive them.
  hooks.CreateMeritSheet = [&run](QMdiArea* area) { CreateMeritSheetCommand(run, area); };
  hooks.NewMeritSheet = [&run](QMdiArea* area) { NewMeritSheetCommand(run, area); };
  hooks.OpenPersonFile = [&run](QMdiArea* area, const std::filesystem::path& file) {
    OpenPersonFileCommand(run, area, file);
  };
  hooks.CloseMeritSheet = CloseMeritSheetCommand;
  hooks.OpenAssessment = [&run](QMdiArea* area, const std::filesystem::path& file) {
    OpenAssessmentCommand(run, area, file, false);
  };
  hooks.OpenAssessmentInOwnSheet = [&run](QMdiArea* area, const std::filesystem::path& file) {
    OpenAssessmentCommand(run, area, file, true);
  };
  hooks.SaveAssessment = SaveAssessmentCommand;
  hooks.RecentAssessments = [&run] { return ReadRecentAssessments(run.Paths.FormsIniFile); };
}

}  // namespace kadrotch::ui
