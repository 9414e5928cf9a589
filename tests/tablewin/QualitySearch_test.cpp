#include "tablewin/QualitySearch.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "table/QualitiesTable.h"

namespace kadrotch {
namespace {

using test::W;

// Qualities 0..3: "Ответственность", "Твёрдость решений", "Инициатива",
// "Ответ на критику".
TQualitiesTable FourQualities() {
  TQualitiesTable table;
  const char* names[] = {"Ответственность", "Твёрдость решений", "Инициатива", "Ответ на критику"};
  for (int i = 0; i < 4; ++i) {
    const std::string n = std::to_string(i);
    TManFeature men{W(names[i]), {"", W("м1 " + n), W("м2 " + n), W("м3 " + n), W("м4 " + n)}};
    TManFeature women{W(names[i]), {"", W("ж1 " + n), W("ж2 " + n), W("ж3 " + n), W("ж4 " + n)}};
    if (i == 0)
      table.SetQuality(0, men, women);
    else
      table.AddQuality(men, women);
  }
  return table;
}

TEST(QualitySearchTest, FindsAnyPartOfANameWhateverTheCaseAndYo) {
  const TQualitiesTable table = FourQualities();
  ASSERT_EQ(table.QualityCount(), 4);
  const struct {
    const char* part;
    int after;
    int expected;
  } cases[] = {
      {"ответ", -1, 0},      // the first from the start
      {"ответ", 0, 3},       // the next one after the current
      {"ответ", 3, 0},       // round past the end
      {"ОТВЕТ", 1, 3},       // any case
      {"ТВЕРД", -1, 1},      // Е finds Ё
      {"твёрдость", -1, 1},  // Ё finds Ё
      {"инициатива", 2, 2},  // the only match comes back to itself
      {"ini", -1, -1},       // not there
      {"  ", -1, -1},        // nothing to look for
      {"на кри", -1, 3},     // blanks are not compared
      {"ответ", 99, 0},      // a position past the table starts over
  };
  for (const auto& c : cases)
    EXPECT_EQ(FindQuality(table, W(c.part), c.after), c.expected) << c.part << " after " << c.after;
}

}  // namespace
}  // namespace kadrotch
