/*
 * Turns the executable's folder and the environment into the run's roots, picks portable or
 * per-user mode from what that folder allows, and lays out every path from the roots and the mode.
 * StartRoots feeds RootsFromEnvironment, whose roots go to DecidePaths; DecidePaths asks
 * DecideDataMode, the only step that looks at the disk, and hands the mode to PathsFor. Because
 * PathsFor reads nothing, any roots and mode can be given to it directly.
 */
#include "shell/AppPaths.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "shell/IniFile.h"

namespace kadrotch {

namespace fs = std::filesystem;

namespace {

bool Writable(const fs::path& path) { return access(path.c_str(), W_OK) == 0; }

// A base folder of the XDG rules: the variable when it holds an absolute
// path, else the fallback under the home folder.
fs::path XdgBase(const std::function<const char*(const char*)>& getEnv, const char* name,
                 const fs::path& fallback) {
  // An empty value counts as unset, and a relative one is skipped, so XDG_DATA_HOME=data gives
  // $HOME/.local/share.
  if (const char* value = getEnv(name); value && *value && fs::path(value).is_absolute())
    return value;
  const char* home = getEnv("HOME");
  // With HOME unset the result is the relative fallback itself, such as ".local/share".
  return fs::path(home ? home : "") / fallback;
}

}  // namespace

TDataMode DecideDataMode(const fs::path& appDir) {
  std::error_code ec;
  const fs::path data = appDir / "DATA";
  const fs::path init = appDir / "INIT";
  // Without a writable DATA folder the mode is per-user, whatever INIT allows; an error reading
  // the status counts as no folder.
  if (!fs::is_directory(data, ec) || !Writable(data)) return TDataMode::PerUser;
  // A missing INIT would have to be created, so then the executable's folder itself must be
  // writable.
  const bool settingsWritable = fs::exists(init, ec) ? Writable(init) : Writable(appDir);
  return settingsWritable ? TDataMode::Portable : TDataMode::PerUser;
}

TAppPaths PathsFor(const TAppRoots& roots, TDataMode mode) {
  TAppPaths p;
  p.Mode = mode;
  p.AppDir = roots.AppDir;
  const bool portable = mode == TDataMode::Portable;
  // For example, portable with AppDir /opt/k gives /opt/k/DATA and /opt/k/INIT; per-user gives
  // UserDataDir/DATA and UserConfigDir itself as InitDir.
  p.SharedDir = portable ? roots.AppDir : roots.SharedDir;
  p.InitDir = portable ? roots.AppDir / "INIT" : roots.UserConfigDir;
  p.HelpDir = p.SharedDir / "HELP";
  p.DataDir = (portable ? roots.AppDir : roots.UserDataDir) / "DATA";
  p.PatternsDir = p.DataDir / "PATTERNS" / "KADROTCH";
  p.UserDocsDir = p.DataDir / "PATTERNS" / "USERDOCS";
  p.BossesDir = p.DataDir / "BOSSES";
  p.WorkersDir = p.DataDir / "WORKERS";
  p.TablesDir = p.DataDir / "TABLES";
  p.ReportsDir = p.DataDir / "REPORTS";
  p.ArchiveDir = p.DataDir / "ARCHIVE";
  p.AssessmentsDir = p.DataDir / "ASSESSMENTS";
  p.FormsIniFile = p.InitDir / "forms.ini";
  p.EditorIniFile = p.InitDir / "editor.ini";
  p.ReportFile = p.ReportsDir / "report.rtf";
  p.HelpFile = p.HelpDir / "kadrotch.hlp";
  p.MorphDictionaryFile = p.SharedDir / "DICT" / "russian.morph";
  p.MainTableFile = p.DataDir / "DEFWQ.KDR";
  return p;
}

TAppPaths DecidePaths(const TAppRoots& roots) {
  return PathsFor(roots, DecideDataMode(roots.AppDir));
}

TAppRoots RootsFromEnvironment(const fs::path& appDir,
                               const std::function<const char*(const char*)>& getEnv) {
  TAppRoots roots;
  roots.AppDir = appDir;
  // The installed programs live in bin/, their shipped files in share/kadrotch.
  roots.SharedDir = (appDir / KADROTCH_SHARE_FROM_BIN).lexically_normal();
  roots.UserDataDir = XdgBase(getEnv, "XDG_DATA_HOME", ".local/share") / "kadrotch";
  roots.UserConfigDir = XdgBase(getEnv, "XDG_CONFIG_HOME", ".config") / "kadrotch";
  return roots;
}

TAppRoots StartRoots() {
  return RootsFromEnvironment(ExecutablePath().parent_path(),
                              [](const char* name) { return std::getenv(name); });
}

}  // namespace kadrotch
