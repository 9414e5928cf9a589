// The merit sheet's caption: whom it grades and where it is kept.
#pragma once

#include <filesystem>
#include <string>

namespace kadrotch {

// "Оценочный лист: <short name> — <file>" with " *" while unsaved. file is
// the assessment file, or else the table's title; the name of the file is
// shown without its folder. Parts that are empty are left out; a part longer
// than a title bar shows ends in "…".
std::string SheetCaption(const std::string& shortName, const std::filesystem::path& file,
                         const std::string& tableTitle, bool unsaved);

}  // namespace kadrotch
