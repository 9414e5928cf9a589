// A staff list brought into a season: new people added with their forms,
// known ones (by personnel number, else by name) updated field by field, and
// a second import of the same list changing nothing.
#include "staff/StaffImport.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace kadrotch {
namespace {

using test::U;
using test::W;

TStaffPerson Person(int line, const char* surname, const char* first, const char* patronymic,
                    const char* number, const char* position, std::optional<int> sex) {
  TStaffPerson p;
  p.Line = line;
  p.Name = {W(surname), W(first), W(patronymic)};
  p.PersonnelNumber = number;
  p.Position = W(position);
  p.Department = W("Отдел кадров");
  p.Sex = sex;
  return p;
}

TEST(StaffImport, AddsNewPeopleWithTheirFormsAndUpdatesKnownOnes) {
  TSeason season;
  season.Organisation = W("ООО «Ромашка»");
  TSeasonEmployee known;  // typed in before, without a personnel number
  known.Person.Nominative = {W("Петрова"), W("Анна"), W("Сергеевна")};
  known.Person.Position = W("бухгалтер");
  known.Scheduled = TDate{2027, 3, 10};
  season.Employees.push_back(known);

  std::vector<TStaffPerson> list = {
      Person(4, "Иванов", "Иван", "Иванович", "1001", "инженер", 0),
      Person(5, "ПЕТРОВА", "анна", "Сергеевна", "1002", "главный бухгалтер", 1),
      Person(6, "Ким", "Ли", "", "1003", "кладовщик", std::nullopt),
  };
  list[0].Born = TDate{1980, 3, 12};
  list[0].Hired = TDate{2010, 2, 1};
  const TStaffImport first = ImportStaff(season, list, {});
  ASSERT_EQ(first.Season.Employees.size(), 3u);
  ASSERT_EQ(first.Items.size(), 3u);
  EXPECT_EQ(first.Items[0].Action, TStaffAction::Add);
  EXPECT_EQ(first.Items[1].Action, TStaffAction::Update);
  EXPECT_EQ(first.Items[1].Employee, 0u);
  EXPECT_EQ(first.Items[2].Action, TStaffAction::Add);
  EXPECT_TRUE(first.Items[2].SexUnknown);

  const TSeasonEmployee& ivanov = first.Season.Employees[1];
  EXPECT_EQ(U(ivanov.Person.Accusative.Surname), "Иванова");
  EXPECT_EQ(U(ivanov.Person.Accusative.Patronymic), "Ивановича");
  EXPECT_EQ(U(ivanov.Person.ReportName), "Иванов И.И.");
  EXPECT_EQ(U(ivanov.Person.PositionAccusative), "инженера");
  EXPECT_EQ(ivanov.Person.PersonnelNumber, "1001");
  EXPECT_TRUE(ivanov.SexKnown);
  EXPECT_EQ(ivanov.BirthYear, 1980);
  EXPECT_EQ(ivanov.Appointed, (TDate{2010, 2, 1}));

  // The known person keeps her season data and takes what the list says.
  const TSeasonEmployee& petrova = first.Season.Employees[0];
  EXPECT_EQ(petrova.Scheduled, (TDate{2027, 3, 10}));
  EXPECT_EQ(petrova.Person.PersonnelNumber, "1002");
  EXPECT_EQ(U(petrova.Person.Position), "главный бухгалтер");
  EXPECT_EQ(U(petrova.Person.Accusative.Surname), "Петрову");
  EXPECT_EQ(petrova.Person.Sex, 1);
  std::string changes;
  for (const std::string& c : first.Items[1].Changes) changes += U(c) + "\n";
  EXPECT_NE(changes.find("Должность: было «бухгалтер», стало «главный бухгалтер»"),
            std::string::npos)
      << changes;
  EXPECT_NE(changes.find("Табельный номер: было «», стало «1002»"), std::string::npos) << changes;

  // The same list again changes nothing and adds nobody.
  const TStaffImport again = ImportStaff(first.Season, list, {});
  EXPECT_EQ(again.Season, first.Season);
  for (const TStaffImportItem& item : again.Items)
    EXPECT_EQ(item.Action, TStaffAction::Unchanged) << U(item.Name);

  // Matched by number: a new surname and department are updates, not a new person.
  std::vector<TStaffPerson> changed = {
      Person(2, "Иванов", "Иван", "Иванович", "1001", "ведущий инженер", 0),
      Person(3, "Сидорова", "Анна", "Сергеевна", "1002", "главный бухгалтер", 1),
      // A namesake with another number is someone else.
      Person(4, "Иванов", "Иван", "Иванович", "2001", "водитель", 0),
      // The same person twice in one list comes in once.
      Person(5, "Орлов", "Олег", "Ильич", "", "юрист", 0),
      Person(6, "Орлов", "Олег", "Ильич", "", "юрист", 0),
  };
  const TStaffImport second = ImportStaff(first.Season, changed, {});
  ASSERT_EQ(second.Season.Employees.size(), 5u);
  EXPECT_EQ(second.Items[0].Action, TStaffAction::Update);
  EXPECT_EQ(U(second.Season.Employees[1].Person.PositionAccusative), "ведущего инженера");
  EXPECT_EQ(second.Items[1].Employee, 0u);
  EXPECT_EQ(U(second.Season.Employees[0].Person.Nominative.Surname), "Сидорова");
  EXPECT_EQ(U(second.Season.Employees[0].Person.Accusative.Surname), "Сидорову");
  EXPECT_EQ(second.Items[2].Action, TStaffAction::Add);
  EXPECT_EQ(second.Items[3].Action, TStaffAction::Add);
  EXPECT_EQ(second.Items[4].Action, TStaffAction::Unchanged);
  EXPECT_EQ(second.Items[4].Employee, second.Items[3].Employee);
}

}  // namespace
}  // namespace kadrotch
