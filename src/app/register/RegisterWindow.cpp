/*
 * Builds two sub-windows over the attestation register: a filterable, sortable grid of employees
 * read from the season and assessment folders, and a list of seasons whose stages are due or
 * overdue. Both open papers only through a TRegisterHost, which RegisterRegisterCommands supplies
 * as a forwarder to the main form's hooks. The register form keeps people_ (rebuilt by Reload) and
 * rows_ (the filtered, sorted view that Refresh derives from people_). Grid row r+1 shows
 * rows_[r], and that row's Person field indexes people_, so a Reload is always followed by a
 * Refresh before the grid is read again.
 */
#include "register/RegisterWindow.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "period/DateText.h"
#include "russian/Cp1251.h"
#include "season/SeasonFile.h"
#include "shell/Clock.h"
#include "shell/Messages.h"
#include "shell/ScreenText.h"
#include "tablewin/StringGrid.h"

namespace kadrotch::ui {

namespace fs = std::filesystem;

namespace {

// Order of the state filter after its "all states" item: StateBox index i > 0 selects
// kStates[i-1], e.g. index 2 is DueSoon.
constexpr TRegisterState kStates[] = {TRegisterState::Overdue, TRegisterState::DueSoon,
                                      TRegisterState::Current, TRegisterState::Unknown};

}  // namespace

TRegisterForm::TRegisterForm(TRegisterFolders folders, std::shared_ptr<TRegisterHost> host,
                             QWidget* parent)
    : QWidget(parent), folders_(std::move(folders)), host_(std::move(host)) {
  setObjectName("RegisterForm");
  setWindowTitle(ToScreen("Реестр аттестаций"_cp));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  auto* filters = new QHBoxLayout;
  DepartmentBox = new QComboBox(this);
  DepartmentBox->setObjectName("DepartmentBox");
  StateBox = new QComboBox(this);
  StateBox->setObjectName("StateBox");
  StateBox->addItem(ToScreen("Все состояния"_cp));
  for (TRegisterState state : kStates) StateBox->addItem(ToScreen(RegisterStateCaption(state)));
  auto* departmentLabel = new QLabel(ToScreen("&Подразделение:"_cp), this);
  departmentLabel->setBuddy(DepartmentBox);
  auto* stateLabel = new QLabel(ToScreen("&Состояние:"_cp), this);
  stateLabel->setBuddy(StateBox);
  filters->addWidget(departmentLabel);
  filters->addWidget(DepartmentBox, 1);
  filters->addWidget(stateLabel);
  filters->addWidget(StateBox);
  layout->addLayout(filters);
  Grid = new TStringGrid(this);
  Grid->setObjectName("Grid");
  // At least 22 pixels, or the font height plus 6 when that is larger.
  Grid->SetDefaultRowHeight(std::max(22, fontMetrics().height() + 6));
  Grid->SetGridLineWidth(1);
  // One header row plus one data row, so a data row exists even before anything is loaded.
  Grid->SetSize(int(kRegisterColumnCount), 2);
  Grid->SetFixedRows(1);
  layout->addWidget(Grid, 1);
  StatusText = new QLabel(this);
  StatusText->setObjectName("StatusText");
  StatusText->setWordWrap(true);
  layout->addWidget(StatusText);
  // Any filter change rebuilds the view; Reload blocks these signals while it refills the
  // department list.
  connect(DepartmentBox, &QComboBox::currentIndexChanged, this, [this] { Refresh(); });
  connect(StateBox, &QComboBox::currentIndexChanged, this, [this] { Refresh(); });
  // Runs last because Refresh reads both combo boxes and the grid.
  Reload();
  resize(900, 420);
  Grid->setFocus(Qt::OtherFocusReason);
}

void TRegisterForm::Reload() {
  const TRegisterSources sources = ReadRegisterSources(folders_.Seasons, folders_.Assessments);
  people_ = BuildRegister(sources.Seasons, sources.Assessments,
                          CycleYearsFromIni(folders_.CycleIni), Today());
  {
    // Without the blocker, clear() and addItem() would call Refresh against a half-filled list;
    // Refresh runs once at the end instead.
    const QSignalBlocker block(DepartmentBox);
    // Only a specific department is remembered; if it is gone after the reload, findText fails and
    // the filter falls back to "all departments".
    const QString current = DepartmentBox->currentIndex() > 0 ? DepartmentBox->currentText() : "";
    DepartmentBox->clear();
    DepartmentBox->addItem(ToScreen("Все подразделения"_cp));
    for (const std::string& d : RegisterDepartments(people_)) DepartmentBox->addItem(ToScreen(d));
    const int keep = DepartmentBox->findText(current);
    DepartmentBox->setCurrentIndex(keep > 0 ? keep : 0);
  }
  std::string status("Сотрудников: "_cp);
  status += std::to_string(people_.size());
  // Each read problem is appended on its own line after the employee count.
  for (const TReadOutcome& problem : sources.Problems) status += "\n" + problem.Message;
  StatusText->setText(ToScreen(status));
  Refresh();
}

void TRegisterForm::Refresh() {
  TRegisterFilter filter;
  if (DepartmentBox->currentIndex() > 0)
    filter.Department = FromScreen(DepartmentBox->currentText());
  if (StateBox->currentIndex() > 0) filter.State = kStates[StateBox->currentIndex() - 1];
  rows_ = RegisterView(people_, filter, sortColumn_, descending_);
  // Never fewer than two rows: with no matches the grid keeps one blank data row; 5 matches give 6
  // rows.
  Grid->SetSize(int(kRegisterColumnCount), std::max<int>(2, int(rows_.size()) + 1));
  for (std::size_t c = 0; c < kRegisterColumnCount; ++c) {
    std::string caption(RegisterColumnCaption(TRegisterColumn(c)));
    // The sorted column's caption gets " v" when descending, " ^" when ascending.
    if (TRegisterColumn(c) == sortColumn_) caption += descending_ ? " v" : " ^";
    Grid->SetCell(int(c), 0, caption);
    for (int r = 0; r < Grid->RowCount() - 1; ++r)
      Grid->SetCell(int(c), r + 1, r < int(rows_.size()) ? rows_[std::size_t(r)].Cells[c] : "");
    Grid->FitColumn(int(c), 50, 360);
  }
}

void TRegisterForm::SortBy(TRegisterColumn column) {
  // Sorting the same column again flips direction; a new column starts ascending. F6 twice on one
  // column gives ascending, then descending.
  descending_ = column == sortColumn_ ? !descending_ : false;
  sortColumn_ = column;
  Refresh();
}

void TRegisterForm::OpenPapers() {
  // Grid row 0 is the header, so the header and the blank row of an empty view both return here.
  const int row = Grid->Row() - 1;
  if (row < 0 || row >= int(rows_.size())) return;
  // The view row points back into the unfiltered people_ list.
  const TRegisterPerson& person = people_[rows_[std::size_t(row)].Person];
  QMenu menu(this);
  menu.setObjectName("PapersMenu");
  for (const TRegisterAttestation& a : person.Attestations) {
    std::string caption("Аттестация "_cp);
    caption += a.Date ? DateToText(*a.Date, '.') : std::string("без даты"_cp);
    caption += ": " + PathText(a.SeasonFile.filename());
    // The path is captured by value, so each action opens its own file.
    const fs::path file = a.SeasonFile;
    menu.addAction(ToScreen(caption), this, [this, file] { host_->OpenSeason(file); });
  }
  for (const fs::path& file : person.Assessments)
    menu.addAction(ToScreen(std::string("Оценка: "_cp) + PathText(file.filename())), this,
                   [this, file] { host_->OpenAssessment(file); });
  // A person with no attestations and no assessments gets no menu.
  if (menu.isEmpty()) return;
  // Highlighting the first entry lets Enter open it at once.
  menu.setActiveAction(menu.actions().front());
  // The menu pops up below the current row's first cell.
  menu.exec(Grid->mapToGlobal(Grid->CellRect(0, Grid->Row()).bottomLeft()));
}

void TRegisterForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    OpenPapers();
  } else if (event->key() == Qt::Key_F6) {
    // F6 sorts by the grid's current column, clamped into the valid column range.
    SortBy(TRegisterColumn(std::clamp(Grid->Col(), 0, int(kRegisterColumnCount) - 1)));
  } else if (event->key() == Qt::Key_F5) {
    Reload();
  } else {
    QWidget::keyPressEvent(event);
  }
}

