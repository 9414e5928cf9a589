/*
 * Tests how window placements, sizes and column widths are saved to and restored from forms.ini,
 * one section per form name. The defaults come back when the file, the section or a value is
 * missing, damaged or out of range. The fixture points the run's FormsIniFile at a fresh INIT
 * folder and collects write errors through the reporter instead of showing them; TearDown restores
 * both. The tests also cover the geometry of FitIntoArea and CascadeBounds, check that an
 * unchanged placement leaves the file untouched, and check that a TPlacementBatch holds its saves
 * until Flush.
 */
#include "shell/Placement.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "russian/Cp1251.h"
#include "shell/AppState.h"
#include "shell/IniFile.h"
#include "support/TestSupport.h"

namespace kadrotch {
namespace {

namespace fs = std::filesystem;

// forms.ini in a fresh INIT folder; write errors counted instead of shown.
class PlacementTest : public ::testing::Test {
 protected:
  // The previous path and reporter are kept so that TearDown can put them back for later tests
  // that share TestRun.
  void SetUp() override {
    fs::create_directory(dir / "INIT");
    previousFile_ = test::TestRun().Paths.FormsIniFile;
    test::TestRun().Paths.FormsIniFile = dir / "INIT" / "forms.ini";
    // The reporter receives the message text and a second string; only the text is kept.
    previousReporter_ = SetIniWriteErrorReporter(
        [this](const std::string& text, const std::string&) { errors.push_back(text); });
  }
  void TearDown() override {
    SetIniWriteErrorReporter(previousReporter_);
    test::TestRun().Paths.FormsIniFile = previousFile_;
  }

  test::TTempDir dir;
  // The text of each reported write error, in order; it is checked to stay empty where every write
  // should succeed.
  std::vector<std::string> errors;

