// The check before a paper of the season is compiled: every placeholder the
// template uses must have its field filled, none may be unknown (it would stay
// in the text), the employee's sex must be known where the wording agrees with
// it, and the employee's dates must follow the attestation's sequence. The
// clerk sees the problems with what to fix and may compile anyway.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "season/Season.h"

namespace kadrotch {

// A placeholder of the season's papers and the field it is filled from.
struct TSeasonPlaceholder {
  std::string_view Name;
  // True when the field holds a value; nullptr for a field that may stay empty.
  bool (*Filled)(const TSeason& season, const TSeasonEmployee& employee);
  std::string_view Fix;  // what to fill in when it does not (Windows-1251)
  bool AgreesWithSex;    // its wording changes with the employee's sex
};
inline constexpr std::size_t kSeasonPlaceholderCount = 45;
extern const std::array<TSeasonPlaceholder, kSeasonPlaceholderCount> SeasonPlaceholders;

enum class TPaperProblemKind { EmptyField, UnknownPlaceholder, SexUnknown, DatesOutOfSequence };

struct TPaperProblem {
  TPaperProblemKind Kind;
  std::string Text;  // what is wrong and what to fix, Windows-1251
  bool operator==(const TPaperProblem&) const = default;
};

// The problems of the paper for employee (an index into season.Employees;
// std::out_of_range for any other) whose template uses the placeholders
// named; none when it can be compiled.
// Each placeholder is looked at once however often it is named, and a field
// named by several placeholders is reported once.
std::vector<TPaperProblem> CheckPaper(const TSeason& season, std::size_t employee,
                                      std::span<const std::string> placeholders);

}  // namespace kadrotch
