#include "russian/Inflection.h"

#include <algorithm>
#include <vector>

#include "russian/CyrillicText.h"
#include "russian/FeminineRules.h"

namespace kadrotch {

namespace {

// Word tables are searched in order and the first ending that fits wins, so
// a longer ending must come before every shorter one it ends with, or it
// could never apply.
template <class TRule, std::size_t N>
constexpr bool NoShadowedRule(const TRule (&table)[N]) {
  for (std::size_t i = 0; i < N; ++i) {
    if (table[i].Ending.empty()) return false;
    for (std::size_t j = 0; j < i; ++j)
      if (table[i].Ending.ends_with(table[j].Ending)) return false;
  }
  return true;
}
static_assert(NoShadowedRule(MaleSurnameRules));
static_assert(NoShadowedRule(MaleFirstNameRules));
static_assert(NoShadowedRule(MalePatronymicRules));
static_assert(NoShadowedRule(FemaleSurnameRules));
static_assert(NoShadowedRule(FemaleFirstNameRules));
static_assert(NoShadowedRule(FemalePatronymicRules));
static_assert(NoShadowedRule(AdjectiveCaseRules));
static_assert(NoShadowedRule(PositionNounRules));
static_assert(NoShadowedRule(DepartmentNounRules));
static_assert(NoShadowedRule(FeminineEndingRules));
static_assert(NoShadowedRule(FeminineAdjectiveRules));
static_assert(WordDelimiters.size() == 15);

bool IsWordDelimiter(char c) { return WordDelimiters.find(c) != std::string_view::npos; }

bool IsUpper(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDF) || u == 0xA8;
}

bool IsLetter(char c) { return IsUpper(RusUpCase(c)); }

bool IsVowel(char c) { return std::string_view("аеёиоуыэюя"_cp).find(c) != std::string_view::npos; }

char LowerOf(char c) {
  const auto u = static_cast<unsigned char>(c);
  if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDF)) return static_cast<char>(u + 0x20);
  if (u == 0xA8) return static_cast<char>(0xB8);
  return c;
}

std::string Lower(std::string_view word) {
  std::string lower(word);
  for (char& c : lower) c = LowerOf(c);
  return lower;
}

