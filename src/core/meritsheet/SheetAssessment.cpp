#include "meritsheet/SheetAssessment.h"

#include <algorithm>
#include <unordered_map>

#include "meritsheet/AssessmentFile.h"
#include "meritsheet/SheetGrades.h"
#include "russian/Cp1251.h"
#include "russian/CyrillicText.h"
#include "table/QualitiesTable.h"

namespace kadrotch {

namespace {

constexpr std::string_view kMainTableTitle = "Главная таблица"_cp;

// The table's quality written over q's name, number and texts, the grade
// left; the name in the employee's wording (sex 1 woman), as documents print it.
void SetTableQuality(TGradedQuality& q, const TQualitiesTable& table, int quality, int sex) {
  q.Name = (sex == 1 ? table.WomenGrid() : table.MenGrid()).Cell(0, quality);
  q.Number = quality + 1;
  for (int g = 1; g <= 4; ++g) {
    q.MenTexts[std::size_t(g - 1)] = table.MenGrid().Cell(g, quality);
    q.WomenTexts[std::size_t(g - 1)] = table.WomenGrid().Cell(g, quality);
  }
}

TGradedQuality TableQuality(const TQualitiesTable& table, int quality, int sex) {
  TGradedQuality q;
  SetTableQuality(q, table, quality, sex);
  return q;
}

}  // namespace

namespace {

// A row naming a quality of the table; the others take their texts from frozen.
bool TableRow(const TStringMatrix& sheet, int row, const TQualitiesTable& table) {
  const int quality = RowQuality(sheet, row);
  return quality >= 0 && quality < table.QualityCount();
}

}  // namespace

TGradedQuality SheetRowQuality(const TStringMatrix& sheet, int row, const TQualitiesTable& table,
                               const std::vector<TGradedQuality>& frozen, std::size_t& frozenIndex,
                               int sex) {
  TGradedQuality q;
  if (TableRow(sheet, row, table))
    q = TableQuality(table, RowQuality(sheet, row), sex);
  else if (frozenIndex < frozen.size())
    q = frozen[frozenIndex++];
  else
    q.Name = sheet.Cell(1, row);
  q.Grade = RowGrade(sheet, row);
  return q;
}

std::string SheetRowText(const TStringMatrix& sheet, int row, int col, const TQualitiesTable& table,
                         const std::vector<TGradedQuality>& frozen, int sex) {
  if (row < 1 || row >= sheet.RowCount() || col < 0 || col > 4) return {};
  std::size_t frozenIndex = 0;
  for (int r = 1; r < row; ++r)
    if (!TableRow(sheet, r, table)) ++frozenIndex;
  const TGradedQuality q = SheetRowQuality(sheet, row, table, frozen, frozenIndex, sex);
  if (col == 0) return q.Name;
  return (sex == 1 ? q.WomenTexts : q.MenTexts)[std::size_t(col - 1)];
}

TAssessment SheetAssessment(const TStringMatrix& sheet, const TQualitiesTable& table, int jobGroup,
                            const TParticulars& particulars,
                            const std::vector<TGradedQuality>& frozen) {
  TAssessment a;
  static_cast<TParticulars&>(a) = particulars;
  a.JobGroup = jobGroup;
  a.JobGroupName = table.GroupName(jobGroup);
  const std::string title = table.TableTitle();
  if (title != kMainTableTitle) a.TableName = title;
  std::size_t frozenIndex = 0;
  for (int r = 1; r < sheet.RowCount(); ++r)
    a.Qualities.push_back(
        SheetRowQuality(sheet, r, table, frozen, frozenIndex, particulars.Worker.Sex));
  return a;
}

TParticulars AssessmentParticulars(const TAssessment& a) { return a; }

TParticulars StartParticulars(const TDate& today) {
  TParticulars p;
  p.PeriodStart = DateToParts(today);
  p.PeriodEnd = p.PeriodStart;
  p.CurrentDate = p.PeriodStart;
  p.Duties.Choice = 1;
  p.Recommendations = true;
  p.Participation = true;
  return p;
}

namespace {

// A text as the assessment file keeps it: a line break is a blank there.
std::string AsSaved(std::string text) {
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';
  return text;
}

// The table's quality has every description the file kept, and some are written.
bool SameDescriptions(const TGradedQuality& saved, const TQualitiesTable& table, int quality) {
  bool written = false;
  for (int g = 1; g <= 4; ++g) {
    const std::string& men = saved.MenTexts[std::size_t(g - 1)];
    const std::string& women = saved.WomenTexts[std::size_t(g - 1)];
    if (AsSaved(table.MenGrid().Cell(g, quality)) != men ||
        AsSaved(table.WomenGrid().Cell(g, quality)) != women)
      return false;
    written = written || !men.empty() || !women.empty();
  }
  return written;
}

// The names as a list a message box shows on two lines: a long list ends
// with the number left out.
std::string NameList(std::string text, const std::vector<std::string>& names) {
  constexpr std::size_t kRoom = 120;
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::string name = std::string("«"_cp) + names[i] + std::string("»"_cp);
    if (i > 0 && text.size() + name.size() > kRoom) {
      text += std::string(" и ещё "_cp) + std::to_string(names.size() - i);
      break;
    }
    text += (i > 0 ? ", " : "") + name;
  }
  return text;
}

// A row of an assessment's opened sheet.
struct TSheetRow {
  int Quality = -1;  // the table's, or -1: a frozen row
  int Saved = -1;    // the saved quality it shows, or -1: added without grade
  int Grade = 0;     // as saved
};

// The table's group of the saved group's name, else the saved number when
// the table has such a group, else -1. Of two groups of that name (a table
// made by hand), the one of the saved number.
int OpenedGroup(const TQualitiesTable& table, const TAssessment& a) {
  if (a.JobGroup >= 0 && a.JobGroup < table.GroupCount() &&
      RusCompareKey(table.GroupName(a.JobGroup)) == RusCompareKey(a.JobGroupName))
    return a.JobGroup;
  const int group = table.FindGroup(a.JobGroupName);
  if (group < 0 && a.JobGroup >= 0 && a.JobGroup < table.GroupCount()) return a.JobGroup;
  return group;
}

// The rows of the opened sheet (see TOpenedSheet), match being a's qualities
// matched to the table.
std::vector<TSheetRow> SheetRows(const TQualitiesTable& table, const TAssessment& a,
                                 const std::vector<int>& match, int jobGroup) {
  std::vector<TSheetRow> rows;
  if (jobGroup < 0) {
    // No group to lay out: the saved rows as they were.
    for (std::size_t i = 0; i < a.Qualities.size(); ++i)
      rows.push_back({match[i], int(i), a.Qualities[i].Grade});
    return rows;
  }
  // As a fresh sheet of the group lays them out, then the saved rows it has not.
  std::vector<int> savedOf(std::size_t(table.QualityCount()), -1);
  for (std::size_t i = 0; i < match.size(); ++i)
    if (match[i] >= 0) savedOf[std::size_t(match[i])] = int(i);
  std::vector<bool> placed(a.Qualities.size(), false);
  for (int q = 0; q < table.QualityCount(); ++q) {
    if (table.GroupGrid().Cell(jobGroup, q + 1) != "Y") continue;
    const int i = savedOf[std::size_t(q)];
    if (i >= 0) placed[std::size_t(i)] = true;
    rows.push_back({q, i, i >= 0 ? a.Qualities[std::size_t(i)].Grade : 0});
  }
  for (std::size_t i = 0; i < a.Qualities.size(); ++i)
    if (!placed[i]) rows.push_back({-1, int(i), a.Qualities[i].Grade});
  return rows;
}

}  // namespace

