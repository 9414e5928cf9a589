// The dialogs that take the assessment's data, filled as a user fills them:
// the person dialog (employee or superior) and the period dialog. Each is
// handed the open modal window by WithModal and confirms it with OK.
#pragma once

#include <QWidget>

namespace kadrotch::test {

// Texts in UTF-8; group is the row of the job group list, sex 0 a man, 1 a woman.
struct TTypedPerson {
  const char* surname;
  const char* name;
  const char* patronymic;
  const char* position;
  int group;
  int sex;
  const char* departmentCode = "12";
  const char* personnelNumber = "3456";
  const char* department = "Отдел снабжения";
};

// Chooses the group and the sex, types every nominative text and the
// department data into the person dialog, checks that the accusative forms
// and the surname with initials were proposed meanwhile, and presses OK.
void EnterPerson(QWidget* modal, const TTypedPerson& person);

// Types the three dates ("dd/mm/yyyy") into the period dialog and presses OK.
void EnterPeriod(QWidget* modal, const char* start, const char* end, const char* current);

}  // namespace kadrotch::test
