/*
 * Tests the qualities table's editing operations and its file reading and saving through its
 * public interface. A fixture builds a two-quality, two-group table with known flags and counts
 * OnChange calls, while a TNoticeLog collects the boxes each returned notice would show, so tests
 * check a box's kind, text and help context. Refused edits, damaged files and failed saves are
 * compared with a snapshot of the grids, file name and modified flag, which must not move. File
 * tests write exact bytes with Lines and read them back, covering LF-only ends, section titles
 * inside texts, oversized files, and saves over newer or read-only files.
 */
#include "table/QualitiesTable.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "russian/Cp1251.h"
#include "shell/FileSizeLimit.h"
#include "shell/FileUtil.h"
#include "support/TestSupport.h"

namespace kadrotch {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TNoticeLog;
using test::TTempDir;
using test::U;
using test::W;
using test::WriteBytes;

TManFeature Feature(const std::string& name, const std::string& g1, const std::string& g2,
                    const std::string& g3, const std::string& g4) {
  // Slot 0 of the grade array stays empty so grade k sits at index k, matching grid column k;
  // column 0 of a grid holds the quality's name.
  return {W(name), {"", W(g1), W(g2), W(g3), W(g4)}};
}

// A table of two qualities ("Честность", "Аккуратность") and two groups
// ("Рабочие", "Мастера"), with flags (group, quality): (0,0) Y, (1,1) Y, others N.
class QualitiesTableTest : public ::testing::Test {
 protected:
  // A fresh table already has one nameless quality and one group, so SetUp fills row 0 and group 0
  // in place before appending the second of each. The notices returned here are dropped unshown.
  void SetUp() override {
    table.RenameGroup(0, W("Рабочие"));
    table.SetQuality(0, Feature("Честность", "Честен всегда", "Честен", "Честен иногда", "Лжив"),
                     Feature("Честность", "Честна всегда", "Честна", "Честна иногда", "Лжива"));
    table.AddGroup(W("Мастера"));
    // The women's name differs from the men's on purpose: the Feminine test tells the two grids
    // apart by it.
    table.AddQuality(
        Feature("Аккуратность", "Очень аккуратен", "Аккуратен", "Небрежен иногда", "Небрежен"),
        Feature("Опрятность", "Очень аккуратна", "Аккуратна", "Небрежна иногда", "Небрежна"));
    // Arguments are (group, quality). OnChange is hooked only after these calls, so changes counts
    // only what a test itself does.
    table.SetAssessed(0, 0, true);
    table.SetAssessed(1, 1, true);
    table.OnChange = [this] { ++changes; };
  }

  // Everything a refused operation must leave as it was.
  struct TSnapshot {
    // The defaulted operator== compares every cell of all three grids, so any stray write shows up
    // in a refused-operation test.
    TStringMatrix men, women, groups;
    fs::path fileName;
    bool modified;
    bool operator==(const TSnapshot&) const = default;
  };
  TSnapshot Snapshot() const {
    return {table.MenGrid(), table.WomenGrid(), table.GroupGrid(), table.FileName(),
            table.Modified()};
  }

  // The flag cells of a group as held: every one must be "Y" or "N".
  std::string Flags(int group) const {
    std::string flags;
    for (int row = 0; row < table.QualityCount(); ++row) {
      // The group grid has a row above the flag rows, so quality q's flags are at row q + 1, one
      // column per group; anything other than "Y" or "N" shows as "?" so an empty or bad cell
      // fails the comparison visibly.
      const std::string& flag = table.GroupGrid().Cell(group, row + 1);
      flags += flag == "Y" || flag == "N" ? flag : "?";
    }
    return flags;
  }
  // The flags of every group, groups separated by a blank.
  std::string AllFlags() const {
    std::string all;
    // For the fixture this gives "YN NY": group 0 grades quality 0, group 1 grades quality 1.
    for (int group = 0; group < table.GroupCount(); ++group)
      all += (group ? " " : "") + Flags(group);
    return all;
  }

