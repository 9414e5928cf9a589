// Every window and dialog readable and within reach: no caption cut at the
// font in use (ctest runs this also at 100 and 144 dpi through QT_FONT_DPI),
// saved placements far outside coming back, dialogs whole on the screen, and
// a cascade that leaves each window usable.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "meritsheet/GradeViewer.h"
#include "meritsheet/MeritSheetWindow.h"
#include "meritsheet/SheetFixture.h"
#include "period/PeriodDialog.h"
#include "persons/PersonDialog.h"
#include "report/DocumentKindDialog.h"
#include "report/EditorSettingsDialog.h"
#include "season/DecisionDialog.h"
#include "season/SeasonFile.h"
#include "season/SeasonFixture.h"
#include "season/SeasonWindow.h"
#include "shell/AboutBox.h"
#include "shell/AppState.h"
#include "shell/FakeHelp.h"
#include "shell/MainWindow.h"
#include "shell/Placement.h"
#include "shell/ScreenText.h"
#include "support/FakeMessages.h"
#include "support/TestSupport.h"
#include "tablewin/JobGroupDialog.h"
#include "tablewin/QualityDialog.h"
#include "tablewin/StringGrid.h"
#include "tablewin/TableWindow.h"

namespace kadrotch::ui {
namespace {

namespace fs = std::filesystem;

// Builds a failure label of the form "window.widget «text»". The text is taken from a label or a
// button, and any other widget shows empty guillemets.
std::string Name(const QWidget* w) {
  const QWidget* window = w->window();
  return (window->objectName() + "." + w->objectName() + " «" +
          (qobject_cast<const QLabel*>(w) ? qobject_cast<const QLabel*>(w)->text()
           : qobject_cast<const QAbstractButton*>(w)
               ? qobject_cast<const QAbstractButton*>(w)->text()
               : QString()) +
          "»")
      .toStdString();
}

// All ampersands are removed before measuring, since mnemonic marks take no width on screen.
QString Visible(QString text) { return text.remove(QLatin1Char('&')); }

// Every shown label, button and group title of the window, and every column
// head of its grids, compared with the room it has.
void ExpectNothingCut(QWidget* window) {
  // Widths are only meaningful once the window is shown and its layouts have set the sizes.
  ASSERT_TRUE(window->isVisible()) << window->objectName().toStdString();
  // Counts every element compared, so that the final check can fail a window where nothing was
  // measured at all.
  int checked = 0;
  for (QLabel* l : window->findChildren<QLabel*>()) {
    // Word-wrapped labels are skipped, because they break their text to fit rather than cut it.
    if (!l->isVisibleTo(window) || l->text().isEmpty() || l->wordWrap()) continue;
    // A label of several lines needs the room of its widest line.
    int widest = 0;
    for (const QString& line : Visible(l->text()).split(QLatin1Char('\n')))
      widest = std::max(widest, l->fontMetrics().horizontalAdvance(line));
    // The label's margin applies on both sides. A widest line of 120 px with a margin of 2 needs
    // 124 px of contents width.
    const int need = widest + 2 * l->margin();
    EXPECT_LE(need, l->contentsRect().width()) << Name(l);
    ++checked;
  }
  for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
    if (!b->isVisibleTo(window) || b->text().isEmpty()) continue;
    // A push button's text stands between its bevels; a radio button's
    // after its indicator, which its size hint counts.
    const int need = qobject_cast<QPushButton*>(b)
                         ? b->fontMetrics().horizontalAdvance(Visible(b->text())) + 6
                         : b->sizeHint().width();
    // Push buttons get a fixed 6 px beyond their text. Every other button kind, radio and check
    // boxes included, must be at least its own size hint.
    EXPECT_LE(need, b->width()) << Name(b);
    ++checked;
  }
  for (QGroupBox* g : window->findChildren<QGroupBox*>()) {
    if (!g->isVisibleTo(window) || g->title().isEmpty()) continue;
    // A group box title gets a fixed 16 px allowance beyond its text width.
    EXPECT_LE(g->fontMetrics().horizontalAdvance(Visible(g->title())) + 16, g->width())
        << window->objectName().toStdString() << "." << g->objectName().toStdString();
    ++checked;
  }
  for (TStringGrid* grid : window->findChildren<TStringGrid*>()) {
    for (int col = 0; col < grid->ColCount(); ++col) {
      const QString head = ToScreen(grid->Cell(col, 0)).trimmed();
      // The head is trimmed only to decide whether it is blank. The untrimmed text is what gets
      // measured, so padding spaces count against the column width.
      if (head.isEmpty()) continue;
      // For example, a head measuring 60 px needs a column of at least 64 px.
      EXPECT_LE(grid->fontMetrics().horizontalAdvance(ToScreen(grid->Cell(col, 0))) + 4,
                grid->ColWidth(col))
          << grid->objectName().toStdString() << " head " << col;
      ++checked;
    }
  }
  EXPECT_GT(checked, 0) << window->objectName().toStdString();
}

// Each test gets its own temporary folder, a forms.ini for saved placements, a quality table read
// from a written sheet file, and the available area of the primary screen.
class Readable : public ::testing::Test {
 protected:
  void SetUp() override {
    // The font must be settled before any window is created, since windows lay out with the
    // application font they start with.
    UseFontDpi();
    InitApplicationState(test::TestRun(), dir.path());
    // Placements are saved and read through this file, which is set after InitApplicationState so
    // that this path is the one used.
    test::TestRun().Paths.FormsIniFile = dir / "forms.ini";
    test::WriteBytes(dir / "sheet.tbl", test::SheetTableText());
    test::TestRun().Table = TQualitiesTable();
    ASSERT_TRUE(test::TestRun().Table.ReadFile(dir / "sheet.tbl").Ok());
    // Taken from availableGeometry, so any space the platform reserves is excluded. OnScreen and
    // the dialog checks compare against this rectangle.
    screen = QGuiApplication::primaryScreen()->availableGeometry();
  }
  // A sheet of the group with all seven qualities.
  static TMeritSheetForm* NewSheet() {
    auto* sheet = new TMeritSheetForm(test::TestRun());
    sheet->Particulars().Worker.JobGroup = 1;
    return sheet;
  }
  void TearDown() override {
    // The main window and its children are destroyed first. Only then is the table's OnChange
    // handler cleared, so the shared run state keeps no handler left by the windows just closed.
    main.reset();
    test::TestRun().Table.OnChange = nullptr;
    // Restores the font saved in UseFontDpi, so the next test starts from the same font.
    QApplication::setFont(font_);
  }

