// The external word processor in which reports and templates are opened, and
// its settings file editor.ini (section "EditorPath": the editor's path and
// the row number counted from the end of an evaluation sheet template that is
// repeated once per quality).
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "shell/Notice.h"

namespace kadrotch {

inline constexpr const char* EditorSection = "EditorPath";
inline constexpr const char* EditorPathKey = "Path";
inline constexpr const char* MinSIncludingKey = "MinSIncluding";
inline constexpr int DefaultMinSIncluding = 4;
// The range the settings dialog offers.
inline constexpr int MinSIncludingLow = 1;
inline constexpr int MinSIncludingHigh = 32;

// The editor used while editor.ini names none: the desktop's opener of RTF
// files ("xdg-open"), or "WordPad.exe" on Windows.
const std::string& DefaultEditor();
// What is tried in turn while the default editor is set: the desktop's
// opener, then the first installed word processor (LibreOffice Writer,
// AbiWord). A program that is missing passes on to the next; any other
// failure is told as it is.
const std::vector<std::string>& DefaultEditorChain();

// How starting a program ended.
enum class TStartResult {
  Started,
  ProgramMissing,  // no such program file (or no such name on the search path)
  FolderMissing,   // the program's folder does not exist
  NotExecutable,   // the file exists but cannot be run as a program
  Failed,          // anything else
};

// Starts program with file as its one argument and does not wait for it.
// Program and file are separate arguments, never split on blanks and never
// seen by a shell. A program name without a folder is looked for on PATH.
TStartResult StartDetached(const std::filesystem::path& program, const std::filesystem::path& file);

// The starter OpenInEditor uses; tests install a fake. An empty one restores
// StartDetached. Returns the previous one (empty while StartDetached is in use).
using TProgramStarter = std::function<TStartResult(const std::filesystem::path& program,
                                                   const std::filesystem::path& file)>;
TProgramStarter SetProgramStarter(TProgramStarter starter);

// The settings in editorIni. The path is Windows-1251 text as stored.
std::string ReadEditorPath(const std::filesystem::path& editorIni);
int ReadMinSIncluding(const std::filesystem::path& editorIni);
// Writes "Path" then "MinSIncluding"; each write reports its own failure.
void WriteEditorSettings(const std::filesystem::path& editorIni, const std::string& editorPath,
                         int minSIncluding);

// A Windows-1251 path text as a path of this system (UTF-8 names on disk).
std::filesystem::path PathFromText(const std::string& cp1251);

// Opens file in the editor named by editorIni without waiting. Nothing when it
// started; after a failure the error naming the editor's path (help context 25
// to 28); when no program of the default chain is installed, the error says
// where the file was written and how to name an editor (46).
TMaybeNotice OpenInEditor(const std::filesystem::path& file,
                          const std::filesystem::path& editorIni);

}  // namespace kadrotch
