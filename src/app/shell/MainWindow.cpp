/*
 * Main application window holding an MDI area of child forms. It builds a menu bar whose commands
 * hand the MDI area to hook functions, and it offers a command only when its hook is set. Menu
 * items are re-enabled each time their menu opens, based on which named child windows exist. The
 * window also arranges and switches child windows, routes F1 keys to help, asks children before
 * closing, and saves and restores its own placement together with what the children store in the
 * shared placement store. The global MainForm pointer names the live instance.
 */
#include "shell/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <algorithm>

#include "report/DocumentCommands.h"
#include "report/Editor.h"
#include "russian/Cp1251.h"
#include "shell/AboutBox.h"
#include "shell/AppState.h"
#include "shell/CommandLine.h"
#include "shell/FormKit.h"
#include "shell/Help.h"
#include "shell/Messages.h"
#include "shell/Placement.h"

namespace kadrotch::ui {

// Points at the one live main window. The constructor sets it, and the destructor clears it only
// if it still points at that same window.
TMainForm* MainForm = nullptr;

namespace {

// Used both as this window's object name and as the key its placement is saved and restored under.
const char* const kName = "MainForm";
// ChildWindow matches these against the object name of each subwindow's widget, so the table and
// sheet forms must carry exactly these names for menus and commands to find them.
const QString kTableForm = QStringLiteral("PersonalsTableForm");
const QString kMeritSheetForm = QStringLiteral("MeritSheetForm");
// Size used by RestoreFormPlacement when no placement was saved before.
constexpr int kDefaultWidth = 630;
constexpr int kDefaultHeight = 460;

// With a parent the menu becomes that parent's submenu; without one it is created owned by owner,
// and the caller adds it to the bar. The name is set on both the menu and its action, so either
// can be looked up by name.
QMenu* Submenu(QWidget* owner, QMenu* parent, const char* name, const QString& caption) {
  QMenu* menu = parent ? parent->addMenu(caption) : new QMenu(caption, owner);
  menu->setObjectName(QString::fromLatin1(name));
  menu->menuAction()->setObjectName(QString::fromLatin1(name));
  return menu;
}

// The bold font is the only mark of a default item; TMenuBarStyle::ItemFont reads it back to draw
// the bar title bold.
void MakeDefault(QAction* action) {
  QFont bold = action->font();
  bold.setBold(true);
  action->setFont(bold);
}

// The menu bar draws the default item's title in bold, as menus do for their
// default items, and keeps its items close enough for the whole menu to fit
// the window's default width.
class TMenuBarStyle : public QProxyStyle {
 public:
  // bar_ is the menu bar whose actions are searched for bold fonts. BuildMenu installs the style
  // on that bar and parents it to the bar.
  explicit TMenuBarStyle(QWidget* bar) : bar_(bar) {}

  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override {
    // For bar items with text, the base width is replaced by the text's advance plus kPadding,
    // measured in the font the item is drawn with. A bold default item is therefore measured bold,
    // and its width matches what drawControl paints.
    QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (type == CT_MenuBarItem && item && !item->text.isEmpty()) {
      const QFontMetrics metrics(ItemFont(item));
      // The '&' mnemonic markers are removed before measuring. "&Файл" is measured as "Файл",
      // because the marker is not drawn.
      result.setWidth(metrics.horizontalAdvance(QString(item->text).remove(QLatin1Char('&'))) +
                      kPadding);
    }
    return result;
  }

  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    // Both the gap between items and the bar's side margin are fixed at 2 pixels, whatever the
    // base style uses.
    if (metric == PM_MenuBarItemSpacing || metric == PM_MenuBarHMargin) return 2;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element == CE_MenuBarItem && item) {
      // Save and restore keep the bold font from leaking into whatever else this painter draws
      // after the item.
      painter->save();
      painter->setFont(ItemFont(item));
      QProxyStyle::drawControl(element, option, painter, widget);
      painter->restore();
      return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
  }

 private:
  static constexpr int kPadding = 6;

  // Items are matched by text, not by action. Any bar action with the same text and a bold font
  // makes the item bold, so two items sharing a caption are both drawn bold if either one is.
  QFont ItemFont(const QStyleOptionMenuItem* item) const {
    QFont font = bar_->font();
    for (QAction* action : bar_->actions())
      if (action->text() == item->text && action->font().bold()) font.setBold(true);
    return font;
  }

  QWidget* bar_;
};

// Accepts null, so callers can pass the result of ChildWindow or activeSubWindow without checking
// it first.
void RestoreIfMinimized(QMdiSubWindow* window) {
  if (window && window->isMinimized()) window->showNormal();
}

}  // namespace

