// Tables made by hand hold what the table window never makes: two qualities
// of one name, a quality without a name, two groups of one name; and an
// assessment may name a group the table does not have. A batch must compile
// each assessment from the very sheet the window shows when it opens it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "meritsheet/AssessmentFile.h"
#include "meritsheet/SheetAssessment.h"
#include "meritsheet/SheetGrades.h"
#include "report/DocumentBatch.h"
#include "report/Report.h"
#include "support/TestSupport.h"
#include "table/QualitiesTable.h"

namespace kadrotch {
namespace {

namespace fs = std::filesystem;
using test::W;

struct TQualityLine {
  const char* name;
  const char* flags;                // "Y" or "N" per group
  const char* womenName = nullptr;  // when not the men's
  bool blank = false;               // no descriptions
};

// A table file as a clerk might type it: qualities (texts of their own
// each) and groups.
std::string TableText(const std::vector<TQualityLine>& qualities,
                      const std::vector<const char*>& groups) {
  std::string out = W("Кадромер: таблица качеств. Создан приложением \"KADROTCH.EXE\"") + "\r\n";
  for (bool women : {false, true}) {
    out += W(women ? "-> 2. Женщины:" : "-> 1. Мужчины:") + "\r\n";
    for (std::size_t i = 0; i < qualities.size(); ++i) {
      const char* name =
          women && qualities[i].womenName ? qualities[i].womenName : qualities[i].name;
      out += W(name) + "\r\n";
      for (int g = 1; g <= 4; ++g)
        out += qualities[i].blank ? std::string("\r\n")
                                  : "t" + std::to_string(i + 1) + "g" + std::to_string(g) +
                                        (women ? "w" : "m") + "\r\n";
    }
  }
  out += W("-> 3. Группы должностей:") + "\r\n";
  for (const char* group : groups) out += W(group) + "\r\n";
  out += W("-> 4. Тестируемые качества персонала по группам:") + "\r\n";
  for (const TQualityLine& q : qualities) out += std::string(q.flags) + "\r\n";
  out += W("=== КОНЕЦ ФАЙЛА ===") + "\r\n";
  return out;
}

// What the window makes of the file: opened on the sheet, group and all, as
// the merit sheet opens it, then the assessment of that sheet.
TAssessment ThroughTheWindow(const fs::path& file, const TQualitiesTable& table) {
  TAssessment saved;
  EXPECT_TRUE(ReadAssessmentFile(file, saved).Ok());
  const TOpenedSheet opened = OpenAssessment(saved, table);
  TParticulars particulars = saved;
  particulars.Worker.JobGroup = SheetGroup(opened, saved, table);
  return SheetAssessment(opened.Sheet, table, particulars.Worker.JobGroup, particulars,
                         opened.Frozen);
}

// The review compiled of the assessment with the shipped template.
std::string Review(const TAssessment& a) {
  const fs::path dir = test::SourceDir() / "data/tree/DATA/PATTERNS/KADROTCH";
  TCompileOptions options;
  options.Today = {2027, 1, 15};
  return CompileDocument(
      test::ReadBytes(dir / (TemplateName(TDocumentKind::Review, true, true) + ".rtf")), a,
      options);
}

// The names and grades of the rows, "name:grade".
std::vector<std::string> Rows(const TAssessment& a) {
  std::vector<std::string> rows;
  for (const TGradedQuality& q : a.Qualities)
    rows.push_back(test::U(q.Name) + ":" + std::to_string(q.Grade));
  return rows;
}

TEST(HandMadeTables, TheBatchCompilesTheSheetTheWindowShows) {
  struct TCase {
    const char* what;
    std::vector<TQualityLine> qualities;
    std::vector<const char*> groups;
    int group;                // graded on this group
    const char* savedGroup;   // the group's name the file says, when not the table's
    std::vector<int> grades;  // of the group's rows in order
  };
  const TCase cases[] = {
      {"two qualities of one name",
       {{"Точность", "Y"}, {"Честность", "Y"}, {"Точность", "Y"}},
       {"Группа"},
       0,
       nullptr,
       {1, 2, 3}},
      {"a woman's quality without a name",
       {{"Точность", "Y", ""}, {"Честность", "Y"}, {"Смелость", "Y", ""}},
       {"Группа"},
       0,
       nullptr,
       {2, 1, 4}},
      {"twins without names and descriptions",
       {{"", "Y", nullptr, true}, {"Точность", "Y"}, {"", "Y", nullptr, true}},
       {"Группа"},
       0,
       nullptr,
       {4, 3, 2}},
      {"twins of one name and the same descriptions",
       {{"Точность", "Y", nullptr, true}, {"Точность", "Y", nullptr, true}},
       {"Группа"},
       0,
       nullptr,
       {1, 2}},
      {"a quality without a name",
       {{"Точность", "Y"}, {"", "Y"}, {"Честность", "Y"}},
       {"Группа"},
       0,
       nullptr,
       {1, 2, 3}},
      {"two qualities without a name",
       {{"", "Y"}, {"Точность", "Y"}, {"", "Y"}},
       {"Группа"},
       0,
       nullptr,
       {4, 3, 2}},
      {"two groups of one name, the first graded",
       {{"Точность", "YN"}, {"Честность", "NY"}, {"Смелость", "YY"}},
       {"Группа", "Группа"},
       0,
       nullptr,
       {1, 2}},
      {"two groups of one name, the second graded",
       {{"Точность", "YN"}, {"Честность", "NY"}, {"Смелость", "YY"}},
       {"Группа", "Группа"},
       1,
       nullptr,
       {3, 4}},
      {"a group the table does not have",
       {{"Точность", "YN"}, {"Честность", "NY"}, {"Смелость", "YY"}},
       {"Первая", "Вторая"},
       1,
       "Третья",
       {3, 4}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    test::TTempDir dir;
    test::WriteBytes(dir / "hand.tbl", TableText(c.qualities, c.groups));
    TQualitiesTable table;
    ASSERT_TRUE(table.ReadFile(dir / "hand.tbl").Ok());
    // Graded on the window's sheet of the group and saved.
    TStringMatrix sheet;
    FillSheetMatrix(sheet, table, c.group);
    ASSERT_EQ(std::size_t(sheet.RowCount() - 1), c.grades.size());
    for (std::size_t r = 0; r < c.grades.size(); ++r) MarkGrade(sheet, c.grades[r] + 1, int(r) + 1);
    TParticulars particulars = StartParticulars({2027, 1, 15});
    particulars.Worker.ShortName = W("Смирнова О.В.");
    particulars.Worker.Nominative = {W("Смирнова"), W("Ольга"), W("Викторовна")};
    particulars.Worker.Sex = 1;
    particulars.Worker.JobGroup = c.group;
    TAssessment saved = SheetAssessment(sheet, table, c.group, particulars);
    if (c.savedGroup) {
      saved.JobGroupName = W(c.savedGroup);
      saved.JobGroup = 7;
    }
    ASSERT_EQ(SaveAssessmentFile(dir / "a.ocn", saved), std::nullopt);

    const TAssessment window = ThroughTheWindow(dir / "a.ocn", table);
    TAssessment batch;
    ASSERT_TRUE(TableMatchingReader(table)(dir / "a.ocn", batch).Ok());
    // The same rows, texts and grades, and so the same document.
    EXPECT_EQ(Rows(batch), Rows(window));
    EXPECT_EQ(batch.Qualities, window.Qualities);
    EXPECT_EQ(Review(batch), Review(window));
    // Nothing made up: every row was on the sheet it was graded on.
    if (!c.savedGroup) {
      EXPECT_EQ(Rows(window), Rows(saved));
    }
  }
}

}  // namespace
}  // namespace kadrotch
