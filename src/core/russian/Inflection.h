// Russian word forms by ending replacement: accusative case of names and
// position titles, the women's form of a description, initials and
// capitalised words. Texts are Windows-1251 bytes.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

enum class TCase { Nominative, Genitive, Dative, Accusative, Instrumental, Prepositional };
inline constexpr TCase AllCases[] = {TCase::Nominative, TCase::Genitive,     TCase::Dative,
                                     TCase::Accusative, TCase::Instrumental, TCase::Prepositional};

// A person's full name in one case.
struct TPersonName {
  std::string Surname;
  std::string FirstName;
  std::string Patronymic;
  bool Female = false;
  bool operator==(const TPersonName&) const = default;
};

// The name in a case: every word of each part declined by the rules of its
// part and sex; the first half of a double surname only when it ends like a
// surname (Тер-Петросян → Тер-Петросяна). The nominative is the name itself.
TPersonName Decline(const TPersonName& name, TCase grammaticalCase);
std::string DeclineName(std::string_view text, TNamePart part, bool female, TCase grammaticalCase);

// A position title in a case: the adjectives before the head noun and the
// head noun decline (both halves of a hyphenated one, unless the first is a
// prefix that never does: офис-, вице-, IT-), whatever follows the head noun
// stays as typed. Titles separated by a comma, slash or bracket are declined
// each on its own.
std::string DeclinePosition(std::string_view text, TCase grammaticalCase);

// The same for the name of a department: a thing, so its accusative keeps
// the masculine and neuter words (отдел кадров, управление), and neuter nouns
// decline (управления).
std::string DeclineDepartment(std::string_view text, TCase grammaticalCase);

// Whose word it is: a man's or a woman's name, or a position title (the same
// for either sex).
enum class TWordOwner { Man, Woman, Position };

// A word in the six cases by each declension class of its owner's words whose
// ending it has, the classes that keep the form left out: the readings among
// which a form of one case typed by hand can tell. Nothing for a text of
// more than one word.
std::vector<std::array<std::string, 6>> DeclensionReadings(std::string_view word, TWordOwner owner);

// The accusative of one name field: DeclineName in the accusative. Every word of it is declined,
// each half of a double-barrelled name too.
std::string AccusativeName(std::string_view text, TNamePart part, bool female);

// The accusative of name words whose part is not known: a word ending like a
// patronymic is taken as one, anything else as a surname or first name.
std::string AccusativeMale(std::string_view text);
std::string AccusativeFemale(std::string_view text);

// DeclinePosition in the accusative.
std::string AccusativePosition(std::string_view text);

// A description of a man turned into one of a woman: past verbs, short and
// predicative adjectives and participles, and the pronouns of the employee.
// Nouns, and adjectives followed by the noun they agree with, stay.
std::string MakeFeminine(std::string_view text);

// A stretch of a text: its first byte and its length.
struct TTextRange {
  std::size_t Begin = 0;
  std::size_t Length = 0;
  bool operator==(const TTextRange&) const = default;
};

// The words that MakeFeminine left as they were although they may be said of
// the employee in the men's form: a past verb kept because a noun before it
// was taken for its subject, or a word after «он» that no rule can change.
// The clerk should look at them.
std::vector<TTextRange> UnchangedFeminineWords(std::string_view text);

// The women's wording together with where those words stand in it, so that a
// window can mark them in the text it shows.
struct TFeminineText {
  std::string Text;
  std::vector<TTextRange> Doubtful;
};
TFeminineText MakeFeminineMarked(std::string_view text);

// The first letter of a name, as typed, followed by "."; empty when the text
// has no letter.
std::string NameInitial(std::string_view text);

// Trailing blanks removed and the first character of every word upper-cased.
std::string CapitalizeWords(std::string_view text);

}  // namespace kadrotch