// The menu is built before the folders are checked, so it exists even in a run that is about to
// end. Placement is restored in both cases.
TMainForm::TMainForm(TRunState& run, const TMainFormHooks& hooks, QWidget* parent)
    : QMainWindow(parent), run_(run), hooks_(hooks), placements_(run.Paths.FormsIniFile) {
  MainForm = this;
  setObjectName(QString::fromLatin1(kName));
  setWindowTitle(QStringLiteral("Характерист"));
  setWindowIcon(QIcon(AppEmblem(32)));
  MdiArea = new QMdiArea(this);
  MdiArea->setObjectName(QStringLiteral("MdiArea"));
  // A window opened over a maximized one opens as it was placed, with its frame.
  MdiArea->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
  setCentralWidget(MdiArea);
  BuildMenu();

  // FormCreate: the folder tree first; a folder that cannot be made ends the run.
  TNotices folderFailures;
  // Failures are shown whether or not creation succeeded as a whole. Leftover saves are removed
  // only when the folders exist.
  const bool foldersMade = CreateFolderTree(run_, folderFailures);
  ShowNotices(folderFailures);
  // terminate_ also stops the destructor from saving this window's placement.
  if (!foldersMade)
    terminate_ = true;
  else
    ShowNotice(RemoveLeftoverSaves(run_.Paths));
  RestorePlacement();
}

TMainForm::~TMainForm() {
  // The children go before the frame, so their placements join its own.
  closing_ = true;
  // closing_ is raised before the children are deleted. Deletion comes before SavePlacement and
  // Flush, so anything the children put into placements_ as they go is written out in the same
  // flush.
  qDeleteAll(MdiArea->subWindowList());
  // A run ended at start never showed the window: nothing to remember, and
  // INIT may be the folder that could not be made.
  if (!terminate_) SavePlacement();
  // Flush runs even when terminate_ skipped SavePlacement, so entries the children stored are
  // still written.
  placements_.Flush();
  if (MainForm == this) MainForm = nullptr;
}

