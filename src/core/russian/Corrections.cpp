/*
 * Keeps the clerk's hand-typed case forms in a map keyed by the nominative's comparison key, the
 * owner and the case, and works out other cases from them. Set adds and removes entries, and Typed
 * reads one back. FormOf first returns a typed form for the case itself. Failing that, it tries in
 * turn a word kept as its nominative, agreement among declension readings, a shared rule form, and
 * a changed stem carried over. The Corrected…Forms functions lay FormOf's answers over the rule
 * forms, and Text and FromText carry the map to and from tab-separated lines.
 */
#include "russian/Corrections.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "russian/Cp1251.h"
#include "russian/CyrillicText.h"
#include "shell/FileUtil.h"

namespace kadrotch {

namespace {

// File codes: kOwners is indexed by the owner's enum value, kCases by the case's value minus one,
// as Text and FromText convert them.
constexpr std::string_view kOwners[] = {"м"_cp, "ж"_cp, "д"_cp};
// Genitive to prepositional; the nominative is never corrected.
constexpr std::string_view kCases[] = {"р"_cp, "д"_cp, "в"_cp, "т"_cp, "п"_cp};

using TForms = std::array<std::string, 6>;

std::size_t Index(TCase grammaticalCase) { return static_cast<std::size_t>(grammaticalCase); }

// One hand-made form and its case.
struct THandForm {
  TCase Case;
  // Points at the Form of an entry in forms_; it lives only for one FormOf call, which leaves the
  // map unchanged.
  const std::string* Form;
};

// The form of a case in the declension classes that the hand-made forms
// show: every class that gives each of them must agree on it.
std::optional<std::string> ByDeclensionClass(std::string_view nominative, TCorrectionOwner owner,
                                             TCase grammaticalCase,
                                             const std::vector<THandForm>& hand) {
  // The first fitting reading sets the answer, and a later fitting reading with a different form
  // cancels it; no fitting reading also gives nothing.
  std::optional<std::string> form;
  for (const TForms& reading : DeclensionReadings(nominative, owner)) {
    const bool fits = std::all_of(hand.begin(), hand.end(), [&](const THandForm& h) {
      // Compared by comparison key, so letter case and punctuation do not stop a reading from
      // fitting.
      return RusCompareKey(reading[Index(h.Case)]) == RusCompareKey(*h.Form);
    });
    if (!fits) continue;
    const std::string& mine = reading[Index(grammaticalCase)];
    if (form && *form != mine) return std::nullopt;  // the classes disagree here
    form = mine;
  }
  return form;
}

// The stem the clerk changed in one case, carried to another with that
// case's rule ending: the rule forms share a stem, the hand-made form keeps
// the ending its case has after it, and the stem keeps its last letter, so
// that only letters inside the stem changed (Дубок: Дубока → Дубка).
std::optional<std::string> ByChangedStem(const TForms& computed, const THandForm& hand,
                                         TCase grammaticalCase) {
  // The stem is the longest prefix shared by all rule forms. For Дубок, with rule forms Дубок,
  // Дубока, Дубоку, it is "Дубок", and the genitive ending is "а". A typed "Дубка" leaves the new
  // stem "Дубк", whose last letter к matches, so the dative becomes "Дубк" + "у" = "Дубку".
  std::size_t stem = computed[0].size();
  for (const std::string& form : computed) {
    std::size_t n = 0;
    while (n < stem && n < form.size() && form[n] == computed[0][n]) ++n;
    stem = n;
  }
  const std::string& rule = computed[Index(hand.Case)];
  const std::string_view ending = std::string_view(rule).substr(stem);
  const std::string& typed = *hand.Form;
  // A typed form no longer than the ending would leave an empty new stem, and no shared stem or an
  // empty ending gives nothing to carry.
  if (stem == 0 || ending.empty() || !typed.ends_with(ending) || typed.size() == ending.size())
    return std::nullopt;
  // Only within one word: words added after it say nothing of the stem.
  if (std::count(rule.begin(), rule.end(), ' ') != std::count(typed.begin(), typed.end(), ' '))
    return std::nullopt;
  const std::string_view newStem = std::string_view(typed).substr(0, typed.size() - ending.size());
  if (RusUpCase(newStem.back()) != RusUpCase(computed[0][stem - 1])) return std::nullopt;
  return std::string(newStem) + computed[Index(grammaticalCase)].substr(stem);
}

}  // namespace

void TCorrections::Set(std::string_view nominative, TCorrectionOwner owner, TCase grammaticalCase,
                       std::string_view form, std::string_view ruleForm) {
  // A nominative with no letters or digits has an empty key and is ignored, like the nominative
  // case. Otherwise an empty form or one byte-equal to ruleForm erases the entry. A new form for
  // the same key overwrites it, along with the nominative as typed.
  if (grammaticalCase == TCase::Nominative) return;
  TKey key{RusCompareKey(nominative), owner, grammaticalCase};
  if (std::get<0>(key).empty()) return;
  if (form == ruleForm || form.empty())
    forms_.erase(key);
  else
    forms_[key] = {std::string(nominative), std::string(form)};
}

std::optional<std::string> TCorrections::Typed(std::string_view nominative, TCorrectionOwner owner,
                                               TCase grammaticalCase) const {
  // Looked up by comparison key, so "иванов" finds a correction stored for "Иванов".
  const auto it = forms_.find({RusCompareKey(nominative), owner, grammaticalCase});
  if (it == forms_.end()) return std::nullopt;
  return it->second.Form;
}

std::optional<std::string> TCorrections::FormOf(std::string_view nominative, TCorrectionOwner owner,
                                                TCase grammaticalCase,
                                                const TForms& computed) const {
  // An empty map is checked first, so words with no corrections cost no key building.
  if (grammaticalCase == TCase::Nominative || forms_.empty()) return std::nullopt;
  if (auto typed = Typed(nominative, owner, grammaticalCase)) return typed;
  const std::string key = RusCompareKey(nominative);
  std::vector<THandForm> hand;
  // Gathers hand forms of the other cases; the asked case was already handled by Typed.
  for (TCase other : AllCases) {
    const auto it = forms_.find({key, owner, other});
    if (it == forms_.end()) continue;
    // Returns the caller's nominative, not the stored one, so the spelling asked about is kept.
    if (RusCompareKey(it->second.Form) == key) return std::string(nominative);  // kept as it is
    hand.push_back({other, &it->second.Form});
  }
  if (hand.empty()) return std::nullopt;
  if (auto form = ByDeclensionClass(nominative, owner, grammaticalCase, hand)) return form;
  // The same rule form in two cases says the same form for both, unless the
  // rules declined neither: then the word's class is not known.
  const std::string& mine = computed[Index(grammaticalCase)];
  // Example: if the rules give the genitive and the accusative the same form, a typed genitive is
  // used for the accusative too.
  if (RusCompareKey(mine) != key)
    for (const THandForm& h : hand)
      if (computed[Index(h.Case)] == mine) return *h.Form;
  // Hand forms are tried in AllCases order, and the first one that carries its stem wins.
  for (const THandForm& h : hand)
    if (auto form = ByChangedStem(computed, h, grammaticalCase)) return form;
  return std::nullopt;
}

std::string TCorrections::Text() const {
  std::string text = std::string("# Формы, исправленные вручную"_cp) + "\r\n";
  for (const auto& [key, entry] : forms_) {
    text += entry.Nominative + '\t';
    text += kOwners[static_cast<std::size_t>(std::get<1>(key))];
    text += '\t';
    // The minus one is safe because Set never stores the nominative case.
    text += kCases[static_cast<std::size_t>(std::get<2>(key)) - 1];
    text += '\t' + entry.Form + "\r\n";
  }
  return text;
}

TCorrections TCorrections::FromText(std::string_view text) {
  TCorrections corrections;
  std::istringstream lines{std::string(text)};
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.front() == '#') continue;
    std::string fields[4];
    std::size_t n = 0, at = 0;
    // Takes exactly four fields: the loop ends with n == 3 only when the third tab is the last.
    // Example: "Рерих\tм\tр\tРериха" reads, and a fourth tab makes n reach 4, so the line is
    // skipped.
    for (; n < 4; ++n) {
      const std::size_t tab = line.find('\t', at);
      fields[n] = line.substr(at, n == 3 ? std::string::npos : tab - at);
      if (tab == std::string::npos) break;
      at = tab + 1;
    }
    if (n != 3 || fields[3].find('\t') != std::string::npos) continue;
    std::size_t owner = 0, grammaticalCase = 0;
    while (owner < 3 && kOwners[owner] != fields[1]) ++owner;
    while (grammaticalCase < 5 && kCases[grammaticalCase] != fields[2]) ++grammaticalCase;
    if (owner == 3 || grammaticalCase == 5 || fields[3].empty()) continue;
    // An empty ruleForm makes Set keep any non-empty form read from the file.
    corrections.Set(fields[0], static_cast<TCorrectionOwner>(owner),
                    static_cast<TCase>(grammaticalCase + 1), fields[3], {});
  }
  return corrections;
}

