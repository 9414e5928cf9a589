// One assessment as a plain value: whom, by whom, for which period, and the
// grade of every quality of the sheet together with the descriptions it was
// graded from. The window program, the assessment file and the command-line
// compiler all build documents from this value; it reads nothing itself.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/Records.h"

namespace kadrotch {

// One row of the sheet. The texts are kept as they were when graded, so a
// later change of the table never changes what was written about someone.
struct TGradedQuality {
  std::string Name;                       // the quality's name in the table
  std::int32_t Number = 0;                // its 1-based number in the table when graded
  std::int32_t Grade = 0;                 // 1 the highest .. 4 the lowest, 0 not graded
  std::array<std::string, 4> MenTexts;    // descriptions of grades 1..4, men's wording
  std::array<std::string, 4> WomenTexts;  // the same, women's wording
  bool operator==(const TGradedQuality&) const = default;

  // The chosen grade's description in the wording of sex (1 woman); empty
  // when the row is not graded.
  const std::string& ChosenText(int sex) const {
    static const std::string none;
    if (Grade < 1 || Grade > 4) return none;
    return (sex == 1 ? WomenTexts : MenTexts)[static_cast<std::size_t>(Grade - 1)];
  }
};

// Who, by whom, when and what kind of review: everything of an assessment
// but the grades.
struct TParticulars {
  TIdentFile Worker;
  TIdentFile Boss;
  TDateParts PeriodStart;
  TDateParts PeriodEnd;
  TDateParts CurrentDate;
  TDuties Duties;
  bool Recommendations = false;
  bool Participation = false;
  bool operator==(const TParticulars&) const = default;
};

// The particulars with the grades: what a sheet owns, a file holds and a
// document is compiled from.
struct TAssessment : TParticulars {
  std::int32_t JobGroup = 0;              // 0-based job group column of the table graded with
  std::string JobGroupName;               // that column's head
  std::string TableName;                  // file name of that table, empty for the main table
  std::vector<TGradedQuality> Qualities;  // in sheet order
  bool operator==(const TAssessment&) const = default;
};

}  // namespace kadrotch
