/*
 * Loads a help text file and answers lookups on it. Parse turns the lines after a signature line
 * into intro blocks, sections listing topic numbers, and topics holding text blocks, keywords and
 * cross-reference numbers. Find looks a topic up by number through byContext_, Index sorts every
 * keyword into one list, and Search ranks topics by query words. Sorting and matching both
 * upper-case each byte with RusUpCase, so letter case never matters.
 */
#include "shell/HelpFile.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <system_error>

#include "russian/CyrillicText.h"

namespace kadrotch {

namespace {

constexpr std::string_view kSignature = "KADROTCH-HELP 1";
// Help files are small; anything bigger is not one and is not read into memory.
constexpr std::uintmax_t kMaxFileSize = 16 * 1024 * 1024;

// Strips spaces and tabs from both ends, and a CR from the end too, so " a\t\r" becomes "a".
std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

// The directive word of a '#' line and the rest after one blank.
bool IsDirective(std::string_view line, std::string_view word, std::string_view& rest) {
  // The word must be followed by a blank or the line's end, so "#SEEALSO" does not match "#SEE".
  if (line.substr(0, word.size()) != word) return false;
  std::string_view after = line.substr(word.size());
  if (!after.empty() && after.front() != ' ' && after.front() != '\t') return false;
  rest = TrimBlanks(after);
  return true;
}

bool ParseNumber(std::string_view text, int& value) {
  if (text.empty()) return false;
  // The whole text must be a number: "12x" fails, and "-3" parses because from_chars takes a
  // leading minus.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = RusUpCase(c);
  return out;
}

// Sort weight of one byte: upper case, Ё between Е and Ж.
int CollationWeight(char c) {
  // Weights are doubled so the odd value between two bytes is free: Ё gets 395, after byte 0xC5
  // (394) and before byte 0xC6 (396).
  unsigned char u = static_cast<unsigned char>(RusUpCase(c));
  if (u == 0xA8) return 0xC5 * 2 + 1;  // Ё
  return u * 2;
}

// Counts matches that do not overlap: "AA" occurs twice in "AAAA", not three times.
size_t CountOccurrences(std::string_view haystack, std::string_view needle) {
  size_t count = 0;
  for (size_t at = haystack.find(needle); at != std::string_view::npos;
       at = haystack.find(needle, at + needle.size()))
    ++count;
  return count;
}

// Splits text at blanks and punctuation into upper-cased words.
std::vector<std::string> QueryWords(std::string_view query) {
  std::vector<std::string> words;
  std::string word;
  for (char c : query) {
    // Any byte the table does not mark as a letter or digit ends the current word.
    if (!RusAlnumTable[static_cast<unsigned char>(c)]) {
      if (!word.empty()) words.push_back(Upper(word));
      word.clear();
    } else {
      word.push_back(c);
    }
  }
  if (!word.empty()) words.push_back(Upper(word));
  return words;
}

}  // namespace

// Case-insensitive by CollationWeight; when one text is a prefix of the other, the shorter sorts
// first.
bool HelpTextLess(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return CollationWeight(x) < CollationWeight(y);
  });
}

void THelpFile::Clear() {
  intro_.clear();
  topics_.clear();
  sections_.clear();
  byContext_.clear();
}

THelpLoad THelpFile::Load(const std::filesystem::path& file) {
  // Cleared first, so any failure leaves an empty help file behind.
  Clear();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return THelpLoad::Missing;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  // An unreadable size or an oversized file counts as not a help file; a missing file, a failed
  // open or a failed read count as missing.
  if (ec || size > kMaxFileSize) return THelpLoad::NotHelpFile;
  std::ifstream in(file, std::ios::binary);
  if (!in) return THelpLoad::Missing;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return THelpLoad::Missing;
  return Parse(bytes) ? THelpLoad::Ok : THelpLoad::NotHelpFile;
}

