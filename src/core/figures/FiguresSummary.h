// The printable summary of a season, «Сводная ведомость результатов
// аттестации», from its RTF template beside the season's papers
// (att_summary.rtf). The template is filled as the season's papers are
// (ATT_*_HERE of the season, the chair's names, the COMMISSION and MEMBERS
// blocks), and besides:
//   a table row from REPEAT_<LIST>_HERE to END_<LIST>_HERE stands once per
//   row of a table of the figures, SUM_C1_HERE, SUM_C2_HERE ... being that
//   row's cells; lists: DECISIONS, QUALITIES, DEPARTMENTS, JOBGROUPS,
//   STAFF (the employees), OVERDUE (the steps overdue), NODECISION;
//   SUM_EMPLOYEES_HERE, SUM_NOASSESSMENT_HERE, SUM_NOGRADES_HERE,
//   SUM_NODECISION_HERE, SUM_OVERDUE_HERE, SUM_MEAN_HERE the totals;
//   SUM_DEPTGEN_HERE the department in the genitive; SUM_TODAY_HERE the date.
#pragma once

#include <string>
#include <string_view>

#include "figures/FigureViews.h"
#include "season/SeasonPapers.h"

namespace kadrotch {

inline constexpr std::string_view SummaryTemplateName = "att_summary";

std::string SummaryTitle();

// The document. Reads and writes nothing.
std::string CompileSummary(std::string_view templateBytes, const TSeason& season,
                           const TSeasonFigures& figures, const TPaperOptions& options);

}  // namespace kadrotch
