// A figure's chart as an SVG image (UTF-8 text), ready to paste into a
// letter: bars side by side or stacked, the value on each bar, a legend, the
// categories below. Nothing needs a display.
#pragma once

#include <string>

#include "figures/FigureViews.h"

namespace kadrotch {

std::string ChartSvg(const TFigureChart& chart);

}  // namespace kadrotch
