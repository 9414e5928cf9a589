/*
 * Tests OpenInEditor, which reads the editor path from an INI file, starts that program with the
 * report as its only argument, and turns each kind of failure into one error box with its own text
 * and help context. Some tests run a real shell script as the editor and read back what it
 * recorded. Others install a fake program starter through SetProgramStarter, which records each
 * program tried and answers with a chosen TStartResult. With the default editor the start falls
 * back through a fixed chain of programs, while a named editor is tried alone. messages.Done turns
 * each call's result into the boolean the tests check.
 */
#include "report/Editor.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "russian/Cp1251.h"
#include "shell/AppState.h"
#include "shell/IniFile.h"
#include "support/TestSupport.h"

namespace kadrotch {
namespace {

namespace fs = std::filesystem;
using test::W;

// A shell script that writes each of its arguments on a line of its own into
// the record file, so a test sees exactly what the editor was given. It needs
// nothing from the search path, which a test may narrow to one folder.
void WriteFakeEditor(const fs::path& script, const fs::path& record) {
  // Creates the script's folder, which may not exist yet.
  fs::create_directories(script.parent_path());
  // The record is written under a temporary name and then moved, so the waiting test never reads a
  // half-written file. $# is printed first, so extra or split arguments show up as a different
  // count.
  test::WriteBytes(script,
                   "#!/bin/sh\n"
                   "printf '%s\\n' \"$#\" \"$@\" > '" +
                       record.string() +
                       ".part'\n"
                       "/bin/mv '" +
                       record.string() + ".part' '" + record.string() + "'\n");
  // Execute permission for the owner is what lets the script be started as a program.
  fs::permissions(script, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
}

// The lines the fake editor recorded: the argument count, then the arguments.
// Waits a while, since nobody waits for the editor.
std::vector<std::string> WaitForRecord(const fs::path& record) {
  // Polls up to 500 times at 20 ms, about ten seconds, because the editor is started and nothing
  // waits for it.
  for (int i = 0; i < 500 && !fs::exists(record); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::vector<std::string> lines;
  std::string text = test::ReadBytes(record);
  size_t start = 0;
  // Splits on newlines; any text after the last newline is dropped, and the script's printf never
  // leaves such text.
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

class EditorTest : public ::testing::Test {
 protected:
  void SetEditor(const std::string& cp1251Path) {
    // Written raw, so the string must already be Windows-1251 text, such as PathText returns.
    TIniSection(ini, EditorSection).WriteStr(EditorPathKey, cp1251Path);
  }

  test::TTempDir dir;
  fs::path ini = dir / "editor.ini";
  fs::path record = dir / "record.txt";
  test::TNoticeLog messages;
};

TEST_F(EditorTest, StartsTheEditorWithTheFileAsOneArgumentWhateverBlanksTheyHold) {
  // Folder and file names with blanks and Cyrillic letters; the INI holds the
  // editor's path in Windows-1251.
  const fs::path script = dir.path() / "мой редактор" / "fake editor.sh";
  WriteFakeEditor(script, record);
  SetEditor(PathText(script));
  const fs::path report = dir.path() / "отчёт за год" / "report 1.rtf";

  ASSERT_TRUE(messages.Done(OpenInEditor(report, ini)));

  // A count of 1 proves the blanks did not split the path into several arguments.
  EXPECT_EQ(WaitForRecord(record), (std::vector<std::string>{"1", report.string()}));
}

TEST_F(EditorTest, TheApplicationsSettingsFileNamesTheEditor) {
  const fs::path script = dir / "editor.sh";
  WriteFakeEditor(script, record);
  SetEditor(PathText(script));
  const bool started = messages.Done(OpenInEditor(dir / "o_rec.rtf", ini));
  ASSERT_TRUE(started);
  EXPECT_EQ(WaitForRecord(record), (std::vector<std::string>{"1", (dir / "o_rec.rtf").string()}));
}

TEST_F(EditorTest, WithoutSettingsTheDefaultEditorIsFoundOnTheSearchPath) {
  ASSERT_FALSE(fs::exists(ini));
  // With no INI file both readers fall back: the editor path to xdg-open and MinSIncluding to 4.
  EXPECT_EQ(DefaultEditor(), "xdg-open");
  EXPECT_EQ(ReadEditorPath(ini), "xdg-open");
  EXPECT_EQ(ReadMinSIncluding(ini), 4);

  const fs::path bin = dir.path() / "bin";
  WriteFakeEditor(bin / "xdg-open", record);
  const char* oldPath = std::getenv("PATH");
  const std::string saved = oldPath ? oldPath : "";
  // The fake xdg-open is put first on the search path, and PATH is put back before any assertion
  // can return.
  setenv("PATH", (bin.string() + ":" + saved).c_str(), 1);
  const bool started = messages.Done(OpenInEditor(dir / "report.rtf", ini));
  setenv("PATH", saved.c_str(), 1);

  ASSERT_TRUE(started);
  EXPECT_EQ(WaitForRecord(record), (std::vector<std::string>{"1", (dir / "report.rtf").string()}));
  EXPECT_FALSE(fs::exists(ini)) << "reading creates no settings file";
}

TEST_F(EditorTest, EachStartFailureHasItsMessageNamingTheEditor) {
  const fs::path textFile = dir / "notes.txt";
  test::WriteBytes(textFile, "just text\n");
  const fs::path noShebang = dir / "noshebang";
  // A file with execute permission but no shebang line, so it cannot be run as a program.
  test::WriteBytes(noShebang, "\x7f\x45\x4c\x46 broken program");
  fs::permissions(noShebang, fs::perms::owner_all);
  fs::create_directory(dir / "folder");

  struct TCase {
    fs::path editor;
    std::string text;
    int helpContext;
  };
  // Each row pairs an editor path with the expected message prefix and help context; the box text
  // is that prefix followed by the same path in Windows-1251. An empty path counts as not found, a
  // path through a missing folder or a plain file as a path not found, a file or folder that
  // cannot be run as not executable, and an overlong name as a failed start.
  const std::vector<TCase> cases = {
      {dir / "missing.exe", W("Внешний редактор не найден: "), 26},
      {dir / "no such folder" / "editor", W("Путь к редактору не найден: "), 27},
      {textFile / "editor", W("Путь к редактору не найден: "), 27},
      {textFile, W("Внешний редактор не является Win32-приложением: "), 25},
      {noShebang, W("Внешний редактор не является Win32-приложением: "), 25},
      {dir / "folder", W("Внешний редактор не является Win32-приложением: "), 25},
      {"no-such-editor-anywhere", W("Внешний редактор не найден: "), 26},
      {"", W("Внешний редактор не найден: "), 26},
      {dir / std::string(300, 'x'), W("Невозможно запустить внешний редактор: "), 28},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.editor.string());
    // Cleared each round so the count checks only this case's box.
    messages.boxes.clear();
    SetEditor(PathText(c.editor));
    EXPECT_FALSE(messages.Done(OpenInEditor(dir / "report.rtf", ini)));
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].kind, TBoxKind::Error);
    EXPECT_EQ(messages.boxes[0].text, c.text + PathText(c.editor));
    EXPECT_EQ(messages.boxes[0].helpContext, c.helpContext);
  }
}

TEST_F(EditorTest, AnInstalledStarterReceivesTheEditorAndTheFile) {
  std::vector<std::pair<fs::path, fs::path>> calls;
  TStartResult answer = TStartResult::Started;
  SetProgramStarter([&](const fs::path& program, const fs::path& file) {
    calls.emplace_back(program, file);
    return answer;
  });
  SetEditor(W("/opt/редактор/writer"));

  EXPECT_TRUE(messages.Done(OpenInEditor(dir / "a b.rtf", ini)));
  answer = TStartResult::Failed;
  // A Failed answer yields the only box of this test, with help context 28 and the editor's name.
  EXPECT_FALSE(messages.Done(OpenInEditor(dir / "a b.rtf", ini)));
  SetProgramStarter(nullptr);

  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].first, fs::path("/opt/редактор/writer"));
  EXPECT_EQ(calls[0].second, dir / "a b.rtf");
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].text,
            W("Невозможно запустить внешний редактор: /opt/редактор/writer"));
  EXPECT_EQ(messages.boxes[0].helpContext, 28);
}