  TNoticeLog messages;
  TQualitiesTable table;
  int changes = 0;
};

void ExpectBox(const test::TRecordedBox& box, TBoxKind kind, const std::string& utf8, int context) {
  EXPECT_EQ(box.kind, kind);
  EXPECT_EQ(U(box.text), utf8);
  EXPECT_EQ(box.helpContext, context);
}

// The group grid of a fresh table has two rows, the names and one flag row, and each sex's grid
// has five columns, the name and four grades.
TEST(QualitiesTableFresh, OneNamelessQualityAndGroup) {
  TQualitiesTable table;
  EXPECT_EQ(table.QualityCount(), 1);
  EXPECT_EQ(table.GroupCount(), 1);
  EXPECT_EQ(table.GroupGrid().RowCount(), 2);
  EXPECT_EQ(table.MenGrid().ColCount(), 5);
  EXPECT_FALSE(table.Modified());
  EXPECT_TRUE(table.FileName().empty());
  EXPECT_EQ(table.TableTitle(), "");
  EXPECT_FALSE(table.Feminine);
  // The empty flag of a fresh table counts as "N" and is set so on the way.
  EXPECT_FALSE(table.IsAssessed(0, 0));
  // Reading the empty flag through IsAssessed stored "N" in the cell, yet the table still reports
  // itself unmodified.
  EXPECT_EQ(table.GroupGrid().Cell(0, 1), "N");
  EXPECT_FALSE(table.Modified());
}

// Indices past either end or negative give an empty text, false or zero, and edits aimed outside
// the table (group 2 of two, insertion at 3) change nothing, fire no OnChange and show no box.
TEST_F(QualitiesTableTest, QueriesOutsideTheTable) {
  EXPECT_EQ(table.GetText(5, 0), "");
  EXPECT_EQ(table.GetText(-1, 0), "");
  EXPECT_EQ(table.GetText(0, table.QualityCount()), "");
  EXPECT_EQ(table.GroupName(2), "");
  EXPECT_FALSE(table.IsAssessed(2, 0));
  EXPECT_FALSE(table.IsAssessed(0, 2));
  EXPECT_FALSE(table.IsAssessed(-1, 0));
  EXPECT_EQ(table.AssessedCount(0), 1);
  EXPECT_EQ(table.AssessedCount(7), 0);
  table.SetAssessed(2, 0, true);
  messages.Done(table.InsertGroup(3, W("Новая")));
  messages.Done(table.RenameGroup(2, W("Новая")));
  EXPECT_EQ(changes, 0);
  EXPECT_TRUE(messages.boxes.empty());
}

// Feminine switches QualityName and GetText to the women's grid, and the delete question names the
// quality by the women's name, with help context 5.
TEST_F(QualitiesTableTest, FeminineReadsWomenTextsAndNamesThemInDeleteQuestion) {
  EXPECT_EQ(U(table.QualityName(1)), "Аккуратность");
  table.Feminine = true;
  EXPECT_EQ(U(table.QualityName(1)), "Опрятность");
  EXPECT_EQ(U(table.GetText(4, 1)), "Небрежна");
  messages.Done(table.DeleteQualityQuestion(1));
  ASSERT_EQ(messages.boxes.size(), 1u);
  ExpectBox(messages.boxes[0], TBoxKind::Question, "Вы хотите удалить качество: Опрятность", 5);
  EXPECT_EQ(table.QualityCount(), 2) << "asking deletes nothing";
}

// A table cut down to one quality and one group: each case asks first, then tries the deletion as
// if the user had answered yes, which must show an error and leave the grids and modified flag as
// they were.
TEST_F(QualitiesTableTest, DeletingTheOnlyQualityOrGroupAsksThenRefuses) {
  TQualitiesTable single;
  messages.Done(single.RenameGroup(0, W("Рабочие")));
  messages.Done(single.SetQuality(0, Feature("Честность", "a", "b", "c", "d"),
                                  Feature("Честность", "e", "f", "g", "h")));
  int singleChanges = 0;
  single.OnChange = [&] { ++singleChanges; };
  struct Case {
    std::function<TMaybeNotice()> question, remove;
    std::string questionText, error;
    int questionContext, errorContext;
  };
  const Case cases[] = {
      {[&] { return single.DeleteQualityQuestion(0); }, [&] { return single.DeleteQuality(0); },
       "Вы хотите удалить качество: Честность", "Нельзя удалить ВСЕ личностные качества.", 5, 33},
      {[&] { return single.DeleteGroupQuestion(0); }, [&] { return single.DeleteGroup(0); },
       "Вы хотите удалить группу: Рабочие", "Нельзя удалить ВСЕ группы должностей.", 4, 32},
  };
  for (const auto& c : cases) {
    // Taken per case, since a case that wrongly deleted would otherwise spoil the next case's
    // comparison.
    const auto before = std::make_tuple(single.MenGrid(), single.WomenGrid(), single.GroupGrid(),
                                        single.Modified());
    messages.boxes.clear();
    messages.Done(c.question());
    messages.Done(c.remove());  // answered yes
    ASSERT_EQ(messages.boxes.size(), 2u);
    ExpectBox(messages.boxes[0], TBoxKind::Question, c.questionText, c.questionContext);
    ExpectBox(messages.boxes[1], TBoxKind::Error, c.error, c.errorContext);
    EXPECT_EQ(std::make_tuple(single.MenGrid(), single.WomenGrid(), single.GroupGrid(),
                              single.Modified()),
              before);
  }
  EXPECT_EQ(singleChanges, 0);
}

TEST_F(QualitiesTableTest, DeletingMovesTheRest) {
  // Deleting group 0 moves group 1 into column 0 with its flags "NY"; deleting quality 0 then
  // leaves only the former quality 1, whose flag in the remaining group is "Y".
  messages.Done(table.DeleteGroup(0));
  EXPECT_EQ(table.GroupCount(), 1);
  EXPECT_EQ(U(table.GroupName(0)), "Мастера");
  EXPECT_EQ(Flags(0), "NY");
  messages.Done(table.DeleteQuality(0));
  EXPECT_EQ(table.QualityCount(), 1);
  EXPECT_EQ(U(table.QualityName(0)), "Аккуратность");
  EXPECT_EQ(U(table.WomenGrid().Cell(0, 0)), "Опрятность");
  EXPECT_EQ(Flags(0), "Y");
  EXPECT_EQ(changes, 2);

  EXPECT_TRUE(messages.boxes.empty()) << "a deletion itself says nothing";
  // After the deletion only group 0 is left, so index 1 is outside and the question comes back
  // empty.
  EXPECT_FALSE(table.DeleteGroupQuestion(1)) << "nothing to ask about a group not there";
}

// Each case tries to add text equal by comparison key to one already held: the key ignores case, a
// leading blank and trailing punctuation, so " мастера!" and "рабочие." match existing group
// names. Every refusal is one error with help context 13 naming the text as given.
TEST_F(QualitiesTableTest, DuplicatesRefusedByComparisonKey) {
  struct Case {
    std::function<void()> change;
    std::string named;  // the text the message must name
  };
  const Case cases[] = {
      {[&] { messages.Done(table.AddGroup(W(" мастера!"))); }, " мастера!"},
      {[&] { messages.Done(table.InsertGroup(0, W("РАБОЧИЕ"))); }, "РАБОЧИЕ"},
      {[&] { messages.Done(table.RenameGroup(1, W("рабочие."))); }, "рабочие."},
      // The new quality's grade 2 is another quality's name.
      {[&] {
         messages.Done(
             table.AddQuality(Feature("Смелость", "Смел", "честность", "Робок", "Труслив"),
                              Feature("Смелость", "Смела", "Отважна", "Робка", "Труслива")));
       },
       "честность"},
      // Grade 4 is tested before the name; only the first duplicate is named.
      {[&] {
         messages.Done(table.AddQuality(Feature("Аккуратность", "x1", "x2", "x3", "ЛЖИВ"),
                                        Feature("Новое", "y1", "y2", "y3", "y4")));
       },
       "ЛЖИВ"},
      // A women's text against any existing men's text.
      {[&] {
         messages.Done(
             table.InsertQuality(0, Feature("Смелость", "Смел", "Храбр", "Робок", "Труслив"),
                                 Feature("Смелость", "Смела", "Отважна", "Робка", "небрежен")));
       },
       "небрежен"},
  };
  // One snapshot serves every case, so each refusal must leave the table exactly as SetUp built
  // it.
  const auto before = Snapshot();
  for (const auto& c : cases) {
    messages.boxes.clear();
    c.change();
    ASSERT_EQ(messages.boxes.size(), 1u) << c.named;
    ExpectBox(messages.boxes[0], TBoxKind::Error, "Запись уже присутствует: " + c.named, 13);
    EXPECT_EQ(Snapshot(), before);
  }
  EXPECT_EQ(changes, 0);
}

TEST_F(QualitiesTableTest, SameTextForBothSexesOfANewQualityIsAllowed) {
  // The two sexes of one new quality may share a text; the addition still shows a warning, help
  // context 15, to check the flags.
  messages.Done(table.AddQuality(Feature("Смелость", "Смел", "Храбр", "Робок", "Так себе..."),
                                 Feature("Смелость", "Смела", "Храбра", "Робка", "Так себе...")));
  EXPECT_EQ(table.QualityCount(), 3);
  ASSERT_EQ(messages.boxes.size(), 1u);
  ExpectBox(messages.boxes[0], TBoxKind::Warning,
            "Набор качеств пополнен. Проверьте таблицу тестируемых качеств.", 15);
}

TEST_F(QualitiesTableTest, RenameGroup) {
  TTempDir dir;
  // Saving first clears the modified flag, so the checks below see only what the renames do.
  ASSERT_TRUE(messages.Done(table.SaveToFile(dir / "t.tbl")));
  // The new spelling is stored though the key is unchanged, and this counts as no change: no
  // OnChange, still unmodified.
  messages.Done(table.RenameGroup(0, W("РАБОЧИЕ")));
  EXPECT_EQ(U(table.GroupName(0)), "РАБОЧИЕ");
  EXPECT_FALSE(table.Modified()) << "same name by key is no change";
  EXPECT_EQ(changes, 0);

  // A real rename sets the modified flag and fires OnChange once, keeping the group's column of
  // flags.
  messages.Done(table.RenameGroup(0, W("Инженеры")));
  EXPECT_EQ(U(table.GroupName(0)), "Инженеры");
  EXPECT_TRUE(table.Modified());
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Flags(0), "YN") << "flags stay";
  EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(QualitiesTableTest, FlagsOfAppendedAndInsertedQualitiesAndGroups) {
  // Flags of group 0 are "YN", of group 1 "NY".
  messages.Done(table.AddGroup(W("Водители")));
  // An appended group is graded nowhere, so every flag is "N".
  EXPECT_EQ(Flags(2), "NN") << "appended group";
  // An inserted group copies the flags of the group it is put before, here former group 0 with
  // "YN".
  messages.Done(table.InsertGroup(0, W("Сторожа")));
  EXPECT_EQ(Flags(0), "YN") << "inserted group takes the flags of the former group 0";
  EXPECT_EQ(U(table.GroupName(1)), "Рабочие");
  EXPECT_EQ(Flags(1), "YN");
  EXPECT_EQ(table.GroupCount(), 4);
  // Two boxes in all after both group changes; the second is the warning to check the flags, help
  // context 16.
  ASSERT_EQ(messages.boxes.size(), 2u);
  ExpectBox(messages.boxes[1], TBoxKind::Warning,
            "Добавлена группа должностей. Проверьте таблицу тестируемых качеств.", 16);

  // Groups now: Сторожа YN, Рабочие YN, Мастера NY, Водители NN.
  messages.Done(table.AddQuality(Feature("Смелость", "Смел", "Храбр", "Робок", "Труслив"),
                                 Feature("Смелость", "Смела", "Храбра", "Робка", "Труслива")));
  // An appended quality gets "N" in every group, so each group's string gains a trailing N.
  EXPECT_EQ(AllFlags(), "YNN YNN NYN NNN");
  messages.Done(table.InsertQuality(0, Feature("Усердие", "u1", "u2", "u3", "u4"),
                                    Feature("Усердие", "v1", "v2", "v3", "v4")));
  // Inserted at 0, the new quality copies the former row 0 in each group: "YNN" becomes "YYNN",
  // "NYN" becomes "NNYN".
  EXPECT_EQ(AllFlags(), "YYNN YYNN NNYN NNNN");
  EXPECT_EQ(U(table.QualityName(0)), "Усердие");
  EXPECT_EQ(U(table.WomenGrid().Cell(4, 0)), "v4");
  EXPECT_EQ(U(table.QualityName(1)), "Честность");
  // Inserting in the middle takes the flags of the quality it is put before.
  messages.Done(table.InsertQuality(2, Feature("Вежливость", "w1", "w2", "w3", "w4"),
                                    Feature("Вежливость", "z1", "z2", "z3", "z4")));
  // Group 2 (Мастера) held "NNYN"; the insertion at 2 copies row 2, a "Y", giving "NNYYN".
  EXPECT_EQ(Flags(2), "NNYYN");
  EXPECT_EQ(U(table.QualityName(3)), "Аккуратность");
  EXPECT_EQ(table.GroupGrid().RowCount(), table.QualityCount() + 1);
  // Five changes: one group appended, one inserted, one quality appended and two inserted.
  EXPECT_EQ(changes, 5);
  EXPECT_TRUE(table.Modified());
}

TEST_F(QualitiesTableTest, SetQualityAcceptsOwnRowRefusesOthers) {
  // Unchanged texts succeed and mark the table modified.
  const TManFeature men = {table.MenGrid().Cell(0, 1),
                           {"", table.MenGrid().Cell(1, 1), table.MenGrid().Cell(2, 1),
                            table.MenGrid().Cell(3, 1), table.MenGrid().Cell(4, 1)}};
  const TManFeature women = {table.WomenGrid().Cell(0, 1),
                             {"", table.WomenGrid().Cell(1, 1), table.WomenGrid().Cell(2, 1),
                              table.WomenGrid().Cell(3, 1), table.WomenGrid().Cell(4, 1)}};
  // The row's own texts are not counted as duplicates of themselves; the call still marks the
  // table modified and fires OnChange once.
  messages.Done(table.SetQuality(1, men, women));
  EXPECT_TRUE(table.Modified());
  EXPECT_EQ(changes, 1);

  // Texts moved around within the own row, across the sexes, are accepted.
  messages.Done(
      table.SetQuality(1, Feature("Опрятность", "Небрежен", "Аккуратен", "Небрежна", "Новый текст"),
                       Feature("Аккуратность", "Очень аккуратен", "a", "b", "c")));
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(U(table.MenGrid().Cell(4, 1)), "Новый текст");
  EXPECT_EQ(U(table.WomenGrid().Cell(0, 1)), "Аккуратность");
  EXPECT_EQ(Flags(1), "NY") << "flags do not change";
  EXPECT_TRUE(messages.boxes.empty()) << "no notice";

  // A changed grade 4 equal to another quality's text is refused.
  const auto before = Snapshot();
  // "честна иногда" matches quality 0's women's grade 3 by key, so the whole call is refused and
  // the row keeps its earlier texts.
  messages.Done(table.SetQuality(1, Feature("Опрятность", "a1", "a2", "a3", "честна иногда"),
                                 Feature("Опрятность", "b1", "b2", "b3", "b4")));
  ASSERT_EQ(messages.boxes.size(), 1u);
  ExpectBox(messages.boxes[0], TBoxKind::Error, "Запись уже присутствует: честна иногда", 13);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(changes, 2);
}

TEST_F(QualitiesTableTest, SetAssessedToItsValueChangesNothing) {
  // Both calls set the flag the fixture already holds, (0,0) "Y" and (0,1) "N", so neither fires
  // OnChange.
  table.SetAssessed(0, 0, true);
  table.SetAssessed(0, 1, false);
  EXPECT_EQ(changes, 0);
  table.SetAssessed(0, 1, true);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Flags(0), "YY");
  EXPECT_EQ(table.AssessedCount(0), 2);
}