TDueSeasonsForm::TDueSeasonsForm(std::vector<TDueSeason> due, std::shared_ptr<TRegisterHost> host,
                                 QWidget* parent)
    : QWidget(parent), due_(std::move(due)), host_(std::move(host)) {
  setObjectName("DueSeasonsForm");
  setWindowTitle(ToScreen("Сроки аттестации"_cp));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(
      ToScreen("Сроки этапов аттестации подходят или пропущены. Enter открывает аттестацию."_cp),
      this);
  label->setWordWrap(true);
  layout->addWidget(label);
  DueList = new QListWidget(this);
  DueList->setObjectName("DueList");
  DueList->setWordWrap(true);
  for (const TDueSeason& d : due_) DueList->addItem(ToScreen(DueSeasonText(d)));
  // The first entry is preselected so Enter works immediately; ShowDueSeasons opens this form only
  // when the list is non-empty.
  DueList->setCurrentRow(0);
  label->setBuddy(DueList);
  layout->addWidget(DueList);
  // Activation (Enter or double-click) opens the season of the current row.
  connect(DueList, &QListWidget::itemActivated, this, [this] { OpenCurrent(); });
  resize(640, 200);
}

void TDueSeasonsForm::OpenCurrent() {
  const int row = DueList->currentRow();
  if (row < 0 || row >= int(due_.size())) return;
  host_->OpenSeason(due_[std::size_t(row)].File);
}

