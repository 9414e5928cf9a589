/*
 * Shows an attestation season as a sortable, filterable grid of its employees inside the main
 * window's MDI area, and runs the season's file, editing and paper commands. The whole season
 * lives in season_. Each edit runs a dialog on a copy, writes the accepted result back, and calls
 * Changed(), which marks the season modified and has Refresh() rebuild rows_ from SeasonView and
 * refill the grid. rows_ maps each grid body row to an employee's index in the season, so every
 * command goes through CurrentEmployee(). A file stamp is taken when a file is opened and checked
 * again when it is written.
 */
#include "season/SeasonWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>

#include "figures/SeasonFiguresWindow.h"
#include "period/DateText.h"
#include "report/DocumentSettings.h"
#include "russian/Corrections.h"
#include "russian/Cp1251.h"
#include "season/DecisionDialog.h"
#include "season/SeasonFile.h"
#include "season/SeasonPaperCheck.h"
#include "season/SeasonRules.h"
#include "season/StaffImportDialog.h"
#include "shell/Clock.h"
#include "shell/FormKit.h"
#include "shell/Help.h"
#include "shell/Messages.h"
#include "shell/Placement.h"
#include "shell/ScreenText.h"
#include "shell/UserFile.h"
#include "tablewin/StringGrid.h"

