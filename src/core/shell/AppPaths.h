// Where the program's files live, decided in one place for the window
// program and the command-line tool alike: from the roots (the executable's
// folder, the installation's shared files, the user's data and settings
// folders) to the mode and every path.
#pragma once

#include <filesystem>
#include <functional>

namespace kadrotch {

// Portable: everything in the folder of the executable (a copied tree, the
// build tree). PerUser: an installed program; the data and the settings in
// the user's own folders, the shipped files read from the installation.
enum class TDataMode { Portable, PerUser };

// The folders the mode and every path follow from.
struct TAppRoots {
  std::filesystem::path AppDir;         // folder of the executable
  std::filesystem::path SharedDir;      // the installation's read-only HELP and DATA
  std::filesystem::path UserDataDir;    // this user's data folder for the program
  std::filesystem::path UserConfigDir;  // this user's settings folder for the program
};

// Every folder and file of a run. In per-user mode InitDir is the user's
// settings folder, DataDir is DATA in the user's data folder and HelpDir lies
// in the installation.
struct TAppPaths {
  TDataMode Mode = TDataMode::Portable;
  std::filesystem::path AppDir;               // folder of the executable
  std::filesystem::path SharedDir;            // the installation's files (the AppDir when portable)
  std::filesystem::path InitDir;              // INIT
  std::filesystem::path HelpDir;              // HELP
  std::filesystem::path DataDir;              // DATA
  std::filesystem::path TablesDir;            // DATA/TABLES
  std::filesystem::path PatternsDir;          // DATA/PATTERNS/KADROTCH
  std::filesystem::path UserDocsDir;          // DATA/PATTERNS/USERDOCS
  std::filesystem::path BossesDir;            // DATA/BOSSES
  std::filesystem::path WorkersDir;           // DATA/WORKERS
  std::filesystem::path ReportsDir;           // DATA/REPORTS
  std::filesystem::path ArchiveDir;           // DATA/ARCHIVE: every compiled document
  std::filesystem::path AssessmentsDir;       // DATA/ASSESSMENTS: the merit sheets saved
  std::filesystem::path FormsIniFile;         // INIT/forms.ini: window placement
  std::filesystem::path EditorIniFile;        // INIT/editor.ini: external editor
  std::filesystem::path ReportFile;           // DATA/REPORTS/report.rtf
  std::filesystem::path HelpFile;             // HELP/kadrotch.hlp
  std::filesystem::path MorphDictionaryFile;  // DICT/russian.morph, shipped, may be absent
  std::filesystem::path MainTableFile;        // DATA/DEFWQ.KDR
};

// Portable when the folder beside the executable holds DATA and the program
// may write there (DATA and INIT, or the folder itself while INIT is missing).
TDataMode DecideDataMode(const std::filesystem::path& appDir);

// The paths of a mode; nothing is looked at on disk. The names below the
// user's data folder are those of the portable tree.
TAppPaths PathsFor(const TAppRoots& roots, TDataMode mode);

// The mode the executable's folder allows and its paths.
TAppPaths DecidePaths(const TAppRoots& roots);

// The roots of a program in appDir, the user's folders taken from the
// environment as the XDG rules say: XDG_DATA_HOME and XDG_CONFIG_HOME when
// set to an absolute path (a relative one is ignored), else ~/.local/share
// and ~/.config under HOME. getEnv returns nullptr for an unset name.
TAppRoots RootsFromEnvironment(const std::filesystem::path& appDir,
                               const std::function<const char*(const char*)>& getEnv);
// The same for the running executable and the process's environment.
TAppRoots StartRoots();

}  // namespace kadrotch