void TMainForm::BuildMenu() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu"));
  // The style is parented to the bar so it is deleted with the bar; setStyle alone does not give
  // the widget ownership.
  auto* barStyle = new TMenuBarStyle(bar);
  barStyle->setParent(bar);
  bar->setStyle(barStyle);
  // Adds a named action. The handler is connected only when one is given; items without a handler
  // are connected by the caller to lambdas.
  auto item = [this](QMenu* menu, const char* name, const QString& caption,
                     void (TMainForm::*handler)() = nullptr) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    if (handler) connect(action, &QAction::triggered, this, handler);
    return action;
  };
  // Top-level menus are owned by the window and then placed on the bar in the order these calls
  // are made.
  auto top = [&](const char* name, const QString& caption) {
    QMenu* menu = Submenu(this, nullptr, name, caption);
    bar->addMenu(menu);
    return menu;
  };

  FileMMenu = top("FileMMenu", QStringLiteral("&Файл"));
  OpenAssessmentMMenu = item(FileMMenu, "OpenAssessmentMMenu", QStringLiteral("&Открыть оценку..."),
                             &TMainForm::OpenAssessmentMMenuClick);
  OpenAssessmentMMenu->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  SaveAssessmentMMenu = item(FileMMenu, "SaveAssessmentMMenu", QStringLiteral("&Сохранить оценку"),
                             &TMainForm::SaveAssessmentMMenuClick);
  SaveAssessmentMMenu->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  SaveAssessmentAsMMenu =
      item(FileMMenu, "SaveAssessmentAsMMenu", QStringLiteral("Сохранить оценку &как..."),
           &TMainForm::SaveAssessmentAsMMenuClick);
  FileMMenu->addSeparator();
  // Five hidden placeholders named RecentAssessmentMMenu1 to RecentAssessmentMMenu5.
  // FileMMenuClick fills in, shows and connects them each time the File menu opens.
  for (int i = 0; i < 5; ++i) {
    const QByteArray name = "RecentAssessmentMMenu" + QByteArray::number(i + 1);
    QAction* recent = item(FileMMenu, name.constData(), QString());
    recent->setVisible(false);
    RecentAssessmentMMenu[i] = recent;
  }
  FileMMenu->addSeparator();
  ExitMMenu = item(FileMMenu, "ExitMMenu", QStringLiteral("В&ыход"), &TMainForm::ExitMMenuClick);
  // Refreshes the save enables and the recent list on every opening.
  connect(FileMMenu, &QMenu::aboutToShow, this, &TMainForm::FileMMenuClick);
  // Ctrl+S works whenever the menu is closed: the command itself finds the sheet.
  connect(FileMMenu, &QMenu::aboutToHide, this, [this] {
    SaveAssessmentMMenu->setEnabled(bool(hooks_.SaveAssessment));
    SaveAssessmentAsMMenu->setEnabled(bool(hooks_.SaveAssessment));
  });

  CathegoryMMenu = top("CathegoryMMenu", QStringLiteral("&Категории персонала"));
  MainTableOpenMMenu =
      item(CathegoryMMenu, "MainTableOpenMMenu", QStringLiteral("&Открыть главную таблицу"),
           &TMainForm::MainTableOpenMMenuClick);
  ReadTableMMenu =
      item(CathegoryMMenu, "ReadTableMMenu", QStringLiteral("&Читать таблицу из файла"),
           &TMainForm::ReadTableMMenuClick);
  CathegoryMMenu->addSeparator();
  // The whole submenu stays disabled until CathegoryMMenuClick sees the table window. Its two
  // items are enabled by their hooks alone.
  SaveMMenu = Submenu(this, CathegoryMMenu, "SaveMMenu", QStringLiteral("&Сохранить таблицу"));
  SaveMMenu->menuAction()->setEnabled(false);
  SaveAsMMenu =
      item(SaveMMenu, "SaveAsMMenu", QStringLiteral("в файле"), &TMainForm::SaveAsMMenuClick);
  SaveTableMMenu = item(SaveMMenu, "SaveTableMMenu", QStringLiteral("как &Главную"),
                        &TMainForm::SaveTableMMenuClick);
  CathegoryMMenu->addSeparator();
  ClosePersonalsMenu = item(CathegoryMMenu, "ClosePersonalsMenu", QStringLiteral("&Закрыть"),
                            &TMainForm::ClosePersonalsMenuClick);
  ClosePersonalsMenu->setEnabled(false);
  connect(CathegoryMMenu, &QMenu::aboutToShow, this, &TMainForm::CathegoryMMenuClick);

  MeritSheetMMenu = top("MeritSheetMMenu", QStringLiteral("&Оценочный лист"));
  MakeDefault(MeritSheetMMenu->menuAction());
  CreateMSheetMMenu = item(MeritSheetMMenu, "CreateMSheetMMenu", QStringLiteral("&Составить"),
                           &TMainForm::CreateMSheetMMenuClick);
  MakeDefault(CreateMSheetMMenu);
  // Another employee beside the sheets open.
  NewMSheetMMenu = item(MeritSheetMMenu, "NewMSheetMMenu", QStringLiteral("&Новый лист"),
                        &TMainForm::NewMSheetMMenuClick);
  AddDocumentCommands(MeritSheetMMenu, run_, this);
  QAction* season = item(MeritSheetMMenu, "SeasonMMenu", QStringLiteral("&Аттестация..."));
  // An empty path is passed, unlike OpenFileFromCommandLine, which passes the file it was given.
  connect(season, &QAction::triggered, this, [this] { hooks_.OpenSeason(MdiArea, {}); });
  // The connection uses season as its context, so it ends when the action is destroyed. The enable
  // is re-checked against the hook on every opening.
  connect(MeritSheetMMenu, &QMenu::aboutToShow, season,
          [this, season] { season->setEnabled(bool(hooks_.OpenSeason)); });
  QAction* attestationRegister =
      item(MeritSheetMMenu, "RegisterMMenu", QStringLiteral("&Реестр..."));
  connect(attestationRegister, &QAction::triggered, this, [this] {
    if (hooks_.OpenRegister) hooks_.OpenRegister(MdiArea);
  });
  connect(MeritSheetMMenu, &QMenu::aboutToShow, attestationRegister, [this, attestationRegister] {
    attestationRegister->setEnabled(bool(hooks_.OpenRegister));
  });
  MeritSheetMMenu->addSeparator();
  CloseMSheetMMenu = item(MeritSheetMMenu, "CloseMSheetMMenu", QStringLiteral("&Закрыть"),
                          &TMainForm::CloseMSheetMMenuClick);
  CloseMSheetMMenu->setEnabled(false);
  connect(MeritSheetMMenu, &QMenu::aboutToShow, this, &TMainForm::MeritSheetMMenuClick);

  // A plain bar action rather than a menu. It is created disabled, and no handler is connected
  // here.
  MakeUserDocumentMMenu = bar->addAction(QStringLiteral("&Документы и справки"));
  MakeUserDocumentMMenu->setObjectName(QStringLiteral("MakeUserDocumentMMenu"));
  MakeUserDocumentMMenu->setEnabled(false);

  N2 = top("N2", QStringLiteral("&Редактировать"));
  EditPatternsMMenu = Submenu(this, N2, "EditPatternsMMenu", QStringLiteral("&Шаблоны"));
  struct TTemplateItem {
    const char* name;
    const char* caption;
    const char* baseName;
  };
  // A null entry stands for a separator. baseName is turned into a file in the patterns folder,
  // for example "o_rec" becomes PatternsDir/o_rec.rtf in EditTemplate.
  const TTemplateItem templates[] = {
      {"EmptyReviewEditMMenu", "Отзыв", "o"},
      {"RecReviewEditMMenu", "Отзыв + рекомендации", "o_rec"},
      {"UchReviewEditMMenu", "Отзыв + участие", "o_uch"},
      {"FullReviewEditMMenu", "Полный отзыв", "o_full"},
      {nullptr, nullptr, nullptr},
      {"EmptyEvListEditMMenu", "Оценочный лист", "lst"},
      {"RecEvListEditMMenu", "Оцен. лист + рекомендации", "lst_rec"},
      {"UchEvListEditMMenu", "Оцен. лист + участие", "lst_uch"},
      {"FullEvListEditMMenu", "Полный оценочный лист", "lst_full"},
  };
  for (const TTemplateItem& t : templates) {
    if (!t.name) {
      EditPatternsMMenu->addSeparator();
      continue;
    }
    QAction* action = item(EditPatternsMMenu, t.name, QString::fromUtf8(t.caption));
    // Capturing the raw pointer is sound because it points into a string literal with static
    // storage, which outlives the loop and the lambda.
    const char* baseName = t.baseName;
    connect(action, &QAction::triggered, this, [this, baseName] { EditTemplate(baseName); });
  }
  EditPatternsMMenu->addSeparator();
  EditUserPatternsMMenu =
      item(EditPatternsMMenu, "EditUserPatternsMMenu", QStringLiteral("Документы и справки"));
  EditUserPatternsMMenu->setEnabled(false);
  EditEditorsMMenu =
      item(N2, "EditEditorsMMenu", QStringLiteral("&Связи"), &TMainForm::EditEditorsMMenuClick);
  // The Связи item is enabled only while the EditEditors hook is set, checked each time N2 opens.
  connect(N2, &QMenu::aboutToShow, this,
          [this] { EditEditorsMMenu->setEnabled(bool(hooks_.EditEditors)); });

  WindowMMenu = top("WindowMMenu", QStringLiteral("Ок&на"));
  CascadeMMenu =
      item(WindowMMenu, "CascadeMMenu", QStringLiteral("&Каскадом"), &TMainForm::CascadeMMenuClick);
  HTileMMenu =
      item(WindowMMenu, "HTileMMenu", QStringLiteral("&Черепицей"), &TMainForm::HTileMMenuClick);
  VTileMMenu =
      item(WindowMMenu, "VTileMMenu", QStringLiteral("&Мозаикой"), &TMainForm::VTileMMenuClick);
  WindowMMenu->addSeparator();
  NextMMenu =
      item(WindowMMenu, "NextMMenu", QStringLiteral("&Следующее"), &TMainForm::NextMMenuClick);
  connect(WindowMMenu, &QMenu::aboutToShow, this, &TMainForm::WindowMMenuClick);

  HelpMMenu = top("HelpMMenu", QStringLiteral("&? "));
  HelpContextMMenu = item(HelpMMenu, "HelpContextMMenu", QStringLiteral("По&иск по контексту"));
  HelpContextMMenu->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F1));
  // The help keys are shown in the menu but taken in keyPressEvent: a child
  // window with its own F1 gets the key first, with no ambiguity.
  HelpContextMMenu->setShortcutContext(Qt::WidgetShortcut);
  connect(HelpContextMMenu, &QAction::triggered, this, [] { ShowHelpFinder(); });
  WhatItMMenu = item(HelpMMenu, "WhatItMMenu", QStringLiteral("С &чего начать?"));
  WhatItMMenu->setShortcut(QKeySequence(Qt::Key_F1));
  WhatItMMenu->setShortcutContext(Qt::WidgetShortcut);
  connect(WhatItMMenu, &QAction::triggered, this, [] { ShowHelpTopic(100); });
  PersCatHelpMMenu =
      item(HelpMMenu, "PersCatHelpMMenu", QStringLiteral("Окно \"&Категории персонала\""));
  connect(PersCatHelpMMenu, &QAction::triggered, this, [] { ShowHelpTopic(102); });
  MeritSheetHelpMMenu =
      item(HelpMMenu, "MeritSheetHelpMMenu", QStringLiteral("Окно \"&Оценочный лист\""));
  connect(MeritSheetHelpMMenu, &QAction::triggered, this, [] { ShowHelpTopic(104); });
  UserDocumentsHelpMMenu =
      item(HelpMMenu, "UserDocumentsHelpMMenu", QStringLiteral("Окно \"&Документы и справки\""));
  UserDocumentsHelpMMenu->setEnabled(false);
  EditorHelpMMenu = item(HelpMMenu, "EditorHelpMMenu", QStringLiteral("&Настройка связей"));
  connect(EditorHelpMMenu, &QAction::triggered, this, [] { ShowHelpTopic(101); });
  HelpMMenu->addSeparator();
  AboutMMenu =
      item(HelpMMenu, "AboutMMenu", QStringLiteral("О &программе"), &TMainForm::AboutMMenuClick);
  HelpMMenu->addSeparator();
  HelpForHelpMMenu = item(HelpMMenu, "HelpForHelpMMenu", QStringLiteral("О &справочной системе"));
  connect(HelpForHelpMMenu, &QAction::triggered, this, [] { ShowHelpOnHelp(); });

  // Commands whose windows are not registered are not offered.
  MainTableOpenMMenu->setEnabled(bool(hooks_.MainTableOpen));
  ReadTableMMenu->setEnabled(bool(hooks_.ReadTable));
  EditEditorsMMenu->setEnabled(bool(hooks_.EditEditors));
  OpenAssessmentMMenu->setEnabled(bool(hooks_.OpenAssessment));
  SaveAssessmentMMenu->setEnabled(bool(hooks_.SaveAssessment));
  SaveAssessmentAsMMenu->setEnabled(bool(hooks_.SaveAssessment));
}

