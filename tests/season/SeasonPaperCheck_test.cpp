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
  season.Employees[1].SexKnown = false;
  season.Employees[1].Education.clear();
  const TSeasonPaper list[] = {TSeasonPaper::AttestationList};
  const std::vector<TPaperIssue> issues =
      CheckSeasonPapers(season, list, std::nullopt, ShippedTemplates());
  ASSERT_FALSE(issues.empty());
  for (const TPaperIssue& issue : issues)
    EXPECT_EQ(U(issue.Document), "Аттестационный лист (Соколов Д.)") << U(issue.Text);
  // For the woman alone: nothing to fix.
  EXPECT_TRUE(CheckSeasonPapers(season, list, 0, ShippedTemplates()).empty());
  EXPECT_EQ(CheckSeasonPapers(season, list, 1, ShippedTemplates()), issues);
}

TEST(SeasonPaperCheck, TemplateThatCannotBeReadIsAProblemOfEachOfItsDocuments) {
  test::TTempDir empty;
  const TSeasonPaper papers[] = {TSeasonPaper::Schedule, TSeasonPaper::AttestationList};
  const std::vector<TPaperIssue> issues =
      CheckSeasonPapers(SampleSeason(), papers, std::nullopt, empty.path());
  ASSERT_EQ(issues.size(), 3u);  // the schedule once, a list per employee
  EXPECT_EQ(U(issues[0].Document), "График аттестации");
  EXPECT_EQ(U(issues[0].Text),
            "Невозможно прочесть шаблон: " + (empty / "att_schedule.rtf").string());
  EXPECT_EQ(U(issues[2].Document), "Аттестационный лист (Соколов Д.)");
}

TEST(SeasonPaperCheck, SummaryCountsTheDocumentsAndNamesEachFailure) {
  const TSeason season = SampleSeason();
  TPaperOutcome written;
  written.Outcome = TKept::Written;
  TPaperOutcome unchanged;
  unchanged.Outcome = TKept::Unchanged;
  TPaperOutcome failed;
  failed.Outcome = TKept::Failed;
  failed.Job = {TSeasonPaper::AttestationList, {0}, std::nullopt, 0};
  failed.Message = W("Невозможно создать файл отчёта: /x.rtf");
  EXPECT_EQ(U(PapersSummary(season, {written, written})),
            "Составлено документов аттестации: 2 из 2 (в архиве документов).");
  EXPECT_EQ(U(PapersSummary(season, {written, unchanged, failed})),
            "Составлено документов аттестации: 1 из 3 (в архиве документов). Уже были в архиве "
            "без изменений, не записаны заново: 1.\nНе удалось составить:\nАттестационный лист "
            "(Смирнова О.): Невозможно создать файл отчёта: /x.rtf");
}

}  // namespace
}  // namespace kadrotch
