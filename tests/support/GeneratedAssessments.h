// Assessments made up in numbers for batch tests and the benchmark: both
// sexes, every choice of parts and duties, the twelve qualities of a table
// graded in turn with the table's own texts.
#pragma once

#include <string>

#include "meritsheet/Assessment.h"
#include "support/TestSupport.h"
#include "table/QualitiesTable.h"

namespace kadrotch::test {

struct TGeneratedPerson {
  const char* surname;
  const char* surnameAcc;
  const char* first;
  const char* firstAcc;
  const char* patronymic;
  const char* patronymicAcc;
};

// Person i of 100 different ones: even i women, odd i men.
inline TIdentFile GeneratedPerson(int i) {
  static const TGeneratedPerson women[] = {
      {"Смирнова", "Смирнову", "Ольга", "Ольгу", "Викторовна", "Викторовну"},
      {"Кузнецова", "Кузнецову", "Анна", "Анну", "Петровна", "Петровну"},
      {"Попова", "Попову", "Елена", "Елену", "Сергеевна", "Сергеевну"},
      {"Васильева", "Васильеву", "Мария", "Марию", "Ивановна", "Ивановну"},
      {"Соколова", "Соколову", "Татьяна", "Татьяну", "Андреевна", "Андреевну"}};
  static const TGeneratedPerson men[] = {
      {"Петров", "Петрова", "Сергей", "Сергея", "Иванович", "Ивановича"},
      {"Морозов", "Морозова", "Андрей", "Андрея", "Павлович", "Павловича"},
      {"Волков", "Волкова", "Дмитрий", "Дмитрия", "Олегович", "Олеговича"},
      {"Лебедев", "Лебедева", "Николай", "Николая", "Юрьевич", "Юрьевича"},
      {"Козлов", "Козлова", "Борис", "Бориса", "Алексеевич", "Алексеевича"}};
  const bool woman = i % 2 == 0;
  const TGeneratedPerson* const list = woman ? women : men;
  const TGeneratedPerson& p = list[(i / 2) % 5];
  // Initials differ by the tenth, so that 100 people have 100 short names.
  static const char* const initials[] = {"А", "Б", "В", "Г", "Д", "Е", "Ж", "З", "И", "К"};
  TIdentFile person;
  person.Nominative = {W(p.surname), W(p.first), W(p.patronymic)};
  person.Accusative = {W(p.surnameAcc), W(p.firstAcc), W(p.patronymicAcc)};
  person.ShortName =
      W(p.surname) + " " + W(p.first).substr(0, 1) + "." + W(initials[(i / 10) % 10]) + ".";
  person.ReportName = person.ShortName;
  person.PersonnelNumber = std::to_string(1000 + i);
  person.DepartmentCode = "07";
  person.DepartmentName = W("Планово-экономический отдел");
  person.Position = woman ? W("ведущий экономист") : W("начальник сектора");
  person.PositionAccusative = woman ? W("ведущего экономиста") : W("начальника сектора");
  person.Sex = woman ? 1 : 0;
  return person;
}

// Assessment i, graded on the first twelve qualities of table.
inline TAssessment GeneratedAssessment(int i, const TQualitiesTable& table) {
  TAssessment a;
  a.Worker = GeneratedPerson(i);
  a.Boss = GeneratedPerson(i + 51);
  a.Boss.Position = W("начальник отдела");
  a.PeriodStart = {"01", "01", "2026"};
  a.PeriodEnd = {"31", "12", "2026"};
  a.CurrentDate = {"15", "12", "2026"};
  static const char* const duties[] = {"выполнены полностью", "выполнены не полностью",
                                       "не выполнены"};
  a.Duties = {i % 3 + 1, W(duties[i % 3])};
  a.Recommendations = i % 4 == 1 || i % 4 == 3;
  a.Participation = i % 4 >= 2;
  a.JobGroupName = table.GroupName(0);
  for (int q = 0; q < table.QualityCount() && q < 12; ++q) {
    TGradedQuality row;
    row.Name = table.MenGrid().Cell(0, q);
    row.Number = q + 1;
    row.Grade = (i + q) % 4 + 1;
    for (int g = 1; g <= 4; ++g) {
      row.MenTexts[static_cast<std::size_t>(g - 1)] = table.MenGrid().Cell(g, q);
      row.WomenTexts[static_cast<std::size_t>(g - 1)] = table.WomenGrid().Cell(g, q);
    }
    a.Qualities.push_back(row);
  }
  return a;
}

}  // namespace kadrotch::test
