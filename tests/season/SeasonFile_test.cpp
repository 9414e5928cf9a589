/*
 * Tests how a season is saved to and read from its text file. SeasonFileText builds the text and
 * WriteSeasonFile puts it on disk. ReadSeasonFile, or ReadSeasonBytes for bytes already in memory,
 * fills a TSeason the caller passes in and returns a TReadOutcome with a failure kind, a message
 * naming the path and a help context. Every refusal must leave that season as it was. Helpers
 * build damaged copies of a good file, and a version 1 text made from the present one checks that
 * the older format is still read.
 */
#include "season/SeasonFile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "season/SeasonFixture.h"
#include "shell/FileSizeLimit.h"
#include "shell/FileUtil.h"

namespace kadrotch {
namespace {

namespace fs = std::filesystem;
using test::SampleSeason;
using test::TTempDir;
using test::W;

// The four seasons are the sample, a default one with no employees, one whose only employee is
// default-built, and one with periods at 0, at 999 and in each unit.
TEST(SeasonFile, WritesAndReadsBackTheSameValueAndBytes) {
  TTempDir dir;
  const fs::path file = dir / "buh.att";
  TSeason sparse;
  sparse.Employees.resize(1);  // every date empty, every number 0
  TSeason periods = SampleSeason();
  periods.Periods = {{1, TPeriodUnit::Months},
                     {10, TPeriodUnit::Days},
                     {0, TPeriodUnit::Days},
                     {999, TPeriodUnit::Weeks}};
  // One member loses all attendance and another keeps a single day, so the members' Sat lists
  // differ in length and one is empty.
  periods.Commission[2].Sat.clear();
  periods.Commission[3].Sat = {TDate{2027, 3, 16}};
  for (const TSeason& s : {SampleSeason(), TSeason{}, sparse, periods}) {
    const std::string text = SeasonFileText(s);
    EXPECT_TRUE(text.starts_with(std::string(SeasonFileHeader) + "\r\nVersion=2\r\n"));
    EXPECT_TRUE(text.ends_with(W("=== КОНЕЦ ФАЙЛА ===") + "\r\n"));
    // Every LF must follow a CR, so a bare LF anywhere, the first byte included, fails and reports
    // its position.
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] != '\n') continue;
      ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "at " << i;
    }
    // The bytes on disk must equal SeasonFileText exactly. The target starts with a stale order
    // number, so the read must replace every field rather than merge into it.
    ASSERT_EQ(WriteSeasonFile(file, s), TWriteResult::Ok);
    EXPECT_EQ(test::ReadBytes(file), text);
    TSeason back;
    back.OrderNumber = "old";
    const TReadOutcome outcome = ReadSeasonFile(file, back);
    ASSERT_TRUE(outcome.Ok()) << test::U(outcome.Message);
    EXPECT_EQ(back, s);
    // Writing the read season again gives the same text, so no value changes its stored form on a
    // second round.
    EXPECT_EQ(SeasonFileText(back), text);
  }
}

