#include "russian/FeminineWording.h"

#include <algorithm>
#include <optional>

#include "russian/Cp1251.h"
#include "russian/FeminineRules.h"
#include "russian/MorphDictionary.h"

namespace kadrotch {

namespace {

// One word of the text with the rules' answer and the dictionary's readings.
struct TToken {
  TFeminineRuleWord Rule;
  std::string Lower;
  std::vector<TMorphReading> Readings;
};

// What the wording makes of one word.
struct TChoice {
  std::optional<std::string> Form;
  bool Doubtful = false;
};

enum class TSubject { Employee, Other };

struct TSubjectGuess {
  TSubject Subject = TSubject::Employee;
  bool Doubtful = false;
};

std::string LowerText(std::string_view word) {
  std::string s(word);
  for (char& c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0xC0 && u <= 0xDF)
      c = static_cast<char>(u + 0x20);
    else if (u == 0xA8)
      c = static_cast<char>(0xB8);
  }
  return s;
}

bool OneOf(std::string_view w, std::initializer_list<std::string_view> words) {
  return std::find(words.begin(), words.end(), w) != words.end();
}

// Nouns of time that stand without a preposition as an adverbial («весь
// период работы проявил себя»), never the subject.
bool IsTimeNoun(std::string_view w) {
  return OneOf(w, {"период"_cp, "год"_cp, "месяц"_cp, "срок"_cp, "раз"_cp, "день"_cp, "час"_cp,
                   "квартал"_cp, "сезон"_cp, "семестр"_cp, "век"_cp, "миг"_cp, "момент"_cp});
}

// Verbs with «бы» in which the author speaks: «Хотел бы отметить».
bool IsAuthorsVerb(std::string_view w) {
  return OneOf(w, {"хотел"_cp, "желал"_cp, "пожелал"_cp, "рекомендовал"_cp, "порекомендовал"_cp,
                   "посоветовал"_cp, "отметил"_cp, "сказал"_cp, "добавил"_cp, "подчеркнул"_cp,
                   "попросил"_cp, "просил"_cp});
}

class TWording {
 public:
  TWording(std::string_view text, const TMorphDictionary& dictionary) : text_(text) {
    for (auto& rule : FeminineRuleWords(text)) {
      TToken t;
      t.Lower = LowerText(text.substr(rule.Begin, rule.End - rule.Begin));
      t.Readings = dictionary.Readings(t.Lower);
      t.Rule = std::move(rule);
      tokens_.push_back(std::move(t));
    }
  }

  std::size_t Size() const { return tokens_.size(); }
  const TToken& Token(std::size_t i) const { return tokens_[i]; }

  TChoice Choose(std::size_t i) const {
    const TToken& t = tokens_[i];
    const TChoice rule{t.Rule.Form, t.Rule.Doubtful && !t.Rule.Form};
    // The employee's pronouns, «сам», «один из» and the fixed phrases
    // («женат» → «замужем») are the rules' own; so is every word of a
    // determiner (каждый, этот, весь).
    if (IsPronoun(t) || (t.Rule.Listed && !HasReading(t, TPartOfSpeech::Noun))) return rule;
    if (t.Readings.empty()) {
      // A word the dictionary does not know: the rules decide, the clerk checks.
      return {t.Rule.Form, t.Rule.Form.has_value() || t.Rule.Doubtful};
    }
    if (!Feminizable(t)) return {};  // nothing in it agrees with the employee
    if (AfterPreposition(i)) return {};
    if (HasPredicateAndNoun(t)) return ChooseNounOrPredicate(i);
    if (IsMasculineFullForm(t, TGramCase::Nominative)) return ChooseAttribute(i);
    if (IsMasculineFullForm(t, TGramCase::Instrumental)) return ChooseInstrumental(i);
    if (IsPredicate(t)) return ChoosePredicate(i);
    return {};
  }

