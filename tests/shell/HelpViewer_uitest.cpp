/*
 * Drives THelpViewer through the program's help entry points ShowHelpTopic, ShowHelpFinder,
 * ShowHelpOnHelp and QuitHelp, after installing it with SetHelpEngine. The viewer gets the help
 * file path from a callback, and a later command reads the file again. A test therefore switches
 * files by assigning the fixture's `file`. Each command shows one page, whose kind and context
 * number PageKind and PageContext report. The finder's tabs are contents (0), index (1) and search
 * (2). Links, Back/Forward history, Escape and help asked from a message box are driven with QTest
 * key and mouse events or direct signal emission.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>
#include <cstdlib>

#include "shell/HelpViewer.h"
#include "shell/MessageBox.h"
#include "support/TestSupport.h"
#include "support/UiWait.h"

namespace kadrotch::ui {
namespace {

std::filesystem::path SampleFile() {
  const char* dir = std::getenv("KADROTCH_SOURCE_DIR");
  return std::filesystem::path(dir ? dir : ".") / "tests/shell/help-sample.hlp";
}

class HelpViewerTest : public testing::Test {
 protected:
  std::filesystem::path file = SampleFile();
  THelpViewer viewer{[this] { return file; }};
  // Initialised after `viewer`, because members are built in declaration order. The destructor
  // body runs before the members are destroyed, so the replaced engine is put back while `viewer`
  // still exists.
  THelpEngine* previous = SetHelpEngine(&viewer);
  ~HelpViewerTest() override { SetHelpEngine(previous); }

  // Plain text of the browser that shows every kind of page.
  QString Page() const { return viewer.TopicBrowser->toPlainText(); }
};

TEST_F(HelpViewerTest, TopicByNumberShowsItsTextAndLinksToExistingTopicsOnly) {
  ShowHelpTopic(100);
  EXPECT_TRUE(viewer.isVisible());
  EXPECT_EQ(viewer.PageKind(), THelpViewer::TopicPage);
  EXPECT_EQ(viewer.PageContext(), 100);
  EXPECT_TRUE(Page().contains("С чего начать?"));
  EXPECT_TRUE(Page().contains("Первая строка абзаца и его продолжение."));
  EXPECT_TRUE(viewer.windowTitle().contains("С чего начать?"));
  // Links are written into the HTML as topic:<number> URLs.
  const QString html = viewer.TopicBrowser->toHtml();
  EXPECT_TRUE(html.contains("topic:8"));
  EXPECT_FALSE(html.contains("topic:999"));  // a link to a topic the file lacks is left out
  // A topic opened by number shows no finder tabs.
  EXPECT_FALSE(viewer.FinderTabs->isVisible());
  ShowHelpTopic(0);
  EXPECT_TRUE(Page().contains("Невозможно создать каталог"));
}

TEST_F(HelpViewerTest, ProblemsWithTheFileGetTheViewersOwnPage) {
  test::TTempDir dir;
  test::WriteBytes(dir / "foreign.hlp", "not a help file\r\n");
  struct Case {
    std::filesystem::path file;
    int context;
    THelpViewer::TPageKind kind;
    const char* says;
  };
  // Each case gives the file, the requested number, the expected page kind and a piece of the page
  // text. An empty path gets the general missing-file page instead of a file name.
  const Case cases[] = {
      {SampleFile(), 555, THelpViewer::UnknownTopicPage, "нет статьи с номером 555"},
      {dir / "none.hlp", 100, THelpViewer::MissingFilePage, "none.hlp"},
      {dir / "foreign.hlp", 100, THelpViewer::ForeignFilePage, "foreign.hlp"},
      {{}, 100, THelpViewer::MissingFilePage, "Файл справки не найден"},
  };
  for (const Case& c : cases) {
    // Changes what the viewer's callback returns for the next command.
    file = c.file;
    ShowHelpTopic(c.context);
    EXPECT_TRUE(viewer.isVisible());
    EXPECT_EQ(viewer.PageKind(), c.kind) << c.says;
    EXPECT_TRUE(Page().contains(QString::fromUtf8(c.says))) << c.says;
    // Closing the viewer makes every case start from a hidden window.
    viewer.Quit();
    ShowHelpFinder();  // the finder of a file that cannot be read says so too
    // With a readable file the finder opens on the contents page. With a missing or foreign file
    // it shows the same problem page that a topic request got.
    EXPECT_EQ(viewer.PageKind(),
              c.kind == THelpViewer::UnknownTopicPage ? THelpViewer::ContentsPage : c.kind)
        << c.says;
  }
  // The built-in page needs no file.
  file = dir / "none.hlp";
  ShowHelpOnHelp();
  EXPECT_EQ(viewer.PageKind(), THelpViewer::OnHelpPage);
  EXPECT_TRUE(Page().contains("Как пользоваться справкой"));
  // A file that appears later is read on the next command.
  file = SampleFile();
  ShowHelpTopic(8);
  EXPECT_EQ(viewer.PageKind(), THelpViewer::TopicPage);
}

TEST_F(HelpViewerTest, FinderContentsOpenTopics) {
  ShowHelpFinder();
  EXPECT_TRUE(viewer.FinderTabs->isVisible());
  EXPECT_EQ(viewer.FinderTabs->currentIndex(), 0);
  EXPECT_EQ(viewer.PageKind(), THelpViewer::ContentsPage);
  EXPECT_TRUE(Page().contains("Введение к оглавлению."));
  QTreeWidget* tree = viewer.ContentsTree;
  // This matches the sample's two sections, read through THelpFile::Sections.
  ASSERT_EQ(tree->topLevelItemCount(), 3);  // the contents page and two sections
  QTreeWidgetItem* messages = tree->topLevelItem(2);
  // The second section lists topic 8 and then topic 0, so child 1 is topic 0.
  EXPECT_EQ(messages->text(0), "Сообщения");
  ASSERT_EQ(messages->childCount(), 2);
  tree->setCurrentItem(messages->child(1));
  // Return on the current tree item opens its topic.
  QTest::keyClick(tree, Qt::Key_Return);
  EXPECT_EQ(viewer.PageKind(), THelpViewer::TopicPage);
  EXPECT_EQ(viewer.PageContext(), 0);
}

TEST_F(HelpViewerTest, IndexTurnsToTheTypedWordAndOpensItsTopic) {
  ShowHelpFinder();
  viewer.FinderTabs->setCurrentIndex(1);
  ASSERT_EQ(viewer.IndexList->count(), 6);
  // A typed prefix selects the entry that starts with it, ignoring letter case; ёл finds Ёлка.
  test::TypeKeys(viewer.IndexEdit, "ёл");
  ASSERT_NE(viewer.IndexList->currentItem(), nullptr);
  EXPECT_EQ(viewer.IndexList->currentItem()->text(), "Ёлка");
  QTest::keyClick(viewer.IndexEdit, Qt::Key_Return);
  EXPECT_EQ(viewer.PageContext(), 100);
  viewer.IndexEdit->clear();
  test::TypeKeys(viewer.IndexEdit, "фа");
  EXPECT_EQ(viewer.IndexList->currentItem()->text(), "файл, нет доступа");
  QTest::keyClick(viewer.IndexEdit, Qt::Key_Return);
  EXPECT_EQ(viewer.PageContext(), 8);
}

TEST_F(HelpViewerTest, SearchListsMatchingTopicsBestFirst) {
  ShowHelpFinder();
  viewer.FinderTabs->setCurrentIndex(2);
  test::TypeKeys(viewer.SearchEdit, "файл");
  QTest::mouseClick(viewer.SearchBtn, Qt::LeftButton);
  // Same ranking as THelpFile::Search: topic 8 has the word in its title and comes first, topic 0
  // has it only in its text.
  ASSERT_EQ(viewer.SearchList->count(), 2);
  EXPECT_EQ(viewer.SearchList->item(0)->text(), "Нет доступа к файлу");
  EXPECT_EQ(viewer.SearchStatus->text(), "Найдено статей: 2");
  viewer.SearchList->setCurrentRow(1);
  QTest::keyClick(viewer.SearchList, Qt::Key_Return);
  EXPECT_EQ(viewer.PageContext(), 0);
  viewer.SearchEdit->clear();
  test::TypeKeys(viewer.SearchEdit, "нигдененайдётся");
  // Return in the edit box starts a search just like the button.
  QTest::keyClick(viewer.SearchEdit, Qt::Key_Return);
  EXPECT_EQ(viewer.SearchList->count(), 0);
  EXPECT_EQ(viewer.SearchStatus->text(), "Ничего не найдено.");
}

TEST_F(HelpViewerTest, LinksAndHistoryMoveBetweenPages) {
  ShowHelpTopic(100);
  EXPECT_FALSE(viewer.BackBtn->isEnabled());
  // The signal is emitted directly, as a click on the link would emit it. Only topic: URLs move
  // the viewer.
  emit viewer.TopicBrowser->anchorClicked(QUrl("topic:8"));
  EXPECT_EQ(viewer.PageContext(), 8);
  emit viewer.TopicBrowser->anchorClicked(QUrl("file:///etc/passwd"));  // not followed
  EXPECT_EQ(viewer.PageContext(), 8);
  // Back returns to 100 and enables Forward. Forward then reaches the end of the history and is
  // disabled again.
  QTest::mouseClick(viewer.BackBtn, Qt::LeftButton);
  EXPECT_EQ(viewer.PageContext(), 100);
  EXPECT_TRUE(viewer.ForwardBtn->isEnabled());
  QTest::mouseClick(viewer.ForwardBtn, Qt::LeftButton);
  EXPECT_EQ(viewer.PageContext(), 8);
  EXPECT_FALSE(viewer.ForwardBtn->isEnabled());
}

TEST_F(HelpViewerTest, EscapeAndQuitCloseTheViewer) {
  ShowHelpTopic(100);
  // Escape hides the window, and the next ShowHelpTopic shows it again.
  QTest::keyClick(&viewer, Qt::Key_Escape);
  EXPECT_FALSE(viewer.isVisible());
  ShowHelpTopic(8);
  EXPECT_TRUE(viewer.isVisible());
  QuitHelp();
  EXPECT_FALSE(viewer.isVisible());
}

TEST_F(HelpViewerTest, HelpFromAMessageBoxIsUsableAndOutlivesTheBox) {
  TMessageBoxForm box;
  TMessagePresenter* previousBox = SetMessagePresenter(&box);
  bool viewerShown = false, ridesOnBox = false, boxOpen = false;
  bool answer = false;
  // WithModal runs AskQuestion, a modal question with help context 8, and calls the second lambda
  // while that box is open.
  EXPECT_TRUE(test::WithModal(
      "BoxForm", [&] { answer = AskQuestion("q", 8); },
      [&](QWidget*) {
        // F1 on the box's OK button asks for the box's help topic, number 8.
        QTest::keyClick(box.OkBtn, Qt::Key_F1);
        viewerShown = viewer.isVisible();
        ridesOnBox = viewer.parentWidget() == &box;  // not blocked by the modal box
        boxOpen = box.isVisible();
        // Clicking OK ends the modal loop, so AskQuestion returns true.
        box.OkBtn->click();
      }));
  EXPECT_TRUE(answer);
  SetMessagePresenter(previousBox);
  EXPECT_TRUE(viewerShown);
  EXPECT_TRUE(ridesOnBox);
  EXPECT_TRUE(boxOpen);
  EXPECT_EQ(viewer.PageContext(), 8);
  EXPECT_TRUE(viewer.isVisible());  // still open after the box closed
  // Once the box is gone, the viewer has no parent and is a window of its own, which is why it
  // stays open.
  EXPECT_EQ(viewer.parentWidget(), nullptr);
  EXPECT_TRUE(viewer.isWindow());
}

}  // namespace
}  // namespace kadrotch::ui
