// kadrotch-compile: documents for many assessment files at once, without a
// window. Each file becomes one document in the output folder, named as the
// documents archive names them; a file that fails is reported and the rest go
// on. A season file gives its papers and its employees' assessments. Exit
// code 0 all done, 1 some failed, 2 bad usage.
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "SeasonCompile.h"
#include "meritsheet/AssessmentFile.h"
#include "meritsheet/SheetAssessment.h"
#include "report/DocumentBatch.h"
#include "report/DocumentSettings.h"
#include "report/Editor.h"
#include "report/PdfConversion.h"
#include "report/Report.h"
#include "russian/Corrections.h"
#include "russian/Cp1251.h"
#include "season/SeasonFile.h"
#include "shell/AppPaths.h"
#include "shell/Clock.h"
#include "shell/FileUtil.h"
#include "shell/ReadOutcome.h"
#include "table/QualitiesTable.h"

namespace {

using namespace kadrotch;
namespace fs = std::filesystem;

constexpr int kDone = 0;
constexpr int kSomeFailed = 1;
constexpr int kBadUsage = 2;

constexpr std::string_view kHelpEnglish = R"(Usage: kadrotch-compile [options] ASSESSMENT|SEASON...

Compiles a document for every assessment file (*.ocn) into one folder, one
file per employee named «Short name — Kind — yyyy-mm-dd.rtf». A folder given
as ASSESSMENT stands for its *.ocn files. An attestation season file (*.att)
gives the season's papers, each employee's ones for every employee and the
season-wide ones once, and the document of every employee's assessment file
it names. Each paper's problems (an empty field, a date out of sequence) are
told as warnings and the paper is compiled anyway. No file in the folder is
ever replaced: a document already there with the same content is not written
again (and is said so); a changed one gets the next number, «... (2).rtf».

Options:
  --kind review|sheet   the document: a review (default) or an evaluation sheet
  --recommendations     include the recommendations part
  --participation       include the personal participation part
                        (without either of these two, each assessment's own
                        choice of parts is used)
  --blank               no marks: a blank evaluation sheet
  --papers LIST         the season's papers, "all" (default) or some of
                        order (the order with the schedule and the commission),
                        schedule, list (attestation list), protocol (one per
                        commission day), extract (from the protocol),
                        results (the order on the results), acquaintance
                        (the acquaintance sheet), joined by commas
  -o DIR                the output folder (default: the current folder)
  --pdf                 also convert the documents to PDF with LibreOffice,
                        started once for the run while the documents are
                        compiled; stopped with a message when it does not
                        answer (2 minutes to start, 1 minute per document;
                        KADROTCH_PDF_TIMEOUT sets other seconds for both)
  --table FILE          the qualities table whose texts are used where a
                        quality still matches (default: the main table of the
                        user's data folder)
  --templates DIR       the templates folder (default: the user's data folder)
  -h, --help            this help

Exit code: 0 all done, 1 some files failed, 2 bad usage.
)";

constexpr std::string_view kHelpRussian =
    R"(Использование: kadrotch-compile [параметры] ОЦЕНКА|АТТЕСТАЦИЯ...

Составляет документ по каждому файлу оценки (*.ocn) в одну папку, по файлу
на сотрудника с именем «Фамилия И.О. — Вид — гггг-мм-дд.rtf». Папка вместо
файла означает все её файлы *.ocn. Файл аттестации (*.att) даёт документы
аттестации: документы сотрудника для каждого сотрудника, общие для всех
один раз, и документ по файлу оценки каждого сотрудника. Недочёты документа
(пустое поле, даты не по порядку) выводятся как предупреждения, и документ
всё равно составляется. Файлы в папке никогда не заменяются:
такой же документ, уже лежащий в папке, не записывается заново (об этом
сообщается); изменённый получает следующий номер, «... (2).rtf».

Параметры:
  --kind review|sheet   документ: отзыв (по умолчанию) или оценочный лист
  --recommendations     с рекомендациями
  --participation       с личным участием
                        (без этих двух параметров части документа берутся
                        из каждой оценки)
  --blank               без отметок: бланк оценочного листа
  --papers СПИСОК       документы аттестации через запятую: all (все, по
                        умолчанию) или order (приказ о проведении с графиком
                        и составом комиссии), schedule (график), list
                        (аттестационный лист), protocol (протокол, по одному
                        на день заседания), extract (выписка из протокола),
                        results (приказ по итогам), acquaintance (лист
                        ознакомления)
  -o ПАПКА              папка для документов (по умолчанию текущая)
  --pdf                 также преобразовать документы в PDF через LibreOffice,
                        запускаемый один раз, пока составляются документы;
                        если он не отвечает (2 минуты на запуск, минута на
                        документ), он останавливается с сообщением
                        (KADROTCH_PDF_TIMEOUT задаёт другое число секунд)
  --table ФАЙЛ          таблица качеств, тексты которой берутся для совпавших
                        качеств (по умолчанию главная таблица папки данных)
  --templates ПАПКА     папка шаблонов (по умолчанию из папки данных)
  -h, --help            эта справка

Код возврата: 0 всё составлено, 1 часть файлов не удалась, 2 ошибка в вызове.
)";

bool RussianLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return std::string_view(value).substr(0, 2) == "ru";
  }
  return false;
}

