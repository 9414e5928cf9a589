#include "meritsheet/SheetCaption.h"

#include "russian/Cp1251.h"
#include "russian/CyrillicText.h"

namespace kadrotch {

namespace {

// A caption is one line of a title bar: more is never seen, and a frame
// measuring a megabyte of it stops the program for seconds.
constexpr std::size_t kMaxCaptionPart = 80;

std::string Bounded(std::string text) {
  if (text.size() > kMaxCaptionPart) {
    text.resize(kMaxCaptionPart - 1);
    text += "…"_cp;
  }
  return text;
}

}  // namespace

std::string SheetCaption(const std::string& shortName, const std::filesystem::path& file,
                         const std::string& tableTitle, bool unsaved) {
  const std::string name = Bounded(RusStrip(shortName));
  const std::string place = Bounded(file.empty() ? tableTitle : PathText(file.filename()));
  std::string caption("Оценочный лист"_cp);
  if (!name.empty() || !place.empty()) caption += ": ";
  caption += name;
  if (!name.empty() && !place.empty()) caption += std::string(" — "_cp);
  caption += place;
  if (unsaved) caption += " *";
  return caption;
}

}  // namespace kadrotch
