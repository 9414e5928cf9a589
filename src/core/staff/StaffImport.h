// A staff list brought into a season: a person already there (the same
// personnel number, else the same full name) has the fields the list gives
// updated, anyone else is added at the end; nobody is added twice. What
// happens to each person is listed for the preview before anything is saved.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "russian/Corrections.h"
#include "season/Season.h"
#include "staff/StaffList.h"

namespace kadrotch {

enum class TStaffAction { Add, Update, Unchanged };

struct TStaffImportItem {
  TStaffAction Action = TStaffAction::Add;
  int Line = 0;              // of the list
  std::size_t Employee = 0;  // in the season after the import
  std::string Name;          // «Иванов Иван Иванович»
  std::vector<std::string> Changes;  // «Должность: «инженер» → «ведущий инженер»»
  bool SexUnknown = false;  // added or kept without a sex
};

struct TStaffImport {
  TSeason Season;
  std::vector<TStaffImportItem> Items;  // one per person of the list, in its order
};

// The season with the people of the list in it. A person's sex unknown to
// the list leaves the employee's as it was (a new one without it). Names and
// positions are declined with the clerk's corrections.
TStaffImport ImportStaff(const TSeason& season, const std::vector<TStaffPerson>& people,
                         const TCorrections& corrections);

// «Иванов Иван Иванович».
std::string FullNameOf(const TIdent& name);

// Two names are one when their letters are, case and Ё aside.
std::string NameKey(const TIdent& name);

}  // namespace kadrotch