TEST(SeasonFile, StoresDatesAndChoicesInTheirPlainForm) {
  // Dates are stored as DD/MM/YYYY, choices as plain numbers, periods as a count followed by a
  // unit letter, and attendance as dates joined by commas with no blanks.
  const std::vector<std::string> lines = SplitLines(SeasonFileText(SampleSeason()));
  auto has = [&](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  EXPECT_TRUE(has("OrderDate=01/02/2027"));
  EXPECT_TRUE(has("Scheduled=15/03/2027"));
  EXPECT_TRUE(has("Member.Role=0"));
  EXPECT_TRUE(has("Decision=2"));
  EXPECT_TRUE(has("Superior.Surname=" + W("Иванов")));
  EXPECT_TRUE(has("Recommendations=" + W("включить в резерв на должность главного бухгалтера")));
  EXPECT_TRUE(has("ResultsOrderNumber=" + W("23-к")));
  EXPECT_TRUE(has("ResultsOrderDate=22/03/2027"));
  EXPECT_TRUE(has("NoticePeriod=2w"));
  EXPECT_TRUE(has("ResultAcquaintedPeriod=1w"));
  EXPECT_TRUE(has("Member.Sat=15/03/2027,16/03/2027"));
}

// The lines of the first version: no results order, periods or attendance,
// and the assessment paths as on disk.
std::string FirstVersionText(const TSeason& s) {
  std::vector<std::string> lines;
  for (std::string& line : SplitLines(SeasonFileText(s))) {
    // These keys were added in version 2, and a line starting with any of them is dropped.
    static const char* const kNew[] = {
        "ResultsOrderNumber=", "ResultsOrderDate=",       "NoticePeriod=",
        "ReviewHandedPeriod=", "ReviewAcquaintedPeriod=", "ResultAcquaintedPeriod=",
        "Member.Sat="};
    if (std::any_of(std::begin(kNew), std::end(kNew),
                    [&line](const char* key) { return line.starts_with(key); }))
      continue;
    // With the version line changed to 1, the reader must supply defaults for every dropped key.
    if (line == "Version=2") line = "Version=1";
    // 15 is the length of AssessmentFile=, so only the path after the key is converted by U.
    if (line.starts_with("AssessmentFile=")) line = "AssessmentFile=" + test::U(line.substr(15));
    lines.push_back(line);
  }
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

TEST(SeasonFile, ReadsTheFirstVersionWithTheDefaultsAndItsPathsInWindows1251) {
  TSeason s = SampleSeason();
  s.Employees[0].AssessmentFile = W("/home/k/оценки/смирнова.ocn");
  const std::string v1 = FirstVersionText(s);
  // The path has non-ASCII letters and must appear in the version 1 text in its U form, so the
  // read really has a path to convert.
  ASSERT_NE(v1.find(test::U(s.Employees[0].AssessmentFile)), std::string::npos);
  TSeason back;
  const TReadOutcome outcome = ReadSeasonBytes(v1, "old.att", back);
  ASSERT_TRUE(outcome.Ok()) << test::U(outcome.Message);
  // The expected season is the sample without the version 2 fields: no results order number or
  // date and no attendance.
  TSeason expected = s;
  expected.ResultsOrderNumber.clear();
  expected.ResultsOrderDate.reset();
  for (TCommissionMember& m : expected.Commission) m.Sat.clear();
  EXPECT_EQ(back, expected);
  // Periods are compared with a default-built TSeasonPeriods, since version 1 stored none.
  EXPECT_EQ(back.Periods, TSeasonPeriods{});
  // Saved again, it is of the present version, the path in Windows-1251.
  EXPECT_NE(
      SeasonFileText(back).find("AssessmentFile=" + W("/home/k/оценки/смирнова.ocn") + "\r\n"),
      std::string::npos);
}

TEST(SeasonFile, ALineBreakInsideATextIsStoredAsABlank) {
  TSeason s = SampleSeason();
  // CR LF, a lone CR and a lone LF each become one blank, so the CR LF here leaves two blanks
  // between one and two.
  s.Employees[1].Recommendations = "one\r\ntwo\rthree\nfour";
  s.Organisation = "x\ny";
  TSeason back;
  ASSERT_TRUE(ReadSeasonBytes(SeasonFileText(s), "s.att", back).Ok());
  EXPECT_EQ(back.Employees[1].Recommendations, "one  two three four");
  EXPECT_EQ(back.Organisation, "x y");
  // The other employee reads back whole, so the broken text shifted no later field.
  EXPECT_EQ(back.Employees[0], s.Employees[0]);
}

// The index of the n-th line (from 0) that starts with key and "=".
size_t LineOf(const std::vector<std::string>& lines, const std::string& key, int n = 0) {
  // n counts down on each matching line, and the line where it reaches 0 is returned, so n = 3
  // gives the fourth match. With no such line a failure is recorded and index 0 is returned.
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].starts_with(key + "=") && n-- == 0) return i;
  ADD_FAILURE() << "no line " << key;
  return 0;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

std::string WithLine(const std::vector<std::string>& lines, size_t n, const std::string& line) {
  // The copy keeps the caller's list intact for the next case, and at() throws if n is past the
  // end.
  std::vector<std::string> changed = lines;
  changed.at(n) = line;
  return Joined(changed);
}

TEST(SeasonFile, EveryDamagedFileIsRefusedAndChangesNothing) {
  const std::string good = SeasonFileText(SampleSeason());
  const std::vector<std::string> lines = SplitLines(good);
  auto at = [&](const std::string& key, int n = 0) { return LineOf(lines, key, n); };
  auto set = [&](const std::string& key, const std::string& value, int n = 0) {
    return WithLine(lines, at(key, n), key + "=" + value);
  };
  // Organisation and Department change places, so both keys are present but out of order, and the
  // file must still be refused.
  std::vector<std::string> swapped = lines;
  std::swap(swapped[at("Organisation")], swapped[at("Department")]);
  // Removing the fourth member's surname line moves that member's other lines, and everything
  // after them, one line early.
  std::vector<std::string> memberLost = lines;
  memberLost.erase(memberLost.begin() + static_cast<long>(at("Member.Surname", 3)));

  struct TCase {
    const char* what;
    std::string bytes;
  };
  // Every case must be refused in the same way: a foreign header, a version out of range, a value
  // out of its form or range, counts that disagree with the lines present, a changed end line, a
  // line after it, or raw bytes.
  std::vector<TCase> cases = {
      {"empty", ""},
      {"another kind of file",
       WithLine(lines, 0,
                W("Кадромер: файл оценки сотрудника. Создан приложением \"KADROTCH.EXE\""))},
      {"a later version", set("Version", "3")},
      {"version 0", set("Version", "0")},
      {"a period without a unit", set("NoticePeriod", "14")},
      {"a period of another unit", set("NoticePeriod", "2y")},
      {"a period with a leading zero", set("ReviewHandedPeriod", "02w")},
      {"a negative period", set("ResultAcquaintedPeriod", "-1d")},
      {"a period past the largest", set("ReviewAcquaintedPeriod", "1000d")},
      {"a period of a unit only", set("NoticePeriod", "w")},
      {"attendance ending in a comma", set("Member.Sat", "15/03/2027,")},
      {"attendance with dots", set("Member.Sat", "15.03.2027")},
      {"attendance with a blank", set("Member.Sat", "15/03/2027, 16/03/2027")},
      {"attendance of a day that does not exist", set("Member.Sat", "31/02/2027")},
      {"the results order's date with dots", set("ResultsOrderDate", "22.03.2027")},
      {"version with a leading zero", set("Version", "01")},
      {"a key renamed", WithLine(lines, at("Organisation"), "Organization=x")},
      {"a line without a key", WithLine(lines, at("Department"), W("Бухгалтерия"))},
      {"two lines swapped", Joined(swapped)},
      {"a line of a member lost", Joined(memberLost)},
      {"a date that does not exist", set("OrderDate", "30/02/2027")},
      {"a date without its zero", set("Scheduled", "1/03/2027")},
      {"a date with dots", set("Attested", "15.03.2027")},
      {"a date with a blank", set("Appointed", "11/03/2019 ")},
      {"sex 2", set("Sex", "2")},
      {"the superior's sex empty", set("Superior.Sex", "")},
      {"sex known 2", set("SexKnown", "2")},
      {"role 4", set("Member.Role", "4")},
      {"decision 5", set("Decision", "5")},
      {"previous fulfilled 3", set("PreviousFulfilled", "3")},
      {"a negative vote", set("VoteAgainst", "-1")},
      {"a vote with a plus", set("VoteFor", "+4")},
      {"a vote with a leading zero", set("VoteFor", "04")},
      {"a vote past the largest", set("VoteFor", "2147483648")},
      {"a year of five digits", set("BirthYear", "19850")},
      {"a job group with a blank", set("JobGroup", " 2")},
      {"more members than lines", set("Commission", "5")},
      {"fewer members than lines", set("Commission", "3")},
      {"a huge member count", set("Commission", "2147483647")},
      {"a negative member count", set("Commission", "-1")},
      {"more employees than lines", set("Employees", "3")},
      {"fewer employees than lines", set("Employees", "1")},
      {"a huge employee count", set("Employees", "2147483647")},
      {"end line changed", WithLine(lines, lines.size() - 1, "=== END ===")},
      {"a line after the end", good + "x\r\n"},
      {"binary", std::string("\0\1\2\xff", 4)},
  };
  // Every prefix of the good text, from nothing up to all but its last line, must be refused, so
  // no trailing part of the file is optional.
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::vector<std::string> cut(lines.begin(), lines.begin() + static_cast<long>(n));
    cases.push_back({"cut short", Joined(cut)});
  }
  cases.push_back({"cut inside the end line", good.substr(0, good.size() - 5)});

  // ReadSeasonBytes is given the bytes directly, so this path only appears in the message.
  const fs::path file = "/data/buh.att";
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The target starts as the sample and must equal it after every refusal, so a damaged file
    // changes no field.
    TSeason out = SampleSeason();
    const TReadOutcome outcome = ReadSeasonBytes(c.bytes, file, out);
    EXPECT_EQ(outcome.Failure, TReadFailure::Damaged);
    EXPECT_EQ(outcome.Message, W("Файл разрушен или повреждён: /data/buh.att"));
    EXPECT_EQ(outcome.HelpContext, 10);
    EXPECT_EQ(out, SampleSeason());
  }
  // LF line ends are read as well as CR LF.
  std::string lf = good;
  std::erase(lf, '\r');
  TSeason out;
  EXPECT_TRUE(ReadSeasonBytes(lf, file, out).Ok());
  // The LF-only text reads into exactly the sample, so no value keeps a stray character.
  EXPECT_EQ(out, SampleSeason());
}

