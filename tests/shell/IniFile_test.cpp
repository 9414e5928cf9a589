/*
 * Tests TIniSection, which reads and writes one section of an INI file made of bracketed section
 * headers and key=value lines. The fixture points it at forms.ini in a fresh temporary folder. The
 * helpers build a new TIniSection from iniFile and iniSection on every call, so a test retargets
 * later calls by assigning those fields. Write errors go to a reporter installed with
 * SetIniWriteErrorReporter and are collected in `errors`, and TearDown restores the reporter that
 * was there before. The cases cover number parsing, defaults, letter case in names, how a write
 * rewrites the rest of the file, files that are not text, and failed writes.
 */
#include "shell/IniFile.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "russian/Cp1251.h"
#include "support/TestSupport.h"

namespace kadrotch {
namespace {

namespace fs = std::filesystem;

// One reported write error: the message text and the caption.
struct TReportedError {
  std::string text;
  std::string caption;
};

// A forms.ini in a fresh folder, the routines pointed at it, and the write
// errors recorded instead of shown.
class IniFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file = dir / "forms.ini";
    iniFile = file;
    // Keeps the reporter being replaced so TearDown can put it back for the next test.
    previous_ =
        SetIniWriteErrorReporter([this](const std::string& text, const std::string& caption) {
          errors.push_back({text, caption});
        });
  }
  void TearDown() override { SetIniWriteErrorReporter(previous_); }
  // The file and section the checks read and write.
  TIniSection Ini() const { return {iniFile, iniSection}; }
  int ReadIniInt(const std::string& ident, int value) const { return Ini().ReadInt(ident, value); }
  std::string ReadIniStr(const std::string& ident, const std::string& value) const {
    return Ini().ReadStr(ident, value);
  }
  // `unreadable` decides what a write does to a file that cannot be read as text. With Replace,
  // the default, it writes anyway and keeps a copy. With Keep it leaves the file alone.
  void WriteIniInt(const std::string& ident, int value,
                   TUnreadableIni unreadable = TUnreadableIni::Replace) const {
    Ini().WriteInt(ident, value, unreadable);
  }
  void WriteIniStr(const std::string& ident, const std::string& value) const {
    Ini().WriteStr(ident, value);
  }
  // Expected text of a failed write: the path as PathText renders it, inside quotes, then a full
  // stop.
  std::string ExpectedError(const fs::path& path) const {
    return test::W("Невозможно записать в файл '") + PathText(path) + "'.";
  }

  test::TTempDir dir;
  fs::path file;
  fs::path iniFile;
  std::string iniSection = "MainForm";
  std::vector<TReportedError> errors;

 private:
  TIniWriteErrorReporter previous_;
};

TEST_F(IniFileTest, IntegersInDecimalAndHexadecimalOtherwiseTheDefault) {
  struct TCase {
    const char* text;
    int expected;  // -777 is the default
  };
  // Hex takes a 0x, 0X or $ prefix, with digits in either letter case. A sign may come before $
  // but not before 0x. Blanks around the value are trimmed, but blanks inside, trailing letters
  // and fractions are refused. A value must fit int as written: $7FFFFFFF passes, while $80000000
  // is refused instead of wrapping round to a negative number.
  const std::vector<TCase> cases = {
      {"500", 500},
      {"0x1F4", 500},
      {"0X1f4", 500},
      {"$1F4", 500},
      {"$1f4", 500},
      {"-12", -12},
      {"+7", 7},
      {"-$10", -16},
      {"  42  ", 42},  // blanks around a value are not part of it
      {"0", 0},
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
      {"$7FFFFFFF", INT_MAX},
      {"abc", -777},
      {"", -777},
      {"0x", -777},
      {"$", -777},
      {"-", -777},
      {"0x-1", -777},
      {"0x$1", -777},
      {"-0x10", -777},
      {"12abc", -777},
      {"1 2", -777},
      {"1.5", -777},
      {"$G", -777},
      {"2147483648", -777},
      {"-2147483649", -777},
      {"$80000000", -777},
      {"0x100000000", -777},
      {"99999999999999999999999", -777},
  };
  // Every case goes into one file as keys K0, K1 and so on. Each key is then read back with -777
  // as the default.
  std::string bytes = "[MainForm]\r\n";
  for (size_t i = 0; i < cases.size(); ++i)
    bytes += "K" + std::to_string(i) + "=" + cases[i].text + "\r\n";
  test::WriteBytes(file, bytes);
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(ReadIniInt("K" + std::to_string(i), -777), cases[i].expected)
        << "value '" << cases[i].text << "'";
}

