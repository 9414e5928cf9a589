/*
 * Checks THelpFile, the reader of the help format, against the sample help-sample.hlp,
 * hand-written byte strings and the shipped file. Load takes a path and reports Ok, Missing or
 * NotHelpFile; Parse takes the bytes themselves. After either call, Find, Topics, Sections,
 * Introduction, Index and Search answer from what was parsed, so each test first reads a file and
 * then queries it. A text starts with the header KADROTCH-HELP 1 and is built from #TOPIC,
 * #KEYWORDS, #SEE and #SECTION lines. The damaged-input cases require the reader to get through
 * any bytes.
 */
#include "shell/HelpFile.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "russian/Cp1251.h"
#include "support/TestSupport.h"

namespace kadrotch {
namespace {

using test::W;

// Falls back to the current directory when KADROTCH_SOURCE_DIR is unset, so the relative sample
// paths resolve when the tests run from the source root.
std::filesystem::path SourceDir() {
  const char* dir = std::getenv("KADROTCH_SOURCE_DIR");
  return dir ? std::filesystem::path(dir) : std::filesystem::current_path();
}

class HelpFileSample : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(help.Load(SourceDir() / "tests/shell/help-sample.hlp"), THelpLoad::Ok);
  }
  THelpFile help;
};

TEST_F(HelpFileSample, TopicsKeepTheirBlocksKeywordsAndLinks) {
  const THelpTopic* start = help.Find(100);
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->Title, W("С чего начать?"));
  // Blocks are compared whole, by kind and text, in file order.
  const std::vector<THelpBlock> blocks = {
      {THelpBlock::Paragraph, W("Первая строка абзаца и его продолжение.")},
      {THelpBlock::Heading, W("Подзаголовок")},
      {THelpBlock::Bullet, W("пункт первый продолжение пункта")},
      {THelpBlock::Bullet, W("пункт второй")},
  };
  EXPECT_EQ(start->Blocks, blocks);
  // Keywords keep the order the topic lists them in. Sorting happens only in Index(), which is
  // tested below.
  EXPECT_EQ(start->Keywords,
            (std::vector<std::string>{W("начало работы"), W("Ёлка"), W("отзыв"), W("арбуз")}));
  // 999 is kept even though the sample has no topic 999 (checked below). The reader stores links
  // as written, and the viewer leaves such a link out of its page.
  EXPECT_EQ(start->See, (std::vector<int>{8, 999}));

  ASSERT_EQ(help.Introduction().size(), 1u);
  EXPECT_EQ(help.Introduction()[0].Text, W("Введение к оглавлению. Вторая строка введения."));
  ASSERT_EQ(help.Sections().size(), 2u);
  EXPECT_EQ(help.Sections()[0].Title, W("Работа"));
  // Section contexts keep their listed order, 8 before 0. The viewer's contents tree follows this
  // order.
  EXPECT_EQ(help.Sections()[1].Contexts, (std::vector<int>{8, 0}));
}

TEST_F(HelpFileSample, DamagedAndRepeatedTopicHeadersAreSkipped) {
  // Only topics 100, 8 and 0 survive; the damaged and repeated headers add no topics.
  EXPECT_EQ(help.Topics().size(), 3u);
  ASSERT_NE(help.Find(8), nullptr);
  EXPECT_EQ(help.Find(8)->Title, W("Нет доступа к файлу"));
  ASSERT_EQ(help.Find(8)->Blocks.size(), 1u);  // the repeat's text is not appended
  ASSERT_NE(help.Find(0), nullptr);            // context 0 is a real topic
  EXPECT_EQ(help.Find(0)->Blocks.size(), 1u);  // the unknown directive is ignored
  EXPECT_EQ(help.Find(999), nullptr);
}

TEST_F(HelpFileSample, IndexIsAlphabeticalWithYoAfterYe) {
  std::vector<std::string> keywords;
  for (const THelpIndexEntry& entry : help.Index()) keywords.push_back(test::U(entry.Keyword));
  // Sorting ignores letter case (арбуз comes before Ель) and places Ё after Е. The sample's six
  // entries here are also what the viewer's index list shows.
  EXPECT_EQ(keywords, (std::vector<std::string>{"арбуз", "Ель", "Ёлка", "начало работы", "отзыв",
                                                "файл, нет доступа"}));
}

TEST_F(HelpFileSample, SearchNeedsEveryWordAndRanksTitleHitsFirst) {
  struct Case {
    const char* query;
    std::vector<int> found;
  };
  const Case cases[] = {
      {"файл", {8, 0}},       // in the title of 8, only in the text of 0
      {"ФАЙЛ доступа", {8}},  // letter case ignored, both words needed
      {"пункт, продолжение", {100}},
      {"ёлка", {100}},  // keywords are searched too
      {"несуществующее", {}},
      {"", {}},
      {" ,.; ", {}},
  };
  // Words are split on blanks and punctuation, and every word must match. Topics hit in the title
  // come before hits found only in the text. A query with no words finds nothing.
  for (const Case& c : cases) EXPECT_EQ(help.Search(W(c.query)), c.found) << c.query;
}