TEST(SeasonFile, AFileThatCannotBeReadIsRefusedWithItsKind) {
  TTempDir dir;
  TSeason out = SampleSeason();
  // A missing file is refused as NoAccess, and the message names the path as given.
  const TReadOutcome missing = ReadSeasonFile(dir / "missing.att", out);
  EXPECT_EQ(missing.Failure, TReadFailure::NoAccess);
  EXPECT_EQ(missing.Message, W("Нет доступа к файлу: ") + (dir / "missing.att").string());
  EXPECT_EQ(missing.HelpContext, 8);

  fs::create_directory(dir / "folder.att");
  EXPECT_EQ(ReadSeasonFile(dir / "folder.att", out).Failure, TReadFailure::NoAccess);

  const fs::path huge = dir / "huge.att";
  // The file is made empty and then sized one byte past kMaxSeasonFileSize, so its size alone must
  // give TooLarge.
  test::WriteBytes(huge, "");
  fs::resize_file(huge, kMaxSeasonFileSize + 1);
  const TReadOutcome large = ReadSeasonFile(huge, out);
  EXPECT_EQ(large.Failure, TReadFailure::TooLarge);
  EXPECT_EQ(large.Message, W("Файл слишком велик (больше 16 МБ): ") + huge.string());
  EXPECT_EQ(large.HelpContext, 34);
  EXPECT_EQ(out, SampleSeason());
}

TEST(SeasonFile, AWriteFailingMidwayLeavesTheOldFileByteForByte) {
  TTempDir dir;
  const fs::path file = dir / "buh.att";
  TSeason old = SampleSeason();
  old.Employees.resize(1);
  // The old file holds only the first employee, so the full sample written over it is longer.
  ASSERT_EQ(WriteSeasonFile(file, old), TWriteResult::Ok);
  const std::string before = test::ReadBytes(file);
  // The new text must exceed the old file by more than 64 bytes, so a limit of the old size plus
  // 64 stops the write partway.
  ASSERT_GT(SeasonFileText(SampleSeason()).size(), before.size() + 64);
  TWriteResult result = TWriteResult::Ok;
  {
    test::TFileSizeLimit limit(before.size() + 64);
    result = WriteSeasonFile(file, SampleSeason());
  }
  EXPECT_EQ(result, TWriteResult::WriteFailed);
  EXPECT_EQ(test::ReadBytes(file), before);
  // Counting the entries catches any file the failed write left beside buh.att.
  size_t entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1u) << "no temporary file stays";
}

}  // namespace
}  // namespace kadrotch
