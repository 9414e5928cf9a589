// The season's figures laid out for people: per view a chart's series and
// the tables beside it. The window draws them, the workbook, the chart
// images and the summary paper write them, so every front end shows the same
// numbers in the same rows. All texts Windows-1251.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "figures/SeasonFigures.h"

namespace kadrotch {

// A table cell: its text, and its number where it is one (a workbook keeps
// it as a number).
struct TFigureCell {
  std::string Text;
  std::optional<double> Number;
};
using TFigureRow = std::vector<TFigureCell>;

struct TFigureTable {
  std::string Title;
  std::vector<std::string> Header;
  std::vector<TFigureRow> Rows;
};

struct TChartSeries {
  std::string Name;
  std::vector<double> Values;  // one per category
};

struct TFigureChart {
  std::string Title;
  bool Stacked = false;  // the series stand on each other; else side by side
  std::vector<std::string> Categories;
  std::vector<TChartSeries> Series;
};

enum class TFigureView { Decisions, Grades, Departments, JobGroups, Progress, Comparison };

struct TFigurePage {
  TFigureView View = TFigureView::Decisions;
  std::string Title;   // the tab's caption
  std::string Key;     // a file stem of its own in ASCII ("decisions" ...)
  TFigureChart Chart;  // drawn
  std::vector<TFigureTable> Tables;
};

// Every view: decisions, grades, departments, job groups, progress, and the
// comparison when change is given.
std::vector<TFigurePage> FigurePages(const TSeason& season, const TSeasonFigures& figures,
                                     const std::optional<TFiguresChange>& change);

// A row per employee: decision, votes, the dates of the steps, the grades.
TFigureTable EmployeesTable(const TSeason& season, const TSeasonFigures& figures);

// Numbers as the tables write them: a mean with two decimals, a share in per
// cent with one, a change with its sign; the decimal comma.
std::string MeanText(const std::optional<double>& mean);
std::string PercentText(double share);
std::string ChangeText(double change, int decimals);

}  // namespace kadrotch
