/*
 * Works the sheet's grid matrix: row 0 is the header, column 0 is the quality's 1-based table
 * number as text, column 1 is its name, and each grade column holds "Y" or "N". Grade g lives in
 * column g+1, as RowGrade's c - 1 and MarkGrade's callers assume.
 */
#include "meritsheet/SheetGrades.h"

#include <charconv>

#include "russian/Cp1251.h"
#include "table/QualitiesTable.h"

namespace kadrotch {

namespace {
const char* const kGradeHeads[] = {"         1", "         2", "         3", "         4"};
}

std::string_view GradeMeaning(int grade) {
  static constexpr std::string_view kMeanings[] = {"1 — «Отлично»"_cp, "2 — «Хорошо»"_cp,
                                                   "3 — «Посредственно»"_cp, "4 — «Плохо»"_cp};
  // A grade outside 1..4 gives an empty view.
  return grade >= 1 && grade <= 4 ? kMeanings[grade - 1] : std::string_view();
}

void StartSheetMatrix(TStringMatrix& sheet, int rows) {
  sheet.SetSize(SheetColCount, rows);
  sheet.Clear();
  sheet.SetCell(0, 0, std::string("Код "_cp));
  for (int g = 0; g < 4; ++g) sheet.SetCell(SheetFirstGradeCol + g, 0, kGradeHeads[g]);
}

void FillSheetMatrix(TStringMatrix& sheet, TQualitiesTable& table, int jobGroup) {
  // The matrix is sized for every quality plus the header, then cut back to the rows used. For
  // example, 10 qualities with 3 assessed give 11 rows, cut to 4.
  StartSheetMatrix(sheet, table.QualityCount() + 1);
  int row = 1;
  for (int q = 0; q < table.QualityCount(); ++q) {
    if (!table.IsAssessed(jobGroup, q)) continue;
    sheet.SetCell(0, row, std::to_string(q + 1));
    sheet.SetCell(1, row, table.QualityName(q));
    ++row;
  }
  sheet.SetRowCount(row);
  for (int r = 1; r < row; ++r)
    for (int c = SheetFirstGradeCol; c <= SheetLastGradeCol; ++c) sheet.SetCell(c, r, "N");
}

// A line is empty when no grade is marked.
bool LineEmpty(const TStringMatrix& sheet, int row) { return RowGrade(sheet, row) == 0; }

void MarkGrade(TStringMatrix& sheet, int col, int row) {
  // A column outside the grade columns changes nothing.
  if (col < SheetFirstGradeCol || col > SheetLastGradeCol) return;
  // Every "Y" is cleared first, so a row holds one grade at most.
  for (int c = SheetFirstGradeCol; c <= SheetLastGradeCol; ++c)
    if (sheet.Cell(c, row) == "Y") sheet.SetCell(c, row, "N");
  sheet.SetCell(col, row, "Y");
}

int RowGrade(const TStringMatrix& sheet, int row) {
  for (int c = SheetFirstGradeCol; c <= SheetLastGradeCol; ++c)
    if (sheet.Cell(c, row) == "Y") return c - 1;
  return 0;
}

int RowQuality(const TStringMatrix& sheet, int row) {
  const std::string& text = sheet.Cell(0, row);
  int number = 0;
  // The whole cell must be a number of 1 or more: "7" gives 6, while "", "7 ", "0" and the
  // header's text give -1.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (ec != std::errc() || end != text.data() + text.size() || number < 1) return -1;
  return number - 1;
}

std::string GradeDescriptions(const TStringMatrix& sheet, TQualitiesTable& table, int sex) {
  // This sets the table's Feminine flag, which stays set on the table after the call returns.
  table.Feminine = sex == 1;
  std::string text;
  for (int r = 1; r < sheet.RowCount(); ++r) {
    const int quality = RowQuality(sheet, r);
    for (int c = SheetFirstGradeCol; c <= SheetLastGradeCol; ++c) {
      if (sheet.Cell(c, r) != "Y") continue;
      // Each marked grade adds its text followed by a blank, so the result ends in a blank when
      // anything is marked.
      text += table.GetText(c - 1, quality);
      text += ' ';
    }
  }
  return text;
}

}  // namespace kadrotch
