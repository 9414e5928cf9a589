// The figures of an attestation season: how many got each decision, how the
// qualities were graded, the same by department and by job group, how far the
// steps have come, and the change against an earlier season. Every number
// comes from the season and its assessment files; an employee without an
// assessment or without a decision is counted as such, never left out, so
// the parts of every figure add up to the employees it is about. Pure: the
// caller reads the files and gives today's date.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "meritsheet/Assessment.h"
#include "season/Season.h"
#include "season/SeasonDeadlines.h"

namespace kadrotch {

// The decisions in the order the figures show them: the four, then none.
inline constexpr TDecision FigureDecisions[] = {TDecision::Fits, TDecision::FitsReserve,
                                                TDecision::FitsAfterTraining, TDecision::DoesNotFit,
                                                TDecision::None};
constexpr std::size_t kFigureDecisionCount = 5;

// The decision as a chart's category and a table's row: the short wording,
// «нет решения» for none. Windows-1251.
std::string DecisionCaption(TDecision decision);

// What became of an employee's assessment file.
enum class TAssessmentState : std::uint8_t {
  Read,        // read; its grades count
  NotGiven,    // the season names no file
  Unreadable,  // named, but missing or damaged
};

struct TEmployeeAssessment {
  TAssessmentState State = TAssessmentState::NotGiven;
  TAssessment Assessment;  // when Read
  std::string Message;     // when Unreadable: why, Windows-1251
};

// Where an employee's assessment file is: as written when absolute, else
// beside the season file.
std::filesystem::path AssessmentPathOf(const std::filesystem::path& seasonFile,
                                       const TSeasonEmployee& employee);

// Reads the assessment file of every employee, in the season's order.
std::vector<TEmployeeAssessment> ReadSeasonAssessments(const TSeason& season,
                                                       const std::filesystem::path& seasonFile);

struct TDecisionCounts {
  std::array<int, kFigureDecisionCount> Count{};  // in the order of FigureDecisions
  int Total = 0;

  int Of(TDecision decision) const;
  // The decision's part of Total, 0 to 1; 0 when there is nobody.
  double Share(TDecision decision) const;
};

// One quality over the employees of a group. Graded 1..4, on the sheet but
// not graded, and not assessed (no assessment read, or the quality not on the
// employee's sheet) together make the group's employees.
struct TQualityFigures {
  std::string Name;            // Windows-1251
  std::array<int, 4> Count{};  // grade 1 (the highest) .. 4
  int Ungraded = 0;
  int NotAssessed = 0;

  int Graded() const;
  // The mean grade; none when nobody got one.
  std::optional<double> Mean() const;
};

// A group of employees: the whole season, a department or a job group.
struct TGroupFigures {
  std::string Name;  // Windows-1251
  int Employees = 0;
  int WithoutAssessment = 0;  // no assessment read
  int WithoutGrades = 0;      // an assessment read, not one quality graded
  TDecisionCounts Decisions;
  std::vector<TQualityFigures> Qualities;  // in the order first met
  int GradeSum = 0;                        // of every grade given
  int GradeCount = 0;

  std::optional<double> Mean() const;  // of every grade given
};

// One employee's line: what the figures counted for them.
struct TEmployeeFigures {
  std::size_t Employee = 0;  // index into the season's employees
  std::string Name;          // «Фамилия Имя Отчество», Windows-1251
  std::string Position;
  std::string Department;  // the group it was counted in
  std::string JobGroup;
  TDecision Decision = TDecision::None;
  TVote Vote;
  TAssessmentState Assessment = TAssessmentState::NotGiven;
  int Graded = 0;
  std::optional<double> Mean;
  TEmployeeDeadlines Deadlines;
};

// A step not done by its deadline, or done after it.
struct TOverdueStep {
  std::size_t Employee = 0;
  TSeasonStep Step = TSeasonStep::ScheduleAcquainted;
  TStepState State = TStepState::Missed;  // Missed or DoneLate
  TDate Deadline;
};

constexpr std::size_t kStepStateCount = 6;

struct TProgressFigures {
  // Per step (by TSeasonStep), how many employees are in each state (by
  // TStepState); each row adds up to the employees.
  std::array<std::array<int, kStepStateCount>, kSeasonStepCount> States{};
  std::vector<TOverdueStep> Overdue;    // in the season's order, then the steps'
  std::vector<std::size_t> NoDecision;  // employees, in the season's order
};

struct TSeasonFigures {
  TGroupFigures Whole;                      // the season as one group, named after its department
  std::vector<TGroupFigures> ByDepartment;  // in the order first met
  std::vector<TGroupFigures> ByJobGroup;
  std::vector<TEmployeeFigures> Employees;  // in the season's order
  TProgressFigures Progress;
};

// The group names of employees without one.
std::string NoDepartmentCaption();
std::string NoJobGroupCaption();

// The figures. assessments holds one item per employee in the season's order
// (fewer: the rest count as not given).
TSeasonFigures SeasonFigures(const TSeason& season,
                             const std::vector<TEmployeeAssessment>& assessments,
                             const TDate& today);

// The change from an earlier season: each decision's count, each quality's
// mean (the qualities of now in their order, then those only before).
struct TMeanChange {
  std::string Name;
  std::optional<double> Before;
  std::optional<double> Now;
};
struct TFiguresChange {
  std::string BeforeName;  // the earlier group's name
  TDecisionCounts Before;
  TDecisionCounts Now;
  std::array<int, kFigureDecisionCount> DecisionChange{};  // now less before
  std::vector<TMeanChange> Means;
  std::optional<double> MeanBefore;
  std::optional<double> MeanNow;
};
TFiguresChange CompareFigures(const TGroupFigures& now, const TGroupFigures& before);

}  // namespace kadrotch