// ---- children -------------------------------------------------------------

QMdiSubWindow* TMainForm::ChildWindow(const QString& name) const {
  // Qt lists StackingOrder from the bottom window up. When several windows share a name, as
  // several sheets may, the lowest one is returned.
  for (QMdiSubWindow* window : MdiArea->subWindowList(QMdiArea::StackingOrder))
    if (window->widget() && window->widget()->objectName() == name) return window;
  return nullptr;
}

// The window pointer converts to bool: true exactly when a window with that widget name exists.
bool TMainForm::ChildFormCreated(const QString& name) const { return ChildWindow(name); }

QWidget* TMainForm::ChildForm(const QString& name) const {
  QMdiSubWindow* window = ChildWindow(name);
  return window ? window->widget() : nullptr;
}

// ---- menus as they open ---------------------------------------------------

void TMainForm::FileMMenuClick() {
  // Save and Save As need both the hook and an open sheet. The recent list is fetched only when
  // both the list hook and the open hook are set; otherwise all five placeholders end up hidden.
  const TMainFormHooks& hooks = hooks_;
  const bool sheet = ChildFormCreated(kMeritSheetForm);
  OpenAssessmentMMenu->setEnabled(bool(hooks.OpenAssessment));
  SaveAssessmentMMenu->setEnabled(sheet && bool(hooks.SaveAssessment));
  SaveAssessmentAsMMenu->setEnabled(sheet && bool(hooks.SaveAssessment));
  std::vector<std::filesystem::path> recent;
  if (hooks.RecentAssessments && hooks.OpenAssessment) recent = hooks.RecentAssessments();
  for (int i = 0; i < 5; ++i) {
    QAction* action = RecentAssessmentMMenu[i];
    // Drops the triggered lambda from the previous opening. Without this, each opening would add
    // another connection, and one click would open the file several times.
    action->disconnect(this);
    const bool used = i < int(recent.size());
    action->setVisible(used);
    if (!used) continue;
    // Copied so the lambda captures the path by value and stays valid after recent is gone.
    const std::filesystem::path file = recent[std::size_t(i)];
    // Each '&' in the name is doubled so it shows literally. A file "a&b.oc" in slot 1 becomes "&1
    // a&&b.oc", shown as "1 a&b.oc" with 1 as its mnemonic. The full path goes into the tooltip.
    action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(
        QFile::decodeName(file.filename().c_str()).replace('&', QStringLiteral("&&"))));
    action->setToolTip(QFile::decodeName(file.c_str()));
    connect(action, &QAction::triggered, this, [this, file] {
      if (hooks_.OpenAssessment) hooks_.OpenAssessment(MdiArea, file);
    });
  }
}

