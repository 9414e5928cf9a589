// The state of one run of the window program: where its files live (beside
// the executable, or per user) and the qualities table every window shows.
// Built once in main and handed to the main window, which hands it on to the
// windows it makes; the assessments in progress belong to their sheets.
#pragma once

#include <filesystem>

#include "russian/MorphDictionary.h"
#include "shell/AppPaths.h"
#include "shell/Notice.h"
#include "table/QualitiesTable.h"

namespace kadrotch {

struct TRunState {
  TAppPaths Paths;
  // The qualities table shown and used by every window.
  TQualitiesTable Table;
  // The document compiled last, empty until then.
  std::filesystem::path LastDocument;
  // Set when some folder of the tree could not be created.
  bool FolderCreateFailed = false;
  // The morphological dictionary of the women's wording, read on first use.
  TLazyMorphDictionary Morph;
};

// The portable paths under appDir and the main table read into a fresh
// table (the fallback table when it cannot be read). Nothing is created on
// disk. Gives the table's read failure, if any.
TNotices InitApplicationState(TRunState& run, const std::filesystem::path& appDir);
// The start of the program: the mode and paths DecidePaths gives. In per-user mode it first makes
// the user's data folder with its templates folder and copies the shipped main table and templates
// that are not there yet (the user's copies are never replaced); a folder or copy that fails has
// its error, and a failed folder sets FolderCreateFailed, as does a user folder that is not an
// absolute path. Nothing is ever written under the installation. Gives the errors in order, the
// main table's read failure last.
TNotices InitApplicationState(TRunState& run, const TAppRoots& roots);

// Makes sure one folder exists, creating one level only (the parent must
// exist). A failure of any kind gives "Невозможно создать каталог: " with the
// path and sets the run's FolderCreateFailed.
TMaybeNotice CreateFolder(TRunState& run, const std::filesystem::path& path);

// Creates the folder tree in its order (DATA, INIT, TABLES, PATTERNS/KADROTCH,
// PATTERNS/USERDOCS, BOSSES, WORKERS, REPORTS, ARCHIVE, ASSESSMENTS), trying every folder also
// after a failure; each failing folder adds its error to notices. Returns false when some folder
// could not be created, or one already failed at start (nothing is tried then); the caller then
// ends the application.
bool CreateFolderTree(TRunState& run, TNotices& notices);

// Removes the temporary files that killed saves left in the folders the
// program writes; the warning naming the files such a save was cut off for
// ("Сохранение было прервано, файлы остались в прежнем виде: ", 35).
TMaybeNotice RemoveLeftoverSaves(const TAppPaths& paths);

}  // namespace kadrotch