// While the default editor is set, the desktop's opener is tried first, then
// the word processors in order; only a missing program passes on.
TEST_F(EditorTest, TheDefaultEditorFallsBackToTheFirstInstalledWordProcessor) {
  struct TCase {
    const char* what;
    std::map<std::string, TStartResult> installed;  // programs that are not missing
    bool defaultWritten;                            // the settings dialog wrote "xdg-open"
    std::vector<std::string> expectedCalls;
    int expectedContext;  // -1: started, no message
  };
  // For example, the second row has only lowriter installed, so xdg-open answers ProgramMissing
  // and lowriter starts. The fifth row stops at xdg-open because NotExecutable does not pass on.
  // The last row tries all four programs before the message with help context 46.
  const std::vector<TCase> cases = {
      {"the desktop's opener",
       {{"xdg-open", TStartResult::Started}, {"lowriter", TStartResult::Started}},
       false,
       {"xdg-open"},
       -1},
      {"Writer's starter",
       {{"lowriter", TStartResult::Started}},
       true,
       {"xdg-open", "lowriter"},
       -1},
      {"the suite's starter",
       {{"soffice", TStartResult::Started}},
       false,
       {"xdg-open", "lowriter", "soffice"},
       -1},
      {"AbiWord",
       {{"abiword", TStartResult::Started}},
       false,
       {"xdg-open", "lowriter", "soffice", "abiword"},
       -1},
      {"a broken opener is told, not skipped",
       {{"xdg-open", TStartResult::NotExecutable}, {"lowriter", TStartResult::Started}},
       false,
       {"xdg-open"},
       25},
      {"a word processor that fails to start",
       {{"soffice", TStartResult::Failed}, {"abiword", TStartResult::Started}},
       false,
       {"xdg-open", "lowriter", "soffice"},
       28},
      {"nothing at all", {}, true, {"xdg-open", "lowriter", "soffice", "abiword"}, 46},
  };
  const fs::path report = dir.path() / "отчёты" / "report.rtf";
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    messages.boxes.clear();
    // The INI file is removed each round and written with "xdg-open" only where the row says so;
    // both ways must behave alike.
    fs::remove(ini);
    if (c.defaultWritten) WriteEditorSettings(ini, "xdg-open", 4);
    std::vector<std::string> calls;
    SetProgramStarter([&](const fs::path& program, const fs::path& file) {
      calls.push_back(program.string());
      EXPECT_EQ(file, report);
      const auto found = c.installed.find(program.string());
      // Any program missing from the row's map answers ProgramMissing.
      return found == c.installed.end() ? TStartResult::ProgramMissing : found->second;
    });
    const bool started = messages.Done(OpenInEditor(report, ini));
    SetProgramStarter(nullptr);

    EXPECT_EQ(calls, c.expectedCalls);
    EXPECT_EQ(started, c.expectedContext < 0);
    if (c.expectedContext < 0) continue;
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].kind, TBoxKind::Error);
    EXPECT_EQ(messages.boxes[0].helpContext, c.expectedContext);
    if (c.expectedContext == 46) {
      // Where the document is and what to do about it.
      EXPECT_EQ(test::U(messages.boxes[0].text),
                "Не найдена программа для открытия документа (xdg-open, lowriter, soffice, "
                "abiword). Документ записан в файл: " +
                    test::U(PathText(report)) +
                    ". Установите текстовый процессор или укажите редактор в меню "
                    "«Редактировать» > «Связи».");
    } else {
      // Every other failure names the program that was tried last.
      EXPECT_NE(messages.boxes[0].text.find(calls.back()), std::string::npos);
    }
  }
}

