/*
 * Builds a season's summary from the season file, its employees' assessments and, when one is
 * found, an earlier season to compare with. ParseSummaryArgs turns the arguments into a
 * TSummaryRequest. WriteSeasonSummary writes an xlsx workbook, one SVG chart per figure page and
 * an RTF summary built from a template, and returns the files written and whether anything failed.
 * Messages are Windows-1251 text turned into UTF-8 lines. A failed file does not stop the later
 * ones; only an unreadable season, an unusable output folder or a missing template end the run
 * early.
 */
#include "SeasonSummary.h"

#include <system_error>

#include "figures/ChartSvg.h"
#include "figures/FigureViews.h"
#include "figures/FiguresSummary.h"
#include "figures/FiguresWorkbook.h"
#include "figures/SeasonFigures.h"
#include "figures/SeasonHistory.h"
#include "russian/Cp1251.h"
#include "season/SeasonFile.h"
#include "season/SeasonTable.h"
#include "shell/FileUtil.h"

namespace kadrotch {

namespace fs = std::filesystem;

namespace {

void Tell(std::ostream& err, const std::string& cp1251) { err << Cp1251ToUtf8(cp1251) << "\n"; }

// The caller ignores the result: a failure is already told and recorded in run.Failed, and writing
// goes on.
bool Write(const fs::path& file, std::string_view bytes, TSummaryRun& run, std::ostream& err) {
  if (WriteFileAtomic(file, bytes) == TWriteResult::Ok) {
    run.Written.push_back(file);
    return true;
  }
  Tell(err, std::string("Невозможно записать в файл: "_cp) + PathText(file));
  run.Failed = true;
  return false;
}

}  // namespace

std::optional<TSummaryRequest> ParseSummaryArgs(const std::vector<std::string_view>& args,
                                                std::string& problem) {
  TSummaryRequest request;
  bool haveSeason = false, haveOutput = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // Both options take the next argument, which must exist and be non-empty; "-o" as the last
    // argument gives "-o needs a folder".
    if (arg == "-o" || arg == "--previous") {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        problem = std::string(arg) + (arg == "-o" ? " needs a folder" : " needs a season file");
        return std::nullopt;
      }
      if (arg == "-o") {
        request.OutputDir = fs::path(args[++i]);
        haveOutput = true;
      } else {
        request.Previous = fs::path(args[++i]);
      }
    } else if (arg.starts_with("-") && arg != "-") {
      problem = "unknown option: " + std::string(arg);
      return std::nullopt;
    } else if (haveSeason) {
      problem = "summary takes one season file";
      return std::nullopt;
    } else {
      request.Season = fs::path(arg);
      haveSeason = true;
    }
  }
  // --previous is optional, while the season file and -o are both required, in any order.
  if (!haveSeason || !haveOutput) {
    problem = "summary needs a season file and -o DIR";
    return std::nullopt;
  }
  return request;
}

TSummaryRun WriteSeasonSummary(const TSummaryRequest& request, const fs::path& templatesDir,
                               const TPaperOptions& options, std::ostream& err) {
  TSummaryRun run;
  TSeason season;
  if (const TReadOutcome read = ReadSeasonFile(request.Season, season); !read.Ok()) {
    Tell(err, read.Message);
    run.Failed = true;
    return run;
  }
  std::optional<TPreviousSeason> previous;
  if (request.Previous) {
    TSeason earlier;
    if (const TReadOutcome read = ReadSeasonFile(*request.Previous, earlier); read.Ok()) {
      previous = TPreviousSeason{*request.Previous, std::move(earlier)};
    } else {
      Tell(err, read.Message);
      run.Failed = true;
    }
  } else {
    // A bare file name has an empty parent path, so the search falls back to the current folder
    // ".".
    previous = FindPreviousSeason(
        season, request.Season,
        request.Season.parent_path().empty() ? fs::path(".") : request.Season.parent_path());
  }
  std::error_code ec;
  // The error of create_directories is ignored; the directory test that follows decides, so an
  // existing folder is also accepted.
  fs::create_directories(request.OutputDir, ec);
  if (!fs::is_directory(request.OutputDir, ec)) {
    Tell(err, std::string("Нет доступа к папке: "_cp) + PathText(request.OutputDir));
    run.Failed = true;
    return run;
  }

  const std::vector<TEmployeeAssessment> assessments =
      ReadSeasonAssessments(season, request.Season);
  // Assessments are matched to employees by index; an unreadable one is reported under the
  // employee's full name, and the figures are still built from the rest.
  for (std::size_t i = 0; i < assessments.size(); ++i)
    if (assessments[i].State == TAssessmentState::Unreadable) {
      Tell(err, FullName(season.Employees[i].Person) + ": " + assessments[i].Message);
      run.Failed = true;
    }
  const TSeasonFigures figures = SeasonFigures(season, assessments, options.Today);
  std::optional<TFiguresChange> change;
  // Both seasons' figures use the same date, so the comparison is made on one basis.
  if (previous)
    change = CompareFigures(
        figures.Whole,
        SeasonFigures(previous->Season, ReadSeasonAssessments(previous->Season, previous->File),
                      options.Today)
            .Whole);
  const std::vector<TFigurePage> pages = FigurePages(season, figures, change);

  // For a season "spring.att" the files are spring.xlsx, spring-<page key>.svg and
  // spring-summary.rtf.
  const std::string stem = request.Season.stem().string();
  const fs::path workbook = request.OutputDir / (stem + ".xlsx");
  // WriteFiguresWorkbook returns an empty string on success and the message to tell otherwise.
  if (const std::string failed =
          WriteFiguresWorkbook(workbook, EmployeesTable(season, figures), pages);
      failed.empty()) {
    run.Written.push_back(workbook);
  } else {
    Tell(err, failed);
    run.Failed = true;
  }
  for (const TFigurePage& page : pages)
    Write(request.OutputDir / (stem + "-" + page.Key + ".svg"), ChartSvg(page.Chart), run, err);

  const fs::path templateFile = templatesDir / (std::string(SummaryTemplateName) + ".rtf");
  std::string templateBytes;
  // The template is read only up to kMaxTemplateFileSize; when it cannot be read the run ends with
  // the workbook and charts already written.
  if (!ReadFileBytes(templateFile, templateBytes, kMaxTemplateFileSize)) {
    Tell(err, std::string("Нет доступа к файлу: "_cp) + PathText(templateFile));
    run.Failed = true;
    return run;
  }
  Write(request.OutputDir / (stem + "-summary.rtf"),
        CompileSummary(templateBytes, season, figures, options), run, err);
  return run;
}

}  // namespace kadrotch
