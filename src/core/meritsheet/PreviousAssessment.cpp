/*
 * Finds the latest earlier assessment of the same worker among a folder's assessment files and
 * keeps its grades 1..4 by quality name, so GradeOf can show how each grade moved. When turns an
 * assessment's dates into one yyyymmdd number, so dates compare as plain integers.
 * FindPreviousAssessment reads each candidate file and compares its number with the current one's.
 * SamePath keeps the current file out of the search even when it is spelled another way.
 */
#include "meritsheet/PreviousAssessment.h"

#include "meritsheet/AssessmentFile.h"
#include "period/DateText.h"
#include "russian/CyrillicText.h"

namespace kadrotch {

namespace {

// yyyymmdd of the period's end, else of the day it was written; 0 for neither.
int When(const TAssessment& a) {
  // The period's end is tried first; a part that does not parse as a date falls through to the day
  // it was written. Month*100+day stays below 10000, so the larger number is always the later
  // date.
  for (const TDateParts* parts : {&a.PeriodEnd, &a.CurrentDate})
    if (const std::optional<TDate> date = TextToDate(PartsToText(*parts, '/')))
      return date->Year * 10000 + date->Month * 100 + date->Day;
  return 0;
}

bool SamePath(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  const bool same = std::filesystem::equivalent(a, b, ec);
  // When equivalence cannot be checked, for example for a file that is not there, the normalized
  // texts are compared instead, so the current file is still recognised.
  return ec ? a.lexically_normal() == b.lexically_normal() : same;
}

}  // namespace

int TPreviousAssessment::GradeOf(const std::string& name) const {
  if (const auto exact = Grades.find(name); exact != Grades.end()) return exact->second;
  for (const auto& [saved, grade] : Grades)
    if (RusCompareKey(saved) == RusCompareKey(name)) return grade;
  return 0;
}

std::optional<TPreviousAssessment> FindPreviousAssessment(const std::filesystem::path& folder,
                                                          const std::filesystem::path& current,
                                                          const TAssessment& assessment,
                                                          const std::atomic<bool>* cancelled) {
  const int now = When(assessment);
  // Without a date of its own, no file can count as earlier.
  if (now == 0) return std::nullopt;
  std::optional<TPreviousAssessment> found;
  int foundWhen = 0;
  std::error_code ec;
  // An error opening or stepping the folder ends the loop, and the best file found so far is
  // returned.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    // Cancelling gives nothing, not the best file found so far.
    if (cancelled && cancelled->load(std::memory_order_relaxed)) return std::nullopt;
    const std::filesystem::path& file = it->path();
    if (file.extension() != AssessmentFileExtension || SamePath(file, current)) continue;
    TAssessment other;
    // The worker matches only on the exact nominative text.
    if (!ReadAssessmentFile(file, other).Ok() ||
        other.Worker.Nominative != assessment.Worker.Nominative)
      continue;
    const int when = When(other);
    // Of two of one date the first by name, so the answer does not depend on the folder's order.
    if (when == 0 || when >= now || when < foundWhen ||
        (when == foundWhen && found && file > found->File))
      continue;
    // The grades start from empty, so a replaced candidate's grades do not remain.
    found = TPreviousAssessment{file, {}};
    foundWhen = when;
    for (const TGradedQuality& q : other.Qualities)
      if (q.Grade >= 1 && q.Grade <= 4) found->Grades[q.Name] = q.Grade;
  }
  return found;
}

}  // namespace kadrotch
