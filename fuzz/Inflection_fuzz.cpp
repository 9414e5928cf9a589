// Every inflection and Cyrillic helper on random bytes: the text-wide ending
// rules checked against the plain search-again-from-the-start loop, and the
// word forms held to touching nothing but letters.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "russian/CyrillicText.h"
#include "russian/Inflection.h"

namespace {

using kadrotch::TEndingRule;

std::string PlainApply(std::string s, std::span<const TEndingRule> table) {
  for (const auto& rule : table) {
    for (char d : kadrotch::WordDelimiters) {
      const std::string pattern = std::string(rule.Ending) + d;
      for (std::size_t p; (p = s.find(pattern)) != std::string::npos;)
        s.replace(p, rule.Ending.size(), rule.Replacement);
    }
    if (s.ends_with(rule.Ending))
      s.replace(s.size() - rule.Ending.size(), rule.Ending.size(), rule.Replacement);
  }
  return s;
}

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

bool IsLetter(char c) {
  const auto u = static_cast<unsigned char>(kadrotch::RusUpCase(c));
  return (u >= 'A' && u <= 'Z') || u >= 0xC0 || u == 0xA8;
}

std::string NonLetters(std::string_view s) {
  std::string out;
  for (char c : s)
    if (!IsLetter(c)) out.push_back(c);
  return out;
}

// A word form changes letters only: every other character stays, in order,
// and a word grows by a few letters at most.
void CheckWordForms(std::string_view text, const std::string& result) {
  Check(NonLetters(result) == NonLetters(text));
  Check(result.size() <= 3 * text.size() + 8);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kadrotch;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  // The text-wide engine with a table that holds to its rule: no replacement
  // ends with its own ending.
  TEndingRule table[std::size(FeminineEndingRules)];
  std::size_t rules = 0;
  for (const auto& rule : FeminineEndingRules)
    if (!rule.Replacement.ends_with(rule.Ending)) table[rules++] = rule;
  const std::span<const TEndingRule> wellFormed(table, rules);
  Check(ApplyEndingRules(text, wellFormed) == PlainApply(std::string(text), wellFormed));

  CheckWordForms(text, MakeFeminine(text));
  CheckWordForms(text, AccusativeMale(text));
  CheckWordForms(text, AccusativeFemale(text));
  CheckWordForms(text, AccusativePosition(text));
  for (auto part : {TNamePart::Surname, TNamePart::FirstName, TNamePart::Patronymic})
    for (bool female : {false, true}) CheckWordForms(text, AccusativeName(text, part, female));

  const std::string initial = NameInitial(text);
  Check(initial.empty() || (initial.size() == 2 && initial[1] == '.' &&
                            text.find(initial[0]) != std::string_view::npos));

  const std::string capitals = CapitalizeWords(text);
  Check(capitals.size() <= size && (capitals.empty() || capitals.back() != ' '));
  Check(RusCompareKey(capitals) == RusCompareKey(text.substr(0, capitals.size())));

  const std::string stripped = RusStrip(text);
  Check(text.starts_with(stripped));
  const std::string key = RusCompareKey(text);
  Check(key.size() <= size);
  for (char c : key) Check(RusUpCase(c) == c);
  return 0;
}