// Windows-1251 text for the terminal, which speaks UTF-8.
std::string Shown(const std::string& cp1251) { return PathFromText(cp1251).string(); }

// A read failure as the terminal says it: a file that is not there is named
// missing rather than not accessible.
std::string ToolMessage(const TReadOutcome& outcome, const fs::path& file) {
  std::error_code ec;
  if (outcome.Failure == TReadFailure::NoAccess && !fs::exists(file, ec) && !ec)
    return std::string("Файл не найден: "_cp) + PathText(file);
  return outcome.Message;
}

struct TCommand {
  TBatchOptions Batch;
  bool Pdf = false;
  std::optional<fs::path> Table;
  std::optional<fs::path> Templates;
  fs::path OutputDir = ".";
  std::vector<fs::path> Inputs;
  std::vector<fs::path> Seasons;
  std::vector<TSeasonPaper> Papers{std::begin(AllSeasonPapers), std::end(AllSeasonPapers)};
};

int Usage(const std::string& problem) {
  std::cerr << "kadrotch-compile: " << problem << "\n"
            << (RussianLocale() ? "Справка: kadrotch-compile --help"
                                : "See: kadrotch-compile --help")
            << "\n";
  return kBadUsage;
}

// Parses argv into command; a return value is the exit code to end with.
std::optional<int> Parse(int argc, char** argv, TCommand& command) {
  bool onlyFiles = false;
  bool partsGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    if (onlyFiles || arg.empty() || arg[0] != '-' || arg == "-") {
      (fs::path(arg).extension() == SeasonFileExtension ? command.Seasons : command.Inputs)
          .emplace_back(arg);
    } else if (arg == "--") {
      onlyFiles = true;
    } else if (arg == "-h" || arg == "--help") {
      std::cout << kHelpRussian << "\n" << kHelpEnglish;
      return kDone;
    } else if (arg == "--kind") {
      const auto kind = value();
      if (!kind) return Usage("--kind needs review or sheet");
      if (*kind == "review")
        command.Batch.Compile.Kind = TDocumentKind::Review;
      else if (*kind == "sheet")
        command.Batch.Compile.Kind = TDocumentKind::EvaluationSheet;
      else
        return Usage("unknown document kind: " + *kind + " (review or sheet)");
    } else if (arg == "--recommendations" || arg == "--participation") {
      if (!partsGiven) command.Batch.Recommendations = command.Batch.Participation = false;
      partsGiven = true;
      (arg == "--recommendations" ? command.Batch.Recommendations : command.Batch.Participation) =
          true;
    } else if (arg == "--papers") {
      const auto list = value();
      std::string bad;
      const auto papers = list ? ParsePaperList(*list, bad) : std::nullopt;
      if (!papers)
        return Usage("--papers needs all or some of: " + PaperKeys() +
                     (bad.empty() ? "" : " (not: " + bad + ")"));
      command.Papers = *papers;
    } else if (arg == "--blank") {
      command.Batch.Compile.Marks = false;
    } else if (arg == "--pdf") {
      command.Pdf = true;
    } else if (arg == "-o" || arg == "--table" || arg == "--templates") {
      const auto path = value();
      if (!path || path->empty()) return Usage(std::string(arg) + " needs a path");
      if (arg == "-o")
        command.OutputDir = *path;
      else if (arg == "--table")
        command.Table = fs::path(*path);
      else
        command.Templates = fs::path(*path);
    } else {
      return Usage("unknown option: " + std::string(arg));
    }
  }
  if (command.Inputs.empty() && command.Seasons.empty()) return Usage("no assessment files given");
  return std::nullopt;
}

