// The women's wording with the morphological dictionary the build made, and
// without it. The tests that need the dictionary are skipped in a build that
// could not fetch it.
#include "russian/FeminineWording.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "russian/MorphDictionary.h"
#include "support/TestSupport.h"

namespace kadrotch {
namespace {

using test::U;
using test::W;

// Without the macro the path is empty, and the tests treat a null Dictionary() as a build without
// the dictionary.
std::filesystem::path MorphFile() {
#ifdef KADROTCH_TEST_MORPH_FILE
  return KADROTCH_TEST_MORPH_FILE;
#else
  return {};
#endif
}

// One dictionary for the whole binary: loading it is the cost of a run.
const TMorphDictionary* Dictionary() {
  // A function-local static loads on the first call only and stays alive to the end of the run. A
  // failed load is kept as null too, so later calls never retry it.
  static const std::unique_ptr<TMorphDictionary> dictionary = TMorphDictionary::Load(MorphFile());
  return dictionary.get();
}

// GTEST_SKIP returns from the current function, so this must stand in the test body itself, before
// any check that needs the dictionary.
#define REQUIRE_DICTIONARY() \
  if (!Dictionary()) GTEST_SKIP() << "the build has no morphological dictionary"

// One corpus row holds the men's wording and the expected women's wording, both passed through W.
struct TPair {
  std::string Men, Women;
};

// Reads the tab-separated corpus from the source tree, skipping empty lines and lines that start
// with '#'. Everything after the first tab, extra tabs included, is the women's wording. A missing
// file or a line without a tab fails the test, but reading goes on, so the result may be short or
// empty.
std::vector<TPair> ReadPairs(const std::string& name) {
  std::ifstream in(test::SourceDir() / "tests/russian/corpus" / name);
  EXPECT_TRUE(in) << name;
  std::vector<TPair> rows;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line.front() == '#') continue;
    const auto tab = line.find('\t');
    EXPECT_NE(tab, std::string::npos) << line;
    // Without this the row would take the whole line as both halves, since npos + 1 wraps to zero.
    if (tab == std::string::npos) continue;
    rows.push_back({W(line.substr(0, tab)), W(line.substr(tab + 1))});
  }
  return rows;
}

// How the wording fares on a set of sentences: right ones, and how many of
// the wrong and of the right ones carry a doubtful mark.
struct TFigures {
  // WrongMarked counts wrong results that carry a doubtful mark, the ones a clerk is led to check.
  // RightMarked counts marks placed on results that were already right.
  int Total = 0, Right = 0, WrongMarked = 0, RightMarked = 0;
  // Zero rows give 0% rather than a division by zero.
  double Percent() const { return Total ? 100.0 * Right / Total : 0.0; }
  // For example, 57 right of 60, with 2 of the 3 wrong ones marked and 1 right one marked, reads
  // "95.0% of 60; marked 2 of 3 wrong, 1 of 57 right".
  std::string Text() const {
    std::ostringstream s;
    s << std::fixed << std::setprecision(1) << Percent() << "% of " << Total << "; marked "
      << WrongMarked << " of " << Total - Right << " wrong, " << RightMarked << " of " << Right
      << " right";
    return s.str();
  }
};

// Runs MakeFeminineMarked over every row and tallies right and marked results. It prints up to 15
// wrong rows and a summary line, and records the summary as a test property under the title so it
// appears in gtest's XML report.
TFigures Score(const std::vector<TPair>& rows, const TMorphDictionary* dictionary,
               const std::string& title) {
  TFigures f;
  int shown = 0;
  for (const auto& row : rows) {
    const TFeminineText women = MakeFeminineMarked(row.Men, dictionary);
    const bool right = women.Text == row.Women;
    // A result counts as marked when it has at least one doubtful range.
    const bool marked = !women.Doubtful.empty();
    ++f.Total;
    f.Right += right;
    f.WrongMarked += !right && marked;
    f.RightMarked += right && marked;
    // shown grows only on wrong rows, so the first 15 wrong rows are printed and the rest only
    // counted.
    if (!right && ++shown <= 15)
      std::cout << "  " << title << ": " << U(row.Men) << " -> " << U(women.Text) << ", right "
                << U(row.Women) << (marked ? " (marked)" : "") << "\n";
  }
  std::cout << std::left << std::setw(34) << title << f.Text() << "\n";
  ::testing::Test::RecordProperty(title, f.Text());
  return f;
}

