// The women's wording by the rules alone, word by word: what the rules make
// of each word of a text. The dictionary-led wording (FeminineWording) starts
// from these answers and overrules them where it knows better.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kadrotch {

struct TFeminineRuleWord {
  std::size_t Begin = 0, End = 0;   // the run of letters in the text
  std::optional<std::string> Form;  // the women's form, when the rules change the word
  bool Doubtful = false;            // kept although it may be said of the employee
  bool Listed = false;              // the form comes from the list of whole words
};

std::vector<TFeminineRuleWord> FeminineRuleWords(std::string_view text);

}  // namespace kadrotch
