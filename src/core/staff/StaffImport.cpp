/*
 * Merges the people of a parsed staff list into a copy of a season and records what was done to
 * each one. ImportStaff finds each person with Match, then either changes the existing employee
 * through Update or builds a new one. Both routes go through SetName and SetPosition, so the
 * accusative forms and the report name are rebuilt with the clerk's corrections. Matching runs
 * against the copy being built, so a later line can match an employee an earlier line added or
 * changed.
 */
#include "staff/StaffImport.h"

#include <optional>

#include "period/DateText.h"
#include "persons/PersonEntry.h"
#include "russian/Cp1251.h"
#include "russian/CyrillicText.h"

namespace kadrotch {

namespace {

// The accusative comes from the proposed forms; when none can be proposed the form is left empty
// rather than copied from the nominative.
std::string Accusative(TPersonText field, const std::string& nominative, int sex,
                       const TCorrections& corrections) {
  const auto forms = ProposedForms(field, nominative, sex, corrections);
  return forms ? (*forms)[static_cast<std::size_t>(TCase::Accusative)] : std::string();
}

// The names and their forms for the sex; the rest of the record kept.
void SetName(TSeasonEmployee& e, const TIdent& name, const TCorrections& corrections) {
  TPersonFileData entry = EntryFromIdent(e.Person);
  auto& t = entry.Texts;
  t[ptSurname] = name.Surname;
  t[ptFirstName] = name.FirstName;
  t[ptPatronymic] = name.Patronymic;
  // An unknown sex is passed as -1, not as the stored default 0, which would read as a man.
  const int sex = e.SexKnown ? e.Person.Sex : -1;
  t[ptSurnameAcc] = Accusative(ptSurname, name.Surname, sex, corrections);
  t[ptFirstNameAcc] = Accusative(ptFirstName, name.FirstName, sex, corrections);
  t[ptPatronymicAcc] = Accusative(ptPatronymic, name.Patronymic, sex, corrections);
  t[ptReportName] = ReportNameFor(name.Surname, name.FirstName, name.Patronymic);
  e.Person = IdentFromEntry(entry);
}

void SetPosition(TSeasonEmployee& e, const std::string& position, const TCorrections& corrections) {
  e.Person.Position = position;
  // Positions are declined with sex 0, whatever the employee's sex.
  e.Person.PositionAccusative = Accusative(ptPosition, position, 0, corrections);
}

std::string Quoted(std::string_view text) {
  return std::string("«"_cp).append(text).append("»"_cp);
}

std::string DateOr(const std::optional<TDate>& date) {
  return date ? DateToText(*date, '.') : std::string();
}

std::string Change(std::string_view field, std::string_view before, std::string_view after) {
  return std::string(field).append(": было "_cp) + Quoted(before) + std::string(", стало "_cp) +
         Quoted(after);
}

std::string_view SexWord(int sex) { return sex == 1 ? "женский"_cp : "мужской"_cp; }

// A personnel-number match wins anywhere in the season. Otherwise a name matches only when at
// least one side has no number. So a listed person whose number is not in the season, and whose
// namesake there has a different number, is added as new.
std::optional<std::size_t> Match(const TSeason& season, const TStaffPerson& p) {
  if (!p.PersonnelNumber.empty())
    for (std::size_t i = 0; i < season.Employees.size(); ++i)
      if (season.Employees[i].Person.PersonnelNumber == p.PersonnelNumber) return i;
  // By name only where the personnel numbers cannot tell two namesakes apart.
  const std::string key = NameKey(p.Name);
  for (std::size_t i = 0; i < season.Employees.size(); ++i) {
    const TIdentFile& e = season.Employees[i].Person;
    if (NameKey(e.Nominative) == key && (e.PersonnelNumber.empty() || p.PersonnelNumber.empty()))
      return i;
  }
  return std::nullopt;
}

// The fields the list gives that differ, changed; what they said before, listed.
std::vector<std::string> Update(TSeasonEmployee& e, const TStaffPerson& p,
                                const TCorrections& corrections) {
  std::vector<std::string> changes;
  bool rename = false;
  // A sex the list does not give changes nothing. A first or different one is recorded and makes
  // the names be declined again.
  if (p.Sex && (!e.SexKnown || e.Person.Sex != *p.Sex)) {
    changes.push_back(e.SexKnown ? Change("Пол"_cp, SexWord(e.Person.Sex), SexWord(*p.Sex))
                                 : std::string("Пол: "_cp).append(SexWord(*p.Sex)));
    e.Person.Sex = static_cast<std::uint8_t>(*p.Sex);
    e.SexKnown = true;
    rename = true;
  }
  // A name that differs in letter case only keeps the season's spelling.
  if (NameKey(e.Person.Nominative) != NameKey(p.Name)) {
    changes.push_back(Change("ФИО"_cp, FullNameOf(e.Person.Nominative), FullNameOf(p.Name)));
    rename = true;
  }
  // When only the sex changed, the keys are equal and the season's own spelling is declined again;
  // when the name differs, the list's name replaces it.
  if (rename)
    SetName(
        e, rename && NameKey(e.Person.Nominative) == NameKey(p.Name) ? e.Person.Nominative : p.Name,
        corrections);
  // Empty list fields never clear a value the season holds. Each differing value is listed before
  // it is overwritten, so the change text shows the old value.
  if (!p.PersonnelNumber.empty() && e.Person.PersonnelNumber != p.PersonnelNumber) {
    changes.push_back(Change("Табельный номер"_cp, e.Person.PersonnelNumber, p.PersonnelNumber));
    e.Person.PersonnelNumber = p.PersonnelNumber;
  }
  if (!p.Department.empty() && e.Person.DepartmentName != p.Department) {
    changes.push_back(Change("Подразделение"_cp, e.Person.DepartmentName, p.Department));
    e.Person.DepartmentName = p.Department;
  }
  if (!p.Position.empty() && e.Person.Position != p.Position) {
    changes.push_back(Change("Должность"_cp, e.Person.Position, p.Position));
    SetPosition(e, p.Position, corrections);
  }
  // A stored birth year of 0 shows as empty in the change text; only the year of the list's birth
  // date is kept.
  if (p.Born && e.BirthYear != p.Born->Year) {
    changes.push_back(Change("Год рождения"_cp, e.BirthYear ? std::to_string(e.BirthYear) : "",
                             std::to_string(p.Born->Year)));
    e.BirthYear = p.Born->Year;
  }
  // The optionals are compared as a whole, so a hire date where the season has none also counts as
  // a change, with its old value shown empty.
  if (p.Hired && e.Appointed != p.Hired) {
    changes.push_back(Change("Дата приёма"_cp, DateOr(e.Appointed), DateOr(p.Hired)));
    e.Appointed = p.Hired;
  }
  return changes;
}

}  // namespace

std::string FullNameOf(const TIdent& name) {
  std::string full = name.Surname;
  for (const std::string* part : {&name.FirstName, &name.Patronymic})
    if (!part->empty()) full += " " + *part;
  return full;
}

// The parts are joined with '|' so that letters split differently between surname, first name and
// patronymic give different keys. Afterwards every byte equal to Ё's Windows-1251 byte becomes
// Е's, so the two letters compare alike.
std::string NameKey(const TIdent& name) {
  std::string key = RusCompareKey(name.Surname) + "|" + RusCompareKey(name.FirstName) + "|" +
                    RusCompareKey(name.Patronymic);
  for (char& c : key)
    if (c == "Ё"_cp[0]) c = "Е"_cp[0];
  return key;
}

TStaffImport ImportStaff(const TSeason& season, const std::vector<TStaffPerson>& people,
                         const TCorrections& corrections) {
  // The work happens on a copy of the season; the caller's season stays as it was unless the
  // caller takes result.Season.
  TStaffImport result{season, {}};
  TSeason& s = result.Season;
  for (const TStaffPerson& p : people) {
    TStaffImportItem item;
    item.Line = p.Line;
    item.Name = FullNameOf(p.Name);
    // Match searches s, so a duplicate later in the list updates the employee an earlier line
    // added instead of adding it again; both items then hold the same Employee index.
    if (const auto found = Match(s, p)) {
      item.Employee = *found;
      item.Changes = Update(s.Employees[*found], p, corrections);
      item.Action = item.Changes.empty() ? TStaffAction::Unchanged : TStaffAction::Update;
      // Read after Update, so it reflects a sex the list has just supplied.
      item.SexUnknown = !s.Employees[*found].SexKnown;
    } else {
      TSeasonEmployee e;
      if (p.Sex) {
        e.Person.Sex = static_cast<std::uint8_t>(*p.Sex);
        e.SexKnown = true;
      }
      // Sex is set before SetName so the new name is declined for it.
      SetName(e, p.Name, corrections);
      e.Person.PersonnelNumber = p.PersonnelNumber;
      e.Person.DepartmentName = p.Department;
      SetPosition(e, p.Position, corrections);
      if (p.Born) e.BirthYear = p.Born->Year;
      e.Appointed = p.Hired;
      item.Action = TStaffAction::Add;
      // The index is taken before the push, so it is the new employee's position at the end of the
      // season.
      item.Employee = s.Employees.size();
      item.SexUnknown = !e.SexKnown;
      s.Employees.push_back(std::move(e));
    }
    result.Items.push_back(std::move(item));
  }
  return result;
}

}  // namespace kadrotch
