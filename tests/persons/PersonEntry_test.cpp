/*
 * Tests the plain functions behind the person dialog without widgets: accusative and case
 * proposals, and TAccusativeProposals, which is Reset once with the starting texts and sex and
 * whose Update returns the field changes the caller applies. It also covers report names, the
 * auto-fill and status decision on entering a field, accusative partners, the first empty text,
 * the conversion between entry and stored record, proposed file names, the sex told by a
 * patronymic and remembered hand-made case forms.
 */
#include "persons/PersonEntry.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace kadrotch {
namespace {

using test::U;
using test::W;

// Proposals capitalise the input, drop trailing blanks and decline by both field and sex. For
// example, "Ковальчук" becomes "Ковальчука" for a man but stays as it is for a woman.
TEST(PersonEntry, AccusativeNameFollowsTheFieldAndTheChosenSexCapitalised) {
  struct Case {
    TPersonText field;
    const char* typed;
    int sex;
    const char* proposed;
  } cases[] = {
      {ptSurname, "Иванов", 0, "Иванова"},
      {ptSurname, "иванов", 0, "Иванова"},
      {ptSurname, "Иванова", 1, "Иванову"},
      {ptFirstName, "Мария", 1, "Марию"},
      {ptFirstName, "Пётр", 0, "Петра"},
      {ptFirstName, "иван петрович", 0, "Ивана Петровича"},
      {ptSurname, "Иванов  ", 0, "Иванова"},  // trailing blanks go, the ending still matches
      // the same ending declines by the field: a first name or an adjectival surname
      {ptFirstName, "Георгий", 0, "Георгия"},
      {ptSurname, "Долгий", 0, "Долгого"},
      {ptSurname, "Ковальчук", 0, "Ковальчука"},
      {ptSurname, "Ковальчук", 1, "Ковальчук"},
      {ptPatronymic, "Ильич", 0, "Ильича"},
      {ptPatronymic, "Ильинична", 1, "Ильиничну"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(U(ProposedAccusativeName(c.field, W(c.typed), c.sex).value_or("?")), c.proposed)
        << c.typed;
  // With no sex chosen (-1), or for a field that is not a name such as the position, there is no
  // proposal.
  EXPECT_EQ(ProposedAccusativeName(ptSurname, W("Иванов"), -1), std::nullopt);
  EXPECT_EQ(ProposedAccusativeName(ptPosition, W("Иванов"), 0), std::nullopt);
}

TEST(PersonEntry, ProposalsFollowNameAndSexButNeverOverwriteTypedText) {
  TPersonTexts texts;
  TAccusativeProposals proposals;
  proposals.Reset(texts, 0);
  auto apply = [&](int sex) {
    // Applies every change Update returns, as the dialog does with its fields.
    for (const auto& change : proposals.Update(texts, sex)) texts[change.Field] = change.Text;
  };
  texts[ptSurname] = W("Смирнова");
  texts[ptFirstName] = W("Ольга");
  texts[ptPatronymic] = W("Викторовна");
  texts[ptPosition] = W("ведущий бухгалтер");
  // Only the surname is declined from its ending here: "Смирнова" gives "Смирнову" although sex 0
  // is chosen.
  apply(0);  // typed while "Мужчина" is chosen
  EXPECT_EQ(U(texts[ptSurnameAcc]), "Смирнову");
  EXPECT_EQ(U(texts[ptPositionAccusative]), "ведущего бухгалтера");

  texts[ptSurname] = W("Белая");
  apply(0);
  EXPECT_EQ(U(texts[ptFirstNameAcc]), "Ольгу");
  // Switching the sex re-proposes the accusatives that still hold proposals, so "Белая" now gives
  // "Белую".
  apply(1);  // then "Женщина"
  EXPECT_EQ(U(texts[ptSurnameAcc]), "Белую");
  EXPECT_EQ(U(texts[ptFirstNameAcc]), "Ольгу");
  EXPECT_EQ(U(texts[ptPatronymicAcc]), "Викторовну");

  // The hand-typed "Олю" no longer equals any proposal. It survives changes of name and sex, and
  // Follows reports it as not following.
  texts[ptFirstNameAcc] = W("Олю");  // typed by hand
  texts[ptFirstName] = W("Оля");
  apply(0);
  apply(1);
  EXPECT_EQ(U(texts[ptFirstNameAcc]), "Олю");
  EXPECT_FALSE(proposals.Follows(ptFirstNameAcc, texts[ptFirstNameAcc]));
  EXPECT_TRUE(proposals.Follows(ptSurnameAcc, texts[ptSurnameAcc]));

  // An emptied accusative counts as following again, so the next Update fills it.
  texts[ptFirstNameAcc].clear();  // emptied: proposals come back
  texts[ptFirstName] = W("Анна");
  apply(1);
  EXPECT_EQ(U(texts[ptFirstNameAcc]), "Анну");
}

TEST(PersonEntry, ShownRecordKeepsItsAccusativesAndFollowsOnlyWhereTheyAreProposals) {
  TPersonTexts texts;
  texts[ptSurname] = W("Петров");
  texts[ptSurnameAcc] = W("Петрова");  // what the rules propose
  texts[ptFirstName] = W("Лев");
  texts[ptFirstNameAcc] = W("Лева");  // stored by hand: kept
  TAccusativeProposals proposals;
  // Reset on a stored record treats an accusative as a proposal only when it equals what the rules
  // give for that name and sex.
  proposals.Reset(texts, 0);
  texts[ptSurname] = W("Петровский");
  texts[ptFirstName] = W("Леон");
  for (const auto& change : proposals.Update(texts, 0)) texts[change.Field] = change.Text;
  EXPECT_EQ(U(texts[ptSurnameAcc]), "Петровского");
  EXPECT_EQ(U(texts[ptFirstNameAcc]), "Лева");
}

TEST(PersonEntry, PositionAccusativeKeepsLetterCase) {
  EXPECT_EQ(U(ProposedPositionAccusative(W("главный инженер"))), "главного инженера");
  // Position proposals keep the letter case as typed and drop trailing blanks.
  EXPECT_EQ(U(ProposedPositionAccusative(W("Бухгалтер "))), "Бухгалтера");
}

TEST(PersonEntry, ReportNameIsCapitalisedSurnameAndInitials) {
  EXPECT_EQ(U(ReportNameFor(W("иванов"), W("Иван"), W("Петрович"))), "Иванов И.П.");
  // Missing first name and patronymic leave the surname and one blank. Leading blanks of a name
  // are skipped, and its initial is not capitalised.
  EXPECT_EQ(U(ReportNameFor(W("Иванов"), "", "")), "Иванов ");
  EXPECT_EQ(U(ReportNameFor("", W("  иван"), "")), " и.");
}

TEST(PersonEntry, AutoFillStopsOnlyForANominativeFieldWithAFilledPartner) {
  struct Case {
    TPersonText field;
    const char* partner;
    bool autoFill;
    const char* status;
  } cases[] = {
      {ptSurname, "", true, "Редактирование -> Автозаполнение"},
      {ptSurname, "Петрова", false, "Редактирование"},
      {ptPosition, "", true, "Редактирование -> Автозаполнение"},
      {ptPosition, " ", false, "Редактирование"},  // a blank is text made by hand
      {ptSurnameAcc, "Петрова", true, "Редактирование"},
      {ptReportName, "", true, "Редактирование"},
      {ptDepartmentName, "x", true, "Редактирование"},
  };
  for (const Case& c : cases) {
    const bool autoFill = AutoFillOnEnter(c.field, W(c.partner));
    EXPECT_EQ(autoFill, c.autoFill) << int(c.field);
    EXPECT_EQ(U(EnterStatusText(c.field, autoFill)), c.status) << int(c.field);
  }
}

TEST(PersonEntry, PartnersAndNameFields) {
  EXPECT_EQ(AccusativePartner(ptSurname), ptSurnameAcc);
  EXPECT_EQ(AccusativePartner(ptFirstName), ptFirstNameAcc);
  EXPECT_EQ(AccusativePartner(ptPatronymic), ptPatronymicAcc);
  EXPECT_EQ(AccusativePartner(ptPosition), ptPositionAccusative);
  int names = 0;
  for (int f = 0; f < PersonTextCount; ++f) {
    if (f != ptSurname && f != ptFirstName && f != ptPatronymic && f != ptPosition) {
      EXPECT_EQ(AccusativePartner(TPersonText(f)), std::nullopt) << f;
    }
    names += IsNameField(TPersonText(f));
  }
  // Seven of the twelve fields count as names, the report name among them, but the position does
  // not.
  EXPECT_EQ(names, 7);
  EXPECT_FALSE(IsNameField(ptPosition));
  EXPECT_TRUE(IsNameField(ptReportName));
}

TEST(PersonEntry, FirstEmptyTextInFileOrderBlanksCountAsFilled) {
  TPersonTexts texts;
  texts.fill("x");
  EXPECT_EQ(FirstEmptyText(texts), std::nullopt);
  texts[ptPositionAccusative] = "";
  texts[ptReportName] = "";
  // Report name (WEdit0) comes before the position accusative in file order, and a field of blanks
  // counts as filled.
  EXPECT_EQ(FirstEmptyText(texts), ptReportName);  // WEdit0 comes before WEdit4
  texts[ptReportName] = "   ";
  EXPECT_EQ(FirstEmptyText(texts), ptPositionAccusative);
}

TEST(PersonEntry, ConfirmedRecordIsStrippedWithShortName) {
  TPersonFileData entry;
  entry.JobGroup = 2;
  entry.Sex = 1;
  // Texts carry trailing blanks, a field of blanks, a padded report name and a lower-case first
  // name.
  const char* texts[] = {"Иванова  ", "мария", "Петровна",       "Иванову", "Марию", "Петровну",
                         "12 ",       "   ",   " Иванова М.П. ", "инженер", "Отдел", "инженера"};
  for (int i = 0; i < PersonTextCount; ++i) entry.Texts[size_t(i)] = W(texts[i]);
  const TIdentFile ident = IdentFromEntry(entry);
  EXPECT_EQ(U(ident.Nominative.Surname), "Иванова");
  // The short name is built from the first letters as typed, so "мария" gives "м.".
  EXPECT_EQ(U(ident.ShortName), "Иванова м.П.");  // initials as typed
  // Only trailing blanks are cut, so the report name keeps its leading blank.
  EXPECT_EQ(U(ident.ReportName), " Иванова М.П.");
  EXPECT_EQ(ident.DepartmentCode, "12");
  EXPECT_EQ(ident.PersonnelNumber, "");  // a field of blanks is stored empty
  EXPECT_EQ(U(ident.PositionAccusative), "инженера");
  EXPECT_EQ(ident.JobGroup, 2);
  EXPECT_EQ(ident.Sex, 1);

  // Showing the record and confirming it again changes nothing.
  EXPECT_EQ(IdentFromEntry(EntryFromIdent(ident)), ident);
  const TPersonFileData shown = EntryFromIdent(ident);
  EXPECT_EQ(U(shown.Texts[ptDepartmentName]), "Отдел");
  EXPECT_EQ(U(shown.Texts[ptFirstNameAcc]), "Марию");
}

TEST(PersonEntry, ProposedFileNameIsTheSurnameAsAPlainName) {
  struct Case {
    const char* surname;
    const char* name;
  } cases[] = {{"Иванов  ", "Иванов"},
               {"  Иванов", "  Иванов"},
               {"../Иванов", "..Иванов"},
               {"a/b\\c:d", "abcd"},
               {"..", ""},
               {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(U(ProposedPersonFileName(W(c.surname))), c.name);
}

// The ending of a patronymic tells the sex; a contradiction with the chosen
// sex is what the person dialog warns about.
TEST(PersonEntry, APatronymicsEndingTellsTheSex) {
  struct Case {
    const char* patronymic;
    std::optional<int> sex;
  } cases[] = {
      {"Петрович", 0},
      {"Сергеевич", 0},
      {"Ильич", 0},
      {"КУЗЬМИЧ  ", 0},
      {"Петровна", 1},
      {"Сергеевна", 1},
      {"Кузьминична", 1},
      {"Ильинична", 1},
      {"никитична", 1},
      {"Оглы", {}},
      {"", {}},
      {"Ич", 0},
      {"Петровнa", {}},  // a Latin "a" at the end is not the
                         // ending
      // The Turkic word after the father's name, apart or together.
      {"Гусейн оглы", 0},
      {"Алиоглы", 0},
      {"Нурлан улы", 0},
      {"Алиевна кызы", 1},
      {"Гасан гызы", 1},
      {"Мамедкызы", 1},
      {"КЫЗЫ", {}},
      {"Шаих", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(SexOfPatronymic(W(c.patronymic)), c.sex) << c.patronymic;
  // A contradiction needs both a decided patronymic and a chosen sex that differs. An undecided
  // patronymic or sex -1 never contradicts.
  EXPECT_TRUE(PatronymicContradictsSex(W("Петрович"), 1));
  EXPECT_TRUE(PatronymicContradictsSex(W("Петровна"), 0));
  EXPECT_FALSE(PatronymicContradictsSex(W("Петрович"), 0));
  EXPECT_TRUE(PatronymicContradictsSex(W("Гусейн оглы"), 1));
  EXPECT_FALSE(PatronymicContradictsSex(W("Оглы"), 1));
  EXPECT_FALSE(PatronymicContradictsSex(W("Шаих"), 1));
  EXPECT_FALSE(PatronymicContradictsSex(W("Петрович"), -1));  // no sex chosen
}

// The table of cases: proposals with the corrections, forms that follow them,
// and the hand-made forms remembered by the nominative and sex.
TEST(PersonEntry, HandMadeCaseFormsAreRememberedAndProposedByNameSexAndPosition) {
  auto at = [](TCase c) { return static_cast<std::size_t>(c); };
  TCorrections corrections;
  // ProposedForms gives all six case forms, and its accusative equals ProposedAccusativeName. It
  // returns nothing for sex -1 or a field that is not declined.
  const TCaseForms rules = *ProposedForms(ptSurname, W("дубок"), 0, corrections);
  EXPECT_EQ(U(rules[at(TCase::Genitive)]), "Дубока");
  EXPECT_EQ(rules[at(TCase::Accusative)], *ProposedAccusativeName(ptSurname, W("дубок"), 0));
  EXPECT_FALSE(ProposedForms(ptSurname, W("Дубок"), -1, corrections));
  EXPECT_FALSE(ProposedForms(ptReportName, W("Дубок"), 0, corrections));

  // Forms as proposed change nothing; a typed one is remembered.
  TCaseForms shown = rules;
  // Forms equal to the proposal are not stored, and RememberHandForms returns false.
  EXPECT_FALSE(RememberHandForms(corrections, ptSurname, W("Дубок"), 0, shown));
  EXPECT_TRUE(corrections.Empty());
  shown[at(TCase::Genitive)] = W("Дубка");
  // The nominative is matched without its trailing blank. The single typed genitive then yields
  // the dative and accusative of the same stem.
  EXPECT_TRUE(RememberHandForms(corrections, ptSurname, W("Дубок "), 0, shown));
  const TCaseForms man = *ProposedForms(ptSurname, W("Дубок"), 0, corrections);
  EXPECT_EQ(U(man[at(TCase::Genitive)]), "Дубка");
  EXPECT_EQ(U(man[at(TCase::Dative)]), "Дубку");
  EXPECT_EQ(U(man[at(TCase::Accusative)]), "Дубка");
  // A woman of that surname keeps the rules.
  EXPECT_EQ(*ProposedForms(ptSurname, W("Дубок"), 1, corrections),
            *ProposedForms(ptSurname, W("Дубок"), 1, TCorrections()));
  // The accusative proposals of the dialog use the corrections too.
  TPersonTexts texts;
  texts[ptSurname] = W("Дубок");
  TAccusativeProposals proposals;
  // Passing the corrections to Reset and Update makes the dialog's accusative proposal the
  // corrected one.
  proposals.Reset(texts, 0, corrections);
  const auto changes = proposals.Update(texts, 0, corrections);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(U(changes[0].Text), "Дубка");

  // A position's correction holds for either sex; put back, it is forgotten.
  TCaseForms position = *ProposedForms(ptPosition, W("технолог"), 0, corrections);
  position[at(TCase::Instrumental)] = W("технологом цеха");
  // Remembered for a woman but proposed for a man, so position corrections ignore the sex.
  EXPECT_TRUE(RememberHandForms(corrections, ptPosition, W("технолог"), 1, position));
  EXPECT_EQ(U((*ProposedForms(ptPosition, W("технолог"), 0, corrections))[at(TCase::Instrumental)]),
            "технологом цеха");
  position[at(TCase::Instrumental)] = W("технологом");
  // Setting the form back to the rule's form still counts as a change and removes the correction.
  EXPECT_TRUE(RememberHandForms(corrections, ptPosition, W("технолог"), 0, position));
  EXPECT_EQ(U((*ProposedForms(ptPosition, W("технолог"), 0, corrections))[at(TCase::Instrumental)]),
            "технологом");
}

TEST(PersonEntry, ShownFormsFollowTheProposalUnlessTypedByHand) {
  const TCaseForms previous = {"a", "b", "c", "d", "e", "f"};
  const TCaseForms next = {"A", "B", "C", "D", "E", "F"};
  const TCaseForms shown = {"a", "typed", "", "d", "other", "f"};
  // For each case, a shown form equal to the previous proposal or empty takes the next proposal,
  // and any other shown form is kept.
  EXPECT_EQ(FollowedForms(shown, previous, next),
            (TCaseForms{"A", "typed", "C", "D", "other", "F"}));
}

}  // namespace
}  // namespace kadrotch
