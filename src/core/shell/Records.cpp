#include "shell/Records.h"

namespace kadrotch {

namespace {

// Decimal text cut to `width` characters, then padded with at most `maxZeros` zeros in front.
std::string PaddedNumber(int value, std::size_t width, std::size_t maxZeros) {
  std::string text = std::to_string(value).substr(0, width);
  for (std::size_t added = 0; text.size() < width && added < maxZeros; ++added)
    text.insert(text.begin(), '0');
  return text;
}

}  // namespace

TDateParts DateToParts(const TDate& date) {
  TDateParts parts;
  parts.Day = PaddedNumber(date.Day, 2, 1);
  parts.Month = PaddedNumber(date.Month, 2, 1);
  parts.Year = PaddedNumber(date.Year, 4, 3);
  return parts;
}

}  // namespace kadrotch
