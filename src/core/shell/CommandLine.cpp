/*
 * Reads the arguments into one action (help, version, error, or a run with at most one file),
 * passing over the options the toolkit takes itself. It also builds the help and version texts and
 * tells a file's kind, first by its first line and then by its extension. ParseCommandLine goes
 * left to right and returns at the first help, version or bad argument, so whichever comes first
 * wins.
 */
#include "shell/CommandLine.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <string_view>

#include "persons/PersonFile.h"
#include "season/SeasonFile.h"
#include "table/QualitiesTable.h"

namespace kadrotch {

namespace {

// The toolkit's documented options, which it takes out of the arguments
// itself; the first ones take a value.
constexpr std::array<std::string_view, 12> kToolkitWithValue = {
    "platform",        "platformpluginpath",
    "platformtheme",   "plugin",
    "qwindowgeometry", "qwindowicon",
    "qwindowtitle",    "style",
    "stylesheet",      "session",
    "display",         "geometry"};
// Names are matched without their leading dashes, so "-reverse" and "--reverse" both pass.
constexpr std::array<std::string_view, 4> kToolkitFlags = {"reverse", "widgetcount", "nograb",
                                                           "dograb"};

template <std::size_t N>
bool Contains(const std::array<std::string_view, N>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

std::string TryHelp(bool russian) {
  return russian ? "Подробнее: kadrotch --help" : "Try 'kadrotch --help' for more information.";
}

// The message and the hint go on two lines, with no line end after the hint.
TCommandLine Bad(std::string text, bool russian) {
  return {TCommandAction::Error, {}, "kadrotch: " + text + "\n" + TryHelp(russian)};
}

// The first line of file, without its line end; empty when unreadable.
std::string FirstLine(const std::filesystem::path& file) {
  // The file is read in binary, so a "\r" before the line end stays and is stripped below. An
  // empty or unreadable file gives an empty line.
  std::ifstream in(file, std::ios::binary);
  std::string line;
  if (!in || !std::getline(in, line)) return {};
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// Only ASCII letters change: ".KDR" becomes ".kdr", and other bytes stay as they are.
std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace

TCommandLine ParseCommandLine(const std::vector<std::string>& args, bool russian) {
  TCommandLine result;
  bool options = true;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // After "--", every argument, even "-h", is a file name.
    if (options && arg == "--") {
      options = false;
      continue;
    }
    // A lone "-" is not an option; it is taken as the file.
    if (options && arg.size() > 1 && arg[0] == '-') {
      if (arg == "-h" || arg == "--help") return {TCommandAction::Help, {}, {}};
      if (arg == "-v" || arg == "--version") return {TCommandAction::Version, {}, {}};
      // One dash or two are dropped, so "---x" yields "-x", which no list holds.
      const std::string_view name = std::string_view(arg).substr(arg[1] == '-' ? 2 : 1);
      if (Contains(kToolkitFlags, name)) continue;
      // "-style=fusion" passes as one argument. "-reverse=1" is reported unknown, because its name
      // before "=" is no option that takes a value.
      if (const auto equals = name.find('=');
          equals != std::string_view::npos && Contains(kToolkitWithValue, name.substr(0, equals)))
        continue;
      // The next argument is taken as the value whatever it looks like, so in "-style -h" the "-h"
      // is the style.
      if (Contains(kToolkitWithValue, name)) {
        if (++i == args.size())
          return Bad((russian ? "у параметра нет значения: " : "option needs a value: ") + arg,
                     russian);
        continue;
      }
      return Bad((russian ? "неизвестный параметр: " : "unknown option: ") + arg, russian);
    }
    // A second file is refused even when it repeats the first name.
    if (!result.File.empty())
      return Bad(russian ? "можно открыть только один файл" : "only one file can be opened",
                 russian);
    // An empty argument reaches here, because the option test needs at least two characters.
    if (arg.empty()) return Bad(russian ? "пустое имя файла" : "empty file name", russian);
    result.File = arg;
  }
  return result;
}

std::string HelpText(bool russian) {
  if (russian)
    return "Использование: kadrotch [ПАРАМЕТР]... [ФАЙЛ]\n"
           "Отзывы и оценочные листы сотрудников.\n"
           "\n"
           "ФАЙЛ: таблица качеств (*.tbl, *.kdr) открывается в окне таблицы, файл имён (*.man)\n"
           "в окне сведений о сотруднике нового оценочного листа, оценка (*.ocn) в листе.\n"
           "\n"
           "  -h, --help     показать эту справку и выйти\n"
           "  -v, --version  показать версию и выйти\n"
           "\n"
           "Данные хранятся в папке DATA рядом с программой, если туда можно писать;\n"
           "иначе в $XDG_DATA_HOME/kadrotch/DATA (обычно ~/.local/share/kadrotch/DATA),\n"
           "настройки в $XDG_CONFIG_HOME/kadrotch (обычно ~/.config/kadrotch).\n";
  return "Usage: kadrotch [OPTION]... [FILE]\n"
         "Reviews and evaluation sheets of employees (in Russian).\n"
         "\n"
         "FILE: a qualities table (*.tbl, *.kdr) opens in the table window, a person file (*.man)\n"
         "in the person dialog of a new merit sheet, an assessment (*.ocn) in a sheet.\n"
         "\n"
         "  -h, --help     show this help and exit\n"
         "  -v, --version  show the version and exit\n"
         "\n"
         "The data live in the DATA folder beside the program when it can be written;\n"
         "otherwise in $XDG_DATA_HOME/kadrotch/DATA (usually ~/.local/share/kadrotch/DATA),\n"
         "the settings in $XDG_CONFIG_HOME/kadrotch (usually ~/.config/kadrotch).\n";
}

std::string VersionText(bool russian) {
  return std::string(russian ? "kadrotch, версия " : "kadrotch version ") + KADROTCH_VERSION + "\n";
}

TFileKind FileKindOf(const std::filesystem::path& file) {
  // The header decides before the extension, so a .man file starting with the table header is a
  // Table. A missing file is judged by its extension alone.
  const std::string first = FirstLine(file);
  if (first == TableFileHeader) return TFileKind::Table;
  if (first == PersonFileHeader) return TFileKind::Person;
  if (first == SeasonFileHeader) return TFileKind::Season;
  // The extension is lower-cased before the comparisons, so letter case in the name does not
  // matter.
  const std::string extension = Lower(file.extension().string());
  if (extension == ".kdr" || extension == ".tbl") return TFileKind::Table;
  if (extension == ".man") return TFileKind::Person;
  if (extension == ".ocn") return TFileKind::Assessment;
  if (extension == SeasonFileExtension) return TFileKind::Season;
  return TFileKind::Unknown;
}

}  // namespace kadrotch
