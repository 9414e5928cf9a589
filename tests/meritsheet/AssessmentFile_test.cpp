/*
 * Checks the assessment file format end to end: AssessmentFileText renders a TAssessment as text,
 * SaveAssessmentFile writes it, and ReadAssessmentFile, ReadAssessmentBytes and
 * ReadNextAssessmentFile parse it back into a caller's TAssessment. Person, Quality and Sample
 * build an assessment with every field set, so a round trip can be judged by plain equality. The
 * damage test replaces one line at a time of a good file and expects each result to be refused as
 * Damaged, with the target left as it was. Other tests cover missing, oversized and half-written
 * files, and a run of files read through one shared TAssessmentReadSpace.
 */
#include "meritsheet/AssessmentFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "shell/FileSizeLimit.h"
#include "shell/FileUtil.h"
#include "support/TestSupport.h"

namespace kadrotch {
namespace {

namespace fs = std::filesystem;
using test::TTempDir;
using test::W;

// Every field is non-empty, and the accusative forms differ from the nominative by an added
// letter, so two swapped fields fail the equality check.
TIdentFile Person(const char* surname, const char* first, const char* patronymic,
                  std::uint8_t sex) {
  TIdentFile p;
  p.Nominative = {W(surname), W(first), W(patronymic)};
  p.Accusative = {W(surname) + "a", W(first) + "a", W(patronymic) + "a"};
  p.ShortName = W(surname) + " " + W(first).substr(0, 1) + ".";
  p.ReportName = W("Отзыв");
  p.PersonnelNumber = "0042";
  p.DepartmentCode = "17";
  p.DepartmentName = W("Отдел кадров");
  p.Position = W("бухгалтер");
  p.PositionAccusative = W("бухгалтера");
  p.JobGroup = 1;
  p.Sex = sex;
  return p;
}

TGradedQuality Quality(const std::string& name, int number, int grade) {
  TGradedQuality q;
  q.Name = W(name);
  q.Number = number;
  q.Grade = grade;
  // The four texts of each sex end in 1 to 4 and start with a different word per sex, so a text
  // read into the wrong slot or the wrong sex shows up.
  for (int g = 0; g < 4; ++g) {
    q.MenTexts[size_t(g)] = W("Он ") + W(name) + " " + std::to_string(g + 1) + ".";
    q.WomenTexts[size_t(g)] = W("Она ") + W(name) + " " + std::to_string(g + 1) + ".";
  }
  return q;
}

// A woman worker (Sex 1) and a man boss (Sex 0), one flag true and one false, and grades 1, 3 and
// 0, so both values of each field are written.
TAssessment Sample() {
  TAssessment a;
  a.Worker = Person("Смирнова", "Ольга", "Викторовна", 1);
  a.Boss = Person("Петров", "Иван", "Ильич", 0);
  a.PeriodStart = {"01", "01", "2026"};
  a.PeriodEnd = {"31", "12", "2026"};
  a.CurrentDate = {"15", "12", "2026"};
  a.Duties = {2, W("в основном выполняет")};
  a.Recommendations = true;
  a.Participation = false;
  a.JobGroup = 1;
  a.JobGroupName = W("Специалисты");
  // A path with slashes and a blank, which must come back as one whole line.
  a.TableName = "/home/k/tables/my table.kdr";
  a.Qualities = {Quality("Аккуратность", 2, 1), Quality("Инициативность", 5, 3),
                 Quality("Пунктуальность", 6, 0)};
  return a;
}

TEST(AssessmentFile, WritesAndReadsBackTheSameValueAndBytes) {
  TTempDir dir;
  const fs::path file = dir / "smirnova.ocn";
  // A default assessment is included so that empty strings and zero values also round-trip.
  for (TAssessment a : {Sample(), TAssessment{}}) {
    const std::string text = AssessmentFileText(a);
    EXPECT_TRUE(text.starts_with(std::string(AssessmentFileHeader) + "\r\n"));
    EXPECT_TRUE(text.ends_with(W("=== КОНЕЦ ФАЙЛА ===") + "\r\n"));
    // Every line ends with CR LF, none with a lone LF.
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] != '\n') continue;
      ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "at " << i;
    }

    ASSERT_EQ(SaveAssessmentFile(file, a), std::nullopt);
    EXPECT_EQ(test::ReadBytes(file), text);
    TAssessment back;
    // Preset to a value no file holds, so the equality below proves the reader overwrote it.
    back.JobGroup = 99;
    const TReadOutcome outcome = ReadAssessmentFile(file, back);
    ASSERT_TRUE(outcome.Ok()) << test::U(outcome.Message);
    EXPECT_TRUE(outcome.Message.empty());
    EXPECT_EQ(back, a);
    // The value read back writes the same bytes again, so save, open and save is stable.
    EXPECT_EQ(AssessmentFileText(back), text);
  }
}