 private:
  std::string_view Between(std::size_t a, std::size_t b) const {
    return text_.substr(tokens_[a].Rule.End, tokens_[b].Rule.Begin - tokens_[a].Rule.End);
  }
  static bool Blanks(std::string_view s) {
    return s.find_first_not_of(' ') == std::string_view::npos;
  }
  static bool EndsSentence(std::string_view s) {
    return s.find_first_of(".!?;:") != std::string_view::npos;
  }
  // Blanks with at most one comma.
  static bool ListSeparator(std::string_view s) {
    return s.find_first_not_of(", ") == std::string_view::npos &&
           std::count(s.begin(), s.end(), ',') <= 1;
  }

  static bool HasReading(const TToken& t, TPartOfSpeech pos) {
    return std::any_of(t.Readings.begin(), t.Readings.end(),
                       [pos](const TMorphReading& r) { return r.Pos == pos; });
  }
  static bool IsPronoun(const TToken& t) {
    return OneOf(t.Lower, {"он"_cp, "его"_cp, "ему"_cp, "им"_cp, "ним"_cp, "нём"_cp, "нем"_cp,
                           "него"_cp, "нему"_cp, "один"_cp, "одним"_cp}) ||
           std::any_of(t.Readings.begin(), t.Readings.end(), [](const TMorphReading& r) {
             return r.Pronominal && r.Feminine && r.Pos == TPartOfSpeech::Adjective &&
                    r.Case == TGramCase::Nominative;
           });
  }
  static bool Feminizable(const TToken& t) {
    return std::any_of(t.Readings.begin(), t.Readings.end(),
                       [](const TMorphReading& r) { return r.Feminine.has_value(); });
  }
  static bool IsPredicate(const TToken& t) {
    return std::any_of(t.Readings.begin(), t.Readings.end(), [](const TMorphReading& r) {
      return r.Feminine &&
             (r.Pos == TPartOfSpeech::Verb || r.Pos == TPartOfSpeech::ShortAdjective ||
              r.Pos == TPartOfSpeech::ShortParticiple);
    });
  }
  static bool IsVerb(const TToken& t) {
    return std::any_of(t.Readings.begin(), t.Readings.end(), [](const TMorphReading& r) {
      return r.Pos == TPartOfSpeech::Verb && r.Past;
    });
  }
  static bool IsMasculineFullForm(const TToken& t, TGramCase c) {
    return std::any_of(t.Readings.begin(), t.Readings.end(), [c](const TMorphReading& r) {
      return r.Feminine && r.Case == c &&
             (r.Pos == TPartOfSpeech::Adjective || r.Pos == TPartOfSpeech::Participle);
    });
  }
  static bool TakesObject(const TToken& t) {
    return std::any_of(t.Readings.begin(), t.Readings.end(), [](const TMorphReading& r) {
      return r.Pos == TPartOfSpeech::Participle && r.Transitive;
    });
  }
  static bool HasPredicateAndNoun(const TToken& t) {
    return IsPredicate(t) && HasReading(t, TPartOfSpeech::Noun);
  }
  static bool IsNoun(const TToken& t) {
    return HasReading(t, TPartOfSpeech::Noun) &&
           !std::all_of(t.Readings.begin(), t.Readings.end(), [](const TMorphReading& r) {
             return r.Pos == TPartOfSpeech::Noun && r.Name;
           });
  }
  static bool IsSubordinator(const TToken& t) {
    return t.Lower.starts_with("котор"_cp) ||
           OneOf(t.Lower, {"где"_cp, "куда"_cp, "откуда"_cp, "когда"_cp, "что"_cp, "чтобы"_cp,
                           "если"_cp, "хотя"_cp, "пока"_cp, "чем"_cp});
  }
  static bool IsConjunction(const TToken& t) {
    return OneOf(t.Lower, {"и"_cp, "или"_cp, "а"_cp, "но"_cp, "да"_cp});
  }
  static bool IsAdverb(const TToken& t) {
    return !t.Readings.empty() &&
           std::all_of(t.Readings.begin(), t.Readings.end(), [](const TMorphReading& r) {
             return r.Pos == TPartOfSpeech::Adverb || r.Pos == TPartOfSpeech::Particle ||
                    r.Pos == TPartOfSpeech::Predicative || r.Pos == TPartOfSpeech::Comparative;
           });
  }
  bool AfterPreposition(std::size_t i) const {
    if (i == 0 || !Blanks(Between(i - 1, i))) return false;
    const TToken& p = tokens_[i - 1];
    return HasReading(p, TPartOfSpeech::Preposition) &&
           !std::any_of(p.Readings.begin(), p.Readings.end(),
                        [](const TMorphReading& r) { return r.Pos != TPartOfSpeech::Preposition; });
  }
  bool SentenceStart(std::size_t i) const { return i == 0 || EndsSentence(Between(i - 1, i)); }