// Files

std::string Lines(std::initializer_list<std::string> utf8Lines, const std::string& end = "\r\n") {
  std::string out;
  // Each line is followed by end, CRLF unless given, so the last line too ends with it.
  for (const auto& line : utf8Lines) out += W(line) + end;
  return out;
}

// The exact bytes a save of the built-in fallback table must give: the header, four section titles
// each followed by its lines, one quality per sex, one group, the single flag "N" and the end
// line.
const std::string kFallbackFile = Lines({
    "Кадромер: таблица качеств. Создан приложением \"KADROTCH.EXE\"",
    "-> 1. Мужчины:",
    "Качество Х",
    "Замечательно показал себя",
    "Хорошо показал себя",
    "Средне показал себя",
    "Так себе...",
    "-> 2. Женщины:",
    "Качество Х",
    "Замечательно показала себя",
    "Хорошо показала себя",
    "Средне показала себя",
    "Так себе...",
    "-> 3. Группы должностей:",
    "Группа персонала Х",
    "-> 4. Тестируемые качества персонала по группам:",
    "N",
    "=== КОНЕЦ ФАЙЛА ===",
});

TEST(QualitiesTableFile, FallbackTableAtStartWrittenAndReadBack) {
  TNoticeLog messages;
  TTempDir dir;
  const auto mainTable = dir / "DEFWQ.KDR";
  TQualitiesTable table;
  // No file at that path: one no-access error (help context 8), and the table holds the fallback,
  // marked modified and with no file name so it will be saved.
  messages.Done(LoadMainTable(table, mainTable));
  ASSERT_EQ(messages.boxes.size(), 1u);
  ExpectBox(messages.boxes[0], TBoxKind::Error, "Нет доступа к файлу: " + mainTable.string(), 8);
  EXPECT_EQ(table.QualityCount(), 1);
  EXPECT_EQ(table.GroupCount(), 1);
  EXPECT_EQ(U(table.GroupName(0)), "Группа персонала Х");
  EXPECT_EQ(table.GroupName(0).back(), '\xD5') << "Cyrillic Ha, not Latin X";
  EXPECT_EQ(U(table.QualityName(0)), "Качество Х");
  EXPECT_FALSE(table.IsAssessed(0, 0));
  EXPECT_TRUE(table.Modified());
  EXPECT_TRUE(table.FileName().empty());

  // Saving writes exactly kFallbackFile, clears the modified flag, takes the path as file name and
  // gives the main table's own title.
  ASSERT_TRUE(messages.Done(table.SaveToFile(mainTable)));
  EXPECT_EQ(ReadBytes(mainTable), kFallbackFile);
  EXPECT_FALSE(table.Modified());
  EXPECT_EQ(table.FileName(), mainTable);
  EXPECT_EQ(U(table.TableTitle()), "Главная таблица");

  // Reading the saved file back fires OnChange once for the whole load and adds no box to the one
  // already recorded.
  TQualitiesTable again;
  int changes = 0;
  again.OnChange = [&] { ++changes; };
  messages.Done(LoadMainTable(again, mainTable));
  EXPECT_EQ(messages.boxes.size(), 1u) << "read without a message";
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(again.MenGrid(), table.MenGrid());
  EXPECT_EQ(again.WomenGrid(), table.WomenGrid());
  EXPECT_EQ(again.GroupGrid(), table.GroupGrid());
  EXPECT_FALSE(again.Modified());
  EXPECT_EQ(U(again.TableTitle()), "Главная таблица");
}