 private:
  fs::path previousFile_;
  TIniWriteErrorReporter previousReporter_;
};

TEST_F(PlacementTest, WithoutTheFileTheWindowOpensTopLeftAtItsDefaultSize) {
  // With no file, the restore returns position 0,0 with the given default size and the normal
  // state, and reading does not create the file.
  EXPECT_EQ(RestoreFormPlacement(test::TestRun().Paths.FormsIniFile, "MainForm", 630, 460),
            (TFormPlacement{0, 0, 630, 460, wsNormal}));
  EXPECT_EQ(RestoreFormSize(test::TestRun().Paths.FormsIniFile, "EvalForm", 360, 200),
            (TFormSize{360, 200}));
  EXPECT_FALSE(fs::exists(test::TestRun().Paths.FormsIniFile));
}

TEST_F(PlacementTest, ANormalWindowComesBackAsItWasInItsOwnSection) {
  SaveFormPlacement(test::TestRun().Paths.FormsIniFile, "MainForm", {15, 25, 700, 500, wsNormal});
  SaveFormPlacement(test::TestRun().Paths.FormsIniFile, "MeritSheetForm",
                    {3, 4, 610, 242, wsNormal});
  // Sections are written with CRLF line ends and a blank line between them, and the window state
  // is written as a number, 0 for normal.
  EXPECT_EQ(test::ReadBytes(test::TestRun().Paths.FormsIniFile),
            "[MainForm]\r\nLeft=15\r\nTop=25\r\nWidth=700\r\nHeight=500\r\nWindowState=0\r\n\r\n"
            "[MeritSheetForm]\r\nLeft=3\r\nTop=4\r\nWidth=610\r\nHeight=242\r\nWindowState=0\r\n");
  EXPECT_EQ(RestoreFormPlacement(test::TestRun().Paths.FormsIniFile, "MainForm", 630, 460),
            (TFormPlacement{15, 25, 700, 500, wsNormal}));
}

TEST_F(PlacementTest, AMaximisedOrMinimisedWindowKeepsItsNormalBounds) {
  // For each state, the second save keeps the stored normal bounds 40,50,640,480 and replaces only
  // the state. When the pre-maximise bounds are passed as TFormBounds, those bounds are stored
  // instead of the 1920x1080 ones.
  for (int state : {wsMaximized, wsMinimized}) {
    SCOPED_TRACE(state);
    // Closed in the normal state once, then closed while maximised: the
    // maximised bounds are not written.
    SaveFormPlacement(test::TestRun().Paths.FormsIniFile, "MainForm", {40, 50, 640, 480, wsNormal});
    SaveFormPlacement(test::TestRun().Paths.FormsIniFile, "MainForm", {0, 0, 1920, 1080, state});
    EXPECT_EQ(RestoreFormPlacement(test::TestRun().Paths.FormsIniFile, "MainForm", 630, 460),
              (TFormPlacement{40, 50, 640, 480, state}));

    // A form that knows the bounds it had before maximising keeps those.
    SaveFormPlacement(test::TestRun().Paths.FormsIniFile, "MainForm", {0, 0, 1920, 1080, state},
                      TFormBounds{60, 70, 800, 600});
    EXPECT_EQ(RestoreFormPlacement(test::TestRun().Paths.FormsIniFile, "MainForm", 630, 460),
              (TFormPlacement{60, 70, 800, 600, state}));
  }
  // Maximised on the first run: the defaults stay the normal bounds.
  SaveFormPlacement(test::TestRun().Paths.FormsIniFile, "PersonalsTableForm",
                    {0, 0, 1920, 1080, wsMaximized});
  EXPECT_EQ(
      RestoreFormPlacement(test::TestRun().Paths.FormsIniFile, "PersonalsTableForm", 380, 280),
      (TFormPlacement{0, 0, 380, 280, wsMaximized}));
  EXPECT_TRUE(errors.empty());
}

TEST_F(PlacementTest, AnUnknownWindowStateCountsAsNormal) {
  // A state of 7 reads back as wsNormal, while the bounds are kept.
  SaveFormPlacement(test::TestRun().Paths.FormsIniFile, "MainForm", {1, 2, 300, 200, 7});
  EXPECT_EQ(RestoreFormPlacement(test::TestRun().Paths.FormsIniFile, "MainForm", 630, 460),
            (TFormPlacement{1, 2, 300, 200, wsNormal}));
  // In this hand-written section, state 5 falls back to normal and the hex Width=0x1F4 is read as
  // 500. Height=abc takes the default 460, and the missing Left and Top read as 0.
  test::WriteBytes(test::TestRun().Paths.FormsIniFile,
                   "[MainForm]\r\nWindowState=5\r\nWidth=0x1F4\r\nHeight=abc\r\n");
  EXPECT_EQ(RestoreFormPlacement(test::TestRun().Paths.FormsIniFile, "MainForm", 630, 460),
            (TFormPlacement{0, 0, 500, 460, wsNormal}));
  // A negative state is unknown as well.
  test::WriteBytes(test::TestRun().Paths.FormsIniFile, "[MainForm]\r\nWindowState=-1\r\n");
  EXPECT_EQ(
      RestoreFormPlacement(test::TestRun().Paths.FormsIniFile, "MainForm", 630, 460).WindowState,
      wsNormal);
}

// A damaged file once put a window at Left=2147483600: its right edge
// overflowed and the window was on no screen at every later start.
TEST_F(PlacementTest, ValuesNoScreenCouldHaveReadAsTheirDefaults) {
  // The first case keeps its size, but Left plus Width would pass INT32_MAX, so the position falls
  // back to 0,0. The second case sits exactly on the accepted limits and is kept unchanged. The
  // third goes one past each limit and falls back entirely to 0,0 and 630x460. The fourth, a width
  // of INT32_MAX with zero height, also gets the default size.
  struct TCase {
    const char* section;
    TFormPlacement expected;
  } cases[] = {
      {"Left=2147483600\r\nTop=-2147483648\r\nWidth=700\r\nHeight=500", {0, 0, 700, 500, wsNormal}},
      {"Left=-1048576\r\nTop=1048576\r\nWidth=16384\r\nHeight=1",
       {-1048576, 1048576, 16384, 1, wsNormal}},
      {"Left=-1048577\r\nTop=1048577\r\nWidth=16385\r\nHeight=-5", {0, 0, 630, 460, wsNormal}},
      {"Width=2147483647\r\nHeight=0", {0, 0, 630, 460, wsNormal}},
  };
  for (const TCase& c : cases) {
    test::WriteBytes(test::TestRun().Paths.FormsIniFile,
                     std::string("[MainForm]\r\n") + c.section + "\r\n");
    const TFormPlacement p =
        RestoreFormPlacement(test::TestRun().Paths.FormsIniFile, "MainForm", 630, 460);
    EXPECT_EQ(p, c.expected) << c.section;
    // The edges a form computes stay inside an int.
    EXPECT_LE(std::int64_t(p.Left) + p.Width, INT32_MAX) << c.section;
    EXPECT_LE(std::int64_t(p.Top) + p.Height, INT32_MAX) << c.section;
  }
  test::WriteBytes(test::TestRun().Paths.FormsIniFile,
                   "[EvalForm]\r\nWidth=99999\r\nHeight=-1\r\n");
  // RestoreFormSize applies the same range checks: with width 99999 and height -1 the default
  // 360x200 comes back.
  EXPECT_EQ(RestoreFormSize(test::TestRun().Paths.FormsIniFile, "EvalForm", 360, 200),
            (TFormSize{360, 200}));
}

TEST_F(PlacementTest, SizeOnlyIsWrittenWhateverElseTheSectionHolds) {
  test::WriteBytes(test::TestRun().Paths.FormsIniFile,
                   "[NewPropertyForm]\r\nLeft=9\r\nWidth=1\r\n");
  // SaveFormSize replaces the old Width in place, appends Height and leaves Left as it was.
  SaveFormSize(test::TestRun().Paths.FormsIniFile, "NewPropertyForm", 470, 300);
  EXPECT_EQ(test::ReadBytes(test::TestRun().Paths.FormsIniFile),
            "[NewPropertyForm]\r\nLeft=9\r\nWidth=470\r\nHeight=300\r\n");
  EXPECT_EQ(RestoreFormSize(test::TestRun().Paths.FormsIniFile, "NewPropertyForm", 1, 1),
            (TFormSize{470, 300}));
  // Two windows of one component name share the section.
  EXPECT_EQ(RestoreFormSize(test::TestRun().Paths.FormsIniFile, "newpropertyform", 1, 1),
            (TFormSize{470, 300}));
}

TEST_F(PlacementTest, AnUnwritableFileReportsOnceForEveryWrite) {
  // A folder in place of forms.ini; then a missing INIT folder.
  fs::create_directory(test::TestRun().Paths.FormsIniFile);
  // Each save reports exactly one error, whether the state is normal or maximised.
  SaveFormPlacement(test::TestRun().Paths.FormsIniFile, "MainForm", {1, 2, 3, 4, wsNormal});
  EXPECT_EQ(errors.size(), 1u);
  errors.clear();
  SaveFormPlacement(test::TestRun().Paths.FormsIniFile, "MainForm", {1, 2, 3, 4, wsMaximized});
  EXPECT_EQ(errors.size(), 1u);
  errors.clear();
  // The missing folder is not created: the size save fails and reports once.
  test::TestRun().Paths.FormsIniFile = dir / "missing" / "forms.ini";
  SaveFormSize(test::TestRun().Paths.FormsIniFile, "EvalForm", 360, 200);
  ASSERT_EQ(errors.size(), 1u);
  // The report is the message text with the path in quotes, as PathText renders it.
  EXPECT_EQ(errors[0], test::W("Невозможно записать в файл '") +
                           PathText(test::TestRun().Paths.FormsIniFile) + "'.");
  // After the failed write, the defaults are what comes back.
  EXPECT_EQ(RestoreFormSize(test::TestRun().Paths.FormsIniFile, "EvalForm", 360, 200),
            (TFormSize{360, 200}));
}

TEST(FitIntoAreaTest, APlacementOutsideComesBackInsideKeepingTheSizeThatFits) {
  // Traced for a 1000x700 area: 5000,4000 with 300x200 moves to 700,500, the farthest position
  // where that size still fits. A 1600x900 window is cut down to the area and placed at its
  // origin.
  const TFormBounds area{0, 0, 1000, 700};
  struct Case {
    const char* what;
    TFormBounds saved;
    TFormBounds expected;
  } cases[] = {
      {"inside stays", {10, 20, 300, 200}, {10, 20, 300, 200}},
      {"far right and below", {5000, 4000, 300, 200}, {700, 500, 300, 200}},
      {"far left and above", {-3000, -90, 300, 200}, {0, 0, 300, 200}},
      {"right edge off the area", {900, 10, 300, 200}, {700, 10, 300, 200}},
      {"larger than the area", {-5, 50, 1600, 900}, {0, 0, 1000, 700}},
      {"exactly the area", {0, 0, 1000, 700}, {0, 0, 1000, 700}},
  };
  for (const Case& c : cases) EXPECT_EQ(FitIntoArea(c.saved, area), c.expected) << c.what;
  // An area that does not start at the origin (a screen right of another).
  EXPECT_EQ(FitIntoArea({0, 0, 400, 300}, {1280, 24, 1024, 744}),
            (TFormBounds{1280, 24, 400, 300}));
}

TEST(CascadeBoundsTest, EveryWindowKeepsItsMinimumAndStaysInTheArea) {
  const TFormBounds area{0, 0, 800, 500};
  // Room enough: steps apart, the last one reaches the corner.
  auto b = CascadeBounds(area, 2, {{200, 150}, {200, 150}}, 30);
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[0], (TFormBounds{0, 0, 770, 470}));
  EXPECT_EQ(b[1], (TFormBounds{30, 30, 770, 470}));
  // A tall minimum in a low area: never cut below it, moved up instead.
  b = CascadeBounds({0, 0, 800, 280}, 2, {{200, 100}, {300, 270}}, 30);
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[1].Height, 270);
  EXPECT_EQ(b[1].Top, 10);
  EXPECT_EQ(b[1].Left, 30);
  EXPECT_EQ(b[0].Height, 250);
  // A minimum larger than the area stands at its corner.
  b = CascadeBounds({0, 0, 100, 100}, 1, {{300, 300}}, 30);
  EXPECT_EQ(b.at(0), (TFormBounds{0, 0, 300, 300}));
  // A count of zero returns no bounds.
  EXPECT_TRUE(CascadeBounds(area, 0, {}, 30).empty());
}

