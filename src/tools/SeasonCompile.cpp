/*
 * Compiles the chosen papers of each season file into the output folder and reports every problem
 * on a stream, converted from Windows-1251 to UTF-8 for the terminal. ParsePaperList and PaperKeys
 * turn the command line's paper keys into papers and back. CompileSeasonFiles reads each season
 * and hands it to CompilePapers. It sorts the outcomes into written and failed, then adds the
 * employee warnings and gathers the assessment files named by SeasonPack. A season that cannot be
 * read is reported and skipped while the others still run, and Failed in the returned run tells
 * the caller that something went wrong.
 */
#include "SeasonCompile.h"

#include <algorithm>

#include "report/DocumentArchive.h"
#include "report/Editor.h"
#include "russian/Cp1251.h"
#include "season/SeasonFile.h"
#include "season/SeasonPaperCheck.h"
#include "season/SeasonRules.h"
#include "shell/ReadOutcome.h"

namespace kadrotch {

namespace {

// Windows-1251 text for the terminal, which speaks UTF-8.
std::string Shown(const std::string& cp1251) { return PathFromText(cp1251).string(); }

// Per employee: the sex the wording needs and the order of the dates, then
// every rule broken, each once, Windows-1251.
std::vector<std::string> EmployeeWarnings(const TSeason& season, const TDate& today) {
  std::vector<std::string> lines;
  static const std::vector<std::string> kName = {"ATT_NAME_HERE"};
  // Only SexUnknown and DatesOutOfSequence are kept here; the empty-slot and placeholder kinds are
  // told with each paper in CompileSeasonFiles, so no problem appears twice.
  for (std::size_t i = 0; i < season.Employees.size(); ++i)
    for (const TPaperProblem& p : CheckPaper(season, i, kName))
      if (p.Kind == TPaperProblemKind::SexUnknown ||
          p.Kind == TPaperProblemKind::DatesOutOfSequence)
        lines.push_back(ArchiveWho(season.Employees[i].Person) + ": " + p.Text);
  // Rule breaches follow all employee lines and are judged against the given date.
  for (const TRuleBreach& b : SeasonRuleBreaches(season, today)) lines.push_back(b.Text);
  return lines;
}

}  // namespace

std::optional<std::vector<TSeasonPaper>> ParsePaperList(std::string_view list, std::string& bad) {
  std::vector<TSeasonPaper> papers;
  // "all" must match the whole list; it returns every paper in the order of AllSeasonPapers and
  // skips the splitting and sorting below.
  if (list == "all")
    return std::vector<TSeasonPaper>(std::begin(AllSeasonPapers), std::end(AllSeasonPapers));
  // The bound is <= so that a key after the last comma is still read; "list," therefore also looks
  // up an empty key, and an empty list looks up one empty key.
  for (std::size_t start = 0; start <= list.size();) {
    // find gives npos when no comma is left; clamping to the size makes the last key run to the
    // end, and start then passes the size, ending the loop.
    const std::size_t comma = std::min(list.find(',', start), list.size());
    const std::string_view key = list.substr(start, comma - start);
    const std::optional<TSeasonPaper> paper = PaperOfKey(key);
    if (!paper) {
      bad = std::string(key);
      return std::nullopt;
    }
    // Repeated keys count once: "list,list" gives one paper.
    if (std::find(papers.begin(), papers.end(), *paper) == papers.end()) papers.push_back(*paper);
    start = comma + 1;
  }
  // In the order of the season, whatever the order given.
  std::sort(papers.begin(), papers.end());
  return papers;
}

std::string PaperKeys() {
  std::string keys;
  for (TSeasonPaper p : AllSeasonPapers)
    keys += (keys.empty() ? "" : ", ") + std::string(PaperKey(p));
  return keys;
}

TSeasonRun CompileSeasonFiles(const std::vector<std::filesystem::path>& seasons,
                              const std::vector<TSeasonPaper>& papers,
                              const std::filesystem::path& templatesDir,
                              const std::filesystem::path& outputDir, const TPaperOptions& options,
                              std::ostream& err) {
  TSeasonRun run;
  // A failed read marks the run and goes on to the next season, so one bad file does not stop the
  // rest.
  for (const std::filesystem::path& file : seasons) {
    TSeason season;
    const TReadOutcome read = ReadSeasonFile(file, season);
    if (!read.Ok()) {
      err << file.string() << ": " << Shown(read.Message) << "\n";
      run.Failed = true;
      continue;
    }
    // A paper's own problems (empty slots, unknown placeholders) are told with
    // the paper; an employee's (the sex, dates out of order) and every rule
    // broken once each, naming the employee.
    for (const TPaperOutcome& o :
         CompilePapers(season, papers, std::nullopt, templatesDir, outputDir, options)) {
      const std::string name = Shown(PaperJobName(season, o.Job));
      for (const TPaperProblem& problem : o.Problems)
        if (problem.Kind == TPaperProblemKind::EmptyField ||
            problem.Kind == TPaperProblemKind::UnknownPlaceholder)
          err << file.string() << ": " << name << ": " << Shown(problem.Text) << "\n";
      // Unchanged is told but leaves Failed alone; only Failed marks the run.
      switch (o.Outcome) {
        case TKept::Written:
          run.Written.push_back(o.File);
          break;
        case TKept::Unchanged:
          err << o.File.string() << ": "
              << Shown(std::string("такой же документ уже есть, не записан заново"_cp)) << "\n";
          break;
        case TKept::Failed:
          err << file.string() << ": " << name << ": " << Shown(o.Message) << "\n";
          run.Failed = true;
          break;
      }
    }
    for (const std::string& line : EmployeeWarnings(season, options.Today))
      err << file.string() << ": " << Shown(line) << "\n";
    // An assessment shared by several seasons is listed once, in the order it is first met.
    for (const std::filesystem::path& assessment : SeasonPack(season, file, papers).Assessments)
      if (std::find(run.Assessments.begin(), run.Assessments.end(), assessment) ==
          run.Assessments.end())
        run.Assessments.push_back(assessment);
  }
  return run;
}

}  // namespace kadrotch