std::array<std::string, 6> CorrectedNameForms(std::string_view nominative, TNamePart part,
                                              bool female, const TCorrections& corrections) {
  // Rule forms for every case are built first and passed unchanged to FormOf, so each derivation
  // reads the rules' forms, not other corrections.
  std::array<std::string, 6> forms;
  for (TCase c : AllCases)
    forms[static_cast<std::size_t>(c)] = DeclineName(nominative, part, female, c);
  if (corrections.Empty()) return forms;
  const auto owner = female ? TCorrectionOwner::Woman : TCorrectionOwner::Man;
  std::array<std::string, 6> corrected = forms;
  for (TCase c : AllCases)
    if (auto form = corrections.FormOf(nominative, owner, c, forms))
      corrected[static_cast<std::size_t>(c)] = std::move(*form);
  return corrected;
}

std::array<std::string, 6> CorrectedPositionForms(std::string_view position,
                                                  const TCorrections& corrections) {
  std::array<std::string, 6> forms;
  for (TCase c : AllCases) forms[static_cast<std::size_t>(c)] = DeclinePosition(position, c);
  if (corrections.Empty()) return forms;
  std::array<std::string, 6> corrected = forms;
  for (TCase c : AllCases)
    if (auto form = corrections.FormOf(position, TCorrectionOwner::Position, c, forms))
      corrected[static_cast<std::size_t>(c)] = std::move(*form);
  return corrected;
}

TCorrections LoadCorrections(const std::filesystem::path& file) {
  std::string bytes;
  // Any failure to read gives an empty set of corrections rather than an error.
  if (!ReadFileBytes(file, bytes, 4 << 20)) return {};
  return TCorrections::FromText(bytes);
}

bool SaveCorrections(const std::filesystem::path& file, const TCorrections& corrections) {
  // True only when the atomic write reports Ok.
  return WriteFileAtomic(file, corrections.Text()) == TWriteResult::Ok;
}

}  // namespace kadrotch
