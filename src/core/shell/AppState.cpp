#include "shell/AppState.h"

#include <system_error>

#include "russian/Cp1251.h"
#include "shell/FileUtil.h"
#include "shell/IniFile.h"
#include "shell/UserFile.h"

namespace kadrotch {

namespace fs = std::filesystem;

constexpr std::string_view kCannotCreateFolder = "Невозможно создать каталог: "_cp;

namespace {

// The start values of the run: the main table, read afresh; its read failure.
TMaybeNotice StartRun(TRunState& run) {
  run.LastDocument.clear();
  run.Table = TQualitiesTable();
  return LoadMainTable(run.Table, run.Paths.MainTableFile);
}

// Copies a shipped file the user does not have yet; the user's own copy,
// perhaps edited, always stays.
TMaybeNotice CopyIfMissing(const fs::path& shipped, const fs::path& copy) {
  std::error_code ec;
  if (fs::exists(copy, ec) || !fs::is_regular_file(shipped, ec)) return std::nullopt;
  std::string bytes;
  if (ReadFileBytes(shipped, bytes, kMaxTemplateFileSize) &&
      WriteFileAtomic(copy, bytes) == TWriteResult::Ok)
    return std::nullopt;
  return ErrorNotice(
      std::string("Невозможно скопировать файл "_cp) + PathText(shipped) + " -> " + PathText(copy),
      47);
}

// Keeps the notice, if any, in the list to be shown.
void Note(TNotices& notices, TMaybeNotice notice) {
  if (notice) notices.push_back(std::move(*notice));
}

// The user's data folder on the first start: the folders the copies go into,
// the shipped main table and templates.
void ProvideUserData(TRunState& run, TNotices& notices) {
  const TAppPaths& p = run.Paths;
  std::error_code ec;
  // The program's folders in the desktop's base folders (~/.local/share,
  // ~/.config), which may not exist yet for a new account: they are the
  // user's, so they are made whole.
  for (const fs::path* folder : {&p.DataDir, &p.InitDir})
    if (folder->has_parent_path()) fs::create_directories(folder->parent_path(), ec);
  for (const fs::path& folder : {p.DataDir, p.DataDir / "PATTERNS", p.PatternsDir})
    if (TMaybeNotice failure = CreateFolder(run, folder)) {
      notices.push_back(std::move(*failure));
      return;
    }
  const fs::path shippedData = p.SharedDir / "DATA";
  Note(notices, CopyIfMissing(shippedData / p.MainTableFile.filename(), p.MainTableFile));
  const fs::path shippedPatterns = shippedData / "PATTERNS" / "KADROTCH";
  for (const fs::directory_entry& entry : fs::directory_iterator(shippedPatterns, ec))
    Note(notices, CopyIfMissing(entry.path(), p.PatternsDir / entry.path().filename()));
}

}  // namespace

TNotices InitApplicationState(TRunState& run, const fs::path& appDir) {
  run.Paths = PathsFor({appDir, appDir, {}, {}}, TDataMode::Portable);
  run.Morph = TLazyMorphDictionary(run.Paths.MorphDictionaryFile);
  run.FolderCreateFailed = false;
  TNotices notices;
  Note(notices, StartRun(run));
  return notices;
}

TNotices InitApplicationState(TRunState& run, const TAppRoots& roots) {
  const TAppPaths paths = DecidePaths(roots);
  if (paths.Mode == TDataMode::Portable) return InitApplicationState(run, roots.AppDir);
  run.Paths = paths;
  run.Morph = TLazyMorphDictionary(run.Paths.MorphDictionaryFile);
  run.FolderCreateFailed = false;
  TNotices notices;
  // A relative folder would land wherever the program was started from.
  for (const fs::path* folder : {&roots.UserDataDir, &roots.UserConfigDir})
    if (!folder->is_absolute()) {
      notices.push_back(ErrorNotice(std::string(kCannotCreateFolder) + PathText(*folder), 0));
      run.FolderCreateFailed = true;
    }
  if (!run.FolderCreateFailed) ProvideUserData(run, notices);
  Note(notices, StartRun(run));
  return notices;
}

TMaybeNotice CreateFolder(TRunState& run, const fs::path& path) {
  std::error_code ec;
  if (!fs::is_directory(path, ec)) fs::create_directory(path, ec);
  // Whatever went wrong (parent missing, a file of that name, no access), the
  // folder is not there afterwards.
  if (fs::is_directory(path, ec)) return std::nullopt;
  run.FolderCreateFailed = true;
  return ErrorNotice(std::string(kCannotCreateFolder) + PathText(path), 0);
}

bool CreateFolderTree(TRunState& run, TNotices& notices) {
  // Already told at start (the user's data folder): no second message.
  if (run.FolderCreateFailed) return false;
  const TAppPaths& p = run.Paths;
  // Every folder is tried, so that each failing one gets its own message.
  for (const fs::path* folder :
       {&p.DataDir, &p.InitDir, &p.TablesDir, &p.PatternsDir, &p.UserDocsDir, &p.BossesDir,
        &p.WorkersDir, &p.ReportsDir, &p.ArchiveDir, &p.AssessmentsDir})
    Note(notices, CreateFolder(run, *folder));
  return !run.FolderCreateFailed;
}

TMaybeNotice RemoveLeftoverSaves(const TAppPaths& p) {
  std::string cutOff;
  // The data folders are reached from DATA without following links.
  for (const fs::path* folder : {&p.DataDir, &p.InitDir, &p.TablesDir, &p.UserDocsDir, &p.BossesDir,
                                 &p.WorkersDir, &p.ReportsDir, &p.ArchiveDir, &p.AssessmentsDir})
    for (const fs::path& file :
         folder == &p.InitDir
             ? RemoveLeftoverTempFiles(p.InitDir)
             : RemoveLeftoverTempFiles(p.DataDir, folder->lexically_relative(p.DataDir)))
      cutOff += (cutOff.empty() ? "" : ", ") + PathText(file);
  if (cutOff.empty()) return std::nullopt;
  return WarningNotice(
      std::string("Сохранение было прервано, файлы остались в прежнем виде: "_cp) + cutOff, 35);
}

}  // namespace kadrotch
