/*
 * Rebuilds the merit sheet after the qualities table changed. QualityNames takes a snapshot of the
 * table's names before and after an edit. FollowQualities turns the two snapshots into a map from
 * old table indices to new ones. RebuildSheetMatrix fills a fresh matrix and uses that map to
 * carry each numbered row's grade across. Frozen rows have no number: each either gives its grade
 * to a matching ungraded table row or is appended after the table rows. The frozen vector is read
 * in step with the sheet's unnumbered rows and is replaced, together with the sheet, by the
 * entries still kept.
 */
#include "meritsheet/SheetRebuild.h"

#include <unordered_map>

#include "meritsheet/SheetGrades.h"
#include "russian/CyrillicText.h"
#include "table/QualitiesTable.h"

namespace kadrotch {

std::vector<std::string> QualityNames(const TQualitiesTable& table) {
  std::vector<std::string> names;
  names.reserve(std::size_t(table.QualityCount()));
  // Each name is the men's grid cell in column 0, row q.
  for (int q = 0; q < table.QualityCount(); ++q) names.push_back(table.MenGrid().Cell(0, q));
  return names;
}

std::vector<int> FollowQualities(const std::vector<std::string>& before,
                                 const std::vector<std::string>& after) {
  const int n = int(before.size());
  const int m = int(after.size());
  std::unordered_map<std::string, int> afterByKey;
  // Walking from the end lets the lowest index overwrite the others, so of several after-names
  // sharing a key, the first one is the one found.
  for (int j = m - 1; j >= 0; --j) afterByKey[RusCompareKey(after[std::size_t(j)])] = j;
  std::vector<int> follow(std::size_t(n), -1);
  std::vector<bool> taken(std::size_t(m), false);
  for (int i = 0; i < n; ++i) {
    const auto found = afterByKey.find(RusCompareKey(before[std::size_t(i)]));
    // The map keeps one index per key. A second before-name with the same key finds it taken,
    // stays -1 here, and can only be paired in the run pass below.
    if (found == afterByKey.end() || taken[std::size_t(found->second)]) continue;
    follow[std::size_t(i)] = found->second;
    taken[std::size_t(found->second)] = true;
  }
  // Runs of lost qualities between two found ones (or the ends).
  for (int i = 0; i < n;) {
    if (follow[std::size_t(i)] >= 0) {
      ++i;
      continue;
    }
    int end = i;
    while (end < n && follow[std::size_t(end)] < 0) ++end;
    // A run always starts at 0 or right after a found quality, so follow[i - 1] is a real index.
    // Example: before [A,B,C], after [A,X,C] gives A→0 and C→2, so low 1, high 2, free [1], and
    // B→1.
    const int low = i > 0 ? follow[std::size_t(i - 1)] + 1 : 0;
    const int high = end < n ? follow[std::size_t(end)] : m;
    std::vector<int> free;
    for (int j = low; j < high; ++j)
      if (!taken[std::size_t(j)]) free.push_back(j);
    // When the run and the free slots differ in count, no rename can be told apart, so the whole
    // run stays -1 and is dropped.
    if (int(free.size()) == end - i)
      for (int k = 0; k < end - i; ++k) follow[std::size_t(i + k)] = free[std::size_t(k)];
    i = end;
  }
  return follow;
}

void RebuildSheetMatrix(TStringMatrix& sheet, std::vector<TGradedQuality>& frozen,
                        TQualitiesTable& table, int jobGroup, const std::vector<int>& follow) {
  TStringMatrix fresh;
  FillSheetMatrix(fresh, table, jobGroup);
  std::unordered_map<int, int> rowOfQuality;
  std::unordered_map<std::string, int> rowOfKey;
  // Maps each table index to its row in the fresh matrix; row 0, the header, is skipped.
  for (int r = 1; r < fresh.RowCount(); ++r) {
    const int q = RowQuality(fresh, r);
    rowOfQuality[q] = r;
  }
  // A frozen row holds the name in its employee's wording: men's names first.
  for (const TStringMatrix* names : {&table.MenGrid(), &table.WomenGrid()})
    for (int r = 1; r < fresh.RowCount(); ++r)
      rowOfKey.emplace(RusCompareKey(names->Cell(0, RowQuality(fresh, r))), r);

  std::vector<TGradedQuality> kept;
  std::vector<int> keptGrades;
  // Frozen entries are consumed one per unnumbered sheet row, in sheet order.
  std::size_t frozenIndex = 0;
  for (int r = 1; r < sheet.RowCount(); ++r) {
    const int grade = RowGrade(sheet, r);
    const int q = RowQuality(sheet, r);
    if (q >= 0) {
      // Rows whose quality is gone, lies beyond the map or has no grade add nothing.
      if (q >= int(follow.size()) || follow[std::size_t(q)] < 0 || grade == 0) continue;
      const auto row = rowOfQuality.find(follow[std::size_t(q)]);
      // Grade g lives in column g + 1: grade 3 marks column 4.
      if (row != rowOfQuality.end()) MarkGrade(fresh, grade + 1, row->second);
      continue;
    }
    TGradedQuality f;
    if (frozenIndex < frozen.size())
      f = frozen[frozenIndex++];
    else
      f.Name = sheet.Cell(1, r);
    const auto row = rowOfKey.find(RusCompareKey(f.Name));
    // A frozen row merges only into a still ungraded table row. Once one graded frozen row has
    // filled it, another row with the same key stays as its own row.
    if (row != rowOfKey.end() && LineEmpty(fresh, row->second)) {
      if (grade > 0) MarkGrade(fresh, grade + 1, row->second);
      continue;
    }
    kept.push_back(std::move(f));
    keptGrades.push_back(grade);
  }

  // Appended rows leave column 0 empty, so RowQuality gives -1 and they are read as frozen in the
  // next rebuild.
  int row = fresh.RowCount();
  fresh.SetRowCount(row + int(kept.size()));
  for (std::size_t k = 0; k < kept.size(); ++k, ++row) {
    fresh.SetCell(0, row, "");
    fresh.SetCell(1, row, kept[k].Name);
    for (int c = SheetFirstGradeCol; c <= SheetLastGradeCol; ++c) fresh.SetCell(c, row, "N");
    if (keptGrades[k] > 0) MarkGrade(fresh, keptGrades[k] + 1, row);
  }
  // Sheet and frozen are replaced together so that their unnumbered rows and entries stay in step.
  sheet = std::move(fresh);
  frozen = std::move(kept);
}

bool SheetGraded(const TStringMatrix& sheet) {
  for (int r = 1; r < sheet.RowCount(); ++r)
    if (!LineEmpty(sheet, r)) return true;
  return false;
}

}  // namespace kadrotch