  // A masculine noun in the nominative singular: a subject a masculine verb
  // agrees with. Whether it may also be the accusative (план, отзыв).
  struct TNominative {
    bool Found = false;
    bool Animate = false;
    bool MaybeAccusative = false;
  };
  static TNominative Nominative(const TToken& t) {
    TNominative n;
    for (const auto& r : t.Readings) {
      if (r.Pos != TPartOfSpeech::Noun || r.Plural) continue;
      if (r.Gender != TGender::Masculine && r.Gender != TGender::Common) continue;
      if (r.Case == TGramCase::Nominative) {
        n.Found = true;
        n.Animate = n.Animate || r.Animate;
      }
      if (r.Case == TGramCase::Accusative) n.MaybeAccusative = true;
    }
    return n;
  }

  // An object or a subject after the predicate at i, in its clause: the
  // first noun not after a preposition. nominativeOnly tells a noun that can
  // be nothing but a subject (Отзыв составил заместитель).
  struct TAfter {
    bool Object = false;
    bool Subject = false;
  };
  TAfter NounAfter(std::size_t i) const {
    TAfter a;
    for (std::size_t j = i + 1; j < tokens_.size(); ++j) {
      if (EndsSentence(Between(j - 1, j))) break;
      const TToken& t = tokens_[j];
      if (t.Lower == "себя"_cp) {
        a.Object = true;
        return a;
      }
      if (OneOf(t.Lower, {"как"_cp, "чем"_cp}) || IsSubordinator(t)) return a;
      if (AfterPreposition(j) || !IsNoun(t)) continue;
      const TNominative n = Nominative(t);
      if (n.Found && !n.MaybeAccusative) {
        a.Subject = true;
        return a;
      }
      a.Object =
          std::any_of(t.Readings.begin(), t.Readings.end(),
                      [](const TMorphReading& r) { return r.Case == TGramCase::Accusative; }) ||
          t.Lower == "себя"_cp;
      if (a.Object) return a;
    }
    return a;
  }

