// The merit sheet in progress as an assessment and back. The sheet's grid
// matrix (see SheetGrades.h) names a quality by its table number; a row
// opened from a file whose quality the table no longer holds has no number
// and is graded from the texts frozen in the file. Such rows are kept beside
// the matrix, in sheet order.
#pragma once

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "meritsheet/Assessment.h"
#include "shell/ReadOutcome.h"
#include "shell/Records.h"
#include "table/StringMatrix.h"

namespace kadrotch {

struct TAssessmentReadSpace;

class TQualitiesTable;

// The quality of one sheet row with its grade: the table's texts for a row
// with a table number, its name in the wording of sex (1 woman), otherwise
// the next of frozen (frozenIndex counts the rows without number before this
// one and is advanced past it).
TGradedQuality SheetRowQuality(const TStringMatrix& sheet, int row, const TQualitiesTable& table,
                               const std::vector<TGradedQuality>& frozen, std::size_t& frozenIndex,
                               int sex);

// A text of one row in the wording of sex (1 woman): col 0 the quality's
// name, 1..4 the descriptions of the grades; from the frozen texts for a row
// without table number. Empty outside the sheet.
std::string SheetRowText(const TStringMatrix& sheet, int row, int col, const TQualitiesTable& table,
                         const std::vector<TGradedQuality>& frozen, int sex);

// The whole assessment of the sheet: particulars, the job group with its head
// and the table's name (empty for the main table), and every row of the sheet
// with its descriptions for both sexes and its name in the employee's wording.
TAssessment SheetAssessment(const TStringMatrix& sheet, const TQualitiesTable& table, int jobGroup,
                            const TParticulars& particulars,
                            const std::vector<TGradedQuality>& frozen = {});

// The particulars of a new sheet: nobody yet, today for the period and the
// document, the duties fulfilled, both parts of the review.
TParticulars StartParticulars(const TDate& today);

// The particulars of an assessment.
TParticulars AssessmentParticulars(const TAssessment& a);

// Which quality of the table each saved quality is, or -1: the one of the
// same name (comparison key, men's or women's wording; of several of one
// name, the first not taken yet); else, renamed, the only one left with
// exactly its eight descriptions (some written).
std::vector<int> MatchSavedQualities(const std::vector<TGradedQuality>& saved,
                                     const TQualitiesTable& table);

// An assessment laid out on the sheet against the current table.
struct TOpenedSheet {
  // Header row, then the group's qualities in table order as a fresh sheet
  // has them, each with the grade of its saved quality (MatchSavedQualities)
  // and its name in the employee's wording; then the saved qualities the
  // group's rows do not hold, in saved order, with their grades. Without a
  // group: the saved rows in saved order.
  TStringMatrix Sheet;
  // The rows without table number, with the texts of the file.
  std::vector<TGradedQuality> Frozen;
  // The group's qualities no saved one matched: rows without grade.
  std::vector<std::string> Added;
  // The table's group of the saved group's name (the saved number's when
  // two groups have that name); else the saved number when the table has
  // such a group; else -1.
  int JobGroup = -1;
};
TOpenedSheet OpenAssessment(const TAssessment& a, const TQualitiesTable& table);

// The group the opened sheet is kept under: the one found, else the saved
// number brought within the table's groups.
int SheetGroup(const TOpenedSheet& opened, const TAssessment& saved, const TQualitiesTable& table);

// The messages after opening, each as much as a message box shows; empty
// when there is nothing to say: the saved qualities the group's table no
// longer holds, and the qualities added without grade.
std::string MissingQualitiesText(const std::vector<TGradedQuality>& frozen);
std::string AddedQualitiesText(const std::vector<std::string>& added);

// The assessment as opening it against the table and saving it again makes
// it, keeping the saved group and table name: what every batch compiles.
// added, when given, receives the names of the qualities added without grade.
TAssessment ReopenAssessment(const TAssessment& saved, const TQualitiesTable& table,
                             std::vector<std::string>* added = nullptr);
// Reads the file and reopens it against the table; out is changed only on success.
TReadOutcome ReadAssessmentAgainstTable(const std::filesystem::path& file,
                                        const TQualitiesTable& table, TAssessment& out,
                                        std::vector<std::string>* added = nullptr);

// Many assessments opened against one table, as a batch reads them: the
// comparison keys of the table's qualities are made once for all. The table
// must outlive the matcher and stay as it was.
class TTableMatcher {
 public:
  explicit TTableMatcher(const TQualitiesTable& table);
  // As the functions above of the same names.
  std::vector<int> MatchSavedQualities(const std::vector<TGradedQuality>& saved) const;
  TOpenedSheet OpenAssessment(const TAssessment& a) const;
  TAssessment ReopenAssessment(const TAssessment& saved,
                               std::vector<std::string>* added = nullptr) const;
  // The same, made of saved's own strings where it can.
  TAssessment ReopenAssessment(TAssessment&& saved,
                               std::vector<std::string>* added = nullptr) const;
  TReadOutcome ReadAssessment(const std::filesystem::path& file, TAssessment& out,
                              std::vector<std::string>* added = nullptr) const;
  // The same, read through space (see TAssessmentReadSpace).
  TReadOutcome ReadAssessment(const std::filesystem::path& file, TAssessment& out,
                              TAssessmentReadSpace& space,
                              std::vector<std::string>* added = nullptr) const;

 private:
  const TQualitiesTable& table_;
  // Comparison key -> quality, the men's wording and the women's.
  std::unordered_map<std::string, int> byKey_;
  // The others of a key that more qualities have (a table made by hand), in order.
  std::unordered_map<std::string, std::vector<int>> twins_;
};

}  // namespace kadrotch
