// The program's command line: help, version, the toolkit's own options, and
// the one document it may open (a file manager passes it). The texts are for
// the terminal, in UTF-8, in Russian or English after the user's locale.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kadrotch {

enum class TCommandAction { Run, Help, Version, Error };

struct TCommandLine {
  TCommandAction Action = TCommandAction::Run;
  std::filesystem::path File;  // the document to open; empty when none
  std::string Error;           // the message of Error, without a line end
};

// args without the program name. The toolkit's options (-platform NAME,
// -style NAME, -reverse, ...) pass through for it; "--" ends the options.
TCommandLine ParseCommandLine(const std::vector<std::string>& args, bool russian);

std::string HelpText(bool russian);
std::string VersionText(bool russian);
// The exit code of a command line that cannot be used.
inline constexpr int BadCommandLineExitCode = 2;

// The kind of a file, from its first line, else from its extension
// (*.kdr and *.tbl tables, *.man person files, *.ocn assessments, *.att
// attestation seasons).
enum class TFileKind { Table, Person, Assessment, Season, Unknown };
TFileKind FileKindOf(const std::filesystem::path& file);

}  // namespace kadrotch
