// The season's figures as a workbook (XLSX) for the manager: a sheet of the
// employees with decision, votes and dates, then a sheet per view
// (decisions, grades, departments, job groups, progress, and the comparison
// when there is one), each holding that view's tables one below the other.
// Counts and means are numbers in the cells, so the sheet can sum them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "figures/FigureViews.h"

namespace kadrotch {

// The sheet of the employees' table.
std::string EmployeesSheetName();

// Writes the workbook; the file is replaced whole or, on failure, left as it
// was. An empty text when written, else why not (Windows-1251).
std::string WriteFiguresWorkbook(const std::filesystem::path& file, const TFigureTable& employees,
                                 const std::vector<TFigurePage>& pages);

}  // namespace kadrotch
