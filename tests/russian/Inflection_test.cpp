/*
 * Checks the Russian inflection functions against tables of input and expected output. Each table
 * goes through the shared ExpectAll driver. Other tests check that every byte in WordDelimiters
 * ends a word, and that the doubtful words of the feminine rewriting are reported in the same way
 * by UnchangedFeminineWords and by MakeFeminineMarked. The rest cover initials, capitalisation,
 * ending rules that must still finish when malformed, and inputs made of every byte value or of
 * thousands of repeated words.
 */
#include "russian/Inflection.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace kadrotch {
namespace {

// One row of a table: the text given to the operation and the exact text it must return.
struct Case {
  std::string_view in, out;
};

using Operation = std::string (*)(std::string_view);

// Runs the operation on every row. EXPECT_EQ does not stop the loop, so one failing row still lets
// the rest be checked, and the message names the input that failed.
void ExpectAll(Operation op, std::span<const Case> cases) {
  for (const auto& c : cases)
    EXPECT_EQ(test::U(op(c.in)), test::U(std::string(c.out)))
        << "input: " << test::U(std::string(c.in));
}

// Covers several masculine endings: a consonant takes «а», «й» and «ь» become «я», «ий» becomes
// «ого», «а» and «я» become «у» and «ю», and a fleeting vowel drops (Лев → Льва, Павел → Павла).
// Each part of a hyphenated name or a full name is inflected, capitals stay capitals, and the
// empty string stays empty.
TEST(Inflection, AccusativeMaleOfNames) {
  const Case cases[] = {
      {"Иванов"_cp, "Иванова"_cp},
      {"Сергей"_cp, "Сергея"_cp},
      {"Петрович"_cp, "Петровича"_cp},
      {"Александр"_cp, "Александра"_cp},
      {"Игорь"_cp, "Игоря"_cp},
      {"Николай"_cp, "Николая"_cp},
      {"Достоевский"_cp, "Достоевского"_cp},
      {"Юрий"_cp, "Юрия"_cp},
      {"Кузьма"_cp, "Кузьму"_cp},
      {"Илья"_cp, "Илью"_cp},
      {"Никита"_cp, "Никиту"_cp},
      {"Петр"_cp, "Петра"_cp},
      {"Павел"_cp, "Павла"_cp},
      {"Лев"_cp, "Льва"_cp},
      {"Максим"_cp, "Максима"_cp},
      {"Иванов-Петров"_cp, "Иванова-Петрова"_cp},
      {"Иванов Иван Иванович"_cp, "Иванова Ивана Ивановича"_cp},
      {"ИВАНОВ"_cp, "ИВАНОВА"_cp},
      {"", ""},
  };
  ExpectAll(AccusativeMale, cases);
}

// «Любовь» must come back as it was: a feminine «ь» takes no new ending.
TEST(Inflection, AccusativeFemaleOfNames) {
  const Case cases[] = {
      {"Иванова"_cp, "Иванову"_cp},       {"Мария"_cp, "Марию"_cp},
      {"Петровна"_cp, "Петровну"_cp},     {"Любовь"_cp, "Любовь"_cp},
      {"Анна Мария"_cp, "Анну Марию"_cp}, {"", ""},
  };
  ExpectAll(AccusativeFemale, cases);
}

// The leading adjective and the head noun are inflected, but a genitive complement such as
// «отдела» or «участка» is left as it is. A colon, semicolon or digit after the word keeps its
// ending from matching. With a tab or line break, only the word at the end of the text changes.
TEST(Inflection, AccusativePositionOfTitles) {
  const Case cases[] = {
      {"главный инженер"_cp, "главного инженера"_cp},
      {"старший бухгалтер"_cp, "старшего бухгалтера"_cp},
      {"ведущий специалист"_cp, "ведущего специалиста"_cp},
      {"начальник отдела"_cp, "начальника отдела"_cp},
      {"секретарь"_cp, "секретаря"_cp},
      {"слесарь"_cp, "слесаря"_cp},
      {"уборщица"_cp, "уборщицу"_cp},
      {"обучающийся"_cp, "обучающегося"_cp},
      {"водитель"_cp, "водителя"_cp},
      {"мастер участка"_cp, "мастера участка"_cp},
      {"бригадир"_cp, "бригадира"_cp},
      {"казак"_cp, "казака"_cp},
      {"сарай"_cp, "сарая"_cp},
      {"конь"_cp, "коня"_cp},
      // a colon, semicolon, digit, tab or line break is no delimiter
      {"инженер:"_cp, "инженер:"_cp},
      {"инженер;"_cp, "инженер;"_cp},
      {"инженер1"_cp, "инженер1"_cp},
      {"инженер\tглавный"_cp, "инженер\tглавного"_cp},
      {"инженер\nглавный"_cp, "инженер\nглавного"_cp},
      {"ИНЖЕНЕР"_cp, "ИНЖЕНЕРА"_cp},
      {"", ""},
  };
  ExpectAll(AccusativePosition, cases);
}

// Builds a double surname joined by each delimiter in turn, and a title that is followed by it.
// Both halves of the surname must be inflected, which shows that the delimiter ends the first
// word.
TEST(Inflection, EveryDelimiterEndsAWord) {
  for (char d : WordDelimiters) {
    std::string in = std::string("Иванов"_cp) + d + std::string("Петров"_cp);
    std::string out = std::string("Иванова"_cp) + d + std::string("Петрова"_cp);
    EXPECT_EQ(test::U(AccusativeMale(in)), test::U(out)) << "delimiter " << d;
    EXPECT_EQ(test::U(AccusativePosition(std::string("инженер"_cp) + d)),
              test::U(std::string("инженера"_cp) + d))
        << "delimiter " << d;
  }
}

// Past verbs gain «а», short adjectives lose their fleeting «е», and «он» becomes «она». Full
// adjectives and participles, which agree with a noun, are kept. The « он он » rows check that one
// blank can both close one match and open the next.
TEST(Inflection, MakeFeminineOfDescriptions) {
  const Case cases[] = {
      {"Замечательно показал себя"_cp, "Замечательно показала себя"_cp},
      {"Исполнителен, честен и вежлив, он всегда аккуратен"_cp,
       "Исполнительна, честна и вежлива, она всегда аккуратна"_cp},
      {"Способный и активный работник"_cp, "Способный и активный работник"_cp},
      {"Развивающийся специалист"_cp, "Развивающийся специалист"_cp},
      {"Он умел"_cp, "Она умела"_cp},
      // overlapping matches: the blank after one «он» is the blank before the next
      {" он он "_cp, " она она "_cp},
      {" он он он."_cp, " она она она."_cp},
      {"", ""},
  };
  ExpectAll(MakeFeminine, cases);
}

// Covers the finer classes of words: traits against participles with a complement, fleeting
// vowels, fixed phrases, and verbs whose subject is someone other than the employee. The last row
// checks that an all-capital text gets capital endings.
TEST(Inflection, MakeFeminineByClass) {
  const Case cases[] = {
      // a trait keeps «-нн»; a participle with its complement takes one «н»
      {"Дисциплинирован и уравновешен."_cp, "Дисциплинированна и уравновешенна."_cp},
      {"Награждён грамотой."_cp, "Награждена грамотой."_cp},
      {"Сосредоточен на деле, всегда сосредоточен."_cp,
       "Сосредоточена на деле, всегда сосредоточенна."_cp},
      // fleeting vowels, past tenses and short forms
      {"Точен, верен, щепетилен, мобилен."_cp, "Точна, верна, щепетильна, мобильна."_cp},
      {"Рос, подтянут, деловит."_cp, "Росла, подтянута, деловита."_cp},
      {"Задал вопрос."_cp, "Задала вопрос."_cp},
      // agreement with the employee, or with a noun, after a comma
      {"Имеющий большой опыт, он справился."_cp, "Имеющая большой опыт, она справилась."_cp},
      {"Инженер, хорошо знающий дело."_cp, "Инженер, хорошо знающий дело."_cp},
      // fixed phrases
      {"Женат. Холост."_cp, "Замужем. Не замужем."_cp},
      {"Один из лучших, ни один не подвёл."_cp, "Одна из лучших, ни один не подвёл."_cp},
      // someone else speaks or acts
      {"Хотел бы отметить его."_cp, "Хотел бы отметить её."_cp},
      {"Он хотел бы учиться."_cp, "Она хотела бы учиться."_cp},
      {"Отдел выполнил план."_cp, "Отдел выполнил план."_cp},
      {"План выполнил."_cp, "План выполнила."_cp},
      {"ОН ОРГАНИЗОВАН"_cp, "ОНА ОРГАНИЗОВАННА"_cp},
  };
  ExpectAll(MakeFeminine, cases);
}

// UnchangedFeminineWords returns ranges into the original text for the words left masculine that
// may need a person to look at them. MakeFeminineMarked must give the same text as MakeFeminine,
// with ranges into that new text. Both lists must pick out the same words, even after «Он» has
// grown to «Она» ahead of them.
TEST(Inflection, UnchangedFeminineWordsAreReported) {
  struct TReported {
    std::string_view text;
    std::vector<std::string_view> words;
  };
  const TReported cases[] = {
      {"Он показал себя."_cp, {}},
      {"Отдел выполнил план."_cp, {"выполнил"_cp}},  // the subject is a guess
      {"Он пёк пироги."_cp, {"пёк"_cp}},             // no rule knows this past verb
      {"Я работал с ним."_cp, {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string_view> got;
    for (const TTextRange& r : UnchangedFeminineWords(c.text))
      got.push_back(c.text.substr(r.Begin, r.Length));
    EXPECT_EQ(got, c.words) << test::U(std::string(c.text));
    // The same words found where they stand in the women's wording, which
    // may have moved them («Он» -> «Она» before «пёк»).
    const TFeminineText women = MakeFeminineMarked(c.text);
    EXPECT_EQ(women.Text, MakeFeminine(c.text));
    std::vector<std::string_view> marked;
    for (const TTextRange& r : women.Doubtful)
      marked.push_back(std::string_view(women.Text).substr(r.Begin, r.Length));
    EXPECT_EQ(marked, c.words) << test::U(women.Text);
  }
}

// Non-letters before the first letter are skipped, and that letter keeps its case and gets a
// period. A text with no letter it accepts gives the empty string; «і» in «№ і-1» is not accepted.
TEST(Inflection, NameInitialTakesTheFirstLetterAsTyped) {
  const Case cases[] = {
      {"Иван"_cp, "И."_cp},
      {"иван"_cp, "и."_cp},
      {"ёжик"_cp, "ё."_cp},
      {"  Пётр"_cp, "П."_cp},
      {"1abc", "a."},
      {"", ""},
      {"123", ""},
      {"№ і-1"_cp, ""},
      {"-Ёлкин"_cp, "Ё."_cp},
  };
  ExpectAll(NameInitial, cases);
}

// Capitalises the first letter after a blank, hyphen, apostrophe or parenthesis, and drops
// trailing blanks, so a text made only of blanks becomes empty. A colon is not a delimiter here,
// and a word that starts with a digit is left alone.
TEST(Inflection, CapitalizeWordsAfterEveryDelimiter) {
  const Case cases[] = {
      {"иванов-петров"_cp, "Иванов-Петров"_cp},
      {"о'нил"_cp, "О'Нил"_cp},
      {"отдел  кадров  "_cp, "Отдел  Кадров"_cp},
      {"цех №1 (сборочный)"_cp, "Цех №1 (Сборочный)"_cp},
      {" иванов"_cp, " Иванов"_cp},
      {"ИВАНОВ"_cp, "ИВАНОВ"_cp},
      {"1иванов", "1иванов"},  // a word that starts with a digit stays as it is
      {"цех:сборочный"_cp, "Цех:сборочный"_cp},
      {"   ", ""},
      {"", ""},
  };
  ExpectAll(CapitalizeWords, cases);
}

// Each TEndingRule pairs an ending with its replacement.
TEST(Inflection, MalformedRulesStillEnd) {
  // A rule whose replacement ends with its ending recreates its own pattern,
  // and an empty ending matches before every delimiter; neither may hang.
  const TEndingRule growing[] = {{"а"_cp, "аа"_cp}};
  const std::string grown = ApplyEndingRules("а а"_cp, growing);
  // Only a bound on the size is checked, not the exact output: the call has to return.
  EXPECT_LE(grown.size(), 16u);
  const TEndingRule empty[] = {{"", "x"}};
  // An empty ending must leave the text as it was.
  EXPECT_EQ(ApplyEndingRules("а, б.", empty), "а, б.");
}

// Each operation gets all 256 byte values, and for most of them only that the call returns is
// checked. NameInitial gives «A.» because byte 65, 'A', is the first letter in byte order; digits
// and punctuation come before it and 'a' comes after.
TEST(Inflection, EveryByteAndLongTexts) {
  std::string all;
  for (int c = 0; c < 256; ++c) all.push_back(static_cast<char>(c));
  const Operation operations[] = {MakeFeminine,       AccusativeMale, AccusativeFemale,
                                  AccusativePosition, NameInitial,    CapitalizeWords};
  for (Operation op : operations) (void)op(all);
  EXPECT_EQ(NameInitial(all), "A.");
  std::string many;
  // With 2000 repeats, no occurrence may be skipped or inflected twice: each «инженер» must become
  // «инженера».
  for (int i = 0; i < 2000; ++i) many += std::string("инженер, "_cp);
  std::string expected;
  for (int i = 0; i < 2000; ++i) expected += std::string("инженера, "_cp);
  EXPECT_EQ(AccusativePosition(many), expected);
}

}  // namespace
}  // namespace kadrotch
