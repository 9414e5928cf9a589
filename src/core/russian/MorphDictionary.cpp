/*
 * Loads a binary Russian morphology dictionary and answers, for a word, its grammatical readings
 * and how to build its feminine form. Load reads the sections in a fixed order: sources, tag
 * strings parsed by ParseTag, ending changes, offsets of reading sets, packed readings, then a
 * DAWG that maps word keys to set numbers, checking each index against the tables already read.
 * Readings finds a word's set in the DAWG and expands every packed reading through the tag and
 * change tables. It falls back to «е»/«ё» variants when needed. FeminineOf then applies a
 * reading's change to the word. TLazyMorphDictionary defers the load until the first Get.
 */
#include "russian/MorphDictionary.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "russian/Cp1251.h"
#include "russian/CyrillicText.h"
#include "russian/MorphFileFormat.h"

namespace kadrotch {

namespace {

// The grammemes of an OpenCorpora tag that the women's wording asks about.
TMorphReading ParseTag(std::string_view tag) {
  // The first non-empty grammeme is taken as the part of speech, and every later one may set a
  // field; for gender and case the last match wins. For example "NOUN,anim,masc sing,nomn" gives
  // Noun, Animate, Masculine and Nominative, with "sing" ignored.
  TMorphReading r;
  std::size_t at = 0;
  bool first = true;
  // Using <= lets the final grammeme, which has no separator after it, be read with end set to
  // tag.size().
  while (at <= tag.size()) {
    std::size_t end = tag.find_first_of(", ", at);
    if (end == std::string_view::npos) end = tag.size();
    const std::string_view g = tag.substr(at, end - at);
    at = end + 1;
    // Doubled separators such as ", " yield empty pieces, which are skipped.
    if (g.empty()) continue;
    if (first) {
      first = false;
      struct TPos {
        std::string_view Name;
        TPartOfSpeech Pos;
      };
      constexpr TPos kPos[] = {
          {"NOUN", TPartOfSpeech::Noun},           {"ADJF", TPartOfSpeech::Adjective},
          {"ADJS", TPartOfSpeech::ShortAdjective}, {"COMP", TPartOfSpeech::Comparative},
          {"VERB", TPartOfSpeech::Verb},           {"INFN", TPartOfSpeech::Infinitive},
          {"PRTF", TPartOfSpeech::Participle},     {"PRTS", TPartOfSpeech::ShortParticiple},
          {"GRND", TPartOfSpeech::Gerund},         {"NUMR", TPartOfSpeech::Numeral},
          {"ADVB", TPartOfSpeech::Adverb},         {"NPRO", TPartOfSpeech::Pronoun},
          {"PRED", TPartOfSpeech::Predicative},    {"PREP", TPartOfSpeech::Preposition},
          {"CONJ", TPartOfSpeech::Conjunction},    {"PRCL", TPartOfSpeech::Particle},
          {"INTJ", TPartOfSpeech::Interjection},
      };
      // An unknown first grammeme leaves Pos at its default value.
      for (const auto& p : kPos)
        if (p.Name == g) r.Pos = p.Pos;
      continue;
    }
    if (g == "masc")
      r.Gender = TGender::Masculine;
    else if (g == "femn")
      r.Gender = TGender::Feminine;
    else if (g == "neut")
      r.Gender = TGender::Neuter;
    else if (g == "ms-f" || g == "GNdr")
      r.Gender = TGender::Common;
    else if (g == "plur")
      r.Plural = true;
    else if (g == "past")
      r.Past = true;
    else if (g == "anim")
      r.Animate = true;
    else if (g == "tran")
      r.Transitive = true;
    else if (g == "intr")
      r.Intransitive = true;
    else if (g == "Apro")
      r.Pronominal = true;
    else if (g == "Name" || g == "Surn" || g == "Patr")
      r.Name = true;
    else if (g == "Abbr" || g == "Init")
      r.Abbreviation = true;
    else if (g == "nomn")
      r.Case = TGramCase::Nominative;
    else if (g == "gent" || g == "gen1" || g == "gen2")
      r.Case = TGramCase::Genitive;
    else if (g == "datv")
      r.Case = TGramCase::Dative;
    else if (g == "accs" || g == "acc2")
      r.Case = TGramCase::Accusative;
    else if (g == "ablt")
      r.Case = TGramCase::Instrumental;
    else if (g == "loct" || g == "loc1" || g == "loc2")
      r.Case = TGramCase::Prepositional;
    else if (g == "voct")
      r.Case = TGramCase::Vocative;
  }
  return r;
}

class TReader {
 public:
  explicit TReader(std::istream& in) : in_(in) {}
  // Reads four bytes as a little-endian unsigned value; false at end of stream or on a read error.
  bool U32(std::uint32_t& v) {
    unsigned char b[4];
    if (!in_.read(reinterpret_cast<char*>(b), 4)) return false;
    v = b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24;
    return true;
  }
  // A count no larger than the file could hold.
  bool Count(std::uint32_t& v) { return U32(v) && v <= (1u << 26); }
  // A string is a 32-bit length followed by that many bytes; lengths above 4096 count as damage,
  // so a corrupt length cannot force a huge allocation.
  bool String(std::string& s) {
    std::uint32_t n = 0;
    if (!U32(n) || n > 4096) return false;
    s.resize(n);
    return static_cast<bool>(in_.read(s.data(), n));
  }