bool Contains(std::span<const std::string_view> words, std::string_view word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

// A word of two or more letters, all of them capitals.
bool AllCapitals(std::string_view word) {
  return word.size() > 1 && std::all_of(word.begin(), word.end(), IsUpper);
}

// The word with its last `cut` letters replaced by `form`: what the form
// shares with the cut letters stays as typed, new letters take the word's case.
std::string Reform(std::string_view word, std::size_t cut, std::string_view cutLower,
                   std::string_view form) {
  std::size_t keep = 0;
  while (keep < cutLower.size() && keep < form.size() && cutLower[keep] == form[keep]) ++keep;
  std::string result(word.substr(0, word.size() - cut + keep));
  const bool capitals = AllCapitals(word);
  for (std::size_t i = keep; i < form.size(); ++i) {
    const bool first = result.empty() && !word.empty() && IsUpper(word.front());
    result.push_back(capitals || first ? RusUpCase(form[i]) : form[i]);
  }
  return result;
}

// The form a whole-word list gives a word, if the word is in it.
std::optional<std::string> WordForm(std::string_view word, std::string_view lower,
                                    std::span<const TEndingRule> forms) {
  for (const auto& f : forms)
    if (f.Ending == lower) return Reform(word, word.size(), lower, f.Replacement);
  return std::nullopt;
}

// One run of letters in a text.
struct TWord {
  std::size_t Begin, End;
  std::string Lower;
  // Directly followed by a word delimiter or the end of the text.
  bool Delimited;
};

std::vector<TWord> SplitWords(std::string_view text) {
  std::vector<TWord> words;
  for (std::size_t i = 0; i < text.size();) {
    if (!IsLetter(text[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && IsLetter(text[end])) ++end;
    const bool delimited = end == text.size() || IsWordDelimiter(text[end]);
    words.push_back({i, end, Lower(text.substr(i, end - i)), delimited});
    i = end;
  }
  return words;
}

// The text with some of its words replaced; words without a new form stay.
std::string Rebuild(std::string_view text, const std::vector<TWord>& words,
                    const std::vector<std::optional<std::string>>& forms) {
  std::string out;
  out.reserve(text.size() + 4 * words.size());
  std::size_t at = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (!forms[i]) continue;
    out.append(text.substr(at, words[i].Begin - at));
    out.append(*forms[i]);
    at = words[i].End;
  }
  out.append(text.substr(at));
  return out;
}

std::string_view Between(std::string_view text, const TWord& a, const TWord& b) {
  return text.substr(a.End, b.Begin - a.End);
}

bool OnlyBlanks(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

bool HasVowel(std::string_view lower) { return std::any_of(lower.begin(), lower.end(), IsVowel); }

// ---- names ----

std::size_t FormIndex(TCase grammaticalCase) {
  return static_cast<std::size_t>(grammaticalCase) - 1;
}

std::optional<std::string> CaseForm(std::string_view word, std::string_view lower,
                                    const TCaseRule& rule, TCase grammaticalCase) {
  const std::string_view form = rule.Forms[FormIndex(grammaticalCase)];
  if (form == rule.Ending) return std::nullopt;
  const auto cut = rule.Ending.size();
  return Reform(word, cut, lower.substr(lower.size() - cut), form);
}

std::optional<std::string> ApplyCaseRules(std::string_view word, std::string_view lower,
                                          std::span<const TCaseRule> table, TCase grammaticalCase) {
  for (const auto& rule : table)
    if (lower.ends_with(rule.Ending)) return CaseForm(word, lower, rule, grammaticalCase);
  return std::nullopt;
}

// The form a whole-word list gives a word, if the word is in it.
const TCaseRule* WordEntry(std::string_view lower, std::span<const TCaseRule> forms) {
  for (const auto& f : forms)
    if (f.Ending == lower) return &f;
  return nullptr;
}

std::span<const TCaseRule> NameRules(TNamePart part, bool female) {
  switch (part) {
    case TNamePart::Surname:
      return female ? std::span<const TCaseRule>(FemaleSurnameRules) : MaleSurnameRules;
    case TNamePart::FirstName:
      return female ? std::span<const TCaseRule>(FemaleFirstNameRules) : MaleFirstNameRules;
    case TNamePart::Patronymic:
      break;
  }
  return female ? std::span<const TCaseRule>(FemalePatronymicRules) : MalePatronymicRules;
}

constexpr TCaseRule kSoftNounOy = {"ой"_cp, {"оя"_cp, "ою"_cp, "оя"_cp, "оем"_cp, "ое"_cp}};
constexpr TCaseRule kNounYa = {"я"_cp, {"и"_cp, "е"_cp, "ю"_cp, "ей"_cp, "е"_cp}};

bool EndsWithAnyOf(std::string_view word, std::span<const std::string_view> endings) {
  for (auto e : endings)
    if (word.ends_with(e)) return true;
  return false;
}

bool ContainsAnyOf(std::string_view word, std::span<const std::string_view> parts) {
  for (auto p : parts)
    if (word.find(p) != std::string_view::npos) return true;
  return false;
}

bool IsConsonant(char c) {
  return std::string_view("бвгджзклмнпрстфхцчшщ"_cp).find(c) != std::string_view::npos;
}

// A man's surname in «-ец» stressed on the ending, so «-цом»: a noun so
// stressed, a stem without a vowel (Жнец), or a stem of one syllable ending
// in two consonants (Хитрец), where the stress never falls on the stem.
bool EndStressedEts(std::string_view lower) {
  if (!lower.ends_with("ец"_cp)) return false;
  if (Contains(EndStressedEtsNouns, lower)) return true;
  const std::string_view stem = lower.substr(0, lower.size() - 2);
  const auto vowels = std::count_if(stem.begin(), stem.end(), IsVowel);
  return vowels == 0 || (vowels == 1 && stem.size() >= 2 && IsConsonant(stem.back()) &&
                         IsConsonant(stem[stem.size() - 2]));
}

// A man's surname in «-ин» that is a foreign noun, not a Russian possessive
// (Гершвин → Гершвином, Пушкин → Пушкиным): a known one, or letters no
// Russian stem has before «-ин».
bool ForeignInSurname(std::string_view lower) {
  if (!lower.ends_with("ин"_cp)) return false;
  if (Contains(ForeignInSurnames, lower)) return true;
  const std::string_view stem = lower.substr(0, lower.size() - 2);
  if (stem.size() >= 2 && stem.ends_with("в"_cp) && !IsVowel(stem[stem.size() - 2]))
    return true;                            // -rwin, -dwin, -lvin
  if (stem.ends_with("у"_cp)) return true;  // -win written «-уин»
  return stem.starts_with("дж"_cp) ||
         (stem.size() > 1 && stem.substr(1).find("э"_cp) != std::string_view::npos);
}

// A woman's surname in «-ая» that is a noun (Цхакая → Цхакаю), not an
// adjective (Шведская, Швыдкая → Шведскую, Швыдкую): a stem without a vowel
// (Шкая), or a Georgian one: letters of Georgian in the stem, which ends in a
// vowel and one consonant.
bool NounFemaleSurnameInAya(std::string_view lower) {
  if (!lower.ends_with("ая"_cp)) return false;
  const std::string_view stem = lower.substr(0, lower.size() - 2);
  if (!HasVowel(stem)) return !stem.empty();
  return IsConsonant(stem.back()) && IsVowel(stem[stem.size() - 2]) &&
         !EndsWithAnyOf(lower, AdjectivalFemaleSurnameEndings) &&
         ContainsAnyOf(stem, GeorgianClusters);
}

// Where a name word stands in a double name joined by hyphens.
struct TNamePlace {
  bool BeforeHyphen = false;
  bool InDouble = false;
};

std::optional<std::string> NameWord(std::string_view word, std::string_view lower, TNamePart part,
                                    bool female, TCase grammaticalCase, TNamePlace place) {
  if (grammaticalCase == TCase::Nominative) return std::nullopt;
  if (word.size() < 2) return std::nullopt;  // an initial
  if (Contains(IndeclinableSurnames, lower)) return std::nullopt;
  if (part == TNamePart::Surname && place.BeforeHyphen &&
      !EndsWithAnyOf(lower, DeclinableSurnameParts))
    return std::nullopt;  // Тер-, Бонч-, Кара-, Грум-
  if (!female && part == TNamePart::FirstName)
    if (const auto* entry = WordEntry(lower, MaleFirstNameForms))
      return CaseForm(word, lower, *entry, grammaticalCase);
  if (part == TNamePart::Surname && Contains(SurnameParticles, lower)) return std::nullopt;
  // «-ов», «-ин» after a stem without a vowel is no possessive suffix: Лев → Левом.
  if (!female && part == TNamePart::Surname && lower.size() <= 4 &&
      EndsWithAnyOf(lower, PossessiveSuffixes) && !HasVowel(lower.substr(0, lower.size() - 2)))
    return ApplyCaseRules(word, lower, MaleFirstNameRules, grammaticalCase);
  if (!female && part == TNamePart::Surname && lower.ends_with("ой"_cp)) {
    // A surname of one syllable in «-ой» is a noun, not an adjective (Цой →
    // Цоя), and so is a noun that ends a double surname (Новиков-Прибой).
    const bool oneSyllable = !HasVowel(lower.substr(0, lower.size() - 2));
    if (oneSyllable || (place.InDouble && EndsWithAnyOf(lower, NounSurnameEndings)))
      return CaseForm(word, lower, kSoftNounOy, grammaticalCase);
  }
  if (female && part == TNamePart::Surname && NounFemaleSurnameInAya(lower))
    return CaseForm(word, lower, kNounYa, grammaticalCase);
  if (!female && part == TNamePart::Surname && ForeignInSurname(lower))
    return ApplyCaseRules(word, lower, MaleFirstNameRules, grammaticalCase);
  auto form = ApplyCaseRules(word, lower, NameRules(part, female), grammaticalCase);
  if (!female && part == TNamePart::Surname && grammaticalCase == TCase::Instrumental && form &&
      EndStressedEts(lower) && Lower(*form).ends_with("цем"_cp))
    form = Reform(*form, 2, "ем"_cp, "ом"_cp);
  return form;
}

template <class PartOf>
std::string DeclineNames(std::string_view text, bool female, TCase grammaticalCase, PartOf partOf) {
  if (grammaticalCase == TCase::Nominative) return std::string(text);
  const auto words = SplitWords(text);
  std::vector<std::optional<std::string>> forms(words.size());
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (!words[i].Delimited) continue;
    TNamePlace place;
    place.BeforeHyphen = i + 1 < words.size() && Between(text, words[i], words[i + 1]) == "-";
    place.InDouble = place.BeforeHyphen || (i > 0 && Between(text, words[i - 1], words[i]) == "-");
    const auto word = text.substr(words[i].Begin, words[i].End - words[i].Begin);
    forms[i] =
        NameWord(word, words[i].Lower, partOf(words[i].Lower), female, grammaticalCase, place);
  }
  return Rebuild(text, words, forms);
}

TNamePart GuessedMalePart(std::string_view lower) {
  if (lower.ends_with("ич"_cp) || lower.ends_with("ыч"_cp)) return TNamePart::Patronymic;
  if (WordEntry(lower, MaleFirstNameForms)) return TNamePart::FirstName;
  return TNamePart::Surname;
}

// ---- positions ----

bool EndsWithAny(std::string_view word, std::initializer_list<std::string_view> endings) {
  for (auto e : endings)
    if (word.size() > e.size() && word.ends_with(e)) return true;
  return false;
}

// «-ний» after a vowel is a genitive plural noun («решений», «знаний»); an
// adjective has a consonant there («последний», «внешний», «крайний»).
bool SoftAdjectiveStem(std::string_view w) {
  return !w.ends_with("ний"_cp) || w.size() < 5 || !IsVowel(w[w.size() - 4]) || w == "синий"_cp;
}

// A full adjective or participle in the nominative singular.
bool IsNominativeAdjective(std::string_view w) {
  if (!SoftAdjectiveStem(w)) return false;
  return EndsWithAny(w, {"ый"_cp,  "ой"_cp,  "ая"_cp,  "яя"_cp,  "ийся"_cp, "ыйся"_cp, "аяся"_cp,
                         "кий"_cp, "гий"_cp, "хий"_cp, "жий"_cp, "ший"_cp,  "щий"_cp,  "чий"_cp,
                         "ний"_cp, "ное"_cp, "вое"_cp, "кое"_cp, "ское"_cp, "ее"_cp});
}

// A noun or adjective in an oblique case: the complement of a head word
// made from an adjective («заведующий складом», «управляющий делами»).
bool IsObliqueForm(std::string_view w) {
  return EndsWithAny(w, {"ом"_cp,  "ем"_cp,  "ём"_cp, "ами"_cp, "ями"_cp, "ах"_cp,  "ях"_cp,
                         "ией"_cp, "ьей"_cp, "ью"_cp, "ою"_cp,  "ею"_cp,  "ого"_cp, "его"_cp,
                         "ому"_cp, "ему"_cp, "ым"_cp, "им"_cp,  "ых"_cp,  "их"_cp,  "ой"_cp});
}

// Words joined by a hyphen without blanks: one title word («инженер-программист»).
struct TCompound {
  std::size_t First, Last;  // indices into the words
};

// The separator between two words keeps them in one title: blanks, or a
// full stop of an abbreviation («зам. директора»).
bool SamePhrase(std::string_view separator) {
  std::size_t stops = 0;
  for (char c : separator) {
    if (c == '.')
      ++stops;
    else if (c != ' ')
      return false;
  }
  return stops <= 1;
}

struct TPhraseCase {
  TCase Case;
  bool Department;  // a thing, not a person: the accusative of «-о», «-е» and consonants stays
};

// The first half of a hyphenated title that never declines: a fixed prefix,
// Latin letters (IT-, PR-) or an abbreviation in capitals (ИТ-).
bool FixedTitlePart(std::string_view word, std::string_view lower) {
  if (Contains(PositionFixedPrefixes, lower)) return true;
  if (static_cast<unsigned char>(word.front()) < 0x80) return true;
  return word.size() <= 4 && AllCapitals(word);
}

void DeclineCompound(std::string_view text, const std::vector<TWord>& words, const TCompound& c,
                     bool adjective, TPhraseCase how,
                     std::vector<std::optional<std::string>>& forms) {
  // An abbreviation with its full stop is read in any case: «зам. директора».
  if (c.Last + 1 < words.size() &&
      Between(text, words[c.Last], words[c.Last + 1]).find('.') != std::string_view::npos)
    return;
  for (std::size_t i = c.First; i <= c.Last; ++i) {
    if (!words[i].Delimited) continue;
    const auto word = text.substr(words[i].Begin, words[i].End - words[i].Begin);
    const std::string& lower = words[i].Lower;
    if (i < c.Last && FixedTitlePart(word, lower)) continue;
    if (how.Department && how.Case == TCase::Accusative && !lower.ends_with("а"_cp) &&
        !lower.ends_with("я"_cp))
      continue;
    if (adjective) {
      forms[i] = ApplyCaseRules(word, lower, AdjectiveCaseRules, how.Case);
    } else if (const auto* entry = WordEntry(lower, PositionNounForms)) {
      forms[i] = CaseForm(word, lower, *entry, how.Case);
    } else if (!IsNominativeAdjective(lower) || c.First == c.Last) {
      if (how.Department)
        if (auto form = ApplyCaseRules(word, lower, DepartmentNounRules, how.Case)) {
          forms[i] = std::move(form);
          continue;
        }
      forms[i] = ApplyCaseRules(word, lower, PositionNounRules, how.Case);
    } else {
      forms[i] = ApplyCaseRules(word, lower, AdjectiveCaseRules, how.Case);
    }
  }
}

// One title: adjectives, then the head noun; the rest stays.
void DeclinePhrase(std::string_view text, const std::vector<TWord>& words,
                   const std::vector<TCompound>& phrase, TPhraseCase how,
                   std::vector<std::optional<std::string>>& forms) {
  std::size_t adjectives = 0;
  for (; adjectives < phrase.size(); ++adjectives) {
    const TCompound& c = phrase[adjectives];
    const std::string& last = words[c.Last].Lower;
    if (c.First == c.Last && Contains(PositionStopWords, last)) break;
    if (!IsNominativeAdjective(last)) break;
    // «-ой» after another adjective is a feminine oblique case («заведующий учебной частью»).
    if (adjectives > 0 && last.ends_with("ой"_cp)) break;
  }
  bool headNoun = false;
  if (adjectives < phrase.size()) {
    const TCompound& head = phrase[adjectives];
    const std::string& last = words[head.Last].Lower;
    const bool stop = head.First == head.Last && Contains(PositionStopWords, last);
    // A participle used as a noun governs the instrumental: «заведующий складом»,
    // while «главный агроном» is an adjective and its noun.
    const bool participle =
        adjectives > 0 && EndsWithAny(words[phrase[adjectives - 1].Last].Lower,
                                      {"ющий"_cp, "ющая"_cp, "ящий"_cp, "ящая"_cp});
    headNoun = !stop && !(participle && IsObliqueForm(last)) && !IsNominativeAdjective(last);
  }
  for (std::size_t i = 0; i < adjectives; ++i)
    DeclineCompound(text, words, phrase[i], true, how, forms);
  if (!headNoun) return;
  DeclineCompound(text, words, phrase[adjectives], false, how, forms);
  // Adjectives that end the title after its noun agree with it too
  // («врач-педиатр участковый»); «-ой» there is a feminine oblique case.
  bool postposed = adjectives + 1 < phrase.size();
  for (std::size_t i = adjectives + 1; i < phrase.size(); ++i) {
    const std::string& w = words[phrase[i].Last].Lower;
    postposed = postposed && IsNominativeAdjective(w) && !w.ends_with("ой"_cp);
  }
  if (postposed)
    for (std::size_t i = adjectives + 1; i < phrase.size(); ++i)
      DeclineCompound(text, words, phrase[i], true, how, forms);
}

std::string DeclineTitles(std::string_view text, TPhraseCase how) {
  if (how.Case == TCase::Nominative) return std::string(text);
  const auto words = SplitWords(text);
  std::vector<std::optional<std::string>> forms(words.size());
  std::vector<TCompound> phrase;
  for (std::size_t i = 0; i < words.size();) {
    TCompound c{i, i};
    while (c.Last + 1 < words.size() && Between(text, words[c.Last], words[c.Last + 1]) == "-")
      ++c.Last;
    phrase.push_back(c);
    i = c.Last + 1;
    if (i == words.size() || !SamePhrase(Between(text, words[c.Last], words[i]))) {
      DeclinePhrase(text, words, phrase, how, forms);
      phrase.clear();
    }
  }
  return Rebuild(text, words, forms);
}

// ---- women's wording ----

// A masculine full adjective or participle in the nominative.
bool IsMasculineAdjective(std::string_view w) {
  if (Contains(FeminineKeptNouns, w) || !SoftAdjectiveStem(w)) return false;
  return EndsWithAny(w, {"ый"_cp, "ой"_cp, "ийся"_cp, "ыйся"_cp, "кий"_cp, "гий"_cp, "хий"_cp,
                         "жий"_cp, "ший"_cp, "щий"_cp, "чий"_cp, "ний"_cp});
}

// An adjective before this word makes it a noun, not a verb: «высокий потенциал».
bool IsAttributeBefore(std::string_view w) {
  if (w.size() < 6 && !w.ends_with("ый"_cp)) return false;  // «его», «всего», «того»
  return IsMasculineAdjective(w) ||
         EndsWithAny(w, {"ого"_cp, "его"_cp, "ому"_cp, "ему"_cp, "ым"_cp, "ых"_cp});
}

constexpr std::string_view kFunctionWords[] = {
    "как"_cp, "так"_cp, "уже"_cp,  "лишь"_cp, "хотя"_cp,  "чем"_cp, "тем"_cp,  "он"_cp, "его"_cp,
    "ему"_cp, "им"_cp,  "всех"_cp, "нас"_cp,  "вас"_cp,   "их"_cp,  "бы"_cp,   "же"_cp, "ли"_cp,
    "не"_cp,  "ни"_cp,  "весь"_cp, "сам"_cp,  "очень"_cp, "был"_cp, "стал"_cp,
};

// The start of a masculine noun that an adjective before it agrees with.
bool LooksLikeMasculineNoun(std::string_view w) {
  if (w == "коллега"_cp || w == "мужчина"_cp) return true;
  if (w.size() < 2 || Contains(Prepositions, w) || Contains(kFunctionWords, w)) return false;
  const char last = w.back();
  return std::string_view("бвгджзклмнпрстфхцчшщьй"_cp).find(last) != std::string_view::npos;
}

// Whether the adjective at word i is said of the employee rather than
// agreeing with a noun that follows («Исполнительный, аккуратный.» against
// «исполнительный, аккуратный работник»).
bool IsPredicative(std::string_view text, const std::vector<TWord>& words, std::size_t i) {
  // After a noun, a row of adjectives agrees with that noun: «Работник
  // добросовестный и ответственный».
  std::size_t first = i;
  while (first > 0) {
    const auto sep = Between(text, words[first - 1], words[first]);
    const std::string& before = words[first - 1].Lower;
    const bool link = OnlyBlanks(sep) && (before == "и"_cp || before == "или"_cp);
    const bool adjective = IsMasculineAdjective(before) && !before.ends_with("ой"_cp) &&
                           sep.find_first_not_of(", ") == std::string_view::npos &&
                           std::count(sep.begin(), sep.end(), ',') <= 1;
    if (!link && !adjective) break;
    --first;
  }
  if (first > 0 && OnlyBlanks(Between(text, words[first - 1], words[first])) &&
      LooksLikeMasculineNoun(words[first - 1].Lower))
    return false;
  if (words[i].Lower.ends_with("ой"_cp)) {
    // Far more often a feminine oblique case («с почётной грамотой»): only a
    // sentence that begins with it, or «он», and ends it there is about the employee.
    const std::string_view before =
        i == 0 ? std::string_view() : Between(text, words[i - 1], words[i]);
    const bool starts = i == 0 || before.find_first_of(".!?;") != std::string_view::npos ||
                        (OnlyBlanks(before) && words[i - 1].Lower == "он"_cp);
    const bool ends = i + 1 == words.size() || !OnlyBlanks(Between(text, words[i], words[i + 1]));
    return starts && ends;
  }
  std::size_t j = i;
  while (j + 1 < words.size()) {
    const auto sep = Between(text, words[j], words[j + 1]);
    const std::string& next = words[j + 1].Lower;
    const bool blanks = OnlyBlanks(sep);
    const bool comma = !blanks && sep.find_first_not_of(", ") == std::string_view::npos &&
                       std::count(sep.begin(), sep.end(), ',') == 1;
    if (!blanks && !comma) return true;
    if (next == "и"_cp || next == "или"_cp ||
        (IsMasculineAdjective(next) && !next.ends_with("ой"_cp))) {
      j = j + 1;
      continue;
    }
    return !(blanks && LooksLikeMasculineNoun(next));
  }
  return true;
}

bool EndsSentence(std::string_view separator) {
  return separator.find_first_of(".!?;") != std::string_view::npos;
}

bool SentenceStart(std::string_view text, const std::vector<TWord>& words, std::size_t i) {
  return i == 0 || EndsSentence(Between(text, words[i - 1], words[i]));
}

bool IsParticiple(std::string_view w) {
  return EndsWithAny(w, {"щий"_cp, "вший"_cp, "щийся"_cp, "вшийся"_cp});
}

// A word that a feminine rule would change is a predicate, not a noun.
bool IsPlainNoun(std::string_view word, std::string_view lower) {
  if (Contains(FeminineKeptNouns, lower)) return true;
  return LooksLikeMasculineNoun(lower) && !ApplyWordRules(word, FeminineEndingRules) &&
         !WordForm(word, lower, FeminineWordForms) && !IsMasculineAdjective(lower);
}

// Adverbs that may stand between a word and the noun it is said of.
bool IsAdverb(std::string_view w) {
  constexpr std::string_view kAdverbs[] = {"не"_cp,     "всегда"_cp,  "также"_cp, "тоже"_cp,
                                           "уже"_cp,    "ещё"_cp,     "еще"_cp,   "очень"_cp,
                                           "весьма"_cp, "особенно"_cp};
  return Contains(kAdverbs, w) ||
         (w.size() > 3 && w.ends_with("о"_cp) && !Contains(Prepositions, w));
}

// «специалист, хорошо знающий»: after a noun and a comma, a participle or an
// adjective is said of that noun.
bool AgreesWithNounBeforeComma(std::string_view text, const std::vector<TWord>& words,
                               std::size_t i) {
  std::size_t k = i;
  while (k > 0) {
    const auto sep = Between(text, words[k - 1], words[k]);
    if (OnlyBlanks(sep) && IsAdverb(words[k - 1].Lower)) {
      --k;
      continue;
    }
    if (sep.find_first_not_of(", ") != std::string_view::npos ||
        std::count(sep.begin(), sep.end(), ',') != 1)
      return false;
    const auto& noun = words[k - 1];
    return IsPlainNoun(text.substr(noun.Begin, noun.End - noun.Begin), noun.Lower);
  }
  return false;
}

// «Имеющий большой опыт, он…»: a phrase that opens the sentence and is
// closed by a comma before «он» is said of the employee.
bool OpensPhraseOfEmployee(std::string_view text, const std::vector<TWord>& words, std::size_t i) {
  if (!IsParticiple(words[i].Lower) && i + 1 < words.size() &&
      OnlyBlanks(Between(text, words[i], words[i + 1])) &&
      LooksLikeMasculineNoun(words[i + 1].Lower))
    return false;  // an adjective before its noun
  std::size_t first = i;
  while (first > 0 && !EndsSentence(Between(text, words[first - 1], words[first])) &&
         Between(text, words[first - 1], words[first]).find(',') == std::string_view::npos)
    --first;
  if (!SentenceStart(text, words, first)) return false;
  for (std::size_t j = i; j + 1 < words.size(); ++j) {
    const auto sep = Between(text, words[j], words[j + 1]);
    if (EndsSentence(sep)) return false;
    if (sep.find(',') != std::string_view::npos) return words[j + 1].Lower == "он"_cp;
  }
  return false;
}

// Whether a past verb at word i has a subject other than the employee: «я»,
// the author's «Хотел бы отметить», or a noun that names someone (Отдел
// выполнил). doubtful tells that the subject is a guess.
bool OtherSubject(std::string_view text, const std::vector<TWord>& words, std::size_t i,
                  bool& doubtful) {
  if (i + 1 < words.size() && words[i + 1].Lower == "бы"_cp &&
      OnlyBlanks(Between(text, words[i], words[i + 1]))) {
    bool employeeBefore = false;
    for (std::size_t k = i; k > 0 && !EndsSentence(Between(text, words[k - 1], words[k])); --k)
      employeeBefore = employeeBefore || words[k - 1].Lower == "он"_cp;
    if (!employeeBefore) return true;
  }
  std::size_t k = i;
  while (k > 0 && OnlyBlanks(Between(text, words[k - 1], words[k])) && IsAdverb(words[k - 1].Lower))
    --k;
  if (k == 0 || !OnlyBlanks(Between(text, words[k - 1], words[k]))) return false;
  constexpr std::string_view kAuthor[] = {"я"_cp, "мы"_cp, "мною"_cp, "мной"_cp, "нами"_cp};
  if (Contains(kAuthor, words[k - 1].Lower)) return true;
  if (k >= 2 && words[k - 1].Lower == "один"_cp && words[k - 2].Lower == "ни"_cp) return true;
  // A noun in the genitive may follow the subject: «Начальник цеха оценил».
  if (k >= 2 && OnlyBlanks(Between(text, words[k - 2], words[k - 1])) &&
      EndsWithAny(words[k - 1].Lower, {"а"_cp, "я"_cp, "ов"_cp, "ей"_cp, "ии"_cp}) &&
      EndsWithAnyOf(words[k - 2].Lower, SubjectNounEndings))
    --k;
  const auto& subject = words[k - 1];
  if (!IsPlainNoun(text.substr(subject.Begin, subject.End - subject.Begin), subject.Lower))
    return false;
  // The noun opens the sentence, maybe after its attributes (Наш отдел, Ни
  // один проект); after a determiner any noun is the subject.
  constexpr std::string_view kDeterminers[] = {"наш"_cp,  "каждый"_cp, "этот"_cp,  "весь"_cp,
                                               "один"_cp, "ни"_cp,     "любой"_cp, "ваш"_cp};
  std::size_t start = k - 1;
  bool determined = false;
  while (start > 0 && OnlyBlanks(Between(text, words[start - 1], words[start]))) {
    const std::string& before = words[start - 1].Lower;
    const bool determiner = Contains(kDeterminers, before);
    if (!determiner && !IsMasculineAdjective(before)) break;
    determined = determined || determiner;
    --start;
  }
  if (!SentenceStart(text, words, start)) return false;
  if (!determined && !EndsWithAnyOf(subject.Lower, SubjectNounEndings)) return false;
  doubtful = true;
  return true;
}

// The women's form of word i, and whether keeping the word was a guess that
// the clerk should check.
struct TFeminine {
  std::optional<std::string> Form;
  bool Doubtful = false;
};

TFeminine FeminineWord(std::string_view text, const std::vector<TWord>& words, std::size_t i) {
  const TWord& w = words[i];
  const auto word = text.substr(w.Begin, w.End - w.Begin);
  const TWord* prev = i > 0 && OnlyBlanks(Between(text, words[i - 1], w)) ? &words[i - 1] : nullptr;
  const TWord* next =
      i + 1 < words.size() && OnlyBlanks(Between(text, w, words[i + 1])) ? &words[i + 1] : nullptr;
  if (w.Lower == "ним"_cp) {
    // «к ним», «по ним» are plural; «с ним», «над ним» are the employee.
    if (prev && (prev->Lower == "к"_cp || prev->Lower == "ко"_cp || prev->Lower == "по"_cp))
      return {};
    return {Reform(word, word.size(), w.Lower, "ней"_cp)};
  }
  // «один из лучших» → «одна из лучших»; «ни один проект» stays.
  if (next && next->Lower == "из"_cp) {
    if (w.Lower == "один"_cp) return {Reform(word, word.size(), w.Lower, "одна"_cp)};
    if (w.Lower == "одним"_cp) return {Reform(word, word.size(), w.Lower, "одной"_cp)};
  }
  if (auto form = WordForm(word, w.Lower, FeminineWordForms)) return {std::move(form)};
  if (prev && Contains(Prepositions, prev->Lower)) return {};
  if (Contains(FeminineKeptNouns, w.Lower)) return {};
  if (IsMasculineAdjective(w.Lower)) {
    if (AgreesWithNounBeforeComma(text, words, i)) return {};
    if (!IsPredicative(text, words, i) && !OpensPhraseOfEmployee(text, words, i)) return {};
    return {ApplyWordRules(word, FeminineAdjectiveRules)};
  }
  if (prev && IsAttributeBefore(prev->Lower)) return {};
  if (EndsWithAnyOf(w.Lower, TraitShortForms)) {
    constexpr std::string_view kLinks[] = {"и"_cp, "или"_cp, "но"_cp, "а"_cp};
    const bool complement = next && !Contains(kLinks, next->Lower);
    if (!complement) return {Reform(word, 0, {}, "на"_cp)};
  }
  auto form = ApplyWordRules(word, FeminineEndingRules);
  // A short form after a verb of someone else is said of that one too
  // («Заказчик остался доволен»).
  bool unused = false;
  if (form && prev &&
      ApplyWordRules(text.substr(prev->Begin, prev->End - prev->Begin), FeminineEndingRules) &&
      OtherSubject(text, words, i - 1, unused))
    return {};
  if (!form) {
    // A word said of the employee right after «он» that no rule knows.
    const bool predicate = prev && prev->Lower == "он"_cp && IsPlainNoun(word, w.Lower) &&
                           !Contains(FeminineKeptNouns, w.Lower);
    return {std::nullopt, predicate};
  }
  bool doubtful = false;
  if (OtherSubject(text, words, i, doubtful)) return {std::nullopt, doubtful};
  return {std::move(form)};
}

}  // namespace

std::string ApplyEndingRules(std::string_view text, std::span<const TEndingRule> table) {
  std::string s(text);
  for (const auto& rule : table) {
    if (rule.Ending.empty()) continue;  // would match before every delimiter, endlessly
    if (s.find(rule.Ending) == std::string::npos) continue;
    for (std::size_t i = 0; i < WordDelimiters.size(); ++i) {
      std::string pattern(rule.Ending);
      pattern.push_back(WordDelimiters[i]);
      // A replacement that ends with its own ending recreates the pattern;
      // the limit stops such a rule from running away.
      std::size_t budget = s.size() + 1;
      std::size_t from = 0;
      for (std::size_t p; budget > 0 && (p = s.find(pattern, from)) != std::string::npos;
           --budget) {
        s.replace(p, rule.Ending.size(), rule.Replacement);
        // The text before the replaced ending did not hold the pattern, so a
        // new first occurrence can only begin where it overlaps the replacement.
        from = p + 1 > pattern.size() ? p + 1 - pattern.size() : 0;
      }
    }
    if (s.ends_with(rule.Ending))
      s.replace(s.size() - rule.Ending.size(), rule.Ending.size(), rule.Replacement);
  }
  return s;
}

std::optional<std::string> ApplyWordRules(std::string_view word,
                                          std::span<const TEndingRule> table) {
  const std::string lower = Lower(word);
  for (const auto& rule : table) {
    if (rule.Ending.empty() || !lower.ends_with(rule.Ending)) continue;
    if (rule.Ending == rule.Replacement) return std::nullopt;
    const auto cut = rule.Ending.size();
    return Reform(word, cut, std::string_view(lower).substr(lower.size() - cut), rule.Replacement);
  }
  return std::nullopt;
}

std::string DeclineName(std::string_view text, TNamePart part, bool female, TCase grammaticalCase) {
  return DeclineNames(text, female, grammaticalCase, [part](std::string_view) { return part; });
}

TPersonName Decline(const TPersonName& name, TCase grammaticalCase) {
  return {DeclineName(name.Surname, TNamePart::Surname, name.Female, grammaticalCase),
          DeclineName(name.FirstName, TNamePart::FirstName, name.Female, grammaticalCase),
          DeclineName(name.Patronymic, TNamePart::Patronymic, name.Female, grammaticalCase),
          name.Female};
}

std::string DeclinePosition(std::string_view text, TCase grammaticalCase) {
  return DeclineTitles(text, {grammaticalCase, false});
}

std::string DeclineDepartment(std::string_view text, TCase grammaticalCase) {
  return DeclineTitles(text, {grammaticalCase, true});
}

std::vector<std::array<std::string, 6>> DeclensionReadings(std::string_view word,
                                                           TWordOwner owner) {
  std::vector<std::array<std::string, 6>> readings;
  if (word.size() < 2 || !std::all_of(word.begin(), word.end(), IsLetter)) return readings;
  const std::string lower = Lower(word);
  const auto add = [&](const TCaseRule& rule) {
    if (!lower.ends_with(rule.Ending)) return;
    std::array<std::string, 6> forms;
    for (TCase c : AllCases)
      forms[static_cast<std::size_t>(c)] =
          c == TCase::Nominative ? std::string(word)
                                 : CaseForm(word, lower, rule, c).value_or(std::string(word));
    const bool keeps =
        std::all_of(forms.begin(), forms.end(), [&](const std::string& f) { return f == word; });
    if (!keeps && std::find(readings.begin(), readings.end(), forms) == readings.end())
      readings.push_back(std::move(forms));
  };
  const auto addTables = [&](std::initializer_list<std::span<const TCaseRule>> tables) {
    for (const auto table : tables)
      for (const TCaseRule& rule : table) add(rule);
  };
  const auto addWord = [&](std::span<const TCaseRule> forms) {
    if (const TCaseRule* entry = WordEntry(lower, forms)) add(*entry);
  };
  switch (owner) {
    case TWordOwner::Man:
      addTables({MaleSurnameRules, MaleFirstNameRules, MalePatronymicRules});
      addWord(MaleFirstNameForms);
      add(kSoftNounOy);
      break;
    case TWordOwner::Woman:
      addTables({FemaleSurnameRules, FemaleFirstNameRules, FemalePatronymicRules});
      break;
    case TWordOwner::Position:
      addTables({PositionNounRules, AdjectiveCaseRules, DepartmentNounRules});
      addWord(PositionNounForms);
      break;
  }
  return readings;
}

std::string AccusativeName(std::string_view text, TNamePart part, bool female) {
  return DeclineName(text, part, female, TCase::Accusative);
}

std::string AccusativeMale(std::string_view text) {
  return DeclineNames(text, false, TCase::Accusative, GuessedMalePart);
}

std::string AccusativeFemale(std::string_view text) {
  return DeclineNames(text, true, TCase::Accusative,
                      [](std::string_view) { return TNamePart::Surname; });
}

std::string AccusativePosition(std::string_view text) {
  return DeclinePosition(text, TCase::Accusative);
}

std::vector<TFeminineRuleWord> FeminineRuleWords(std::string_view text) {
  const auto words = SplitWords(text);
  std::vector<TFeminineRuleWord> out;
  out.reserve(words.size());
  for (std::size_t i = 0; i < words.size(); ++i) {
    TFeminine f = FeminineWord(text, words, i);
    const auto word = text.substr(words[i].Begin, words[i].End - words[i].Begin);
    const bool listed = f.Form && WordForm(word, words[i].Lower, FeminineWordForms).has_value();
    out.push_back({words[i].Begin, words[i].End, std::move(f.Form), f.Doubtful, listed});
  }
  return out;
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