TEST_F(QualitiesTableTest, SaveAndLoadRoundTripWithLfLineEnds) {
  TTempDir dir;
  // A Cyrillic file name checks that paths go through PathText both ways; for a file other than
  // the main table the title is that text.
  const auto file = dir / "кадры.tbl";
  int changesBefore = changes;
  ASSERT_TRUE(messages.Done(table.SaveToFile(file)));
  EXPECT_EQ(changes, changesBefore) << "no OnChange after a save";
  EXPECT_EQ(table.TableTitle(), PathText(file));

  std::string bytes = ReadBytes(file);
  std::string lf;
  // Every CR is dropped, leaving LF-only line ends, which the reader must accept just as well.
  for (char c : bytes)
    if (c != '\r') lf += c;
  WriteBytes(dir / "lf.tbl", lf);
  TQualitiesTable other;
  int otherChanges = 0;
  other.OnChange = [&] { ++otherChanges; };
  // A load fires OnChange once and takes the path read from as the file name.
  ASSERT_TRUE(messages.Done(other.ReadFile(dir / "lf.tbl").Notice()));
  EXPECT_EQ(other.MenGrid(), table.MenGrid());
  EXPECT_EQ(other.WomenGrid(), table.WomenGrid());
  EXPECT_EQ(other.GroupGrid(), table.GroupGrid());
  EXPECT_EQ(other.FileName(), dir / "lf.tbl");
  EXPECT_EQ(otherChanges, 1);
  EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(QualitiesTableTest, LineBreakInsideATextIsSavedAsBlank) {
  // CR, LF and CRLF inside a text are each saved as one blank, so "\r\n" gives two blanks between
  // the halves of the name.
  messages.Done(table.SetQuality(0, Feature("Чест\r\nность", "a\nb", "c\rd", "e", "f"),
                                 Feature("Честность", "g", "h", "i", "j")));
  TTempDir dir;
  ASSERT_TRUE(messages.Done(table.SaveToFile(dir / "t.tbl")));
  TQualitiesTable other;
  ASSERT_TRUE(messages.Done(other.ReadFile(dir / "t.tbl").Notice()));
  EXPECT_EQ(U(other.QualityName(0)), "Чест  ность");
  EXPECT_EQ(other.GetText(1, 0), "a b");
  EXPECT_EQ(other.GetText(2, 0), "c d");
  // Still two qualities: none of the breaks split a record into extra lines.
  EXPECT_EQ(other.QualityCount(), 2);
}

TEST_F(QualitiesTableTest, TextEqualToASectionTitleStillReadsBack) {
  // Where the reader looks for the closing title, such a text gets a trailing blank.
  messages.Done(table.SetQuality(0, Feature("-> 2. Женщины:", "-> 2. Женщины:", "b", "c", "d"),
                                 Feature("->\n3. Группы должностей:", "e", "f", "g", "h")));
  messages.Done(table.RenameGroup(1, W("-> 4. Тестируемые качества персонала по группам:")));
  TTempDir dir;
  ASSERT_TRUE(messages.Done(table.SaveToFile(dir / "t.tbl")));
  TQualitiesTable other;
  ASSERT_TRUE(messages.Done(other.ReadFile(dir / "t.tbl").Notice()));
  EXPECT_EQ(U(other.MenGrid().Cell(0, 0)), "-> 2. Женщины: ");
  EXPECT_EQ(U(other.MenGrid().Cell(1, 0)), "-> 2. Женщины:")
      << "a grade is never taken for a title";
  EXPECT_EQ(U(other.WomenGrid().Cell(0, 0)), "-> 3. Группы должностей: ");
  // A group named like the flags section title gets the blank as well.
  EXPECT_EQ(U(other.GroupName(1)), "-> 4. Тестируемые качества персонала по группам: ");
  EXPECT_EQ(other.QualityCount(), 2);
  EXPECT_EQ(other.GroupCount(), 2);
}

TEST_F(QualitiesTableTest, DamagedFilesChangeNothing) {
  TTempDir dir;
  // Start from a table read from a file and then changed.
  ASSERT_TRUE(messages.Done(table.SaveToFile(dir / "good.tbl")));
  table.SetAssessed(0, 1, true);
  changes = 0;
  const std::string header = "Кадромер: таблица качеств. Создан приложением \"KADROTCH.EXE\"";
  const std::initializer_list<std::string> men = {"-> 1. Мужчины:", "М", "1", "2", "3", "4"};
  const std::initializer_list<std::string> women = {"-> 2. Женщины:", "Ж", "1", "2", "3", "4"};
  const std::string groupsTitle = "-> 3. Группы должностей:";
  const std::string flagsTitle = "-> 4. Тестируемые качества персонала по группам:";
  const std::string end = "=== КОНЕЦ ФАЙЛА ===";
  auto file = [&](std::initializer_list<std::initializer_list<std::string>> parts) {
    // The header line is always the valid one; parts follow it in order, each line ending CRLF.
    std::string out = W(header) + "\r\n";
    for (const auto& part : parts) out += Lines(part);
    return out;
  };
  struct Case {
    std::string name, bytes;
    int context;
  };
  // Help context 8 is no access, 9 a file that is not a table file, 10 a damaged one; the three
  // cases with empty bytes differ by what is put at the path.
  const Case cases[] = {
      {"empty file", "", 9},
      {"other program in header",
       Lines({"Кадромер: таблица качеств. Создан приложением \"OTHER.EXE\"", "-> 1. Мужчины:"}), 9},
      {"blank after men's title", Lines({header, "-> 1. Мужчины: "}), 9},
      {"ends after a men's record", file({men}), 10},
      {"ends inside a men's record", file({{"-> 1. Мужчины:", "М", "1", "2"}}), 10},
      {"record name is the last line", file({{"-> 1. Мужчины:", "М"}}), 10},
      {"3 men, 2 women",
       file({men,
             {"N2", "1", "2", "3", "4", "N3", "1", "2", "3", "4"},
             women,
             {"X2", "1", "2", "3", "4", groupsTitle, "G", flagsTitle, "Y", "Y", "Y", end}}),
       10},
      {"no quality records",
       file({{"-> 1. Мужчины:"}, {"-> 2. Женщины:"}, {groupsTitle, "G", flagsTitle, end}}), 10},
      {"no job group lines", file({men, women, {groupsTitle, flagsTitle, "", end}}), 10},
      {"group section not closed", file({men, women, {groupsTitle, "G"}}), 10},
      {"flag line too short", file({men, women, {groupsTitle, "G1", "G2", flagsTitle, "Y", end}}),
       10},
      {"empty flag line", file({men, women, {groupsTitle, "G1", "G2", flagsTitle, "", end}}), 10},
      {"flag other than Y or N", file({men, women, {groupsTitle, "G", flagsTitle, "y", end}}), 10},
      {"too many flag lines", file({men, women, {groupsTitle, "G", flagsTitle, "Y", "N", end}}),
       10},
      {"no end line", file({men, women, {groupsTitle, "G", flagsTitle, "Y"}}), 10},
      {"missing file", "", 8},
      {"folder", "", 8},
  };
  const auto before = Snapshot();
  for (const auto& c : cases) {
    auto path = dir / "bad.tbl";
    // Any file or folder left by the previous case is removed first.
    fs::remove_all(path);
    if (c.name == "folder")
      fs::create_directory(path);
    else if (c.name != "missing file")
      WriteBytes(path, c.bytes);
    messages.boxes.clear();
    EXPECT_FALSE(messages.Done(table.ReadFile(path).Notice())) << c.name;
    ASSERT_EQ(messages.boxes.size(), 1u) << c.name;
    // The message prefix follows from the help context, and the path is appended to it.
    const char* text = c.context == 8   ? "Нет доступа к файлу: "
                       : c.context == 9 ? "Файл не является файлом таблиц: "
                                        : "Файл разрушен или повреждён: ";
    ExpectBox(messages.boxes[0], TBoxKind::Error, text + path.string(), c.context);
    EXPECT_EQ(Snapshot(), before) << c.name;

    // The bytes read elsewhere: the outcome tells the same.
    const TReadOutcome outcome =
        c.context == 8 ? table.ReadFile(path) : table.ReadBytes(c.bytes, path);
    EXPECT_EQ(outcome.Failure, c.context == 8 ? TReadFailure::NoAccess : TReadFailure::Damaged)
        << c.name;
    EXPECT_EQ(outcome.Message, W(text) + PathText(path)) << c.name;
    EXPECT_EQ(outcome.HelpContext, c.context) << c.name;
    EXPECT_EQ(Snapshot(), before) << c.name;
  }
  EXPECT_EQ(changes, 0);
}

// A table larger than memory aborted the program at every start. Such a
// file is refused by its size; one that fits the size but not the memory
// is refused as damaged; the table in use stays as it was either way.
TEST_F(QualitiesTableTest, AFileTooLargeOrBeyondMemoryIsRefusedAndChangesNothing) {
  TTempDir dir;
  const auto before = Snapshot();
  const auto huge = dir / "huge.tbl";
  WriteBytes(huge, "");
  // A 4 GiB file made by resize_file, far past the size limit, refused with help context 34 by its
  // size alone.
  fs::resize_file(huge, std::uintmax_t(4) << 30);
  EXPECT_FALSE(messages.Done(table.ReadFile(huge).Notice()));
  ASSERT_EQ(messages.boxes.size(), 1u);
  ExpectBox(messages.boxes[0], TBoxKind::Error,
            "Файл слишком велик (больше 8 МБ): " + huge.string(), 34);
  EXPECT_EQ(Snapshot(), before);

#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer cannot run under a memory limit";
#else
  // 2,000 groups and 3,000 qualities: 6 MB of flags, far more in memory.
  const int groups = 2000, qualities = 3000;
  std::string text = W("Кадромер: таблица качеств. Создан приложением \"KADROTCH.EXE\"") + "\r\n";
  for (const char* title : {"-> 1. Мужчины:", "-> 2. Женщины:"}) {
    text += W(title) + "\r\n";
    for (int q = 0; q < qualities; ++q)
      text += "Q" + std::to_string(q) + "\r\n1\r\n2\r\n3\r\n4\r\n";
  }
  text += W("-> 3. Группы должностей:") + "\r\n";
  for (int g = 0; g < groups; ++g) text += "G" + std::to_string(g) + "\r\n";
  text += W("-> 4. Тестируемые качества персонала по группам:") + "\r\n";
  // Each flag line holds 2,000 flags and CRLF, 3,000 lines in all: 6,006,000 bytes.
  for (int q = 0; q < qualities; ++q) text += std::string(groups, 'Y') + "\r\n";
  text += W("=== КОНЕЦ ФАЙЛА ===") + "\r\n";
  // Under the size limit, so only the memory the load needs can stop it.
  ASSERT_LT(text.size(), kMaxTableFileSize);
  const auto big = dir / "big.tbl";
  WriteBytes(big, text);
  // Cleared before the fork so the child does not start with this text counting against its limit.
  text.clear();
  text.shrink_to_fit();
  messages.boxes.clear();

  // The load runs in a forked child under an address-space limit, so an abort or crash ends only
  // the child and the parent can report it. The child answers through its exit code, and _exit
  // skips destructors and the test framework's teardown in the child.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    rlimit limit{};
    ::getrlimit(RLIMIT_AS, &limit);
    // Only the soft limit is lowered, to 160 MiB (167,772,160 bytes); the hard limit read back by
    // getrlimit stays.
    limit.rlim_cur = 160u << 20;
    ::setrlimit(RLIMIT_AS, &limit);
    const bool refused = !messages.Done(table.ReadFile(big).Notice());
    const bool said = messages.boxes.size() == 1 && messages.boxes[0].helpContext == 10;
    ::_exit(!refused ? 2 : !said ? 3 : Snapshot() == before ? 0 : 4);
  }
  int status = 0;
  // WIFEXITED is false when a signal ended the child, which means the load did not fail cleanly.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the load under a memory limit crashed, signal "
                                 << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0)
      << "2: loaded anyway, 3: not the damaged-file message, 4: the table changed";