 private:
  std::istream& in_;
};

bool IsUpperLetter(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 0xC0 && u <= 0xDF) || u == 0xA8;
}

}  // namespace

std::unique_ptr<TMorphDictionary> TMorphDictionary::Load(const std::filesystem::path& file,
                                                         std::string* error) {
  // Returns nullptr whatever the reason, filling in *error only when the caller asked for it.
  auto fail = [error](const char* why) {
    if (error) *error = why;
    return nullptr;
  };
  std::ifstream in(file, std::ios::binary);
  if (!in) return fail("the file cannot be opened");
  std::unique_ptr<TMorphDictionary> d(new TMorphDictionary);
  TReader r(in);
  std::string magic(morphfile::Magic.size(), '\0');
  std::uint32_t version = 0, n = 0;
  if (!in.read(magic.data(), static_cast<std::streamsize>(magic.size())) ||
      magic != morphfile::Magic || !r.U32(version) || version != morphfile::Version)
    return fail("not a dictionary of this version");
  if (!r.Count(n)) return fail("damaged");
  for (std::uint32_t i = 0; i < n; ++i) {
    std::string s;
    if (!r.String(s)) return fail("damaged");
    // Source names are joined with "; " into one line.
    d->source_ += (i ? "; " : "") + s;
  }
  if (!r.Count(n)) return fail("damaged");
  d->tags_.reserve(n);
  for (std::uint32_t i = 0; i < n; ++i) {
    std::string s;
    if (!r.String(s)) return fail("damaged");
    d->tags_.push_back(ParseTag(s));
  }
  if (!r.Count(n)) return fail("damaged");
  // Change number 0 means "no change", so slot 0 stays empty and the change numbered i is stored
  // at index i.
  d->changeText_.resize(n + 1);
  d->changeCut_.resize(n + 1);
  for (std::uint32_t i = 1; i <= n; ++i) {
    char cut = 0;
    // Each change is one cut byte (how many trailing bytes to drop) followed by the text to
    // append.
    if (!in.get(cut) || !r.String(d->changeText_[i])) return fail("damaged");
    d->changeCut_[i] = static_cast<std::uint8_t>(cut);
  }
  if (!r.Count(n)) return fail("damaged");
  // n sets need n+1 offsets: set k occupies readings_[offset k, offset k+1).
  d->setOffsets_.resize(n + 1);
  for (auto& o : d->setOffsets_)
    if (!r.U32(o)) return fail("damaged");
  // Nondecreasing offsets keep every set's range non-negative, and the last offset, capped at
  // 2^26, fixes how many readings follow.
  if (!std::is_sorted(d->setOffsets_.begin(), d->setOffsets_.end()) ||
      d->setOffsets_.back() > (1u << 26))
    return fail("damaged");
  d->readings_.resize(d->setOffsets_.back());
  // Each reading packs a tag index and a change index; both are checked here so Readings can index
  // the tables without further checks.
  for (auto& x : d->readings_)
    if (!r.U32(x) || morphfile::ReadingTag(x) >= d->tags_.size() ||
        morphfile::ReadingChange(x) >= d->changeText_.size())
      return fail("damaged");
  // An empty word graph is treated as damage, since no word could ever be found.
  if (!d->words_.Read(&in) || d->words_.size() == 0) return fail("damaged");
  return d;
}