TEST(FeminineWording, AppraisalSentencesWithTheDictionary) {
  const auto rows = ReadPairs("feminine_appraisal.tsv");
  ASSERT_GE(rows.size(), 60u);
  // The rules alone, for the comparison in the output.
  Score(rows, nullptr, "appraisal_rules");
  // The rules-only score above runs even in a build without the dictionary, because the skip comes
  // after it.
  REQUIRE_DICTIONARY();
  const TFigures f = Score(rows, Dictionary(), "appraisal_dictionary");
  EXPECT_GE(f.Percent(), 95.0) << f.Text();
  // At least two thirds of the wrong results must be marked. With 3 wrong, 3 * WrongMarked >= 6
  // needs 2 of them marked.
  EXPECT_GE(3 * f.WrongMarked, 2 * (f.Total - f.Right)) << f.Text();
  // Fewer than one in ten right results may be marked. With 60 right, RightMarked may be at most
  // 5, since 10 * 6 = 60 is not below 60.
  EXPECT_LT(10 * f.RightMarked, f.Right) << f.Text();
}

TEST(FeminineWording, FirstCorpusDoesNotFallWithTheDictionary) {
  REQUIRE_DICTIONARY();
  const auto rows = ReadPairs("feminine.tsv");
  ASSERT_GE(rows.size(), 200u);
  const TFigures rules = Score(rows, nullptr, "first_corpus_rules");
  const TFigures f = Score(rows, Dictionary(), "first_corpus_dictionary");
  // Only the totals are compared: the dictionary must get at least as many rows right as the rules
  // alone, though single rows may differ.
  EXPECT_GE(f.Right, rules.Right) << f.Text();
  EXPECT_GE(3 * f.WrongMarked, 2 * (f.Total - f.Right)) << f.Text();
  EXPECT_LT(10 * f.RightMarked, f.Right) << f.Text();
}

// Holds a pair of sentences, not a grammatical case; inside this file the name hides any
// kadrotch::TCase.
struct TCase {
  std::string_view Men, Women;
};

// Both sides go through U back to UTF-8, so a failure prints readable text instead of code-page
// bytes.
void ExpectWording(std::span<const TCase> cases) {
  for (const auto& c : cases)
    EXPECT_EQ(U(MakeFeminine(c.Men, Dictionary())), U(std::string(c.Women)))
        << U(std::string(c.Men));
}

TEST(FeminineWording, AnotherSubjectKeepsItsVerb) {
  REQUIRE_DICTIONARY();
  // The verb changes only when its subject is the employee. A pronoun for the employee (ему, его,
  // ним) takes the feminine form, while another noun acting, or a person named after the verb,
  // keeps the sentence as it is.
  const TCase cases[] = {
      // a thing that acts by itself, or whose object follows the verb
      {"Склад вышел в лидеры."_cp, "Склад вышел в лидеры."_cp},
      {"Магазин открылся после ремонта."_cp, "Магазин открылся после ремонта."_cp},
      {"Сектор сдал отчёт вовремя."_cp, "Сектор сдал отчёт вовремя."_cp},
      // a person before the verb, the author, the superior after it
      {"Директор вручил ему грамоту."_cp, "Директор вручил ей грамоту."_cp},
      {"Я знаю его давно."_cp, "Я знаю её давно."_cp},
      {"Я работал с ним три года."_cp, "Я работал с ней три года."_cp},
      {"Рецензию написал главный инженер."_cp, "Рецензию написал главный инженер."_cp},
      // the employee's clause beside another one
      {"Бюро, которым он руководил, получило премию."_cp,
       "Бюро, которым она руководила, получило премию."_cp},
      {"Завод, куда он пришёл, расширился."_cp, "Завод, куда она пришла, расширился."_cp},
      // a fronted object: the employee acts
      {"Отчёт сдал в срок."_cp, "Отчёт сдала в срок."_cp},
      // time is no subject
      {"Каждый месяц выполнял норму."_cp, "Каждый месяц выполняла норму."_cp},
  };
  ExpectWording(cases);
}

TEST(FeminineWording, PredicativeInstrumentalsAndProfessions) {
  REQUIRE_DICTIONARY();
  // An instrumental after a link verb agrees with the employee only when it is an adjective
  // standing alone. With a noun such as инженером or кассиром it keeps its masculine form, and
  // instrumentals after other verbs are left unchanged.
  const TCase cases[] = {
      {"Стал первым в рейтинге."_cp, "Стала первой в рейтинге."_cp},
      {"Остался верным своему делу."_cp, "Осталась верной своему делу."_cp},
      {"Зарекомендовал себя знающим и честным."_cp, "Зарекомендовала себя знающей и честной."_cp},
      {"Зарекомендовал себя знающим инженером."_cp, "Зарекомендовала себя знающим инженером."_cp},
      {"Был назначен старшим кассиром."_cp, "Была назначена старшим кассиром."_cp},
      {"Работает с новым оборудованием."_cp, "Работает с новым оборудованием."_cp},
      {"Обладает большим опытом."_cp, "Обладает большим опытом."_cp},
  };
  ExpectWording(cases);
}