namespace kadrotch::ui {

namespace fs = std::filesystem;

namespace {

// Both the form's object name and the key under which its placement is stored in FormsIni.
constexpr const char* kFormName = "SeasonForm";
// Help topic of the save question that ResolveModified asks.
constexpr int kModifiedHelp = 49;
// Light enough for black text to stay readable on them.
const QColor kMissedColour(255, 196, 196);
// The draw handler fills a Missed cell with the first colour and a due-soon cell with the second.
const QColor kDueSoonColour(255, 234, 160);
// The fixed column of row numbers comes before the season table's columns.
constexpr int kFirstColumn = 1;

// Built once on first use and converted to Windows-1251 by _cp; every later call returns the same
// string.
const std::string& ModifiedQuestion() {
  static const std::string text("Аттестация была изменена. Сохранить изменения?"_cp);
  return text;
}

}  // namespace

// An empty chooser falls back to RealSeasonFileChooser, so every Choose() call has a callable to
// run.
TSeasonForm::TSeasonForm(TSeasonFolders folders, std::shared_ptr<TSeasonHost> host,
                         TSeasonFileChooser chooser, QWidget* parent)
    : QWidget(parent),
      folders_(std::move(folders)),
      host_(std::move(host)),
      chooser_(chooser ? std::move(chooser) : TSeasonFileChooser(RealSeasonFileChooser)) {
  setObjectName(kFormName);
  // The form is deleted once a close goes through; closeEvent decides whether it does.
  setAttribute(Qt::WA_DeleteOnClose);
  resize(760, 380);

  Grid = new TStringGrid(this);
  Grid->setObjectName("SeasonGrid");
  // At least 22 pixels, more when the font needs it: a font 18 high gives 24.
  Grid->SetDefaultRowHeight(std::max(22, fontMetrics().height() + 6));
  Grid->SetGridLineWidth(1);
  // One extra column for the row numbers. Two rows keep the head plus one body row even for an
  // empty season, as Refresh also does.
  Grid->SetSize(int(kSeasonColumnCount) + kFirstColumn, 2);
  Grid->SetFixedCols(1);
  Grid->SetFixedRows(1);
  Grid->setToolTip(ToScreen("Enter — оценка сотрудника, F2 — изменить, Ctrl+D — решение"_cp));

  FilterBox = new QComboBox(this);
  FilterBox->setObjectName("FilterBox");
  // Items are added in TSeasonFilter order, so a combo index and a filter value convert straight
  // into each other, here and in Refresh.
  for (std::size_t i = 0; i < kSeasonFilterCount; ++i)
    FilterBox->addItem(ToScreen(SeasonFilterCaption(TSeasonFilter(i))));
  auto* filterLabel = MakeLabel(this, "FilterLabel", ToScreen("Пока&зать:"_cp));
  filterLabel->setBuddy(FilterBox);
  // activated fires only on the user's choice, so Refresh's setCurrentIndex does not loop back
  // into SetFilter.
  connect(FilterBox, &QComboBox::activated, this, [this](int index) {
    SetFilter(TSeasonFilter(index));
    Grid->setFocus(Qt::OtherFocusReason);
  });
  OrderLabel = MakeLabel(this, "OrderLabel", QString());
  // Long order lines and warnings wrap rather than lose their end.
  OrderLabel->setWordWrap(true);
  // Filled by UpdateStatus with the current employee's breaches and warnings.
  StatusText = MakeStatusText(this, "StatusText", QString(),
                              ToScreen("Предупреждения о сроках текущего сотрудника"_cp));
  StatusText->setMinimumHeight(fontMetrics().height() + 6);
  StatusText->setWordWrap(true);

  auto* top = new QHBoxLayout;
  top->setContentsMargins(4, 2, 4, 2);
  top->addWidget(filterLabel);
  top->addWidget(FilterBox);
  top->addSpacing(12);
  top->addWidget(OrderLabel, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // MenuBar is created inside BuildMenus, so this call must come before setMenuBar.
  BuildMenus();
  layout->setMenuBar(MenuBar);
  layout->addLayout(top);
  layout->addWidget(Grid, 1);
  layout->addWidget(StatusText);

  // Only body cells of shown employees that carry an alert are painted here; head cells, the
  // row-number column and the blank row of an empty view use the default drawing.
  Grid->SetDrawCellHandler([this](QPainter& painter, int col, int row, const QRect& rect,
                                  TGridDrawState state) {
    // Row 0 is the head, so grid row 3 is rows_[2]. For col 0 the column would be -1, but that
    // column is fixed, so the condition returns None before indexing.
    const int index = row - 1;
    const int column = col - kFirstColumn;
    const TSeasonAlert alert = state.Fixed || index < 0 || index >= int(rows_.size())
                                   ? TSeasonAlert::None
                                   : rows_[std::size_t(index)].Alerts[std::size_t(column)];
    if (alert == TSeasonAlert::None) {
      Grid->DrawCellDefault(painter, col, row, rect, state);
      return;
    }
    painter.fillRect(rect, alert == TSeasonAlert::Missed ? kMissedColour : kDueSoonColour);
    painter.setPen(Qt::black);
    // The text is inset 3 pixels on each side and shortened by FittingText to fit.
    const QRect textRect = rect.adjusted(3, 0, -3, 0);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                     FittingText(Grid->Cell(col, row), painter.fontMetrics(), textRect.width()));
    if (state.Current) {
      // The colour stays; the current cell is framed instead of filled.
      painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
      painter.drawRect(rect.adjusted(1, 1, -1, -1));
    }
  });
  // The grid's keys go to KeyDown, which turns plain Enter into OpenAssessment.
  connect(Grid, &TStringGrid::KeyPressed, this, &TSeasonForm::KeyDown);
  // The status line follows the current cell.
  connect(Grid, &TStringGrid::CurrentCellChanged, this, [this](int, int) { UpdateStatus(); });
  // Clicking the head of the same column again reverses the order, through SortBy.
  connect(Grid, &TStringGrid::CellMousePressed, this,
          [this](Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers) {
            const TGridCell cell = Grid->CellAt(point);
            // A click on a column's head orders by it.
            if (button == Qt::LeftButton && cell.Row == 0 && cell.Col >= kFirstColumn &&
                cell.Col < Grid->ColCount())
              SortBy(TSeasonColumn(cell.Col - kFirstColumn));
          });
  // Double-clicking the head row does nothing; double-clicking a body row edits that row's
  // employee.
  connect(Grid, &TStringGrid::CellDoubleClicked, this, [this](QPoint point) {
    if (Grid->CellAt(point).Row > 0) EditEmployee();
  });

  // F1 opens the window's help topic. The Help menu item's shortcut is never in actions(), so
  // OwnAction never claims this key.
  PreviewKey(this, Qt::Key_F1, [this] { ShowHelp(); });
  // Focus given to the form goes on to the grid.
  setFocusProxy(Grid);
  // Fills the grid for the empty default season.
  Refresh();
}

// The action goes into the menu and also into the form's own actions(). OwnAction searches that
// list to claim and run the action's key.
QAction* TSeasonForm::Item(QMenu* menu, const char* name, std::string_view caption,
                           const QKeySequence& key, std::function<void()> command) {
  QAction* action = menu->addAction(ToScreen(caption));
  action->setObjectName(name);
  action->setShortcut(key);
  // Inside the main window's frame the keys belong to this window alone.
  action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  // Without this the action would be missing from actions(), and the form-wide shortcut context
  // would have no widget to apply to.
  addAction(action);
  connect(action, &QAction::triggered, this, std::move(command));
  return action;
}

void TSeasonForm::BuildMenus() {
  MenuBar = new QMenuBar(this);
  MenuBar->setObjectName("SeasonMenuBar");
  // Wraps a key combination as a QKeySequence for Item.
  const auto key = [](QKeyCombination k) { return QKeySequence(k); };
  FileMenu = MenuBar->addMenu(ToScreen("&Файл"_cp));
  FileMenu->setObjectName("FileMenu");
  NewAction = Item(FileMenu, "NewAction", "&Новая аттестация"_cp, key(Qt::CTRL | Qt::Key_N),
                   [this] { NewSeason(); });
  OpenAction = Item(FileMenu, "OpenAction", "&Открыть..."_cp, key(Qt::CTRL | Qt::Key_O),
                    [this] { OpenSeason(); });
  SaveAction = Item(FileMenu, "SaveAction", "&Сохранить"_cp, key(Qt::CTRL | Qt::Key_S),
                    [this] { SaveSeason(); });
  SaveAsAction = Item(FileMenu, "SaveAsAction", "Сохранить &как..."_cp,
                      key(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [this] { SaveSeasonAs(); });
  ImportStaffAction = Item(FileMenu, "ImportStaffAction", "&Импорт списка сотрудников..."_cp,
                           key(Qt::CTRL | Qt::Key_I), [this] { ImportStaff(); });
  FileMenu->addSeparator();
  CloseAction = Item(FileMenu, "CloseAction", "&Закрыть"_cp, key(Qt::CTRL | Qt::Key_W),
                     [this] { CloseSeason(); });

  SeasonMenu = MenuBar->addMenu(ToScreen("&Аттестация"_cp));
  SeasonMenu->setObjectName("SeasonMenu");
  OrderAction = Item(SeasonMenu, "OrderAction", "&Приказ..."_cp, key(Qt::CTRL | Qt::Key_P),
                     [this] { EditOrder(); });
  CommissionAction = Item(SeasonMenu, "CommissionAction", "&Комиссия..."_cp,
                          key(Qt::CTRL | Qt::Key_K), [this] { EditCommission(); });
  AttendanceAction = Item(SeasonMenu, "AttendanceAction", "П&рисутствие членов комиссии..."_cp,
                          key(Qt::CTRL | Qt::Key_T), [this] { EditAttendance(); });
  SeasonMenu->addSeparator();
  AddEmployeeAction = Item(SeasonMenu, "AddEmployeeAction", "&Добавить сотрудника..."_cp,
                           key(Qt::Key_Insert), [this] { AddEmployee(); });
  EditEmployeeAction = Item(SeasonMenu, "EditEmployeeAction", "&Изменить сотрудника..."_cp,
                            key(Qt::Key_F2), [this] { EditEmployee(); });
  DeleteEmployeeAction = Item(SeasonMenu, "DeleteEmployeeAction", "&Удалить сотрудника"_cp,
                              key(Qt::Key_Delete), [this] { DeleteEmployee(); });
  SeasonMenu->addSeparator();
  DecisionAction = Item(SeasonMenu, "DecisionAction", "&Решение комиссии..."_cp,
                        key(Qt::CTRL | Qt::Key_D), [this] { RecordDecision(); });
  // Enter on the grid opens it; the menu shows the key.
  OpenAssessmentAction = Item(SeasonMenu, "OpenAssessmentAction", "&Открыть оценку"_cp,
                              key(Qt::CTRL | Qt::Key_Return), [this] { OpenAssessment(); });
  SeasonMenu->addSeparator();
  // On the row-number column the index is -1, which is clamped to the first season column.
  SortAction = Item(SeasonMenu, "SortAction", "&Упорядочить по столбцу"_cp, key(Qt::Key_F6),
                    [this] { SortBy(TSeasonColumn(std::max(Grid->Col() - kFirstColumn, 0))); });
  // Moves the focus to the filter box and opens its list, so the filter can be picked by keyboard.
  FilterAction =
      Item(SeasonMenu, "FilterAction", "&Фильтр..."_cp, key(Qt::CTRL | Qt::Key_L), [this] {
        FilterBox->setFocus(Qt::ShortcutFocusReason);
        FilterBox->showPopup();
      });
  SeasonMenu->addSeparator();
  FiguresAction = Item(SeasonMenu, "FiguresAction", "И&тоги..."_cp, key(Qt::CTRL | Qt::Key_R),
                       [this] { ShowFigures(); });
  PapersMenu = MenuBar->addMenu(ToScreen("&Документы"_cp));
  PapersMenu->setObjectName("PapersMenu");
  // false compiles for the current employee only; true compiles for the whole season.
  PapersOneAction = Item(PapersMenu, "PapersOneAction", "Составить для &сотрудника"_cp,
                         key(Qt::CTRL | Qt::Key_E), [this] { CompilePapersFor(false); });
  PapersAllAction = Item(PapersMenu, "PapersAllAction", "Составить для &всех"_cp,
                         key(Qt::CTRL | Qt::SHIFT | Qt::Key_E), [this] { CompilePapersFor(true); });
  QMenu* help = MenuBar->addMenu(ToScreen("&Справка"_cp));
  help->setObjectName("HelpMenu");
  // Added to the help menu only, not through Item, so it stays out of the form's actions().
  HelpAction = help->addAction(ToScreen("&Окно «Аттестация»"_cp));
  HelpAction->setObjectName("HelpAction");
  HelpAction->setShortcut(Qt::Key_F1);
  // F1 is taken by the window's own key before the main window's.
  HelpAction->setShortcutContext(Qt::WidgetShortcut);
  connect(HelpAction, &QAction::triggered, this, [this] { ShowHelp(); });
}

// Inside an MDI sub-window the sub-window is the frame that is placed, maximized and closed;
// without one, the form itself is.
QWidget* TSeasonForm::Frame() {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) return sub;
  return this;
}

// The saved placement is applied on the first show only. Later shows, such as restoring from
// minimized, leave the frame where it is.
void TSeasonForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (placed_) return;
  placed_ = true;
  // 760 by 380 are the defaults when nothing is stored, the same size the constructor gives.
  const TFormPlacement p = RestoreFormPlacement(folders_.FormsIni, kFormName, 760, 380);
  QWidget* frame = Frame();
  SetGeometryInside(frame, QRect(p.Left, p.Top, p.Width, p.Height));
  if (p.WindowState == wsMaximized) frame->showMaximized();
  Grid->setFocus(Qt::OtherFocusReason);
}

