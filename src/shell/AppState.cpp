/*
 * Holds the application's shared state as namespace-level globals: folder and file paths, the
 * people, dates and duties of the assessment in progress, and the qualities table.
 * InitApplicationState derives every path from the application folder and resets the rest, so it
 * has to run before the folder functions read those paths. CreateFolder and CreateFolderTree make
 * the data folders and record any failure in FolderCreateFailed. RemoveLeftoverSaves reports
 * temporary files left by interrupted saves.
 */
#include "shell/AppState.h"

#include <system_error>

#include "russian/Cp1251.h"
#include "shell/Clock.h"
#include "shell/FileUtil.h"
#include "shell/IniFile.h"
#include "shell/Messages.h"
#include "shell/UserFile.h"

namespace kadrotch {

namespace fs = std::filesystem;

fs::path AppDir;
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

// Resets all state, including the sticky FolderCreateFailed flag, so calling it again starts a
// fresh session; the three dates all start as today's.
void InitApplicationState(const fs::path& appDir) {
  AppDir = appDir;

  InitDir = AppDir / "INIT";
  HelpDir = AppDir / "HELP";
  DataDir = AppDir / "DATA";
  PatternsDir = DataDir / "PATTERNS" / "KADROTCH";
  UserDocsDir = DataDir / "PATTERNS" / "USERDOCS";
  BossesDir = DataDir / "BOSSES";
  WorkersDir = DataDir / "WORKERS";
  TablesDir = DataDir / "TABLES";
  ReportsDir = DataDir / "REPORTS";
  ArchiveDir = DataDir / "ARCHIVE";
  AssessmentsDir = DataDir / "ASSESSMENTS";
  InPlaceBackupFolder = DataDir;
  FormsIniFile = InitDir / "forms.ini";
  EditorIniFile = InitDir / "editor.ini";
  ReportFile = ReportsDir / "report.rtf";
  HelpFile = HelpDir / "kadrotch.hlp";
  MainTableFile = DataDir / "DEFWQ.KDR";
  LastDocument.clear();

  WorkerIdent = {};
  BossIdent = {};
  PeriodStart = DateToParts(Today());
  PeriodEnd = PeriodStart;
  CurrentDate = PeriodStart;
  Duties = {};
  Duties.Choice = 1;
  RecVariant = true;
  UchVariant = true;
  FolderCreateFailed = false;

  // The table is emptied before loading, so nothing from an earlier session survives in it.
  PropTable = TQualitiesTable();
  LoadMainTable(PropTable, MainTableFile);
}

void InitApplicationState() { InitApplicationState(ExecutablePath().parent_path()); }

constexpr std::string_view kCannotCreateFolder = "Невозможно создать каталог: "_cp;

bool CreateFolder(const fs::path& path) {
  std::error_code ec;
  // create_directory makes only the last level, so a missing parent leaves the folder uncreated
  // and the check below reports it.
  if (!fs::is_directory(path, ec)) fs::create_directory(path, ec);
  // Whatever went wrong (parent missing, a file of that name, no access), the
  // folder is not there afterwards.
  if (fs::is_directory(path, ec)) return true;
  ShowError(std::string(kCannotCreateFolder) + PathText(path), 0);
  // Never cleared here: once any folder fails, CreateFolderTree returns false until
  // InitApplicationState runs again.
  FolderCreateFailed = true;
  return false;
}

bool CreateFolderTree() {
  // Every folder is tried, so that each failing one gets its own message.
  for (const fs::path* folder :
       {&DataDir, &InitDir, &TablesDir, &PatternsDir, &UserDocsDir, &BossesDir, &WorkersDir,
        &ReportsDir, &ArchiveDir, &AssessmentsDir})
    CreateFolder(*folder);
  return !FolderCreateFailed;
}

// Gathers the files RemoveLeftoverTempFiles returns for each folder into one list separated by ",
// ", so a single warning names them all; nothing is shown when no folder returns any.
void RemoveLeftoverSaves() {
  std::string cutOff;
  for (const fs::path* folder : {&DataDir, &InitDir, &TablesDir, &UserDocsDir, &BossesDir,
                                 &WorkersDir, &ReportsDir, &ArchiveDir, &AssessmentsDir})
    for (const fs::path& file : RemoveLeftoverTempFiles(*folder))
      cutOff += (cutOff.empty() ? "" : ", ") + PathText(file);
  if (!cutOff.empty())
    ShowWarning(
        std::string("Сохранение было прервано, файлы остались в прежнем виде: "_cp) + cutOff, 35);
}

}  // namespace kadrotch
