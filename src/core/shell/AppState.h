// The application state: where the program's files live (beside the
// executable, or per user), the data of the assessment in progress, and the
// one qualities table in use. Exactly one of each for the whole run; every
// window reads and writes them.
#pragma once

#include <filesystem>

#include "shell/AppPaths.h"
#include "shell/Notice.h"
#include "shell/Records.h"
#include "table/QualitiesTable.h"

namespace kadrotch {

// Folders, computed once by InitApplicationState. In per-user mode InitDir
// is the user's settings folder, DataDir is DATA in the user's data folder
// and HelpDir lies in the installation.
extern TDataMode DataMode;
extern std::filesystem::path AppDir;          // folder of the executable
extern std::filesystem::path SharedDir;       // the installation's files (per-user mode)
extern std::filesystem::path InitDir;         // INIT
extern std::filesystem::path HelpDir;         // HELP
extern std::filesystem::path DataDir;         // DATA
extern std::filesystem::path TablesDir;       // DATA/TABLES
extern std::filesystem::path PatternsDir;     // DATA/PATTERNS/KADROTCH
extern std::filesystem::path UserDocsDir;     // DATA/PATTERNS/USERDOCS
extern std::filesystem::path BossesDir;       // DATA/BOSSES
extern std::filesystem::path WorkersDir;      // DATA/WORKERS
extern std::filesystem::path ReportsDir;      // DATA/REPORTS
extern std::filesystem::path ArchiveDir;      // DATA/ARCHIVE: every compiled document
extern std::filesystem::path AssessmentsDir;  // DATA/ASSESSMENTS: the merit sheets saved

// Files.
extern std::filesystem::path FormsIniFile;   // INIT/forms.ini: window placement
extern std::filesystem::path EditorIniFile;  // INIT/editor.ini: external editor
extern std::filesystem::path ReportFile;     // DATA/REPORTS/report.rtf
extern std::filesystem::path HelpFile;       // HELP/kadrotch.hlp
extern std::filesystem::path MainTableFile;  // DATA/DEFWQ.KDR
extern std::filesystem::path LastDocument;   // the document compiled last, empty until then

// The assessment in progress.
extern TIdentFile WorkerIdent;  // the employee
extern TIdentFile BossIdent;    // the employee's superior
extern TDateParts CurrentDate;  // the document date
extern TDateParts PeriodStart;  // first day of the reporting period
extern TDateParts PeriodEnd;    // last day of the reporting period
extern TDuties Duties;          // fulfilment of duties stated in a review
extern bool RecVariant;         // the document includes recommendations
extern bool UchVariant;         // the document includes personal participation

// The qualities table shown and used by every window.
extern TQualitiesTable PropTable;

// Set when some folder of the tree could not be created.
extern bool FolderCreateFailed;

// Computes the portable paths under appDir, sets the three dates to today,
// the start values of the run, and reads the main table into a fresh
// PropTable (the fallback table when it cannot be read). Nothing is created
// on disk. Gives the table's read failure, if any.
TNotices InitApplicationState(const std::filesystem::path& appDir);
// The same with the folder of the running executable.
TNotices InitApplicationState();
// The start of the program: the mode and paths DecidePaths gives. In per-user mode it first makes
// the user's data folder with its templates folder and copies the shipped main table and templates
// that are not there yet (the user's copies are never replaced); a folder or copy that fails has
// its error, and a failed folder sets FolderCreateFailed, as does a user folder that is not an
// absolute path. Nothing is ever written under the installation. Gives the errors in order, the
// main table's read failure last.
TNotices InitApplicationState(const TAppRoots& roots);

// Makes sure one folder exists, creating one level only (the parent must
// exist). A failure of any kind gives "Невозможно создать каталог: " with the
// path and sets FolderCreateFailed.
TMaybeNotice CreateFolder(const std::filesystem::path& path);

// Creates the folder tree in its order (DATA, INIT, TABLES, PATTERNS/KADROTCH,
// PATTERNS/USERDOCS, BOSSES, WORKERS, REPORTS, ARCHIVE, ASSESSMENTS), trying every folder also
// after a failure; each failing folder adds its error to notices. Returns false when some folder
// could not be created, or one already failed at start (nothing is tried then); the caller then
// ends the application.
bool CreateFolderTree(TNotices& notices);

// Removes the temporary files that killed saves left in the folders the
// program writes; the warning naming the files such a save was cut off for
// ("Сохранение было прервано, файлы остались в прежнем виде: ", 35).
TMaybeNotice RemoveLeftoverSaves();

}  // namespace kadrotch
