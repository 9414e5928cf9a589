/*
 * Checks the two path functions that work without touching the disk. RootsFromEnvironment turns
 * the executable's folder and an environment lookup into the four roots. PathsFor turns those
 * roots and a data mode into every file and folder the program uses. The environment is passed in
 * as a function, so each case supplies its own map and no real variable is read or changed.
 */
#include "shell/AppPaths.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace kadrotch {
namespace {

namespace fs = std::filesystem;

// The user's folders follow the environment as the XDG rules say.
TEST(AppPaths, TheUsersFoldersFollowTheXdgRules) {
  struct TCase {
    const char* what;
    std::map<std::string, std::string> env;
    fs::path data, config;
  };
  // HOME alone gives .local/share and .config under it. An XDG value counts only when it is
  // absolute and not empty: rel/data is ignored, so the data root stays
  // /home/u/.local/share/kadrotch.
  const TCase cases[] = {
      {"only HOME",
       {{"HOME", "/home/u"}},
       "/home/u/.local/share/kadrotch",
       "/home/u/.config/kadrotch"},
      {"absolute XDG values",
       {{"HOME", "/home/u"}, {"XDG_DATA_HOME", "/d"}, {"XDG_CONFIG_HOME", "/c"}},
       "/d/kadrotch",
       "/c/kadrotch"},
      {"relative XDG values are ignored",
       {{"HOME", "/home/u"}, {"XDG_DATA_HOME", "rel/data"}, {"XDG_CONFIG_HOME", "./c"}},
       "/home/u/.local/share/kadrotch",
       "/home/u/.config/kadrotch"},
      {"empty XDG values are ignored",
       {{"HOME", "/home/u"}, {"XDG_DATA_HOME", ""}, {"XDG_CONFIG_HOME", ""}},
       "/home/u/.local/share/kadrotch",
       "/home/u/.config/kadrotch"},
  };
  for (const TCase& c : cases) {
    // A name missing from the map gives nullptr, as an unset variable would. The empty-value case
    // keeps the name present with "", so unset and empty are tested apart.
    const TAppRoots roots = RootsFromEnvironment("/usr/bin", [&](const char* name) -> const char* {
      const auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    });
    EXPECT_EQ(roots.AppDir, "/usr/bin") << c.what;
    EXPECT_EQ(roots.UserDataDir, c.data) << c.what;
    EXPECT_EQ(roots.UserConfigDir, c.config) << c.what;
  }
}

// Each mode puts the data, the settings and the help in its own places; the
// names below DATA are the same in both.
TEST(AppPaths, EachModeHasItsFolders) {
  // The roots in order: the executable's folder, the shared folder, the user data folder and the
  // user config folder.
  const TAppRoots roots{"/opt/k/bin", "/opt/k/share/kadrotch", "/home/u/.local/share/kadrotch",
                        "/home/u/.config/kadrotch"};
  const TAppPaths portable = PathsFor(roots, TDataMode::Portable);
  const TAppPaths perUser = PathsFor(roots, TDataMode::PerUser);
  EXPECT_EQ(portable.Mode, TDataMode::Portable);
  // Portable mode puts everything beside the executable: the shared folder, DATA, INIT and HELP
  // all lie under /opt/k/bin.
  EXPECT_EQ(portable.SharedDir, "/opt/k/bin");
  EXPECT_EQ(portable.DataDir, "/opt/k/bin/DATA");
  EXPECT_EQ(portable.FormsIniFile, "/opt/k/bin/INIT/forms.ini");
  EXPECT_EQ(portable.HelpFile, "/opt/k/bin/HELP/kadrotch.hlp");
  EXPECT_EQ(perUser.Mode, TDataMode::PerUser);
  EXPECT_EQ(perUser.AppDir, "/opt/k/bin");
  EXPECT_EQ(perUser.SharedDir, "/opt/k/share/kadrotch");
  // Per-user mode puts DATA under the user data root and the settings directly in the config
  // folder, with no INIT level, while help comes from the shared folder.
  EXPECT_EQ(perUser.DataDir, "/home/u/.local/share/kadrotch/DATA");
  EXPECT_EQ(perUser.MainTableFile, "/home/u/.local/share/kadrotch/DATA/DEFWQ.KDR");
  EXPECT_EQ(perUser.PatternsDir, "/home/u/.local/share/kadrotch/DATA/PATTERNS/KADROTCH");
  EXPECT_EQ(perUser.EditorIniFile, "/home/u/.config/kadrotch/editor.ini");
  EXPECT_EQ(perUser.HelpFile, "/opt/k/share/kadrotch/HELP/kadrotch.hlp");
  // The archive sits at the same place below DATA in both modes.
  EXPECT_EQ(perUser.ArchiveDir.lexically_relative(perUser.DataDir),
            portable.ArchiveDir.lexically_relative(portable.DataDir));
}

}  // namespace
}  // namespace kadrotch
