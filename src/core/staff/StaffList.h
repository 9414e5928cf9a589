// What a staff list says about people: the header's columns found by their
// words, and each row as a person or as a bad row with its line (a CSV) or
// row number (a workbook) and the reason. All texts Windows-1251.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/Records.h"
#include "staff/StaffTable.h"

namespace kadrotch {

enum class TStaffField : std::uint8_t {
  FullName,  // ФИО, Сотрудник
  Surname,
  FirstName,
  Patronymic,
  PersonnelNumber,
  Department,
  Position,
  BirthDate,
  HireDate,
  Sex,
};
constexpr std::size_t kStaffFieldCount = 10;

// The field's name as a header says it and the window shows it.
std::string_view StaffFieldCaption(TStaffField field);

// The field a header cell names, if any.
std::optional<TStaffField> StaffFieldOfHeader(std::string_view header);

struct TStaffColumns {
  std::size_t HeaderRecord = 0;  // index in the table's records
  std::size_t HeaderWidth = 0;   // cells up to the last filled header cell
  std::array<std::optional<std::size_t>, kStaffFieldCount> Column;

  std::optional<std::size_t>& Of(TStaffField f) { return Column[static_cast<std::size_t>(f)]; }
  const std::optional<std::size_t>& Of(TStaffField f) const {
    return Column[static_cast<std::size_t>(f)];
  }
  // A full name, or at least a surname, can be read.
  bool HasName() const { return Of(TStaffField::FullName) || Of(TStaffField::Surname); }
  std::size_t Found() const;
};

// Of the first 50 records, the first that names a name column and the most
// columns, and every column it names (the first of two with the same words).
std::optional<TStaffColumns> FindStaffColumns(const TStaffTable& table);

struct TStaffPerson {
  int Line = 0;
  TIdent Name;
  std::string PersonnelNumber;
  std::string Department;
  std::string Position;
  std::optional<TDate> Born;
  std::optional<TDate> Hired;
  std::optional<int> Sex;  // 0 man, 1 woman; from the Пол column, else the patronymic
  bool operator==(const TStaffPerson&) const = default;
};

struct TStaffProblem {
  int Line = 0;
  std::string Reason;
  bool operator==(const TStaffProblem&) const = default;
};

struct TStaffList {
  std::vector<TStaffPerson> People;
  std::vector<TStaffProblem> Skipped;  // in the file's order
};

// The rows below the header as people; a bad row (an empty name, a date that
// cannot be, a personnel number an earlier row has, a CSV row with fewer
// cells than its header) is skipped with its reason.
TStaffList StaffPeople(const TStaffTable& table, const TStaffColumns& columns);

// A date as a staff list writes it: dd.mm.yyyy (or with / or -),
// yyyy-mm-dd, or in a workbook a serial number of days.
std::optional<TDate> StaffDate(const TStaffCell& cell);

// «строка 12: причина», as the tool prints it and the window lists it.
std::string StaffProblemText(const TStaffProblem& problem);

}  // namespace kadrotch
