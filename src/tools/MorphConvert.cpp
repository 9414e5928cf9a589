// Build-time converter: the OpenCorpora dictionary as the morphological
// analyser of the npm package publishes it (a DAWG of "word\x01(paradigm,
// form)" in Windows-1251 and the paradigm tables) into the program's own compact file
// (russian/MorphFileFormat.h): one DAWG of the word forms in Windows-1251,
// each pointing to its set of readings, each reading a tag and the change
// that makes its feminine form. Usage:
//   kadrotch-morph-convert <dicts folder> <output file>
//   kadrotch-morph-convert --dump <dicts folder> <word>...   (readings, UTF-8)
#include <dawgdic/completer.h>
#include <dawgdic/dawg-builder.h>
#include <dawgdic/dictionary-builder.h>
#include <dawgdic/dictionary.h>
#include <dawgdic/guide.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "russian/Cp1251.h"
#include "russian/MorphFileFormat.h"

namespace fs = std::filesystem;
using namespace kadrotch;

namespace {

std::optional<std::string> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void AppendUtf8(std::string& out, unsigned code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | code >> 6));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | code >> 12));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

// The strings of the first JSON array at or after `from`: enough JSON for
// the dictionary's lists of suffixes, tags and prefixes.
std::vector<std::string> JsonStrings(const std::string& json, std::size_t from = 0) {
  std::vector<std::string> out;
  std::size_t i = json.find('[', from);
  if (i == std::string::npos) return out;
  for (++i; i < json.size() && json[i] != ']'; ++i) {
    if (json[i] != '"') continue;
    std::string s;
    for (++i; i < json.size() && json[i] != '"'; ++i) {
      if (json[i] != '\\' || i + 1 >= json.size()) {
        s.push_back(json[i]);
        continue;
      }
      const char e = json[++i];
      if (e == 'u' && i + 4 < json.size()) {
        AppendUtf8(s, static_cast<unsigned>(std::stoul(json.substr(i + 1, 4), nullptr, 16)));
        i += 4;
      } else {
        s.push_back(e == 'n' ? '\n' : e == 't' ? '\t' : e);
      }
    }
    out.push_back(std::move(s));
  }
  return out;
}

struct TSource {
  dawgdic::Dictionary Words;
  dawgdic::Guide Guide;
  std::vector<std::vector<std::uint16_t>> Paradigms;
  std::vector<std::string> Suffixes, Prefixes, Tags;  // suffixes and prefixes in Windows-1251
  std::string Version;
};

bool Load(const fs::path& dir, TSource& src) {
  std::ifstream words(dir / "words.dawg", std::ios::binary);
  if (!words || !src.Words.Read(&words) || !src.Guide.Read(&words)) {
    std::cerr << "cannot read " << (dir / "words.dawg") << "\n";
    return false;
  }
  const auto paradigms = ReadFile(dir / "paradigms.array");
  const auto suffixes = ReadFile(dir / "suffixes.json");
  const auto tags = ReadFile(dir / "gramtab-opencorpora-int.json");
  const auto meta = ReadFile(dir / "meta.json");
  if (!paradigms || !suffixes || !tags || !meta || paradigms->size() < 2) {
    std::cerr << "the dictionary's tables are missing in " << dir << "\n";
    return false;
  }
  auto u16 = [&](std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>((*paradigms)[at]) |
                                      static_cast<unsigned char>((*paradigms)[at + 1]) << 8);
  };
  const std::size_t count = u16(0);
  std::size_t at = 2;
  for (std::size_t p = 0; p < count; ++p) {
    if (at + 2 > paradigms->size()) return false;
    const std::size_t length = u16(at);
    at += 2;
    if (at + 2 * length > paradigms->size() || length % 3 != 0) return false;
    std::vector<std::uint16_t> paradigm(length);
    for (std::size_t k = 0; k < length; ++k, at += 2) paradigm[k] = u16(at);
    src.Paradigms.push_back(std::move(paradigm));
  }
  for (auto& s : JsonStrings(*suffixes)) src.Suffixes.push_back(Utf8ToCp1251(s));
  src.Tags = JsonStrings(*tags);
  const auto prefixesAt = meta->find("paradigm_prefixes");
  if (prefixesAt == std::string::npos) return false;
  for (auto& s : JsonStrings(*meta, prefixesAt)) src.Prefixes.push_back(Utf8ToCp1251(s));
  for (const char* key : {"source_version", "source_revision"}) {
    const auto k = meta->find(key);
    if (k == std::string::npos) continue;
    const auto comma = meta->find(',', k);
    const auto end = meta->find(']', comma);
    std::string v = meta->substr(comma + 1, end - comma - 1);
    v.erase(std::remove_if(v.begin(), v.end(), [](char c) { return c == '"' || isspace(c); }),
            v.end());
    src.Version += (src.Version.empty() ? "" : " rev. ") + v;
  }
  return true;
}