#endif
}

TEST_F(QualitiesTableTest, FindTextAndFindGroupSearchOrder) {
  // Operations refuse duplicates, so the repeated texts come from a file.
  TTempDir dir;
  // Men's rows here are {Первый, a, Дубль, Повтор, b} and {Дубль, c, d, Повтор, e}; women's row 1
  // ends in Дубль; groups Мастера and МАСТЕРА share a key.
  WriteBytes(dir / "t.tbl", Lines({"Кадромер: таблица качеств. Создан приложением \"KADROTCH.EXE\"",
                                   "-> 1. Мужчины:",
                                   "Первый",
                                   "a",
                                   "Дубль",
                                   "Повтор",
                                   "b",  //
                                   "Дубль",
                                   "c",
                                   "d",
                                   "Повтор",
                                   "e",
                                   "-> 2. Женщины:",  //
                                   "Первая",
                                   "f",
                                   "g",
                                   "h",
                                   "i",
                                   "Вторая",
                                   "j",
                                   "k",
                                   "l",
                                   "Дубль",
                                   "-> 3. Группы должностей:",
                                   "Мастера",
                                   "МАСТЕРА",
                                   "Рабочие",
                                   "-> 4. Тестируемые качества персонала по группам:",
                                   "NNN",
                                   "NNN",
                                   "=== КОНЕЦ ФАЙЛА ==="}));
  ASSERT_TRUE(messages.Done(table.ReadFile(dir / "t.tbl").Notice()));
  // Men's texts from the last column backwards, each from the last row up;
  // the women's only when the men's have none.
  EXPECT_EQ(table.FindText(W("дубль")), (TCellPos{2, 0}));
  // Both are in column 3, so the last row up gives row 1.
  EXPECT_EQ(table.FindText(W("ПОВТОР")), (TCellPos{3, 1}));
  EXPECT_EQ(table.FindText(W("вторая!")), (TCellPos{0, 1}));
  EXPECT_EQ(table.FindText(W("нет такого")), (TCellPos{-1, -1}));
  // Both Мастера and МАСТЕРА match; the result is the later one, index 1.
  EXPECT_EQ(table.FindGroup(W(" мастера")), 1);
  EXPECT_EQ(table.FindGroup(W("Сторожа")), -1);
}

