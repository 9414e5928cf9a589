// Any bytes as a season file: the reader either takes them or refuses them
// as damaged with the value left as it was; it never crashes or hangs. What
// it takes writes back to bytes that read to the same value.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "season/SeasonDeadlines.h"
#include "season/SeasonFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  kadrotch::TSeason s;
  s.OrderNumber = "untouched";
  const kadrotch::TSeason before = s;
  const kadrotch::TReadOutcome outcome = kadrotch::ReadSeasonBytes(bytes, "fuzz.att", s);
  if (!outcome.Ok()) {
    if (outcome.Failure != kadrotch::TReadFailure::Damaged || outcome.HelpContext != 10 ||
        !(s == before))
      __builtin_trap();
    return 0;
  }
  // A lone CR read inside a line is written as a blank: compare written with written.
  const std::string written = kadrotch::SeasonFileText(s);
  kadrotch::TSeason again;
  if (!kadrotch::ReadSeasonBytes(written, "fuzz.att", again).Ok() ||
      kadrotch::SeasonFileText(again) != written || again.Employees.size() != s.Employees.size())
    __builtin_trap();
  // Whatever dates a file holds, the deadlines are counted without a fault.
  if (kadrotch::SeasonDeadlines(s, {2027, 3, 1}).size() != s.Employees.size()) __builtin_trap();
  return 0;
}
