// The small table the sheet tests grade against.
#pragma once

#include <string>

#include "support/TestSupport.h"
#include "table/QualitiesTable.h"

namespace kadrotch::test {

// Six qualities, two groups; group 1 assesses qualities 2, 5 and 6 (1-based).
inline TQualitiesTable SixQualities() {
  TQualitiesTable table;
  table.RenameGroup(0, "A");
  table.AddGroup("B");
  for (int q = 1; q <= 6; ++q) {
    TManFeature men, women;
    men.Name = "Q" + std::to_string(q);
    women.Name = men.Name;
    for (int g = 1; g <= 4; ++g) {
      men.Grades[size_t(g)] = "m" + std::to_string(q) + "g" + std::to_string(g);
      women.Grades[size_t(g)] = "w" + std::to_string(q) + "g" + std::to_string(g);
    }
    if (q == 1)
      table.SetQuality(0, men, women);
    else
      table.AddQuality(men, women);
  }
  for (int q : {1, 4, 5}) table.SetAssessed(1, q, true);
  return table;
}

}  // namespace kadrotch::test
