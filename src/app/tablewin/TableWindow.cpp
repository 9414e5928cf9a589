/*
 * Edits the qualities table: job groups are columns and qualities are rows, and each cell holds a
 * flag telling whether that quality is assessed for that group. Grid column 0 shows numbers and
 * column 1 names, so grid cell (col, row) is table cell (col - 2, row - 1). Refresh rebuilds the
 * grid from run_.Table and installs itself as the table's OnChange, so menu, key and dialog edits
 * go to the table and return through Refresh, which also refills every merit sheet in the same MDI
 * area. A right click or key picks one of five popup menus by the cell's position, and the press
 * point is remembered for ClickedCell. Reading, saving and closing pass through ResolveModified,
 * and the free functions at the end serve dialogs and the main form's hooks.
 */
#include "tablewin/TableWindow.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "meritsheet/SheetHost.h"
#include "russian/Cp1251.h"
#include "shell/AppState.h"
#include "shell/FormKit.h"
#include "shell/Help.h"
#include "shell/Messages.h"
#include "shell/Placement.h"
#include "shell/ScreenText.h"
#include "shell/Seam.h"
#include "tablewin/JobGroupDialog.h"
#include "tablewin/QualityDialog.h"
#include "tablewin/QualitySearch.h"
#include "tablewin/StringGrid.h"