  // The text sizes of the font dpi asked for in QT_FONT_DPI. The offscreen
  // platform scales the whole screen by it and keeps 96 dpi for the layout;
  // the font then gets the pixel size that dpi makes of its point size, as
  // on a screen whose fonts alone follow it.
  void UseFontDpi() {
    font_ = QApplication::font();
    // With the variable unset or not positive, the default font stays and nothing is asserted.
    const int dpi = qgetenv("QT_FONT_DPI").toInt();
    if (dpi <= 0) return;
    // For example, a 9 pt font at 144 dpi gives 9 × 144 / 72 = 18 px, and at 100 dpi gives 12.5,
    // rounded to 13 px.
    const int pixels = qRound(font_.pointSizeF() * dpi / 72.0);
    // If the screen already reports this logical dpi, the font already has that pixel size and is
    // left alone.
    if (qRound(QGuiApplication::primaryScreen()->logicalDotsPerInch()) != dpi) {
      QFont scaled = font_;
      scaled.setPixelSize(pixels);
      QApplication::setFont(scaled);
    }
    // Checks the outcome of either path: the resolved font has the pixel size computed above.
    ASSERT_EQ(QFontInfo(QApplication::font()).pixelSize(), pixels);
  }

  void StartMain(QRect geometry) {
    main = std::make_unique<TMainForm>(test::TestRun(), hooks);
    main->setGeometry(geometry);
    main->show();
    // Waiting for exposure lets the main window's geometry and its MDI area be final before
    // children are added.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
  }
  QMdiSubWindow* OpenChild(QWidget* form) {
    // The MDI area wraps the form in a sub-window, and that sub-window is what tests move, resize
    // and compare.
    QMdiSubWindow* sub = main->MdiArea->addSubWindow(form);
    form->show();
    return sub;
  }
  // Compares the widget's own position and size with the available screen area. For top-level
  // dialogs, that position is in screen coordinates.
  bool OnScreen(const QWidget* w) const { return screen.contains(QRect(w->pos(), w->size())); }
  // Each dialog shown in turn: nothing cut, wholly on the screen.
  void ExpectDialogsReadable(const std::vector<std::unique_ptr<QWidget>>& dialogs) {
    for (auto& dialog : dialogs) {
      SCOPED_TRACE(dialog->objectName().toStdString());
      // Dialogs are shown one at a time and hidden afterwards, so each one is placed and measured
      // on its own.
      dialog->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
      ExpectNothingCut(dialog.get());
      EXPECT_TRUE(OnScreen(dialog.get()))
          << dialog->x() << "," << dialog->y() << " " << dialog->width() << "x" << dialog->height()
          << " on " << screen.width() << "x" << screen.height();
      dialog->hide();
    }
  }

