/*
 * Gathers the problems of the season papers before compiling and sums up the outcome afterwards.
 * CheckSeasonPapers reads each paper's template once, takes its placeholders and checks every job
 * of that paper against them, then adds rule breaches when a date is given. PaperJobName labels
 * each job both in the issue list and in the failure lines of PapersSummary.
 */
#include "season/SeasonPaperCheck.h"

#include "period/DateText.h"
#include "report/DocumentArchive.h"
#include "russian/Cp1251.h"
#include "season/SeasonRules.h"
#include "shell/FileUtil.h"

namespace kadrotch {

std::string PaperJobName(const TSeason& season, const TPaperJob& job) {
  std::string name = PaperTitle(job.Paper);
  // A per-employee paper names the job's first employee; otherwise a dated job shows its day with
  // dots, and a job with neither keeps the bare title.
  if (IsPerEmployee(job.Paper) && !job.Employees.empty())
    name += " (" + ArchiveWho(season.Employees[job.Employees[0]].Person) + ")";
  else if (job.Day)
    name += " (" + DateToText(*job.Day, '.') + ")";
  return name;
}

std::vector<TPaperIssue> CheckSeasonPapers(const TSeason& season,
                                           std::span<const TSeasonPaper> papers,
                                           std::optional<std::size_t> only,
                                           const std::filesystem::path& templatesDir,
                                           std::optional<TDate> today) {
  std::vector<TPaperIssue> issues;
  for (TSeasonPaper paper : papers) {
    // Read once per paper, and its placeholders are shared by all of that paper's jobs.
    const std::filesystem::path file =
        templatesDir / (std::string(PaperTemplateName(paper)) + ".rtf");
    std::string bytes;
    const bool read = ReadFileBytes(file, bytes);
    const std::vector<std::string> placeholders =
        read ? TemplatePlaceholders(bytes) : std::vector<std::string>();
    for (const TPaperJob& job : PaperJobs(season, paper, only)) {
      const std::string name = PaperJobName(season, job);
      // An unreadable template gives one issue per job, so every affected document appears in the
      // list.
      if (!read) {
        issues.push_back({name, std::string("Невозможно прочесть шаблон: "_cp) + PathText(file)});
        continue;
      }
      for (const TPaperProblem& problem : CheckPaperJob(season, job, placeholders))
        issues.push_back({name, problem.Text});
    }
  }
  if (today)
    for (const TRuleBreach& b : SeasonRuleBreaches(season, *today))
      if (!only || *only == b.Employee) issues.push_back({RulesDocumentName(), b.Text});
  return issues;
}

std::string RulesDocumentName() { return std::string("Сроки и правила аттестации"_cp); }

std::string PapersSummary(const TSeason& season, const std::vector<TPaperOutcome>& outcomes) {
  std::size_t written = 0;
  std::size_t unchanged = 0;
  std::string failures;
  for (const TPaperOutcome& o : outcomes) {
    switch (o.Outcome) {
      case TKept::Written:
        ++written;
        break;
      case TKept::Unchanged:
        ++unchanged;
        break;
      case TKept::Failed:
        failures += "\n" + PaperJobName(season, o.Job) + ": " + o.Message;
        break;
    }
  }
  std::string text = std::string("Составлено документов аттестации: "_cp) +
                     std::to_string(written) + std::string(" из "_cp) +
                     std::to_string(outcomes.size()) + std::string(" (в архиве документов)."_cp);
  if (unchanged > 0)
    text += std::string(" Уже были в архиве без изменений, не записаны заново: "_cp) +
            std::to_string(unchanged) + ".";
  if (!failures.empty()) text += std::string("\nНе удалось составить:"_cp) + failures;
  // The reviews of the employees the papers were for: one, or all.
  std::optional<std::size_t> only;
  bool several = false;
  for (const TPaperOutcome& o : outcomes) {
    if (!IsPerEmployee(o.Job.Paper) || o.Job.Employees.empty()) continue;
    several = several || (only && *only != o.Job.Employees[0]);
    only = o.Job.Employees[0];
  }
  if (several) only.reset();
  // The assessments SeasonPack finds for those employees are the reviews left undone here; with
  // none, no note is added.
  if (const std::size_t reviews = SeasonPack(season, {}, {}, only).Assessments.size(); reviews > 0)
    text += std::string("\nОтзывы по файлам оценки сотрудников ("_cp) + std::to_string(reviews) +
            std::string(
                ") окно аттестации не составляет: составьте их командой «Документы по "
                "папке оценок» или откройте файл оценки сотрудника."_cp);
  return text;
}

}  // namespace kadrotch