namespace kadrotch::ui {

namespace {

// Both the form's object name and the key under which its placement and column widths are stored
// in the forms ini file.
constexpr const char* kFormName = "PersonalsTableForm";
// Built once, on first use, and shared by ResolveModified and OpenTableFileCommand.
const std::string& ModifiedQuestion() {
  static const std::string text("Таблица была изменена. Сохранить изменения?"_cp);
  return text;
}
// Passed with the question to AskSaveQuestion; OpenTableFileCommand passes the same value written
// out.
constexpr int kModifiedContext = 14;

// Runs a modal dialog filtered to .tbl files, starting in folder. It returns nullopt when the
// dialog is cancelled or nothing is selected. The chosen name goes back through QFile::encodeName,
// the reverse of the decodeName used for the folder.
std::optional<std::filesystem::path> RealTableFileChooser(QWidget* parent, TTableFileDialog kind,
                                                          const std::filesystem::path& folder) {
  QFileDialog dialog(parent);
  dialog.setNameFilter(ToScreen("Файлы таблиц (*.tbl)"_cp));
  // A name typed without a suffix gets .tbl appended.
  dialog.setDefaultSuffix("tbl");
  dialog.setDirectory(QFile::decodeName(folder.c_str()));
  if (kind == TTableFileDialog::Open) {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
  } else {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);  // asks before overwriting
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return std::filesystem::path(QFile::encodeName(dialog.selectedFiles().front()).toStdString());
}

// When it holds a chooser (installed through SetTableFileChooser), it replaces the QFileDialog for
// both opening and saving; ChooseTableToOpen and SaveTableAsPMenuClick test it on each call.
TSeam<TTableFileChooser> Chooser;

// The fallback table made at start when the main table could not be read.
bool IsUntouchedFallback(const TQualitiesTable& table) {
  // Rebuilds the start-up fallback (one group with the default name and quality 0 set to the
  // default features) and compares the men, women and group grids; any difference in one of them
  // means the user changed something.
  TQualitiesTable fallback;
  fallback.RenameGroup(0, DefaultGroupName());
  fallback.SetQuality(0, DefaultMenFeature(), DefaultWomenFeature());
  return table.MenGrid() == fallback.MenGrid() && table.WomenGrid() == fallback.WomenGrid() &&
         table.GroupGrid() == fallback.GroupGrid();
}

}  // namespace

TTableFileChooser SetTableFileChooser(TTableFileChooser chooser) {
  return Chooser.Replace(std::move(chooser));
}

// Builds the grid, the hidden search field and the status panel, wires the grid's signals and the
// preview keys. Placement and table contents arrive later, in showEvent.
TQualitiesTableForm::TQualitiesTableForm(TRunState& run, QWidget* parent)
    : QWidget(parent), run_(run) {
  setObjectName(kFormName);
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(ToScreen("Качества, подлежащие оценке"_cp));
  // A starting size only; showEvent replaces it with the saved placement on first show.
  resize(381, 280);

  PersonalsStringGrid = new TStringGrid(this);
  PersonalsStringGrid->setObjectName("PersonalsStringGrid");
  PersonalsStringGrid->setToolTip(ToScreen("Пользуйтесь правой кнопкой мыши."_cp));
  PersonalsStringGrid->SetDefaultColWidth(85);
  // The designed row height while the font fits it.
  PersonalsStringGrid->SetDefaultRowHeight(std::max(24, fontMetrics().height() + 6));
  PersonalsStringGrid->SetGridLineWidth(1);
  // A placeholder shape; Refresh sizes the grid to the table and sets two fixed columns and one
  // fixed row once there is room for them.
  PersonalsStringGrid->SetSize(2, 2);
  PersonalsStringGrid->SetFixedCols(1);
  PersonalsStringGrid->SetFixedRows(0);

  Panel1 = MakePanel(this, "Panel1", QFrame::Panel | QFrame::Sunken);
  // At least 18 pixels, or the font height plus 4 when the screen font is larger.
  Panel1->setFixedHeight(std::max(18, fontMetrics().height() + 4));
  auto statusText = [this](const char* name, std::string_view hint, std::string_view caption) {
    return MakeStatusText(Panel1, name, ToScreen(caption), ToScreen(hint));
  };
  // Empty until there is a cell to describe.
  HintStaticText = statusText("HintStaticText", "Группа должностей / характеристика"_cp, "");
  OnOffStaticText = statusText("OnOffStaticText", "Состояние ячейки"_cp, "");
  ColRowNumberStaticText = statusText("ColRowNumberStaticText", "Номер ячейки"_cp, "");
  // At least the designed widths, wider when the screen font needs it.
  const QFontMetrics metrics = OnOffStaticText->fontMetrics();
  // Measured on the text shown when the flag is off, plus 8 pixels of margin.
  OnOffStaticText->setFixedWidth(std::max(34, metrics.horizontalAdvance(ToScreen("выкл."_cp)) + 8));
  OnOffStaticText->setAlignment(Qt::AlignCenter);
  // The sample holds two digits, a colon and three digits, matching the "%1:%2" text SetStatHints
  // writes.
  ColRowNumberStaticText->setFixedWidth(std::max(40, metrics.horizontalAdvance("00:000") + 8));
  ColRowNumberStaticText->setAlignment(Qt::AlignCenter);
  auto* status = new QHBoxLayout(Panel1);
  status->setContentsMargins(0, 0, 0, 0);
  status->setSpacing(0);
  status->addWidget(HintStaticText, 1);
  status->addWidget(OnOffStaticText);
  status->addWidget(ColRowNumberStaticText);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(PersonalsStringGrid, 1);
  FindEdit = new QLineEdit(this);
  FindEdit->setObjectName("FindEdit");
  FindEdit->setPlaceholderText(ToScreen("Найти качество: часть названия, Enter; далее F3"_cp));
  FindEdit->setToolTip(ToScreen("Поиск качества по части названия"_cp));
  FindEdit->setValidator(new TCp1251Validator(FindEdit));
  // The filter lets eventFilter catch Escape in the field before the window's own Escape key does.
  FindEdit->installEventFilter(this);
  // Hidden until FindClick shows it.
  FindEdit->hide();
  connect(FindEdit, &QLineEdit::returnPressed, this, [this] {
    // Grid row r holds quality r - 1, so Enter passes the index of the quality above the current
    // row, while F3 passes the current quality's own index.
    Find(PersonalsStringGrid->Row() - 2);
    PersonalsStringGrid->setFocus(Qt::OtherFocusReason);
  });
  layout->addWidget(FindEdit);
  layout->addWidget(Panel1);

  BuildMenus();

  // Fixed cells keep the grid's default look. The flag cells are painted by DrawCell, which draws
  // no text.
  PersonalsStringGrid->SetDrawCellHandler(
      [this](QPainter& painter, int col, int row, const QRect& rect, TGridDrawState state) {
        if (state.Fixed)
          PersonalsStringGrid->DrawCellDefault(painter, col, row, rect, state);
        else
          DrawCell(painter, col, row, rect, state.Fixed, state.Current);
      });
  connect(PersonalsStringGrid, &TStringGrid::CellMousePressed, this,
          [this](Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers) {
            // Every press is remembered, whatever the button. Menu commands and DoubleClick later
            // map this point back to a cell through ClickedCell.
            clickX_ = point.x();
            clickY_ = point.y();
            if (button == Qt::RightButton) RightClick(point);
          });
  connect(PersonalsStringGrid, &TStringGrid::CellMouseMoved, this, [this](QPoint point) {
    const TGridCell cell = PersonalsStringGrid->CellAt(point);
    // The status line follows the mouse over any cell, fixed ones included.
    SetStatHints(cell.Col, cell.Row);
  });
  // KeyDown accepts the keys it handles. Those never reach the grid's own navigation.
  connect(PersonalsStringGrid, &TStringGrid::KeyPressed, this, &TQualitiesTableForm::KeyDown);
  connect(PersonalsStringGrid, &TStringGrid::KeyReleased, this, [this](QKeyEvent*) {
    // After a key the status line describes the current cell, found by hit-testing its point.
    const TGridPoint p = PersonalsStringGrid->CurrentCellPoint();
    const TGridCell cell = PersonalsStringGrid->CellAt(QPoint(p.X, p.Y));
    SetStatHints(cell.Col, cell.Row);
  });
  connect(PersonalsStringGrid, &TStringGrid::CellDoubleClicked, this,
          &TQualitiesTableForm::DoubleClick);
  // Widths the user chose earlier. ColumnResized records new ones, SizeQualityColumns honours them
  // in Refresh, and SavePlacement writes them back.
  chosenWidths_ = RestoreColumnWidths(run_.Paths.FormsIniFile, kFormName);
  connect(PersonalsStringGrid, &TStringGrid::ColumnResized, this,
          [this](int col, int width) { NoteChosenWidth(chosenWidths_, col, width); });

  // The window sees these keys before its controls.
  PreviewKey(this, Qt::Key_F1, [this] { StartingHelpClick(); });
  // Goes through CloseTablePMenu4Click, so closing by Escape still meets the save question in
  // closeEvent.
  PreviewKey(this, Qt::Key_Escape, [this] { CloseTablePMenu4Click(); });
  PreviewKey(this, QKeySequence(Qt::CTRL | Qt::Key_F), [this] { FindClick(); });
  PreviewKey(this, Qt::Key_F3, [this] { FindNextClick(); });
}

TQualitiesTableForm::~TQualitiesTableForm() {
  // Never leave the table calling into a window that is gone.
  run_.Table.OnChange = nullptr;
}

// Every action gets an object name so findChild can reach it later to enable or disable it
// (SetStatHints, RightClick, KeyDown).
QAction* TQualitiesTableForm::Item(QMenu* menu, const char* name, std::string_view caption,
                                   void (TQualitiesTableForm::*command)()) {
  QAction* action = menu->addAction(ToScreen(caption));
  action->setObjectName(name);
  connect(action, &QAction::triggered, this, command);
  return action;
}

QAction* TQualitiesTableForm::Separator(QMenu* menu, const char* name) {
  QAction* action = menu->addSeparator();
  action->setObjectName(name);
  return action;
}

// Each of the four menus that carry this submenu gets its own copy, with object names of its own.
void TQualitiesTableForm::AddReadTableSubmenu(QMenu* menu, const char* submenu,
                                              const char* fromFile, const char* mainTable) {
  QMenu* read = menu->addMenu(ToScreen("Читать таблицу"_cp));
  read->setObjectName(submenu);
  read->menuAction()->setObjectName(submenu);
  Item(read, fromFile, "из файла"_cp, &TQualitiesTableForm::ReadTablePMenuClick);
  Item(read, mainTable, "Главную"_cp, &TQualitiesTableForm::ReadTableDefPMenuClick);
}

// Five popups: StartupPMenu for the corner, NewRowPMenu for the number and name columns,
// NewColPMenu for the header row, ChangeCellPMenu for flag cells, and LChangeCellPMenu, the short
// flag menu opened from the keyboard. RightClick and KeyDown choose among them.
void TQualitiesTableForm::BuildMenus() {
  using T = TQualitiesTableForm;
  auto menu = [this](const char* name) {
    auto* m = new QMenu(this);
    m->setObjectName(name);
    return m;
  };
  StartupPMenu = menu("StartupPMenu");
  Item(StartupPMenu, "AddNewCol", "Добавить группу должностей"_cp, &T::AddColClick);
  Item(StartupPMenu, "AddNewRow", "Добавить личностное качество"_cp, &T::AddRowClick);
  Separator(StartupPMenu, "N11");
  AddReadTableSubmenu(StartupPMenu, "N12", "ReadTablePMenu3", "ReadTableDefPMenu3");
  Separator(StartupPMenu, "N4");
  Item(StartupPMenu, "CloseTablePMenu2", "Закрыть таблицу"_cp, &T::CloseTablePMenu4Click);
  Separator(StartupPMenu, "N16");
  Item(StartupPMenu, "StartingHelp", "Справка"_cp, &T::StartingHelpClick);

  NewRowPMenu = menu("NewRowPMenu");
  Item(NewRowPMenu, "NewRow", "Добавить личностное качество"_cp, &T::InsertRowClick);
  Item(NewRowPMenu, "DelRow", "Удалить личностное качество"_cp, &T::DeleteRowClick);
  Item(NewRowPMenu, "EditRowHeader", "Редактировать качество"_cp, &T::EditRowClick);
  Separator(NewRowPMenu, "N9");
  AddReadTableSubmenu(NewRowPMenu, "N10", "ReadTablePMenu2", "ReadTableDefPMenu2");
  Separator(NewRowPMenu, "N1");
  Item(NewRowPMenu, "CloseTablePMenu3", "Закрыть таблицу"_cp, &T::CloseTablePMenu4Click);
  Separator(NewRowPMenu, "N17");
  Item(NewRowPMenu, "NewRowHelp", "Справка"_cp, &T::StartingHelpClick);

  NewColPMenu = menu("NewColPMenu");
  Item(NewColPMenu, "NewColumn", "Добавить группу должностей"_cp, &T::InsertColClick);
  Item(NewColPMenu, "DelColumn", "Удалить группу должностей"_cp, &T::DeleteColClick);
  Item(NewColPMenu, "EditColHeader", "Изменить название группы"_cp, &T::EditColClick);
  Separator(NewColPMenu, "N6");
  AddReadTableSubmenu(NewColPMenu, "N7", "ReadTablePMenu", "ReadTableDefPMenu");
  Separator(NewColPMenu, "N2");
  Item(NewColPMenu, "CloseTablePMenu1", "Закрыть таблицу"_cp, &T::CloseTablePMenu4Click);
  Separator(NewColPMenu, "N15");
  Item(NewColPMenu, "NewColumnHelp", "Справка"_cp, &T::StartingHelpClick);

  ChangeCellPMenu = menu("ChangeCellPMenu");
  Item(ChangeCellPMenu, "SetFlag", "Установить флажок"_cp, &T::SetFlagClick);
  Item(ChangeCellPMenu, "DeleteFlag", "Снять флажок"_cp, &T::DeleteFlagClick);
  Separator(ChangeCellPMenu, "N3");
  AddReadTableSubmenu(ChangeCellPMenu, "N14", "ReadTablePMenu4", "ReadTableDefPMenu4");
  QMenu* save = ChangeCellPMenu->addMenu(ToScreen("Сохранить таблицу"_cp));
  save->setObjectName("N13");
  save->menuAction()->setObjectName("N13");
  Item(save, "SaveTableAsPMenu", "в файле"_cp, &T::SaveTableAsPMenuClick);
  Item(save, "SaveTableDefPMenu4", "как Главную"_cp, &T::SaveCellsDefault);
  Separator(ChangeCellPMenu, "N5");
  Item(ChangeCellPMenu, "CloseTablePMenu4", "Закрыть таблицу"_cp, &T::CloseTablePMenu4Click);
  Separator(ChangeCellPMenu, "N18");
  Item(ChangeCellPMenu, "SetFlagHelp", "Справка"_cp, &T::StartingHelpClick);

  LChangeCellPMenu = menu("LChangeCellPMenu");
  Item(LChangeCellPMenu, "LSetFlag", "Установить флажок"_cp, &T::SetFlagClick);
  Item(LChangeCellPMenu, "LDeleteFlag", "Снять флажок"_cp, &T::DeleteFlagClick);
  Separator(LChangeCellPMenu, "N8");
  Item(LChangeCellPMenu, "LHelpPMenu", "Справка"_cp, &T::StartingHelpClick);
}

// Inside an MDI area the subwindow is the frame that is placed, minimised and closed; otherwise
// the form itself is.
QWidget* TQualitiesTableForm::Frame() {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) return sub;
  return this;
}

void TQualitiesTableForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Placement is restored only on the first show. Refresh runs on every show and installs OnChange
  // again.
  if (!placed_) {
    placed_ = true;
    const TFormPlacement p = RestoreFormPlacement(run_.Paths.FormsIniFile, kFormName, 380, 280);
    QWidget* frame = Frame();
    // Saved in a larger frame or a damaged file: back inside the frame.
    SetGeometryInside(frame, QRect(p.Left, p.Top, p.Width, p.Height));
    if (p.WindowState == wsMinimized) frame->showMinimized();
    if (p.WindowState == wsMaximized) frame->showMaximized();
  }
  Refresh();
}

// Returns true when the caller may go on: the table was unchanged, was saved, or the user
// discarded the edits. It returns false on cancel or on a save that left the table modified.
// run_.Table is shared with the merit sheets, so closeEvent passes true to drop the edits by
// rereading the file, or the main table when there is no file name. Callers about to read another
// table pass false, because that read replaces the table anyway.
bool TQualitiesTableForm::ResolveModified(bool revertOnDiscard) {
  if (!run_.Table.Modified()) return true;
  switch (AskSaveQuestion(ModifiedQuestion(), kModifiedContext)) {
    case TSaveAnswer::Save:
      return SaveTable();
    case TSaveAnswer::Discard:
      // The edits really go: the table is read back from its file.
      if (revertOnDiscard)
        ShowNotice(run_.Table
                       .ReadFile(run_.Table.FileName().empty() ? run_.Paths.MainTableFile
                                                               : run_.Table.FileName())
                       .Notice());
      return true;
    case TSaveAnswer::Cancel:
      break;
  }
  return false;
}