bool THelpFile::Parse(std::string_view bytes) {
  Clear();
  std::vector<std::string_view> lines;
  // Runs while start <= size, so a trailing LF yields one last empty line and empty input yields
  // one empty line, which fails the signature check.
  for (size_t start = 0; start <= bytes.size();) {
    size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  if (lines.empty() || TrimBlanks(lines.front()) != kSignature) return false;

  // Starts at intro_, so text before the first #TOPIC is the introduction.
  std::vector<THelpBlock>* blocks = &intro_;  // where text lines go; null skips
  THelpTopic* topic = nullptr;
  bool open = false;  // the last block takes continuation lines
  auto addBlock = [&](THelpBlock::TKind kind, std::string_view text) {
    if (!blocks) return;
    blocks->push_back({kind, std::string(text)});
    // A heading takes no continuation lines; the line after it starts a new block.
    open = kind != THelpBlock::Heading;
  };

  for (size_t i = 1; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    std::string_view rest;
    if (!line.empty() && line.front() == '#') {
      // Any '#' line ends the open block.
      open = false;
      if (IsDirective(line, "#SECTION", rest)) {
        // Later topics are listed under this section; text lines still go to the previous topic
        // until the next #TOPIC.
        sections_.push_back({std::string(rest), {}});
      } else if (IsDirective(line, "#TOPIC", rest)) {
        // The first word is the topic number and the rest, trimmed, is its title.
        const size_t blank = rest.find_first_of(" \t");
        int context = 0;
        const bool valid = ParseNumber(rest.substr(0, blank), context);
        if (!valid || byContext_.count(context)) {
          // A damaged or repeated topic header: its text is skipped, the
          // first topic with that number stays.
          blocks = nullptr;
          // With topic null, the following #KEYWORDS and #SEE lines are ignored too, until the
          // next valid #TOPIC.
          topic = nullptr;
          continue;
        }
        // Topics before any #SECTION go into a section with no name.
        if (sections_.empty()) sections_.push_back({});
        sections_.back().Contexts.push_back(context);
        // Stores the topic's position in topics_, which Find uses as an index.
        byContext_[context] = topics_.size();
        topics_.push_back({});
        topic = &topics_.back();
        topic->Context = context;
        topic->Title = blank == std::string_view::npos
                           ? std::string()
                           : std::string(TrimBlanks(rest.substr(blank)));
        blocks = &topic->Blocks;
      } else if (IsDirective(line, "#KEYWORDS", rest)) {
        if (!topic) continue;
        // Keywords are split at ';' and trimmed, with empty ones dropped: "a; ;b" gives a and b.
        while (!rest.empty()) {
          const size_t semicolon = rest.find(';');
          std::string_view keyword = TrimBlanks(rest.substr(0, semicolon));
          if (!keyword.empty()) topic->Keywords.emplace_back(keyword);
          if (semicolon == std::string_view::npos) break;
          rest.remove_prefix(semicolon + 1);
        }
      } else if (IsDirective(line, "#SEE", rest)) {
        if (!topic) continue;
        // Numbers are split at blanks and any word that does not parse is skipped: "12 x 7" gives
        // 12 and 7.
        while (!rest.empty()) {
          const size_t blank = rest.find_first_of(" \t");
          int context = 0;
          if (ParseNumber(rest.substr(0, blank), context)) topic->See.push_back(context);
          if (blank == std::string_view::npos) break;
          rest = TrimBlanks(rest.substr(blank));
        }
      }
      continue;  // any other '#' line is a comment
    }
    std::string_view text = TrimBlanks(line);
    if (text.empty()) {
      // A blank line closes the block, so the next text line starts a new paragraph.
      open = false;
    } else if (line.substr(0, 2) == "- ") {
      addBlock(THelpBlock::Bullet, TrimBlanks(line.substr(2)));
    } else if (line.substr(0, 2) == "* ") {
      addBlock(THelpBlock::Heading, TrimBlanks(line.substr(2)));
    } else if (open && blocks && !blocks->empty()) {
      // Continuation lines join the open paragraph or bullet with one space.
      blocks->back().Text += ' ';
      blocks->back().Text += text;
    } else {
      addBlock(THelpBlock::Paragraph, text);
    }
  }
  // Sections whose topics were all damaged have nothing to list.
  std::erase_if(sections_, [](const THelpSection& s) { return s.Contexts.empty(); });
  // True whenever the signature matched; damaged topics are dropped, not reported.
  return true;
}

const THelpTopic* THelpFile::Find(int context) const {
  auto it = byContext_.find(context);
  return it == byContext_.end() ? nullptr : &topics_[it->second];
}

std::vector<THelpIndexEntry> THelpFile::Index() const {
  std::vector<THelpIndexEntry> index;
  for (const THelpTopic& topic : topics_)
    for (const std::string& keyword : topic.Keywords) index.push_back({keyword, topic.Context});
  // Stable, so equal keywords keep the order of their topics in the file.
  std::stable_sort(index.begin(), index.end(),
                   [](const auto& a, const auto& b) { return HelpTextLess(a.Keyword, b.Keyword); });
  return index;
}

std::vector<int> THelpFile::Search(std::string_view query) const {
  const std::vector<std::string> words = QueryWords(query);
  if (words.empty()) return {};
  struct THit {
    int context;
    size_t titleHits, textHits;
  };
  std::vector<THit> hits;
  for (const THelpTopic& topic : topics_) {
    const std::string title = Upper(topic.Title);
    std::string text;
    // The '\n' between pieces keeps a match from running across two blocks or keywords, since
    // query words never contain one.
    for (const THelpBlock& block : topic.Blocks) text += Upper(block.Text) + '\n';
    for (const std::string& keyword : topic.Keywords) text += Upper(keyword) + '\n';
    THit hit{topic.Context, 0, 0};
    bool all = true;
    for (const std::string& word : words) {
      const size_t inTitle = CountOccurrences(title, word);
      const size_t inText = CountOccurrences(text, word);
      // Every query word must occur somewhere in the topic, otherwise the topic is left out.
      if (inTitle + inText == 0) {
        all = false;
        break;
      }
      hit.titleHits += inTitle;
      hit.textHits += inText;
    }
    if (all) hits.push_back(hit);
  }
  // More title hits rank first, then more text hits; a stable sort keeps file order on ties, so
  // hits (2,0) and (1,9) rank in that order.
  std::stable_sort(hits.begin(), hits.end(), [](const THit& a, const THit& b) {
    if (a.titleHits != b.titleHits) return a.titleHits > b.titleHits;
    return a.textHits > b.textHits;
  });
  std::vector<int> result;
  for (const THit& hit : hits) result.push_back(hit.context);
  return result;
}

}  // namespace kadrotch
