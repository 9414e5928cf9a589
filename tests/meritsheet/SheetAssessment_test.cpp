/*
 * Checks how a graded sheet becomes a saved assessment and how that assessment opens again against
 * a table that may have changed since. SheetAssessment turns the sheet matrix, the table and the
 * particulars into a TAssessment. OpenAssessment and ReopenAssessment find each saved quality in
 * the table by the rule MatchSavedQualities shows. They keep the qualities they cannot find as
 * frozen rows with their saved texts and report the qualities added to the group since. The
 * window's path through a sheet and the batch path without one must give the same assessment.
 */
#include "meritsheet/SheetAssessment.h"

#include <gtest/gtest.h>

#include <functional>

#include "meritsheet/AssessmentFile.h"
#include "meritsheet/SheetGrades.h"
#include "meritsheet/SixQualities.h"
#include "support/TestSupport.h"
#include "table/QualitiesTable.h"

namespace kadrotch {
namespace {

namespace fs = std::filesystem;
using test::SixQualities;
using test::W;

// Sex 1 makes the worker a woman here: ChosenText(1) below picks the women's wording, and Sex 0
// picks the men's.
TParticulars Particulars() {
  TParticulars p;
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
  TQualitiesTable table = SixQualities();
  TStringMatrix sheet;
  TGraded() {
    FillSheetMatrix(sheet, table, 1);
    // MarkGrade takes a column and a row, and columns 2 to 5 are grades 1 to 4. So row 1 (quality
    // 2) gets grade 1, row 2 (quality 5) gets grade 4, and row 3 (quality 6) stays at 0.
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
  // Group index 1 of SixQualities is the group named "B", and its name is saved alongside its
  // number.
  EXPECT_EQ(a.JobGroupName, "B");
  EXPECT_EQ(a.TableName, "") << "a table never saved has no name";
  ASSERT_EQ(a.Qualities.size(), 3u);
  // A grade of 0 means the row carries no grade mark.
  const int numbers[] = {2, 5, 6}, grades[] = {1, 4, 0};
  for (size_t i = 0; i < 3; ++i) {
    const TGradedQuality& q = a.Qualities[i];
    const std::string n = std::to_string(numbers[i]);
    EXPECT_EQ(q.Name, "Q" + n);
    EXPECT_EQ(q.Number, numbers[i]);
    EXPECT_EQ(q.Grade, grades[i]);
    // The saved texts are indexed from 0 by grade, so index 3 is grade 4 and index 0 is grade 1.
    EXPECT_EQ(q.MenTexts[3], "m" + n + "g4");
    EXPECT_EQ(q.WomenTexts[0], "w" + n + "g1");
  }
  EXPECT_EQ(a.Qualities[0].ChosenText(1), "w2g1");
  EXPECT_EQ(a.Qualities[1].ChosenText(0), "m5g4");
  // An ungraded row chooses no text in either wording.
  EXPECT_EQ(a.Qualities[2].ChosenText(0), "");
  // The women's wording is taken whatever the table shows at the moment.
  s.table.Feminine = true;
  // Both wordings are saved for every row, so the table's Feminine flag changes nothing in the
  // result.
  EXPECT_EQ(SheetAssessment(s.sheet, s.table, 1, Particulars()), a);
}

TEST(SheetAssessment, NamesTheTableFileButNotTheMainTable) {
  TGraded s;
  test::TTempDir dir;
  // SaveToFile returns nullopt on success, and the table's path becomes the saved TableName.
  ASSERT_EQ(s.table.SaveToFile(dir / "my.kdr"), std::nullopt);
  EXPECT_EQ(SheetAssessment(s.sheet, s.table, 1, Particulars()).TableName,
            (dir / "my.kdr").string());
  ASSERT_EQ(s.table.SaveToFile(dir / "DEFWQ.KDR"), std::nullopt);
  // A table saved as DEFWQ.KDR counts as the main table and is saved with an empty name.
  EXPECT_EQ(SheetAssessment(s.sheet, s.table, 1, Particulars()).TableName, "");
}

TEST(SheetAssessment, OpensOnTheSameTableAsTheSheetItCameFrom) {
  TGraded s;
  const TAssessment a = SheetAssessment(s.sheet, s.table, 1, Particulars());
  // Opening on the same table the assessment came from rebuilds the same cells, with nothing
  // frozen and no message to show.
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

// "n:grade" per row: the table number (empty for a frozen row) and the grade.
std::vector<std::string> Rows(const TStringMatrix& sheet) {
  // Row 0 is the header, so the rows start at 1; column 0 holds the table number and column 1 the
  // name.
  std::vector<std::string> rows;
  for (int r = 1; r < sheet.RowCount(); ++r)
    rows.push_back(sheet.Cell(0, r) + " " + sheet.Cell(1, r) + ":" +
                   std::to_string(RowGrade(sheet, r)));
  return rows;
}

TManFeature Feature(const std::string& name, const std::string& prefix, int q) {
  // Grade texts fill indexes 1 to 4 as prefix, quality, "g", grade. For example, Feature("R2",
  // "m", 2) gives "m2g1" to "m2g4", the texts quality 2 already had, so only the name differs.
  TManFeature f;
  f.Name = name;
  for (int g = 1; g <= 4; ++g)
    f.Grades[size_t(g)] = prefix + std::to_string(q) + "g" + std::to_string(g);
  return f;
}

TEST(SheetAssessment, ATableChangedSinceOpensByTheRuleAndSaysWhat) {
  TGraded s;
  // Column 3 on row 3 gives quality 6 grade 2, so all three rows carry a grade.
  MarkGrade(s.sheet, 3, 3);  // quality 6, grade 2
  const TAssessment saved = SheetAssessment(s.sheet, s.table, 1, Particulars());

  // Quality 2 renamed with its texts, quality 5 deleted, quality 6 (now the
  // 5th) renamed in case only and given new texts, and one added for the group.
  s.table.SetQuality(1, Feature("R2", "m", 2), Feature("R2", "w", 2));
  // Index 4 is quality 5, so the saved Q5 row, graded 4, has nothing to match and stays frozen.
  s.table.DeleteQuality(4);
  // After the deletion, index 4 is quality 6. "q6" differs from "Q6" only in case, so it is still
  // found, and it takes the new "new" and "neu" texts.
  s.table.SetQuality(4, Feature("q6", "new", 6), Feature("q6", "neu", 6));
  s.table.AddQuality(Feature("Q7", "m", 7), Feature("Q7", "w", 7));
  // Q7 sits at index 5 after the deletion; once group 1 assesses it, it comes onto the sheet
  // ungraded.
  s.table.SetAssessed(1, 5, true);

  const TOpenedSheet opened = OpenAssessment(saved, s.table);
  // Matched rows come in table order with their saved grades. The added Q7 follows at grade 0, and
  // the frozen Q5 comes last with an empty number cell.
  EXPECT_EQ(Rows(opened.Sheet), (std::vector<std::string>{"2 R2:1", "5 q6:2", "6 Q7:0", " Q5:4"}));
  ASSERT_EQ(opened.Frozen.size(), 1u);
  // The frozen row keeps the texts from the saved assessment, not those from the table.
  EXPECT_EQ(opened.Frozen[0].WomenTexts, saved.Qualities[1].WomenTexts);
  EXPECT_EQ(opened.Added, std::vector<std::string>{"Q7"});
  EXPECT_EQ(MissingQualitiesText(opened.Frozen),
            W("Этих качеств больше нет в таблице, их описания взяты из файла: «Q5»"));
  EXPECT_EQ(AddedQualitiesText(opened.Added),
            W("Качества добавлены в таблицу после сохранения оценки и поставлены в лист без "
              "оценки: «Q7»"));
  EXPECT_EQ(AddedQualitiesText({}), "");
  // A long list ends with how many it leaves out, and still fits the box.
  std::vector<TGradedQuality> many(12);
  for (size_t i = 0; i < many.size(); ++i) many[i].Name = W("Качество номер ") + std::to_string(i);
  const std::string text = MissingQualitiesText(many);
  // Of twelve names, three are shown, and "и ещё 9" counts the nine left out, so the text stays
  // within 140.
  EXPECT_LE(text.size(), 140u);
  EXPECT_TRUE(text.ends_with(W("«Качество номер 2» и ещё 9"))) << test::U(text);

  // The sheet shows the frozen texts in the wording of the employee's sex.
  EXPECT_EQ(SheetRowText(opened.Sheet, 4, 0, s.table, opened.Frozen, 1), "Q5");
  EXPECT_EQ(SheetRowText(opened.Sheet, 4, 3, s.table, opened.Frozen, 1), "w5g3");
  EXPECT_EQ(SheetRowText(opened.Sheet, 2, 2, s.table, opened.Frozen, 1), "neu6g2");
  EXPECT_EQ(SheetRowText(opened.Sheet, 1, 4, s.table, opened.Frozen, 0), "m2g4");
  // The sheet has rows 1 to 4, so row 5 gives an empty text.
  EXPECT_EQ(SheetRowText(opened.Sheet, 5, 1, s.table, opened.Frozen, 0), "");

  // What a batch compiles is the same: the frozen row keeps its saved texts,
  // the others take the table's, the added one stands ungraded.
  const TAssessment again = ReopenAssessment(saved, s.table);
  ASSERT_EQ(again.Qualities.size(), 4u);
  EXPECT_EQ(again.Qualities[0].Name, "R2");
  EXPECT_EQ(again.Qualities[0].Grade, 1);
  EXPECT_EQ(again.Qualities[1].Number, 5);
  // The second row is now the table's quality number 5, the renamed q6, so it takes the table's
  // new women's text.
  EXPECT_EQ(again.Qualities[1].ChosenText(1), "neu6g2");
  EXPECT_EQ(again.Qualities[2].Name, "Q7");
  EXPECT_EQ(again.Qualities[2].Grade, 0);
  // The frozen row comes out exactly as it was saved.
  EXPECT_EQ(again.Qualities[3], saved.Qualities[1]);
  EXPECT_EQ(again.JobGroupName, saved.JobGroupName);
  // Opened and saved again, it opens the same with nothing more to say.
  const TOpenedSheet second = OpenAssessment(again, s.table);
  EXPECT_EQ(Rows(second.Sheet), Rows(opened.Sheet));
  // Q7 is among the saved rows now, so a second opening reports nothing added.
  EXPECT_TRUE(second.Added.empty());
}

// What the window makes of an assessment opened on the sheet and saved again.
TAssessment ThroughTheSheet(const TAssessment& saved, const TQualitiesTable& table,
                            std::vector<std::string>& added) {
  const TOpenedSheet opened = OpenAssessment(saved, table);
  TAssessment a = SheetAssessment(opened.Sheet, table, opened.JobGroup,
                                  AssessmentParticulars(saved), opened.Frozen);
  // The group number, group name and table name are copied from the saved assessment. The two
  // paths then differ only in how rows and texts are rebuilt.
  a.JobGroup = saved.JobGroup;
  a.JobGroupName = saved.JobGroupName;
  a.TableName = saved.TableName;
  added = opened.Added;
  return a;
}

TEST(SheetAssessment, ReopeningMakesWhatTheSheetMakes) {
  // The batch reopens without a sheet; every layout must come out the same.
  struct TCase {
    const char* what;
    std::function<void(TQualitiesTable&, TAssessment&)> change;
  };
  const TCase cases[] = {
      {"unchanged", [](TQualitiesTable&, TAssessment&) {}},
      {"renamed, deleted, retexted and added",
       [](TQualitiesTable& t, TAssessment&) {
         t.SetQuality(1, Feature("R2", "m", 2), Feature("R2", "w", 2));
         t.DeleteQuality(4);
         t.SetQuality(4, Feature("q6", "new", 6), Feature("q6", "neu", 6));
         t.AddQuality(Feature("Q7", "m", 7), Feature("Q7", "w", 7));
         t.SetAssessed(1, 5, true);
       }},
      {"matched outside the group",
       [](TQualitiesTable& t, TAssessment&) { t.SetAssessed(1, 4, false); }},
      {"no group: the saved rows in order",
       [](TQualitiesTable& t, TAssessment& a) {
         t.DeleteQuality(4);
         a.JobGroupName = "Nowhere";
         // Neither the name nor the number 99 names a group of this table, so the saved rows come
         // out in their saved order.
         a.JobGroup = 99;
       }},
      {"a grade out of range, a man",
       [](TQualitiesTable&, TAssessment& a) {
         a.Qualities[0].Grade = 7;
         // Grades 7 and -1 lie outside 0 to 4, and both paths must treat them alike.
         a.Qualities[2].Grade = -1;
         a.Worker.Sex = 0;
       }},
      {"texts longer and shorter than saved",
       [](TQualitiesTable& t, TAssessment& a) {
         TManFeature longer = Feature("Q2", "a much longer description of grade ", 2);
         t.SetQuality(1, longer, Feature("Q2", "w", 2));
         // A saved text of 200 characters, set against table texts of other lengths, must come out
         // the same both ways.
         a.Qualities[1].MenTexts[0] = std::string(200, 'x');
       }},
  };
  for (const TCase& c : cases) {
    TGraded s;
    TAssessment saved = SheetAssessment(s.sheet, s.table, 1, Particulars());
    c.change(s.table, saved);
    // "added" starts with a stale entry, so the check shows that ReopenAssessment replaces the
    // list rather than adding to it.
    std::vector<std::string> sheetAdded, added{"stale"};
    const TAssessment expected = ThroughTheSheet(saved, s.table, sheetAdded);
    EXPECT_EQ(TTableMatcher(s.table).ReopenAssessment(saved, &added), expected) << c.what;
    EXPECT_EQ(added, sheetAdded) << c.what;
  }
}

TEST(SheetAssessment, ASavedQualityIsTheTableQualityOfItsNameElseOfItsUnchangedTexts) {
  struct TCase {
    const char* what;
    std::function<void(TQualitiesTable&)> change;
    int expected;  // the table index saved quality 2 (index 1) is, or -1
  };
  const TCase cases[] = {
      {"unchanged", [](TQualitiesTable&) {}, 1},
      {"moved down",
       [](TQualitiesTable& t) { t.InsertQuality(0, Feature("N", "x", 0), Feature("N", "y", 0)); },
       2},
      {"renamed, texts kept",
       [](TQualitiesTable& t) { t.SetQuality(1, Feature("R", "m", 2), Feature("R", "w", 2)); }, 1},
      {"renamed and moved",
       [](TQualitiesTable& t) {
         // Quality 2 is deleted and its texts come back under a new name at the end, at index 5 of
         // six.
         t.DeleteQuality(1);
         t.AddQuality(Feature("R", "m", 2), Feature("R", "w", 2));
       },
       5},
      {"renamed with a text changed",
       [](TQualitiesTable& t) {
         TManFeature women = Feature("R", "w", 2);
         // One women's text differs as well as the name, so neither the name nor the texts find
         // it.
         women.Grades[3] = "other";
         t.SetQuality(1, Feature("R", "m", 2), women);
       },
       -1},
      {"found by the women's name",
       [](TQualitiesTable& t) { t.SetQuality(1, Feature("Men2", "a", 2), Feature("Q2", "b", 2)); },
       1},
  };
  for (const TCase& c : cases) {
    TGraded s;
    const TAssessment saved = SheetAssessment(s.sheet, s.table, 1, Particulars());
    c.change(s.table);
    // Each saved row gets the index of its table quality, or -1; the saved sheet has three rows,
    // so there are three entries.
    const std::vector<int> match = MatchSavedQualities(saved.Qualities, s.table);
    ASSERT_EQ(match.size(), 3u) << c.what;
    EXPECT_EQ(match[0], c.expected) << c.what;
  }

  // Descriptions all empty identify nothing.
  TGraded s;
  TAssessment saved = SheetAssessment(s.sheet, s.table, 1, Particulars());
  saved.Qualities[0].Name = "Gone";
  // The saved row gets a new name and no texts, and the table gains a quality with no texts. Empty
  // texts on both sides must not count as a match.
  saved.Qualities[0].MenTexts = saved.Qualities[0].WomenTexts = {};
  TManFeature empty;
  empty.Name = "Blank";
  s.table.AddQuality(empty, empty);
  EXPECT_EQ(MatchSavedQualities(saved.Qualities, s.table)[0], -1);
}

TEST(SheetAssessment, AWomansQualitiesAreNamedInTheWomensWording) {
  TGraded s;
  // Different men's and women's names for quality 2 show which wording names the row.
  s.table.SetQuality(1, Feature("Men2", "m", 2), Feature("Women2", "w", 2));
  TParticulars p = Particulars();
  const TAssessment woman = SheetAssessment(s.sheet, s.table, 1, p);
  EXPECT_EQ(woman.Qualities[0].Name, "Women2");
  p.Worker.Sex = 0;
  const TAssessment man = SheetAssessment(s.sheet, s.table, 1, p);
  EXPECT_EQ(man.Qualities[0].Name, "Men2");
  // Either opens on its row, named in the employee's wording.
  EXPECT_EQ(Rows(OpenAssessment(woman, s.table).Sheet)[0], "2 Women2:1");
  EXPECT_EQ(Rows(OpenAssessment(man, s.table).Sheet)[0], "2 Men2:1");
}

TEST(SheetAssessment, ABatchReadsTheFileAgainstTheTable) {
  TGraded s;
  test::TTempDir dir;
  const TAssessment saved = SheetAssessment(s.sheet, s.table, 1, Particulars());
  ASSERT_EQ(SaveAssessmentFile(dir / "a.ocn", saved), std::nullopt);
  s.table.AddQuality(Feature("Q7", "m", 7), Feature("Q7", "w", 7));
  // Index 6 is the added Q7; since group 1 assesses it, it joins the read assessment as the last
  // row.
  s.table.SetAssessed(1, 6, true);
  TAssessment read;
  ASSERT_TRUE(ReadAssessmentAgainstTable(dir / "a.ocn", s.table, read).Ok());
  // Reading a file against the table gives the same result as ReopenAssessment on the saved
  // assessment.
  EXPECT_EQ(read, ReopenAssessment(saved, s.table));
  EXPECT_EQ(read.Qualities.back().Name, "Q7");
  TAssessment untouched = saved;
  // A file that does not exist reports failure and leaves the output as it was.
  EXPECT_FALSE(ReadAssessmentAgainstTable(dir / "none.ocn", s.table, untouched).Ok());
  EXPECT_EQ(untouched, saved);
}

TEST(SheetAssessment, TheJobGroupIsFoundByNameThenByItsNumber) {
  TGraded s;
  TAssessment a = SheetAssessment(s.sheet, s.table, 1, Particulars());
  // Inserting a group at 0 moves "B" to index 2, where it is found by its saved name.
  s.table.InsertGroup(0, "First");
  EXPECT_EQ(OpenAssessment(a, s.table).JobGroup, 2) << "moved: found by its name";
  // With "B" renamed, the name matches nothing, so the saved number 1 is used.
  s.table.RenameGroup(2, "Renamed");
  EXPECT_EQ(OpenAssessment(a, s.table).JobGroup, 1) << "renamed: the saved number";
  a.JobGroup = 3;
  // The table has three groups, 0 to 2, so number 3 finds none and the result is -1.
  EXPECT_EQ(OpenAssessment(a, s.table).JobGroup, -1) << "neither";
}

}  // namespace
}  // namespace kadrotch
