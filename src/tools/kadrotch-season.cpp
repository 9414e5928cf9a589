// kadrotch-season: a season's work without a window. Brings a staff list
// into a season file, lists who is due for attestation in the data folder,
// writes a season's steps as a calendar, and sums a season up in a
// workbook, chart images and a summary paper. Exit code 0 all done, 1 some
// rows or files skipped (each named on standard error), 2 bad usage.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "SeasonSummary.h"
#include "period/DateText.h"
#include "register/AttestationRegister.h"
#include "register/SeasonCalendar.h"
#include "report/DocumentSettings.h"
#include "russian/Corrections.h"
#include "russian/Cp1251.h"
#include "season/SeasonFile.h"
#include "shell/AppPaths.h"
#include "shell/Clock.h"
#include "shell/FileUtil.h"
#include "staff/StaffFile.h"
#include "staff/StaffImport.h"

namespace {

using namespace kadrotch;
namespace fs = std::filesystem;

// kSomeSkipped is what every command returns after it has named a skipped row, an unread file or a
// failed write on standard error. kBadUsage comes only through Usage.
constexpr int kDone = 0;
constexpr int kSomeSkipped = 1;
constexpr int kBadUsage = 2;
// This is the look-ahead of due when --within is absent. The help texts state the same 30, so a
// change here must be made there too.
constexpr int kDefaultDueDays = 30;

// main prints this text right after the Russian one on -h or --help. Every option it describes
// must match what Import, Due, Calendar and Summary actually accept.
constexpr std::string_view kHelpEnglish = R"(Usage: kadrotch-season COMMAND ...

  import STAFF SEASON.att [--sheet N]
      Brings a staff list (CSV in Windows-1251, UTF-8 or UTF-16, separated by ";",
      "," or tab; or an XLSX or ODS workbook, its first sheet with a header or
      sheet N counted from 1) into the season file, made when it is not there. The columns
      are found by their header words: ФИО or Сотрудник (or Фамилия, Имя,
      Отчество), Табельный номер, Подразделение, Должность, Дата рождения,
      Дата приёма, Пол. A person already in the season (the same personnel
      number, else the same full name) has the changed fields updated;
      anyone else is added. Bad rows are named with their line and reason
      and the rest come in; a row whose patronymic does not tell the sex is
      named too (set the sex in the season window).
  due [--within DAYS]
      Everyone of the data folder's seasons whose next attestation is due
      within DAYS (default 30) or overdue, overdue first. The cycle is 3
      years, or as INIT/attestation.ini sets it: [Cycle] Default=N, or the
      organisation's name = N.
  calendar SEASON.att -o FILE.ics
      The season's steps per employee as an iCalendar file (UTF-8) for a
      mail client's calendar: the schedule notice, the review due, the
      acquaintance with the review, the attestation day and the
      acquaintance with the result.
  summary SEASON.att -o DIR [--previous EARLIER.att]
      The season's figures into the folder DIR: a workbook SEASON.xlsx
      (the employees with decision, votes and dates; the decisions; the
      grades per quality; the departments; the job groups; the progress;
      the comparison), a chart image per view (SEASON-*.svg) and the
      summary paper «Сводная ведомость результатов аттестации»
      (SEASON-summary.rtf, from the template att_summary.rtf). The
      department's previous season is looked for beside the season file,
      or named with --previous. An assessment file that cannot be read is
      counted as such and named.
  -h, --help   this help

The data folder is the user's, as the program finds it.
Exit code: 0 all done, 1 some rows or files skipped, 2 bad usage.
)";