TEST(AssessmentFile, ALineBreakInsideATextIsStoredAsABlank) {
  TAssessment a = Sample();
  // A CR LF pair, a lone CR and a lone LF; each break character becomes one blank, so the CR LF
  // pair gives two.
  a.Qualities[0].MenTexts[2] = "one\r\ntwo\rthree\nfour";
  a.Worker.DepartmentName = "x\ny";
  TAssessment back;
  ASSERT_TRUE(ReadAssessmentBytes(AssessmentFileText(a), "a.ocn", back).Ok());
  EXPECT_EQ(back.Qualities[0].MenTexts[2], "one  two three four");
  EXPECT_EQ(back.Worker.DepartmentName, "x y");
  // The next quality is unchanged, so the extra line breaks did not shift the lines after them.
  EXPECT_EQ(back.Qualities[1], a.Qualities[1]);
}

// Replaces the n-th line (0-based) of the file's text.
std::string WithLine(const std::string& text, size_t n, const std::string& line) {
  // The result always ends in CR LF, whatever the input's last line end was. lines.at throws if n
  // is past the end.
  std::vector<std::string> lines = SplitLines(text);
  lines.at(n) = line;
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

TEST(AssessmentFile, EveryDamagedFileIsRefusedAndChangesNothing) {
  const std::string good = AssessmentFileText(Sample());
  const std::vector<std::string> lines = SplitLines(good);
  // Lines counted from the file's layout: header, worker title, 15 lines of
  // the worker, boss title, 15 lines, dates title, 3 dates of 3 lines, ...
  const size_t workerSex = 16, bossTitle = 17, datesTitle = 33, startDay = 34, choice = 43,
               recommendations = 45, groupTitle = 47, count = 52, firstGrade = 55;
  // These anchors fail first if the layout moves, before any case below replaces the wrong line.
  ASSERT_EQ(lines[datesTitle], W("-> 3. Период, дата и вид отзыва:"));
  ASSERT_EQ(lines[choice], "2");
  ASSERT_EQ(lines[count], "3");
  ASSERT_EQ(lines[firstGrade], "1");
  const size_t end = lines.size() - 1;

  struct TCase {
    const char* what;
    std::string bytes;
  };
  // A leading blank in a number, a day of three characters and a count that disagrees with the
  // lines that follow are all refused.
  std::vector<TCase> cases = {
      {"empty", ""},
      {"another kind of file", WithLine(good, 0,
                                        W("Кадромер: таблица качеств. Создан "
                                          "приложением \"KADROTCH.EXE\""))},
      {"a title missing", WithLine(good, bossTitle, "x")},
      {"sex not 0 or 1", WithLine(good, workerSex, "2")},
      {"sex not a number", WithLine(good, workerSex, "")},
      {"day of three characters", WithLine(good, startDay, "011")},
      {"duties choice 0", WithLine(good, choice, "0")},
      {"duties choice 4", WithLine(good, choice, "4")},
      {"variant flag 2", WithLine(good, recommendations, "2")},
      {"group title changed", WithLine(good, groupTitle, "-> 4.")},
      {"job group not a number", WithLine(good, groupTitle + 1, "1x")},
      {"more qualities than lines", WithLine(good, count, "4")},
      {"fewer qualities than lines", WithLine(good, count, "2")},
      {"a huge count", WithLine(good, count, "2147483647")},
      {"a negative count", WithLine(good, count, "-1")},
      {"grade 5", WithLine(good, firstGrade, "5")},
      {"grade -1", WithLine(good, firstGrade, "-1")},
      {"number with a blank", WithLine(good, firstGrade - 1, " 2")},
      {"end line changed", WithLine(good, end, "=== END ===")},
      {"a line after the end", good + "x\r\n"},
      {"binary", std::string("\0\1\2\xff", 4)},
  };
  // Cut short after every line, and inside the end line.
  for (size_t n = 0; n < lines.size(); ++n) {
    // n runs from 0 (an empty file) up to the file without its end line; the whole file is never
    // among these cases.
    std::string cut;
    for (size_t i = 0; i < n; ++i) cut += lines[i] + "\r\n";
    cases.push_back({"cut short", cut});
  }
  // Dropping 5 bytes removes the final CR LF and the last three characters of the end line.
  cases.push_back({"cut inside the end line", good.substr(0, good.size() - 5)});

  const fs::path file = "/data/smirnova.ocn";
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TAssessment out = Sample();
    // Only bytes are parsed here; the path is used only in the message.
    const TReadOutcome outcome = ReadAssessmentBytes(c.bytes, file, out);
    EXPECT_EQ(outcome.Failure, TReadFailure::Damaged);
    EXPECT_EQ(outcome.Message, W("Файл разрушен или повреждён: /data/smirnova.ocn"));
    EXPECT_EQ(outcome.HelpContext, 10);
    // Every refused read must leave the target exactly as it was before.
    EXPECT_EQ(out, Sample());
  }
  // LF line ends are read as well as CR LF.
  std::string lf = good;
  // With every CR removed, each line ends in a lone LF.
  std::erase(lf, '\r');
  TAssessment out;
  EXPECT_TRUE(ReadAssessmentBytes(lf, file, out).Ok());
  EXPECT_EQ(out, Sample());
}

