// The proposals against a corpus of real names, job titles and review
// sentences, each form written out by hand. The corpus is UTF-8 text; every
// line is turned into Windows-1251 before it meets the rules.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "russian/Inflection.h"
#include "support/TestSupport.h"

namespace kadrotch {
namespace {

using test::U;
using test::W;

// The tab-separated fields of every line that is neither empty nor a comment.
std::vector<std::vector<std::string>> ReadCorpus(const std::string& name) {
  // The corpus is found at run time through the KADROTCH_SOURCE_DIR environment variable. When it
  // is unset the test fails and gets no rows.
  const char* source = std::getenv("KADROTCH_SOURCE_DIR");
  EXPECT_NE(source, nullptr) << "KADROTCH_SOURCE_DIR is not set";
  if (!source) return {};
  std::ifstream in(std::filesystem::path(source) / "tests/russian/corpus" / name);
  EXPECT_TRUE(in) << name;
  std::vector<std::vector<std::string>> rows;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line.front() == '#') continue;
    std::vector<std::string> fields;
    std::istringstream split(line);
    // Every field, the first included, goes through W, so the rows are code-page text. A tab at
    // the very end of a line yields no extra empty field, because getline stops at the end of
    // input.
    for (std::string field; std::getline(split, field, '\t');) fields.push_back(W(field));
    rows.push_back(std::move(fields));
  }
  return rows;
}

// The share of right forms for one field, with the first wrong ones shown.
class TScore {
 public:
  explicit TScore(std::string field) : field_(std::move(field)) {}
  // Counts one comparison. Only the first 15 mismatches for this field are printed; later ones are
  // only counted.
  void Check(const std::string& in, const std::string& got, const std::string& expected) {
    ++total_;
    if (got == expected) {
      ++right_;
    } else if (++shown_ <= 15) {
      std::cout << "  " << field_ << ": " << U(in) << " -> " << U(got) << ", right " << U(expected)
                << "\n";
    }
  }
  double Percent() const { return total_ ? 100.0 * right_ / total_ : 0.0; }
  // Prints and records the score, then fails if nothing was checked or the share is below minimum.
  // For example, 1485 of 1500 is exactly 99.0% and passes a minimum of 99.0.
  void Expect(double minimum) const {
    std::ostringstream figure;
    figure << std::fixed << std::setprecision(1) << Percent() << "% of " << total_;
    std::cout << std::left << std::setw(28) << field_ << figure.str() << "\n";
    ::testing::Test::RecordProperty(field_, figure.str());
    EXPECT_GT(total_, 0) << field_;
    EXPECT_GE(Percent(), minimum) << field_ << ": " << figure.str();
  }

 private:
  std::string field_;
  int total_ = 0, right_ = 0, shown_ = 0;
};

TEST(InflectionCorpus, NamesInTheAccusativeByFieldAndSex) {
  const auto rows = ReadCorpus("names.tsv");
  const TNamePart parts[] = {TNamePart::Surname, TNamePart::FirstName, TNamePart::Patronymic};
  const char* partNames[] = {"surname", "first_name", "patronymic"};
  std::vector<TScore> scores;
  for (const char* sex : {"men", "women"})
    for (const char* part : partNames) scores.emplace_back(std::string(sex) + "_" + part);
  for (const auto& row : rows) {
    // Row layout: the sex, the three nominative fields, then the three expected accusative forms
    // in the same order.
    ASSERT_EQ(row.size(), 7u) << U(row.front());
    // Any sex mark other than ж counts as a man.
    const bool female = row[0] == W("ж");
    for (int p = 0; p < 3; ++p)
      scores[size_t(female * 3 + p)].Check(row[size_t(1 + p)],
                                           AccusativeName(row[size_t(1 + p)], parts[p], female),
                                           row[size_t(4 + p)]);
  }
  EXPECT_GE(rows.size(), 1500u);
  for (const auto& score : scores) score.Expect(99.0);
}

