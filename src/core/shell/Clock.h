// Today's date: the one place the program reads the clock, so tests can fix it.
#pragma once

#include <optional>

#include "shell/Records.h"

namespace kadrotch {

// The local calendar date, or the date fixed by SetTodayForTests.
TDate Today();

// Fixes the date Today gives; std::nullopt returns to the system clock.
void SetTodayForTests(std::optional<TDate> date);

}  // namespace kadrotch