TEST_F(IniFileTest, MissingFileSectionOrKeyGivesTheDefault) {
  // Nothing exists yet. Reads return their defaults and report no error, which is checked at the
  // end.
  EXPECT_EQ(ReadIniInt("Width", 630), 630);
  EXPECT_EQ(ReadIniStr("Path", "WordPad.exe"), "WordPad.exe");
  // Width and Path exist only under [Other]; MainForm has only Top.
  test::WriteBytes(file, "[Other]\r\nWidth=1\r\nPath=x\r\n[MainForm]\r\nTop=5\r\n");
  EXPECT_EQ(ReadIniInt("Width", 630), 630);
  EXPECT_EQ(ReadIniStr("Path", "d"), "d");
  iniSection = "Missing";
  EXPECT_EQ(ReadIniInt("Top", 3), 3);
  // A folder where the file should be reads like a missing file.
  iniFile = dir.path();
  EXPECT_EQ(ReadIniInt("Top", 3), 3);
  // A device is not read: it would never end.
  iniFile = "/dev/zero";
  EXPECT_EQ(ReadIniInt("Top", 3), 3);
  EXPECT_TRUE(errors.empty());
}

TEST_F(IniFileTest, NamesCompareWithoutLetterCase) {
  test::WriteBytes(file, "[mainform]\r\nwidth=700\r\n");
  EXPECT_EQ(ReadIniInt("Width", 0), 700);
  iniSection = "MAINFORM";
  // The write finds the key whatever its case. The section and key keep the spelling already in
  // the file.
  WriteIniInt("WIDTH", 710);
  // The existing key is changed, not a second one added.
  EXPECT_EQ(test::ReadBytes(file), "[mainform]\r\nwidth=710\r\n");
}

TEST_F(IniFileTest, StringsPassAsBytesWhole) {
  const std::string path = test::W("C:\\Программы\\Редактор.exe");
  iniSection = "EditorPath";
  WriteIniStr("Path", path);
  EXPECT_EQ(test::ReadBytes(file), "[EditorPath]\r\nPath=" + path + "\r\n");
  // Bytes outside ASCII come back unchanged.
  EXPECT_EQ(ReadIniStr("Path", ""), path);

  // Kept whole: an editor path cut short would start another program.
  const std::string longValue(1500, 'a');
  WriteIniStr("Long", longValue);
  EXPECT_EQ(ReadIniStr("Long", ""), longValue);
  WriteIniStr("Empty", "");
  EXPECT_EQ(ReadIniStr("Empty", "default"), "");  // present but empty is not missing
  EXPECT_TRUE(errors.empty());
}

TEST_F(IniFileTest, AWriteCreatesFileAndSectionAndKeepsEverythingElse) {
  WriteIniInt("Left", 10);
  WriteIniInt("Top", -3);
  // A new file gets the section header and then each key on its own CRLF-ended line, in the order
  // written.
  EXPECT_EQ(test::ReadBytes(file), "[MainForm]\r\nLeft=10\r\nTop=-3\r\n");

  test::WriteBytes(file,
                   "; placement of the windows\n"
                   "\n"
                   "[EvalForm]\n"
                   "Width=360\n"
                   "Height=200\n"
                   "[MainForm]\n"
                   "Left=1\n"
                   "Extra=" +
                       test::W("текст") +
                       "\n"
                       "[EditorPath]\n"
                       "Path=xdg-open\n");
  // The rewrite turns every LF into CRLF and keeps the comment and the other sections. It edits
  // Left in place, puts one blank line before each later section header, and appends a new section
  // at the end.
  WriteIniInt("Left", 20);
  iniSection = "NewPropertyForm";
  WriteIniInt("Width", 470);
  EXPECT_EQ(test::ReadBytes(file),
            "; placement of the windows\r\n"
            "\r\n"
            "[EvalForm]\r\n"
            "Width=360\r\n"
            "Height=200\r\n"
            "\r\n"
            "[MainForm]\r\n"
            "Left=20\r\n"
            "Extra=" +
                test::W("текст") +
                "\r\n"
                "\r\n"
                "[EditorPath]\r\n"
                "Path=xdg-open\r\n"
                "\r\n"
                "[NewPropertyForm]\r\n"
                "Width=470\r\n");
  EXPECT_TRUE(errors.empty());
}

TEST_F(IniFileTest, ALineBreakInAValueCannotAddKeys) {
  iniSection = "EditorPath";
  // Each CR and LF in the value becomes a space, so CRLF gives two spaces and no [MainForm] line
  // is written.
  WriteIniStr("Path", "editor\r\n[MainForm]\nWidth=1");
  iniSection = "MainForm";
  EXPECT_EQ(ReadIniInt("Width", 630), 630);
  iniSection = "EditorPath";
  EXPECT_EQ(ReadIniStr("Path", ""), "editor  [MainForm] Width=1");
}

TEST_F(IniFileTest, GarbageReadsAsDefaultsAndAWriteStillWorks) {
  // Covers a byte-order mark, an unclosed header, a key with no name, a line with no '=', control
  // bytes and a NUL.
  std::string garbage = "\xEF\xBB\xBF[MainForm\r\n=5\r\n]]]\r\nWidth\r\n\x01\x02\xFF=\xFE\r\n[";
  garbage += std::string(1, '\0') + "Left=3";
  test::WriteBytes(file, garbage);
  EXPECT_EQ(ReadIniInt("Width", 630), 630);
  EXPECT_EQ(ReadIniInt("Left", 0), 0);
  // In the default Replace mode the write still produces a section that reads back.
  WriteIniInt("Width", 640);
  EXPECT_EQ(ReadIniInt("Width", 630), 640);
  EXPECT_TRUE(errors.empty());
}

