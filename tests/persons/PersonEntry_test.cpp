#include "persons/PersonEntry.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace kadrotch {
namespace {

using test::U;
using test::W;

TEST(PersonEntry, AccusativeNameFollowsTheChosenSexCapitalised) {
  struct Case {
    const char* typed;
    int sex;
    const char* proposed;
  } cases[] = {
      {"Иванов", 0, "Иванова"},   {"иванов", 0, "Иванова"}, {"Иванова", 1, "Иванову"},
      {"Мария", 1, "Марию"},      {"Пётр", 0, "Пётр"},      {"иван петрович", 0, "Ивана Петровича"},
      {"Иванов  ", 0, "Иванова"},  // trailing blanks go, the ending still matches
  };
  for (const Case& c : cases)
    EXPECT_EQ(U(ProposedAccusativeName(W(c.typed), c.sex).value_or("?")), c.proposed) << c.typed;
  EXPECT_EQ(ProposedAccusativeName(W("Иванов"), -1), std::nullopt);
}

TEST(PersonEntry, PositionAccusativeKeepsLetterCase) {
  EXPECT_EQ(U(ProposedPositionAccusative(W("главный инженер"))), "главного инженера");
  EXPECT_EQ(U(ProposedPositionAccusative(W("Бухгалтер "))), "Бухгалтера");
}

TEST(PersonEntry, ReportNameIsCapitalisedSurnameAndInitials) {
  EXPECT_EQ(U(ReportNameFor(W("иванов"), W("Иван"), W("Петрович"))), "Иванов И.П.");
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
  EXPECT_EQ(FirstEmptyText(texts), ptReportName);  // WEdit0 comes before WEdit4
  texts[ptReportName] = "   ";
  EXPECT_EQ(FirstEmptyText(texts), ptPositionAccusative);
}

TEST(PersonEntry, ConfirmedRecordIsStrippedWithShortName) {
  TPersonFileData entry;
  entry.JobGroup = 2;
  entry.Sex = 1;
  const char* texts[] = {"Иванова  ", "мария", "Петровна",       "Иванову", "Марию", "Петровну",
                         "12 ",       "   ",   " Иванова М.П. ", "инженер", "Отдел", "инженера"};
  for (int i = 0; i < PersonTextCount; ++i) entry.Texts[size_t(i)] = W(texts[i]);
  const TIdentFile ident = IdentFromEntry(entry);
  EXPECT_EQ(U(ident.Nominative.Surname), "Иванова");
  EXPECT_EQ(U(ident.ShortName), "Иванова м.П.");  // initials as typed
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

}  // namespace
}  // namespace kadrotch
