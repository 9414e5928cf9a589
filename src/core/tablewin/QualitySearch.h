// Finding a quality of the table by a part of its name, as the table
// window's search does: letters and digits only, any case, Ё read as Е.
#pragma once

#include <string>
#include <string_view>

namespace kadrotch {

class TQualitiesTable;

// The comparison key of a text with Ё taken for Е.
std::string SearchKey(std::string_view text);

// The first quality after index `after` whose name holds `part`, going round
// past the end (so `after` itself comes last; -1 starts at the first);
// -1 when none does or `part` has no letter or digit.
int FindQuality(const TQualitiesTable& table, std::string_view part, int after);

}  // namespace kadrotch
