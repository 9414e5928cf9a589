// Any bytes as an assessment file: the reader either takes them or refuses
// them as damaged with the value left as it was; it never crashes or hangs.
// What it takes writes back to bytes that read to the same value.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "meritsheet/AssessmentFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  kadrotch::TAssessment a;
  a.JobGroupName = "untouched";
  const kadrotch::TAssessment before = a;
  const kadrotch::TReadOutcome outcome = kadrotch::ReadAssessmentBytes(bytes, "fuzz.ocn", a);
  if (!outcome.Ok()) {
    if (outcome.Failure != kadrotch::TReadFailure::Damaged || outcome.HelpContext != 10 ||
        !(a == before))
      __builtin_trap();
    return 0;
  }
  // A lone CR read inside a line is written as a blank: compare written with written.
  const std::string written = kadrotch::AssessmentFileText(a);
  kadrotch::TAssessment again;
  if (!kadrotch::ReadAssessmentBytes(written, "fuzz.ocn", again).Ok() ||
      kadrotch::AssessmentFileText(again) != written ||
      again.Qualities.size() != a.Qualities.size())
    __builtin_trap();
  return 0;
}
