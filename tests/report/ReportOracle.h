// The report passes done literally, step by step, as the reference the fast
// assembly is compared with: every placeholder searched from the start of the
// whole text, every row copied by its own call. Inserted bytes are marked so
// that no match includes one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "report/Report.h"
#include "report/RtfPrimitives.h"

namespace kadrotch::test {

struct TMarkedText {
  std::string text;
  std::vector<char> inserted;  // one flag per byte
};

// The first occurrence of pattern made of template bytes only, replaced.
inline bool ReplaceFirstOriginal(TMarkedText& t, std::string_view pattern,
                                 const std::string& value) {
  for (int n = 1;; ++n) {
    const std::size_t at = FindOccurrence(pattern, t.text, n, TSearchDirection::FromStart);
    if (at == 0) return false;
    bool original = true;
    for (std::size_t i = at - 1; i < at - 1 + pattern.size(); ++i) original &= !t.inserted[i];
    if (!original) continue;
    ReplaceOccurrence(t.text, n, pattern, TSearchDirection::FromStart, value);
    t.inserted.erase(t.inserted.begin() + (at - 1), t.inserted.begin() + (at - 1 + pattern.size()));
    t.inserted.insert(t.inserted.begin() + (at - 1), value.size(), 1);
    return true;
  }
}

inline std::string StepByStepReport(std::string_view templateText, bool evaluationSheet,
                                    int minSIncluding, const TReportData& data,
                                    const TStringMatrix& sheet, int qualityCount) {
  TMarkedText t{std::string(templateText), std::vector<char>(templateText.size(), 0)};
  for (;;) {
    bool replaced = false;
    for (const THeaderPlaceholder& p : HeaderPlaceholders)
      replaced |= ReplaceFirstOriginal(t, p.Name, EncodeRtfText(p.Value(data)));
    if (!replaced) break;
  }
  if (!evaluationSheet) return t.text;
  for (int i = 1; i < qualityCount; ++i) {
    const std::size_t at =
        FindOccurrence(RowStartMarker, t.text, minSIncluding, TSearchDirection::FromEnd);
    const std::size_t before = t.text.size();
    DuplicateTableRow(t.text, minSIncluding);
    const std::size_t grown = t.text.size() - before;
    if (grown == 0) continue;
    const std::vector<char> row(t.inserted.begin() + (at - 1),
                                t.inserted.begin() + (at - 1 + grown));
    t.inserted.insert(t.inserted.begin() + (at - 1), row.begin(), row.end());
  }
  for (int d = 1; d <= qualityCount; ++d)
    for (const TRowPlaceholder& p : RowPlaceholders)
      ReplaceFirstOriginal(t, p.Name, EncodeRtfText(p.Value(sheet, d, data.Marks)));
  return t.text;
}

}  // namespace kadrotch::test
