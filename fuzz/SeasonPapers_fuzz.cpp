// The season's papers on arbitrary templates and seasons: compiling, listing
// the placeholders and the check never fail and always end, and a template
// without a capital letter (no placeholder, no marker) comes out unchanged.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "season/SeasonPapers.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

// Bytes are consumed in a fixed order: department, commission, employees, paper choice, and
// finally the template, which takes everything left. On a short input the provider returns empty
// strings, zero counts and false, so the season simply shrinks.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  using namespace kadrotch;
  FuzzedDataProvider in(bytes, size);
  TSeason season;
  season.Department = in.ConsumeRandomLengthString(16);
  const int members = in.ConsumeIntegralInRange(0, 4);
  for (int i = 0; i < members; ++i) {
    TCommissionMember m;
    m.Person.Nominative = {in.ConsumeRandomLengthString(12), in.ConsumeRandomLengthString(12),
                           in.ConsumeRandomLengthString(12)};
    m.Person.Sex = in.ConsumeBool();
    // Roles, decisions and previous results are drawn from small integer ranges and cast straight
    // into their enums.
    m.Role = static_cast<TCommissionRole>(in.ConsumeIntegralInRange(0, 3));
    season.Commission.push_back(m);
  }
  const int employees = in.ConsumeIntegralInRange(0, 4);
  for (int i = 0; i < employees; ++i) {
    TSeasonEmployee e;
    e.Person.Nominative = {in.ConsumeRandomLengthString(12), in.ConsumeRandomLengthString(12),
                           in.ConsumeRandomLengthString(12)};
    e.Person.Position = in.ConsumeRandomLengthString(16);
    e.Person.Sex = in.ConsumeBool();
    e.Superior.Nominative.Surname = in.ConsumeRandomLengthString(12);
    // Scheduled dates fall on 1 to 3 March 2027, all before the Today of 20 March set below.
    if (in.ConsumeBool()) e.Scheduled = TDate{2027, 3, in.ConsumeIntegralInRange(1, 3)};
    e.Decision = static_cast<TDecision>(in.ConsumeIntegralInRange(0, 4));
    e.PreviousFulfilled = static_cast<TFulfilled>(in.ConsumeIntegralInRange(0, 2));
    season.Employees.push_back(e);
  }
  // An index from 0 to 6 inclusive, so seven entries of AllSeasonPapers can be chosen.
  const TSeasonPaper paper = AllSeasonPapers[in.ConsumeIntegralInRange<std::size_t>(0, 6)];
  const std::string templateText = in.ConsumeRemainingBytesAsString();

  TPaperOptions options;
  options.Today = TDate{2027, 3, 20};
  // Placeholders are listed once from the template and the same list goes to every job's check.
  const std::vector<std::string> placeholders = TemplatePlaceholders(templateText);
  bool capital = false;
  // Only ASCII A to Z counts as a capital; a template with none must compile to itself byte for
  // byte.
  for (char c : templateText) capital = capital || (c >= 'A' && c <= 'Z');
  // If PaperJobs yields no job, only the placeholder listing is exercised.
  for (const TPaperJob& job : PaperJobs(season, paper)) {
    CheckPaperJob(season, job, placeholders);
    const std::string paperText = CompilePaper(templateText, season, job, options);
    if (!capital) Check(paperText == templateText);
  }
  return 0;
}
