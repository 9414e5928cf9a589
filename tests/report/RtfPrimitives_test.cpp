#include "report/RtfPrimitives.h"

#include <gtest/gtest.h>

namespace kadrotch {
namespace {

constexpr auto Start = TSearchDirection::FromStart;
constexpr auto End = TSearchDirection::FromEnd;

TEST(FindOccurrence, CountsFromEitherEnd) {
  struct Case {
    std::string pattern;
    std::string text;
    int n;
    TSearchDirection direction;
    std::size_t expected;
  };
  const std::string zeros("a\0b\0b", 5);
  const Case cases[] = {
      {"ab", "xabyab", 1, Start, 2},
      {"ab", "xabyab", 2, Start, 5},
      {"ab", "xabyab", 3, Start, 0},
      {"ab", "xabyab", 1, End, 5},
      {"ab", "xabyab", 2, End, 2},
      {"ab", "xabyab", 3, End, 0},
      // Overlapping matches count from the start, not from the end.
      {"aa", "aaaa", 1, Start, 1},
      {"aa", "aaaa", 2, Start, 2},
      {"aa", "aaaa", 3, Start, 3},
      {"aa", "aaaa", 4, Start, 0},
      {"aa", "aaaa", 1, End, 3},
      {"aa", "aaaa", 2, End, 1},
      {"aa", "aaaa", 3, End, 0},
      {"aa", "aaa", 1, End, 2},
      {"aa", "aaa", 2, End, 0},
      {"aba", "ababa", 2, Start, 3},
      {"aba", "ababa", 2, End, 0},
      // Exact bytes: case counts, zero bytes are ordinary characters.
      {"AB", "xabyab", 1, Start, 0},
      {std::string("\0b", 2), zeros, 2, Start, 4},
      {std::string("\0b", 2), zeros, 1, End, 4},
      {"\xFF\xC0", "\xC0\xFF\xC0", 1, End, 2},
      // Bounds.
      {"ab", "xabyab", 0, Start, 0},
      {"ab", "xabyab", 0, End, 0},
      {"ab", "xabyab", -1, Start, 0},
      {"ab", "xabyab", 16385, Start, 0},
      {"ab", "xabyab", 16385, End, 0},
      {"", "xabyab", 1, Start, 0},
      {"", "xabyab", 1, End, 0},
      {"abc", "ab", 1, Start, 0},
      {"abc", "ab", 1, End, 0},
      {"ab", "", 1, Start, 0},
      {"xabyab", "xabyab", 1, End, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindOccurrence(c.pattern, c.text, c.n, c.direction), c.expected)
        << c.pattern << " in " << c.text << " n=" << c.n
        << (c.direction == Start ? " from start" : " from end");
  }
}

TEST(FindOccurrence, LooksNoFurtherThanThe16384thOccurrence) {
  const std::string many(16385, 'a');
  for (auto direction : {Start, End}) {
    EXPECT_NE(FindOccurrence("a", many, 16384, direction), 0u);
    EXPECT_EQ(FindOccurrence("a", many, 16385, direction), 0u);
  }
  EXPECT_EQ(FindOccurrence("a", many, 16384, Start), 16384u);
  EXPECT_EQ(FindOccurrence("a", many, 16384, End), 2u);
}

TEST(ReplaceOccurrence, ReplacesOneOccurrenceAndLooksNoFurther) {
  std::string text = "A_HERE B_HERE";
  EXPECT_TRUE(ReplaceOccurrence(text, 1, "_HERE", Start, ""));
  EXPECT_EQ(text, "A B_HERE");
  EXPECT_TRUE(ReplaceOccurrence(text, 1, "_HERE", Start, ""));
  EXPECT_EQ(text, "A B");
  EXPECT_FALSE(ReplaceOccurrence(text, 1, "_HERE", Start, ""));
  EXPECT_EQ(text, "A B");

  struct Case {
    std::string text;
    int n;
    std::string pattern;
    TSearchDirection direction;
    std::string value;
    bool replaced;
    std::string expected;
  };
  const Case cases[] = {
      {"NAME NAME", 1, "NAME", End, "Petrov", true, "NAME Petrov"},
      {"NAME NAME", 2, "NAME", Start, "", true, "NAME "},
      {"NAME", 1, "NAME", Start, "NAMENAME", true, "NAMENAME"},  // the value is not re-examined
      {"NAME", 2, "NAME", Start, "x", false, "NAME"},
      {"NAME", 0, "NAME", Start, "x", false, "NAME"},
      {"NAME", 1, "", Start, "x", false, "NAME"},
      {"NA", 1, "NAME", Start, "x", false, "NA"},
      {"", 1, "NAME", End, "x", false, ""},
  };
  for (auto c : cases) {
    EXPECT_EQ(ReplaceOccurrence(c.text, c.n, c.pattern, c.direction, c.value), c.replaced)
        << c.expected;
    EXPECT_EQ(c.text, c.expected);
  }
}

TEST(DuplicateTableRow, CopiesTheNthRowFromTheEndInFrontOfItself) {
  const std::string twoRows = R"({\rtf1 \trowd a\cell\row \trowd b\cell\row})";
  struct Case {
    std::string text;
    int n;
    std::string expected;
  };
  const Case cases[] = {
      {twoRows, 1, R"({\rtf1 \trowd a\cell\row \trowd b\cell\row\trowd b\cell\row})"},
      {twoRows, 2, R"({\rtf1 \trowd a\cell\row\trowd a\cell\row \trowd b\cell\row})"},
      // Groups closed inside the row leave "\row" outside any group.
      {R"({\trowd {a}{\b c}\cell\row }x)", 1,
       R"({\trowd {a}{\b c}\cell\row\trowd {a}{\b c}\cell\row }x)"},
      // "\row" inside a group opened in the row: the closing brace belongs to the row.
      {R"({\trowd x\cell{\row }})", 1, R"({\trowd x\cell{\row }\trowd x\cell{\row }})"},
      {R"({\trowd {{x\row }}y})", 1, R"({\trowd {{x\row }}\trowd {{x\row }}y})"},
      // Opening braces after "\row" count too, so the copy closes every group it opens.
      {R"({\trowd x{\row {\v h}}y})", 1, R"({\trowd x{\row {\v h}}\trowd x{\row {\v h}}y})"},
      // Escaped braces and backslashes are cell text: no group, no row end.
      {R"({\trowd a\{\cell\row }x)", 1, R"({\trowd a\{\cell\row\trowd a\{\cell\row }x)"},
      {R"({\trowd {a\}\cell\row }x)", 1, R"({\trowd {a\}\cell\row }\trowd {a\}\cell\row }x)"},
      {R"({\trowd a\\{\row }x)", 1, R"({\trowd a\\{\row }\trowd a\\{\row }x)"},
      {R"({\trowd a\\row b\row})", 1, R"({\trowd a\\row b\row\trowd a\\row b\row})"},
      // More closing than opening braces: the row ends right after "\row".
      {R"({x\trowd a}\row})", 1, R"({x\trowd a}\row\trowd a}\row})"},
      // "\row" as the text's last characters, and a backslash-row of a longer word.
      {R"(\trowd a\row)", 1, R"(\trowd a\row\trowd a\row)"},
      {R"(\trowd a\rowd)", 1, R"(\trowd a\row\trowd a\rowd)"},
      // Unchanged: the row's group is the text's last character, never closed, no row end,
      // too few rows, or an occurrence number out of range.
      {R"({\trowd x\cell{\row })", 1, R"({\trowd x\cell{\row })"},
      {R"({\trowd x\cell{{\row }x)", 1, R"({\trowd x\cell{{\row }x)"},
      {R"({\trowd x\cell{\row)", 1, R"({\trowd x\cell{\row)"},
      {R"({\trowd x\cell\ro)", 1, R"({\trowd x\cell\ro)"},
      {R"(\trowd)", 1, R"(\trowd)"},
      {R"(\trow a\row)", 1, R"(\trow a\row)"},
      {twoRows, 3, twoRows},
      {twoRows, 0, twoRows},
      {twoRows, 16385, twoRows},
      {"", 1, ""},
  };
  for (auto c : cases) {
    DuplicateTableRow(c.text, c.n);
    EXPECT_EQ(c.text, c.expected) << "n=" << c.n;
  }
}

TEST(DuplicateTableRow, RepeatedCallsKeepCopyingTheSameTemplateRow) {
  std::string text = R"({\trowd head\row \trowd Q_HERE\cell\row \trowd foot\row})";
  for (int k = 0; k < 3; ++k) DuplicateTableRow(text, 2);
  EXPECT_EQ(text, R"({\trowd head\row \trowd Q_HERE\cell\row\trowd Q_HERE\cell\row)"
                  R"(\trowd Q_HERE\cell\row\trowd Q_HERE\cell\row \trowd foot\row})");

  // A forward search fills the copies in document order.
  for (const char* value : {"one", "two", "three", "four"})
    EXPECT_TRUE(ReplaceOccurrence(text, 1, "Q_HERE", Start, value));
  EXPECT_FALSE(ReplaceOccurrence(text, 1, "Q_HERE", Start, "five"));
  EXPECT_LT(text.find("one"), text.find("two"));
  EXPECT_LT(text.find("three"), text.find("four"));
  EXPECT_LT(text.find("four"), text.find("foot"));
}

TEST(RtfPrimitives, AnyBytesAreSafe) {
  std::string allBytes;
  for (int b = 0; b < 256; ++b) allBytes += static_cast<char>(b);
  std::string text = allBytes + R"(\trowd)" + allBytes + allBytes;  // braces unbalanced, no "\row"
  const std::string before = text;
  DuplicateTableRow(text, 1);
  EXPECT_EQ(text, before);
  EXPECT_EQ(FindOccurrence(allBytes, text, 2, End), 263u);
  EXPECT_EQ(FindOccurrence(allBytes, text, 3, End), 1u);
  EXPECT_EQ(FindOccurrence(text + "x", text, 1, Start), 0u);
}

}  // namespace
}  // namespace kadrotch