TEST_F(PlacementTest, ColumnWidthsComeBackUntilADamagedEntry) {
  SaveFormPlacement(test::TestRun().Paths.FormsIniFile, "PersonalsTableForm",
                    {1, 2, 300, 200, wsNormal});
  // The column widths go into the placement's section without changing the placement.
  SaveColumnWidths(test::TestRun().Paths.FormsIniFile, "PersonalsTableForm", {24, 180, 96});
  EXPECT_EQ(RestoreColumnWidths(test::TestRun().Paths.FormsIniFile, "PersonalsTableForm"),
            (std::vector<int>{24, 180, 96}));
  EXPECT_EQ(RestoreFormPlacement(test::TestRun().Paths.FormsIniFile, "PersonalsTableForm", 1, 1),
            (TFormPlacement{1, 2, 300, 200, wsNormal}));
  // A section without ColWidths gives an empty list.
  EXPECT_TRUE(RestoreColumnWidths(test::TestRun().Paths.FormsIniFile, "MeritSheetForm").empty());
  // Reading stops at the first entry that is not a number or is out of range, and keeps the
  // entries before it. So x, 99999999 and a trailing empty item each end the list. A negative
  // first entry gives nothing, while 0 is a valid width.
  const struct {
    const char* stored;
    std::vector<int> expected;
  } cases[] = {
      {"24,x,96", {24}},     {"0,50", {0, 50}}, {"-1,50", {}},
      {"50,99999999", {50}}, {"", {}},          {"7,", {7}},
  };
  for (const auto& c : cases) {
    test::WriteBytes(test::TestRun().Paths.FormsIniFile,
                     std::string("[MeritSheetForm]\r\nColWidths=") + c.stored + "\r\n");
    EXPECT_EQ(RestoreColumnWidths(test::TestRun().Paths.FormsIniFile, "MeritSheetForm"), c.expected)
        << c.stored;
  }
}