// Stores the frame's placement, not the inner form's, under kFormName.
void TSeasonForm::SavePlacement() {
  SaveFormPlacement(folders_.FormsIni, kFormName, FramePlacement(Frame()), std::nullopt,
                    ClosingPlacements());
}

// ---- showing ------------------------------------------------------------------

std::optional<std::size_t> TSeasonForm::CurrentEmployee() const {
  // Grid row minus the head gives the rows_ index. Its Employee is the index into
  // season_.Employees, which differs under sorting or filtering: grid row 3 may show employee 7.
  // Returns nothing on the blank row of an empty view.
  const int index = Grid->Row() - 1;
  if (index < 0 || index >= int(rows_.size())) return std::nullopt;
  return rows_[std::size_t(index)].Employee;
}

// Moves to the view row showing that employee. If a filter hides the employee, the current row is
// left as it is.
void TSeasonForm::SelectEmployee(std::size_t employee) {
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].Employee == employee) Grid->SetRow(int(i) + 1);
}

// The current employee is remembered by season index, not by grid row, so the same person stays
// current after a re-sort or a filter change.
void TSeasonForm::Refresh() {
  const std::optional<std::size_t> current = CurrentEmployee();
  // Alerts and warnings are computed against today's date, so the same season can show different
  // colours on another day.
  rows_ = SeasonView(season_, Today(), filter_, sortColumn_, descending_);
  // Filled with the viewport's updates held: one repaint for the lot rather
  // than a request per cell of thousands.
  Grid->viewport()->setUpdatesEnabled(false);
  // Body rows plus the head, never fewer than 2: no employees gives 2 rows, five give 6.
  Grid->SetSize(int(kSeasonColumnCount) + kFirstColumn, std::max<int>(2, int(rows_.size()) + 1));
  Grid->SetCell(0, 0, "N");
  for (std::size_t c = 0; c < kSeasonColumnCount; ++c)
    Grid->SetCell(int(c) + kFirstColumn, 0, std::string(SeasonColumnCaption(TSeasonColumn(c))));
  // Blank cells are written in the spare row of an empty view, so no old text is left behind.
  for (int r = 0; r < Grid->RowCount() - 1; ++r) {
    const bool shown = r < int(rows_.size());
    // The number is the employee's 1-based place in the season, not in the view, so it stays with
    // the person whatever the sort.
    Grid->SetCell(0, r + 1, shown ? std::to_string(rows_[std::size_t(r)].Employee + 1) : "");
    for (std::size_t c = 0; c < kSeasonColumnCount; ++c)
      Grid->SetCell(int(c) + kFirstColumn, r + 1,
                    shown ? rows_[std::size_t(r)].Cells[c] : std::string());
  }
  FitColumns();
  if (current) SelectEmployee(*current);
  Grid->viewport()->setUpdatesEnabled(true);
  Grid->viewport()->update();
  // Keeps the box in step with filter_, for instance after AddEmployee resets it to All.
  FilterBox->setCurrentIndex(int(filter_));
  std::string order;
  // The order part appears when a number or a date is set; the department, the counts and the sort
  // column are appended after it, separated by "; ". With number 15 and no date: the order number,
  // then the counts of 3 employees, 2 shown and 4 in the commission, then the column.
  if (!season_.OrderNumber.empty() || season_.OrderDate) {
    order = "Приказ № "_cp;
    order += season_.OrderNumber;
    if (season_.OrderDate) order += std::string(" от "_cp) + DateToText(*season_.OrderDate, '.');
  }
  if (!season_.Department.empty()) order += (order.empty() ? "" : "; ") + season_.Department;
  order += std::string(order.empty() ? "" : "; ") + std::string("сотрудников: "_cp) +
           std::to_string(season_.Employees.size()) + std::string(", показано: "_cp) +
           std::to_string(rows_.size()) + std::string(", в комиссии: "_cp) +
           std::to_string(season_.Commission.size());
  order += std::string("; по столбцу «"_cp) + std::string(SeasonColumnCaption(sortColumn_)) +
           std::string(descending_ ? "», в обратном порядке"_cp : "»"_cp);
  OrderLabel->setText(ToScreen(order));
  // The commands that need a current employee are disabled when the view shows none.
  const bool any = CurrentEmployee().has_value();
  for (QAction* a :
       {EditEmployeeAction, DeleteEmployeeAction, DecisionAction, OpenAssessmentAction})
    a->setEnabled(any);
  UpdateCaption();
  UpdateStatus();
}