// A NUL byte hid everything after it and the next write deleted it; a
// UTF-16 file shrank to one key. Such a file reads as defaults, window
// placement leaves it as it is, and a setting the user changes keeps a copy.
TEST_F(IniFileTest, AFileThatIsNotTextIsNeverWrittenOverSilently) {
  // Builds UTF-16LE: an FF FE mark, then each ASCII byte followed by a zero byte.
  std::string utf16 = "\xFF\xFE";
  for (char c : std::string("[EditorPath]\r\nPath=/usr/bin/ed\r\nMinSIncluding=4\r\n")) {
    utf16 += c;
    utf16 += '\0';
  }
  // Files that are not text: one with a NUL inside, one in UTF-16, and one with a valid start
  // followed by a megabyte of blanks.
  const std::string cases[] = {
      std::string("[EditorPath]\r\nMinSIncluding=4\r\n\0\r\nPath=/usr/bin/ed\r\n", 45),
      utf16,
      std::string("[EditorPath]\r\nPath=/usr/bin/ed\r\n") + std::string(1 << 20, ' '),
  };
  for (const std::string& bytes : cases) {
    // A fresh folder for each case, so a copy left by the previous case cannot satisfy the checks.
    fs::remove_all(dir.path());
    fs::create_directory(dir.path());
    test::WriteBytes(file, bytes);
    iniSection = "EditorPath";
    EXPECT_EQ(ReadIniStr("Path", "default"), "default");
    EXPECT_EQ(ReadIniInt("MinSIncluding", 7), 7);

    // Keep mode leaves the bytes untouched and reports nothing.
    WriteIniInt("Left", 5, TUnreadableIni::Keep);
    EXPECT_EQ(test::ReadBytes(file), bytes) << "window placement wrote over it";
    EXPECT_TRUE(errors.empty());

    // Replace mode writes the new value and keeps the old bytes in forms.ini.unreadable.
    WriteIniStr("Path", "/usr/bin/vi");
    EXPECT_EQ(ReadIniStr("Path", ""), "/usr/bin/vi");
    fs::path backup = file;
    backup += ".unreadable";
    EXPECT_EQ(test::ReadBytes(backup), bytes) << "no copy of the unreadable file was kept";
    // The file is text now, so this write keeps Path and makes no second copy.
    WriteIniInt("MinSIncluding", 3);
    EXPECT_EQ(ReadIniStr("Path", ""), "/usr/bin/vi") << "the second write lost the first";
    fs::path second = file;
    second += ".unreadable2";
    EXPECT_FALSE(fs::exists(second)) << "a readable file was backed up again";
    EXPECT_TRUE(errors.empty());
  }
}

TEST_F(IniFileTest, AFailedWriteIsReportedOncePerValueAndChangesNothing) {
  struct TCase {
    const char* what;
    fs::path target;
  };
  fs::create_directory(dir / "folder.ini");
  test::WriteBytes(dir / "readonly.ini", "[MainForm]\r\nLeft=1\r\n");
  // Removes every write permission from the file.
  fs::permissions(dir / "readonly.ini",
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  const std::vector<TCase> cases = {
      {"a folder in place of the file", dir / "folder.ini"},
      {"a missing parent folder", dir / "INIT" / "forms.ini"},
      {"a read-only file", dir / "readonly.ini"},
      {"a device in place of the file", "/dev/full"},
  };
  // Each target makes every write fail. /dev/full is a device on which every write fails.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    errors.clear();
    iniFile = c.target;
    WriteIniInt("Left", 5);
    WriteIniInt("Top", 6);
    WriteIniStr("Path", "x");
    // Three writes give three reports, one per value, all with the same text and caption.
    ASSERT_EQ(errors.size(), 3u);
    for (const TReportedError& e : errors) {
      EXPECT_EQ(e.text, ExpectedError(c.target)) << test::U(e.text);
      EXPECT_EQ(e.caption, test::W("Ошибка"));
    }
  }
  // The failures created and changed nothing. The folder is still a folder, no parent folder was
  // made, and the read-only file keeps its bytes.
  EXPECT_TRUE(fs::is_directory(dir / "folder.ini"));
  EXPECT_FALSE(fs::exists(dir / "INIT"));
  EXPECT_EQ(test::ReadBytes(dir / "readonly.ini"), "[MainForm]\r\nLeft=1\r\n");
  size_t entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 2u);  // no temporary file left behind
}

TEST_F(IniFileTest, WithoutAReporterTheErrorGoesToStderr) {
  // An empty reporter means none is installed; TearDown still puts the previous one back.
  SetIniWriteErrorReporter({});
  iniFile = dir / "no" / "such.ini";
  ::testing::internal::CaptureStderr();
  WriteIniInt("Left", 1);
  std::string out = ::testing::internal::GetCapturedStderr();
  // The same message text goes to stderr.
  EXPECT_NE(out.find(ExpectedError(iniFile)), std::string::npos) << out;
}

}  // namespace
}  // namespace kadrotch
