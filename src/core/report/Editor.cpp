#include "report/Editor.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <system_error>
#include <thread>

#include "russian/Cp1251.h"
#include "shell/IniFile.h"
#include "shell/Seam.h"

extern char** environ;

namespace kadrotch {

namespace {

TSeam<TProgramStarter> Starter;

TIniSection EditorSettings(const std::filesystem::path& editorIni) {
  return {editorIni, EditorSection};
}

// errno of a failed start, told apart the way the user can act on it.
TStartResult Classify(int error, const std::filesystem::path& program) {
  std::error_code ec;
  const bool hasFolder = program.has_parent_path();
  switch (error) {
    case ENOENT:
      if (hasFolder && !std::filesystem::is_directory(program.parent_path(), ec))
        return TStartResult::FolderMissing;
      return TStartResult::ProgramMissing;
    case ENOTDIR:
      return TStartResult::FolderMissing;
    case ENOEXEC:
      return TStartResult::NotExecutable;
    case EACCES:
      // A file without the right to run it (or a folder); an unreadable
      // folder on the way is another kind of failure.
      if (!hasFolder || std::filesystem::exists(program, ec)) return TStartResult::NotExecutable;
      return TStartResult::Failed;
    default:
      return TStartResult::Failed;
  }
}

}  // namespace

const std::string& DefaultEditor() {
#ifdef _WIN32
  static const std::string editor = "WordPad.exe";
#else
  static const std::string editor = "xdg-open";
#endif
  return editor;
}

const std::vector<std::string>& DefaultEditorChain() {
#ifdef _WIN32
  static const std::vector<std::string> chain = {DefaultEditor()};
#else
  // lowriter is Writer's own starter; soffice opens an RTF file in Writer
  // too where only the suite's starter is installed.
  static const std::vector<std::string> chain = {DefaultEditor(), "lowriter", "soffice", "abiword"};
#endif
  return chain;
}

std::filesystem::path PathFromText(const std::string& cp1251) {
  return std::filesystem::path(Cp1251ToUtf8(cp1251));
}

TStartResult StartDetached(const std::filesystem::path& program,
                           const std::filesystem::path& file) {
  std::string programText = program.string();
  std::string fileText = file.string();
  if (programText.empty()) return TStartResult::ProgramMissing;

  posix_spawnattr_t attr;
  if (posix_spawnattr_init(&attr) != 0) return TStartResult::Failed;
  // Its own session, so closing our terminal does not end the editor; a clean
  // signal state, whatever this process blocks or ignores.
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setflags(&attr,
                           POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  char* argv[] = {programText.data(), fileText.data(), nullptr};
  pid_t pid = 0;
  const bool searchPath = !program.has_parent_path();
  int error = searchPath ? posix_spawnp(&pid, programText.c_str(), nullptr, &attr, argv, environ)
                         : posix_spawn(&pid, programText.c_str(), nullptr, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  if (error != 0) return Classify(error, program);

  // Nobody waits for the editor; this only collects its exit status so that
  // no finished child stays behind as a zombie.
  try {
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  } catch (const std::system_error&) {
    // Without a thread the finished editor stays a zombie until we exit.
  }
  return TStartResult::Started;
}

TProgramStarter SetProgramStarter(TProgramStarter starter) {
  return Starter.Replace(std::move(starter));
}

std::string ReadEditorPath(const std::filesystem::path& editorIni) {
  return EditorSettings(editorIni).ReadStr(EditorPathKey, DefaultEditor());
}

int ReadMinSIncluding(const std::filesystem::path& editorIni) {
  return EditorSettings(editorIni).ReadInt(MinSIncludingKey, DefaultMinSIncluding);
}

void WriteEditorSettings(const std::filesystem::path& editorIni, const std::string& editorPath,
                         int minSIncluding) {
  const TIniSection ini = EditorSettings(editorIni);
  ini.WriteStr(EditorPathKey, editorPath);
  ini.WriteInt(MinSIncludingKey, minSIncluding);
}

namespace {

TStartResult Start(const std::filesystem::path& program, const std::filesystem::path& file) {
  return Starter ? Starter(program, file) : StartDetached(program, file);
}

// Nothing when the editor started; otherwise why it did not, with the editor
// as stored (Windows-1251).
TMaybeNotice ReportStart(TStartResult result, const std::string& editor) {
  switch (result) {
    case TStartResult::Started:
      return std::nullopt;
    case TStartResult::FolderMissing:
      return ErrorNotice(std::string("Путь к редактору не найден: "_cp) + editor, 27);
    case TStartResult::ProgramMissing:
      return ErrorNotice(std::string("Внешний редактор не найден: "_cp) + editor, 26);
    case TStartResult::NotExecutable:
      return ErrorNotice(
          std::string("Внешний редактор не является Win32-приложением: "_cp) + editor, 25);
    case TStartResult::Failed:
      break;
  }
  return ErrorNotice(std::string("Невозможно запустить внешний редактор: "_cp) + editor, 28);
}

// The default chain, each program in turn while the one before is missing.
TMaybeNotice OpenWithDefaultChain(const std::filesystem::path& file) {
  std::string tried;
  for (const std::string& editor : DefaultEditorChain()) {
    const TStartResult result = Start(editor, file);
    if (result != TStartResult::ProgramMissing) return ReportStart(result, editor);
    tried += (tried.empty() ? "" : ", ") + editor;
  }
  return ErrorNotice(std::string("Не найдена программа для открытия документа ("_cp) + tried +
                         std::string("). Документ записан в файл: "_cp) + PathText(file) +
                         std::string(". Установите текстовый процессор или укажите редактор в "
                                     "меню «Редактировать» > «Связи»."_cp),
                     46);
}

}  // namespace

TMaybeNotice OpenInEditor(const std::filesystem::path& file,
                          const std::filesystem::path& editorIni) {
  const std::string editor = ReadEditorPath(editorIni);
  if (editor == DefaultEditor()) return OpenWithDefaultChain(file);
  return ReportStart(Start(PathFromText(editor), file), editor);
}

}  // namespace kadrotch