// A window's placement is one write, and none when the file holds it
// already: a rewrite would replace the file by a new one (a new inode).
TEST_F(PlacementTest, APlacementIsOneWriteAndNoneWhenUnchanged) {
  fs::create_directories(test::TestRun().Paths.FormsIniFile.parent_path());
  // The inode tells a replaced file apart from an untouched one; 0 means the file could not be
  // found.
  const auto inode = [this] {
    struct stat st {};
    return ::stat(test::TestRun().Paths.FormsIniFile.c_str(), &st) == 0 ? st.st_ino : ino_t(0);
  };
  SaveFormPlacement(test::TestRun().Paths.FormsIniFile, "MainForm", {15, 25, 700, 500, wsNormal});
  const ino_t first = inode();
  ASSERT_NE(first, ino_t(0));
  const std::string bytes = test::ReadBytes(test::TestRun().Paths.FormsIniFile);
  // Saving the same placement and the matching size twice over must leave both the inode and the
  // bytes as they were.
  for (int i = 0; i < 2; ++i) {
    SaveFormPlacement(test::TestRun().Paths.FormsIniFile, "MainForm", {15, 25, 700, 500, wsNormal});
    SaveFormSize(test::TestRun().Paths.FormsIniFile, "MainForm", 700, 500);
  }
  EXPECT_EQ(inode(), first) << "an unchanged placement was written again";
  EXPECT_EQ(test::ReadBytes(test::TestRun().Paths.FormsIniFile), bytes);
  // One pixel more of height is a change, so the file is replaced.
  SaveFormPlacement(test::TestRun().Paths.FormsIniFile, "MainForm", {15, 25, 700, 501, wsNormal});
  EXPECT_NE(inode(), first);
  EXPECT_EQ(RestoreFormPlacement(test::TestRun().Paths.FormsIniFile, "MainForm", 1, 1),
            (TFormPlacement{15, 25, 700, 501, wsNormal}));
  // Every file in the folder is forms.ini: the one write left no temporary.
  size_t entries = 0;
  for ([[maybe_unused]] const auto& e :
       fs::directory_iterator(test::TestRun().Paths.FormsIniFile.parent_path()))
    ++entries;
  EXPECT_EQ(entries, 1u);
  EXPECT_TRUE(errors.empty());
}