void TSeasonForm::FitColumns() {
  // The head and the longest texts of a column decide its width: measuring
  // every cell of a season of thousands kept it from opening at once. Letters
  // differ in width, so several of the longest are measured, not one.
  constexpr std::size_t kMeasured = 12;
  for (int col = 0; col < Grid->ColCount(); ++col) {
    // Lists body rows 1..RowCount-1. nth_element moves the twelve with the longest texts to the
    // front and the rest are dropped; in Windows-1251 byte length equals letter count. The head
    // row 0 is always measured: 1000 rows give 13 measured cells.
    std::vector<int> rows(std::size_t(Grid->RowCount() - 1));
    std::iota(rows.begin(), rows.end(), 1);
    if (rows.size() > kMeasured) {
      std::nth_element(rows.begin(), rows.begin() + kMeasured, rows.end(), [&](int a, int b) {
        return Grid->Cell(col, a).size() > Grid->Cell(col, b).size();
      });
      rows.resize(kMeasured);
    }
    rows.push_back(0);
    const bool warning = col == int(TSeasonColumn::Warning) + kFirstColumn;
    // Width bounds passed to ContentWidth: the row-number column gets 28 to 48, the warning column
    // 60 to 520, and every other column 60 to 260.
    const int least = col < kFirstColumn ? 28 : 60;
    const int most = col < kFirstColumn ? 48 : warning ? 520 : 260;
    Grid->SetColWidth(col, Grid->ContentWidth(col, least, most, rows));
  }
}

