// Russian word forms by ending replacement: accusative case of names and
// position titles, the women's form of a description, initials and
// capitalised words. Texts are Windows-1251 bytes.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "russian/InflectionRules.h"

namespace kadrotch {

// Characters that may follow a word end, in the order ApplyEndingRules tries
// them. Colon, semicolon, digits, tab and line breaks are deliberately
// absent: a word directly followed by one of them keeps its form.
inline constexpr std::string_view WordDelimiters = " .,?!/\\-()~<>\"'";

// Applies the rules of a table in order across a whole text. Each rule
// replaces its ending wherever it is directly followed by a word delimiter
// (overlapping matches included), then once more at the very end of the
// text. Later rules see the text as the earlier ones left it.
std::string ApplyEndingRules(std::string_view text, std::span<const TEndingRule> table);

// One word through a word table: the first rule whose ending ends the word
// (in small letters) applies; nothing when none does. The letters the rule
// keeps stay as typed, new letters follow the word's case (ИВАНОВ → ИВАНОВА).
std::optional<std::string> ApplyWordRules(std::string_view word,
                                          std::span<const TEndingRule> table);

enum class TNamePart { Surname, FirstName, Patronymic };

// The accusative of one name field. Every word of it is declined, each half
// of a double-barrelled name too.
std::string AccusativeName(std::string_view text, TNamePart part, bool female);

// The accusative of name words whose part is not known: a word ending like a
// patronymic is taken as one, anything else as a surname or first name.
std::string AccusativeMale(std::string_view text);
std::string AccusativeFemale(std::string_view text);

// A position title in the accusative: the adjectives before the head noun
// and the head noun decline (both halves of a hyphenated one), whatever
// follows the head noun stays as typed. Titles separated by a comma, slash
// or bracket are declined each on its own.
std::string AccusativePosition(std::string_view text);

// A description of a man turned into one of a woman: past verbs, short and
// predicative adjectives and participles, and the pronouns of the employee.
// Nouns, and adjectives followed by the noun they agree with, stay.
std::string MakeFeminine(std::string_view text);

// The first letter of a name, as typed, followed by "."; empty when the text
// has no letter.
std::string NameInitial(std::string_view text);

// Trailing blanks removed and the first character of every word upper-cased.
std::string CapitalizeWords(std::string_view text);

}  // namespace kadrotch