void TMainForm::CathegoryMMenuClick() {
  // Close needs the table window and its hook. The Save submenu needs only the table, and its
  // items are enabled by their own hooks.
  const bool table = ChildFormCreated(kTableForm);
  ClosePersonalsMenu->setEnabled(table && bool(hooks_.CloseTable));
  SaveMMenu->menuAction()->setEnabled(table);
  SaveAsMMenu->setEnabled(bool(hooks_.SaveTableAs));
  SaveTableMMenu->setEnabled(bool(hooks_.SaveTableAsMain));
  MainTableOpenMMenu->setEnabled(bool(hooks_.MainTableOpen));
  ReadTableMMenu->setEnabled(bool(hooks_.ReadTable));
}

void TMainForm::MeritSheetMMenuClick() {
  // Close needs an open sheet. Create is offered only while no sheet is open, while New needs only
  // its hook, since it adds a sheet beside existing ones.
  const bool sheet = ChildFormCreated(kMeritSheetForm);
  CloseMSheetMMenu->setEnabled(sheet && bool(hooks_.CloseMeritSheet));
  // An empty table title turns both creation commands off, whatever hooks are set.
  if (!run_.Table.TableTitle().empty()) {
    CreateMSheetMMenu->setEnabled(!sheet && bool(hooks_.CreateMeritSheet));
    NewMSheetMMenu->setEnabled(bool(hooks_.NewMeritSheet));
  } else {
    // No table file read or written yet (the fallback table): nothing to grade.
    CreateMSheetMMenu->setEnabled(false);
    NewMSheetMMenu->setEnabled(false);
  }
}