// The blank row of an empty view clears the status line.
void TSeasonForm::UpdateStatus() {
  const int index = Grid->Row() - 1;
  if (index < 0 || index >= int(rows_.size())) {
    StatusText->setText(QString());
    return;
  }
  const TSeasonRow& row = rows_[std::size_t(index)];
  const std::string& warning = row.Cells[std::size_t(TSeasonColumn::Warning)];
  // Cells[0] starts the line. With breaches A and B and warning W the line reads that cell, then
  // the breaches joined by "; " and a full stop, then W. With neither breaches nor a warning it
  // ends with the deadlines-kept text.
  std::string text = row.Cells[0] + ": ";
  // Every rule broken, by name and dates, then the deadlines still to watch.
  if (!row.Breaches.empty()) {
    text += std::string("нарушено: "_cp);
    for (std::size_t i = 0; i < row.Breaches.size(); ++i) text += (i ? "; " : "") + row.Breaches[i];
    text += ". ";
  }
  if (!warning.empty())
    text += warning;
  else if (row.Breaches.empty())
    text += std::string("сроки соблюдены"_cp);
  StatusText->setText(ToScreen(text));
}

// Built from the window's name plus the department when set, the file after a dash when there is
// one, and a star while modified.
void TSeasonForm::UpdateCaption() {
  std::string title("Аттестация"_cp);
  if (!season_.Department.empty()) title += ": " + season_.Department;
  QString caption = ToScreen(title);
  if (!file_.empty()) caption += QStringLiteral(" \u2014 ") + QFile::decodeName(file_.c_str());
  if (modified_) caption += QStringLiteral(" *");
  setWindowTitle(caption);
}

// Every accepted edit goes through here, which marks the season unsaved and rebuilds the view.
void TSeasonForm::Changed() {
  modified_ = true;
  Refresh();
}

