// Report assembly on arbitrary templates and values: it never fails, always
// ends, and gives exactly the text of the literal passes.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "../tests/report/ReportOracle.h"
#include "report/Report.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  using namespace kadrotch;
  FuzzedDataProvider in(bytes, size);
  const uint8_t flags = in.ConsumeIntegral<uint8_t>();
  const int minSIncluding = in.ConsumeIntegralInRange(0, 6);
  const int count = in.ConsumeIntegralInRange(0, 8);

  TReportData data;
  data.Worker.Nominative = {in.ConsumeRandomLengthString(24), in.ConsumeRandomLengthString(24),
                            in.ConsumeRandomLengthString(24)};
  data.Worker.Position = in.ConsumeRandomLengthString(24);
  data.Worker.DepartmentName = in.ConsumeRandomLengthString(24);
  data.Worker.PersonnelNumber = in.ConsumeRandomLengthString(24);
  data.Worker.Sex = flags >> 2 & 1;
  data.Boss.ShortName = in.ConsumeRandomLengthString(24);
  data.Boss.Sex = flags >> 3 & 1;
  data.Duties = {(flags >> 4 & 3) + 1, in.ConsumeRandomLengthString(24)};
  data.PeriodStart.Day = in.ConsumeRandomLengthString(2);
  data.PeriodStart.Month = in.ConsumeRandomLengthString(2);
  data.PeriodStart.Year = in.ConsumeRandomLengthString(4);
  data.Today = TDate{2024, 3, 5};
  data.GradeText = in.ConsumeRandomLengthString(48);
  data.Marks = flags >> 1 & 1;

  TStringMatrix sheet(6, count + 1);
  for (int row = 1; row <= count; ++row)
    for (int col = 0; col < 6; ++col) sheet.SetCell(col, row, in.ConsumeRandomLengthString(16));

  const std::string templateText = in.ConsumeRemainingBytesAsString();
  const bool evaluationSheet = flags & 1;
  const std::string report =
      AssembleReport(templateText, evaluationSheet, minSIncluding, data, sheet, count);
  // The literal passes are slow on long texts full of names; compare on the
  // sizes where they stay quick.
  if (templateText.size() <= 2048)
    Check(report ==
          test::StepByStepReport(templateText, evaluationSheet, minSIncluding, data, sheet, count));
  return 0;
}
