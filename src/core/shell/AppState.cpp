#include "shell/AppState.h"

#include <system_error>

#include "russian/Cp1251.h"
#include "shell/Clock.h"
#include "shell/FileUtil.h"
#include "shell/IniFile.h"
#include "shell/UserFile.h"

namespace kadrotch {

namespace fs = std::filesystem;

TDataMode DataMode = TDataMode::Portable;
fs::path AppDir;
fs::path SharedDir;
fs::path InitDir;
fs::path HelpDir;
fs::path DataDir;
fs::path TablesDir;
fs::path PatternsDir;
fs::path UserDocsDir;
fs::path BossesDir;
fs::path WorkersDir;
fs::path ReportsDir;
fs::path AssessmentsDir;
fs::path ArchiveDir;

fs::path FormsIniFile;
fs::path EditorIniFile;
fs::path ReportFile;
fs::path HelpFile;
fs::path MainTableFile;
fs::path LastDocument;

TIdentFile WorkerIdent;
TIdentFile BossIdent;
TDateParts CurrentDate;
TDateParts PeriodStart;
TDateParts PeriodEnd;
TDuties Duties;
bool RecVariant = true;
bool UchVariant = true;

TQualitiesTable PropTable;

bool FolderCreateFailed = false;

constexpr std::string_view kCannotCreateFolder = "Невозможно создать каталог: "_cp;

namespace {

// The paths of the tree.
void SetPaths(const TAppPaths& paths) {
  DataMode = paths.Mode;
  AppDir = paths.AppDir;
  SharedDir = paths.SharedDir;
  InitDir = paths.InitDir;
  HelpDir = paths.HelpDir;
  DataDir = paths.DataDir;
  PatternsDir = paths.PatternsDir;
  UserDocsDir = paths.UserDocsDir;
  BossesDir = paths.BossesDir;
  WorkersDir = paths.WorkersDir;
  TablesDir = paths.TablesDir;
  ReportsDir = paths.ReportsDir;
  ArchiveDir = paths.ArchiveDir;
  AssessmentsDir = paths.AssessmentsDir;
  InPlaceBackupFolder = DataDir;
  FormsIniFile = paths.FormsIniFile;
  EditorIniFile = paths.EditorIniFile;
  ReportFile = paths.ReportFile;
  HelpFile = paths.HelpFile;
  MainTableFile = paths.MainTableFile;
  LastDocument.clear();
}

// The start values of the run and the main table; the table's read failure.
TMaybeNotice StartRun() {
  WorkerIdent = {};
  BossIdent = {};
  PeriodStart = DateToParts(Today());
  PeriodEnd = PeriodStart;
  CurrentDate = PeriodStart;
  Duties = {};
  Duties.Choice = 1;
  RecVariant = true;
  UchVariant = true;

  PropTable = TQualitiesTable();
  return LoadMainTable(PropTable, MainTableFile);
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
void ProvideUserData(TNotices& notices) {
  std::error_code ec;
  // The program's folders in the desktop's base folders (~/.local/share,
  // ~/.config), which may not exist yet for a new account: they are the
  // user's, so they are made whole.
  for (const fs::path* folder : {&DataDir, &InitDir})
    if (folder->has_parent_path()) fs::create_directories(folder->parent_path(), ec);
  for (const fs::path& folder : {DataDir, DataDir / "PATTERNS", PatternsDir})
    if (TMaybeNotice failure = CreateFolder(folder)) {
      notices.push_back(std::move(*failure));
      return;
    }
  const fs::path shippedData = SharedDir / "DATA";
  Note(notices, CopyIfMissing(shippedData / MainTableFile.filename(), MainTableFile));
  const fs::path shippedPatterns = shippedData / "PATTERNS" / "KADROTCH";
  for (const fs::directory_entry& entry : fs::directory_iterator(shippedPatterns, ec))
    Note(notices, CopyIfMissing(entry.path(), PatternsDir / entry.path().filename()));
}

}  // namespace

TNotices InitApplicationState(const fs::path& appDir) {
  SetPaths(PathsFor({appDir, appDir, {}, {}}, TDataMode::Portable));
  FolderCreateFailed = false;
  TNotices notices;
  Note(notices, StartRun());
  return notices;
}

TNotices InitApplicationState(const TAppRoots& roots) {
  const TAppPaths paths = DecidePaths(roots);
  if (paths.Mode == TDataMode::Portable) return InitApplicationState(roots.AppDir);
  SetPaths(paths);
  FolderCreateFailed = false;
  TNotices notices;
  // A relative folder would land wherever the program was started from.
  for (const fs::path* folder : {&roots.UserDataDir, &roots.UserConfigDir})
    if (!folder->is_absolute()) {
      notices.push_back(ErrorNotice(std::string(kCannotCreateFolder) + PathText(*folder), 0));
      FolderCreateFailed = true;
    }
  if (!FolderCreateFailed) ProvideUserData(notices);
  Note(notices, StartRun());
  return notices;
}

TNotices InitApplicationState() { return InitApplicationState(ExecutablePath().parent_path()); }

TMaybeNotice CreateFolder(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_directory(path, ec)) fs::create_directory(path, ec);
  // Whatever went wrong (parent missing, a file of that name, no access), the
  // folder is not there afterwards.
  if (fs::is_directory(path, ec)) return std::nullopt;
  FolderCreateFailed = true;
  return ErrorNotice(std::string(kCannotCreateFolder) + PathText(path), 0);
}

bool CreateFolderTree(TNotices& notices) {
  // Already told at start (the user's data folder): no second message.
  if (FolderCreateFailed) return false;
  // Every folder is tried, so that each failing one gets its own message.
  for (const fs::path* folder :
       {&DataDir, &InitDir, &TablesDir, &PatternsDir, &UserDocsDir, &BossesDir, &WorkersDir,
        &ReportsDir, &ArchiveDir, &AssessmentsDir})
    Note(notices, CreateFolder(*folder));
  return !FolderCreateFailed;
}

TMaybeNotice RemoveLeftoverSaves() {
  std::string cutOff;
  // The data folders are reached from DATA without following links.
  for (const fs::path* folder : {&DataDir, &InitDir, &TablesDir, &UserDocsDir, &BossesDir,
                                 &WorkersDir, &ReportsDir, &ArchiveDir, &AssessmentsDir})
    for (const fs::path& file :
         folder == &InitDir ? RemoveLeftoverTempFiles(InitDir)
                            : RemoveLeftoverTempFiles(DataDir, folder->lexically_relative(DataDir)))
      cutOff += (cutOff.empty() ? "" : ", ") + PathText(file);
  if (cutOff.empty()) return std::nullopt;
  return WarningNotice(
      std::string("Сохранение было прервано, файлы остались в прежнем виде: "_cp) + cutOff, 35);
}

}  // namespace kadrotch