// The grammemes of a tag, in the order they are written.
std::vector<std::string> Grammemes(const std::string& tag) {
  std::vector<std::string> out;
  std::string g;
  for (char c : tag) {
    if (c == ',' || c == ' ') {
      if (!g.empty()) out.push_back(g);
      g.clear();
    } else {
      g.push_back(c);
    }
  }
  if (!g.empty()) out.push_back(g);
  return out;
}

// A tag without the marks of a variant spelling or an informal form: the
// feminine of «ответственен» (V-en) is the plain «ответственна».
std::string PlainTag(const std::string& tag) {
  std::string out;
  for (const auto& g : Grammemes(tag))
    if (!g.starts_with("V-") && g != "Infr" && g != "Slng" && g != "Arch")
      out += (out.empty() ? "" : ",") + g;
  return out;
}

bool Has(const std::vector<std::string>& grammemes, std::string_view g) {
  return std::find(grammemes.begin(), grammemes.end(), g) != grammemes.end();
}

// Whether the women's wording changes a word of this tag: a masculine past
// verb, short adjective or participle, a full one in the nominative or
// instrumental.
bool Feminizable(const std::string& tag) {
  const auto g = Grammemes(tag);
  if (g.empty() || !Has(g, "masc") || Has(g, "plur")) return false;
  const std::string& pos = g.front();
  if (pos == "VERB") return Has(g, "past");
  if (pos == "ADJS" || pos == "PRTS") return true;
  if (pos == "ADJF" || pos == "PRTF" || pos == "NUMR") return Has(g, "nomn") || Has(g, "ablt");
  return false;
}

std::string FeminineTag(const std::string& tag) {
  std::string t = tag;
  const auto at = t.find("masc");
  if (at != std::string::npos) t.replace(at, 4, "femn");
  return t;
}

class TConverter {
 public:
  explicit TConverter(const TSource& src) : src_(src) {}

  // The readings of one dictionary key: word, paradigm and form; the word in
  // Windows-1251 as the dictionary writes it.
  std::uint32_t Reading(const std::string& word, std::size_t paradigmId, std::size_t form) {
    const auto& p = src_.Paradigms.at(paradigmId);
    const std::size_t n = p.size() / 3;
    const std::string& tag = src_.Tags.at(p.at(n + form));
    std::uint32_t change = 0;
    if (Feminizable(tag)) {
      const std::string& prefix = src_.Prefixes.at(p[2 * n + form]);
      const std::string& suffix = src_.Suffixes.at(p[form]);
      if (word.size() >= prefix.size() + suffix.size()) {
        const std::string stem =
            word.substr(prefix.size(), word.size() - prefix.size() - suffix.size());
        // The form of the wanted tag nearest the word: the same prefix, the
        // longest common start (лучшим → лучшей, not наилучшей).
        const std::string wanted = FeminineTag(tag);
        const std::string from = morphfile::Key(word);
        std::string best;
        std::size_t bestCommon = 0;
        // A variant's feminine is the plain form when it has none of its own.
        bool exact = false;
        for (std::size_t j = 0; j < n && !exact; ++j) exact = src_.Tags.at(p[n + j]) == wanted;
        const std::string plainWanted = PlainTag(wanted);
        for (std::size_t j = 0; j < n; ++j) {
          const std::string& other = src_.Tags.at(p[n + j]);
          if (exact ? other != wanted : PlainTag(other) != plainWanted) continue;
          if (p[2 * n + j] != p[2 * n + form]) continue;
          const std::string feminine = prefix + stem + src_.Suffixes.at(p[j]);
          const std::size_t common = Common(from, morphfile::Key(feminine));
          if (best.empty() || common > bestCommon) {
            best = feminine;
            bestCommon = common;
          }
        }
        // A form of another stem is no feminine of this word (suppletive paradigms).
        if (!best.empty() && bestCommon > 0) change = Change(word, best);
      }
    }
    return morphfile::PackReading(static_cast<std::uint32_t>(p.at(n + form)), change);
  }