TEST_F(QualitiesTableTest, FlagCharactersBeyondTheGroupsAreIgnored) {
  TTempDir dir;
  const auto path = dir / "t.tbl";
  // Three flags for two groups, LF line ends and text after the end line: the extra flag and the
  // trailing text are ignored without a message.
  WriteBytes(path, Lines({"Кадромер: таблица качеств. Создан приложением \"KADROTCH.EXE\"",
                          "-> 1. Мужчины:", "М", "1", "2", "3", "4", "-> 2. Женщины:", "Ж", "1",
                          "2", "3", "4", "-> 3. Группы должностей:", "G1", "G2",
                          "-> 4. Тестируемые качества персонала по группам:", "YNY",
                          "=== КОНЕЦ ФАЙЛА ==="},
                         "\n") +
                       "trailing");
  ASSERT_TRUE(messages.Done(table.ReadFile(path).Notice()));
  EXPECT_EQ(table.QualityCount(), 1);
  EXPECT_EQ(table.GroupCount(), 2);
  EXPECT_TRUE(table.IsAssessed(0, 0));
  EXPECT_FALSE(table.IsAssessed(1, 0));
  EXPECT_EQ(U(table.WomenGrid().Cell(0, 0)), "Ж");
  EXPECT_FALSE(table.Modified());
  // For a table read from a file other than the main table, the title is the path.
  EXPECT_EQ(table.TableTitle(), path.string());
}

