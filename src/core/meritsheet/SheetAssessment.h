// The merit sheet in progress as an assessment and back. The sheet's grid
// matrix (see SheetGrades.h) names a quality by its table number; a row
// opened from a file whose quality the table no longer holds has no number
// and is graded from the texts frozen in the file. Such rows are kept beside
// the matrix, in sheet order.
#pragma once

#include <string>
#include <vector>

#include "meritsheet/Assessment.h"
#include "shell/Records.h"
#include "table/StringMatrix.h"

namespace kadrotch {

class TQualitiesTable;

// Who, by whom, when and what kind of review: everything of an assessment
// but the grades.
struct TSheetParticulars {
  TIdentFile Worker;
  TIdentFile Boss;
  TDateParts PeriodStart;
  TDateParts PeriodEnd;
  TDateParts CurrentDate;
  TDuties Duties;
  bool Recommendations = false;
  bool Participation = false;
};

// The quality of one sheet row with its grade: the table's texts for a row
// with a table number, otherwise the next of frozen (frozenIndex counts the
// rows without number before this one and is advanced past it).
TGradedQuality SheetRowQuality(const TStringMatrix& sheet, int row, const TQualitiesTable& table,
                               const std::vector<TGradedQuality>& frozen, std::size_t& frozenIndex);

// A text of one row as the table shows it (its Feminine wording): col 0 the
// quality's name, 1..4 the descriptions of the grades; from the frozen texts
// for a row without table number. Empty outside the sheet.
std::string SheetRowText(const TStringMatrix& sheet, int row, int col, const TQualitiesTable& table,
                         const std::vector<TGradedQuality>& frozen);

// The whole assessment of the sheet: particulars, the job group with its head
// and the table's name (empty for the main table), and every row of the sheet
// with its descriptions for both sexes.
TAssessment SheetAssessment(const TStringMatrix& sheet, const TQualitiesTable& table, int jobGroup,
                            const TSheetParticulars& particulars,
                            const std::vector<TGradedQuality>& frozen = {});

// The particulars of an assessment.
TSheetParticulars AssessmentParticulars(const TAssessment& a);

// An assessment laid out on the sheet against the current table.
struct TOpenedSheet {
  // Header row and one row per saved quality, in saved order, with its grade;
  // a quality the table still holds (same comparison key of its name) carries
  // its table number and the table's name and texts.
  TStringMatrix Sheet;
  // The other rows, with the texts of the file: the table no longer holds them.
  std::vector<TGradedQuality> Frozen;
  // The table's group of the saved group's name; else the saved number when
  // the table has such a group; else -1.
  int JobGroup = -1;
};
TOpenedSheet OpenAssessment(const TAssessment& a, const TQualitiesTable& table);

// The one message after opening: which qualities no longer exist in the
// table, as many as the message box shows; empty when none.
std::string MissingQualitiesText(const std::vector<TGradedQuality>& frozen);

}  // namespace kadrotch
