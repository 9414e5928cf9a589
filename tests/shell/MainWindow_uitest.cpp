/*
 * Drives the main window TMainForm in Qt UI tests. SetUp gives each test a fresh temporary data
 * folder and application state, and Start then builds the form from the fixture's hooks.
 * RegisterFakeCommands replaces those hooks with lambdas that only append a label to calls, so a
 * test can see which commands ran and in what order. Child windows are TChild widgets added to the
 * form's MdiArea under the real form names. Menus are glanced before their items' enabled state is
 * read. Help requests land in TFakeHelp and message boxes in TFakeMessages. Several tests destroy
 * one form and start another to check the placement written to the forms ini file.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QTest>
#include <cstdlib>
#include <fstream>

#include "report/Editor.h"
#include "russian/Cp1251.h"
#include "shell/AboutBox.h"
#include "shell/AppState.h"
#include "shell/FakeHelp.h"
#include "shell/MainWindow.h"
#include "support/FakeMessages.h"
#include "support/TestSupport.h"
#include "support/UiWait.h"

namespace kadrotch::ui {
namespace {

namespace fs = std::filesystem;

// When KADROTCH_SOURCE_DIR is set, the table is found under that source tree; otherwise the path
// is relative to the working directory.
fs::path ShippedMainTable() {
  const char* dir = std::getenv("KADROTCH_SOURCE_DIR");
  return fs::path(dir ? dir : ".") / "data/tree/DATA/DEFWQ.KDR";
}

// A child window that refuses or allows the end of the run.
class TChild : public QWidget, public TCloseQuery {
 public:
  // The object name is what ChildFormCreated and ChildForm match, so tests pass the real form
  // names such as "PersonalsTableForm".
  explicit TChild(const QString& name) { setObjectName(name); }
  // Counts every question and answers with allow; the exit test sets allow to false to make this
  // child refuse.
  bool CloseQuery() override {
    ++asked;
    return allow;
  }
  bool allow = true;
  int asked = 0;
};

class MainFormTest : public testing::Test {
 protected:
  // The patterns folder is made before InitApplicationState, and no main table is put in DATA, so
  // the state falls back to the built-in table; the cleared boxes keep one test's messages out of
  // the next.
  void SetUp() override {
    fs::create_directories(dir / "DATA/PATTERNS/KADROTCH");
    InitApplicationState(test::TestRun(), dir.path());  // no main table: the fallback table
    messages.boxes.clear();
  }
  // Destroying the form writes its placement, as the placement tests show, so it happens here
  // while the temporary folder still exists.
  void TearDown() override { form.reset(); }

  // A new call replaces and destroys any earlier form. The form receives hooks when it is built,
  // so tests call RegisterFakeCommands before Start.
  TMainForm& Start() {
    form = std::make_unique<TMainForm>(test::TestRun(), hooks);
    return *form;
  }
  // Registers stand-ins for the commands of windows built elsewhere.
  void RegisterFakeCommands() {
    // Besides recording its call, this hook adds a real child named MeritSheetForm, so after
    // "create sheet" the form finds a sheet and the compose test sees Create disabled and Close
    // enabled.
    hooks.CreateMeritSheet = [this](QMdiArea* frame) {
      AddChild(frame, "MeritSheetForm");
      calls.push_back("create sheet");
    };
    hooks.CloseMeritSheet = [this](QMdiArea*) { calls.push_back("close sheet"); };
    hooks.MainTableOpen = [this](QMdiArea*) { calls.push_back("main table"); };
    hooks.ReadTable = [this](QMdiArea*) { calls.push_back("read table"); };
    hooks.SaveTableAs = [this](QMdiArea*) { calls.push_back("save as"); };
    hooks.SaveTableAsMain = [this](QMdiArea*) { calls.push_back("save main"); };
    hooks.CloseTable = [this](QMdiArea*) { calls.push_back("close table"); };
  }
  // WA_DeleteOnClose makes a closed subwindow free itself and its child, which is why
  // ChildFormCreated turns false after a close. The fixed 200 by 150 size gives tiling and
  // cascading something to move.
  static TChild* AddChild(QMdiArea* frame, const char* name) {
    auto* child = new TChild(QString::fromLatin1(name));
    QMdiSubWindow* window = frame->addSubWindow(child);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->resize(200, 150);
    window->show();
    return child;
  }
  TChild* AddChild(const char* name) { return AddChild(form->MdiArea, name); }
  // Opens a menu and closes it again, as a user glancing at it would.
  static void Glance(QMenu* menu) {
    menu->popup(QPoint(0, 0));
    menu->hide();
  }
  // The init folder is created first because this runs before Start, and the first-start test
  // shows that Start is what makes that folder.
  void WriteFormsIni(const std::string& text) {
    fs::create_directories(test::TestRun().Paths.InitDir);
    test::WriteBytes(test::TestRun().Paths.FormsIniFile, text);
  }

  test::TTempDir dir;
  test::TFakeMessages messages;
  test::TFakeHelp help;
  TMainFormHooks hooks;
  std::unique_ptr<TMainForm> form;
  std::vector<std::string> calls;
};

// Looks up each action by object name and compares its caption, then checks the two help
// shortcuts, the bold default items and the order of the menu bar.
TEST_F(MainFormTest, MenuHasTheCaptionsShortcutsAndDefaultItems) {
  Start();
  struct Item {
    const char* name;
    const char* caption;
  };
  const Item items[] = {
      {"FileMMenu", "&Файл"},
      {"ExitMMenu", "В&ыход"},
      {"CathegoryMMenu", "&Категории персонала"},
      {"MainTableOpenMMenu", "&Открыть главную таблицу"},
      {"ReadTableMMenu", "&Читать таблицу из файла"},
      {"SaveMMenu", "&Сохранить таблицу"},
      {"SaveAsMMenu", "в файле"},
      {"SaveTableMMenu", "как &Главную"},
      {"ClosePersonalsMenu", "&Закрыть"},
      {"MeritSheetMMenu", "&Оценочный лист"},
      {"CreateMSheetMMenu", "&Составить"},
      {"CloseMSheetMMenu", "&Закрыть"},
      {"MakeUserDocumentMMenu", "&Документы и справки"},
      {"N2", "&Редактировать"},
      {"EditPatternsMMenu", "&Шаблоны"},
      {"EmptyReviewEditMMenu", "Отзыв"},
      {"RecReviewEditMMenu", "Отзыв + рекомендации"},
      {"UchReviewEditMMenu", "Отзыв + участие"},
      {"FullReviewEditMMenu", "Полный отзыв"},
      {"EmptyEvListEditMMenu", "Оценочный лист"},
      {"RecEvListEditMMenu", "Оцен. лист + рекомендации"},
      {"UchEvListEditMMenu", "Оцен. лист + участие"},
      {"FullEvListEditMMenu", "Полный оценочный лист"},
      {"EditUserPatternsMMenu", "Документы и справки"},
      {"EditEditorsMMenu", "&Связи"},
      {"WindowMMenu", "Ок&на"},
      {"CascadeMMenu", "&Каскадом"},
      {"HTileMMenu", "&Черепицей"},
      {"VTileMMenu", "&Мозаикой"},
      {"NextMMenu", "&Следующее"},
      {"HelpMMenu", "&? "},
      {"HelpContextMMenu", "По&иск по контексту"},
      {"WhatItMMenu", "С &чего начать?"},
      {"PersCatHelpMMenu", "Окно \"&Категории персонала\""},
      {"MeritSheetHelpMMenu", "Окно \"&Оценочный лист\""},
      {"UserDocumentsHelpMMenu", "Окно \"&Документы и справки\""},
      {"EditorHelpMMenu", "&Настройка связей"},
      {"AboutMMenu", "О &программе"},
      {"HelpForHelpMMenu", "О &справочной системе"},
  };
  for (const Item& item : items) {
    auto* action = form->findChild<QAction*>(item.name);
    // ASSERT stops at a missing action, so the caption check never uses a null pointer.
    ASSERT_NE(action, nullptr) << item.name;
    EXPECT_EQ(action->text(), QString::fromUtf8(item.caption)) << item.name;
  }
  EXPECT_EQ(form->objectName(), "MainForm");
  EXPECT_EQ(form->windowTitle(), "Характерист");
  EXPECT_EQ(form->HelpContextMMenu->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F1));
  EXPECT_EQ(form->WhatItMMenu->shortcut(), QKeySequence(Qt::Key_F1));
  // Compose, and the sheet menu that holds it, are drawn bold as the default command; Close is
  // not.
  EXPECT_TRUE(form->CreateMSheetMMenu->font().bold());
  EXPECT_TRUE(form->MeritSheetMMenu->menuAction()->font().bold());
  EXPECT_FALSE(form->CloseMSheetMMenu->font().bold());
  // The top-level menus, left to right.
  QStringList top;
  for (QAction* action : form->menuBar()->actions()) top << action->objectName();
  EXPECT_EQ(top, QStringList({"FileMMenu", "CathegoryMMenu", "MeritSheetMMenu",
                              "MakeUserDocumentMMenu", "N2", "WindowMMenu", "HelpMMenu"}));
}

TEST_F(MainFormTest, ComposeNeedsATableReadFromAFile) {
  RegisterFakeCommands();
  // The fallback table has an empty title, and while it is loaded both sheet items stay disabled.
  ASSERT_TRUE(test::TestRun().Table.TableTitle().empty());  // the fallback table
  Start();
  Glance(form->MeritSheetMMenu);
  EXPECT_FALSE(form->CreateMSheetMMenu->isEnabled());
  EXPECT_FALSE(form->CloseMSheetMMenu->isEnabled());

  const fs::path table = dir / "DATA/DEFWQ.KDR";
  // Copies the shipped main table into the test data folder and reads it into the shared table.
  // After that, Compose is enabled.
  fs::copy_file(ShippedMainTable(), table);
  ASSERT_TRUE(test::TestRun().Table.ReadFile(table).Ok());
  Glance(form->MeritSheetMMenu);
  EXPECT_TRUE(form->CreateMSheetMMenu->isEnabled());
  EXPECT_FALSE(form->CloseMSheetMMenu->isEnabled());

  form->CreateMSheetMMenu->trigger();
  EXPECT_TRUE(form->ChildFormCreated("MeritSheetForm"));
  form->ChildForm("MeritSheetForm")->parentWidget()->showMinimized();
  Glance(form->MeritSheetMMenu);  // minimised or not, the sheet exists
  EXPECT_FALSE(form->CreateMSheetMMenu->isEnabled());
  EXPECT_TRUE(form->CloseMSheetMMenu->isEnabled());
  // The recorded calls show that each trigger ran its hook exactly once, in order.
  form->CloseMSheetMMenu->trigger();
  EXPECT_EQ(calls, (std::vector<std::string>{"create sheet", "close sheet"}));
}

TEST_F(MainFormTest, TableItemsFollowTheTableWindow) {
  RegisterFakeCommands();
  Start();
  Glance(form->CathegoryMMenu);
  EXPECT_FALSE(form->SaveMMenu->menuAction()->isEnabled());
  EXPECT_FALSE(form->ClosePersonalsMenu->isEnabled());
  EXPECT_TRUE(form->MainTableOpenMMenu->isEnabled());
  EXPECT_TRUE(form->ReadTableMMenu->isEnabled());
  // With no PersonalsTableForm child, the form does not pass the trigger on to SaveTableAsMain, so
  // calls stays empty.
  form->SaveTableMMenu->trigger();  // no table window: nothing happens
  EXPECT_TRUE(calls.empty());

  // A child with the table form's name is enough to enable the save submenu and the close item.
  AddChild("PersonalsTableForm");
  Glance(form->CathegoryMMenu);
  EXPECT_TRUE(form->SaveMMenu->menuAction()->isEnabled());
  EXPECT_TRUE(form->ClosePersonalsMenu->isEnabled());
  // Each of the five items reaches its own hook, in the order triggered.
  for (QAction* action : {form->MainTableOpenMMenu, form->ReadTableMMenu, form->SaveAsMMenu,
                          form->SaveTableMMenu, form->ClosePersonalsMenu})
    action->trigger();
  EXPECT_EQ(calls, (std::vector<std::string>{"main table", "read table", "save as", "save main",
                                             "close table"}));
}

// No hooks are registered here. Items backed by a hook stay disabled, Compose included, even with
// a table read and every menu glanced.
TEST_F(MainFormTest, CommandsWithoutTheirWindowsStayDisabled) {
  Start();
  for (QMenu* menu : {form->CathegoryMMenu, form->MeritSheetMMenu, form->N2}) Glance(menu);
  fs::copy_file(ShippedMainTable(), dir / "DATA/DEFWQ.KDR");
  ASSERT_TRUE(test::TestRun().Table.ReadFile(dir / "DATA/DEFWQ.KDR").Ok());
  Glance(form->MeritSheetMMenu);
  for (QAction* action : {form->MainTableOpenMMenu, form->ReadTableMMenu, form->CreateMSheetMMenu,
                          form->EditEditorsMMenu})
    EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
}

TEST_F(MainFormTest, WindowItemsNeedBothChildrenAndArrangeThem) {
  Start();
  form->resize(630, 460);
  form->show();
  // Counts the four arrangement items left enabled after a glance. With no child or one child the
  // count is 0; with two it is 4.
  auto windowItems = [&] {
    Glance(form->WindowMMenu);
    int enabled = 0;
    for (QAction* action :
         {form->CascadeMMenu, form->HTileMMenu, form->VTileMMenu, form->NextMMenu})
      enabled += action->isEnabled();
    return enabled;
  };
  EXPECT_EQ(windowItems(), 0);
  TChild* table = AddChild("PersonalsTableForm");
  EXPECT_EQ(windowItems(), 0);
  TChild* sheet = AddChild("MeritSheetForm");
  EXPECT_EQ(windowItems(), 4);

  QMdiSubWindow* tableWindow = qobject_cast<QMdiSubWindow*>(table->parentWidget());
  QMdiSubWindow* sheetWindow = qobject_cast<QMdiSubWindow*>(sheet->parentWidget());
  // The viewport rectangle is the area that tiling fills, so the tiled sizes are compared with its
  // width and height.
  const QRect area = form->MdiArea->viewport()->rect();
  // The sheet is minimised before tiling to show that tiling restores a minimised window.
  sheetWindow->showMinimized();
  form->HTileMMenu->trigger();  // stacked, full width
  EXPECT_FALSE(sheetWindow->isMinimized());
  EXPECT_EQ(tableWindow->width(), area.width());
  EXPECT_EQ(sheetWindow->width(), area.width());
  // The two heights add up exactly to the area's height, with no gap or overlap.
  EXPECT_EQ(tableWindow->height() + sheetWindow->height(), area.height());
  EXPECT_NE(tableWindow->y(), sheetWindow->y());
  form->VTileMMenu->trigger();  // side by side, full height
  EXPECT_EQ(tableWindow->height(), area.height());
  EXPECT_EQ(tableWindow->width() + sheetWindow->width(), area.width());
  EXPECT_NE(tableWindow->x(), sheetWindow->x());
  // Cascade must also bring a maximised window back to normal size.
  tableWindow->showMaximized();
  form->CascadeMMenu->trigger();
  EXPECT_FALSE(tableWindow->isMaximized());
  EXPECT_NE(tableWindow->pos(), sheetWindow->pos());

  form->MdiArea->setActiveSubWindow(tableWindow);
  sheetWindow->showMinimized();
  // The table is activated again after minimising the sheet, so Next starts from the table
  // whatever the minimise did to activation.
  form->MdiArea->setActiveSubWindow(tableWindow);
  form->NextMMenu->trigger();
  EXPECT_EQ(form->MdiArea->activeSubWindow(), sheetWindow);
  EXPECT_FALSE(sheetWindow->isMinimized());

  sheetWindow->close();  // a child that closes frees itself
  EXPECT_FALSE(form->ChildFormCreated("MeritSheetForm"));
  // With only the table left, every arrangement item turns off again.
  EXPECT_EQ(windowItems(), 0);
}

// «Окна» names every open window, the active one checked; an item brings
// its window up, a minimised one restored.
TEST_F(MainFormTest, WindowMenuListsTheOpenWindowsAndBringsOneUp) {
  Start();
  form->resize(630, 460);
  form->show();
  // Walks WindowListMMenu1, 2 and so on until the first missing name, so a gap in the numbering
  // would cut the list short. A checked item is prefixed with "*".
  const auto listed = [&] {
    Glance(form->WindowMMenu);
    QStringList items;
    for (int i = 1; QAction* item = form->WindowMMenu->findChild<QAction*>(
                        QStringLiteral("WindowListMMenu%1").arg(i));
         ++i)
      items << (item->isChecked() ? QStringLiteral("*") : QString()) + item->text();
    return items;
  };
  EXPECT_EQ(listed(), QStringList());
  TChild* table = AddChild("PersonalsTableForm");
  // The "&" in this title appears as "&&" in the item text, because Qt shows "&&" as a literal
  // ampersand rather than a mnemonic.
  table->setWindowTitle(QStringLiteral("Категории & должности"));
  TChild* season = AddChild("SeasonForm");
  season->setWindowTitle(QStringLiteral("Аттестация"));
  auto* seasonWindow = qobject_cast<QMdiSubWindow*>(season->parentWidget());
  form->MdiArea->setActiveSubWindow(seasonWindow);
  // Items are numbered &1, &2 in the order the windows were added, and only the active window's
  // item is checked.
  EXPECT_EQ(listed(), QStringList({"&1 Категории && должности", "*&2 Аттестация"}));

  seasonWindow->showMinimized();
  form->MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(table->parentWidget()));
  EXPECT_EQ(listed(), QStringList({"*&1 Категории && должности", "&2 Аттестация"}));
  // Triggering the second item activates the minimised season window and restores it.
  form->WindowMMenu->findChild<QAction*>(QStringLiteral("WindowListMMenu2"))->trigger();
  EXPECT_EQ(form->MdiArea->activeSubWindow(), seasonWindow);
  EXPECT_FALSE(seasonWindow->isMinimized());

  seasonWindow->close();
  // Closing a window drops its item and leaves the numbering from 1 unbroken.
  EXPECT_EQ(listed(), QStringList({"*&1 Категории && должности"}));
}

// Both children exist and every menu has been glanced, yet these three items must stay disabled.
TEST_F(MainFormTest, UserDocumentItemsAreAlwaysDisabled) {
  RegisterFakeCommands();
  Start();
  AddChild("PersonalsTableForm");
  AddChild("MeritSheetForm");
  for (QMenu* menu : {form->CathegoryMMenu, form->MeritSheetMMenu, form->N2,
                      form->EditPatternsMMenu, form->WindowMMenu, form->HelpMMenu})
    Glance(menu);
  for (QAction* action :
       {form->MakeUserDocumentMMenu, form->EditUserPatternsMMenu, form->UserDocumentsHelpMMenu})
    EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
}

// The match is case-sensitive and covers the whole name, so a lowercase or shortened name is not
// found; ChildForm returns null for a form that is absent.
TEST_F(MainFormTest, ChildFormCreatedComparesNamesExactly) {
  Start();
  AddChild("PersonalsTableForm");
  EXPECT_TRUE(form->ChildFormCreated("PersonalsTableForm"));
  EXPECT_FALSE(form->ChildFormCreated("personalstableform"));
  EXPECT_FALSE(form->ChildFormCreated("PersonalsTable"));
  EXPECT_EQ(form->ChildForm("MeritSheetForm"), nullptr);
}

TEST_F(MainFormTest, HelpItemsAndKeysReachTheirTopics) {
  Start();
  // The form must be the active window before the key clicks can reach its F1 and Ctrl+F1
  // shortcuts.
  ASSERT_TRUE(test::ActivateNow(form.get()));
  QTest::keyClick(form.get(), Qt::Key_F1);
  QTest::keyClick(form.get(), Qt::Key_F1, Qt::ControlModifier);
  for (QAction* action : {form->PersCatHelpMMenu, form->MeritSheetHelpMMenu, form->EditorHelpMMenu,
                          form->HelpForHelpMMenu, form->WhatItMMenu})
    action->trigger();
  // F1 gives topic 100 and Ctrl+F1 gives finder. The five items then give 102, 104, 101, onhelp
  // and topic 100, the last matching plain F1.
  EXPECT_EQ(help.commands,
            (std::vector<std::string>{"topic 100", "finder", "topic 102", "topic 104", "topic 101",
                                      "onhelp", "topic 100"}));

  // Inside a child window with its own F1 the child's topic wins; inside one
  // without, F1 is the main window's.
  help.commands.clear();
  TChild* own = AddChild("PersonalsTableForm");
  auto* ownEdit = new QLineEdit(own);
  auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F1), own);
  // WidgetWithChildrenShortcut makes the child's F1 fire only while focus is inside that child,
  // which lets it take priority over the main window's F1.
  shortcut->setContext(Qt::WidgetWithChildrenShortcut);
  QObject::connect(shortcut, &QShortcut::activated, [] { ShowHelpTopic(102); });
  TChild* plain = AddChild("MeritSheetForm");
  auto* plainEdit = new QLineEdit(plain);
  for (QLineEdit* edit : {ownEdit, plainEdit}) {
    edit->show();
    // Each edit's parent is its TChild, and the TChild's parent is the QMdiSubWindow that must be
    // active.
    form->MdiArea->setActiveSubWindow(
        qobject_cast<QMdiSubWindow*>(edit->parentWidget()->parentWidget()));
    ASSERT_TRUE(test::GiveFocus(edit, Qt::OtherFocusReason));
    QTest::keyClick(edit, Qt::Key_F1);
  }
  // F1 from the edit in the child with its own shortcut gives 102. F1 from the edit in the plain
  // child falls through to the main window's 100.
  EXPECT_EQ(help.commands, (std::vector<std::string>{"topic 102", "topic 100"}));
}

TEST_F(MainFormTest, TemplateItemsOpenTheirTemplateInTheEditor) {
  std::vector<fs::path> opened;
  // The recorder takes the place of launching the editor and reports Started, so no message box is
  // expected. The previous starter is restored right after the triggers.
  TProgramStarter previous = SetProgramStarter([&](const fs::path&, const fs::path& file) {
    opened.push_back(file);
    return TStartResult::Started;
  });
  Start();
  form->findChild<QAction*>("UchReviewEditMMenu")->trigger();
  form->findChild<QAction*>("FullEvListEditMMenu")->trigger();
  form->findChild<QAction*>("EmptyReviewEditMMenu")->trigger();
  SetProgramStarter(previous);
  // Review with participation maps to o_uch.rtf, the full evaluation list to lst_full.rtf, and the
  // empty review to o.rtf, all in PatternsDir.
  EXPECT_EQ(opened, (std::vector<fs::path>{test::TestRun().Paths.PatternsDir / "o_uch.rtf",
                                           test::TestRun().Paths.PatternsDir / "lst_full.rtf",
                                           test::TestRun().Paths.PatternsDir / "o.rtf"}));
  EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(MainFormTest, AboutItemShowsTheAboutBox) {
  Start();
  QString version, folder;
  // While the modal "AboutForm" is open, WithModal hands it over so the labels can be read before
  // it is rejected.
  EXPECT_TRUE(test::WithModal(
      "AboutForm", [&] { form->AboutMMenu->trigger(); },
      [&](QWidget* modal) {
        auto* about = qobject_cast<TAboutForm*>(modal);
        ASSERT_NE(about, nullptr);
        version = about->VersionLabel->text();
        folder = about->DataFolderLabel->text();
        about->reject();
      }));
  // The folder label ends with DataDir, converted with QFile::decodeName as a file path would be.
  EXPECT_TRUE(folder.endsWith(QFile::decodeName(test::TestRun().Paths.DataDir.c_str())));
  EXPECT_EQ(version, "Версия 1.1.0.2");
}

TEST_F(MainFormTest, ExitAsksEveryChildAndARefusalKeepsEverything) {
  Start();
  form->show();
  TChild* table = AddChild("PersonalsTableForm");
  TChild* sheet = AddChild("MeritSheetForm");
  table->allow = false;
  // The table refuses, so the form stays visible and the sheet remains open.
  form->ExitMMenu->trigger();
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(form->ChildFormCreated("PersonalsTableForm"));
  EXPECT_TRUE(form->ChildFormCreated("MeritSheetForm"));  // not closed behind the refusal
  EXPECT_EQ(table->asked, 1);
  table->allow = true;
  // The sheet has been asked only once over both exit attempts, and the second attempt closes the
  // form.
  form->ExitMMenu->trigger();
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(sheet->asked, 1);
}

// None of the listed folders exists before Start, and Start makes each of them without a message
// or a request to end the run.
TEST_F(MainFormTest, FirstStartCreatesTheFoldersQuietly) {
  Start();
  EXPECT_FALSE(form->TerminateRequested());
  EXPECT_TRUE(messages.boxes.empty());
  for (const fs::path& folder :
       {test::TestRun().Paths.InitDir, test::TestRun().Paths.TablesDir,
        test::TestRun().Paths.PatternsDir, test::TestRun().Paths.UserDocsDir,
        test::TestRun().Paths.BossesDir, test::TestRun().Paths.WorkersDir,
        test::TestRun().Paths.ReportsDir})
    EXPECT_TRUE(fs::is_directory(folder)) << folder;
}

TEST_F(MainFormTest, AFolderThatCannotBeMadeEndsTheRunWithoutTouchingFormsIni) {
  // Files placed where DATA/TABLES and INIT should go make both folders impossible to create.
  test::WriteBytes(dir / "DATA/TABLES", "a file in the folder's place");
  test::WriteBytes(dir / "INIT", "and another");
  Start();
  EXPECT_TRUE(form->TerminateRequested());
  ASSERT_EQ(messages.boxes.size(), 2u);  // one message per folder, in creation order
  EXPECT_EQ(messages.boxes[0].text,
            std::string("Невозможно создать каталог: "_cp) + (dir / "INIT").string());
  EXPECT_EQ(messages.boxes[1].helpContext, 0);
  // Destroying the form must add no further box, even though the forms ini would have to go into
  // INIT, which is a file.
  form.reset();
  EXPECT_EQ(messages.boxes.size(), 2u);  // no write error for the placement
}

// ---- placement -----------------------------------------------------------

TEST_F(MainFormTest, WithoutOrWithDamagedFormsIniTheDefaultsApply) {
  // The empty entry writes nothing, so it tests a missing file. The other two give unreadable
  // numbers, a negative width, a huge height, an unknown state and text with no sections. Every
  // case must give position 0,0, size 630 by 460 and the normal state.
  const std::string files[] = {
      "",
      "[MainForm]\r\nLeft=abc\r\nTop=\r\nWidth=-5\r\nHeight=99999999\r\nWindowState=7\r\n",
      "garbage \x01\x02 [[[ no sections\r\n=\r\n",
  };
  for (const std::string& text : files) {
    if (!text.empty()) WriteFormsIni(text);
    Start();
    EXPECT_EQ(form->pos(), QPoint(0, 0)) << text;
    EXPECT_EQ(form->size(), QSize(630, 460)) << text;
    EXPECT_EQ(form->windowState(), Qt::WindowNoState) << text;
    form.reset();
  }
}

TEST_F(MainFormTest, APlacementOffTheScreenComesBackWhole) {
  // The available geometry of the primary screen is the area the restored window must fit into.
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const std::string files[] = {
      "[MainForm]\r\nLeft=900000\r\nTop=-900000\r\n",
      "[MainForm]\r\nLeft=-5000\r\nTop=4000\r\nWidth=500\r\nHeight=300\r\n",
      // Saved on a larger screen: the right part hung off this one.
      "[MainForm]\r\nLeft=" + std::to_string(screen.right() - 100) +
          "\r\nTop=10\r\nWidth=500\r\nHeight=300\r\n",
  };
  for (const std::string& text : files) {
    WriteFormsIni(text);
    Start();
    // The whole frame must end up on the screen. The width check shows the window was moved rather
    // than shrunk: 500 when the file gives one, otherwise the default 630.
    EXPECT_TRUE(screen.contains(QRect(form->pos(), form->size()))) << text;
    EXPECT_EQ(form->width(), text.find("Width") == std::string::npos ? 630 : 500) << text;
    form.reset();
  }
}

TEST_F(MainFormTest, PlacementIsKeptAcrossRunsAndMaximisedComesBackMaximised) {
  Start();
  form->show();
  form->move(40, 30);
  form->resize(500, 350);
  // Destroying the form writes the position and size it had at that moment.
  form.reset();
  const std::string ini = test::ReadBytes(test::TestRun().Paths.FormsIniFile);
  EXPECT_NE(ini.find("Left=40"), std::string::npos) << ini;
  EXPECT_NE(ini.find("Width=500"), std::string::npos) << ini;

  Start();
  EXPECT_EQ(form->pos(), QPoint(40, 30));
  EXPECT_EQ(form->size(), QSize(500, 350));
  form->show();
  form->showMaximized();
  // A form destroyed while maximised saves WindowState=2, and the next form starts maximised.
  form.reset();
  EXPECT_NE(test::ReadBytes(test::TestRun().Paths.FormsIniFile).find("WindowState=2"),
            std::string::npos);

  Start();
  form->show();
  EXPECT_TRUE(form->isMaximized());
  // Leaving the maximised state restores the normal placement saved from the earlier run.
  form->showNormal();
  EXPECT_EQ(form->pos(), QPoint(40, 30));
  EXPECT_EQ(form->size(), QSize(500, 350));
}

}  // namespace
}  // namespace kadrotch::ui