  std::uint32_t SetOf(std::vector<std::uint32_t> readings) {
    std::sort(readings.begin(), readings.end());
    readings.erase(std::unique(readings.begin(), readings.end()), readings.end());
    const auto [it, added] =
        setIds_.try_emplace(readings, static_cast<std::uint32_t>(sets_.size()));
    if (added) sets_.push_back(readings);
    return it->second;
  }
  const std::vector<std::uint32_t>& Set(std::uint32_t id) const { return sets_[id]; }

  void Write(std::ostream& out, const dawgdic::Dictionary& words) const {
    auto u32 = [&out](std::uint32_t v) {
      for (int i = 0; i < 4; ++i) out.put(static_cast<char>(v >> (8 * i) & 0xFF));
    };
    auto str = [&](const std::string& s) {
      u32(static_cast<std::uint32_t>(s.size()));
      out.write(s.data(), static_cast<std::streamsize>(s.size()));
    };
    out.write(morphfile::Magic.data(), morphfile::Magic.size());
    u32(morphfile::Version);
    u32(1);
    str("OpenCorpora " + src_.Version);
    u32(static_cast<std::uint32_t>(src_.Tags.size()));
    for (const auto& t : src_.Tags) str(t);
    u32(static_cast<std::uint32_t>(changes_.size()));
    for (const auto& [cut, add] : changes_) {
      out.put(static_cast<char>(cut));
      str(add);
    }
    u32(static_cast<std::uint32_t>(sets_.size()));
    std::uint32_t offset = 0;
    for (const auto& s : sets_) {
      u32(offset);
      offset += static_cast<std::uint32_t>(s.size());
    }
    u32(offset);
    for (const auto& s : sets_)
      for (auto r : s) u32(r);
    words.Write(&out);
  }

  std::size_t Changes() const { return changes_.size(); }
  std::size_t Sets() const { return sets_.size(); }

 private:
  static std::size_t Common(const std::string& a, const std::string& b) {
    std::size_t common = 0;
    while (common < a.size() && common < b.size() && a[common] == b[common]) ++common;
    return common;
  }

  // The change from the word to its feminine form, the letters as the
  // dictionary writes them (освобождён → освобождена: cut «ён», add «ена»).
  std::uint32_t Change(const std::string& from, const std::string& to) {
    const std::size_t common = Common(from, to);
    const std::pair<std::uint8_t, std::string> c{static_cast<std::uint8_t>(from.size() - common),
                                                 to.substr(common)};
    const auto [it, added] =
        changeIds_.try_emplace(c, static_cast<std::uint32_t>(changes_.size() + 1));
    if (added) changes_.push_back(c);
    return it->second;
  }

  const TSource& src_;
  std::vector<std::pair<std::uint8_t, std::string>> changes_;
  std::map<std::pair<std::uint8_t, std::string>, std::uint32_t> changeIds_;
  std::vector<std::vector<std::uint32_t>> sets_;
  std::map<std::vector<std::uint32_t>, std::uint32_t> setIds_;
};

// Every key of the source DAWG: the word in Windows-1251 and its readings.
template <class F>
void ForEachWord(const TSource& src, TConverter& conv, F&& f) {
  dawgdic::Completer completer(src.Words, src.Guide);
  completer.Start(src.Words.root());
  std::string current;
  std::vector<std::uint32_t> readings;
  auto flush = [&] {
    if (!current.empty()) f(current, readings);
    readings.clear();
  };
  while (completer.Next()) {
    const std::string_view key(completer.key(), completer.length());
    const auto sep = key.find('\x01');
    if (sep == std::string_view::npos) continue;
    // After the separator four bytes hold the paradigm and the form, seven
    // bits of a number in each pair, never a zero byte.
    const auto data = key.substr(sep + 1);
    if (data.size() < 4) continue;
    auto byte = [&data](std::size_t i) {
      return static_cast<unsigned>(static_cast<unsigned char>(data[i]));
    };
    const std::size_t paradigm = ((byte(0) ^ 1) << 6) + (byte(1) >> 1);
    const std::size_t form = ((byte(2) ^ 1) << 6) + (byte(3) >> 1);
    const std::string word(key.substr(0, sep));
    if (word != current) {
      flush();
      current = word;
    }
    if (paradigm >= src.Paradigms.size() || form >= src.Paradigms[paradigm].size() / 3) continue;
    readings.push_back(conv.Reading(word, paradigm, form));
  }
  flush();
}

