// Report assembly: an RTF template filled with one employee's data. The
// template is never parsed; placeholders are fixed words in its text, and the
// only structure used is the table row of an evaluation sheet, repeated once
// per assessed quality.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "meritsheet/Assessment.h"
#include "russian/Corrections.h"
#include "shell/Notice.h"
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
  std::string GradeText;     // the chosen grade descriptions, each followed by a blank
  bool Marks = true;         // false for a blank form: no "+" anywhere
  std::string Author;        // the author line
  TCorrections Corrections;  // forms of names and positions made by hand
};

// A placeholder of the whole document and how its value is made (Windows-1251
// text, not yet encoded for RTF). Where one name holds another, the longer one
// stands first.
struct THeaderPlaceholder {
  std::string_view Name;
  std::string (*Value)(const TReportData& data);
};
// Besides the names and positions as entered (nominative, accusative), each
// person's full name, short name and position in the genitive, dative,
// instrumental and prepositional: GENIDENT_HERE, GENSIDENT_HERE,
// GWORKPLACE_HERE for the employee, BOSSGIDENT_HERE, BOSSGSIDENT_HERE,
// BOSSGWORKPLACE_HERE for the superior; DAT/D, INS/I and PRP/P likewise.
extern const std::array<THeaderPlaceholder, 61> HeaderPlaceholders;

// A word in both forms, chosen by sex: "SEX_HERE[вёл|вела]" gives the text
// before "|" for a man and the text after it for a woman employee,
// "BOSSSEX_HERE[...]" the same for the superior. The two texts hold no "[",
// "|" or "]"; a marker without both is left as written.
inline constexpr std::string_view SexFormMarker = "SEX_HERE[";
inline constexpr std::string_view BossSexFormPrefix = "BOSS";
std::string ChooseSexForms(std::string_view text, std::uint8_t workerSex, std::uint8_t bossSex);

// A placeholder of the quality row, its value taken from row `row` (from 1)
// of the merit sheet's grade grid: number, name, then the four grade cells.
struct TRowPlaceholder {
  std::string_view Name;
  std::string (*Value)(const TStringMatrix& sheet, int row, bool marks);
};
extern const std::array<TRowPlaceholder, 6> RowPlaceholders;

// The build's author line of the documents, in Windows-1251: the default
// of the setting.
std::string BuildAuthorLine();

// Windows-1251 text as RTF text that every reader shows right whatever code
// page the template declares: printable ASCII as it is, except "\", "{" and
// "}" as \'5c \'7b \'7d; control bytes as \'hh; every character above 127 as
// \uN\'hh (N its Unicode code point, written signed as RTF wants it).
std::string EncodeRtfText(std::string_view cp1251);

// The report text. The sex markers are chosen first. Passes over the template replace the first
// occurrence of each header placeholder in order until a pass replaces nothing. For an evaluation
// sheet the row that opens at the minSIncluding-th "\trowd" from the end then stands qualityCount
// times, and each copy is filled from its row of the sheet. Every value is inserted encoded and
// stays opaque: no placeholder is ever matched across inserted text.
std::string AssembleReport(std::string_view templateText, bool evaluationSheet, int minSIncluding,
                           const TReportData& data, const TStringMatrix& sheet, int qualityCount);

enum class TDocumentKind { Review, EvaluationSheet };

// How a document is made from its template besides the assessment itself.
struct TCompileOptions {
  TDocumentKind Kind = TDocumentKind::Review;
  bool Marks = true;      // false for a blank form: no "+" anywhere
  int MinSIncluding = 4;  // the sheet's quality row, counted from the end
  TDate Today;
  std::string AuthorLine;  // Windows-1251
  TCorrections Corrections{};
};

// The template's name without ".rtf": "o" or "lst", then "_full", "_rec",
// "_uch" or nothing after the parts the review includes.
std::string TemplateName(TDocumentKind kind, bool recommendations, bool participation);
// The kind of the template of that name: a name beginning with "l" is an
// evaluation sheet.
TDocumentKind KindOfTemplate(const std::string& templateName);

// The chosen descriptions in sheet order in the wording of the employee's
// sex, each ended as a sentence (a full stop where it has no sentence mark)
// and followed by one blank; descriptions of ungraded rows are left out.
std::string GradeText(const TAssessment& assessment);

// The merit sheet's grade grid of the assessment, as the quality rows read it.
TStringMatrix SheetOfAssessment(const TAssessment& assessment);

// The caption of the fulfilment of duties for its choice (1..3), empty for
// any other.
std::string DutyCaption(int choice);

// The values of the placeholders of the whole document; the duties' caption
// from the choice when the assessment holds none.
TReportData ReportDataOf(const TAssessment& assessment, const TCompileOptions& options);

// The document: the template filled with the assessment. Reads nothing and
// writes nothing; may throw std::bad_alloc.
std::string CompileDocument(std::string_view templateBytes, const TAssessment& assessment,
                            const TCompileOptions& options);

// Where a compilation reads and writes.
struct TReportFiles {
  std::filesystem::path PatternsDir;
  std::filesystem::path ReportFile;
  std::filesystem::path EditorIniFile;
  std::filesystem::path ArchiveDir;         // empty: no archived copy
  std::filesystem::path CorrectionsFile{};  // empty: the forms of the rules alone
};

// Reads PatternsDir / (templateName + ".rtf"), compiles it for the assessment
// (today from the clock, the author line and the row number from the
// settings), writes ReportFile (a read-only report is made writable first)
// and a copy in ArchiveDir under its archive name, and opens the archived
// copy in the editor (the report itself when there is no archive); opened,
// when given, names that file once written. Nothing when done; after a failure
// its error: 29 the template, 30 the report or its copy, 25 to 28 and 46 the editor.
TMaybeNotice CompileReport(const std::string& templateName, bool marks, const TReportFiles& files,
                           const TAssessment& assessment, std::filesystem::path* opened = nullptr);

}  // namespace kadrotch
