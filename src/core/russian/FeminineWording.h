// The women's wording led by the morphological dictionary: the words that
// agree with the employee are found by what they are (a past verb, a short or
// full adjective or participle, a predicative instrumental) and whom they are
// said of, and each feminine form is taken from the word's paradigm. Words the
// dictionary does not know keep the rules' answer. Without a dictionary
// (nullptr) these are the rules' MakeFeminine, MakeFeminineMarked and
// UnchangedFeminineWords of Inflection.h.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "russian/Inflection.h"

namespace kadrotch {

class TMorphDictionary;

std::string MakeFeminine(std::string_view text, const TMorphDictionary* dictionary);

// With a dictionary, Doubtful holds every word changed or left without the
// dictionary's certainty: a word it does not know that the rules changed or
// doubted, a word whose readings give different answers the context does not
// settle, a verb or short form whose subject cannot be told.
TFeminineText MakeFeminineMarked(std::string_view text, const TMorphDictionary* dictionary);

// The doubtful words of MakeFeminineMarked where they stand in the men's text.
std::vector<TTextRange> UnchangedFeminineWords(std::string_view text,
                                               const TMorphDictionary* dictionary);

}  // namespace kadrotch