TEST(FeminineWording, ShortFormsFromTheParadigm) {
  REQUIRE_DICTIONARY();
  // Feminine short forms come from the dictionary's paradigm rather than from simply adding -а.
  // The fleeting vowel drops (силён to сильна), -нн adjectives double the н while participles with
  // a complement keep one, and past forms without -л gain -ла.
  const TCase cases[] = {
      // fleeting vowels
      {"Смел, силён, спокоен."_cp, "Смела, сильна, спокойна."_cp},
      {"Вынослив и неприхотлив."_cp, "Вынослива и неприхотлива."_cp},
      {"Остроумен и находчив."_cp, "Остроумна и находчива."_cp},
      // -нн short adjectives against one-н participles with their complement
      {"Воспитан и сдержан."_cp, "Воспитанна и сдержанна."_cp},
      {"Воспитан в духе уважения к труду."_cp, "Воспитана в духе уважения к труду."_cp},
      {"Зачислен в штат."_cp, "Зачислена в штат."_cp},
      {"Освобождён от должности."_cp, "Освобождена от должности."_cp},
      {"Поощрён премией."_cp, "Поощрена премией."_cp},
      // past forms without -л
      {"Превозмог болезнь."_cp, "Превозмогла болезнь."_cp},
      {"Отвёз документы."_cp, "Отвезла документы."_cp},
      {"Подрос профессионально."_cp, "Подросла профессионально."_cp},
      // a word the rules damaged: a present verb is no short form
      {"Сама готовит отчёты."_cp, "Сама готовит отчёты."_cp},
  };
  ExpectWording(cases);
}

TEST(FeminineWording, ConditionalsAndWordsOfTheEmployee) {
  REQUIRE_DICTIONARY();
  // Conditionals and words that describe the employee (готов, рад, сам, a participle after the
  // pronoun) take the feminine form. Хотел бы stays because the writer is its subject, and the
  // same participle after a masculine noun such as Техник stays too.
  const TCase cases[] = {
      {"Мог бы работать самостоятельно."_cp, "Могла бы работать самостоятельно."_cp},
      {"Он был бы хорошим наставником."_cp, "Она была бы хорошим наставником."_cp},
      {"Хотел бы пожелать ему успехов."_cp, "Хотел бы пожелать ей успехов."_cp},
      {"Готов к переезду, должен пройти обучение."_cp,
       "Готова к переезду, должна пройти обучение."_cp},
      {"Рад помочь, знаком с делом."_cp, "Рада помочь, знакома с делом."_cp},
      {"Сам составил план."_cp, "Сама составила план."_cp},
      {"Он, окончивший техникум, работает мастером."_cp,
       "Она, окончившая техникум, работает мастером."_cp},
      {"Техник, окончивший курсы, работает у нас."_cp,
       "Техник, окончивший курсы, работает у нас."_cp},
  };
  ExpectWording(cases);
}

TEST(FeminineWording, DoubtMarksWordsWithoutCertainty) {
  REQUIRE_DICTIONARY();
  struct TMarked {
    std::string_view Men;
    std::vector<std::string_view> Marked;  // in the women's text
  };
  const TMarked cases[] = {
      {"Он честен и скромен."_cp, {}},
      {"Участок вышел на первое место."_cp, {}},
      // a fronted object or a subject: the clerk decides
      {"План выполнил."_cp, {"выполнила"_cp}},
      // a word the dictionary does not know, changed by the rules
      {"Он супернадёжен."_cp, {"супернадёжна"_cp}},
  };
  // Doubtful holds ranges into the women's text, so each marked word is cut from women.Text before
  // the comparison.
  for (const auto& c : cases) {
    const TFeminineText women = MakeFeminineMarked(c.Men, Dictionary());
    std::vector<std::string_view> marked;
    for (const TTextRange& r : women.Doubtful)
      marked.push_back(std::string_view(women.Text).substr(r.Begin, r.Length));
    EXPECT_EQ(marked, c.Marked) << U(women.Text);
    // The same words where they stand in the men's text.
    EXPECT_EQ(UnchangedFeminineWords(c.Men, Dictionary()).size(), c.Marked.size());
  }
}

