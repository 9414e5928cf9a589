#include "meritsheet/SheetAssessment.h"

#include <gtest/gtest.h>

#include "meritsheet/SheetGrades.h"
#include "meritsheet/SixQualities.h"
#include "support/TestSupport.h"
#include "table/QualitiesTable.h"

namespace kadrotch {
namespace {

namespace fs = std::filesystem;
using test::SixQualities;
using test::W;

TSheetParticulars Particulars() {
  TSheetParticulars p;
  p.Worker.Nominative = {W("Смирнова"), W("Ольга"), W("Викторовна")};
  p.Worker.ShortName = W("Смирнова О.В.");
  p.Worker.Sex = 1;
  p.Worker.JobGroup = 1;
  p.Boss.Nominative = {W("Петров"), W("Иван"), W("Ильич")};
  p.PeriodStart = {"01", "01", "2026"};
  p.PeriodEnd = {"31", "12", "2026"};
  p.CurrentDate = {"15", "12", "2026"};
  p.Duties = {3, W("не выполняет")};
  p.Recommendations = false;
  p.Participation = true;
  return p;
}

// Group 1's sheet (qualities 2, 5, 6) with grades 1, 4 and none.
struct TGraded {
  test::TFakeMessages messages;
  TQualitiesTable table = SixQualities(messages);
  TStringMatrix sheet;
  TGraded() {
    FillSheetMatrix(sheet, table, 1);
    MarkGrade(sheet, 2, 1);
    MarkGrade(sheet, 5, 2);
  }
};

TEST(SheetAssessment, HoldsTheParticularsTheGroupAndEveryRowWithBothWordings) {
  TGraded s;
  const TAssessment a = SheetAssessment(s.sheet, s.table, 1, Particulars());
  EXPECT_EQ(AssessmentParticulars(a).Worker, Particulars().Worker);
  EXPECT_EQ(a.Boss, Particulars().Boss);
  EXPECT_EQ(a.PeriodEnd, Particulars().PeriodEnd);
  EXPECT_EQ(a.CurrentDate, Particulars().CurrentDate);
  EXPECT_EQ(a.Duties, Particulars().Duties);
  EXPECT_FALSE(a.Recommendations);
  EXPECT_TRUE(a.Participation);
  EXPECT_EQ(a.JobGroup, 1);
  EXPECT_EQ(a.JobGroupName, "B");
  EXPECT_EQ(a.TableName, "") << "a table never saved has no name";
  ASSERT_EQ(a.Qualities.size(), 3u);
  const int numbers[] = {2, 5, 6}, grades[] = {1, 4, 0};
  for (size_t i = 0; i < 3; ++i) {
    const TGradedQuality& q = a.Qualities[i];
    const std::string n = std::to_string(numbers[i]);
    EXPECT_EQ(q.Name, "Q" + n);
    EXPECT_EQ(q.Number, numbers[i]);
    EXPECT_EQ(q.Grade, grades[i]);
    EXPECT_EQ(q.MenTexts[3], "m" + n + "g4");
    EXPECT_EQ(q.WomenTexts[0], "w" + n + "g1");
  }
  EXPECT_EQ(a.Qualities[0].ChosenText(1), "w2g1");
  EXPECT_EQ(a.Qualities[1].ChosenText(0), "m5g4");
  EXPECT_EQ(a.Qualities[2].ChosenText(0), "");
  // The women's wording is taken whatever the table shows at the moment.
  s.table.Feminine = true;
  EXPECT_EQ(SheetAssessment(s.sheet, s.table, 1, Particulars()), a);
}

TEST(SheetAssessment, NamesTheTableFileButNotTheMainTable) {
  TGraded s;
  test::TTempDir dir;
  ASSERT_TRUE(s.table.SaveToFile(dir / "my.kdr"));
  EXPECT_EQ(SheetAssessment(s.sheet, s.table, 1, Particulars()).TableName,
            (dir / "my.kdr").string());
  ASSERT_TRUE(s.table.SaveToFile(dir / "DEFWQ.KDR"));
  EXPECT_EQ(SheetAssessment(s.sheet, s.table, 1, Particulars()).TableName, "");
}

TEST(SheetAssessment, OpensOnTheSameTableAsTheSheetItCameFrom) {
  TGraded s;
  const TAssessment a = SheetAssessment(s.sheet, s.table, 1, Particulars());
  const TOpenedSheet opened = OpenAssessment(a, s.table);
  EXPECT_EQ(opened.Sheet.ColCount(), s.sheet.ColCount());
  ASSERT_EQ(opened.Sheet.RowCount(), s.sheet.RowCount());
  for (int r = 0; r < s.sheet.RowCount(); ++r)
    for (int c = 0; c < s.sheet.ColCount(); ++c)
      EXPECT_EQ(opened.Sheet.Cell(c, r), s.sheet.Cell(c, r)) << c << ":" << r;
  EXPECT_TRUE(opened.Frozen.empty());
  EXPECT_EQ(opened.JobGroup, 1);
  EXPECT_EQ(MissingQualitiesText(opened.Frozen), "");
}

TEST(SheetAssessment, ATableChangedSinceOpensWithTheFrozenTextsAndOneMessage) {
  TGraded s;
  MarkGrade(s.sheet, 3, 3);  // quality 6, grade 2
  const TAssessment saved = SheetAssessment(s.sheet, s.table, 1, Particulars());

  // Quality 2 renamed, quality 5 deleted, one added; quality 6 now has the
  // number 5 and new texts, and its name differs in case only.
  TManFeature men, women;
  men.Name = women.Name = "R2";
  s.table.SetQuality(1, men, women);
  s.table.ConfirmDeletes = false;
  s.table.DeleteQuality(4);
  men.Name = women.Name = "q6";
  men.Grades = {"", "new1", "new2", "new3", "new4"};
  women.Grades = {"", "neu1", "neu2", "neu3", "neu4"};
  s.table.SetQuality(4, men, women);
  men.Name = women.Name = "Q7";
  s.table.AddQuality(men, women);
  s.table.SetAssessed(1, 5, true);

  const TOpenedSheet opened = OpenAssessment(saved, s.table);
  ASSERT_EQ(opened.Sheet.RowCount(), 4) << "the saved rows, none added";
  EXPECT_EQ(opened.Sheet.Cell(0, 1), "");
  EXPECT_EQ(opened.Sheet.Cell(1, 1), "Q2");
  EXPECT_EQ(opened.Sheet.Cell(0, 2), "");
  EXPECT_EQ(opened.Sheet.Cell(1, 2), "Q5");
  EXPECT_EQ(opened.Sheet.Cell(0, 3), "5");
  EXPECT_EQ(opened.Sheet.Cell(1, 3), "q6");
  EXPECT_EQ(RowGrade(opened.Sheet, 1), 1);
  EXPECT_EQ(RowGrade(opened.Sheet, 2), 4);
  EXPECT_EQ(RowGrade(opened.Sheet, 3), 2);
  ASSERT_EQ(opened.Frozen.size(), 2u);
  EXPECT_EQ(opened.Frozen[0].MenTexts, saved.Qualities[0].MenTexts);
  EXPECT_EQ(opened.Frozen[1].WomenTexts, saved.Qualities[1].WomenTexts);
  EXPECT_EQ(MissingQualitiesText(opened.Frozen),
            W("Этих качеств больше нет в таблице, их описания взяты из файла: «Q2», «Q5»"));
  // A long list ends with how many it leaves out, and still fits the box.
  std::vector<TGradedQuality> many(12);
  for (size_t i = 0; i < many.size(); ++i) many[i].Name = W("Качество номер ") + std::to_string(i);
  const std::string text = MissingQualitiesText(many);
  EXPECT_LE(text.size(), 140u);
  EXPECT_TRUE(text.ends_with(W("«Качество номер 2» и ещё 9"))) << test::U(text);

  // The sheet shows the frozen texts in the wording the table shows.
  s.table.Feminine = true;
  EXPECT_EQ(SheetRowText(opened.Sheet, 2, 0, s.table, opened.Frozen), "Q5");
  EXPECT_EQ(SheetRowText(opened.Sheet, 2, 3, s.table, opened.Frozen), "w5g3");
  EXPECT_EQ(SheetRowText(opened.Sheet, 3, 2, s.table, opened.Frozen), "neu2");
  s.table.Feminine = false;
  EXPECT_EQ(SheetRowText(opened.Sheet, 1, 4, s.table, opened.Frozen), "m2g4");
  EXPECT_EQ(SheetRowText(opened.Sheet, 4, 1, s.table, opened.Frozen), "");

  // Built again, the frozen rows keep their saved texts and the matched row
  // takes the table's.
  const TAssessment again = SheetAssessment(opened.Sheet, s.table, opened.JobGroup,
                                            AssessmentParticulars(saved), opened.Frozen);
  ASSERT_EQ(again.Qualities.size(), 3u);
  EXPECT_EQ(again.Qualities[0], saved.Qualities[0]);
  EXPECT_EQ(again.Qualities[1], saved.Qualities[1]);
  EXPECT_EQ(again.Qualities[2].Number, 5);
  EXPECT_EQ(again.Qualities[2].ChosenText(1), "neu2");
}

TEST(SheetAssessment, TheJobGroupIsFoundByNameThenByItsNumber) {
  TGraded s;
  TAssessment a = SheetAssessment(s.sheet, s.table, 1, Particulars());
  s.table.InsertGroup(0, "First");
  EXPECT_EQ(OpenAssessment(a, s.table).JobGroup, 2) << "moved: found by its name";
  s.table.RenameGroup(2, "Renamed");
  EXPECT_EQ(OpenAssessment(a, s.table).JobGroup, 1) << "renamed: the saved number";
  a.JobGroup = 3;
  EXPECT_EQ(OpenAssessment(a, s.table).JobGroup, -1) << "neither";
}

}  // namespace
}  // namespace kadrotch