TTableMatcher::TTableMatcher(const TQualitiesTable& table) : table_(table) {
  // The table refuses two qualities of one key; a file made by hand may have
  // them, and then the saved qualities of that name take them in order.
  for (const TStringMatrix* grid : {&table.MenGrid(), &table.WomenGrid()})
    for (int q = 0; q < table.QualityCount(); ++q) {
      std::string key = RusCompareKey(grid->Cell(0, q));
      const auto [first, added] = byKey_.emplace(key, q);
      if (added || first->second == q) continue;
      std::vector<int>& more = twins_[std::move(key)];
      if (std::find(more.begin(), more.end(), q) == more.end()) more.push_back(q);
    }
}

std::vector<int> MatchSavedQualities(const std::vector<TGradedQuality>& saved,
                                     const TQualitiesTable& table) {
  return TTableMatcher(table).MatchSavedQualities(saved);
}

std::vector<int> TTableMatcher::MatchSavedQualities(
    const std::vector<TGradedQuality>& saved) const {
  const TQualitiesTable& table = table_;
  std::vector<int> match(saved.size(), -1);
  std::vector<bool> taken(std::size_t(table.QualityCount()), false);
  for (std::size_t i = 0; i < saved.size(); ++i) {
    const std::string key = RusCompareKey(saved[i].Name);
    const auto found = byKey_.find(key);
    if (found == byKey_.end()) continue;
    int quality = found->second;
    if (taken[std::size_t(quality)]) {
      quality = -1;
      if (const auto twins = twins_.find(key); twins != twins_.end())
        for (const int q : twins->second)
          if (!taken[std::size_t(q)]) {
            quality = q;
            break;
          }
      if (quality < 0) continue;
    }
    match[i] = quality;
    taken[std::size_t(quality)] = true;
  }
  // Renamed: the quality left with the same descriptions. The table refuses
  // a text it holds already, so there is one at most; a file edited by hand
  // may have more, and then none is taken.
  for (std::size_t i = 0; i < saved.size(); ++i) {
    if (match[i] >= 0) continue;
    int only = -1, count = 0;
    for (int q = 0; q < table.QualityCount(); ++q) {
      if (taken[std::size_t(q)] || !SameDescriptions(saved[i], table, q)) continue;
      ++count;
      only = q;
    }
    const int pick = count == 1 ? only : -1;
    if (pick < 0) continue;
    match[i] = pick;
    taken[std::size_t(pick)] = true;
  }
  return match;
}