int Dump(const TSource& src, int argc, char** argv) {
  TConverter conv(src);
  std::map<std::string, std::vector<std::uint32_t>> wanted;
  for (int i = 3; i < argc; ++i) wanted[morphfile::Key(Utf8ToCp1251(argv[i]))];
  ForEachWord(src, conv, [&](const std::string& word, const std::vector<std::uint32_t>& r) {
    auto it = wanted.find(morphfile::Key(word));
    if (it == wanted.end()) return;
    for (auto x : r) {
      std::cout << Cp1251ToUtf8(word) << "\t" << src.Tags[morphfile::ReadingTag(x)];
      if (morphfile::ReadingChange(x)) std::cout << "\tchange " << morphfile::ReadingChange(x);
      std::cout << "\n";
    }
  });
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool dump = argc >= 3 && std::string_view(argv[1]) == "--dump";
  if (!dump && argc != 3) {
    std::cerr << "usage: kadrotch-morph-convert <dicts folder> <output file>\n";
    return 2;
  }
  TSource src;
  if (!Load(dump ? argv[2] : argv[1], src)) return 1;
  if (dump) return Dump(src, argc, argv);

  // Every word form with its set of readings, keys in one pool to keep the
  // converter's memory small (some five million forms).
  TConverter conv(src);
  std::string pool;
  struct TEntry {
    std::uint32_t Offset;
    std::uint8_t Length;
    std::uint32_t Set;
  };
  std::vector<TEntry> entries;
  ForEachWord(src, conv, [&](const std::string& word, const std::vector<std::uint32_t>& r) {
    const std::string key = morphfile::Key(word);
    if (key.empty() || key.size() > 255) return;
    entries.push_back({static_cast<std::uint32_t>(pool.size()),
                       static_cast<std::uint8_t>(key.size()), conv.SetOf(r)});
    pool += key;
  });
  auto view = [&pool](const TEntry& e) {
    return std::string_view(pool).substr(e.Offset, e.Length);
  };
  auto less = [&](const TEntry& a, const TEntry& b) {
    const auto x = view(a), y = view(b);
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), [](char l, char r) {
      return static_cast<unsigned char>(l) < static_cast<unsigned char>(r);
    });
  };
  std::sort(entries.begin(), entries.end(), less);

  dawgdic::DawgBuilder builder;
  for (std::size_t i = 0; i < entries.size();) {
    // Words that differ only in «ё» share one key and the union of readings.
    std::size_t j = i + 1;
    std::vector<std::uint32_t> readings = conv.Set(entries[i].Set);
    for (; j < entries.size() && view(entries[j]) == view(entries[i]); ++j) {
      const auto& more = conv.Set(entries[j].Set);
      readings.insert(readings.end(), more.begin(), more.end());
    }
    const std::uint32_t set = j == i + 1 ? entries[i].Set : conv.SetOf(readings);
    const auto key = view(entries[i]);
    if (!builder.Insert(key.data(), key.size(), static_cast<dawgdic::ValueType>(set))) {
      std::cerr << "keys out of order\n";
      return 1;
    }
    i = j;
  }
  dawgdic::Dawg dawg;
  dawgdic::Dictionary words;
  if (!builder.Finish(&dawg) || !dawgdic::DictionaryBuilder::Build(dawg, &words)) {
    std::cerr << "cannot build the word DAWG\n";
    return 1;
  }
  const fs::path out(argv[2]);
  const fs::path temporary = out.string() + ".part";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    conv.Write(file, words);
    if (!file.flush()) {
      std::cerr << "cannot write " << temporary << "\n";
      return 1;
    }
  }
  std::error_code ec;
  fs::rename(temporary, out, ec);
  if (ec) {
    std::cerr << "cannot write " << out << ": " << ec.message() << "\n";
    return 1;
  }
  std::cout << entries.size() << " word forms, " << conv.Sets() << " reading sets, "
            << conv.Changes() << " feminine changes, " << fs::file_size(out) << " bytes\n";
  return 0;
}
