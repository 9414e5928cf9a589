#include "meritsheet/SheetAssessment.h"

#include <unordered_map>

#include "meritsheet/SheetGrades.h"
#include "russian/Cp1251.h"
#include "russian/CyrillicText.h"
#include "table/QualitiesTable.h"

namespace kadrotch {

namespace {

constexpr std::string_view kMainTableTitle = "Главная таблица"_cp;

TGradedQuality TableQuality(const TQualitiesTable& table, int quality) {
  TGradedQuality q;
  q.Name = table.MenGrid().Cell(0, quality);
  q.Number = quality + 1;
  for (int g = 1; g <= 4; ++g) {
    q.MenTexts[std::size_t(g - 1)] = table.MenGrid().Cell(g, quality);
    q.WomenTexts[std::size_t(g - 1)] = table.WomenGrid().Cell(g, quality);
  }
  return q;
}

// Between an assessment and its particulars: the same fields by the same names.
template <typename From, typename To>
void CopyParticulars(const From& from, To& to) {
  to.Worker = from.Worker;
  to.Boss = from.Boss;
  to.PeriodStart = from.PeriodStart;
  to.PeriodEnd = from.PeriodEnd;
  to.CurrentDate = from.CurrentDate;
  to.Duties = from.Duties;
  to.Recommendations = from.Recommendations;
  to.Participation = from.Participation;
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
                               const std::vector<TGradedQuality>& frozen,
                               std::size_t& frozenIndex) {
  TGradedQuality q;
  if (TableRow(sheet, row, table))
    q = TableQuality(table, RowQuality(sheet, row));
  else if (frozenIndex < frozen.size())
    q = frozen[frozenIndex++];
  else
    q.Name = sheet.Cell(1, row);
  q.Grade = RowGrade(sheet, row);
  return q;
}

std::string SheetRowText(const TStringMatrix& sheet, int row, int col, const TQualitiesTable& table,
                         const std::vector<TGradedQuality>& frozen) {
  if (row < 1 || row >= sheet.RowCount() || col < 0 || col > 4) return {};
  std::size_t frozenIndex = 0;
  for (int r = 1; r < row; ++r)
    if (!TableRow(sheet, r, table)) ++frozenIndex;
  const TGradedQuality q = SheetRowQuality(sheet, row, table, frozen, frozenIndex);
  // A table row's name in the wording the table shows.
  if (col == 0)
    return TableRow(sheet, row, table) ? table.GetText(0, RowQuality(sheet, row)) : q.Name;
  return (table.Feminine ? q.WomenTexts : q.MenTexts)[std::size_t(col - 1)];
}

TAssessment SheetAssessment(const TStringMatrix& sheet, const TQualitiesTable& table, int jobGroup,
                            const TSheetParticulars& particulars,
                            const std::vector<TGradedQuality>& frozen) {
  TAssessment a;
  CopyParticulars(particulars, a);
  a.JobGroup = jobGroup;
  a.JobGroupName = table.GroupName(jobGroup);
  const std::string title = table.TableTitle();
  if (title != kMainTableTitle) a.TableName = title;
  std::size_t frozenIndex = 0;
  for (int r = 1; r < sheet.RowCount(); ++r)
    a.Qualities.push_back(SheetRowQuality(sheet, r, table, frozen, frozenIndex));
  return a;
}

TSheetParticulars AssessmentParticulars(const TAssessment& a) {
  TSheetParticulars p;
  CopyParticulars(a, p);
  return p;
}

TOpenedSheet OpenAssessment(const TAssessment& a, const TQualitiesTable& table) {
  TOpenedSheet opened;
  // The table refuses two qualities of one key; should a file have them, the first wins.
  std::unordered_map<std::string, int> byKey;
  for (int q = 0; q < table.QualityCount(); ++q)
    byKey.emplace(RusCompareKey(table.MenGrid().Cell(0, q)), q);

  TStringMatrix& sheet = opened.Sheet;
  StartSheetMatrix(sheet, int(a.Qualities.size()) + 1);
  int row = 1;
  for (const TGradedQuality& saved : a.Qualities) {
    const auto found = byKey.find(RusCompareKey(saved.Name));
    if (found != byKey.end()) {
      sheet.SetCell(0, row, std::to_string(found->second + 1));
      sheet.SetCell(1, row, table.GetText(0, found->second));
    } else {
      sheet.SetCell(0, row, "");
      sheet.SetCell(1, row, saved.Name);
      opened.Frozen.push_back(saved);
      opened.Frozen.back().Grade = 0;
    }
    for (int c = SheetFirstGradeCol; c <= SheetLastGradeCol; ++c) sheet.SetCell(c, row, "N");
    if (saved.Grade >= 1 && saved.Grade <= 4) MarkGrade(sheet, saved.Grade + 1, row);
    ++row;
  }

  opened.JobGroup = table.FindGroup(a.JobGroupName);
  if (opened.JobGroup < 0 && a.JobGroup >= 0 && a.JobGroup < table.GroupCount())
    opened.JobGroup = a.JobGroup;
  return opened;
}

std::string MissingQualitiesText(const std::vector<TGradedQuality>& frozen) {
  if (frozen.empty()) return {};
  // The box shows two lines: a long list ends with the number left out.
  constexpr std::size_t kRoom = 120;
  std::string text("Этих качеств больше нет в таблице, их описания взяты из файла: "_cp);
  for (std::size_t i = 0; i < frozen.size(); ++i) {
    std::string name = std::string("«"_cp) + frozen[i].Name + std::string("»"_cp);
    if (i > 0 && text.size() + name.size() > kRoom) {
      text += std::string(" и ещё "_cp) + std::to_string(frozen.size() - i);
      break;
    }
    text += (i > 0 ? ", " : "") + name;
  }
  return text;
}

}  // namespace kadrotch