TEST(HelpFile, LoadTellsAMissingFileFromAForeignOne) {
  test::TTempDir dir;
  THelpFile help;
  EXPECT_EQ(help.Load(dir / "none.hlp"), THelpLoad::Missing);
  // A folder at the path counts as missing, not as a foreign file.
  EXPECT_EQ(help.Load(dir.path()), THelpLoad::Missing);  // a folder
  test::WriteBytes(dir / "other.hlp", "{\\rtf1 not a help file}\r\n#TOPIC 1 x\r\n");
  // A wrong first line decides the result on its own; the #TOPIC line after it is not read.
  EXPECT_EQ(help.Load(dir / "other.hlp"), THelpLoad::NotHelpFile);
  EXPECT_TRUE(help.Topics().empty());
  // Lines ended by LF alone are accepted, just like CRLF.
  test::WriteBytes(dir / "lf.hlp", "KADROTCH-HELP 1\n#TOPIC 5 t\ntext\n");
  EXPECT_EQ(help.Load(dir / "lf.hlp"), THelpLoad::Ok);
  ASSERT_NE(help.Find(5), nullptr);
  EXPECT_EQ(help.Find(5)->Blocks[0].Text, "text");
}

TEST(HelpFile, DamagedInputNeverStopsTheReader) {
  const std::string cases[] = {
      "KADROTCH-HELP 1",
      "KADROTCH-HELP 1\r\n#TOPIC\r\n#TOPIC -\r\ntext",
      "KADROTCH-HELP 1\n#TOPIC 99999999999999999999 huge\ntext\n#TOPIC 7",
      "KADROTCH-HELP 1\n#KEYWORDS before any topic\n#SEE 1 2\n- bullet\n* head\n",
      "KADROTCH-HELP 1\n#TOPIC 3 t\n#SEE x 4 y\n#KEYWORDS ;;; ; \n#SECTION\n#SECTION\n",
      std::string("KADROTCH-HELP 1\n\0\xff\x98\r\r\n#TOPIC 2 \x01\n", 27),
      "",
      "\r\n\r\n",
  };
  // Each case only has to be parsed and queried without crashing or hanging. The one invariant
  // checked is that Find returns the very object that Topics() holds.
  for (const std::string& bytes : cases) {
    THelpFile help;
    help.Parse(bytes);
    for (const THelpTopic& topic : help.Topics()) EXPECT_EQ(help.Find(topic.Context), &topic);
    help.Index();
    help.Search("t");
  }
  THelpFile help;
  // A number too large for int drops that whole topic, its text line included. Topic 7 has no
  // title and gets an empty one.
  ASSERT_TRUE(help.Parse("KADROTCH-HELP 1\n#TOPIC 99999999999999999999 huge\ntext\n#TOPIC 7\n"));
  ASSERT_EQ(help.Topics().size(), 1u);
  EXPECT_EQ(help.Topics()[0].Context, 7);
  EXPECT_EQ(help.Topics()[0].Title, "");
  EXPECT_TRUE(help.Topics()[0].Blocks.empty());  // the skipped topic's text stays out
  // Non-numeric words in #SEE are dropped. A keyword list made only of separators yields no
  // keywords.
  ASSERT_TRUE(help.Parse("KADROTCH-HELP 1\n#TOPIC 3 t\n#SEE x 4 y\n#KEYWORDS ;;; ; \n"));
  EXPECT_EQ(help.Find(3)->See, std::vector<int>{4});
  EXPECT_TRUE(help.Find(3)->Keywords.empty());
}

// A subset of the numbers checked in HelpContent_test, with weaker rules: a topic needs a title
// and at least one block, and its links must resolve.
TEST(HelpFile, ShippedHelpFileHasATopicForEveryContextNumber) {
  THelpFile help;
  ASSERT_EQ(help.Load(SourceDir() / "data/tree/HELP/kadrotch.hlp"), THelpLoad::Ok);
  const int contexts[] = {100, 101, 102, 103, 104, 105, 106, 108, 109, 110, 111, 0,  1,  4,
                          5,   8,   9,   10,  11,  12,  13,  14,  15,  16,  18,  19, 20, 21,
                          22,  23,  24,  25,  26,  27,  28,  29,  30,  31,  32,  33};
  for (int context : contexts) {
    const THelpTopic* topic = help.Find(context);
    ASSERT_NE(topic, nullptr) << context;
    EXPECT_FALSE(topic->Title.empty()) << context;
    EXPECT_FALSE(topic->Blocks.empty()) << context;
    for (int see : topic->See) EXPECT_NE(help.Find(see), nullptr) << context << " -> " << see;
  }
  EXPECT_FALSE(help.Index().empty());
  EXPECT_FALSE(help.Introduction().empty());
}

}  // namespace
}  // namespace kadrotch