constexpr std::string_view kHelpRussian = R"(Использование: kadrotch-season КОМАНДА ...

  import СПИСОК АТТЕСТАЦИЯ.att [--sheet N]
      Вносит список сотрудников (CSV в Windows-1251, UTF-8 или UTF-16 с разделителем
      ";", "," или табуляцией; или книгу XLSX или ODS, её первый лист с заголовком
      или лист N, считая с 1) в файл аттестации; если его нет, он создаётся. Столбцы
      находятся по словам заголовка: ФИО или Сотрудник (или Фамилия, Имя,
      Отчество), Табельный номер, Подразделение, Должность, Дата рождения,
      Дата приёма, Пол. У сотрудника, который уже есть в аттестации (тот же
      табельный номер, иначе те же ФИО), обновляются изменившиеся сведения;
      остальные добавляются. Ошибочные строки называются с номером и
      причиной, остальные вносятся; называется и строка, по отчеству
      которой не определить пол (укажите его в окне аттестации).
  due [--within ДНЕЙ]
      Все сотрудники аттестаций папки данных, чья следующая аттестация
      наступает в ближайшие ДНЕЙ (по умолчанию 30) или просрочена, сначала
      просроченные. Периодичность 3 года или как задано в
      INIT/attestation.ini: [Cycle] Default=N или название организации = N.
  calendar АТТЕСТАЦИЯ.att -o ФАЙЛ.ics
      Этапы аттестации каждого сотрудника в календаре iCalendar (UTF-8)
      для почтовой программы: уведомление о графике, отзыв в комиссию,
      ознакомление с отзывом, день аттестации, ознакомление с итогом.
  summary АТТЕСТАЦИЯ.att -o ПАПКА [--previous ПРОШЛАЯ.att]
      Итоги аттестации в папку ПАПКА: книга АТТЕСТАЦИЯ.xlsx (сотрудники с
      решением, голосами и датами; решения; оценки по качествам;
      подразделения; группы должностей; ход аттестации; сравнение),
      диаграмма каждого вида (АТТЕСТАЦИЯ-*.svg) и «Сводная ведомость
      результатов аттестации» (АТТЕСТАЦИЯ-summary.rtf по шаблону
      att_summary.rtf). Прошлая аттестация подразделения ищется рядом с
      файлом аттестации или указывается ключом --previous. Файл оценки,
      который не прочитать, учитывается как таковой и называется.
  -h, --help   эта справка

Папка данных пользователя находится так же, как её находит программа.
Код возврата: 0 всё сделано, 1 часть строк или файлов пропущена,
2 ошибка в вызове.
)";

// Windows-1251 text for the terminal, which speaks UTF-8.
std::string Shown(std::string_view cp1251) { return Cp1251ToUtf8(cp1251); }

// A path goes to the terminal as its native string, without the Windows-1251 conversion that Shown
// applies to texts.
std::string ShownPath(const fs::path& path) { return path.string(); }

// The first of LC_ALL, LC_MESSAGES and LANG that is set and non-empty decides alone. For example,
// LC_ALL=C with LANG=ru_RU.UTF-8 gives false, and LC_ALL unset with LANG=ru_RU.UTF-8 gives true.
// Only the hint line in Usage depends on it.
bool RussianLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return std::string_view(value).substr(0, 2) == "ru";
  }
  return false;
}

// Whether the write went through; what went wrong is said on standard error.
bool Written(TWriteResult result, const fs::path& file) {
  // CannotCreate is reported as no access to the file; every other result that is not Ok is
  // reported as a failed write. The caller only learns true or false.
  if (result == TWriteResult::Ok) return true;
  std::cerr << Shown(std::string(result == TWriteResult::CannotCreate
                                     ? "Нет доступа к файлу: "_cp
                                     : "Невозможно записать в файл: "_cp) +
                     PathText(file))
            << "\n";
  return false;
}

// This returns kBadUsage so that every parser can end with "return Usage(...)". The hint line
// follows the locale, but the problem text stays as the caller wrote it.
int Usage(const std::string& problem) {
  std::cerr << "kadrotch-season: " << problem << "\n"
            << (RussianLocale() ? "Справка: kadrotch-season --help" : "See: kadrotch-season --help")
            << "\n";
  return kBadUsage;
}

// A read failure as the terminal says it: a file that is not there is named
// missing rather than not accessible.
std::string Failure(const TReadOutcome& outcome, const fs::path& file) {
  // A NoAccess outcome is reworded as file not found only when exists answers false without an
  // error of its own. If exists itself fails, the outcome's message is kept. Both texts are
  // converted from Windows-1251.
  std::error_code ec;
  if (outcome.Failure == TReadFailure::NoAccess && !fs::exists(file, ec) && !ec)
    return Shown(std::string("Файл не найден: "_cp) + PathText(file));
  return Shown(outcome.Message);
}

// Accepts one to six ASCII digits only, so stoi can never overflow or throw. "007" gives 7, while
// "-3", "" and "1234567" give nothing. "0" passes as 0, so each caller checks its own lower bound.
std::optional<int> PositiveNumber(std::string_view text) {
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != text.npos)
    return std::nullopt;
  return std::stoi(std::string(text));
}