  // Whom the predicate at word i is said of: the employee (stated by «он»,
  // or implied) or another subject before it (a noun in the nominative, «я»,
  // the author's «Хотел бы …») or after it (Отзыв составил заместитель).
  TSubjectGuess SubjectOf(std::size_t i, int depth = 0) const {
    const TToken& self = tokens_[i];
    const bool verb = IsVerb(self);
    if (verb && i + 1 < tokens_.size() && tokens_[i + 1].Lower == "бы"_cp &&
        IsAuthorsVerb(self.Lower)) {
      bool employee = false;
      for (std::size_t k = i; k > 0 && !EndsSentence(Between(k - 1, k)); --k)
        employee = employee || tokens_[k - 1].Lower == "он"_cp;
      if (!employee) return {TSubject::Other, false};
    }
    for (std::size_t k = i; k > 0;) {
      if (EndsSentence(Between(k - 1, k))) break;
      if (Between(k - 1, k).find(',') != std::string_view::npos) {
        // A subordinate clause between commas says nothing of this subject.
        std::size_t c = k - 1;
        while (c > 0 && Between(c - 1, c).find_first_of(",.!?;:") == std::string_view::npos) --c;
        if (IsSubordinator(tokens_[c])) {
          k = c;
          continue;
        }
      }
      --k;
      const TToken& t = tokens_[k];
      if (t.Lower == "он"_cp) return {TSubject::Employee, false};
      if (OneOf(t.Lower, {"я"_cp, "мы"_cp, "мною"_cp, "мной"_cp, "нами"_cp}))
        return {TSubject::Other, false};
      if (OneOf(t.Lower, {"который"_cp, "кто"_cp})) return {TSubject::Other, true};
      if (AfterPreposition(k) || IsConjunction(t)) continue;
      // Another predicate before this one, joined to it: the same subject.
      if (k < i && (IsPredicate(t) || IsVerb(t)) && !HasReading(t, TPartOfSpeech::Noun) &&
          depth < 8)
        return SubjectOf(k, depth + 1);
      if (!IsNoun(t) || IsTimeNoun(t.Lower)) continue;
      const TNominative n = Nominative(t);
      if (!n.Found) continue;
      if (n.Animate) return {TSubject::Other, false};
      // A thing in the nominative or accusative: the subject of a verb that
      // takes no object, or of one whose object follows.
      const bool transitive =
          verb &&
          std::any_of(self.Readings.begin(), self.Readings.end(), [](const TMorphReading& r) {
            return r.Pos == TPartOfSpeech::Verb && r.Transitive;
          });
      if (!n.MaybeAccusative || !transitive) return {TSubject::Other, false};
      const TAfter after = NounAfter(i);
      if (after.Object || after.Subject) return {TSubject::Other, after.Subject};
      return {TSubject::Employee, true};
    }
    if (verb && NounAfter(i).Subject) return {TSubject::Other, false};
    return {TSubject::Employee, false};
  }

  // The feminine form a word takes: the rules' one when the dictionary
  // allows it, else the one its reading gives; a short adjective without a
  // complement, a short participle or verb with one (дисциплинированна,
  // дисциплинирована в работе).
  std::optional<std::string> FeminineForm(std::size_t i, TPartOfSpeech preferred) const {
    const TToken& t = tokens_[i];
    const auto word = text_.substr(t.Rule.Begin, t.Rule.End - t.Rule.Begin);
    std::vector<std::pair<TPartOfSpeech, std::string>> forms;
    for (const auto& r : t.Readings)
      if (r.Feminine) forms.emplace_back(r.Pos, TMorphDictionary::FeminineOf(word, r));
    if (forms.empty()) return std::nullopt;
    if (t.Rule.Form && std::any_of(forms.begin(), forms.end(), [&](const auto& f) {
          return LowerText(f.second) == LowerText(*t.Rule.Form);
        }))
      return t.Rule.Form;
    for (const auto& f : forms)
      if (f.first == preferred) return f.second;
    // A trait the dictionary knows only as a participle keeps the rules'
    // «-нн» (организованна).
    if (preferred == TPartOfSpeech::ShortAdjective && t.Rule.Form &&
        LowerText(*t.Rule.Form).ends_with("нна"_cp) &&
        LowerText(forms.front().second) != LowerText(*t.Rule.Form) &&
        LowerText(forms.front().second).ends_with("на"_cp))
      return t.Rule.Form;
    return forms.front().second;
  }

  bool HasComplement(std::size_t i) const {
    if (i + 1 >= tokens_.size() || !Blanks(Between(i, i + 1))) return false;
    return !IsConjunction(tokens_[i + 1]);
  }

  TChoice ChoosePredicate(std::size_t i) const {
    // A short form followed by a masculine nominative is said of it
    // (Разработан ряд инструкций; Широк кругозор).
    if (!IsVerb(tokens_[i]) && i + 1 < tokens_.size() && Blanks(Between(i, i + 1)) &&
        Nominative(tokens_[i + 1]).Found && !IsPredicate(tokens_[i + 1]))
      return {};
    const TSubjectGuess s = SubjectOf(i);
    if (s.Subject == TSubject::Other) return {std::nullopt, s.Doubtful};
    const TPartOfSpeech preferred =
        HasComplement(i) ? TPartOfSpeech::ShortParticiple : TPartOfSpeech::ShortAdjective;
    auto form = FeminineForm(i, preferred);
    if (!form) return {};
    if (IsVerb(tokens_[i]) || HasReading(tokens_[i], TPartOfSpeech::ShortParticiple) ||
        HasReading(tokens_[i], TPartOfSpeech::ShortAdjective))
      return {std::move(form), s.Doubtful};
    return {std::move(form), true};
  }

