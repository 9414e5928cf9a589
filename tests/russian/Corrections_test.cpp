#include "russian/Corrections.h"

#include <gtest/gtest.h>

#include "report/Report.h"
#include "support/TestSupport.h"

namespace kadrotch {
namespace {

using test::U;
using test::W;

std::array<std::string, 6> Forms(std::initializer_list<const char*> utf8) {
  std::array<std::string, 6> forms;
  std::size_t i = 0;
  for (const char* f : utf8) forms[i++] = W(f);
  return forms;
}

void ExpectForms(const std::array<std::string, 6>& got, const std::array<std::string, 6>& want) {
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(U(got[i]), U(want[i])) << "case " << i;
}

TEST(Corrections, AHandMadeFormIsUsedForEveryCaseItImplies) {
  TCorrections c;
  // A fleeting vowel the rules do not know: the changed stem goes to every case.
  c.Set(W("Дубок"), TCorrectionOwner::Man, TCase::Accusative, W("Дубка"), W("Дубока"));
  ExpectForms(CorrectedNameForms(W("Дубок"), TNamePart::Surname, false, c),
              Forms({"Дубок", "Дубка", "Дубку", "Дубка", "Дубком", "Дубке"}));
  // Only for that sex: a woman of that surname keeps it.
  ExpectForms(CorrectedNameForms(W("Дубок"), TNamePart::Surname, true, c),
              Forms({"Дубок", "Дубок", "Дубок", "Дубок", "Дубок", "Дубок"}));
  // A word kept as its nominative keeps it in every case.
  c.Set(W("Кура"), TCorrectionOwner::Woman, TCase::Accusative, W("Кура"), W("Куру"));
  ExpectForms(CorrectedNameForms(W("Кура"), TNamePart::Surname, true, c),
              Forms({"Кура", "Кура", "Кура", "Кура", "Кура", "Кура"}));
  // A case typed by hand wins over what another case implies.
  c.Set(W("кок"), TCorrectionOwner::Position, TCase::Instrumental, W("коком камбуза"), {});
  c.Set(W("кок"), TCorrectionOwner::Position, TCase::Genitive, W("кока камбуза"), {});
  ExpectForms(CorrectedPositionForms(W("кок"), c),
              Forms({"кок", "кока камбуза", "коку", "кока камбуза", "коком камбуза", "коке"}));
  // Words added after the title say nothing of its stem.
  c.Set(W("юнга"), TCorrectionOwner::Position, TCase::Dative, W("юнге судна"), {});
  ExpectForms(CorrectedPositionForms(W("юнга"), c),
              Forms({"юнга", "юнги", "юнге судна", "юнгу", "юнгой", "юнге судна"}));
  // A form equal to the rules' removes the correction.
  c.Set(W("Дубок"), TCorrectionOwner::Man, TCase::Accusative, W("Дубока"), W("Дубока"));
  EXPECT_EQ(U(CorrectedNameForms(W("Дубок"), TNamePart::Surname, false, c)[2]), "Дубоку");
}

// What the clerk typed for one case is carried to another only where it
// tells that case's form; elsewhere the rule's form stays.
TEST(Corrections, ACorrectionNeverDamagesAnotherCase) {
  TCorrections c;
  // A foreign surname the rules leave undeclined, typed in the genitive: its
  // class (a hard consonant) gives the other cases.
  c.Set(W("Кёних"), TCorrectionOwner::Man, TCase::Genitive, W("Кёниха"), W("Кёних"));
  ExpectForms(CorrectedNameForms(W("Кёних"), TNamePart::Surname, false, c),
              Forms({"Кёних", "Кёниха", "Кёниху", "Кёниха", "Кёнихом", "Кёнихе"}));
  // Only the ending of one case changed: the others keep the rule's forms.
  c.Set(W("Ковалец"), TCorrectionOwner::Man, TCase::Instrumental, W("Ковалецом"), W("Ковалецем"));
  ExpectForms(CorrectedNameForms(W("Ковалец"), TNamePart::Surname, false, c),
              Forms({"Ковалец", "Ковалеца", "Ковалецу", "Ковалеца", "Ковалецом", "Ковалеце"}));
  // The rules took an adjective for a noun (Хвостовскаи): the accusative
  // typed by hand shows the adjective, whose forms the other cases take.
  const auto nounReading = Forms(
      {"Хвостовская", "Хвостовскаи", "Хвостовскае", "Хвостовскаю", "Хвостовскаей", "Хвостовскае"});
  c.Set(W("Хвостовская"), TCorrectionOwner::Woman, TCase::Accusative, W("Хвостовскую"),
        nounReading[3]);
  std::array<std::string, 6> carried;
  for (TCase k : AllCases)
    carried[size_t(k)] = c.FormOf(W("Хвостовская"), TCorrectionOwner::Woman, k, nounReading)
                             .value_or(nounReading[size_t(k)]);
  ExpectForms(carried, Forms({"Хвостовская", "Хвостовской", "Хвостовской", "Хвостовскую",
                              "Хвостовской", "Хвостовской"}));
}

TEST(Corrections, TextRoundTripAndFile) {
  TCorrections c;
  c.Set(W("Дубок"), TCorrectionOwner::Man, TCase::Accusative, W("Дубка"), {});
  c.Set(W("кок"), TCorrectionOwner::Position, TCase::Prepositional, W("коке судна"), {});
  const std::string text = c.Text();
  EXPECT_NE(text.find(W("Дубок\tм\tв\tДубка\r\n")), std::string::npos);
  EXPECT_NE(text.find(W("кок\tд\tп\tкоке судна\r\n")), std::string::npos);
  // Lines that do not read are skipped, the others kept.
  const TCorrections read = TCorrections::FromText(
      text + W("мусор\r\nИванов\tх\tв\tИванова\r\nИванов\tм\tи\tИванова\r\nИванов\tм\tв\t\r\n"));
  EXPECT_EQ(read.Text(), text);

  test::TTempDir dir;
  const auto file = dir / std::string(CorrectionsFileName);
  EXPECT_TRUE(LoadCorrections(file).Empty());  // no file yet
  ASSERT_TRUE(SaveCorrections(file, c));
  EXPECT_EQ(test::ReadBytes(file), text);
  EXPECT_EQ(LoadCorrections(file).Text(), text);
  EXPECT_FALSE(SaveCorrections(dir / "missing" / "x.txt", c));
}

TEST(Corrections, ACompiledDocumentUsesThem) {
  TReportData data;
  data.Worker.Nominative = {W("Дубок"), W("Иван"), W("Ильич")};
  data.Worker.Position = W("кок");
  data.Corrections.Set(W("Дубок"), TCorrectionOwner::Man, TCase::Genitive, W("Дубка"), {});
  data.Corrections.Set(W("кок"), TCorrectionOwner::Position, TCase::Dative, W("коку судна"), {});
  EXPECT_EQ(AssembleReport("GENIDENT_HERE|DATSIDENT_HERE|DWORKPLACE_HERE", false, 4, data,
                           TStringMatrix(6, 1), 0),
            EncodeRtfText(W("Дубка Ивана Ильича|Дубку И.И.|коку судна")));
}

}  // namespace
}  // namespace kadrotch