// The assessment files: a folder stands for its *.ocn files.
std::vector<fs::path> AssessmentFiles(const std::vector<fs::path>& inputs) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const fs::path& input : inputs) {
    if (fs::is_directory(input, ec)) {
      for (const fs::path& file : FilesWithExtension(input, std::string(AssessmentFileExtension)))
        files.push_back(file);
    } else {
      files.push_back(input);
    }
  }
  return files;
}

// "[12/50] file name" on one terminal line, redrawn; nothing when stderr is
// not a terminal.
class TProgressLine {
 public:
  TProgressLine() : shown_(::isatty(STDERR_FILENO) == 1) {}
  bool operator()(std::size_t done, std::size_t total, const fs::path& file) {
    if (shown_)
      std::cerr << "\r\033[K[" << done + 1 << "/" << total << "] " << file.filename().string()
                << std::flush;
    return true;
  }
  void Clear() {
    if (shown_) std::cerr << "\r\033[K" << std::flush;
  }

 private:
  bool shown_;
};

// Ctrl+C, a closed terminal or kill while the converter may run: its
// process groups and profiles go first, then the tool ends by the signal as
// it would have without the watch.
class TInterruptWatch {
 public:
  explicit TInterruptWatch(TPdfConverter& converter) {
    // Blocked in every thread, taken by the watch alone.
    sigset_t set = Signals();
    sigaddset(&set, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    thread_ = std::thread([&converter] {
      sigset_t watched = Signals();
      sigaddset(&watched, SIGUSR1);
      int sig = 0;
      sigwait(&watched, &sig);
      if (sig == SIGUSR1) return;
      converter.Abort();
      std::signal(sig, SIG_DFL);
      sigset_t one;
      sigemptyset(&one);
      sigaddset(&one, sig);
      pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
      ::raise(sig);
    });
  }
  ~TInterruptWatch() {
    pthread_kill(thread_.native_handle(), SIGUSR1);
    thread_.join();
  }

 private:
  static sigset_t Signals() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&set, sig);
    return set;
  }
  std::thread thread_;
};