  // A word that may be a noun or a predicate (знаком, готов, рад): a noun
  // after a verb or short form that governs it or before a noun it governs
  // (награждён знаком отличия), else the rules' answer.
  TChoice ChooseNounOrPredicate(std::size_t i) const {
    const TToken& t = tokens_[i];
    if (!t.Rule.Form) return {std::nullopt, false};
    if (i > 0 && Blanks(Between(i - 1, i))) {
      const TToken& before = tokens_[i - 1];
      if (IsPredicate(before) && !IsVerb(before)) return {std::nullopt, true};
      // An adjective before it in a case of its noun: нагрудным знаком.
      for (const auto& r : before.Readings)
        if ((r.Pos == TPartOfSpeech::Adjective || r.Pos == TPartOfSpeech::Participle) &&
            r.Case != TGramCase::Nominative && NounInCase(t, r.Case))
          return {};
    }
    const TSubjectGuess s = SubjectOf(i);
    if (s.Subject == TSubject::Other) return {std::nullopt, s.Doubtful};
    return {FeminineForm(i, TPartOfSpeech::ShortAdjective), s.Doubtful};
  }

  // Whether a noun may be the one a masculine full form in this case agrees
  // with: a masculine (or, in the instrumental, neuter) singular.
  static bool NounInCase(const TToken& t, TGramCase c) {
    return std::any_of(t.Readings.begin(), t.Readings.end(), [c](const TMorphReading& r) {
      return r.Pos == TPartOfSpeech::Noun && !r.Plural && r.Case == c &&
             (r.Gender == TGender::Masculine || r.Gender == TGender::Common ||
              (c == TGramCase::Instrumental && r.Gender == TGender::Neuter));
    });
  }

  // Whether an adjective and a noun may agree: one reading of each in the
  // same case and number, and in the singular of a gender they share.
  static bool Agree(const TToken& adjective, const TToken& noun) {
    for (const auto& a : adjective.Readings) {
      if (a.Pos != TPartOfSpeech::Adjective && a.Pos != TPartOfSpeech::Participle) continue;
      for (const auto& n : noun.Readings) {
        if (n.Pos != TPartOfSpeech::Noun || n.Case != a.Case || n.Plural != a.Plural) continue;
        if (a.Plural || a.Gender == TGender::None || n.Gender == a.Gender ||
            n.Gender == TGender::Common)
          return true;
      }
    }
    return false;
  }

  // Whether the full adjective at i (in case c) agrees with a noun beside
  // it: one after its row of adjectives (исполнительный, аккуратный
  // работник), or one before the row or before the comma that opens its
  // phrase (Работник добросовестный и ответственный; Инженер, хорошо знающий дело).
  bool AgreesWithNoun(std::size_t i, TGramCase c) const {
    for (std::size_t j = i; j + 1 < tokens_.size(); ++j) {
      const auto sep = Between(j, j + 1);
      if (!ListSeparator(sep)) break;
      const TToken& next = tokens_[j + 1];
      if (IsConjunction(next) || IsMasculineFullForm(next, c)) continue;
      // A participle that takes an object governs the noun after it
      // (окончивший техникум) unless that noun can only be a nominative.
      if (Blanks(sep) && Agree(tokens_[i], next) && !IsPredicate(next))
        return !TakesObject(tokens_[i]) || !Nominative(next).MaybeAccusative;
      break;
    }
    for (std::size_t k = i; k > 0; --k) {
      const auto sep = Between(k - 1, k);
      const TToken& before = tokens_[k - 1];
      if (!ListSeparator(sep)) return false;
      if (before.Lower == "он"_cp) return false;
      if (IsConjunction(before) || IsAdverb(before) || IsMasculineFullForm(before, c)) continue;
      return Agree(tokens_[i], before) && !IsPredicate(before);
    }
    return false;
  }