  test::TTempDir dir;
  test::TFakeMessages messages;
  test::TFakeHelp help;
  TMainFormHooks hooks;
  std::unique_ptr<TMainForm> main;
  QRect screen;

 private:
  QFont font_;
};

TEST_F(Readable, NoCaptionOrColumnHeadIsCutInAnyWindowOrDialog) {
  StartMain(screen);
  auto* table = new TQualitiesTableForm(test::TestRun());
  OpenChild(table);
  test::TestRun().Table.RenameGroup(1, test::W("Руководители"));
  auto* sheet = NewSheet();
  OpenChild(sheet);
  sheet->FillSheet();
  // Lets the layouts settle after FillSheet before anything is measured.
  QApplication::processEvents();
  ExpectNothingCut(table);
  ExpectNothingCut(sheet);

  std::vector<std::unique_ptr<QWidget>> dialogs;
  // These dialogs have Qt parents but are owned by the vector. They are destroyed when it goes out
  // of scope, which happens before TearDown resets the main window.
  auto quality = std::make_unique<TQualityForm>(test::TestRun().Table,
                                                test::TestRun().Paths.FormsIniFile, table);
  quality->FillMemos(0);
  dialogs.push_back(std::move(quality));
  dialogs.push_back(std::make_unique<TJobGroupForm>(test::TestRun().Paths.FormsIniFile, table));
  dialogs.push_back(std::make_unique<TPersonForm>(*sheet, sheet));
  dialogs.push_back(std::make_unique<TPeriodForm>(*sheet, sheet));
  dialogs.push_back(std::make_unique<TGradeViewerForm>(test::TestRun().Paths.FormsIniFile, sheet));
  dialogs.push_back(
      std::make_unique<TDocumentKindForm>(sheet->Sheet(), sheet->Particulars(), sheet));
  dialogs.push_back(
      std::make_unique<TEditorSettingsForm>(test::TestRun().Paths.EditorIniFile, main.get()));
  dialogs.push_back(std::make_unique<TAboutForm>(test::TestRun().Paths.DataDir, main.get()));
  ExpectDialogsReadable(dialogs);
}

// A season host whose OpenAssessment does nothing, enough for building the season window without
// opening an assessment.
class TNoSeasonHost : public TSeasonHost {
 public:
  void OpenAssessment(const fs::path&) override {}
};

TEST_F(Readable, TheSeasonWindowAndItsDialogsShowEveryCaptionWhole) {
  StartMain(screen);
  const TSeason season = test::SampleSeason();
  ASSERT_EQ(WriteSeasonFile(dir / "s.att", season), TWriteResult::Ok);
  auto* form =
      new TSeasonForm({dir.path(), dir.path(), dir.path(), {}, {}, {}, {}, dir / "forms.ini"},
                      std::make_shared<TNoSeasonHost>());
  OpenChild(form);
  // Opens the file written just above, so the window's fields hold the sample season when
  // measured.
  ASSERT_TRUE(form->OpenSeasonFile(dir / "s.att"));
  QApplication::processEvents();
  ExpectNothingCut(form);

  std::vector<std::unique_ptr<QWidget>> dialogs;
  dialogs.push_back(std::make_unique<TSeasonOrderDialog>(form, season));
  dialogs.push_back(std::make_unique<TCommissionDialog>(form, season.Commission));
  dialogs.push_back(std::make_unique<TCommissionMemberDialog>(form, season.Commission[0]));
  dialogs.push_back(std::make_unique<TSeasonEmployeeDialog>(
      form, season.Employees[0], TSeasonFileChooser(), fs::path(), fs::path()));
  dialogs.push_back(
      std::make_unique<TDecisionDialog>(form, season.Employees[0], TAttendance{4, 4, true}));
  dialogs.push_back(std::make_unique<TPaperCheckDialog>(
      form, std::vector<TPaperIssue>{{test::W("График аттестации"), test::W("Заполните даты")}}));
  ExpectDialogsReadable(dialogs);
}

TEST_F(Readable, ChildWindowsSavedOutsideTheFrameComeBackInside) {
  StartMain(QRect(0, 0, 700, 500));
  // Viewport coordinates, which are the same coordinates as a sub-window's geometry.
  const QRect area = main->MdiArea->viewport()->rect();
  ASSERT_FALSE(area.isEmpty());
  const struct {
    TFormPlacement saved;
    QSize expected;
  } cases[] = {
      {{3000, 2000, 300, 200, wsNormal}, {300, 200}},
      {{-900, -700, 300, 200, wsNormal}, {300, 200}},
      {{area.width() - 50, 10, 300, 280, wsNormal}, {300, 280}},  // half off the right edge
      {{0, 0, 5000, 4000, wsNormal}, area.size()},                // larger than the frame
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.saved.Left << "," << c.saved.Top);
    // Both forms' placements are saved under their form names before the windows open, so each
    // window reads the far-off placement when it starts.
    SaveFormPlacement(test::TestRun().Paths.FormsIniFile, "PersonalsTableForm", c.saved);
    SaveFormPlacement(test::TestRun().Paths.FormsIniFile, "MeritSheetForm", c.saved);
    QMdiSubWindow* table = OpenChild(new TQualitiesTableForm(test::TestRun()));
    QMdiSubWindow* sheet = OpenChild(NewSheet());
    for (QMdiSubWindow* sub : {table, sheet}) {
      EXPECT_TRUE(area.contains(sub->geometry()))
          << sub->widget()->objectName().toStdString() << " at " << sub->x() << "," << sub->y()
          << " " << sub->width() << "x" << sub->height() << " in " << area.width() << "x"
          << area.height();
    }
    EXPECT_EQ(table->size(), c.expected);
    // Only the sheet's width is compared with the expected size; its height is not.
    EXPECT_EQ(sheet->width(), c.expected.width());
    // The sub-windows are deleted and the handler cleared before the next case, so each case opens
    // fresh windows that read the newly saved placement.
    delete table;
    delete sheet;
    test::TestRun().Table.OnChange = nullptr;
  }
}

