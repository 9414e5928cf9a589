#include "report/DocumentArchive.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "report/Editor.h"
#include "russian/Cp1251.h"

namespace kadrotch {

namespace {

std::string SafeForFileName(std::string text) {
  static constexpr std::string_view refused = "/\\:*?\"<>|";
  for (char& c : text) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F || refused.find(c) != std::string_view::npos) c = '_';
  }
  // A name of dots alone would be a folder of its own.
  if (text.find_first_not_of('.') == std::string::npos) text.insert(0, "_");
  return text;
}

std::string IsoDate(TDate date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.Year, date.Month, date.Day);
  return text;
}

}  // namespace

std::string DocumentTitle(TDocumentKind kind, bool marks) {
  if (kind == TDocumentKind::Review) return std::string("Отзыв"_cp);
  return std::string(marks ? "Оценочный лист"_cp : "Бланк оценочного листа"_cp);
}

std::string ArchiveStem(const TIdentFile& worker, TDocumentKind kind, bool marks, TDate date) {
  std::string who = worker.ShortName;
  if (who.find_first_not_of(' ') == std::string::npos) {
    who.clear();
    for (const std::string* part :
         {&worker.Nominative.Surname, &worker.Nominative.FirstName, &worker.Nominative.Patronymic})
      if (!part->empty()) who += (who.empty() ? "" : " ") + *part;
  }
  if (who.empty()) who = std::string("Без имени"_cp);
  const std::string dash(" \x97 ");  // an em dash in Windows-1251
  return SafeForFileName(who + dash + DocumentTitle(kind, marks) + dash + IsoDate(date));
}

std::filesystem::path FreeArchivePath(const std::filesystem::path& folder, const std::string& stem,
                                      int* number) {
  std::error_code ec;
  for (int n = number ? std::max(*number, 1) : 1;; ++n) {
    const std::string name = n == 1 ? stem : stem + " (" + std::to_string(n) + ")";
    const std::filesystem::path rtf = folder / PathFromText(name + ".rtf");
    const std::filesystem::path pdf = folder / PathFromText(name + ".pdf");
    if (!std::filesystem::exists(std::filesystem::symlink_status(rtf, ec)) &&
        !std::filesystem::exists(std::filesystem::symlink_status(pdf, ec))) {
      if (number) *number = n;
      return rtf;
    }
  }
}

}  // namespace kadrotch
