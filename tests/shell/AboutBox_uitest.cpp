/*
 * Drives the About box as a real modal dialog. Each show sets the version label again. Escape ends
 * exec with 2, while Enter and the OK button end it with 1. The data folder path is shown whole,
 * widening the box for a long path, and the dictionary line follows SetDictionaryInstalled. Every
 * check runs inside test::WithModal, whose second function sees the dialog while exec runs and
 * must close it so exec returns.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "shell/AboutBox.h"
#include "shell/AppState.h"
#include "support/UiWait.h"

namespace kadrotch::ui {
namespace {

TEST(AboutForm, EveryShowSetsTheVersionAndEscapeOrOkCloseIt) {
  // The path given here is what the data folder line shows.
  TAboutForm about("/tmp/DATA");
  EXPECT_EQ(about.objectName(), "AboutForm");
  EXPECT_EQ(about.windowTitle(), "О программе");
  // With a short path the box keeps its fixed 201 by 180 size.
  EXPECT_EQ(about.size(), QSize(201, 180));
  EXPECT_EQ(about.Label1->text() + about.Label2->text(), "Кадромер");
  EXPECT_FALSE(about.Label4->text().isEmpty());
  EXPECT_FALSE(about.Image->pixmap().isNull());
  struct Case {
    const char* how;
    std::function<void()> close;
    int result;
  };
  // Each case pairs a way of closing with the result exec must return: 2 for Escape, 1 for Enter
  // and for the «О&к» button.
  const Case cases[] = {
      {"Escape", [&] { QTest::keyClick(&about, Qt::Key_Escape); }, 2},
      {"Enter", [&] { QTest::keyClick(&about, Qt::Key_Return); }, 1},
      {"О&к", [&] { QTest::mouseClick(about.OkBtn, Qt::LeftButton); }, 1},
  };
  for (const Case& c : cases) {
    // The label is spoiled before each show, so the check below proves that exec set the version
    // again instead of keeping the old text.
    about.VersionLabel->setText("changed");
    QString shown;
    int result = -1;
    EXPECT_TRUE(test::WithModal(
        "AboutForm", [&] { result = about.exec(); },
        [&](QWidget*) {
          // Read while the dialog is still open, before the case closes it.
          shown = about.VersionLabel->text();
          c.close();
        }))
        << c.how;
    EXPECT_EQ(result, c.result) << c.how;
    EXPECT_EQ(shown, "Версия 1.1.0.2") << c.how;
    EXPECT_FALSE(about.isVisible()) << c.how;
  }
}

// Where the user's data are: a short path in the usual width, a long one
// widens the box so that it is never cut.
TEST(AboutForm, ShowsTheDataFolderWhole) {
  // A usual home path, and one with a 120-character folder that is far wider than the box's 201
  // pixels.
  for (const std::string& path : {std::string("/home/ольга/.local/share/kadrotch/DATA"),
                                  "/srv/" + std::string(120, 'x') + "/kadrotch/DATA"}) {
    SCOPED_TRACE(path);
    TAboutForm about(path);
    EXPECT_TRUE(test::WithModal(
        "AboutForm", [&] { about.exec(); },
        [&](QWidget*) {
          EXPECT_EQ(about.DataFolderLabel->text(),
                    QString::fromUtf8("Папка данных:\n") + QString::fromStdString(path));
          // The label must be at least as wide as the path's text and must lie inside the box, so
          // a long path grows the box instead of being cut.
          const QRect shown = about.DataFolderLabel->geometry();
          EXPECT_GE(shown.width(), about.DataFolderLabel->fontMetrics().horizontalAdvance(
                                       QString::fromStdString(path)));
          EXPECT_LE(shown.right(), about.width());
          EXPECT_LE(shown.bottom(), about.height());
          QTest::keyClick(&about, Qt::Key_Escape);
        }));
  }
}

// Whether the women's wording has its dictionary, or works on the rules.
TEST(AboutForm, SaysWhetherTheDictionaryIsInstalled) {
  // Each state gets a fresh box, so the other state's text cannot carry over.
  for (const bool installed : {false, true}) {
    TAboutForm about("/tmp/DATA");
    about.SetDictionaryInstalled(installed);
    EXPECT_TRUE(test::WithModal(
        "AboutForm", [&] { about.exec(); },
        [&](QWidget*) {
          EXPECT_EQ(about.DictionaryLabel->text(),
                    installed ? QString("Словарь: OpenCorpora,\nCC BY-SA")
                              : QString("Словарь не установлен:\nженский род по правилам"));
          EXPECT_LE(about.DictionaryLabel->geometry().bottom(), about.height());
          // The longer line of the missing-dictionary text must fit the label's width.
          EXPECT_LE(about.DictionaryLabel->fontMetrics().horizontalAdvance(
                        QString("женский род по правилам")),
                    about.DictionaryLabel->width());
          QTest::keyClick(&about, Qt::Key_Escape);
        }));
  }
}

}  // namespace
}  // namespace kadrotch::ui
