// The seasons with a step to take soon: a step not yet done whose deadline
// has passed or comes within days. What the main window tells at start. An
// employee attested has only the decision and the acquaintance with the
// result left to be late with.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "register/AttestationRegister.h"

namespace kadrotch {

constexpr int kDueSeasonDays = 7;

struct TDueSeason {
  std::filesystem::path File;
  std::string Caption;  // the organisation, the department, the order
  int Overdue = 0;      // steps whose deadline passed
  int DueSoon = 0;      // steps due within the days
  TDate Earliest;       // the earliest deadline among them
  std::string First;  // «Иванов И.И.: ознакомление с отзывом до 12.03.2027»
};

// In the order of the seasons given; a season with nothing due is left out.
std::vector<TDueSeason> DueSeasons(const std::vector<TSeasonSource>& seasons, const TDate& today,
                                   int withinDays = kDueSeasonDays);

// «Просрочено: 2, в ближайшие дни: 1 — Иванов И.И.: ...» for the list.
std::string DueSeasonText(const TDueSeason& due);

}  // namespace kadrotch