// Arguments that are neither --sheet nor an option count as files; a lone "-" counts as a file
// too. Exactly two must remain, read in order as the staff list and then the season file.
int Import(const std::vector<std::string_view>& args) {
  std::vector<fs::path> files;
  std::optional<std::size_t> sheet;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--sheet") {
      const auto n = i + 1 < args.size() ? PositiveNumber(args[++i]) : std::nullopt;
      if (!n || *n < 1) return Usage("--sheet needs a sheet number from 1");
      // The user counts sheets from 1, and ReadStaffFile gets a zero-based index: --sheet 2
      // becomes 1. Without --sheet the index stays empty and ReadStaffFile picks the sheet itself.
      sheet = static_cast<std::size_t>(*n - 1);
    } else if (args[i].starts_with("-") && args[i] != "-") {
      return Usage("unknown option: " + std::string(args[i]));
    } else {
      files.emplace_back(args[i]);
    }
  }
  if (files.size() != 2) return Usage("import needs a staff list and a season file");
  const fs::path& staffFile = files[0];
  const fs::path& seasonFile = files[1];
  // The extension is checked before anything is read, so a swapped pair of arguments cannot write
  // a staff list over a workbook.
  if (seasonFile.extension() != SeasonFileExtension)
    return Usage("the season file must end in " + std::string(SeasonFileExtension));

  TStaffFile staff;
  // A staff list that cannot be read ends the command before the season file is opened or written.
  if (const TReadOutcome read = ReadStaffFile(staffFile, sheet, staff); !read.Ok()) {
    std::cerr << Failure(read, staffFile) << "\n";
    return kSomeSkipped;
  }
  TSeason season;
  std::error_code ec;
  // A season file that is not there yet starts as an empty TSeason, which WriteSeasonFile below
  // creates.
  if (fs::exists(seasonFile, ec)) {
    if (const TReadOutcome read = ReadSeasonFile(seasonFile, season); !read.Ok()) {
      std::cerr << Failure(read, seasonFile) << "\n";
      return kSomeSkipped;
    }
  }
  const TStaffList list = StaffPeople(staff.Table, staff.Columns);
  const fs::path corrections = DecidePaths(StartRoots()).DataDir / CorrectionsFileName;
  // The corrections come from the data folder decided as the window program decides it, so import
  // keeps the clerk's hand-made forms of names and positions.
  const TStaffImport imported = ImportStaff(season, list.People, LoadCorrections(corrections));
  // The season is written before any row is reported. If the write fails, the command ends with
  // kSomeSkipped and no tally is printed.
  if (!Written(WriteSeasonFile(seasonFile, imported.Season), seasonFile)) return kSomeSkipped;
  const std::string source = ShownPath(staffFile);
  for (const TStaffProblem& problem : list.Skipped)
    std::cerr << source << ": " << Shown(StaffProblemText(problem)) << "\n";
  int added = 0, updated = 0, same = 0;
  // Each item lands in exactly one of the three counts. A row whose sex is unknown is still
  // counted, and is also named with its line.
  for (const TStaffImportItem& item : imported.Items) {
    ++(item.Action == TStaffAction::Add      ? added
       : item.Action == TStaffAction::Update ? updated
                                             : same);
    if (item.SexUnknown)
      std::cerr << source << ": "
                << Shown(std::string("строка "_cp) + std::to_string(item.Line) + ": " + item.Name +
                         std::string(": пол не определить по отчеству, укажите его в окне "
                                     "аттестации"_cp))
                << "\n";
  }
  std::cout << Shown(std::string("Добавлено: "_cp) + std::to_string(added) +
                     std::string(", изменено: "_cp) + std::to_string(updated) +
                     std::string(", без изменений: "_cp) + std::to_string(same) +
                     std::string(", пропущено строк: "_cp) + std::to_string(list.Skipped.size()))
            << "\n";
  // Only rows the staff list skipped make the exit code 1. Rows with an unknown sex are named but
  // leave it at 0.
  return list.Skipped.empty() ? kDone : kSomeSkipped;
}