// A table without a file name goes to the Save As dialog. Success is judged afterwards by Modified
// having been cleared.
bool TQualitiesTableForm::SaveTable() {
  if (run_.Table.FileName().empty()) {
    SaveTableAsPMenuClick();
  } else {
    SaveTableTo(run_.Table.FileName());
  }
  // Not saved (cancelled, declined or failed): nothing may go.
  return !run_.Table.Modified();
}

// Returns true without asking when the same file is read again or when the form is not in an MDI
// area. Otherwise each merit sheet is asked in turn, and the first refusal stops the read without
// asking the later sheets.
bool TQualitiesTableForm::MayReadTable(const std::filesystem::path& file) {
  // The same file read again keeps the sheet's grades.
  if (file == run_.Table.FileName()) return true;
  auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
  if (!sub || !sub->mdiArea()) return true;
  // Every open sheet is rebuilt from the new table: each may refuse.
  for (QMdiSubWindow* other : sub->mdiArea()->subWindowList())
    if (auto* sheet = dynamic_cast<TSheetHost*>(other->widget()))
      if (!sheet->MayClearGrades()) return false;
  return true;
}

void TQualitiesTableForm::ReadTableFile(const std::filesystem::path& file) {
  // Any notice from the read is shown. The table's OnChange then brings the grid and sheets up to
  // date.
  if (MayReadTable(file)) ShowNotice(run_.Table.ReadFile(file).Notice());
}

bool TQualitiesTableForm::CloseQuery() {
  // The run ends: a table not saved needs no reading back.
  if (!ResolveModified(false)) return false;
  // The run ends without closing this window: its placement is kept now.
  SavePlacement();
  return true;
}

void TQualitiesTableForm::closeEvent(QCloseEvent* event) {
  // Ignoring the event keeps the window open, so a cancelled question or a failed save loses
  // nothing.
  if (!ResolveModified(true)) {
    event->ignore();
    return;
  }
  // The form is deleted on close (WA_DeleteOnClose), so later table changes must not call Refresh
  // on it.
  run_.Table.OnChange = nullptr;
  SavePlacement();
  event->accept();
}

void TQualitiesTableForm::SavePlacement() {
  SaveFormPlacement(run_.Paths.FormsIniFile, kFormName, FramePlacement(Frame()), std::nullopt,
                    ClosingPlacements());
  SaveColumnWidths(run_.Paths.FormsIniFile, kFormName, chosenWidths_, ClosingPlacements());
}

void TQualitiesTableForm::UpdateCaption() {
  setWindowTitle(ToScreen("Качества, подлежащие оценке: "_cp) + ToScreen(run_.Table.TableTitle()));
}

