/*
 * Gives the local calendar date, unless a test has fixed one.
 */
#include "shell/Clock.h"

#include <ctime>

namespace kadrotch {

namespace {
std::optional<TDate> fixedToday;
}

TDate Today() {
  if (fixedToday) return *fixedToday;
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // std::tm counts years from 1900 and months from 0.
  return TDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void SetTodayForTests(std::optional<TDate> date) { fixedToday = date; }

}  // namespace kadrotch
