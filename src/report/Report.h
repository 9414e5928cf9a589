// Report assembly: an RTF template filled with one employee's data. The
// template is never parsed; placeholders are fixed words in its text, and the
// only structure used is the table row of an evaluation sheet, repeated once
// per assessed quality.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "shell/Records.h"
#include "table/QualitiesTable.h"
#include "table/StringMatrix.h"

namespace kadrotch {

// Everything a compilation inserts besides the merit sheet's rows.
struct TReportData {
  TIdentFile Worker;
  TIdentFile Boss;
  TDuties Duties;
  TDateParts PeriodStart;
  TDateParts PeriodEnd;
  TDateParts CurrentDate;
  TDate Today;
  std::string GradeText;  // the chosen grade descriptions, each followed by a blank
  bool Marks = true;      // false for a blank form: no "+" anywhere
};

// A placeholder of the whole document and how its value is made (Windows-1251
// text, not yet encoded for RTF). Where one name holds another, the longer one
// stands first.
struct THeaderPlaceholder {
  std::string_view Name;
  std::string (*Value)(const TReportData& data);
};
extern const std::array<THeaderPlaceholder, 36> HeaderPlaceholders;

// A placeholder of the quality row, its value taken from row `row` (from 1)
// of the merit sheet's grade grid: number, name, then the four grade cells.
struct TRowPlaceholder {
  std::string_view Name;
  std::string (*Value)(const TStringMatrix& sheet, int row, bool marks);
};
extern const std::array<TRowPlaceholder, 6> RowPlaceholders;

// The author line of the reports, fixed at build time, in Windows-1251.
std::string AuthorLine();

// Windows-1251 text as RTF text that every reader shows right whatever code
// page the template declares: printable ASCII as it is, except "\", "{" and
// "}" as \'5c \'7b \'7d; control bytes as \'hh; every character above 127 as
// \uN\'hh (N its Unicode code point, written signed as RTF wants it).
std::string EncodeRtfText(std::string_view cp1251);

// The report text. Passes over the template replace the first occurrence of
// each header placeholder in order until a pass replaces nothing. For an
// evaluation sheet the row that opens at the minSIncluding-th "\trowd" from
// the end then stands qualityCount times, and each copy is filled from its
// row of the sheet. Every value is inserted encoded and stays opaque: no
// placeholder is ever matched across inserted text.
std::string AssembleReport(std::string_view templateText, bool evaluationSheet, int minSIncluding,
                           const TReportData& data, const TStringMatrix& sheet, int qualityCount);

// Where a compilation reads and writes.
struct TReportFiles {
  std::filesystem::path PatternsDir;
  std::filesystem::path ReportFile;
  std::filesystem::path EditorIniFile;
};

// Reads PatternsDir / (templateName + ".rtf"), fills it (Today, GradeText and
// Marks of data are set here), writes ReportFile (a read-only report is made
// writable first) and opens it in the editor. A name beginning with "l" is an
// evaluation sheet. False after a failure, which has been shown: 29 the
// template, 30 the report, 25 to 28 the editor.
bool CompileReport(const std::string& templateName, bool marks, const TReportFiles& files,
                   TReportData data, TQualitiesTable& table, const TStringMatrix& sheet);

// The same for the assessment in progress: the application's paths, people,
// dates, duties and qualities table, and the merit sheet's grade grid.
bool CompileReport(const std::string& templateName, bool marks, const TStringMatrix& sheet);

}  // namespace kadrotch
