#include "meritsheet/SheetCaption.h"

#include "russian/Cp1251.h"
#include "russian/CyrillicText.h"

namespace kadrotch {

std::string SheetCaption(const std::string& shortName, const std::filesystem::path& file,
                         const std::string& tableTitle, bool unsaved) {
  const std::string name = RusStrip(shortName);
  const std::string place = file.empty() ? tableTitle : PathText(file.filename());
  std::string caption("Оценочный лист"_cp);
  if (!name.empty() || !place.empty()) caption += ": ";
  caption += name;
  if (!name.empty() && !place.empty()) caption += std::string(" — "_cp);
  caption += place;
  if (unsaved) caption += " *";
  return caption;
}

}  // namespace kadrotch
