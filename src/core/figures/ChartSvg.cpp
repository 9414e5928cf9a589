/*
 * Turns a TFigureChart into a standalone SVG bar chart: categories run across, each series gets a
 * bar per category, either side by side or stacked, over grey grid lines at a rounded step.
 * Category names are rotated under the axis, and a legend sits below them. Text is converted from
 * Windows-1251 to escaped UTF-8, and series colours come from a fixed cycle shared by the bars and
 * the legend.
 */
#include "figures/ChartSvg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "russian/Cp1251.h"

namespace kadrotch {

namespace {

// Colours of the series in turn.
constexpr const char* kColours[] = {"#4e79a7", "#59a14f", "#f28e2b", "#e15759",
                                    "#9c9c9c", "#b07aa1", "#76b7b2", "#edc948"};

// Windows-1251 text as UTF-8 with the five characters XML reserves escaped.
std::string Xml(const std::string& cp1251) {
  std::string out;
  // The conversion comes first, so UTF-8 multibyte sequences, whose bytes are all 0x80 or above,
  // never match the ASCII cases below.
  for (char c : Cp1251ToUtf8(cp1251)) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string Number(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", v);
  return buffer;
}

std::string ValueText(double v) {
  // Whole values print bare and others get one decimal with a comma: 3 gives "3", 2.5 gives "2,5".
  if (v == std::floor(v)) return std::to_string(static_cast<long long>(v));
  std::string text = Number(v);
  std::replace(text.begin(), text.end(), '.', ',');
  return text;
}

// A long category is cut so that the labels do not run into each other.
std::string Shortened(const std::string& cp1251, std::size_t max) {
  if (cp1251.size() <= max) return cp1251;
  // The result keeps max characters, counting the ellipsis: a 30-character name with max 28 keeps
  // 27 plus "…". Windows-1251 is one byte per character, so size() counts characters.
  return cp1251.substr(0, max - 1) + std::string("…"_cp);
}

}  // namespace

std::string ChartSvg(const TFigureChart& chart) {
  const std::size_t categories = chart.Categories.size();
  const double left = 60, top = 50, plotHeight = 300, labelSpace = 90;
  // Each category gets 480/n pixels but no less than 60: 4 categories give 120 each, 10 give 60
  // (600 wide). With none, a single 480 slot keeps the frame drawable.
  const double slot = std::max(60.0, 480.0 / double(std::max<std::size_t>(categories, 1)));
  const double plotWidth = slot * double(std::max<std::size_t>(categories, 1));
  const double legendTop = top + plotHeight + labelSpace;
  const double width = left + plotWidth + 30;
  const double height = legendTop + 22.0 * double(chart.Series.size()) + 20;

  double max = 0;
  for (std::size_t c = 0; c < categories; ++c) {
    double stacked = 0;
    for (const TChartSeries& s : chart.Series) {
      const double v = c < s.Values.size() ? s.Values[c] : 0;
      stacked += v;
      // For stacked charts the running sum is measured, so the tallest stack sets the axis, not
      // the tallest single value.
      max = std::max(max, chart.Stacked ? stacked : v);
    }
  }
  // A round top of the axis, at least 1.
  double step = 1;
  // The factors go 2, 2.5, 2, 2, 2.5 and so on. For max 37: 37/1 and 37/2 are above 10, so the
  // step becomes 5 (7.4 steps) and axisMax is ceil(7.4)*5 = 40. For max 0 the step stays 1 and
  // axisMax is 1, so y never divides by zero.
  for (int i = 0; max / step > 10; ++i) step *= i % 3 == 1 ? 2.5 : 2;  // 1, 2, 5, 10, 20 ...
  const double axisMax = std::max(step, std::ceil(max / step) * step);
  // Maps 0 to the axis line at 350 and axisMax to the plot top at 50.
  const auto y = [&](double v) { return top + plotHeight - v / axisMax * plotHeight; };

  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Number(width) + "\" height=\"" +
         Number(height) + "\" viewBox=\"0 0 " + Number(width) + " " + Number(height) +
         "\" font-family=\"DejaVu Sans, Arial, sans-serif\" font-size=\"12\">\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  svg += "<text x=\"" + Number(width / 2) +
         "\" y=\"28\" text-anchor=\"middle\" font-size=\"16\" "
         "font-weight=\"bold\">" +
         Xml(chart.Title) + "</text>\n";
  // The half-step margin absorbs rounding in the repeated additions, so the top grid line at
  // axisMax is still drawn.
  for (double v = 0; v <= axisMax + step / 2; v += step) {
    svg += "<line x1=\"" + Number(left) + "\" y1=\"" + Number(y(v)) + "\" x2=\"" +
           Number(left + plotWidth) + "\" y2=\"" + Number(y(v)) + "\" stroke=\"#dddddd\"/>\n";
    svg += "<text x=\"" + Number(left - 6) + "\" y=\"" + Number(y(v) + 4) +
           "\" text-anchor=\"end\">" + ValueText(v) + "</text>\n";
  }
  svg += "<line x1=\"" + Number(left) + "\" y1=\"" + Number(top + plotHeight) + "\" x2=\"" +
         Number(left + plotWidth) + "\" y2=\"" + Number(top + plotHeight) +
         "\" stroke=\"black\"/>\n";

  const std::size_t series = chart.Series.size();
  const double barArea = slot * 0.7;
  // Side-by-side bars share 70% of the slot: a 120 slot with 3 series gives 84/3 = 28 each. The x0
  // below centres that area, here 18 from the slot's edge.
  const double barWidth = chart.Stacked || series == 0 ? barArea : barArea / double(series);
  for (std::size_t c = 0; c < categories; ++c) {
    const double x0 = left + slot * double(c) + (slot - barArea) / 2;
    double base = 0;
    for (std::size_t s = 0; s < series; ++s) {
      const double v = c < chart.Series[s].Values.size() ? chart.Series[s].Values[c] : 0;
      const double x = chart.Stacked ? x0 : x0 + barWidth * double(s);
      const double from = chart.Stacked ? base : 0;
      // Zero and negative values draw nothing, yet base below still adds them, so a negative value
      // lowers the following stacked segments.
      if (v > 0) {
        svg += "<rect x=\"" + Number(x) + "\" y=\"" + Number(y(from + v)) + "\" width=\"" +
               Number(barWidth) + "\" height=\"" + Number(y(from) - y(from + v)) + "\" fill=\"" +
               kColours[s % std::size(kColours)] + "\"><title>" + Xml(chart.Series[s].Name) + ": " +
               ValueText(v) + "</title></rect>\n";
        // Stacked labels sit in the middle of their segment in white; side-by-side labels sit 4
        // above the bar top.
        const double labelY = chart.Stacked ? (y(from) + y(from + v)) / 2 + 4 : y(v) - 4;
        svg += "<text x=\"" + Number(x + barWidth / 2) + "\" y=\"" + Number(labelY) +
               "\" text-anchor=\"middle\"" + (chart.Stacked ? " fill=\"white\"" : "") + ">" +
               ValueText(v) + "</text>\n";
      }
      base += v;
    }
    const double cx = left + slot * (double(c) + 0.5);
    const double ly = top + plotHeight + 14;
    // The label is anchored at its end and turned -30 degrees about the slot centre, so it slants
    // down-left from under the bar. The title keeps the full name for hover.
    svg += "<text x=\"" + Number(cx) + "\" y=\"" + Number(ly) +
           "\" text-anchor=\"end\" transform=\"rotate(-30 " + Number(cx) + " " + Number(ly) +
           ")\"><title>" + Xml(chart.Categories[c]) + "</title>" +
           Xml(Shortened(chart.Categories[c], 28)) + "</text>\n";
  }
  for (std::size_t s = 0; s < series; ++s) {
    // Legend rows are 22 apart from 440 (50+300+90); the height above reserved 22 per series plus
    // 20.
    const double ly = legendTop + 22.0 * double(s);
    svg += "<rect x=\"" + Number(left) + "\" y=\"" + Number(ly) +
           "\" width=\"14\" height=\"14\" fill=\"" + kColours[s % std::size(kColours)] + "\"/>\n";
    svg += "<text x=\"" + Number(left + 20) + "\" y=\"" + Number(ly + 12) + "\">" +
           Xml(chart.Series[s].Name) + "</text>\n";
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace kadrotch