const char* const kCaseNames[] = {"nominative", "genitive",     "dative",
                                  "accusative", "instrumental", "prepositional"};

TEST(InflectionCorpus, NamesInEveryCaseByFieldAndSex) {
  const auto rows = ReadCorpus("name_cases.tsv");
  const std::pair<std::string, TNamePart> parts[] = {{W("ф"), TNamePart::Surname},
                                                     {W("и"), TNamePart::FirstName},
                                                     {W("о"), TNamePart::Patronymic}};
  const char* partNames[] = {"surname", "first_name", "patronymic"};
  // One score per sex and case over all fields, and one per sex, field and case.
  std::map<std::string, TScore> scores;
  // try_emplace builds a TScore from the name the first time only. Later calls return the same
  // score, so its counts add up.
  auto score = [&scores](const std::string& name) -> TScore& {
    return scores.try_emplace(name, name).first->second;
  };
  for (const auto& row : rows) {
    // Row layout: the sex, a field letter, then the six forms in case order. row[2] is therefore
    // both the input and the expected nominative, and row[2 + c] is the expected form for case c.
    ASSERT_EQ(row.size(), 8u) << U(row.front());
    const bool female = row[0] == W("ж");
    std::size_t p = 0;
    while (p < 3 && parts[p].first != row[1]) ++p;
    // The field letter must be one of the three in parts; any other stops the test.
    ASSERT_LT(p, 3u) << U(row[1]);
    const std::string sex = female ? "women" : "men";
    for (TCase k : AllCases) {
      const std::size_t c = static_cast<std::size_t>(k);
      const std::string got = DeclineName(row[2], parts[p].second, female, k);
      // Each result is counted twice, once in the score for the sex and case and once in the score
      // for the sex, field and case.
      score(sex + "_" + kCaseNames[c]).Check(row[2], got, row[2 + c]);
      score(sex + "_" + partNames[p] + "_" + kCaseNames[c]).Check(row[2], got, row[2 + c]);
    }
  }
  EXPECT_GE(rows.size(), 200u);
  // std::map keeps the scores ordered by name, so the summary lines come out sorted.
  for (const auto& [name, s] : scores) s.Expect(99.0);
}

TEST(InflectionCorpus, PositionsInEveryCase) {
  const auto rows = ReadCorpus("position_cases.tsv");
  std::vector<TScore> scores;
  for (const char* name : kCaseNames) scores.emplace_back(std::string("positions_") + name);
  for (const auto& row : rows) {
    // Row layout: the six forms in case order. The nominative column is both the input and the
    // first expected form, so c indexes the row directly.
    ASSERT_EQ(row.size(), 6u) << U(row.front());
    for (TCase k : AllCases) {
      const std::size_t c = static_cast<std::size_t>(k);
      scores[c].Check(row[0], DeclinePosition(row[0], k), row[c]);
    }
  }
  EXPECT_GE(rows.size(), 80u);
  for (const auto& s : scores) s.Expect(98.0);
}

TEST(InflectionCorpus, PositionsInTheAccusative) {
  const auto rows = ReadCorpus("positions.tsv");
  TScore score("positions");
  for (const auto& row : rows) {
    ASSERT_EQ(row.size(), 2u) << U(row.front());
    // Each row is a nominative title and its expected accusative; one score covers them all.
    score.Check(row[0], AccusativePosition(row[0]), row[1]);
  }
  EXPECT_GE(rows.size(), 300u);
  score.Expect(98.0);
}

TEST(InflectionCorpus, ReviewSentencesInTheWomensWording) {
  const auto rows = ReadCorpus("feminine.tsv");
  TScore score("feminine_sentences");
  for (const auto& row : rows) {
    ASSERT_EQ(row.size(), 2u) << U(row.front());
    // The corpus is checked with the rules alone, since MakeFeminine gets no dictionary here.
    score.Check(row[0], MakeFeminine(row[0]), row[1]);
  }
  EXPECT_GE(rows.size(), 200u);
  score.Expect(97.0);
}

}  // namespace
}  // namespace kadrotch