// Two copies of the program on one table: the second save lost the first
// one's change without a word.
TEST_F(QualitiesTableTest, ASaveOverSomeoneElsesNewerSaveAsksFirst) {
  TTempDir dir;
  const auto path = dir / "shared.tbl";
  // Both copies start from the same saved file; other then adds a group and saves over it, so the
  // file is newer than this table's last save.
  ASSERT_TRUE(messages.Done(table.SaveToFile(path)));
  TQualitiesTable other;
  ASSERT_TRUE(messages.Done(other.ReadFile(path).Notice()));
  other.AddGroup(W("Другие"));
  EXPECT_TRUE(other.SaveQuestions(path).empty()) << "the other copy's own save asks";
  ASSERT_TRUE(messages.Done(other.SaveToFile(path)));
  const std::string theirs = ReadBytes(path);

  table.SetAssessed(1, 0, true);
  // Record shows the questions without acting on them; the only one is help context 36, and
  // nothing is written.
  messages.Record(table.SaveQuestions(path));
  ASSERT_EQ(messages.boxes.size(), 1u);
  ExpectBox(messages.boxes[0], TBoxKind::Question,
            "Файл изменён другой программой после того, как был прочитан. Перезаписать его?", 36);
  EXPECT_EQ(ReadBytes(path), theirs) << "asking writes nothing";
  EXPECT_TRUE(table.Modified());

  // SaveToFile itself does not ask: once the user has agreed, it overwrites and clears the
  // modified flag.
  EXPECT_TRUE(messages.Done(table.SaveToFile(path)));
  EXPECT_NE(ReadBytes(path), theirs);
  EXPECT_FALSE(table.Modified());

  // Our own saves since then ask nothing; another file asks nothing either.
  table.SetAssessed(1, 1, false);
  // The file is now this table's own save, so no question; a path it never saved asks nothing
  // either.
  EXPECT_TRUE(table.SaveQuestions(path).empty());
  EXPECT_TRUE(messages.Done(table.SaveToFile(path)));
  EXPECT_TRUE(table.SaveQuestions(dir / "copy.tbl").empty());
}

