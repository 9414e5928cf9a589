// The merit sheet's grades, kept in its grid's string matrix: row 0 the
// header, rows 1..n the assessed qualities (column 0 the quality's 1-based
// number in the table, column 1 its name, columns 2..5 "Y" or "N" for grades
// 1..4). The window draws this matrix; report assembly reads it.
#pragma once

#include <string>
#include <string_view>

#include "table/StringMatrix.h"

namespace kadrotch {

class TQualitiesTable;

inline constexpr int SheetFirstGradeCol = 2;  // grade g lives in column g + 1
inline constexpr int SheetLastGradeCol = 5;
inline constexpr int SheetColCount = 6;

// Empties the matrix to rows rows of blank cells below the header row.
void StartSheetMatrix(TStringMatrix& sheet, int rows);

// What grade 1..4 means, as the sheet's heads and the grade viewer say it
// (Windows-1251); empty for any other number.
std::string_view GradeMeaning(int grade);

// Rebuilds the matrix for a job group with no grade chosen: the header row,
// then one row per quality assessed for the group, in table order.
void FillSheetMatrix(TStringMatrix& sheet, TQualitiesTable& table, int jobGroup);

// True when no grade cell of the row holds "Y".
bool LineEmpty(const TStringMatrix& sheet, int row);

// Chooses the grade in column col of the row: the other grade cells become "N".
void MarkGrade(TStringMatrix& sheet, int col, int row);

// The chosen grade (1..4) of a row, or 0 when none.
int RowGrade(const TStringMatrix& sheet, int row);

// The quality index (0-based) of a row, from its number in column 0; -1 when
// the row holds no number.
int RowQuality(const TStringMatrix& sheet, int row);

// The chosen descriptions in sheet order, each followed by one blank, in the
// wording of the employee's sex (sex 1 woman); sets the table's Feminine to match.
std::string GradeDescriptions(const TStringMatrix& sheet, TQualitiesTable& table, int sex);

}  // namespace kadrotch