TEST(FeminineWording, WithoutTheDictionaryTheRulesWorkAsBefore) {
  // A dictionary path that does not exist: nothing is installed, Get returns null, and the results
  // must equal the rules-only calls, marks included, over both corpora.
  TLazyMorphDictionary absent(test::SourceDir() / "no-such-folder" / "russian.morph");
  EXPECT_FALSE(absent.Installed());
  EXPECT_EQ(absent.Get(), nullptr);
  // Loaded stays false even after Get has been called, since nothing could be read.
  EXPECT_FALSE(absent.Loaded());
  for (const auto& file : {"feminine.tsv", "feminine_appraisal.tsv"})
    for (const auto& row : ReadPairs(file)) {
      const TFeminineText rules = MakeFeminineMarked(row.Men);
      const TFeminineText none = MakeFeminineMarked(row.Men, absent.Get());
      EXPECT_EQ(none.Text, rules.Text);
      EXPECT_EQ(none.Doubtful, rules.Doubtful);
      // The shorter forms without a dictionary argument must match passing null explicitly.
      EXPECT_EQ(UnchangedFeminineWords(row.Men, nullptr), UnchangedFeminineWords(row.Men));
    }
  EXPECT_EQ(U(MakeFeminine("Он был внимателен."_cp, nullptr)), "Она была внимательна.");
}

// Each file below is short or foreign, and each must make Load return null and leave an error
// message.
TEST(MorphDictionary, DamagedFilesAreRefused) {
  test::TTempDir dir;
  const std::string contents[] = {"", "KDRMORPH", "KDRMORPH\x02\0\0\0", "not a dictionary at all"};
  int n = 0;
  for (const auto& bytes : contents) {
    const auto file = dir / ("d" + std::to_string(n++));
    // The temporary ofstream is flushed and closed at the end of this statement, before Load opens
    // the file.
    std::ofstream(file, std::ios::binary) << bytes;
    std::string error;
    EXPECT_EQ(TMorphDictionary::Load(file, &error), nullptr) << n;
    EXPECT_FALSE(error.empty());
  }
  // The cut-file checks need the real dictionary. Without it the test simply ends here instead of
  // being reported as skipped.
  if (!Dictionary()) return;
  // A real file cut short.
  std::ifstream in(MorphFile(), std::ios::binary);
  std::string whole((std::istreambuf_iterator<char>(in)), {});
  // Cuts the real file 12 bytes in, at a third of its size and 5 bytes short of the end; each cut
  // copy must be refused.
  for (std::size_t cut : {std::size_t(12), whole.size() / 3, whole.size() - 5}) {
    const auto file = dir / "cut";
    // trunc overwrites the previous cut, so every Load sees only the current prefix.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << whole.substr(0, cut);
    EXPECT_EQ(TMorphDictionary::Load(file), nullptr) << cut;
  }
}

TEST(MorphDictionary, ReadingsAndFeminineForms) {
  REQUIRE_DICTIONARY();
  const auto* d = Dictionary();
  std::cout << "dictionary in memory: " << d->MemoryBytes() << " bytes, " << d->Source() << "\n";
  // A string of letters with no entry, and the empty string, give no readings rather than an
  // error.
  EXPECT_TRUE(d->Readings("ъъъщщщ"_cp).empty());
  EXPECT_TRUE(d->Readings("").empty());
  struct TForm {
    std::string_view Word;
    TPartOfSpeech Pos;
    std::string_view Feminine;
  };
  const TForm forms[] = {
      {"ВЫРОС"_cp, TPartOfSpeech::Verb, "ВЫРОСЛА"_cp},
      {"Пришёл"_cp, TPartOfSpeech::Verb, "Пришла"_cp},
      {"пришел"_cp, TPartOfSpeech::Verb, "пришла"_cp},
      {"способен"_cp, TPartOfSpeech::ShortAdjective, "способна"_cp},
      {"назначен"_cp, TPartOfSpeech::ShortParticiple, "назначена"_cp},
      {"лучшим"_cp, TPartOfSpeech::Adjective, "лучшей"_cp},
  };
  // Lookup finds upper-case ВЫРОС and пришел written without ё. FeminineOf keeps the looked-up
  // word's letter case, so ВЫРОС gives ВЫРОСЛА.
  for (const auto& f : forms) {
    const auto readings = d->Readings(f.Word);
    // A word may have several readings, so the first one with the wanted part of speech and its
    // Feminine flag set is used.
    const auto it = std::find_if(readings.begin(), readings.end(), [&](const TMorphReading& r) {
      return r.Pos == f.Pos && r.Feminine;
    });
    ASSERT_NE(it, readings.end()) << U(std::string(f.Word));
    EXPECT_EQ(U(TMorphDictionary::FeminineOf(f.Word, *it)), U(std::string(f.Feminine)));
  }
  // The first reading of заместитель must be an animate noun in the nominative with the Feminine
  // flag clear.
  const auto noun = d->Readings("заместитель"_cp);
  ASSERT_FALSE(noun.empty());
  EXPECT_EQ(noun.front().Pos, TPartOfSpeech::Noun);
  EXPECT_TRUE(noun.front().Animate);
  EXPECT_EQ(noun.front().Case, TGramCase::Nominative);
  EXPECT_FALSE(noun.front().Feminine);
}

}  // namespace
}  // namespace kadrotch