TEST_F(EditorTest, AnEditorTheUserNamedIsTheOnlyOneTried) {
  std::vector<fs::path> calls;
  SetProgramStarter([&](const fs::path& program, const fs::path&) {
    calls.push_back(program);
    // Even a missing program does not lead to the default chain when the user named the editor.
    return TStartResult::ProgramMissing;
  });
  SetEditor("/opt/writer");
  EXPECT_FALSE(messages.Done(OpenInEditor(dir / "report.rtf", ini)));
  SetProgramStarter(nullptr);
  EXPECT_EQ(calls, std::vector<fs::path>{"/opt/writer"});
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].helpContext, 26);
}

// The real starter on a system with only AbiWord: the search path is looked
// through for each program of the chain in turn.
TEST_F(EditorTest, OnlyTheLastWordProcessorInstalledStillOpensTheDocument) {
  const fs::path bin = dir.path() / "bin";
  WriteFakeEditor(bin / "abiword", record);
  const char* oldPath = std::getenv("PATH");
  const std::string saved = oldPath ? oldPath : "";
  // The search path holds only the folder with the fake abiword, so the real starter must pass
  // over the three earlier programs of the chain.
  setenv("PATH", bin.c_str(), 1);
  const bool started = messages.Done(OpenInEditor(dir / "report.rtf", ini));
  setenv("PATH", saved.c_str(), 1);

  ASSERT_TRUE(started);
  EXPECT_EQ(WaitForRecord(record), (std::vector<std::string>{"1", (dir / "report.rtf").string()}));
}

TEST_F(EditorTest, SettingsAreWrittenTogetherAndReadBack) {
  WriteEditorSettings(ini, W("/usr/bin/редактор"), 7);
  ASSERT_TRUE(fs::exists(ini));
  EXPECT_EQ(ReadEditorPath(ini), W("/usr/bin/редактор"));
  EXPECT_EQ(ReadMinSIncluding(ini), 7);
  const std::string text = test::ReadBytes(ini);
  // Both keys sit in one [EditorPath] section of the file.
  EXPECT_NE(text.find("[EditorPath]"), std::string::npos);
  EXPECT_NE(text.find("MinSIncluding"), std::string::npos);
}

}  // namespace
}  // namespace kadrotch
