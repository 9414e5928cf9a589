#include "meritsheet/PreviousAssessment.h"

#include <gtest/gtest.h>

#include "meritsheet/AssessmentFile.h"
#include "period/DateText.h"
#include "support/TestSupport.h"

namespace kadrotch {
namespace {

namespace fs = std::filesystem;
using test::W;

// An assessment of the person whose period ends on that day (empty: no
// period), the two qualities graded as given (0: not graded).
TAssessment Graded(const char* surname, const char* end, const char* written, int first,
                   int second) {
  TAssessment a;
  a.Worker = test::PersonNamed(surname, "Ольга", "Викторовна", "бухгалтер", 1);
  a.PeriodEnd = TextToParts(end);
  a.CurrentDate = TextToParts(written);
  a.Qualities = {{W("Ответственность"), 1, first, {}, {}},
                 {W("Инициативность"), 2, second, {}, {}}};
  return a;
}

TEST(PreviousAssessment, TheLatestEarlierOneOfTheSamePersonGivesItsGrades) {
  test::TTempDir dir;
  const auto save = [&dir](const char* name, const TAssessment& a) {
    test::WriteBytes(dir / name, AssessmentFileText(a));
  };
  const TAssessment current = Graded("Смирнова", "31/12/2026", "15/12/2026", 1, 1);
  save("current.ocn", current);
  save("a2025.ocn", Graded("Смирнова", "31/12/2025", "20/12/2025", 2, 0));
  save("a2024.ocn", Graded("Смирнова", "31/12/2024", "20/12/2024", 4, 4));
  // Without a period it is dated by the day it was written.
  save("undated2023.ocn", Graded("Смирнова", "", "10/01/2023", 3, 3));
  save("later.ocn", Graded("Смирнова", "31/12/2027", "20/12/2027", 3, 3));
  save("other.ocn", Graded("Кузнецова", "30/06/2026", "20/06/2026", 3, 3));
  test::WriteBytes(dir / "damaged.ocn", "not an assessment");
  save("a2025.txt", Graded("Смирнова", "30/11/2026", "20/11/2026", 3, 3));

  const auto previous = FindPreviousAssessment(dir.path(), dir / "current.ocn", current);
  ASSERT_TRUE(previous);
  EXPECT_EQ(previous->File, dir / "a2025.ocn");
  EXPECT_EQ(previous->Grades, (std::map<std::string, int>{{W("Ответственность"), 2}}));

  // The earliest has none before it; a date only of the day it was written counts.
  fs::remove(dir / "a2025.ocn");
  fs::remove(dir / "a2024.ocn");
  const auto oldest = FindPreviousAssessment(dir.path(), dir / "current.ocn", current);
  ASSERT_TRUE(oldest);
  EXPECT_EQ(oldest->File, dir / "undated2023.ocn");
  EXPECT_FALSE(FindPreviousAssessment(dir.path(), dir / "undated2023.ocn",
                                      Graded("Смирнова", "", "10/01/2023", 1, 1)));
  // An assessment without any date is compared with nothing.
  EXPECT_FALSE(
      FindPreviousAssessment(dir.path(), dir / "new.ocn", Graded("Смирнова", "", "", 1, 1)));
}

// The window stops a search it no longer needs: a cancelled search reads on
// no further and finds nothing, even where there is something to find.
TEST(PreviousAssessment, ACancelledSearchFindsNothing) {
  test::TTempDir dir;
  const TAssessment current = Graded("Смирнова", "31/12/2026", "15/12/2026", 1, 1);
  test::WriteBytes(dir / "a2025.ocn",
                   AssessmentFileText(Graded("Смирнова", "31/12/2025", "20/12/2025", 2, 0)));
  std::atomic<bool> cancelled{false};
  EXPECT_TRUE(FindPreviousAssessment(dir.path(), dir / "current.ocn", current, &cancelled));
  cancelled = true;
  EXPECT_FALSE(FindPreviousAssessment(dir.path(), dir / "current.ocn", current, &cancelled));
}

}  // namespace
}  // namespace kadrotch