// Replaces the whole season. The stamp is cleared because a new or just-read season has no stamp
// yet; OpenSeasonFile sets it afterwards. The first body row becomes current whatever Refresh
// kept.
void TSeasonForm::SetSeason(TSeason season, fs::path file) {
  season_ = std::move(season);
  file_ = std::move(file);
  fileStamp_.reset();
  modified_ = false;
  Refresh();
  Grid->SetRow(1);
  UpdateStatus();
}

// The same column again flips the direction; a new column always starts ascending.
void TSeasonForm::SortBy(TSeasonColumn column) {
  descending_ = column == sortColumn_ ? !descending_ : false;
  sortColumn_ = column;
  Refresh();
}

void TSeasonForm::SetFilter(TSeasonFilter filter) {
  filter_ = filter;
  Refresh();
}

// The keypad bit is masked, so Enter on the keypad counts as plain Enter. Ctrl+Return reaches
// OpenAssessment through its action instead.
void TSeasonForm::KeyDown(QKeyEvent* event) {
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
    event->accept();
    OpenAssessment();
  }
}

// Only enabled actions that have a shortcut are matched, compared with the keypad bit removed, so
// a disabled command's key falls through to the main window.
QAction* TSeasonForm::OwnAction(const QKeyEvent& event) const {
  const QKeySequence key(
      QKeyCombination(event.modifiers() & ~Qt::KeypadModifier, Qt::Key(event.key())));
  for (QAction* action : actions())
    if (action->isEnabled() && !action->shortcut().isEmpty() && action->shortcut() == key)
      return action;
  return nullptr;
}

bool TSeasonForm::event(QEvent* event) {
  // Inside the main window's frame Ctrl+S and Ctrl+O are the main menu's
  // too, and a key two actions share does nothing: this window claims its
  // own keys while the focus is in it and takes them as key presses.
  if (event->type() == QEvent::ShortcutOverride && OwnAction(*static_cast<QKeyEvent*>(event))) {
    event->accept();
    return true;
  }
  // Any event that is not one of this window's keys goes through the default handling.
  return QWidget::event(event);
}

