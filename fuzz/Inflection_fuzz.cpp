// Every inflection and Cyrillic helper on random bytes, with the ending rules
// checked against the plain search-again-from-the-start loop.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "russian/CyrillicText.h"
#include "russian/Inflection.h"

namespace {

std::string PlainApply(std::string s, std::span<const kadrotch::TEndingRule> table) {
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kadrotch;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  Check(MakeFeminine(text) == PlainApply(std::string(text), FeminineRules));
  Check(AccusativeMale(text) == PlainApply(std::string(text), MaleAccusativeRules));
  Check(AccusativeFemale(text) == PlainApply(std::string(text), FemaleAccusativeRules));
  Check(AccusativePosition(text) == PlainApply(std::string(text), PositionAccusativeRules));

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