void TMainForm::WindowMMenuClick() {
  // Arranging needs two windows: the table and a sheet, or two sheets.
  const bool both = MdiArea->subWindowList().size() >= 2 &&
                    (ChildFormCreated(kTableForm) || ChildFormCreated(kMeritSheetForm));
  // All four arranging commands share one enable: at least two subwindows, one of them the table
  // or a sheet.
  for (QAction* action : {CascadeMMenu, HTileMMenu, VTileMMenu, NextMMenu})
    action->setEnabled(both);
  // Below the commands, one item per open window, made anew each time.
  const QString listed = QStringLiteral("WindowListMMenu");
  // Removes the window list and its separator from the previous opening. The separator carries the
  // bare prefix as its name, so startsWith matches it too.
  for (QAction* action : WindowMMenu->actions())
    if (action->objectName().startsWith(listed)) delete action;
  const QList<QMdiSubWindow*> windows = MdiArea->subWindowList(QMdiArea::CreationOrder);
  if (!windows.isEmpty()) WindowMMenu->addSeparator()->setObjectName(listed);
  int number = 0;
  for (QMdiSubWindow* window : windows) {
    ++number;
    // The first nine are reached by their digit.
    const QString caption =
        (number < 10 ? QStringLiteral("&%1 ") : QStringLiteral("%1 ")).arg(number) +
        window->windowTitle().replace(QLatin1Char('&'), QStringLiteral("&&"));
    // The caption is "&N title" for N up to 9. The tenth window onward gets no mnemonic, for
    // example "12 title". Any '&' in the title is doubled.
    QAction* item = WindowMMenu->addAction(caption);
    item->setObjectName(listed + QString::number(number));
    item->setCheckable(true);
    item->setChecked(window == MdiArea->activeSubWindow());
    // A guarded pointer, so an item built for a window that has since closed does nothing when
    // chosen.
    const QPointer<QMdiSubWindow> target(window);
    connect(item, &QAction::triggered, this, [this, target] {
      if (!target) return;
      RestoreIfMinimized(target);
      MdiArea->setActiveSubWindow(target);
    });
  }
}

// ---- commands -------------------------------------------------------------

void TMainForm::ExitMMenuClick() { close(); }

void TMainForm::OpenAssessmentMMenuClick() {
  // Passes an empty path, unlike the recent items, which pass the file shown.
  if (hooks_.OpenAssessment) hooks_.OpenAssessment(MdiArea, {});
}

void TMainForm::SaveAssessmentMMenuClick() {
  if (hooks_.SaveAssessment && ChildFormCreated(kMeritSheetForm))
    hooks_.SaveAssessment(MdiArea, false);
}

void TMainForm::SaveAssessmentAsMMenuClick() {
  if (hooks_.SaveAssessment && ChildFormCreated(kMeritSheetForm))
    hooks_.SaveAssessment(MdiArea, true);
}

void TMainForm::MainTableOpenMMenuClick() {
  if (hooks_.MainTableOpen) hooks_.MainTableOpen(MdiArea);
  // Whether the hook opened a new table window or found one already open, a minimized table window
  // is brought back to normal.
  RestoreIfMinimized(ChildWindow(kTableForm));
}

void TMainForm::ReadTableMMenuClick() {
  if (hooks_.ReadTable) hooks_.ReadTable(MdiArea);
  RestoreIfMinimized(ChildWindow(kTableForm));
}

void TMainForm::SaveAsMMenuClick() {
  // The table window is checked again here even though the menu disables the item without it.
  if (ChildFormCreated(kTableForm) && hooks_.SaveTableAs) hooks_.SaveTableAs(MdiArea);
}

void TMainForm::SaveTableMMenuClick() {
  if (ChildFormCreated(kTableForm) && hooks_.SaveTableAsMain) hooks_.SaveTableAsMain(MdiArea);
}

void TMainForm::ClosePersonalsMenuClick() {
  if (ChildFormCreated(kTableForm) && hooks_.CloseTable) hooks_.CloseTable(MdiArea);
}

void TMainForm::CreateMSheetMMenuClick() {
  // Creates a sheet only when none is open. Otherwise the existing sheet is just restored below if
  // it was minimized.
  if (!ChildFormCreated(kMeritSheetForm) && hooks_.CreateMeritSheet)
    hooks_.CreateMeritSheet(MdiArea);
  RestoreIfMinimized(ChildWindow(kMeritSheetForm));
}

void TMainForm::NewMSheetMMenuClick() {
  if (hooks_.NewMeritSheet) hooks_.NewMeritSheet(MdiArea);
}

void TMainForm::CloseMSheetMMenuClick() {
  if (ChildFormCreated(kMeritSheetForm) && hooks_.CloseMeritSheet) hooks_.CloseMeritSheet(MdiArea);
}