int Run(TCommand& command) {
  // The user's folders: portable beside the program or per user, decided as
  // the window program decides them.
  const TAppPaths paths = DecidePaths(StartRoots());
  TQualitiesTable table;
  const fs::path tableFile = command.Table.value_or(paths.MainTableFile);
  const TReadOutcome tableRead = table.ReadFile(tableFile);
  if (!tableRead.Ok()) {
    std::cerr << "kadrotch-compile: " << Shown(ToolMessage(tableRead, tableFile)) << "\n";
    if (command.Table) return kBadUsage;
    // Without the main table every assessment keeps its own texts.
  }

  std::error_code ec;
  // Another run may make the folder at the same moment: what counts is that it is there.
  fs::create_directory(command.OutputDir, ec);
  if (!fs::is_directory(command.OutputDir, ec)) {
    std::cerr << "kadrotch-compile: "
              << Shown(std::string("Невозможно создать каталог: "_cp) + PathText(command.OutputDir))
              << "\n";
    return kSomeFailed;
  }
  // What an interrupted run left there: hidden temporary copies of documents.
  RemoveLeftoverTempFiles(command.OutputDir);
  TBatchOptions& batch = command.Batch;
  batch.TemplatesDir = command.Templates.value_or(paths.PatternsDir);
  batch.OutputDir = command.OutputDir;
  batch.Compile.Today = Today();
  batch.Compile.MinSIncluding = ReadMinSIncluding(paths.EditorIniFile);
  batch.Compile.AuthorLine = ReadAuthorLine(paths.EditorIniFile);

  // Said after the progress line: the files given qualities the table gained.
  std::vector<std::string> notes;
  std::optional<TTableMatcher> matcher;
  if (tableRead.Ok()) matcher.emplace(table);
  TAssessmentReadSpace space;
  const auto read = [&](const fs::path& file, TAssessment& out) {
    // As the window opens it; without the main table every assessment keeps its own texts.
    std::vector<std::string> added;
    TReadOutcome outcome = matcher ? matcher->ReadAssessment(file, out, space, &added)
                                   : ReadNextAssessmentFile(file, out, space);
    if (!outcome.Ok()) {
      outcome.Message = ToolMessage(outcome, file);
      return outcome;
    }
    if (!added.empty()) notes.push_back(file.string() + ": " + Shown(AddedQualitiesText(added)));
    return outcome;
  };
  std::vector<fs::path> files = AssessmentFiles(command.Inputs);
  // The converter starts while the documents are compiled, on every core
  // when there are documents for more than one: instances started side by
  // side are ready about as soon as one alone.
  std::optional<TPdfConverter> converter;
  std::optional<TInterruptWatch> watch;
  if (command.Pdf && !FindPdfConverter().empty()) {
    const std::size_t lanes = std::thread::hardware_concurrency() > 1 ? 2 : 1;
    converter.emplace(FindPdfConverter(), FindPdfClient(), lanes, PdfLimitsFromEnvironment());
    watch.emplace(*converter);
    // A season gives papers for every employee.
    converter->StartFor(command.Seasons.empty() ? files.size() : SIZE_MAX);
  }
  // The seasons' papers first; their employees' assessments join the others.
  // The clerk's hand-made forms of names and positions go into the papers too.
  const TSeasonRun seasons = CompileSeasonFiles(
      command.Seasons, command.Papers, batch.TemplatesDir, command.OutputDir,
      {batch.Compile.Today, batch.Compile.AuthorLine,
       command.Seasons.empty() ? TCorrections{}
                               : LoadCorrections(paths.DataDir / CorrectionsFileName)},
      std::cerr);
  files.insert(files.end(), seasons.Assessments.begin(), seasons.Assessments.end());
  TProgressLine progress;
  const TBatchResult result = CompileBatch(files, batch, read, std::ref(progress));
  progress.Clear();

  for (const std::string& note : notes) std::cerr << note << "\n";
  for (const TBatchFailure& failure : result.Failures)
    std::cerr << failure.File.string() << ": " << Shown(failure.Message) << "\n";
  for (const fs::path& file : result.Unchanged)
    std::cerr << file.string() << ": "
              << Shown(std::string("такой же документ уже есть, не записан заново"_cp)) << "\n";
  std::vector<fs::path> written = seasons.Written;
  written.insert(written.end(), result.Written.begin(), result.Written.end());
  bool failed = !result.Failures.empty() || seasons.Failed;
  if (command.Pdf && !written.empty()) {
    if (!converter) {
      std::cerr << "kadrotch-compile: " << Shown(PdfConverterMissingText()) << "\n";
      failed = true;
    } else {
      std::cerr << "kadrotch-compile: "
                << Shown(std::string("LibreOffice сохраняет документы в PDF: "_cp) +
                         std::to_string(written.size()))
                << std::endl;
      const TPdfOutcome pdf = converter->Convert(written, command.OutputDir);
      if (!pdf.Ok()) {
        std::cerr << "kadrotch-compile: " << Shown(pdf.Error) << "\n";
        failed = true;
      }
    }
  }
  for (const fs::path& file : written) std::cout << file.string() << "\n";
  return failed ? kSomeFailed : kDone;
}

}  // namespace

int main(int argc, char** argv) {
  TCommand command;
  if (const auto exit = Parse(argc, argv, command)) return *exit;
  try {
    return Run(command);
  } catch (const std::exception& e) {
    std::cerr << "kadrotch-compile: " << e.what() << "\n";
    return kSomeFailed;
  }
}