// Rebuilds the grid from the table. Example: 3 groups and 5 qualities give a 5×6 grid with 2 fixed
// columns and 1 fixed row. With no groups the grid keeps 2 columns; the fixed-column count is then
// not set here and stays below the total, as the grid keeps it.
void TQualitiesTableForm::Refresh() {
  // Installed again on each call, so whichever form refreshed last receives the table's changes.
  run_.Table.OnChange = [this] { Refresh(); };
  // Every merit sheet follows every change of the table.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && sub->mdiArea()) {
    for (QMdiSubWindow* other : sub->mdiArea()->subWindowList())
      if (auto* sheet = dynamic_cast<TSheetHost*>(other->widget())) sheet->FillSheet();
  }
  TStringGrid* grid = PersonalsStringGrid;
  const int groups = run_.Table.GroupCount();
  const int qualities = run_.Table.QualityCount();
  grid->SetSize(groups + 2, qualities + 1);
  if (grid->ColCount() > 2) grid->SetFixedCols(2);
  if (grid->RowCount() > 1) grid->SetFixedRows(1);
  // Only the header row and the number and name columns get text; flag cells are left to DrawCell.
  for (int j = 0; j < groups; ++j) grid->SetCell(j + 2, 0, run_.Table.GroupName(j));
  for (int i = 0; i < qualities; ++i) {
    grid->SetCell(0, i + 1, std::to_string(i + 1));
    grid->SetCell(1, i + 1, run_.Table.QualityName(i));
  }
  grid->SetCell(0, 0, std::string("Код "_cp));
  // Sized after the texts are set, since fitting measures them.
  SizeQualityColumns(*grid, chosenWidths_);
  grid->viewport()->update();
  UpdateCaption();
  // What the status line shows follows the change (a flag set or removed).
  if (statusRow_ >= 0) SetStatHints(statusCol_, statusRow_);
}

// Reached only for non-fixed cells, so the fixed flag goes unused. The current cell gets a
// one-pixel frame, and an assessed cell an 8×8 square over its centre.
void TQualitiesTableForm::DrawCell(QPainter& painter, int col, int row, const QRect& rect, bool,
                                   bool current) {
  const QColor text = palette().color(QPalette::WindowText);
  painter.fillRect(rect, palette().color(QPalette::Base));
  if (current) {
    painter.setPen(text);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
  }
  if (run_.Table.IsAssessed(col - 2, row - 1)) {
    const QPoint c = rect.center();
    painter.fillRect(QRect(c.x() - 3, c.y() - 3, 8, 8), text);
  }
}

// Remembers the cell so Refresh can redraw the status line after a change. Shown numbers: a = col
// - 1 clamped at 0 and b = row, so grid cell (3, 5), group 1 and quality 4 in the table, reads
// "2:5". The corner case (a + b == 0) covers row 0 in columns 0 and 1. Column 0 shows the
// quality's number and name, and any other cell shows its group header and quality name.
void TQualitiesTableForm::SetStatHints(int col, int row) {
  statusCol_ = col;
  statusRow_ = row;
  const bool on = run_.Table.IsAssessed(col - 2, row - 1);
  OnOffStaticText->setText(on ? ToScreen("ВКЛ."_cp) : ToScreen("выкл."_cp));
  // Only the item that would change the flag stays enabled.
  findChild<QAction*>("DeleteFlag")->setEnabled(on);
  findChild<QAction*>("SetFlag")->setEnabled(!on);
  const int a = std::max(col - 1, 0);
  const int b = std::max(row, 0);
  const TStringGrid* grid = PersonalsStringGrid;
  std::string hint;
  if (a + b == 0)
    hint = "Используйте правую кнопку мыши, чтобы добавить группу / качество."_cp;
  else if (col == 0 && row > 0)
    hint = std::string("Код "_cp) + grid->Cell(0, row) + " : " + grid->Cell(1, row);
  else
    hint = grid->Cell(col, 0) + " / " + grid->Cell(1, row);
  HintStaticText->setText(ToScreen(hint));
  ColRowNumberStaticText->setText(QString("%1:%2").arg(a).arg(b));
}

// gridPoint is in viewport pixels, as the grid signals give them, and is mapped to screen
// coordinates here.
void TQualitiesTableForm::PopupAt(QMenu* menu, QPoint gridPoint) {
  menu->popup(PersonalsStringGrid->viewport()->mapToGlobal(gridPoint));
}

// Chooses the menu by the cell under point. Columns 0 and 1 in row 0 give the startup menu.
// Columns 0 and 1, or the row just past the last, give the row menu. A flag cell becomes current
// and gets the cell menu. Anything else, the header row or the column past the last, gets the
// column menu. Edit and delete are disabled when the point lies past the last row or column.
void TQualitiesTableForm::RightClick(QPoint point) {
  TStringGrid* grid = PersonalsStringGrid;
  const TGridCell cell = grid->CellAt(point);
  const int c = cell.Col;
  const int r = cell.Row;
  SetStatHints(c, r);
  const bool onRow = r < grid->RowCount();
  const bool onCol = c < grid->ColCount();
  findChild<QAction*>("EditRowHeader")->setEnabled(onRow);
  findChild<QAction*>("DelRow")->setEnabled(onRow);
  findChild<QAction*>("EditColHeader")->setEnabled(onCol);
  findChild<QAction*>("DelColumn")->setEnabled(onCol);
  QMenu* menu;
  if (c < 2 && r == 0) {
    menu = StartupPMenu;
  } else if (c < 2 || r == grid->RowCount()) {
    menu = NewRowPMenu;
  } else if (r != 0 && c != grid->ColCount()) {
    grid->SetCurrentCell(c, r);
    const bool on = run_.Table.IsAssessed(c - 2, r - 1);
    findChild<QAction*>("DeleteFlag")->setEnabled(on);
    findChild<QAction*>("SetFlag")->setEnabled(!on);
    menu = ChangeCellPMenu;
  } else {
    menu = NewColPMenu;
  }
  // The menu opens 10 pixels right of the point.
  PopupAt(menu, point + QPoint(10, 0));
}

