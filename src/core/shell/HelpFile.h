// The help file: Windows-1251 text of topics keyed by context number, with a
// contents page, index keywords and related-topic links. Reading never fails
// hard: a damaged line is skipped and the rest of the file still serves.
//
//   KADROTCH-HELP 1                 first line
//   #SECTION title                  starts a group of the contents page
//   #TOPIC number title             starts a topic
//   #KEYWORDS word; a phrase        index keywords of the current topic
//   #SEE number number              related topics
//   other '#' lines are comments; text lines form paragraphs, an empty line
//   ends one, "- " starts a bullet item and "* " a subheading. Text before the
//   first topic is the introduction of the contents page.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kadrotch {

struct THelpBlock {
  enum TKind { Paragraph, Bullet, Heading };
  TKind Kind = Paragraph;
  std::string Text;  // Windows-1251; lines of a paragraph joined by a blank
  bool operator==(const THelpBlock&) const = default;
};

struct THelpTopic {
  int Context = 0;
  std::string Title;
  std::vector<THelpBlock> Blocks;
  std::vector<std::string> Keywords;
  std::vector<int> See;
};

struct THelpSection {
  std::string Title;
  std::vector<int> Contexts;  // its topics in file order
};

struct THelpIndexEntry {
  std::string Keyword;
  int Context = 0;
};

enum class THelpLoad { Ok, Missing, NotHelpFile };

class THelpFile {
 public:
  // Reads the file; on any failure the help is left empty.
  THelpLoad Load(const std::filesystem::path& file);
  // Parses the bytes of a help file; false when the first line is wrong.
  bool Parse(std::string_view bytes);
  void Clear();

  const THelpTopic* Find(int context) const;
  const std::vector<THelpTopic>& Topics() const { return topics_; }
  const std::vector<THelpBlock>& Introduction() const { return intro_; }
  // Topics before the first #SECTION are gathered in a section without title.
  const std::vector<THelpSection>& Sections() const { return sections_; }
  // Every keyword of every topic, in alphabetical order.
  std::vector<THelpIndexEntry> Index() const;
  // Topics whose title and text hold every word of the query (letter case
  // ignored), the best matches first: title hits count most, then the number
  // of occurrences. An empty query finds nothing.
  std::vector<int> Search(std::string_view query) const;

 private:
  std::vector<THelpBlock> intro_;
  std::vector<THelpTopic> topics_;
  std::vector<THelpSection> sections_;
  std::map<int, size_t> byContext_;
};

// Alphabetical order of Windows-1251 text, letter case ignored, Ё right after Е.
bool HelpTextLess(std::string_view a, std::string_view b);

}  // namespace kadrotch