// A key claimed in event() arrives here as a key press and runs its action directly.
void TSeasonForm::keyPressEvent(QKeyEvent* event) {
  if (QAction* action = OwnAction(*event)) {
    event->accept();
    action->trigger();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TSeasonForm::ShowHelp() { ShowHelpTopic(kSeasonWindowHelp); }

// ---- files --------------------------------------------------------------------

std::optional<fs::path> TSeasonForm::Choose(TSeasonFileDialog kind, const fs::path& folder) {
  // Tests swap in their own chooser through the constructor.
  return chooser_(this, kind, folder);
}

// ImportStaffList gives a new season, or nothing when the import is not completed; only a returned
// season replaces the current one.
void TSeasonForm::ImportStaff() {
  const auto file = Choose(TSeasonFileDialog::StaffList, folders_.Seasons);
  if (!file) return;
  if (auto season = ImportStaffList(this, *file, season_, folders_.Corrections)) {
    season_ = std::move(*season);
    Changed();
  }
}

// True means the caller may go on: nothing changed, the save succeeded, or the user discarded the
// changes. Cancel, or a failed save, gives false.
bool TSeasonForm::ResolveModified() {
  if (!modified_) return true;
  switch (AskSaveQuestion(ModifiedQuestion(), kModifiedHelp)) {
    case TSaveAnswer::Save:
      return SaveSeason();
    case TSaveAnswer::Discard:
      return true;
    case TSaveAnswer::Cancel:
      break;
  }
  return false;
}

// An empty season with no file, so the next Save asks for a name.
void TSeasonForm::NewSeason() {
  if (!ResolveModified()) return;
  SetSeason({}, {});
}

void TSeasonForm::OpenSeason() {
  if (!ResolveModified()) return;
  if (const auto file = Choose(TSeasonFileDialog::OpenSeason, folders_.Seasons))
    OpenSeasonFile(*file);
}

bool TSeasonForm::OpenSeasonFile(const fs::path& file) {
  // Taken before the read: a save by another copy while reading still counts.
  const std::optional<TFileStamp> stamp = FileStampOf(file);
  TSeason season;
  const TReadOutcome outcome = ReadSeasonFile(file, season);
  if (!outcome.Ok()) {
    ShowError(outcome.Message, outcome.HelpContext);
    return false;
  }
  // Set after SetSeason, which clears the stamp.
  SetSeason(std::move(season), file);
  fileStamp_ = stamp;
  return true;
}

bool TSeasonForm::WriteTo(const fs::path& file) {
  // Asked as for every file of the user's: saved by someone else since it
  // was read here (36), read-only (12), another owner's (37).
  if (!AskThenSave(OverwriteQuestions(file, file_, fileStamp_),
                   [&] { return SaveUserFile(file, SeasonFileText(season_)); }))
    return false;
  // From here on the window belongs to the file just written, which is what makes Save As switch
  // files. The stamp is taken again so the next save does not mistake this write for someone
  // else's.
  file_ = file;
  fileStamp_ = FileStampOf(file);
  modified_ = false;
  UpdateCaption();
  return true;
}

bool TSeasonForm::SaveSeason() {
  // A season never saved has no file, so Save becomes Save As.
  if (file_.empty()) return SaveSeasonAs();
  return WriteTo(file_);
}

bool TSeasonForm::SaveSeasonAs() {
  auto file = Choose(TSeasonFileDialog::SaveSeason, folders_.Seasons);
  if (!file) return false;
  // An extension is added only when the name has none: a name without one gets
  // SeasonFileExtension, a name with one is kept as typed.
  if (!file->has_extension()) file->replace_extension(SeasonFileExtension);
  return WriteTo(*file);
}

// Closes the sub-window when there is one, otherwise the form.
void TSeasonForm::CloseSeason() { Frame()->close(); }

// The same check closeEvent makes, without closing; the placement is saved only when closing may
// go on.
bool TSeasonForm::CloseQuery() {
  if (!ResolveModified()) return false;
  SavePlacement();
  return true;
}

// Ignoring the event keeps the window open with the season unchanged.
void TSeasonForm::closeEvent(QCloseEvent* event) {
  if (!ResolveModified()) {
    event->ignore();
    return;
  }
  SavePlacement();
  event->accept();
}

// ---- editing ------------------------------------------------------------------

void TSeasonForm::EditOrder() {
  // The dialog works on a copy. An accepted but unchanged result leaves the season unmodified.
  TSeasonOrderDialog dialog(this, season_);
  if (dialog.exec() != QDialog::Accepted || dialog.Result() == season_) return;
  season_ = dialog.Result();
  Changed();
}

void TSeasonForm::EditCommission() {
  TCommissionDialog dialog(this, season_.Commission, folders_.Corrections);
  if (dialog.exec() != QDialog::Accepted || dialog.Result() == season_.Commission) return;
  season_.Commission = dialog.Result();
  Changed();
}

// The attendance dialog returns the commission with its members' presence, so it replaces the
// commission as a whole.
void TSeasonForm::EditAttendance() {
  TAttendanceDialog dialog(this, season_);
  if (dialog.exec() != QDialog::Accepted || dialog.Result() == season_.Commission) return;
  season_.Commission = dialog.Result();
  Changed();
}

void TSeasonForm::AddEmployee() {
  // An empty employee starts the dialog.
  TSeasonEmployeeDialog dialog(this, {}, chooser_, folders_.Workers, folders_.Assessments,
                               folders_.Corrections);
  if (dialog.exec() != QDialog::Accepted) return;
  season_.Employees.push_back(dialog.Result());
  // A new employee is shown even when the filter would hide him.
  filter_ = TSeasonFilter::All;
  Changed();
  SelectEmployee(season_.Employees.size() - 1);
}

void TSeasonForm::EditEmployee() {
  const auto current = CurrentEmployee();
  if (!current) return;
  TSeasonEmployeeDialog dialog(this, season_.Employees[*current], chooser_, folders_.Workers,
                               folders_.Assessments, folders_.Corrections);
  if (dialog.exec() != QDialog::Accepted || dialog.Result() == season_.Employees[*current]) return;
  season_.Employees[*current] = dialog.Result();
  Changed();
}

void TSeasonForm::DeleteEmployee() {
  const auto current = CurrentEmployee();
  if (!current) return;
  // The name is read before the erase invalidates the reference's target.
  const std::string name = FullName(season_.Employees[*current].Person);
  if (!AskQuestion(std::string("Удалить сотрудника из аттестации: "_cp) + name + "?", 50)) return;
  // Erasing moves every later employee down one index; Changed rebuilds rows_ so the view's
  // indexes match again.
  season_.Employees.erase(season_.Employees.begin() + std::ptrdiff_t(*current));
  Changed();
}

void TSeasonForm::RecordDecision() {
  const auto current = CurrentEmployee();
  if (!current) return;
  const TSeasonEmployee& employee = season_.Employees[*current];
  TAttendance attendance;
  // Attendance for the scheduled date when there is one; then the present members and the
  // commission size are set from the season in every case.
  if (employee.Scheduled) attendance = AttendanceOn(season_, *employee.Scheduled);
  attendance.Present = MembersPresentFor(season_, employee);
  attendance.Members = int(season_.Commission.size());
  TDecisionDialog dialog(this, employee, attendance);
  if (dialog.exec() != QDialog::Accepted || dialog.Result() == season_.Employees[*current]) return;
  season_.Employees[*current] = dialog.Result();
  Changed();
}

void TSeasonForm::OpenAssessment() {
  const auto current = CurrentEmployee();
  if (!current) return;
  const std::string& file = season_.Employees[*current].AssessmentFile;
  if (file.empty()) {
    ShowWarning(std::string("Файл оценки сотрудника не указан: "_cp) +
                    FullName(season_.Employees[*current].Person) +
                    std::string(". Укажите его на странице «Аттестация» (F2)."_cp),
                51);
    return;
  }
  // The employee's file name is resolved with the season file's path before the host opens it.
  host_->OpenAssessment(ResolveAssessmentPath(file_, file));
}

void TSeasonForm::CompilePapersFor(bool all) {
  // No index means the whole season. Without a current employee, compiling for one employee does
  // nothing.
  const std::optional<std::size_t> only = all ? std::nullopt : CurrentEmployee();
  if (!all && !only) return;
  const std::vector<TPaperIssue> issues =
      CheckSeasonPapers(season_, AllSeasonPapers, only, folders_.Templates, Today());
  // With problems found, Cancel stops here and OK compiles anyway.
  if (!issues.empty()) {
    TPaperCheckDialog dialog(this, issues);
    if (dialog.exec() != QDialog::Accepted) return;
  }
  std::error_code ec;
  // The archive folder is created if missing. The error_code overload reports a failure in ec
  // instead of throwing, and ec is not checked.
  fs::create_directories(folders_.Archive, ec);
  const TPaperOptions options{Today(), ReadAuthorLine(folders_.EditorIni),
                              LoadCorrections(folders_.Corrections)};
  const std::vector<TPaperOutcome> outcomes =
      CompilePapers(season_, AllSeasonPapers, only, folders_.Templates, folders_.Archive, options);
  ShowWarning(PapersSummary(season_, outcomes), kPapersCompiledHelp);
}

// ---- outside the window -------------------------------------------------------

void TSeasonForm::ShowFigures() {
  // The figures window may outlive this form, which deletes itself on close. The supplier then
  // returns nothing instead of reading a deleted form, and while the form lives it hands over the
  // season as it is at each call.
  const QPointer<TSeasonForm> self(this);
  OpenSeasonFiguresWindow(
      this,
      [self]() -> std::optional<TFiguresInput> {
        if (!self) return std::nullopt;
        return TFiguresInput{self->Season(), self->File()};
      },
      folders_.Seasons);
}

// At most one season window per area: an existing one is restored and activated and the given host
// is dropped; otherwise a new form is added and shown.
TSeasonForm* OpenSeasonWindow(QMdiArea* area, const TSeasonFolders& folders,
                              std::shared_ptr<TSeasonHost> host) {
  for (QMdiSubWindow* sub : area->subWindowList())
    if (auto* form = qobject_cast<TSeasonForm*>(sub->widget())) {
      if (sub->isMinimized()) sub->showNormal();
      area->setActiveSubWindow(sub);
      return form;
    }
  auto* form = new TSeasonForm(folders, std::move(host));
  area->addSubWindow(form);
  form->show();
  return form;
}

namespace {

// Forwards the season window's request to the main form's hook when that hook is set. The hooks
// are held by reference, so they must outlive the host.
class TFrameSeasonHost : public TSeasonHost {
 public:
  TFrameSeasonHost(TMainFormHooks& hooks, QMdiArea* area) : hooks_(hooks), area_(area) {}
  void OpenAssessment(const fs::path& file) override {
    if (hooks_.OpenAssessmentInOwnSheet) hooks_.OpenAssessmentInOwnSheet(area_, file);
  }

 private:
  TMainFormHooks& hooks_;
  QMdiArea* area_;
};

}  // namespace

void RegisterSeasonWindowCommand(TMainFormHooks& hooks, TSeasonFolders folders) {
  // hooks is captured by reference and folders by value; every call builds a new host, which goes
  // unused when a window already exists.
  hooks.OpenSeason = [&hooks, folders = std::move(folders)](QMdiArea* area, const fs::path& file) {
    TSeasonForm* form =
        OpenSeasonWindow(area, folders, std::make_shared<TFrameSeasonHost>(hooks, area));
    // An empty path only brings up the window. A file is opened only after the window's unsaved
    // changes have been saved or discarded.
    if (!file.empty() && form->ResolveModified()) form->OpenSeasonFile(file);
  };
}

}  // namespace kadrotch::ui
