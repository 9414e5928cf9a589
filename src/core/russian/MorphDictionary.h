// The Russian morphological dictionary: for a word form, each of its
// readings (part of speech, gender, number, case, tense, short or full form)
// and the feminine form of a masculine one. Read from the file the build makes
// from the OpenCorpora data (russian/MorphFileFormat.h). Texts are
// Windows-1251.
#pragma once

#include <dawgdic/dictionary.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kadrotch {

enum class TPartOfSpeech : std::uint8_t {
  Other,
  Noun,
  Adjective,       // full adjective (ADJF)
  ShortAdjective,  // ADJS
  Comparative,
  Verb,  // a finite verb
  Infinitive,
  Participle,       // full participle (PRTF)
  ShortParticiple,  // PRTS
  Gerund,
  Numeral,
  Adverb,
  Pronoun,  // a noun-like pronoun: он, я, мы
  Predicative,
  Preposition,
  Conjunction,
  Particle,
  Interjection,
};

enum class TGender : std::uint8_t { None, Masculine, Feminine, Neuter, Common };
enum class TGramCase : std::uint8_t {
  None,
  Nominative,
  Genitive,
  Dative,
  Accusative,
  Instrumental,
  Prepositional,
  Vocative,
};

struct TMorphReading {
  TPartOfSpeech Pos = TPartOfSpeech::Other;
  TGender Gender = TGender::None;
  TGramCase Case = TGramCase::None;
  bool Plural = false;
  bool Past = false;
  bool Animate = false;
  bool Transitive = false;
  bool Intransitive = false;
  bool Pronominal = false;  // an adjective-like pronoun or determiner (Apro): мой, этот, сам
  bool Name = false;        // a first name, surname or patronymic
  bool Abbreviation = false;
  // The dictionary writes «е» where the word was typed with «ё»: so does its feminine form.
  bool WithoutYo = false;  // a letter or an initial read as a word: never said of anyone
  // The feminine form of a masculine one: the word without its last Cut
  // letters followed by Add. Absent for every other reading.
  std::optional<std::pair<std::uint8_t, std::string_view>> Feminine;
};

class TMorphDictionary {
 public:
  // The dictionary in a file; nothing (and the reason in error) when the
  // file is missing, unreadable or not of this format.
  static std::unique_ptr<TMorphDictionary> Load(const std::filesystem::path& file,
                                                std::string* error = nullptr);

  // Every reading of a word as typed (any letter case, «ё» or «е»), but for
  // abbreviations («и», «в» as letters); empty for a word the dictionary does
  // not know.
  std::vector<TMorphReading> Readings(std::string_view word) const;
  // The word with a reading's feminine change, in the letter case it was
  // typed; the word itself when the reading has none.
  static std::string FeminineOf(std::string_view word, const TMorphReading& reading);

  // Where the data come from, for the About box.
  const std::string& Source() const { return source_; }
  // The bytes the loaded dictionary holds in memory.
  std::size_t MemoryBytes() const;

 private:
  TMorphDictionary() = default;

  std::string source_;
  std::vector<TMorphReading> tags_;
  std::vector<std::string> changeText_;
  std::vector<std::uint8_t> changeCut_;
  std::vector<std::uint32_t> setOffsets_;
  std::vector<std::uint32_t> readings_;
  dawgdic::Dictionary words_;
};

// The dictionary of one run, read from its file the first time it is asked
// for and kept for the run; the run's state owns it. A missing or damaged
// file is tried once and gives nothing, so the rules alone work.
class TLazyMorphDictionary {
 public:
  TLazyMorphDictionary() = default;
  explicit TLazyMorphDictionary(std::filesystem::path file) : file_(std::move(file)) {}
  TLazyMorphDictionary(const TLazyMorphDictionary&) = delete;
  TLazyMorphDictionary& operator=(const TLazyMorphDictionary&) = delete;
  TLazyMorphDictionary(TLazyMorphDictionary&&) = default;
  TLazyMorphDictionary& operator=(TLazyMorphDictionary&&) = default;

  // The dictionary, loaded now if it was not yet; nullptr when absent.
  const TMorphDictionary* Get();
  // Whether the file is there, without loading it.
  bool Installed() const;
  const std::filesystem::path& File() const { return file_; }
  // Whether it has been loaded (for the cost checks).
  bool Loaded() const { return dictionary_ != nullptr; }

 private:
  std::filesystem::path file_;
  std::unique_ptr<TMorphDictionary> dictionary_;
  bool tried_ = false;
};

}  // namespace kadrotch
