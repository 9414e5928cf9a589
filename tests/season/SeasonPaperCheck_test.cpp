/*
 * Tests CheckSeasonPapers and PapersSummary. CheckSeasonPapers gathers the problems that would
 * keep chosen papers from being filled and names each by its document. It takes the season, the
 * papers, an optional single employee index and the template folder. Given today's date, it also
 * reports the season's broken rules under RulesDocumentName(). PapersSummary words the outcomes of
 * a compile run: how many documents were made, which were left unchanged and which failed.
 */
#include "season/SeasonPaperCheck.h"

#include <gtest/gtest.h>

#include "season/SeasonFixture.h"
#include "support/TestSupport.h"

namespace kadrotch {
namespace {

using test::SampleSeason;
using test::U;
using test::W;

std::filesystem::path ShippedTemplates() {
  return test::SourceDir() / "data" / "tree" / "DATA" / "PATTERNS" / "KADROTCH";
}

TEST(SeasonPaperCheck, ProblemsOfEveryDocumentComeAtOnceNamedByTheirDocument) {
  // A full season has none.
  EXPECT_EQ(CheckSeasonPapers(SampleSeason(), AllSeasonPapers, std::nullopt, ShippedTemplates()),
            std::vector<TPaperIssue>{});

  TSeason season = SampleSeason();
  // Clearing the man's sex-known flag and his education gives his attestation list problems, while
  // the woman's list stays complete.
  season.Employees[1].SexKnown = false;
  season.Employees[1].Education.clear();
  const TSeasonPaper list[] = {TSeasonPaper::AttestationList};
  const std::vector<TPaperIssue> issues =
      CheckSeasonPapers(season, list, std::nullopt, ShippedTemplates());
  ASSERT_FALSE(issues.empty());
  // Every issue is filed under the man's list, named with his short name in parentheses.
  for (const TPaperIssue& issue : issues)
    EXPECT_EQ(U(issue.Document), "Аттестационный лист (Соколов Д.)") << U(issue.Text);
  // For the woman alone: nothing to fix.
  EXPECT_TRUE(CheckSeasonPapers(season, list, 0, ShippedTemplates()).empty());
  // Asking for index 1 alone gives exactly the issues of the full run, in the same order.
  EXPECT_EQ(CheckSeasonPapers(season, list, 1, ShippedTemplates()), issues);
}

TEST(SeasonPaperCheck, TemplateThatCannotBeReadIsAProblemOfEachOfItsDocuments) {
  test::TTempDir empty;
  const TSeasonPaper papers[] = {TSeasonPaper::Schedule, TSeasonPaper::AttestationList};
  const std::vector<TPaperIssue> issues =
      CheckSeasonPapers(SampleSeason(), papers, std::nullopt, empty.path());
  ASSERT_EQ(issues.size(), 3u);  // the schedule once, a list per employee
  EXPECT_EQ(U(issues[0].Document), "График аттестации");
  // The message names the full path of the template that was looked for, and the lists follow the
  // employees' order.
  EXPECT_EQ(U(issues[0].Text),
            "Невозможно прочесть шаблон: " + (empty / "att_schedule.rtf").string());
  EXPECT_EQ(U(issues[2].Document), "Аттестационный лист (Соколов Д.)");
}

TEST(SeasonPaperCheck, SummaryCountsTheDocumentsAndNamesEachFailure) {
  TSeason season = SampleSeason();
  TPaperOutcome written;
  written.Outcome = TKept::Written;
  TPaperOutcome unchanged;
  unchanged.Outcome = TKept::Unchanged;
  TPaperOutcome failed;
  failed.Outcome = TKept::Failed;
  // Only the failed outcome carries a job and a message. Its job is employee 0's attestation list,
  // which the summary names.
  failed.Job = {TSeasonPaper::AttestationList, {0}, std::nullopt, 0};
  failed.Message = W("Невозможно создать файл отчёта: /x.rtf");
  // The reviews the window leaves to the batch command, as kadrotch-compile counts them.
  const std::string reviews =
      "\nОтзывы по файлам оценки сотрудников (%) окно аттестации не "
      "составляет: составьте их командой «Документы по папке оценок» или "
      "откройте файл оценки сотрудника.";
  // Puts the digit n in place of %, giving the review sentence the summary ends with.
  const auto counted = [&reviews](char n) {
    std::string text = reviews;
    text[text.find('%')] = n;
    return text;
  };
  // Both employees have an assessment file, so the sentence counts 2.
  EXPECT_EQ(U(PapersSummary(season, {written, written})),
            "Составлено документов аттестации: 2 из 2 (в архиве документов)." + counted('2'));
  // For one employee, that employee's review.
  EXPECT_EQ(U(PapersSummary(season, {written, unchanged, failed})),
            "Составлено документов аттестации: 1 из 3 (в архиве документов). Уже были в архиве "
            "без изменений, не записаны заново: 1.\nНе удалось составить:\nАттестационный лист "
            "(Смирнова О.): Невозможно создать файл отчёта: /x.rtf" +
                counted('1'));
  // With no assessment file named, the review sentence is left out.
  for (TSeasonEmployee& e : season.Employees) e.AssessmentFile.clear();
  EXPECT_EQ(U(PapersSummary(season, {written, written})),
            "Составлено документов аттестации: 2 из 2 (в архиве документов).");
}

TEST(SeasonPaperCheck, TheCheckNamesEveryBrokenRuleOfTheEmployeesItIsFor) {
  TSeason season = SampleSeason();
  // The woman's review acquaintance moves from 1 to 9 March and the man's vote becomes a 2 to 2
  // tie; each must break exactly one rule.
  season.Employees[0].ReviewAcquainted = TDate{2027, 3, 9};
  season.Employees[1].Vote = {2, 2, 0};
  test::TTempDir empty;
  const TSeasonPaper none[] = {TSeasonPaper::Order};
  // Only issues under RulesDocumentName() are kept, which drops the issue about the Order template
  // missing from the empty folder.
  const auto rules = [&](std::optional<std::size_t> only, std::optional<TDate> today) {
    std::vector<std::string> texts;
    for (const TPaperIssue& i : CheckSeasonPapers(season, none, only, empty.path(), today))
      if (i.Document == RulesDocumentName()) texts.push_back(U(i.Text));
    return texts;
  };
  const std::vector<std::string> all = rules(std::nullopt, TDate{2027, 4, 1});
  ASSERT_EQ(all.size(), 2u);
  EXPECT_TRUE(all[0].starts_with("Смирнова О.: Ознакомление с отзывом")) << all[0];
  EXPECT_TRUE(all[1].starts_with("Соколов Д.: Решение большинством голосов")) << all[1];
  EXPECT_EQ(rules(1, TDate{2027, 4, 1}), std::vector<std::string>{all[1]});
  // Without today's date, no rule issue is raised at all.
  EXPECT_TRUE(rules(std::nullopt, std::nullopt).empty());
}

}  // namespace
}  // namespace kadrotch
