// The clerk's corrections of word forms: a name word or a whole position
// title, by its nominative and the person's sex, with the forms typed by
// hand for some cases. A correction of one case is used for every case it
// implies. Kept as Windows-1251 text in the user's data folder.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "russian/Inflection.h"

namespace kadrotch {

// Whose form a correction is: a man's or a woman's name word, or a position
// (the same for either sex).
using TCorrectionOwner = TWordOwner;

class TCorrections {
 public:
  // Remembers form as the case of the nominative word (not the nominative
  // itself); a form equal to what the rules give removes the correction.
  void Set(std::string_view nominative, TCorrectionOwner owner, TCase grammaticalCase,
           std::string_view form, std::string_view ruleForm);
  // The hand-made form of that very case, if any.
  std::optional<std::string> Typed(std::string_view nominative, TCorrectionOwner owner,
                                   TCase grammaticalCase) const;
  // The form of a case given the forms the rules give (computed, indexed by
  // TCase): a hand-made form of the case; else one implied by the hand-made
  // forms of other cases: a word kept as its nominative keeps it in every
  // case; forms that show a declension class give that class's form, when
  // every class they fit agrees (Рерих typed as Рериха gives Рериху); a
  // case whose rule form is the same takes the same hand-made form, unless
  // the rules left it undeclined; and the stem the clerk changed changes
  // alike, when the ending stayed (Дубока → Дубка gives Дубоку → Дубку).
  // Nothing when no correction touches the word or none can be carried to
  // this case: it keeps the rule's form.
  std::optional<std::string> FormOf(std::string_view nominative, TCorrectionOwner owner,
                                    TCase grammaticalCase,
                                    const std::array<std::string, 6>& computed) const;
  bool Empty() const { return forms_.empty(); }

  // One line per hand-made form: nominative, owner ("м", "ж", "д"), case
  // ("р", "д", "в", "т", "п") and form, separated by tabs; lines starting
  // with "#" and lines that do not read are skipped.
  std::string Text() const;
  static TCorrections FromText(std::string_view text);

 private:
  // The nominative's comparison key, whose form, which case.
  using TKey = std::tuple<std::string, TCorrectionOwner, TCase>;
  struct TEntry {
    std::string Nominative;  // as typed
    std::string Form;
  };
  std::map<TKey, TEntry> forms_;
};

// The forms of a name part or a position in every case with the corrections
// applied.
std::array<std::string, 6> CorrectedNameForms(std::string_view nominative, TNamePart part,
                                              bool female, const TCorrections& corrections);
std::array<std::string, 6> CorrectedPositionForms(std::string_view position,
                                                  const TCorrections& corrections);

// The file in the user's data folder; a missing or unreadable file is no
// corrections. Saving replaces the file atomically; false when it failed.
inline constexpr std::string_view CorrectionsFileName = "FORMS.TXT";
TCorrections LoadCorrections(const std::filesystem::path& file);
bool SaveCorrections(const std::filesystem::path& file, const TCorrections& corrections);

}  // namespace kadrotch