// Space toggles the current flag. Shift+F10 or the Menu key opens the short flag menu. The other
// handled keys act as a right click: Enter at the current cell, F10 at the corner, Shift+Left in
// column 0 of the current row, Shift+Up in the header row of the current column. Keys not accepted
// here go on to the grid.
void TQualitiesTableForm::KeyDown(QKeyEvent* event) {
  const TGridPoint current = PersonalsStringGrid->CurrentCellPoint();
  // The keypad bit is masked out so keypad Enter counts the same as the main Enter key.
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  if (event->key() == Qt::Key_Space && mods == Qt::NoModifier) {
    event->accept();
    ToggleFlag(PersonalsStringGrid->Col(), PersonalsStringGrid->Row());
    return;
  }
  if ((event->key() == Qt::Key_F10 && mods == Qt::ShiftModifier) ||
      (event->key() == Qt::Key_Menu && mods == Qt::NoModifier)) {
    // The short flag menu, once on the double click, at the current cell.
    event->accept();
    clickX_ = current.X;
    clickY_ = current.Y;
    const bool on =
        run_.Table.IsAssessed(PersonalsStringGrid->Col() - 2, PersonalsStringGrid->Row() - 1);
    findChild<QAction*>("LDeleteFlag")->setEnabled(on);
    findChild<QAction*>("LSetFlag")->setEnabled(!on);
    PopupAt(LChangeCellPMenu, QPoint(current.X + 10, current.Y + 20));
    return;
  }
  QPoint point;
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && mods == Qt::NoModifier)
    point = QPoint(current.X, current.Y);
  else if (event->key() == Qt::Key_F10 && mods == Qt::NoModifier)
    point = QPoint(0, 0);
  else if (event->key() == Qt::Key_Left && mods == Qt::ShiftModifier)
    point = QPoint(0, current.Y);
  else if (event->key() == Qt::Key_Up && mods == Qt::ShiftModifier)
    point = QPoint(current.X, 0);
  else
    return;
  event->accept();
  clickX_ = point.x();
  clickY_ = point.y();
  RightClick(point);
}

// Works on the remembered press point, not on the signal's argument, then refreshes the status
// line for that cell.
void TQualitiesTableForm::DoubleClick() {
  const TGridCell cell = ClickedCell();
  ToggleFlag(cell.Col, cell.Row);
  SetStatHints(cell.Col, cell.Row);
}

// Presses on fixed cells or outside the grid change nothing.
void TQualitiesTableForm::ToggleFlag(int col, int row) {
  const TStringGrid* grid = PersonalsStringGrid;
  if (col < grid->FixedCols() || row < grid->FixedRows() || col >= grid->ColCount() ||
      row >= grid->RowCount())
    return;
  run_.Table.SetAssessed(col - 2, row - 1, !run_.Table.IsAssessed(col - 2, row - 1));
}

void TQualitiesTableForm::FindClick() {
  FindEdit->show();
  FindEdit->selectAll();
  FindEdit->setFocus(Qt::ShortcutFocusReason);
}

// With nothing to look for, F3 opens the search field instead.
void TQualitiesTableForm::FindNextClick() {
  if (SearchKey(FromScreen(FindEdit->text())).empty()) {
    FindClick();  // nothing to look for yet
    return;
  }
  Find(PersonalsStringGrid->Row() - 1);
}

// after is a quality index handed to FindQuality. On a hit the current row moves to found + 1,
// scrolling it into view and keeping the current column, and the status line follows.
void TQualitiesTableForm::Find(int after) {
  const std::string part = FromScreen(FindEdit->text());
  if (SearchKey(part).empty()) return;
  const int found = FindQuality(run_.Table, part, after);
  if (found < 0) {
    ShowWarning(std::string("Качество не найдено: "_cp) + part, 102);
    return;
  }
  PersonalsStringGrid->SetRow(found + 1);
  const TGridPoint p = PersonalsStringGrid->CurrentCellPoint();
  const TGridCell cell = PersonalsStringGrid->CellAt(QPoint(p.X, p.Y));
  SetStatHints(cell.Col, cell.Row);
}