  TChoice ChooseAttribute(std::size_t i) const {
    if (AgreesWithNoun(i, TGramCase::Nominative)) return {};
    const TSubjectGuess s = SubjectOf(i);
    if (s.Subject == TSubject::Other) return {std::nullopt, s.Doubtful};
    return {FeminineForm(i, TPartOfSpeech::Adjective), s.Doubtful};
  }

  // «Стал лучшим», «считается опытным»: an instrumental of an adjective
  // without its noun, after a verb of being or «себя», is said of the employee.
  TChoice ChooseInstrumental(std::size_t i) const {
    if (AgreesWithNoun(i, TGramCase::Instrumental)) return {};
    bool governed = false;
    for (std::size_t k = i; k > 0 && i - k < 4 && !EndsSentence(Between(k - 1, k)); --k) {
      const TToken& before = tokens_[k - 1];
      governed = governed || before.Lower == "себя"_cp || IsVerb(before) ||
                 HasReading(before, TPartOfSpeech::Infinitive) ||
                 HasReading(before, TPartOfSpeech::Verb) ||
                 HasReading(before, TPartOfSpeech::Gerund);
    }
    if (!governed) return {};
    const TSubjectGuess s = SubjectOf(i);
    if (s.Subject == TSubject::Other) return {std::nullopt, s.Doubtful};
    return {FeminineForm(i, TPartOfSpeech::Adjective), s.Doubtful};
  }

  std::string_view text_;
  std::vector<TToken> tokens_;
};

// The women's wording word by word, and whether each word is doubtful.
template <class OnWord>
void EachFeminineWord(std::string_view text, const TMorphDictionary* dictionary, OnWord onWord) {
  if (!dictionary) {
    for (const auto& w : FeminineRuleWords(text))
      onWord(w.Begin, w.End, TChoice{w.Form, w.Doubtful && !w.Form});
    return;
  }
  const TWording wording(text, *dictionary);
  for (std::size_t i = 0; i < wording.Size(); ++i)
    onWord(wording.Token(i).Rule.Begin, wording.Token(i).Rule.End, wording.Choose(i));
}

}  // namespace

TFeminineText MakeFeminineMarked(std::string_view text, const TMorphDictionary* dictionary) {
  TFeminineText result;
  result.Text.reserve(text.size() + text.size() / 8);
  std::size_t at = 0;
  EachFeminineWord(text, dictionary, [&](std::size_t begin, std::size_t end, const TChoice& c) {
    result.Text.append(text.substr(at, begin - at));
    const std::size_t from = result.Text.size();
    result.Text.append(c.Form ? std::string_view(*c.Form) : text.substr(begin, end - begin));
    if (c.Doubtful) result.Doubtful.push_back({from, result.Text.size() - from});
    at = end;
  });
  result.Text.append(text.substr(at));
  return result;
}

std::string MakeFeminine(std::string_view text, const TMorphDictionary* dictionary) {
  return MakeFeminineMarked(text, dictionary).Text;
}

std::vector<TTextRange> UnchangedFeminineWords(std::string_view text,
                                               const TMorphDictionary* dictionary) {
  std::vector<TTextRange> ranges;
  EachFeminineWord(text, dictionary, [&](std::size_t begin, std::size_t end, const TChoice& c) {
    if (c.Doubtful) ranges.push_back({begin, end - begin});
  });
  return ranges;
}

std::string MakeFeminine(std::string_view text) { return MakeFeminine(text, nullptr); }

TFeminineText MakeFeminineMarked(std::string_view text) {
  return MakeFeminineMarked(text, nullptr);
}

std::vector<TTextRange> UnchangedFeminineWords(std::string_view text) {
  return UnchangedFeminineWords(text, nullptr);
}

}  // namespace kadrotch
