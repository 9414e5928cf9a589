#include "russian/Corrections.h"

#include <algorithm>
#include <sstream>

#include "russian/Cp1251.h"
#include "russian/CyrillicText.h"
#include "shell/FileUtil.h"

namespace kadrotch {

namespace {

constexpr std::string_view kOwners[] = {"м"_cp, "ж"_cp, "д"_cp};
// Genitive to prepositional; the nominative is never corrected.
constexpr std::string_view kCases[] = {"р"_cp, "д"_cp, "в"_cp, "т"_cp, "п"_cp};

std::size_t CommonSuffix(std::string_view a, std::string_view b) {
  std::size_t n = 0;
  while (n < a.size() && n < b.size() && a[a.size() - 1 - n] == b[b.size() - 1 - n]) ++n;
  return n;
}

}  // namespace

void TCorrections::Set(std::string_view nominative, TCorrectionOwner owner, TCase grammaticalCase,
                       std::string_view form, std::string_view ruleForm) {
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
  const auto it = forms_.find({RusCompareKey(nominative), owner, grammaticalCase});
  if (it == forms_.end()) return std::nullopt;
  return it->second.Form;
}

std::optional<std::string> TCorrections::FormOf(std::string_view nominative, TCorrectionOwner owner,
                                                TCase grammaticalCase,
                                                const std::array<std::string, 6>& computed) const {
  if (grammaticalCase == TCase::Nominative || forms_.empty()) return std::nullopt;
  if (auto typed = Typed(nominative, owner, grammaticalCase)) return typed;
  const std::string key = RusCompareKey(nominative);
  std::optional<std::string> stemmed;
  const std::string& mine = computed[static_cast<std::size_t>(grammaticalCase)];
  for (TCase other : AllCases) {
    const auto it = forms_.find({key, owner, other});
    if (it == forms_.end()) continue;
    const std::string& typed = it->second.Form;
    const std::string& rule = computed[static_cast<std::size_t>(other)];
    if (RusCompareKey(typed) == key) return std::string(nominative);  // kept as it is
    if (rule == mine) return typed;
    // The letters the clerk changed before the ending the two forms share.
    std::size_t shared = CommonSuffix(rule, typed);
    shared = std::min({shared, rule.size() - 1, typed.size() - 1});
    const std::string_view ruleStem = std::string_view(rule).substr(0, rule.size() - shared);
    // Only within one word: words added after it say nothing of the stem.
    const bool sameWords =
        std::count(rule.begin(), rule.end(), ' ') == std::count(typed.begin(), typed.end(), ' ');
    if (!stemmed && sameWords && mine.starts_with(ruleStem))
      stemmed = typed.substr(0, typed.size() - shared) + mine.substr(ruleStem.size());
  }
  return stemmed;
}

std::string TCorrections::Text() const {
  std::string text = std::string("# Формы, исправленные вручную"_cp) + "\r\n";
  for (const auto& [key, entry] : forms_) {
    text += entry.Nominative + '\t';
    text += kOwners[static_cast<std::size_t>(std::get<1>(key))];
    text += '\t';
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
    corrections.Set(fields[0], static_cast<TCorrectionOwner>(owner),
                    static_cast<TCase>(grammaticalCase + 1), fields[3], {});
  }
  return corrections;
}

std::array<std::string, 6> CorrectedNameForms(std::string_view nominative, TNamePart part,
                                              bool female, const TCorrections& corrections) {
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
  if (!ReadFileBytes(file, bytes, 4 << 20)) return {};
  return TCorrections::FromText(bytes);
}

bool SaveCorrections(const std::filesystem::path& file, const TCorrections& corrections) {
  return WriteFileAtomic(file, corrections.Text()) == TWriteResult::Ok;
}

}  // namespace kadrotch