namespace {

// Forwards open requests to the main form's hooks inside the given MDI area; a hook that is not
// set makes the request do nothing. It keeps a reference, so the hooks must outlive every form
// using it.
class TFrameRegisterHost : public TRegisterHost {
 public:
  TFrameRegisterHost(TMainFormHooks& hooks, QMdiArea* area) : hooks_(hooks), area_(area) {}
  void OpenSeason(const fs::path& file) override {
    if (hooks_.OpenSeason) hooks_.OpenSeason(area_, file);
  }
  void OpenAssessment(const fs::path& file) override {
    if (hooks_.OpenAssessmentInOwnSheet) hooks_.OpenAssessmentInOwnSheet(area_, file);
  }

 private:
  TMainFormHooks& hooks_;
  QMdiArea* area_;
};

// Keeps a single window per form type: the first sub-window holding a Form is restored if
// minimized and activated; nullptr when none exists.
template <class Form>
Form* Activated(QMdiArea* area) {
  for (QMdiSubWindow* sub : area->subWindowList())
    if (auto* form = qobject_cast<Form*>(sub->widget())) {
      if (sub->isMinimized()) sub->showNormal();
      area->setActiveSubWindow(sub);
      return form;
    }
  return nullptr;
}

}  // namespace

void RegisterRegisterCommands(TMainFormHooks& hooks, TRegisterFolders folders) {
  // The hooks object is captured by reference and the folders by copy.
  hooks.OpenRegister = [&hooks, folders](QMdiArea* area) {
    // An open register is brought forward and reloaded instead of opening a second one.
    if (TRegisterForm* form = Activated<TRegisterForm>(area)) {
      form->Reload();
      return;
    }
    auto* form = new TRegisterForm(folders, std::make_shared<TFrameRegisterHost>(hooks, area));
    // 900 by 420, shrunk to fit a smaller area.
    area->addSubWindow(form)->resize(std::min(900, area->width()), std::min(420, area->height()));
    form->show();
  };
  hooks.ShowDueSeasons = [&hooks, folders](QMdiArea* area) {
    // An empty assessment path, because only the seasons decide what is due.
    const TRegisterSources sources = ReadRegisterSources(folders.Seasons, fs::path());
    std::vector<TDueSeason> due = DueSeasons(sources.Seasons, Today());
    // Nothing due means no window at all.
    if (due.empty()) return;
    auto* form =
        new TDueSeasonsForm(std::move(due), std::make_shared<TFrameRegisterHost>(hooks, area));
    // Within the frame, whose default size is small; long lines wrap.
    area->addSubWindow(form)->resize(std::min(720, area->width()), 220);
    form->show();
    form->DueList->setFocus(Qt::OtherFocusReason);
  };
}

}  // namespace kadrotch::ui