TEST(AssessmentFile, FilesReadOneOverAnotherEachReadAsAlone) {
  // Each is read over the strings of the one before but one: nothing of
  // those may show through, and a damaged file changes nothing.
  TAssessment longer = Sample();
  // The longer file has a fourth quality, a longer name and an empty TableName; the shorter one
  // has one quality, some empty texts and an empty duties text. The order below reads shorter
  // after longer, so leftovers would show.
  longer.Qualities.push_back(Quality("Ответственность за результаты работы отдела", 9, 4));
  longer.Worker = Person("Константинопольская", "Александра", "Вячеславовна", 0);
  longer.TableName.clear();
  TAssessment shorter = Sample();
  shorter.Qualities.resize(1);
  shorter.Qualities[0].MenTexts = {"a", "", "b", ""};
  shorter.Duties = {3, ""};
  TTempDir dir;
  test::WriteBytes(dir / "damaged.ocn", "x");
  const std::vector<std::pair<std::string, std::optional<TAssessment>>> files = {
      {"sample", Sample()},      {"longer", longer},        {"empty", TAssessment{}},
      {"shorter", shorter},      {"damaged", std::nullopt}, {"longer again", longer},
      {"sample again", Sample()}};
  TAssessmentReadSpace space;
  TAssessment out;
  TAssessment last;
  for (const auto& [name, a] : files) {
    SCOPED_TRACE(name);
    // Entries without a value read the one-byte damaged file; the others are saved under their own
    // name first.
    fs::path file = dir / "damaged.ocn";
    if (a) {
      file = dir / (name + ".ocn");
      ASSERT_EQ(SaveAssessmentFile(file, *a), std::nullopt);
    }
    const TReadOutcome outcome = ReadNextAssessmentFile(file, out, space);
    EXPECT_EQ(outcome.Ok(), a.has_value());
    // last holds the most recent good assessment, so after the damaged file out must still equal
    // shorter.
    if (a) last = *a;
    EXPECT_EQ(out, last);
  }
}

TEST(AssessmentFile, AFileThatCannotBeReadIsRefusedWithItsKind) {
  TTempDir dir;
  TAssessment out = Sample();
  const TReadOutcome missing = ReadAssessmentFile(dir / "missing.ocn", out);
  EXPECT_EQ(missing.Failure, TReadFailure::NoAccess);
  EXPECT_EQ(missing.Message, W("Нет доступа к файлу: ") + (dir / "missing.ocn").string());
  EXPECT_EQ(missing.HelpContext, 8);

  fs::create_directory(dir / "folder.ocn");
  // A directory is refused the same way as a missing file.
  EXPECT_EQ(ReadAssessmentFile(dir / "folder.ocn", out).Failure, TReadFailure::NoAccess);

  const fs::path huge = dir / "huge.ocn";
  test::WriteBytes(huge, "");
  // One byte over the limit is refused as TooLarge before any parsing.
  fs::resize_file(huge, kMaxAssessmentFileSize + 1);
  const TReadOutcome large = ReadAssessmentFile(huge, out);
  EXPECT_EQ(large.Failure, TReadFailure::TooLarge);
  EXPECT_EQ(large.Message, W("Файл слишком велик (больше 16 МБ): ") + huge.string());
  EXPECT_EQ(large.HelpContext, 34);
  // None of the three failed reads changed out.
  EXPECT_EQ(out, Sample());
}

TEST(AssessmentFile, ASaveFailingMidwayLeavesTheOldFileByteForByte) {
  TTempDir dir;
  const fs::path file = dir / "smirnova.ocn";
  TAssessment old = Sample();
  old.Qualities.resize(1);
  test::TNoticeLog messages;
  ASSERT_TRUE(messages.Done(SaveAssessmentFile(file, old)));
  const std::string before = test::ReadBytes(file);
  // Sample's text is more than 64 bytes longer than the old file, so the limit below cuts the
  // write short.
  ASSERT_GT(AssessmentFileText(Sample()).size(), before.size() + 64);
  bool written = true;
  {
    // The limit lives only inside these braces and is gone before the checks below.
    test::TFileSizeLimit limit(before.size() + 64);
    written = messages.Done(SaveAssessmentFile(file, Sample()));
  }
  EXPECT_FALSE(written);
  EXPECT_EQ(test::ReadBytes(file), before);
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].text, W("Невозможно записать в файл: ") + file.string());
  size_t entries = 0;
  // Only the target file may remain in the directory after the failed save.
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1u) << "no temporary file stays";
}

}  // namespace
}  // namespace kadrotch