std::vector<TMorphReading> TMorphDictionary::Readings(std::string_view word) const {
  std::vector<TMorphReading> out;
  // Empty words and words longer than 255 bytes get no readings.
  if (word.empty() || word.size() > 255) return out;
  std::string key = morphfile::Key(word);
  if (key.find('\0') != std::string::npos) return out;
  auto add = [&](const std::string& k, bool withoutYo) {
    dawgdic::ValueType set = -1;
    // The set number from the DAWG is checked against setOffsets_ before it is used as an index.
    if (!words_.Find(k.data(), k.size(), &set) || set < 0 ||
        static_cast<std::size_t>(set) + 1 >= setOffsets_.size())
      return;
    for (std::uint32_t i = setOffsets_[set]; i < setOffsets_[set + 1]; ++i) {
      const std::uint32_t x = readings_[i];
      TMorphReading reading = tags_[morphfile::ReadingTag(x)];
      // Readings tagged Abbr or Init are dropped.
      if (reading.Abbreviation) continue;
      reading.WithoutYo = withoutYo;
      // A nonzero change index attaches the pair (bytes to cut, text to add) for FeminineOf.
      if (const auto change = morphfile::ReadingChange(x))
        reading.Feminine.emplace(changeCut_[change], changeText_[change]);
      out.push_back(reading);
    }
  };
  add(key, false);
  // Fallbacks run only when the word as typed has no readings.
  if (!out.empty()) return out;
  // Texts often write «е» for «ё»: a word not found as typed is looked for
  // with each «е» read as «ё», and with its «ё» read as «е».
  const char yo = "ё"_cp[0], ye = "е"_cp[0];
  if (key.find(yo) != std::string::npos) {
    // Every «ё» becomes «е» at once; such readings are marked WithoutYo so FeminineOf makes the
    // same substitution in its output.
    std::replace(key.begin(), key.end(), yo, ye);
    add(key, true);
    return out;
  }
  // Each «е» is turned into «ё» in turn while the others stay «е», so a word with two «е» tries
  // two keys and can collect readings from both.
  for (std::size_t at = key.find(ye); at != std::string::npos; at = key.find(ye, at + 1)) {
    key[at] = yo;
    add(key, false);
    key[at] = ye;
  }
  return out;
}

std::string TMorphDictionary::FeminineOf(std::string_view word, const TMorphReading& reading) {
  // Without a change, or when the cut exceeds the word's length, the word is returned unchanged.
  if (!reading.Feminine || reading.Feminine->first > word.size()) return std::string(word);
  const auto [cut, add] = *reading.Feminine;
  std::string out(word.substr(0, word.size() - cut));
  if (reading.WithoutYo)
    for (char& c : out) {
      if (c == "ё"_cp[0]) c = "е"_cp[0];
      if (c == "Ё"_cp[0]) c = "Е"_cp[0];
    }
  // New letters follow the word's case: capitals throughout stay capitals.
  const bool capitals = word.size() > 1 && std::all_of(word.begin(), word.end(), IsUpperLetter);
  for (char c : add) out.push_back(capitals ? RusUpCase(c) : c);
  // When the whole word was cut away, the new text is capitalised if the word began with a
  // capital.
  if (out.size() == add.size() && !word.empty() && IsUpperLetter(word.front()) && !out.empty())
    out.front() = RusUpCase(out.front());
  return out;
}

// Estimates heap use from container capacities rather than sizes, plus the DAWG's own reported
// size.
std::size_t TMorphDictionary::MemoryBytes() const {
  std::size_t bytes = sizeof(*this) + source_.capacity() +
                      tags_.capacity() * sizeof(TMorphReading) + changeCut_.capacity() +
                      setOffsets_.capacity() * 4 + readings_.capacity() * 4 + words_.total_size();
  for (const auto& s : changeText_) bytes += sizeof(s) + s.capacity();
  return bytes;
}

const TMorphDictionary* TLazyMorphDictionary::Get() {
  if (!tried_) {
    // tried_ is set before loading, so a failed load is not attempted again and later calls keep
    // returning null.
    tried_ = true;
    if (!file_.empty()) dictionary_ = TMorphDictionary::Load(file_);
  }
  return dictionary_.get();
}

bool TLazyMorphDictionary::Installed() const {
  std::error_code ec;
  // The error_code overload keeps a missing or unreadable path from throwing and simply reports
  // false.
  return !file_.empty() && std::filesystem::is_regular_file(file_, ec);
}

}  // namespace kadrotch
