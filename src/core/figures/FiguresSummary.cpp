#include "figures/FiguresSummary.h"

#include <cctype>
#include <map>
#include <numeric>

#include "period/DateText.h"
#include "report/Report.h"
#include "report/RtfPrimitives.h"
#include "russian/Cp1251.h"
#include "russian/CyrillicText.h"
#include "russian/Inflection.h"

namespace kadrotch {

namespace {

// A value encoded for RTF with its capitals and underscores as hex escapes,
// so that no placeholder of the papers' pass that follows reads inside it.
std::string Opaque(const std::string& cp1251) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (char c : EncodeRtfText(cp1251)) {
    if ((c >= 'A' && c <= 'Z') || c == '_') {
      out += "\\'";
      out += kHex[(static_cast<unsigned char>(c) >> 4) & 0xF];
      out += kHex[static_cast<unsigned char>(c) & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

// A department's name inside a sentence: its capital goes unless the name is
// an abbreviation (the second letter a capital too).
std::string InSentence(std::string name) {
  if (name.size() < 2 || RusUpCase(name[1]) == name[1]) return name;
  const unsigned char c = static_cast<unsigned char>(name[0]);
  if (c >= 0xC0 && c <= 0xDF)
    name[0] = static_cast<char>(c + 0x20);
  else if (c == 0xA8)
    name[0] = static_cast<char>(0xB8);  // Ё
  else if (c >= 'A' && c <= 'Z')
    name[0] = static_cast<char>(c + 32);
  return name;
}

std::string Cell(std::size_t column) { return "SUM_C" + std::to_string(column + 1) + "_HERE"; }

// Every occurrence of each name replaced by its value, longer names first so
// that none is read inside another.
std::string FillValues(std::string text, const std::map<std::string, std::string>& values) {
  std::vector<const std::pair<const std::string, std::string>*> order;
  for (const auto& v : values) order.push_back(&v);
  std::stable_sort(order.begin(), order.end(),
                   [](auto* a, auto* b) { return a->first.size() > b->first.size(); });
  for (const auto* v : order) {
    const std::string value = Opaque(v->second);
    for (std::size_t at = 0; (at = text.find(v->first, at)) != std::string::npos;
         at += value.size())
      text.replace(at, v->first.size(), value);
  }
  return text;
}

// The end of the control word "\row" at or after pos, or npos.
std::size_t RowEndAfter(const std::string& text, std::size_t pos) {
  for (std::size_t at = pos; (at = text.find(RowEndMarker, at)) != std::string::npos;
       at += RowEndMarker.size()) {
    const std::size_t end = at + RowEndMarker.size();
    if (end >= text.size() || !std::isalpha(static_cast<unsigned char>(text[end]))) return end;
  }
  return std::string::npos;
}

// The table rows holding the list's markers, once per row of the table.
std::string RepeatRows(std::string text, std::string_view list, const TFigureTable& table) {
  const std::string open = "REPEAT_" + std::string(list) + "_HERE";
  const std::string close = "END_" + std::string(list) + "_HERE";
  for (std::size_t at = 0; (at = text.find(open, at)) != std::string::npos;) {
    const std::size_t to = text.find(close, at);
    if (to == std::string::npos) break;
    const std::size_t rowStart = text.rfind(RowStartMarker, at);
    const std::size_t rowEnd = RowEndAfter(text, to);
    // The opening marker is in a row when no row ends between the row's start and it.
    const bool inRow = rowStart != std::string::npos && rowEnd != std::string::npos &&
                       RowEndAfter(text, rowStart) > at;
    const std::size_t begin = inRow ? rowStart : at;
    const std::size_t end = inRow ? rowEnd : to + close.size();
    std::string body = text.substr(begin, end - begin);
    // A marker goes with one blank beside it: the closing one's before it
    // where there is one, so that the cell's text ends where it did.
    const std::size_t c = body.find(close);
    if (c > 0 && body[c - 1] == ' ')
      body.erase(c - 1, close.size() + 1);
    else
      body.erase(c,
                 close.size() + (c + close.size() < body.size() && body[c + close.size()] == ' '));
    const std::size_t o = body.find(open);
    body.erase(o, open.size() + (o + open.size() < body.size() && body[o + open.size()] == ' '));
    std::string copies;
    for (const TFigureRow& row : table.Rows) {
      std::map<std::string, std::string> values;
      for (std::size_t c = 0; c < row.size(); ++c) values[Cell(c)] = row[c].Text;
      copies += FillValues(body, values);
    }
    text.replace(begin, end - begin, copies);
    at = begin + copies.size();
  }
  return text;
}

const TFigureTable& TableOf(const std::vector<TFigurePage>& pages, TFigureView view,
                            std::size_t index) {
  for (const TFigurePage& page : pages)
    if (page.View == view) return page.Tables.at(index);
  return pages.front().Tables.front();
}

}  // namespace

std::string SummaryTitle() { return std::string("Сводная ведомость результатов аттестации"_cp); }

std::string CompileSummary(std::string_view templateBytes, const TSeason& season,
                           const TSeasonFigures& figures, const TPaperOptions& options) {
  const std::vector<TFigurePage> pages = FigurePages(season, figures, std::nullopt);
  std::string text(templateBytes);
  text = RepeatRows(std::move(text), "DECISIONS", TableOf(pages, TFigureView::Decisions, 0));
  text = RepeatRows(std::move(text), "QUALITIES", TableOf(pages, TFigureView::Grades, 0));
  text = RepeatRows(std::move(text), "DEPARTMENTS", TableOf(pages, TFigureView::Departments, 0));
  text = RepeatRows(std::move(text), "JOBGROUPS", TableOf(pages, TFigureView::JobGroups, 0));
  text = RepeatRows(std::move(text), "OVERDUE", TableOf(pages, TFigureView::Progress, 1));
  text = RepeatRows(std::move(text), "NODECISION", TableOf(pages, TFigureView::Progress, 2));
  text = RepeatRows(std::move(text), "STAFF", EmployeesTable(season, figures));

  std::map<std::string, std::string> values;
  values["SUM_EMPLOYEES_HERE"] = std::to_string(figures.Whole.Employees);
  values["SUM_NOASSESSMENT_HERE"] = std::to_string(figures.Whole.WithoutAssessment);
  values["SUM_NOGRADES_HERE"] = std::to_string(figures.Whole.WithoutGrades);
  values["SUM_NODECISION_HERE"] = std::to_string(figures.Progress.NoDecision.size());
  values["SUM_OVERDUE_HERE"] = std::to_string(figures.Progress.Overdue.size());
  values["SUM_MEAN_HERE"] = MeanText(figures.Whole.Mean());
  values["SUM_DEPTGEN_HERE"] = InSentence(DeclineDepartment(season.Department, TCase::Genitive));
  values["SUM_TODAY_HERE"] = DateToText(options.Today, '.');
  text = FillValues(std::move(text), values);

  TPaperJob job;
  job.Paper = TSeasonPaper::ResultsOrder;
  job.Employees.resize(season.Employees.size());
  std::iota(job.Employees.begin(), job.Employees.end(), std::size_t(0));
  return CompilePaper(text, season, job, options);
}

}  // namespace kadrotch