void TMainForm::EditTemplate(const char* baseName) {
  // The template path is patterns folder / baseName + ".rtf". Whatever OpenInEditor returns is
  // handed to ShowNotice.
  ShowNotice(OpenInEditor(run_.Paths.PatternsDir / (std::string(baseName) + ".rtf"),
                          run_.Paths.EditorIniFile));
}

void TMainForm::EditEditorsMMenuClick() {
  if (hooks_.EditEditors) hooks_.EditEditors(this);
}

// Only the table and sheet windows are returned to normal size; other child windows keep their
// state.
void TMainForm::BothChildrenNormal() {
  for (QMdiSubWindow* window : MdiArea->subWindowList())
    if (window->widget() && (window->widget()->objectName() == kMeritSheetForm ||
                             window->widget()->objectName() == kTableForm))
      if (window->isMinimized() || window->isMaximized()) window->showNormal();
}

void TMainForm::CascadeMMenuClick() {
  BothChildrenNormal();
  // The active window ends on top; each keeps at least the size its own
  // controls need, where the toolkit's cascade would shrink it to a strip.
  QList<QMdiSubWindow*> windows;
  // Windows are gathered bottom to top and raised in that order, so the window that was on top
  // ends on top again and becomes active. Hidden and minimized windows are left out.
  for (QMdiSubWindow* window : MdiArea->subWindowList(QMdiArea::StackingOrder))
    if (window->isVisible() && !window->isMinimized()) windows << window;
  if (windows.isEmpty()) return;
  std::vector<TFormSize> minimums;
  for (const QMdiSubWindow* window : windows) {
    const QSize least = window->minimumSize().expandedTo(window->minimumSizeHint());
    minimums.push_back({least.width(), least.height()});
  }
  const QRect area = MdiArea->viewport()->rect();
  // Each window is offset from the previous one by the title bar height plus 4 pixels.
  const int step =
      windows.front()->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, windows.front()) +
      4;
  const std::vector<TFormBounds> bounds = CascadeBounds(
      {area.x(), area.y(), area.width(), area.height()}, int(windows.size()), minimums, step);
  for (int i = 0; i < int(windows.size()); ++i) {
    const TFormBounds& b = bounds[size_t(i)];
    // bounds is indexed once per window, so the code relies on CascadeBounds returning one entry
    // for each window counted.
    windows[i]->setGeometry(b.Left, b.Top, b.Width, b.Height);
    windows[i]->raise();
  }
  MdiArea->setActiveSubWindow(windows.back());
}

void TMainForm::Tile(bool horizontal) {
  BothChildrenNormal();
  QList<QMdiSubWindow*> windows;
  for (QMdiSubWindow* window : MdiArea->subWindowList(QMdiArea::CreationOrder))
    if (window->isVisible() && !window->isMinimized()) windows << window;
  if (windows.isEmpty()) return;
  const QRect area = MdiArea->viewport()->rect();
  const int n = int(windows.size());
  for (int i = 0; i < n; ++i) {
    // Horizontal tiling stacks full-width windows one above another;
    // vertical tiling puts full-height windows side by side.
    QRect bounds;
    if (horizontal) {
      // Each edge is computed from the full span with integer division, so the pieces cover the
      // area with no gap. A height of 100 shared by 3 windows gives tops 0, 33, 66 and heights 33,
      // 33, 34.
      const int top = area.top() + area.height() * i / n;
      const int bottom = area.top() + area.height() * (i + 1) / n;
      bounds = QRect(area.left(), top, area.width(), bottom - top);
    } else {
      const int left = area.left() + area.width() * i / n;
      const int right = area.left() + area.width() * (i + 1) / n;
      bounds = QRect(left, area.top(), right - left, area.height());
    }
    windows[i]->setGeometry(bounds);
  }
}

void TMainForm::HTileMMenuClick() { Tile(true); }

void TMainForm::VTileMMenuClick() { Tile(false); }

void TMainForm::NextMMenuClick() {
  // With more than two windows, Qt's own next-window order is used.
  if (MdiArea->subWindowList().size() > 2) {
    MdiArea->activateNextSubWindow();
    RestoreIfMinimized(MdiArea->activeSubWindow());
    return;
  }
  QMdiSubWindow* active = MdiArea->activeSubWindow();
  const bool tableActive =
      active && active->widget() && active->widget()->objectName() == kTableForm;
  // With two or fewer windows the code toggles by name: a table that is active hands over to the
  // sheet, and anything else hands over to the table. If that window is not open, the code falls
  // back to Qt's next window.
  QMdiSubWindow* next = ChildWindow(tableActive ? kMeritSheetForm : kTableForm);
  RestoreIfMinimized(next);
  // Restoring may itself activate a window; with two children the next one
  // is always the other, so it is activated by name.
  if (next) {
    MdiArea->setActiveSubWindow(next);
  } else {
    MdiArea->activateNextSubWindow();
  }
}

