/*
 * Checks the command-line parser, the help and version texts and the guess of a document's kind.
 * Each parse case goes through ParseCommandLine in English, and each mistake goes through again in
 * Russian. Kinds are checked on real files written into a temporary folder, so FileKindOf sees
 * both their bytes and their names.
 */
#include "shell/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "persons/PersonFile.h"
#include "season/SeasonFile.h"
#include "support/TestSupport.h"
#include "table/QualitiesTable.h"

namespace kadrotch {
namespace {

namespace fs = std::filesystem;

// "-h" followed by "--bogus" gives Help, while "--bogus" alone is an Error. "x.kdr" with
// "--version" leaves File empty. So a help or version request is expected to win and to drop any
// file named beside it.
TEST(CommandLine, OptionsFileAndMistakes) {
  struct TCase {
    std::vector<std::string> args;
    TCommandAction action;
    std::string file;
    std::string error;  // English text expected in the message
  };
  // After "--" every argument is a file, even one starting with a dash, and a lone "-" is a file
  // too. An option written with "=", as in --help=1, does not count as its bare form.
  const std::vector<TCase> cases = {
      {{}, TCommandAction::Run, "", ""},
      {{"table.kdr"}, TCommandAction::Run, "table.kdr", ""},
      {{"--help"}, TCommandAction::Help, "", ""},
      {{"-h", "--bogus"}, TCommandAction::Help, "", ""},
      {{"x.kdr", "--version"}, TCommandAction::Version, "", ""},
      {{"-v"}, TCommandAction::Version, "", ""},
      // The toolkit's own options, with their values, are left to it.
      {{"-platform", "offscreen", "a b.man"}, TCommandAction::Run, "a b.man", ""},
      {{"-style=fusion", "-reverse", "--qwindowtitle", "T"}, TCommandAction::Run, "", ""},
      {{"--", "-odd name.kdr"}, TCommandAction::Run, "-odd name.kdr", ""},
      {{"-"}, TCommandAction::Run, "-", ""},
      {{"--bogus"}, TCommandAction::Error, "", "unknown option: --bogus"},
      {{"-x", "table.kdr"}, TCommandAction::Error, "", "unknown option: -x"},
      {{"--help=1"}, TCommandAction::Error, "", "unknown option: --help=1"},
      {{"table.kdr", "-platform"}, TCommandAction::Error, "", "option needs a value: -platform"},
      {{"a.kdr", "b.kdr"}, TCommandAction::Error, "", "only one file can be opened"},
      {{""}, TCommandAction::Error, "", "empty file name"},
  };
  for (const TCase& c : cases) {
    std::string shown;
    // Brackets make empty and spaced arguments visible in the trace; {""} shows as "[]".
    for (const std::string& a : c.args) shown += "[" + a + "]";
    SCOPED_TRACE(shown);
    const TCommandLine line = ParseCommandLine(c.args, false);
    EXPECT_EQ(line.Action, c.action);
    // Compared as paths, so an empty expected string means no file. Help, version and error
    // results are all expected to carry none.
    EXPECT_EQ(line.File, fs::path(c.file));
    if (c.action == TCommandAction::Error) {
      // The English message is pinned whole: the program prefix, the mistake, then the hint line.
      EXPECT_EQ(line.Error,
                "kadrotch: " + c.error + "\nTry 'kadrotch --help' for more information.");
      // The same mistake in Russian.
      const TCommandLine russian = ParseCommandLine(c.args, true);
      // Only the action and the hint command are fixed for Russian; a text that differs from the
      // English one shows the language flag was honoured.
      EXPECT_EQ(russian.Action, TCommandAction::Error);
      EXPECT_NE(russian.Error.find("kadrotch --help"), std::string::npos);
      EXPECT_NE(russian.Error, line.Error);
    } else {
      EXPECT_EQ(line.Error, "");
    }
  }
}

TEST(CommandLine, HelpAndVersionInBothLanguages) {
  EXPECT_EQ(VersionText(false), std::string("kadrotch version ") + KADROTCH_VERSION + "\n");
  EXPECT_EQ(VersionText(true), std::string("kadrotch, версия ") + KADROTCH_VERSION + "\n");
  // Both languages must name the same options, file patterns and folders; only the usage heading
  // differs by language.
  for (bool russian : {false, true}) {
    const std::string help = HelpText(russian);
    for (const char* part : {"kadrotch", "--help", "--version", "*.tbl", "*.kdr", "*.man", "*.ocn",
                             "~/.local/share/kadrotch/DATA", "~/.config/kadrotch"})
      EXPECT_NE(help.find(part), std::string::npos) << russian << " " << part;
  }
  EXPECT_NE(HelpText(true).find("Использование"), std::string::npos);
  EXPECT_NE(HelpText(false).find("Usage"), std::string::npos);
}

TEST(CommandLine, ADocumentsKindComesFromItsFirstLineThenItsExtension) {
  test::TTempDir dir;
  struct TCase {
    std::string name;
    std::string bytes;
    TFileKind kind;
  };
  // The files are built from the real header constants, so the cases follow any change to those
  // headers.
  const std::string table = std::string(TableFileHeader) + "\r\n-> 1.\r\n";
  const std::string person = std::string(PersonFileHeader) + "\r\n";
  // Content beats extension, so a table header in a .man file is a table. Without a recognised
  // header the extension decides, in any case (.KDR gives Table), and an empty .man is still a
  // person.
  const std::vector<TCase> cases = {
      {"t.kdr", table, TFileKind::Table},
      {"table without extension", table, TFileKind::Table},
      {"renamed table.man", table, TFileKind::Table},
      {"header only", std::string(TableFileHeader), TFileKind::Table},
      {"p.man", person, TFileKind::Person},
      {"person.TXT", person, TFileKind::Person},
      {"damaged.KDR", "garbage\n", TFileKind::Table},
      {"saved.tbl", "garbage\n", TFileKind::Table},
      {"empty.man", "", TFileKind::Person},
      {"a.ocn", "whatever\n", TFileKind::Assessment},
      {"buh.att", "whatever\n", TFileKind::Season},
      {"season without extension", std::string(SeasonFileHeader) + "\r\n", TFileKind::Season},
      {"notes.txt", "text\n", TFileKind::Unknown},
      {"no extension", "", TFileKind::Unknown},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::WriteBytes(dir / c.name, c.bytes);
    EXPECT_EQ(FileKindOf(dir / c.name), c.kind);
  }
  // Missing or unreadable: the extension still tells, the reader says what is wrong.
  EXPECT_EQ(FileKindOf(dir / "missing.kdr"), TFileKind::Table);
  EXPECT_EQ(FileKindOf(dir / "missing"), TFileKind::Unknown);
  fs::create_directory(dir / "folder.man");
  // A folder cannot be read as a document, yet its .man extension still gives Person.
  EXPECT_EQ(FileKindOf(dir / "folder.man"), TFileKind::Person);
}

}  // namespace
}  // namespace kadrotch
