/*
 * Checks that a season date field takes only empty or blank text or a full DD/MM/YYYY date of a
 * real day (29 February only in a leap year) with outer blanks trimmed, and that SeasonDateText
 * writes a date in that same form.
 */
#include "season/SeasonEdit.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace kadrotch {
namespace {

TEST(SeasonEdit, DateFieldsTakeAFullDateOrNothing) {
  struct TCase {
    const char* text;
    bool ok;
    std::optional<TDate> date;
  };
  const TCase cases[] = {
      {"", true, std::nullopt},
      {"   ", true, std::nullopt},
      {"15/03/2027", true, TDate{2027, 3, 15}},
      {" 01/02/2027 ", true, TDate{2027, 2, 1}},
      {"29/02/2028", true, TDate{2028, 2, 29}},
      {"29/02/2027", false, std::nullopt},  // no such day
      {"1/3/2027", false, std::nullopt},    // cut short
      {"15.03.2027", false, std::nullopt},
      {"15/03/27", false, std::nullopt},
      {"15/13/2027", false, std::nullopt},
      {"ab/cd/efgh", false, std::nullopt},
  };
  // Each case checks both the Ok flag and the date, so a refused text must also leave Date empty.
  for (const TCase& c : cases) {
    const TSeasonDateField field = ReadSeasonDate(c.text);
    EXPECT_EQ(field.Ok, c.ok) << '"' << c.text << '"';
    EXPECT_EQ(field.Date, c.date) << '"' << c.text << '"';
  }
  // Shown as typed, so a date read back is the date shown.
  EXPECT_EQ(SeasonDateText(TDate{2027, 3, 5}), "05/03/2027");
  EXPECT_EQ(SeasonDateText(std::nullopt), "");
  EXPECT_EQ(ReadSeasonDate(SeasonDateText(TDate{2027, 3, 5})).Date, (TDate{2027, 3, 5}));
}

}  // namespace
}  // namespace kadrotch
