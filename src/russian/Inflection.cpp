#include "russian/Inflection.h"

#include "russian/CyrillicText.h"

namespace kadrotch {

namespace {

// The search loop of ApplyEndingRules ends only because no ending is empty and
// no replacement ends with its own ending; hold every table to that.
template <std::size_t N>
constexpr bool WellFormed(const std::array<TEndingRule, N>& table) {
  for (const auto& rule : table) {
    if (rule.Ending.empty() || rule.Ending.size() > 4 || rule.Replacement.size() > 5) return false;
    if (rule.Replacement.ends_with(rule.Ending)) return false;
  }
  return true;
}
static_assert(WellFormed(FeminineRules));
static_assert(WellFormed(MaleAccusativeRules));
static_assert(WellFormed(FemaleAccusativeRules));
static_assert(WellFormed(PositionAccusativeRules));
static_assert(WordDelimiters.size() == 15);

bool IsWordDelimiter(char c) { return WordDelimiters.find(c) != std::string_view::npos; }

// Replaces the ending before every occurrence of ending + delimiter. The
// outcome is that of searching again from the start after each replacement:
// the text before the replaced ending did not hold the pattern, so a new
// first occurrence can only begin where it overlaps the replacement.
void ReplaceBeforeDelimiter(std::string& s, const TEndingRule& rule, char delimiter) {
  std::string pattern(rule.Ending);
  pattern.push_back(delimiter);
  // Well-formed rules never recreate their pattern, so there are at most as
  // many replacements as places in the text; the limit only stops a
  // malformed rule from running away.
  std::size_t budget = s.size() + 1;
  std::size_t from = 0;
  for (std::size_t p; budget > 0 && (p = s.find(pattern, from)) != std::string::npos; --budget) {
    s.replace(p, rule.Ending.size(), rule.Replacement);
    from = p + 1 > pattern.size() ? p + 1 - pattern.size() : 0;
  }
}

}  // namespace

std::string ApplyEndingRules(std::string_view text, std::span<const TEndingRule> table) {
  std::string s(text);
  for (const auto& rule : table) {
    if (rule.Ending.empty()) continue;  // would match before every delimiter, endlessly
    // Most rules find nothing: one pass settles that instead of fifteen.
    if (s.find(rule.Ending) == std::string::npos) continue;
    // Indexed on purpose: clang 14 with ASan+UBSan+coverage miscompiles the
    // range-for here into a read past the delimiter string.
    for (std::size_t i = 0; i < WordDelimiters.size(); ++i)
      ReplaceBeforeDelimiter(s, rule, WordDelimiters[i]);
    if (s.ends_with(rule.Ending))
      s.replace(s.size() - rule.Ending.size(), rule.Ending.size(), rule.Replacement);
  }
  return s;
}

std::string MakeFeminine(std::string_view text) { return ApplyEndingRules(text, FeminineRules); }

std::string AccusativeMale(std::string_view text) {
  return ApplyEndingRules(text, MaleAccusativeRules);
}

std::string AccusativeFemale(std::string_view text) {
  return ApplyEndingRules(text, FemaleAccusativeRules);
}

std::string AccusativePosition(std::string_view text) {
  return ApplyEndingRules(text, PositionAccusativeRules);
}

std::string NameInitial(std::string_view text) {
  for (char c : text) {
    const auto u = static_cast<unsigned char>(RusUpCase(c));
    if ((u >= 'A' && u <= 'Z') || u == 0xA8 || u >= 0xC0) return std::string{c, '.'};
  }
  return {};
}

std::string CapitalizeWords(std::string_view text) {
  std::string r = RusStrip(text);
  bool wordStart = true;
  for (char& c : r) {
    if (wordStart) c = RusUpCase(c);
    wordStart = IsWordDelimiter(c);
  }
  return r;
}

}  // namespace kadrotch