// --within is the only option here. 0 passes PositiveNumber, so "--within 0" asks only for what is
// due today or overdue, as DueList reads it.
int Due(const std::vector<std::string_view>& args) {
  int within = kDefaultDueDays;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--within") {
      const auto n = i + 1 < args.size() ? PositiveNumber(args[++i]) : std::nullopt;
      if (!n) return Usage("--within needs a number of days");
      within = *n;
    } else {
      return Usage("unknown argument: " + std::string(args[i]));
    }
  }
  const TAppPaths paths = DecidePaths(StartRoots());
  const TRegisterSources sources = ReadRegisterSources(paths.DataDir, paths.AssessmentsDir);
  // Every problem in reading the sources is named, yet the register is still built from whatever
  // was read; the problems only turn the exit code into 1.
  for (const TReadOutcome& problem : sources.Problems) std::cerr << Shown(problem.Message) << "\n";
  const TDate today = Today();
  const std::vector<TRegisterPerson> people =
      BuildRegister(sources.Seasons, sources.Assessments,
                    CycleYearsFromIni(paths.InitDir / kAttestationIniName), today);
  // One tab-separated line per person: state caption, next date with dots, full name, then the
  // personnel number and department only when present. An absent field is left out together with
  // its tab, so the count of columns can vary.
  for (const TRegisterPerson* p : DueList(people, today, within)) {
    std::string line(RegisterStateCaption(p->State));
    line.append("\t").append(DateToText(*p->Next, '.')).append("\t").append(FullNameOf(p->Name));
    if (!p->PersonnelNumber.empty())
      line.append("\t").append("таб. № "_cp).append(p->PersonnelNumber);
    if (!p->Department.empty()) line.append("\t").append(p->Department);
    std::cout << Shown(line) << "\n";
  }
  return sources.Problems.empty() ? kDone : kSomeSkipped;
}

// Now in UTC as RFC 5545 writes a moment.
std::string UtcStamp() {
  // gmtime_r gives UTC, and the format yields the 16 characters of a basic-form UTC moment such as
  // YYYYMMDDTHHMMSSZ. That fits easily in the 32-byte buffer.
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// This needs one season file and -o. A second file is refused instead of being ignored, and an
// empty -o value counts as missing.
int Calendar(const std::vector<std::string_view>& args) {
  std::optional<fs::path> season, output;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-o") {
      if (i + 1 >= args.size() || args[i + 1].empty()) return Usage("-o needs a file");
      output = fs::path(args[++i]);
    } else if (args[i].starts_with("-") && args[i] != "-") {
      return Usage("unknown option: " + std::string(args[i]));
    } else if (season) {
      return Usage("calendar takes one season file");
    } else {
      season = fs::path(args[i]);
    }
  }
  if (!season || !output) return Usage("calendar needs a season file and -o FILE.ics");
  TSeason s;
  if (const TReadOutcome read = ReadSeasonFile(*season, s); !read.Ok()) {
    std::cerr << Failure(read, *season) << "\n";
    return kSomeSkipped;
  }
  // The calendar text is built in memory from the season and one stamp taken now, then written to
  // the output. A write failure is reported by Written and ends with kSomeSkipped.
  if (!Written(WriteFileAtomic(*output, SeasonCalendarText(s, UtcStamp())), *output))
    return kSomeSkipped;
  return kDone;
}

// Arguments are parsed by ParseSummaryArgs, which leaves the English problem text for Usage. The
// templates always come from the data folder, since this command takes no --templates.
int Summary(const std::vector<std::string_view>& args) {
  std::string problem;
  const std::optional<TSummaryRequest> request = ParseSummaryArgs(args, problem);
  if (!request) return Usage(problem);
  const TAppPaths paths = DecidePaths(StartRoots());
  const TPaperOptions options{Today(), ReadAuthorLine(paths.EditorIniFile),
                              LoadCorrections(paths.DataDir / CorrectionsFileName)};
  const TSummaryRun run = WriteSeasonSummary(*request, paths.PatternsDir, options, std::cerr);
  // The files that were written are listed on standard output even when the run failed, so a
  // partial summary is still found.
  for (const fs::path& file : run.Written) std::cout << ShownPath(file) << "\n";
  return run.Failed ? kSomeSkipped : kDone;
}

}  // namespace

// A -h or --help anywhere wins, even after a command or in the place of an option's value: "import
// --sheet --help" prints help. Otherwise the first argument picks the command and the rest go to
// it.
int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.empty()) return Usage("no command given (import, due, calendar or summary)");
  for (std::string_view arg : args)
    if (arg == "-h" || arg == "--help") {
      std::cout << kHelpRussian << "\n" << kHelpEnglish;
      return kDone;
    }
  const std::string_view command = args.front();
  args.erase(args.begin());
  if (command == "import") return Import(args);
  if (command == "due") return Due(args);
  if (command == "calendar") return Calendar(args);
  if (command == "summary") return Summary(args);
  return Usage("unknown command: " + std::string(command) + " (import, due, calendar or summary)");
}