// Placements gathered while the run ends: nothing on disk before the flush,
// then one file holding every window's values, the later of two kept; a
// flush of what the file holds already, or of nothing, writes nothing.
TEST_F(PlacementTest, ABatchWritesEveryWindowOnceAtItsFlush) {
  const auto inode = [this] {
    struct stat st {};
    return ::stat(test::TestRun().Paths.FormsIniFile.c_str(), &st) == 0 ? st.st_ino : ino_t(0);
  };
  TPlacementBatch batch(test::TestRun().Paths.FormsIniFile);
  batch.Flush();
  EXPECT_FALSE(fs::exists(test::TestRun().Paths.FormsIniFile)) << "an empty batch wrote the file";
  // Each save passes the batch as its last argument. MeritSheetForm is saved twice, and the later,
  // maximised placement is the one expected after the flush.
  const auto saveAll = [&batch] {
    SaveFormPlacement(test::TestRun().Paths.FormsIniFile, "PersonalsTableForm",
                      {1, 2, 300, 200, wsNormal}, std::nullopt, &batch);
    // Column widths go through the batch as well and come back alongside the placement of the same
    // section.
    SaveColumnWidths(test::TestRun().Paths.FormsIniFile, "PersonalsTableForm", {40, 0}, &batch);
    SaveFormPlacement(test::TestRun().Paths.FormsIniFile, "MeritSheetForm",
                      {5, 6, 400, 300, wsNormal}, std::nullopt, &batch);
    SaveFormPlacement(test::TestRun().Paths.FormsIniFile, "MeritSheetForm",
                      {7, 8, 410, 310, wsMaximized}, TFormBounds{7, 8, 410, 310}, &batch);
    SaveFormPlacement(test::TestRun().Paths.FormsIniFile, "MainForm", {15, 25, 700, 500, wsNormal},
                      std::nullopt, &batch);
  };
  saveAll();
  EXPECT_FALSE(fs::exists(test::TestRun().Paths.FormsIniFile))
      << "a batched placement was written before the flush";
  batch.Flush();
  const ino_t first = inode();
  ASSERT_NE(first, ino_t(0));
  EXPECT_EQ(RestoreFormPlacement(test::TestRun().Paths.FormsIniFile, "PersonalsTableForm", 1, 1),
            (TFormPlacement{1, 2, 300, 200, wsNormal}));
  EXPECT_EQ(RestoreColumnWidths(test::TestRun().Paths.FormsIniFile, "PersonalsTableForm"),
            (std::vector<int>{40, 0}));
  EXPECT_EQ(RestoreFormPlacement(test::TestRun().Paths.FormsIniFile, "MeritSheetForm", 1, 1),
            (TFormPlacement{7, 8, 410, 310, wsMaximized}));
  EXPECT_EQ(RestoreFormPlacement(test::TestRun().Paths.FormsIniFile, "MainForm", 1, 1),
            (TFormPlacement{15, 25, 700, 500, wsNormal}));
  // Repeating the same saves into the batch and flushing leaves the inode unchanged, because each
  // value matches what the file holds.
  saveAll();
  batch.Flush();
  EXPECT_EQ(inode(), first) << "unchanged placements were written again";
  // A single changed height is enough for the next flush to replace the file.
  SaveFormPlacement(test::TestRun().Paths.FormsIniFile, "MainForm", {15, 25, 700, 501, wsNormal},
                    std::nullopt, &batch);
  batch.Flush();
  EXPECT_NE(inode(), first);
  EXPECT_EQ(RestoreFormSize(test::TestRun().Paths.FormsIniFile, "MainForm", 1, 1),
            (TFormSize{700, 501}));
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace kadrotch
