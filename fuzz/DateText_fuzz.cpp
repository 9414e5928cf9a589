// Any bytes as a short date text: either a date that exists and reads back the same, or a
// failure; the long form never reads outside the month table.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "period/DateText.h"

using namespace kadrotch;

namespace {
void Check(bool ok) {
  if (!ok) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const TDateParts parts = TextToParts(text);
  Check(parts.Day.size() <= 2 && parts.Month.size() <= 2 && parts.Year.size() <= 4);

  if (const auto date = TextToDate(text)) {
    Check(DateExists(*date));
    const std::string shortText = DateToText(*date, '/');
    Check(shortText.size() == 10);
    Check(TextToDate(shortText) == date);
    Check(!PartsToLongParts(parts).MonthName.empty());
  }

  Check(PartsToText(parts, '/').size() ==
        parts.Day.size() + parts.Month.size() + parts.Year.size() + 2);
  const TLongDateParts longParts = PartsToLongParts(parts);
  Check(longParts.MonthName.size() <= 8);
  Check(PartsToLongText(parts).size() ==
        parts.Day.size() + longParts.MonthName.size() + parts.Year.size() + 2);
  return 0;
}