TEST_F(QualitiesTableTest, ReadOnlyQuestionThenTheFileMadeWritable) {
  TTempDir dir;
  const auto path = dir / "ro.tbl";
  const std::string old = "old table";
  // Owner and group may read, nobody may write.
  const auto readOnly = fs::perms::owner_read | fs::perms::group_read;
  WriteBytes(path, old);
  fs::permissions(path, readOnly);

  // One question, help context 12; the file, its permissions and the table's state are untouched
  // by asking.
  messages.Record(table.SaveQuestions(path));
  ASSERT_EQ(messages.boxes.size(), 1u);
  ExpectBox(messages.boxes[0], TBoxKind::Question,
            "Файл предназначен только для чтения. Продолжать?", 12);
  EXPECT_EQ(ReadBytes(path), old);
  EXPECT_EQ(fs::status(path).permissions(), readOnly);
  EXPECT_TRUE(table.Modified());
  EXPECT_TRUE(table.FileName().empty());

  EXPECT_TRUE(messages.Done(table.SaveToFile(path)));
  EXPECT_NE(ReadBytes(path), old);
  // The save gives the owner write permission and keeps the other bits.
  EXPECT_EQ(fs::status(path).permissions(), readOnly | fs::perms::owner_write);
  EXPECT_FALSE(table.Modified());
  EXPECT_EQ(table.FileName(), path);
}

TEST_F(QualitiesTableTest, FailedSaveLeavesPreviousFileAndState) {
  TTempDir dir;
  const auto previous = dir / "prev.tbl";
  ASSERT_TRUE(messages.Done(table.SaveToFile(previous)));
  const std::string previousBytes = ReadBytes(previous);
  table.SetAssessed(1, 0, true);
  const auto target = dir / "target.tbl";
  WriteBytes(target, previousBytes);
  const auto before = Snapshot();
  messages.boxes.clear();

  bool saved;
  {
    // Inside this scope the process may not write files past 100 bytes, so the save must fail part
    // way.
    test::TFileSizeLimit limit(100);  // the table text is larger
    saved = messages.Done(table.SaveToFile(target));
  }
  EXPECT_FALSE(saved);
  ASSERT_EQ(messages.boxes.size(), 1u);
  ExpectBox(messages.boxes[0], TBoxKind::Error, "Невозможно записать в файл: " + target.string(),
            11);
  // The target still holds its earlier bytes afterwards, and the table keeps its old file name and
  // modified flag.
  EXPECT_EQ(ReadBytes(target), previousBytes);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(table.FileName(), previous);
  EXPECT_TRUE(table.Modified());

  messages.boxes.clear();
  // A folder that does not exist gives the no-access error, help context 8, not the write error.
  const auto nowhere = dir / "missing" / "t.tbl";
  EXPECT_FALSE(messages.Done(table.SaveToFile(nowhere)));
  ASSERT_EQ(messages.boxes.size(), 1u);
  ExpectBox(messages.boxes[0], TBoxKind::Error, "Нет доступа к файлу: " + nowhere.string(), 8);
  EXPECT_EQ(Snapshot(), before);
}

}  // namespace
}  // namespace kadrotch