TOpenedSheet OpenAssessment(const TAssessment& a, const TQualitiesTable& table) {
  return TTableMatcher(table).OpenAssessment(a);
}

TOpenedSheet TTableMatcher::OpenAssessment(const TAssessment& a) const {
  const TQualitiesTable& table = table_;
  TOpenedSheet opened;
  opened.JobGroup = OpenedGroup(table, a);
  const TStringMatrix& names = a.Worker.Sex == 1 ? table.WomenGrid() : table.MenGrid();

  TStringMatrix& sheet = opened.Sheet;
  StartSheetMatrix(sheet, 1);
  const auto addRow = [&](const std::string& number, const std::string& name, int grade) {
    const int row = sheet.RowCount();
    sheet.SetRowCount(row + 1);
    sheet.SetCell(0, row, number);
    sheet.SetCell(1, row, name);
    for (int c = SheetFirstGradeCol; c <= SheetLastGradeCol; ++c) sheet.SetCell(c, row, "N");
    if (grade >= 1 && grade <= 4) MarkGrade(sheet, grade + 1, row);
  };
  for (const TSheetRow& row :
       SheetRows(table, a, MatchSavedQualities(a.Qualities), opened.JobGroup)) {
    if (row.Quality >= 0) {
      addRow(std::to_string(row.Quality + 1), names.Cell(0, row.Quality), row.Grade);
      if (row.Saved < 0) opened.Added.push_back(names.Cell(0, row.Quality));
      continue;
    }
    const TGradedQuality& saved = a.Qualities[std::size_t(row.Saved)];
    addRow("", saved.Name, row.Grade);
    opened.Frozen.push_back(saved);
    opened.Frozen.back().Grade = 0;
  }
  return opened;
}

