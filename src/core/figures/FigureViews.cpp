/*
 * Turns the season's computed figures into pages of chart series and tables. FigurePages builds
 * one page per view in a fixed order, and each page function fills a chart's categories and series
 * and the tables beside it from the same figures. Every cell goes through Text, Count, Mean or
 * Date, which pair the shown text with the number a workbook keeps, rounded as the text is so that
 * both agree. Fixed writes numbers with a decimal comma and is shared by MeanText, PercentText and
 * ChangeText. The progress and staff rows use one employee index for both season.Employees and
 * figures.Employees, so both lists must hold employees in the same order.
 */
#include "figures/FigureViews.h"

#include <cmath>
#include <cstdio>

#include "period/DateText.h"
#include "russian/Cp1251.h"

namespace kadrotch {

namespace {

// By TStepState.
constexpr std::string_view kStateCaptions[kStepStateCount] = {
    "сделано в срок"_cp, "сделано позже срока"_cp, "срок не наступил"_cp,
    "срок скоро"_cp,     "срок пропущен"_cp,       "срок не назначен"_cp};

std::string Fixed(double value, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  std::string text(buffer);
  for (char& c : text)
    if (c == '.') c = ',';
  // A value that rounds to nothing has no sign.
  if (text[0] == '-' && text.find_first_not_of("-0,") == std::string::npos) text.erase(0, 1);
  return text;
}

// Text carries no number, so a workbook writes it as a string; Count keeps the integer itself as
// the cell's number.
TFigureCell Text(std::string text) { return {std::move(text), std::nullopt}; }
TFigureCell Count(int n) { return {std::to_string(n), double(n)}; }
// Keeps the text two decimals wide and rounds the number to match: 3.456 reads 3,46 and is stored
// as 3.46. Without a mean the cell gets MeanText's wording and no number.
TFigureCell Mean(const std::optional<double>& mean) {
  if (!mean) return Text(MeanText(mean));
  return {MeanText(mean), std::round(*mean * 100) / 100};
}
// An absent date leaves the cell empty; a present one is written with dots between its parts.
TFigureCell Date(const std::optional<TDate>& date) {
  return Text(date ? DateToText(*date, '.') : std::string());
}

// Captions in FigureDecisions order, which every decision column and series in this file follows.
std::vector<std::string> DecisionCaptions() {
  std::vector<std::string> out;
  for (TDecision d : FigureDecisions) out.push_back(DecisionCaption(d));
  return out;
}

// One series of employee counts per decision, and a table with each decision's count and share.
// The share's number is a per cent rounded to one decimal, so it agrees with PercentText: a share
// of 0.3333 gives round(333.3)/10 = 33.3.
TFigurePage DecisionsPage(const TSeasonFigures& f) {
  TFigurePage page{TFigureView::Decisions, std::string("Решения"_cp), "decisions", {}, {}};
  page.Chart.Title = std::string("Решения комиссии"_cp);
  page.Chart.Categories = DecisionCaptions();
  TChartSeries series{std::string("Сотрудников"_cp), {}};
  TFigureTable table{
      page.Chart.Title,
      {std::string("Решение"_cp), std::string("Сотрудников"_cp), std::string("Доля, %"_cp)},
      {}};
  for (TDecision d : FigureDecisions) {
    const int n = f.Whole.Decisions.Of(d);
    series.Values.push_back(n);
    const double share = f.Whole.Decisions.Share(d);
    table.Rows.push_back(
        {Text(DecisionCaption(d)), Count(n), {PercentText(share), std::round(share * 1000) / 10}});
  }
  // The total row shows 100 per cent whenever anyone is counted and 0 when the total is zero; it
  // is not a sum of the rounded row shares.
  table.Rows.push_back(
      {Text(std::string("Всего"_cp)),
       Count(f.Whole.Decisions.Total),
       {PercentText(f.Whole.Decisions.Total ? 1.0 : 0.0), f.Whole.Decisions.Total ? 100.0 : 0.0}});
  page.Chart.Series.push_back(std::move(series));
  page.Tables.push_back(std::move(table));
  return page;
}

// Six series in a fixed order: indexes 0 to 3 are the four grade counts, 4 is the ungraded and 5
// the not assessed. GradesTable and GradesPage both map their columns by these indexes. The static
// vector is built once and returned by reference.
const std::vector<std::string>& GradeSeriesNames() {
  static const std::vector<std::string> names = {
      std::string("оценка 1"_cp), std::string("оценка 2"_cp),   std::string("оценка 3"_cp),
      std::string("оценка 4"_cp), std::string("не оценено"_cp), std::string("нет оценки"_cp)};
  return names;
}

// Per quality how many got each grade, were left ungraded or not assessed,
// and the mean; the last row all qualities together.
TFigureTable GradesTable(const TGroupFigures& g) {
  TFigureTable table;
  table.Title = std::string("Оценки по качествам"_cp);
  table.Header.push_back(std::string("Качество"_cp));
  for (const std::string& name : GradeSeriesNames()) table.Header.push_back(name);
  table.Header.push_back(std::string("Средняя"_cp));
  // Column totals across all qualities, kept in the same six-slot order as counts below.
  std::array<int, 6> total{};
  for (const TQualityFigures& q : g.Qualities) {
    TFigureRow row{Text(q.Name)};
    const std::array<int, 6> counts = {q.Count[0], q.Count[1], q.Count[2],
                                       q.Count[3], q.Ungraded, q.NotAssessed};
    for (std::size_t i = 0; i < counts.size(); ++i) {
      row.push_back(Count(counts[i]));
      total[i] += counts[i];
    }
    row.push_back(Mean(q.Mean()));
    table.Rows.push_back(std::move(row));
  }
  TFigureRow row{Text(std::string("Все качества"_cp))};
  for (int n : total) row.push_back(Count(n));
  // The last row's mean comes from the group's own Mean, not from an average of the rows' means.
  row.push_back(Mean(g.Mean()));
  table.Rows.push_back(std::move(row));
  return table;
}

// A stacked bar per quality with one layer per grade series, then the grade table for the whole
// season and a one-row table of employee totals.
TFigurePage GradesPage(const TSeasonFigures& f) {
  TFigurePage page{TFigureView::Grades, std::string("Оценки"_cp), "grades", {}, {}};
  page.Chart.Title = std::string("Оценки по качествам"_cp);
  page.Chart.Stacked = true;
  for (const TQualityFigures& q : f.Whole.Qualities) page.Chart.Categories.push_back(q.Name);
  for (std::size_t i = 0; i < GradeSeriesNames().size(); ++i) {
    TChartSeries series{GradeSeriesNames()[i], {}};
    for (const TQualityFigures& q : f.Whole.Qualities)
      series.Values.push_back(i < 4 ? q.Count[i] : i == 4 ? q.Ungraded : q.NotAssessed);
    page.Chart.Series.push_back(std::move(series));
  }
  page.Tables.push_back(GradesTable(f.Whole));
  TFigureTable people{std::string("Сотрудники и оценки"_cp),
                      {std::string("Сотрудников"_cp), std::string("Без файла оценки"_cp),
                       std::string("Без единой оценки"_cp), std::string("Средняя оценка"_cp)},
                      {}};
  people.Rows.push_back({Count(f.Whole.Employees), Count(f.Whole.WithoutAssessment),
                         Count(f.Whole.WithoutGrades), Mean(f.Whole.Mean())});
  page.Tables.push_back(std::move(people));
  return page;
}

// Departments or job groups: the decisions of each group as a stacked bar,
// a table of decisions and one of the mean per quality.
TFigurePage GroupsPage(TFigureView view, const TSeasonFigures& f,
                       const std::vector<TGroupFigures>& groups, std::string groupHead) {
  // The view only chooses the captions and the key. The figures come from groups, and FigurePages
  // passes ByDepartment with Departments and ByJobGroup with JobGroups.
  const bool departments = view == TFigureView::Departments;
  TFigurePage page{
      view,
      departments ? std::string("Подразделения"_cp) : std::string("Группы должностей"_cp),
      departments ? "departments" : "jobgroups",
      {},
      {}};
  page.Chart.Title = departments ? std::string("Решения по подразделениям"_cp)
                                 : std::string("Решения по группам должностей"_cp);
  page.Chart.Stacked = true;
  for (const TGroupFigures& g : groups) page.Chart.Categories.push_back(g.Name);
  // Series d takes FigureDecisions[d]'s caption and each group's Count[d], so every bar's layers
  // follow the decision order.
  for (std::size_t d = 0; d < kFigureDecisionCount; ++d) {
    TChartSeries series{DecisionCaption(FigureDecisions[d]), {}};
    for (const TGroupFigures& g : groups) series.Values.push_back(g.Decisions.Count[d]);
    page.Chart.Series.push_back(std::move(series));
  }

  TFigureTable decisions;
  decisions.Title = page.Chart.Title;
  decisions.Header = {groupHead, std::string("Сотрудников"_cp)};
  for (const std::string& caption : DecisionCaptions()) decisions.Header.push_back(caption);
  decisions.Header.push_back(std::string("Без файла оценки"_cp));
  decisions.Header.push_back(std::string("Средняя оценка"_cp));
  // Builds each group's row, and the final total row for the whole season, the same way, so every
  // row lines up with the header: name, employees, a count per decision, without assessment, mean.
  const auto row = [](const std::string& name, const TGroupFigures& g) {
    TFigureRow r{Text(name), Count(g.Employees)};
    for (int n : g.Decisions.Count) r.push_back(Count(n));
    r.push_back(Count(g.WithoutAssessment));
    r.push_back(Mean(g.Mean()));
    return r;
  };
  for (const TGroupFigures& g : groups) decisions.Rows.push_back(row(g.Name, g));
  decisions.Rows.push_back(row(std::string("Всего"_cp), f.Whole));
  page.Tables.push_back(std::move(decisions));

  TFigureTable means;
  means.Title = std::string("Средняя оценка по качествам"_cp);
  means.Header = {std::string("Качество"_cp)};
  for (const TGroupFigures& g : groups) means.Header.push_back(g.Name);
  means.Header.push_back(std::string("Всего"_cp));
  // Rows follow the whole season's qualities. Each group's mean is looked up by quality name, so a
  // group without that quality gets MeanText's no-grades text, and if a name repeats within a
  // group the last match wins.
  for (const TQualityFigures& q : f.Whole.Qualities) {
    TFigureRow r{Text(q.Name)};
    for (const TGroupFigures& g : groups) {
      std::optional<double> mean;
      for (const TQualityFigures& own : g.Qualities)
        if (own.Name == q.Name) mean = own.Mean();
      r.push_back(Mean(mean));
    }
    r.push_back(Mean(q.Mean()));
    means.Rows.push_back(std::move(r));
  }
  page.Tables.push_back(std::move(means));
  return page;
}

// Categories are the steps and series are the step states, stacked per step; States[s][st] gives
// the figure for step s in state st.
TFigurePage ProgressPage(const TSeason& season, const TSeasonFigures& f) {
  TFigurePage page{TFigureView::Progress, std::string("Ход аттестации"_cp), "progress", {}, {}};
  page.Chart.Title = std::string("Ход аттестации по шагам"_cp);
  page.Chart.Stacked = true;
  for (std::size_t s = 0; s < kSeasonStepCount; ++s)
    page.Chart.Categories.push_back(std::string(SeasonStepCaption(TSeasonStep(s))));
  TFigureTable steps;
  steps.Title = page.Chart.Title;
  steps.Header = {std::string("Шаг"_cp)};
  // Header columns follow kStateCaptions, whose order must match TStepState, because each row
  // writes States[s] in index order under them.
  for (std::string_view caption : kStateCaptions) steps.Header.push_back(std::string(caption));
  for (std::size_t st = 0; st < kStepStateCount; ++st) {
    TChartSeries series{std::string(kStateCaptions[st]), {}};
    for (std::size_t s = 0; s < kSeasonStepCount; ++s)
      series.Values.push_back(f.Progress.States[s][st]);
    page.Chart.Series.push_back(std::move(series));
  }
  for (std::size_t s = 0; s < kSeasonStepCount; ++s) {
    TFigureRow r{Text(page.Chart.Categories[s])};
    for (int n : f.Progress.States[s]) r.push_back(Count(n));
    steps.Rows.push_back(std::move(r));
  }
  page.Tables.push_back(std::move(steps));

  TFigureTable overdue{std::string("Просроченные шаги"_cp),
                       {std::string("Сотрудник"_cp), std::string("Шаг"_cp), std::string("Срок"_cp),
                        std::string("Состояние"_cp)},
                       {}};
  // Each overdue step finds its employee's name through its index into f.Employees, and its state
  // caption by indexing kStateCaptions with the enum's value.
  for (const TOverdueStep& o : f.Progress.Overdue)
    overdue.Rows.push_back({Text(f.Employees[o.Employee].Name),
                            Text(std::string(SeasonStepCaption(o.Step))), Date(o.Deadline),
                            Text(std::string(kStateCaptions[std::size_t(o.State)]))});
  page.Tables.push_back(std::move(overdue));

  TFigureTable open{std::string("Нет решения комиссии"_cp),
                    {std::string("Сотрудник"_cp), std::string("Дата по графику"_cp),
                     std::string("Аттестован"_cp)},
                    {}};
  // Employees without a decision, each shown with the scheduled and attested dates from the
  // season; a missing date leaves an empty cell.
  for (std::size_t i : f.Progress.NoDecision)
    open.Rows.push_back({Text(f.Employees[i].Name), Date(season.Employees[i].Scheduled),
                         Date(season.Employees[i].Attested)});
  page.Tables.push_back(std::move(open));
  return page;
}

// Two side-by-side series per decision, last season and this one, with a change column. The
// total's change comes from the two totals, not from summing the rows.
TFigurePage ComparisonPage(const TFiguresChange& c) {
  TFigurePage page{TFigureView::Comparison, std::string("Сравнение"_cp), "comparison", {}, {}};
  page.Chart.Title = std::string("Решения: прошлая аттестация и эта"_cp);
  page.Chart.Categories = DecisionCaptions();
  TChartSeries before{std::string("Прошлая"_cp), {}};
  TChartSeries now{std::string("Эта"_cp), {}};
  TFigureTable decisions{page.Chart.Title,
                         {std::string("Решение"_cp), std::string("Прошлая"_cp),
                          std::string("Эта"_cp), std::string("Изменение"_cp)},
                         {}};
  for (std::size_t d = 0; d < kFigureDecisionCount; ++d) {
    before.Values.push_back(c.Before.Count[d]);
    now.Values.push_back(c.Now.Count[d]);
    decisions.Rows.push_back({Text(page.Chart.Categories[d]),
                              Count(c.Before.Count[d]),
                              Count(c.Now.Count[d]),
                              {ChangeText(c.DecisionChange[d], 0), double(c.DecisionChange[d])}});
  }
  decisions.Rows.push_back(
      {Text(std::string("Всего"_cp)),
       Count(c.Before.Total),
       Count(c.Now.Total),
       {ChangeText(c.Now.Total - c.Before.Total, 0), double(c.Now.Total - c.Before.Total)}});
  page.Chart.Series = {std::move(before), std::move(now)};
  page.Tables.push_back(std::move(decisions));

  TFigureTable means{std::string("Средняя оценка по качествам"_cp),
                     {std::string("Качество"_cp), std::string("Прошлая"_cp), std::string("Эта"_cp),
                      std::string("Изменение"_cp)},
                     {}};
  // Rounds both means to two decimals before subtracting, so the change matches the shown means.
  // For 3.444 and 3.456, which show as 3,44 and 3,46, this gives +0,02 rather than the raw 0.012,
  // which would print as 0,01. The cell is empty when either side has no mean.
  const auto change = [](const std::optional<double>& a, const std::optional<double>& b) {
    if (!a || !b) return Text(std::string());
    const double d = std::round(*b * 100) / 100 - std::round(*a * 100) / 100;
    return TFigureCell{ChangeText(d, 2), std::round(d * 100) / 100};
  };
  for (const TMeanChange& m : c.Means)
    means.Rows.push_back({Text(m.Name), Mean(m.Before), Mean(m.Now), change(m.Before, m.Now)});
  means.Rows.push_back({Text(std::string("Все качества"_cp)), Mean(c.MeanBefore), Mean(c.MeanNow),
                        change(c.MeanBefore, c.MeanNow)});
  page.Tables.push_back(std::move(means));
  return page;
}

}  // namespace

// Without a mean the text is a fixed wording instead of a number.
std::string MeanText(const std::optional<double>& mean) {
  if (!mean) return std::string("нет оценок"_cp);
  return Fixed(*mean, 2);
}

// share is a fraction: 0.256 prints as 25,6.
std::string PercentText(double share) { return Fixed(share * 100, 1); }

// Adds a plus sign only when the value is positive and does not round to all zeros: 0.004 with two
// decimals prints 0,00 without a sign, and 0.02 prints +0,02.
std::string ChangeText(double change, int decimals) {
  std::string text = Fixed(change, decimals);
  if (change > 0 && text.find_first_not_of("0,") != std::string::npos) return "+" + text;
  return text;
}

// Pages come in a fixed order: decisions, grades, departments, job groups, progress, and then the
// comparison, but only when change holds a value.
std::vector<TFigurePage> FigurePages(const TSeason& season, const TSeasonFigures& figures,
                                     const std::optional<TFiguresChange>& change) {
  std::vector<TFigurePage> pages;
  pages.push_back(DecisionsPage(figures));
  pages.push_back(GradesPage(figures));
  pages.push_back(GroupsPage(TFigureView::Departments, figures, figures.ByDepartment,
                             std::string("Подразделение"_cp)));
  pages.push_back(GroupsPage(TFigureView::JobGroups, figures, figures.ByJobGroup,
                             std::string("Группа должностей"_cp)));
  pages.push_back(ProgressPage(season, figures));
  if (change) pages.push_back(ComparisonPage(*change));
  return pages;
}

// One row per entry of figures.Employees. N is the employee's index plus one, and the dates come
// from the season entry at that same index.
TFigureTable EmployeesTable(const TSeason& season, const TSeasonFigures& figures) {
  TFigureTable table;
  table.Title = std::string("Сотрудники"_cp);
  table.Header = {std::string("N"_cp),
                  std::string("Сотрудник"_cp),
                  std::string("Должность"_cp),
                  std::string("Подразделение"_cp),
                  std::string("Группа должностей"_cp),
                  std::string("Решение"_cp),
                  std::string("За"_cp),
                  std::string("Против"_cp),
                  std::string("Воздержались"_cp),
                  std::string("Дата по графику"_cp),
                  std::string("Отзыв написан"_cp),
                  std::string("Отзыв передан"_cp),
                  std::string("Ознакомлен с отзывом"_cp),
                  std::string("Аттестован"_cp),
                  std::string("Ознакомлен с результатом"_cp),
                  std::string("Оценок"_cp),
                  std::string("Средняя оценка"_cp)};
  for (const TEmployeeFigures& e : figures.Employees) {
    const TSeasonEmployee& s = season.Employees[e.Employee];
    const bool decided = e.Decision != TDecision::None;
    // Vote cells stay empty for an employee without a decision, so no counts are shown where no
    // vote took place.
    const auto vote = [decided](int n) { return decided ? Count(n) : Text(std::string()); };
    TFigureCell mean = Mean(e.Mean);
    // A missing or unreadable assessment file replaces the mean's text, while the cell keeps
    // whatever number Mean gave it.
    if (e.Assessment == TAssessmentState::NotGiven) mean.Text = std::string("нет файла оценки"_cp);
    if (e.Assessment == TAssessmentState::Unreadable)
      mean.Text = std::string("файл оценки не прочитан"_cp);
    table.Rows.push_back({Count(int(e.Employee) + 1), Text(e.Name), Text(e.Position),
                          Text(e.Department), Text(e.JobGroup), Text(DecisionCaption(e.Decision)),
                          vote(e.Vote.For), vote(e.Vote.Against), vote(e.Vote.Abstained),
                          Date(s.Scheduled), Date(s.ReviewWritten), Date(s.ReviewHanded),
                          Date(s.ReviewAcquainted), Date(s.Attested), Date(s.ResultAcquainted),
                          Count(e.Graded), mean});
  }
  return table;
}

}  // namespace kadrotch