bool TQualitiesTableForm::eventFilter(QObject* watched, QEvent* event) {
  // Escape in the search field leaves the search, not the window.
  if (watched == FindEdit &&
      (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    // Accepting the ShortcutOverride keeps Escape from being taken as a shortcut. The field is
    // hidden only on the KeyPress itself.
    event->accept();
    if (event->type() == QEvent::KeyPress) {
      FindEdit->hide();
      PersonalsStringGrid->setFocus(Qt::OtherFocusReason);
    }
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

TGridCell TQualitiesTableForm::ClickedCell() const {
  // Maps the stored press point through the grid's current geometry.
  return GridPointToCell(PersonalsStringGrid->Geometry(), clickX_, clickY_);
}

// Acts on the current cell; RightClick made the clicked cell current before showing the cell menu.
void TQualitiesTableForm::SetFlagClick() {
  run_.Table.SetAssessed(PersonalsStringGrid->Col() - 2, PersonalsStringGrid->Row() - 1, true);
}

void TQualitiesTableForm::DeleteFlagClick() {
  run_.Table.SetAssessed(PersonalsStringGrid->Col() - 2, PersonalsStringGrid->Row() - 1, false);
}

// With fillIndex < 0 the dialog starts empty; otherwise it shows that quality. men and women are
// written only when the dialog is accepted.
bool TQualitiesTableForm::RunQualityDialog(int fillIndex, TManFeature& men, TManFeature& women) {
  TQualityForm dialog(run_.Table, run_.Paths.FormsIniFile, this, &run_.Morph);
  if (fillIndex >= 0) dialog.FillMemos(fillIndex);
  if (dialog.exec() != QDialog::Accepted) return false;
  women = dialog.WFeature();
  men = dialog.MFeature();
  return true;
}

bool TQualitiesTableForm::RunGroupDialog(const std::string& start, std::string& name) {
  TJobGroupForm dialog(run_.Paths.FormsIniFile, this);
  dialog.setWindowTitle(ToScreen("Введите группу должностей."_cp));
  dialog.NewHeaderEdit->setText(ToScreen(start));
  if (dialog.exec() != QDialog::Accepted) return false;
  name = FromScreen(dialog.NewHeaderEdit->text());
  return true;
}

void TQualitiesTableForm::AddRowClick() {
  TManFeature men, women;
  if (!RunQualityDialog(-1, men, women)) return;
  ShowNotice(run_.Table.AddQuality(men, women));
  // Moves the current row to the last grid row.
  PersonalsStringGrid->SetRow(PersonalsStringGrid->RowCount() - 1);
}

void TQualitiesTableForm::InsertRowClick() {
  // Grid row r holds quality r - 1. A click on the row past the last gives the index equal to the
  // quality count.
  const int r = ClickedCell().Row;
  TManFeature men, women;
  if (RunQualityDialog(-1, men, women)) ShowNotice(run_.Table.InsertQuality(r - 1, men, women));
}

void TQualitiesTableForm::EditRowClick() {
  const int r = ClickedCell().Row;
  TManFeature men, women;
  if (RunQualityDialog(r - 1, men, women)) ShowNotice(run_.Table.SetQuality(r - 1, men, women));
}

void TQualitiesTableForm::DeleteRowClick() {
  const int row = ClickedCell().Row - 1;
  // The table first gives a question or nothing. Without one nothing is deleted; with one the
  // deletion needs the user's yes.
  const TMaybeNotice question = run_.Table.DeleteQualityQuestion(row);
  if (question && AskQuestions({*question})) ShowNotice(run_.Table.DeleteQuality(row));
}

void TQualitiesTableForm::AddColClick() {
  std::string name;
  if (RunGroupDialog({}, name)) ShowNotice(run_.Table.AddGroup(name));
}

void TQualitiesTableForm::InsertColClick() {
  std::string name;
  if (RunGroupDialog({}, name)) ShowNotice(run_.Table.InsertGroup(ClickedCell().Col - 2, name));
}

void TQualitiesTableForm::EditColClick() {
  const int c = ClickedCell().Col;
  std::string name;
  if (RunGroupDialog(run_.Table.GroupName(c - 2), name))
    ShowNotice(run_.Table.RenameGroup(c - 2, name));
}

void TQualitiesTableForm::DeleteColClick() {
  // Grid column c holds group c - 2, the same mapping InsertColClick and EditColClick use.
  const int col = ClickedCell().Col - 2;
  const TMaybeNotice question = run_.Table.DeleteGroupQuestion(col);
  if (question && AskQuestions({*question})) ShowNotice(run_.Table.DeleteGroup(col));
}

std::optional<std::filesystem::path> TQualitiesTableForm::ChooseTableToOpen() {
  return Chooser ? Chooser(this, TTableFileDialog::Open)
                 : RealTableFileChooser(this, TTableFileDialog::Open, run_.Paths.TablesDir);
}

void TQualitiesTableForm::ReadTablePMenuClick() {
  // false: the file about to be read replaces the table, so discarded edits need no rereading.
  if (!ResolveModified(false)) return;
  if (const auto file = ChooseTableToOpen()) ReadTableFile(*file);
}

void TQualitiesTableForm::ReadTableDefPMenuClick() {
  // A table without a file is asked about too once the user has changed it:
  // only the untouched start-up fallback is replaced without a question.
  const bool worthKeeping = !run_.Table.TableTitle().empty() || !IsUntouchedFallback(run_.Table);
  if (worthKeeping && !ResolveModified(false)) return;
  ReadTableFile(run_.Paths.MainTableFile);
}

void TQualitiesTableForm::SaveTableAsPMenuClick() {
  const auto file = Chooser
                        ? Chooser(this, TTableFileDialog::Save)
                        : RealTableFileChooser(this, TTableFileDialog::Save, run_.Paths.TablesDir);
  if (file) SaveTableTo(*file);
}

void TQualitiesTableForm::SaveTableTo(const std::filesystem::path& file) {
  // The table supplies the questions for this file; AskThenSave runs the save. The caption is
  // renewed in every case.
  AskThenSave(run_.Table.SaveQuestions(file),
              [&] { return run_.Table.SaveToFile(file, run_.Paths.DataDir); });
  UpdateCaption();
}

void TQualitiesTableForm::SaveCellsDefault() {
  // Asks for confirmation before saving over the main table file.
  if (!AskQuestion(std::string("Вы действительно хотите сохранить эту таблицу как Главную?"_cp), 1))
    return;
  SaveTableTo(run_.Paths.MainTableFile);
}

// Closes the frame so the close passes through closeEvent and its save question.
void TQualitiesTableForm::CloseTablePMenu4Click() { Frame()->close(); }

void TQualitiesTableForm::StartingHelpClick() { ShowHelpTopic(102); }

// Outside the window.

namespace {

// Walks up from the dialog through its parents to the first table form. The form's dialogs are
// created with the form as parent.
const TQualitiesTableForm* TableFormOf(const QWidget* dialog) {
  for (const QWidget* w = dialog; w; w = w->parentWidget())
    if (auto* form = qobject_cast<const TQualitiesTableForm*>(w)) return form;
  return nullptr;
}

}  // namespace

QPoint TableClickPoint(const QWidget* dialog) {
  const TQualitiesTableForm* form = TableFormOf(dialog);
  // The last press point in screen coordinates, or a null point when the dialog has no table form
  // above it.
  return form ? form->PersonalsStringGrid->viewport()->mapToGlobal(form->ClickPoint()) : QPoint();
}

QRect TableWindowRect(const QWidget* dialog) {
  const TQualitiesTableForm* form = TableFormOf(dialog);
  return form ? QRect(form->mapToGlobal(QPoint(0, 0)), form->size()) : QRect();
}

TGridCell TableClickedCell(const QWidget* dialog) {
  const TQualitiesTableForm* form = TableFormOf(dialog);
  // {-1, -1} when no table form is found.
  return form ? form->ClickedCell() : TGridCell{-1, -1};
}

// Returns the first table form among the area's subwindows, or null when there is none or no area.
TQualitiesTableForm* TableWindowIn(const QMdiArea* area) {
  if (!area) return nullptr;
  for (QMdiSubWindow* sub : area->subWindowList())
    if (auto* form = qobject_cast<TQualitiesTableForm*>(sub->widget())) return form;
  return nullptr;
}

namespace {

// The form starts without a parent. addSubWindow wraps it in a subwindow that becomes its parent,
// and show triggers showEvent, which restores the placement and runs Refresh.
TQualitiesTableForm* CreateTableWindow(TRunState& run, QMdiArea* area) {
  auto* form = new TQualitiesTableForm(run);
  area->addSubWindow(form);
  form->show();
  return form;
}

void RestoreIfMinimized(TQualitiesTableForm* form) {
  if (QWidget* frame = form->parentWidget(); frame && frame->isMinimized()) frame->showNormal();
}

}  // namespace

void MainTableOpenCommand(TRunState& run, QMdiArea* area) {
  TQualitiesTableForm* form = TableWindowIn(area);
  if (!form) form = CreateTableWindow(run, area);
  // Uses the same path as the menu item, so the fallback rule and the save question apply.
  form->ReadTableDefPMenuClick();
  RestoreIfMinimized(form);
}

void ReadTableCommand(TRunState& run, QMdiArea* area) {
  // With a window open: ask about unsaved edits, choose a file, read it.
  if (TQualitiesTableForm* form = TableWindowIn(area)) {
    if (!form->ResolveModified(false)) return;
    if (const auto file = form->ChooseTableToOpen()) form->ReadTableFile(*file);
    RestoreIfMinimized(form);
    return;
  }
  // Without a window one is made first, so the file dialog has a parent.
  TQualitiesTableForm* form = CreateTableWindow(run, area);
  const auto file = form->ChooseTableToOpen();
  if (!file) {
    // Made only for the dialog: gone again, without the close question.
    run.Table.OnChange = nullptr;
    QWidget* frame = form->parentWidget();
    delete (frame ? frame : static_cast<QWidget*>(form));
    return;
  }
  form->ReadTableFile(*file);
  RestoreIfMinimized(form);
}

void OpenTableFileCommand(TRunState& run, QMdiArea* area, const std::filesystem::path& file) {
  TQualitiesTableForm* form = TableWindowIn(area);
  // A plain yes/no question: yes drops the edits and the file is read. The question is asked only
  // when a window was already open. Sheets are not asked through MayReadTable here.
  if (form && run.Table.Modified() && !AskQuestion(ModifiedQuestion(), 14)) return;
  if (!form) form = CreateTableWindow(run, area);
  ShowNotice(run.Table.ReadFile(file).Notice());
  RestoreIfMinimized(form);
}

// This and the two commands below do nothing when no table window is open.
void SaveTableAsCommand(QMdiArea* area) {
  if (TQualitiesTableForm* form = TableWindowIn(area)) form->SaveTableAsPMenuClick();
}

void SaveTableAsMainCommand(QMdiArea* area) {
  if (TQualitiesTableForm* form = TableWindowIn(area)) form->SaveCellsDefault();
}

void CloseTableCommand(QMdiArea* area) {
  if (TQualitiesTableForm* form = TableWindowIn(area)) form->CloseTablePMenu4Click();
}

// run is captured by reference, so it must outlive the hooks.
void RegisterTableWindowCommands(TRunState& run, TMainFormHooks& hooks) {
  hooks.MainTableOpen = [&run](QMdiArea* area) { MainTableOpenCommand(run, area); };
  hooks.ReadTable = [&run](QMdiArea* area) { ReadTableCommand(run, area); };
  hooks.OpenTableFile = [&run](QMdiArea* area, const std::filesystem::path& file) {
    OpenTableFileCommand(run, area, file);
  };
  hooks.SaveTableAs = SaveTableAsCommand;
  hooks.SaveTableAsMain = SaveTableAsMainCommand;
  hooks.CloseTable = CloseTableCommand;
}

}  // namespace kadrotch::ui