int SheetGroup(const TOpenedSheet& opened, const TAssessment& saved, const TQualitiesTable& table) {
  if (opened.JobGroup >= 0) return opened.JobGroup;
  return std::clamp(saved.JobGroup, 0, std::max(table.GroupCount() - 1, 0));
}

std::string MissingQualitiesText(const std::vector<TGradedQuality>& frozen) {
  if (frozen.empty()) return {};
  std::vector<std::string> names;
  for (const TGradedQuality& q : frozen) names.push_back(q.Name);
  return NameList(std::string("Этих качеств больше нет в таблице, их описания взяты из файла: "_cp),
                  names);
}

std::string AddedQualitiesText(const std::vector<std::string>& added) {
  if (added.empty()) return {};
  return NameList(std::string("Качества добавлены в таблицу после сохранения оценки и "
                              "поставлены в лист без оценки: "_cp),
                  added);
}

TAssessment ReopenAssessment(const TAssessment& saved, const TQualitiesTable& table,
                             std::vector<std::string>* added) {
  return TTableMatcher(table).ReopenAssessment(saved, added);
}

TAssessment TTableMatcher::ReopenAssessment(const TAssessment& saved,
                                            std::vector<std::string>* added) const {
  return ReopenAssessment(TAssessment(saved), added);
}

TAssessment TTableMatcher::ReopenAssessment(TAssessment&& saved,
                                            std::vector<std::string>* added) const {
  // What SheetAssessment makes of the opened sheet, made straight from the
  // rows; the particulars, the group and the table it was graded with stay
  // as saved.
  const int sex = saved.Worker.Sex;
  const std::vector<TSheetRow> rows =
      SheetRows(table_, saved, MatchSavedQualities(saved.Qualities), OpenedGroup(table_, saved));
  if (added) added->clear();
  // A saved quality's strings take the table's texts in place: mostly of the
  // same length, so no memory is taken for them.
  const auto fill = [&](TGradedQuality& q, const TSheetRow& row) {
    if (row.Quality >= 0) {
      SetTableQuality(q, table_, row.Quality, sex);
      if (row.Saved < 0 && added) added->push_back(q.Name);
    }
    q.Grade = row.Grade >= 1 && row.Grade <= 4 ? row.Grade : 0;
  };
  bool inOrder = rows.size() == saved.Qualities.size();
  for (std::size_t r = 0; inOrder && r < rows.size(); ++r) inOrder = rows[r].Saved == int(r);
  if (inOrder) {
    // The rows are the saved qualities in their order, as with an unchanged table.
    for (std::size_t r = 0; r < rows.size(); ++r) fill(saved.Qualities[r], rows[r]);
    return std::move(saved);
  }
  std::vector<TGradedQuality> qualities;
  qualities.reserve(rows.size());
  for (const TSheetRow& row : rows) {
    TGradedQuality q;
    if (row.Saved >= 0) q = std::move(saved.Qualities[std::size_t(row.Saved)]);
    fill(q, row);
    qualities.push_back(std::move(q));
  }
  saved.Qualities = std::move(qualities);
  return std::move(saved);
}

TReadOutcome ReadAssessmentAgainstTable(const std::filesystem::path& file,
                                        const TQualitiesTable& table, TAssessment& out,
                                        std::vector<std::string>* added) {
  return TTableMatcher(table).ReadAssessment(file, out, added);
}

TReadOutcome TTableMatcher::ReadAssessment(const std::filesystem::path& file, TAssessment& out,
                                           TAssessmentReadSpace& space,
                                           std::vector<std::string>* added) const {
  const TReadOutcome outcome = ReadNextAssessmentFile(file, out, space);
  if (outcome.Ok()) out = ReopenAssessment(std::move(out), added);
  return outcome;
}

TReadOutcome TTableMatcher::ReadAssessment(const std::filesystem::path& file, TAssessment& out,
                                           std::vector<std::string>* added) const {
  TAssessment saved;
  const TReadOutcome outcome = ReadAssessmentFile(file, saved);
  if (outcome.Ok()) out = ReopenAssessment(std::move(saved), added);
  return outcome;
}

}  // namespace kadrotch