void TMainForm::OpenFileFromCommandLine(const std::filesystem::path& file) {
  const TMainFormHooks& hooks = hooks_;
  // Each recognised kind goes to its own hook and returns, doing nothing if that hook is unset.
  // Only an unknown kind reaches the error below.
  switch (FileKindOf(file)) {
    case TFileKind::Table:
      if (hooks.OpenTableFile) hooks.OpenTableFile(MdiArea, file);
      return;
    case TFileKind::Person:
      if (hooks.OpenPersonFile) hooks.OpenPersonFile(MdiArea, file);
      return;
    case TFileKind::Assessment:
      if (hooks.OpenAssessment) hooks.OpenAssessment(MdiArea, file);
      return;
    case TFileKind::Season:
      if (hooks.OpenSeason) hooks.OpenSeason(MdiArea, file);
      return;
    case TFileKind::Unknown:
      break;
  }
  ShowError(std::string("Файл не является таблицей качеств, файлом имён или файлом оценки: "_cp) +
                PathText(file),
            48);
}

void TMainForm::AboutMMenuClick() {
  // Made on first use: most runs never show it.
  if (!about_) about_ = std::make_unique<TAboutForm>(run_.Paths.DataDir, this);
  about_->SetDictionaryInstalled(run_.Morph.Installed());
  about_->exec();
}

void TMainForm::keyPressEvent(QKeyEvent* event) {
  // F1 and Ctrl+F1 not taken by a child window.
  if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
    // Triggering the menu actions keeps the key and the menu on one path. Only plain F1 and
    // Ctrl+F1 are taken; other modifiers, such as Shift+F1, pass to the base class.
    WhatItMMenu->trigger();
  } else if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::ControlModifier) {
    HelpContextMMenu->trigger();
  } else {
    QMainWindow::keyPressEvent(event);
  }
}

// ---- closing --------------------------------------------------------------

void TMainForm::closeEvent(QCloseEvent* event) {
  // Every child is asked first; nothing closes unless all agree. What the
  // children keep meanwhile is written with the main window's placement, or
  // at once when the run goes on.
  closing_ = true;
  // Children are asked in creation order. Widgets that are not TCloseQuery are not asked. The
  // first refusal stops the loop, leaves every window open, and flushes the placements gathered so
  // far.
  for (QMdiSubWindow* window : MdiArea->subWindowList(QMdiArea::CreationOrder)) {
    if (auto* query = dynamic_cast<TCloseQuery*>(window->widget()); query && !query->CloseQuery()) {
      closing_ = false;
      placements_.Flush();
      event->ignore();
      return;
    }
  }
  // Accepted only after every child agreed.
  event->accept();
  // The help viewer may still be open: the run ends with the main window.
  QCoreApplication::quit();
}

// ---- placement ------------------------------------------------------------

void TMainForm::NoteNormalBounds() {
  // Bounds are recorded only in the normal state. While the window is maximized or minimized,
  // normalBounds_ keeps the last normal geometry, which SavePlacement writes beside the current
  // one.
  if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
  normalBounds_ = QRect(pos(), size());
}

void TMainForm::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  NoteNormalBounds();
}

void TMainForm::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  NoteNormalBounds();
}

void TMainForm::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) NoteNormalBounds();
}

void TMainForm::RestorePlacement() {
  TFormPlacement p =
      RestoreFormPlacement(run_.Paths.FormsIniFile, kName, kDefaultWidth, kDefaultHeight);
  // Saved on a larger screen or a damaged file: the window comes back whole
  // on the screen, its size kept where it fits.
  SetGeometryInside(this, QRect(p.Left, p.Top, p.Width, p.Height));
  // The normal bounds are taken after the geometry is fitted and before the state is applied. A
  // window restored maximized therefore still has normal bounds to save later.
  normalBounds_ = QRect(pos(), size());
  if (p.WindowState == wsMaximized) {
    setWindowState(Qt::WindowMaximized);
  } else if (p.WindowState == wsMinimized) {
    setWindowState(Qt::WindowMinimized);
  }
}

void TMainForm::SavePlacement() {
  const Qt::WindowStates state = windowState();
  // Minimized is tested first, so a window minimized from maximized, which may carry both flags,
  // is saved as minimized.
  const int saved = state & Qt::WindowMinimized   ? wsMinimized
                    : state & Qt::WindowMaximized ? wsMaximized
                                                  : wsNormal;
  const TFormBounds normal{normalBounds_.x(), normalBounds_.y(), normalBounds_.width(),
                           normalBounds_.height()};
  // The current geometry and the remembered normal geometry are both passed, together with the
  // shared store that the destructor flushes.
  SaveFormPlacement(run_.Paths.FormsIniFile, kName,
                    {pos().x(), pos().y(), width(), height(), saved}, normal, &placements_);
}

}  // namespace kadrotch::ui
