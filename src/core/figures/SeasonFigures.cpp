/*
 * Turns a season and its assessment files into counts. ReadSeasonAssessments fills one slot per
 * employee, in the season's order. SeasonFigures then passes every employee once through CountInto
 * three times: for the whole season, for their department and for their job group. In the same
 * pass it builds the employee's row and the progress tallies from SeasonDeadlines. Quality entries
 * are created as names are met, so their not-assessed counts can only be filled in by
 * SettleQualities after the last employee. CompareFigures works on two finished groups and needs
 * nothing else.
 */
#include "figures/SeasonFigures.h"

#include <algorithm>

#include "meritsheet/AssessmentFile.h"
#include "russian/Cp1251.h"
#include "season/SeasonTable.h"

namespace kadrotch {

namespace {

// The position in FigureDecisions; a value not listed there falls into the last slot, the one for
// no decision, so every employee lands in some count.
std::size_t DecisionIndex(TDecision decision) {
  for (std::size_t i = 0; i < kFigureDecisionCount; ++i)
    if (FigureDecisions[i] == decision) return i;
  return kFigureDecisionCount - 1;
}

// Gives none rather than dividing by zero when nothing was counted; a sum of 7 over a count of 3
// gives 2.333…
std::optional<double> MeanOf(int sum, int count) {
  if (count == 0) return std::nullopt;
  return double(sum) / double(count);
}

// Looks for an exact name match; an unseen name appends an empty group, so groups keep the order
// first met. The reference is good only until the next append to the same vector.
TGroupFigures& GroupNamed(std::vector<TGroupFigures>& groups, const std::string& name) {
  for (TGroupFigures& g : groups)
    if (g.Name == name) return g;
  groups.push_back({});
  groups.back().Name = name;
  return groups.back();
}

// The same lookup-or-append as GroupNamed, for the qualities within one group.
TQualityFigures& QualityNamed(TGroupFigures& group, const std::string& name) {
  for (TQualityFigures& q : group.Qualities)
    if (q.Name == name) return q;
  group.Qualities.push_back({});
  group.Qualities.back().Name = name;
  return group.Qualities.back();
}

// Counts one employee into a group. The qualities' "not assessed" are settled
// once every employee is in (SettleQualities), since a quality first met on
// a later sheet was not assessed for those before.
void CountInto(TGroupFigures& group, const TSeasonEmployee& employee,
               const TEmployeeAssessment& assessment) {
  // Employees and decisions are counted before the assessment check, so an employee with no read
  // file still adds to both.
  ++group.Employees;
  ++group.Decisions.Total;
  ++group.Decisions.Count[DecisionIndex(employee.Decision)];
  if (assessment.State != TAssessmentState::Read) {
    ++group.WithoutAssessment;
    return;
  }
  bool anyGrade = false;
  // A quality whose grade is outside 1..4 still gets its entry and counts as ungraded, so a
  // quality never graded by anyone still appears.
  for (const TGradedQuality& q : assessment.Assessment.Qualities) {
    TQualityFigures& figures = QualityNamed(group, q.Name);
    if (q.Grade >= 1 && q.Grade <= 4) {
      // Grade 1 goes to Count[0] and grade 4 to Count[3].
      ++figures.Count[std::size_t(q.Grade - 1)];
      group.GradeSum += q.Grade;
      ++group.GradeCount;
      anyGrade = true;
    } else {
      ++figures.Ungraded;
    }
  }
  // A read assessment with no quality graded 1..4, an empty sheet included, counts as without
  // grades.
  if (!anyGrade) ++group.WithoutGrades;
}

void SettleQualities(TGroupFigures& group) {
  for (TQualityFigures& q : group.Qualities)
    q.NotAssessed = group.Employees - q.Graded() - q.Ungraded;
}

std::string Trimmed(const std::string& text) {
  // Only the space character is trimmed; text made only of spaces becomes empty, so the callers
  // fall through to their next caption.
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string DecisionCaption(TDecision decision) {
  if (decision == TDecision::None) return std::string("нет решения"_cp);
  return std::string(DecisionShortText(decision));
}

std::string NoDepartmentCaption() { return std::string("подразделение не указано"_cp); }
std::string NoJobGroupCaption() { return std::string("группа не указана"_cp); }

// A relative name is taken from the season file's folder, so "a.ocn" beside a season in "d"
// resolves to "d/a.ocn".
std::filesystem::path AssessmentPathOf(const std::filesystem::path& seasonFile,
                                       const TSeasonEmployee& employee) {
  const std::filesystem::path file(employee.AssessmentFile);
  if (file.is_absolute()) return file;
  return seasonFile.parent_path() / file;
}

std::vector<TEmployeeAssessment> ReadSeasonAssessments(const TSeason& season,
                                                       const std::filesystem::path& seasonFile) {
  // Each slot starts as NotGiven, so employees with no file name keep that state and indices stay
  // aligned with the season's employees.
  std::vector<TEmployeeAssessment> out(season.Employees.size());
  // One read space serves the whole loop, so each file is read over the memory of the one before.
  TAssessmentReadSpace space;
  for (std::size_t i = 0; i < season.Employees.size(); ++i) {
    const TSeasonEmployee& e = season.Employees[i];
    if (e.AssessmentFile.empty()) continue;
    const TReadOutcome read =
        ReadNextAssessmentFile(AssessmentPathOf(seasonFile, e), out[i].Assessment, space);
    if (read.Ok()) {
      out[i].State = TAssessmentState::Read;
    } else {
      out[i].State = TAssessmentState::Unreadable;
      // The reason is kept so the figures can show why the file was not counted.
      out[i].Message = read.Message;
    }
  }
  return out;
}

int TDecisionCounts::Of(TDecision decision) const { return Count[DecisionIndex(decision)]; }

double TDecisionCounts::Share(TDecision decision) const {
  // Three employees out of 12 give 0.25.
  return Total == 0 ? 0.0 : double(Of(decision)) / double(Total);
}

int TQualityFigures::Graded() const { return Count[0] + Count[1] + Count[2] + Count[3]; }

std::optional<double> TQualityFigures::Mean() const {
  // Each count is weighted by its grade: counts of 2, 1, 0 and 1 give (2 + 2 + 0 + 4) / 4 = 2.0.
  return MeanOf(Count[0] + 2 * Count[1] + 3 * Count[2] + 4 * Count[3], Graded());
}

std::optional<double> TGroupFigures::Mean() const { return MeanOf(GradeSum, GradeCount); }

TSeasonFigures SeasonFigures(const TSeason& season,
                             const std::vector<TEmployeeAssessment>& assessments,
                             const TDate& today) {
  TSeasonFigures f;
  f.Whole.Name = season.Department;
  const std::vector<TEmployeeDeadlines> deadlines = SeasonDeadlines(season, today);
  // Employees past the end of assessments are counted with this default, whose state is NotGiven.
  const TEmployeeAssessment notGiven;
  for (std::size_t i = 0; i < season.Employees.size(); ++i) {
    const TSeasonEmployee& e = season.Employees[i];
    const TEmployeeAssessment& a = i < assessments.size() ? assessments[i] : notGiven;
    const bool read = a.State == TAssessmentState::Read;

    // The department falls back from the person's own, to the season's, to the fixed caption. The
    // job group comes only from a read assessment.
    std::string department = Trimmed(e.Person.DepartmentName);
    if (department.empty()) department = Trimmed(season.Department);
    if (department.empty()) department = NoDepartmentCaption();
    std::string jobGroup = read ? Trimmed(a.Assessment.JobGroupName) : std::string();
    if (jobGroup.empty()) jobGroup = NoJobGroupCaption();

    // Each employee enters every grouping once, so each grouping's Employees add up to the
    // season's.
    CountInto(f.Whole, e, a);
    CountInto(GroupNamed(f.ByDepartment, department), e, a);
    CountInto(GroupNamed(f.ByJobGroup, jobGroup), e, a);

    TEmployeeFigures row;
    row.Employee = i;
    row.Name = FullName(e.Person);
    row.Position = e.Person.Position;
    row.Department = department;
    row.JobGroup = jobGroup;
    row.Decision = e.Decision;
    row.Vote = e.Vote;
    row.Assessment = a.State;
    if (read) {
      // The row's mean uses the same 1..4 rule as CountInto, over this employee's grades alone.
      int sum = 0;
      for (const TGradedQuality& q : a.Assessment.Qualities)
        if (q.Grade >= 1 && q.Grade <= 4) {
          sum += q.Grade;
          ++row.Graded;
        }
      row.Mean = MeanOf(sum, row.Graded);
    }
    row.Deadlines = deadlines[i];
    f.Employees.push_back(std::move(row));

    // Every step's state is tallied, so each States row sums to the employees. A missed or late
    // step enters Overdue only when it has a deadline to show.
    for (std::size_t s = 0; s < kSeasonStepCount; ++s) {
      const TStepStatus& status = deadlines[i].Steps[s];
      ++f.Progress.States[s][std::size_t(status.State)];
      if ((status.State == TStepState::Missed || status.State == TStepState::DoneLate) &&
          status.Deadline)
        f.Progress.Overdue.push_back({i, TSeasonStep(s), status.State, *status.Deadline});
    }
    if (e.Decision == TDecision::None) f.Progress.NoDecision.push_back(i);
  }
  // Done only here, once every quality name of every sheet has been met.
  SettleQualities(f.Whole);
  // Settles both per-department and per-job-group vectors through one loop over their addresses.
  for (auto* groups : {&f.ByDepartment, &f.ByJobGroup})
    for (TGroupFigures& g : *groups) SettleQualities(g);
  return f;
}

TFiguresChange CompareFigures(const TGroupFigures& now, const TGroupFigures& before) {
  TFiguresChange change;
  change.BeforeName = before.Name;
  change.Before = before.Decisions;
  change.Now = now.Decisions;
  // Positive when there are more now: 5 now and 3 before give 2.
  for (std::size_t i = 0; i < kFigureDecisionCount; ++i)
    change.DecisionChange[i] = now.Decisions.Count[i] - before.Decisions.Count[i];
  // The mean of the quality with this name in g; none when g lacks it or nobody in g was graded.
  const auto meanIn = [](const TGroupFigures& g, const std::string& name) {
    for (const TQualityFigures& q : g.Qualities)
      if (q.Name == name) return q.Mean();
    return std::optional<double>();
  };
  for (const TQualityFigures& q : now.Qualities)
    change.Means.push_back({q.Name, meanIn(before, q.Name), q.Mean()});
  // Qualities found only before are appended after those of now, with no mean now.
  for (const TQualityFigures& q : before.Qualities)
    if (std::none_of(now.Qualities.begin(), now.Qualities.end(),
                     [&q](const TQualityFigures& n) { return n.Name == q.Name; }))
      change.Means.push_back({q.Name, q.Mean(), std::nullopt});
  change.MeanBefore = before.Mean();
  change.MeanNow = now.Mean();
  return change;
}

}  // namespace kadrotch
