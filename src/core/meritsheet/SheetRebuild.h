// Rebuilding the merit sheet after the table changed, keeping what was
// graded: a quality still on the sheet keeps its grade, also when renamed; an
// added one gets an empty row; a deleted one goes. Rows frozen from a file
// (no table number, see SheetAssessment.h) stay with their grades.
#pragma once

#include <string>
#include <vector>

#include "meritsheet/Assessment.h"
#include "table/StringMatrix.h"

namespace kadrotch {

class TQualitiesTable;

// The names of the table's qualities (men's wording) in table order.
std::vector<std::string> QualityNames(const TQualitiesTable& table);

// Where each quality of before is in after: its index, or -1 when it is gone.
// Names of the same comparison key are the same quality. Between two
// qualities so found, those left over on both sides are paired in order when
// they are equally many: one was renamed.
std::vector<int> FollowQualities(const std::vector<std::string>& before,
                                 const std::vector<std::string>& after);

// Rebuilds sheet for jobGroup from the table. follow maps the table indices
// the sheet's rows name to the table's indices now (FollowQualities). A
// frozen row gives its grade to an ungraded table row of the same name key
// (men's or women's) when the group has one, and otherwise stays, after the
// table's rows.
void RebuildSheetMatrix(TStringMatrix& sheet, std::vector<TGradedQuality>& frozen,
                        TQualitiesTable& table, int jobGroup, const std::vector<int>& follow);

// Some row of the sheet holds a grade.
bool SheetGraded(const TStringMatrix& sheet);

}  // namespace kadrotch
