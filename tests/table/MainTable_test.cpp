// The main table shipped beside the executable: it must read without a
// message, hold the qualities and job groups users start from, keep every
// text apart from the others by comparison key (the table refuses duplicates
// once the user edits it) and come back byte for byte from the program's save.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "russian/Cp1251.h"
#include "russian/CyrillicText.h"
#include "support/TestSupport.h"
#include "table/QualitiesTable.h"

namespace kadrotch {
namespace {

using test::U;

std::filesystem::path ShippedMainTable() {
  const char* source = std::getenv("KADROTCH_SOURCE_DIR");
  if (source == nullptr) return {};
  return std::filesystem::path(source) / "data" / "tree" / "DATA" / "DEFWQ.KDR";
}

class MainTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file = ShippedMainTable();
    ASSERT_FALSE(file.empty()) << "KADROTCH_SOURCE_DIR is not set";
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    loaded = messages.Done(table.ReadFile(file).Notice());
  }

  test::TNoticeLog messages;
  std::filesystem::path file;
  TQualitiesTable table;
  bool loaded = false;
};

TEST_F(MainTableTest, ReadsWithoutAnyMessage) {
  EXPECT_TRUE(loaded);
  for (const auto& box : messages.boxes) ADD_FAILURE() << "message shown: " << U(box.text);
  EXPECT_FALSE(table.Modified());
  EXPECT_EQ(table.TableTitle(), std::string("Главная таблица"_cp));
}

TEST_F(MainTableTest, HoldsTwelveQualitiesAgainstFourJobGroups) {
  ASSERT_EQ(table.QualityCount(), 12);
  ASSERT_EQ(table.GroupCount(), 4);
  const std::string_view groups[] = {"Руководители"_cp, "Специалисты"_cp, "Служащие"_cp,
                                     "Рабочие"_cp};
  for (int g = 0; g < 4; ++g) EXPECT_EQ(U(table.GroupName(g)), U(std::string(groups[g])));

  // Every group grades something and every quality is graded somewhere;
  // leadership is a managers' quality only.
  for (int g = 0; g < table.GroupCount(); ++g)
    EXPECT_GT(table.AssessedCount(g), 0) << U(table.GroupName(g));
  for (int q = 0; q < table.QualityCount(); ++q) {
    bool somewhere = false;
    for (int g = 0; g < table.GroupCount(); ++g) somewhere = somewhere || table.IsAssessed(g, q);
    EXPECT_TRUE(somewhere) << U(table.QualityName(q));
    if (table.QualityName(q) == std::string("Лидерские качества"_cp)) {
      EXPECT_TRUE(table.IsAssessed(0, q));
      for (int g = 1; g < table.GroupCount(); ++g) EXPECT_FALSE(table.IsAssessed(g, q));
    }
  }
}

TEST_F(MainTableTest, EveryTextIsFilledAndUniqueByComparisonKey) {
  ASSERT_TRUE(loaded);
  struct TWhere {
    char sex;
    int col;
    int row;
  };
  std::map<std::string, TWhere> seen;
  const std::pair<char, const TStringMatrix*> sexes[] = {{'M', &table.MenGrid()},
                                                         {'W', &table.WomenGrid()}};
  for (const auto& [sex, grid] : sexes) {
    ASSERT_EQ(grid->RowCount(), table.QualityCount());
    for (int row = 0; row < grid->RowCount(); ++row) {
      for (int col = 0; col < 5; ++col) {
        const std::string& text = grid->Cell(col, row);
        EXPECT_FALSE(RusStrip(text).empty()) << sex << " " << col << ":" << row;
        EXPECT_EQ(RusStrip(text), text) << "trailing blank: " << U(text);
        const std::string key = RusCompareKey(text);
        auto [it, fresh] = seen.emplace(key, TWhere{sex, col, row});
        // The one text allowed twice: a quality's name, the same for both sexes.
        const bool ownName = col == 0 && it->second.col == 0 && it->second.row == row;
        EXPECT_TRUE(fresh || ownName) << U(text) << " repeats the text at " << it->second.sex << " "
                                      << it->second.col << ":" << it->second.row;
      }
    }
  }
  EXPECT_EQ(seen.size(), 12u + 12u * 8u);
}

TEST_F(MainTableTest, SaveGivesBackTheFileByteForByte) {
  ASSERT_TRUE(loaded);
  test::TTempDir dir;
  const auto copy = dir / "DEFWQ.KDR";
  ASSERT_EQ(table.SaveToFile(copy), std::nullopt);
  const std::string original = test::ReadBytes(file);
  const std::string saved = test::ReadBytes(copy);
  EXPECT_EQ(saved.size(), original.size());
  EXPECT_TRUE(saved == original) << "the saved table differs from the shipped file";
}

}  // namespace
}  // namespace kadrotch