TEST_F(Readable, ThePersonDialogBesideASheetOnTheRightStaysOnTheScreen) {
  // The frame on the right half, the sheet at its right edge.
  StartMain(QRect(screen.center().x(), screen.top(), screen.width() / 2, screen.height() - 40));
  auto* sheet = NewSheet();
  QMdiSubWindow* sub = OpenChild(sheet);
  // Puts the sheet flush against the right edge of the MDI viewport.
  sub->move(main->MdiArea->viewport()->width() - sub->width(), 0);
  QApplication::processEvents();
  TPersonForm person(*sheet, sheet);
  person.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&person));
  EXPECT_TRUE(OnScreen(&person)) << person.x() << "," << person.y() << " " << person.width();
  EXPECT_TRUE(person.HelpBtn->isVisible());
  // Maps the help button to global coordinates, so its own rectangle on the screen is checked and
  // not just the dialog's.
  EXPECT_TRUE(
      screen.contains(QRect(person.HelpBtn->mapToGlobal(QPoint(0, 0)), person.HelpBtn->size())));
  // Where it fits it stays by the sheet's corner.
  sub->move(0, 0);
  TPersonForm near(*sheet, sheet);
  near.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&near));
  // The exact spot, 24 px right and 40 px down from the sheet's corner, is expected only when a
  // dialog of this size would fit there. Otherwise only staying on screen is required.
  if (screen.contains(QRect(sheet->mapToGlobal(QPoint(24, 40)), near.size()))) {
    EXPECT_EQ(near.pos(), sheet->mapToGlobal(QPoint(24, 40)));
  }
  EXPECT_TRUE(OnScreen(&near));
}

TEST_F(Readable, CascadeLeavesEveryWindowAtLeastItsUsableSize) {
  StartMain(QRect(0, 0, 640, 480));
  QMdiSubWindow* table = OpenChild(new TQualitiesTableForm(test::TestRun()));
  QMdiSubWindow* sheet = OpenChild(NewSheet());
  const QRect area = main->MdiArea->viewport()->rect();
  // Maximizing the sheet first means the cascade must also restore a maximized window.
  sheet->showMaximized();
  main->CascadeMMenu->trigger();
  QApplication::processEvents();
  for (QMdiSubWindow* sub : {table, sheet}) {
    SCOPED_TRACE(sub->widget()->objectName().toStdString());
    EXPECT_FALSE(sub->isMaximized());
    // Takes, for each dimension, the larger of the explicit minimum and the minimum size hint.
    const QSize least = sub->minimumSize().expandedTo(sub->minimumSizeHint());
    EXPECT_GE(sub->width(), least.width());
    EXPECT_GE(sub->height(), least.height());
    // Most of the frame: the windows are steps apart, not strips.
    EXPECT_GE(sub->height(), area.height() / 2);
    EXPECT_GE(sub->width(), area.width() / 2);
    EXPECT_TRUE(area.contains(sub->geometry()));
  }
  // Different positions show that the windows were stepped, not stacked on each other.
  EXPECT_NE(table->pos(), sheet->pos());
  EXPECT_GE(sheet->height(), 260);  // the sheet's own minimum, never a strip
  // The active window ends on top.
  EXPECT_EQ(main->MdiArea->activeSubWindow(), sheet);
}

}  // namespace
}  // namespace kadrotch::ui
