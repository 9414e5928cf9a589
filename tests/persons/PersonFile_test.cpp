/*
 * Checks the person file format: a save writes sixteen CR LF lines (header, job group, sex, twelve
 * texts, end marker), and reading them back gives equal data. Damaged or foreign files are refused
 * as Damaged with a help context, and the caller's record is left as it was. ReadPersonFile and
 * ReadPersonBytes must agree on outcome and message for the same bytes. The failure paths cover a
 * missing file, a read-only file, a missing folder, a folder in the file's place, and a write cut
 * short by a size limit, after which the old file must be unchanged.
 */
#include "persons/PersonFile.h"

#include <gtest/gtest.h>

#include "shell/FileSizeLimit.h"
#include "shell/FileUtil.h"
#include "shell/UserFile.h"
#include "support/TestSupport.h"

namespace kadrotch {
namespace {

using test::W;

// Builds a fully filled reference record. Tests save it, and the failure cases also compare
// against it to prove that a refused read wrote nothing into the target.
TPersonFileData Ivanov() {
  TPersonFileData d;
  d.JobGroup = 0;
  d.Sex = 1;
  const char* texts[] = {"Иванова", "Мария", "Петровна",     "Иванову", "Марию",        "Петровну",
                         "12",      "345",   "Иванова М.П.", "инженер", "Отдел кадров", "инженера"};
  // Texts are filled by position, so this array's order is the order of the saved file's fourth to
  // fifteenth lines.
  for (int i = 0; i < PersonTextCount; ++i) d.Texts[size_t(i)] = W(texts[i]);
  return d;
}

// Splits only on CR LF, and bytes after the last CR LF are not returned. For example, "a\r\nb"
// yields {"a"} with start 3 against size 4, so the EXPECT fails for a bare LF or a missing final
// break.
std::vector<std::string> FileLines(const std::filesystem::path& file) {
  std::string bytes = test::ReadBytes(file);
  std::vector<std::string> lines;
  size_t start = 0;
  // Each match pushes the text before it, and start moves two bytes past it to skip the CR LF.
  for (size_t pos; (pos = bytes.find("\r\n", start)) != std::string::npos; start = pos + 2)
    lines.push_back(bytes.substr(start, pos - start));
  EXPECT_EQ(start, bytes.size()) << "every line ends in CR LF";
  return lines;
}

TEST(PersonFile, SavedFileHasSixteenCrLfLinesInFieldOrder) {
  test::TTempDir dir;
  TPersonFileData d = Ivanov();
  d.Texts[ptSurname] = W("  Иванова   ");  // leading blanks kept, trailing ones stripped
  // nullopt means no notice came back, so the save succeeded.
  EXPECT_EQ(SavePersonFile(dir / "p.man", d), std::nullopt);
  auto lines = FileLines(dir / "p.man");
  ASSERT_EQ(lines.size(), 16u);
  // Index 0 is the header, 1 the job group, 2 the sex, 3 to 14 the twelve texts in field order,
  // and 15 the end marker.
  EXPECT_EQ(lines[0], PersonFileHeader);
  EXPECT_EQ(lines[1], "0");
  EXPECT_EQ(lines[2], "1");
  EXPECT_EQ(lines[3], W("  Иванова"));
  EXPECT_EQ(lines[11], W("Иванова М.П."));
  EXPECT_EQ(lines[14], W("инженера"));
  EXPECT_EQ(lines[15], PersonFileEnd);

  TPersonFileData loaded;
  ASSERT_TRUE(ReadPersonFile(dir / "p.man", loaded).Ok());
  // Only the trailing blanks are lost on saving, so the expectation is trimmed the same way before
  // the whole record is compared.
  d.Texts[ptSurname] = W("  Иванова");
  EXPECT_EQ(loaded, d);
}

TEST(PersonFile, DamagedOrForeignFilesAreRefusedWithTheirContext) {
  // replaceLine swaps one line of a valid file and rejoins the lines with CR LF, so each case
  // differs from a good file in exactly one place.
  const std::string good = PersonFileText(Ivanov());
  auto replaceLine = [&](int index, const std::string& text) {
    auto lines = SplitLines(good);
    lines[size_t(index)] = text;
    std::string out;
    for (auto& l : lines) out += l + "\r\n";
    return out;
  };
  // Cutting at the last occurrence of the end marker drops only the end line, leaving the header
  // and fourteen lines.
  std::string fifteen = good.substr(0, good.rfind(std::string(PersonFileEnd)));
  struct Case {
    const char* name;
    std::string bytes;
    int context;
  };
  // Cases whose first line is not exactly the header, including the empty file, expect context 21.
  // Cases with a good header and a bad body expect 10. The value 99999999999 exceeds the int32
  // maximum of 2147483647, so it must be refused rather than wrap.
  const Case cases[] = {
      {"header in other case",
       replaceLine(0,
                   W("КАДРОМЕР: файл сведений о сотрудниках. Создан приложением \"KADROTCH.EXE\"")),
       21},
      {"header with a trailing blank", replaceLine(0, std::string(PersonFileHeader) + " "), 21},
      {"empty file", "", 21},
      {"fifteen lines", fifteen, 10},
      {"abc as job group", replaceLine(1, "abc"), 10},
      {"empty sex line", replaceLine(2, ""), 10},
      {"sex index 2", replaceLine(2, "2"), 10},
      {"group with a blank", replaceLine(1, "1 "), 10},
      {"group beyond int32", replaceLine(1, "99999999999"), 10},
      {"wrong end line", replaceLine(15, "=== END ==="), 10},
  };
  test::TTempDir dir;
  for (const auto& c : cases) {
    test::WriteBytes(dir / "p.man", c.bytes);
    // The target starts filled, so the later equality shows that the refused read left every field
    // untouched.
    TPersonFileData read = Ivanov();
    const TReadOutcome fromFile = ReadPersonFile(dir / "p.man", read);
    EXPECT_EQ(fromFile.Failure, TReadFailure::Damaged) << c.name;
    EXPECT_EQ(fromFile.HelpContext, c.context) << c.name;
    EXPECT_EQ(read, Ivanov()) << c.name;

    // The bytes read elsewhere: the outcome carries the same message.
    TPersonFileData kept = Ivanov();
    // The path is passed with the bytes so the message can name the same file as the read from
    // disk.
    const TReadOutcome outcome = ReadPersonBytes(c.bytes, dir / "p.man", kept);
    EXPECT_EQ(outcome.Failure, TReadFailure::Damaged) << c.name;
    EXPECT_EQ(outcome.Message, fromFile.Message) << c.name;
    EXPECT_EQ(outcome.HelpContext, c.context) << c.name;
    EXPECT_EQ(kept, Ivanov()) << c.name;
  }
}

TEST(PersonFile, BytesReadElsewhereGiveTheSameData) {
  TPersonFileData read;
  const TReadOutcome outcome = ReadPersonBytes(PersonFileText(Ivanov()), "p.man", read);
  EXPECT_TRUE(outcome.Ok());
  EXPECT_TRUE(outcome.Message.empty());
  EXPECT_EQ(read, Ivanov());
}

// Three relaxations are tested: LF-only line ends, lines after the end marker, and a job group
// that no table bounds.
TEST(PersonFile, LoadAcceptsLfLinesExtraLinesAndAnyGroupIndex) {
  test::TTempDir dir;
  std::string bytes = PersonFileText(Ivanov());
  std::string lf;
  for (char c : bytes)
    if (c != '\r') lf.push_back(c);
  // The first "\n0\n" is the job group line that follows the header, so the group becomes 77.
  lf = lf.replace(lf.find("\n0\n"), 3, "\n77\n") + "trailing garbage\n";
  test::WriteBytes(dir / "p.man", lf);
  TPersonFileData loaded;
  ASSERT_TRUE(ReadPersonFile(dir / "p.man", loaded).Ok());
  EXPECT_EQ(loaded.JobGroup, 77);  // the dialog shows no group for an index the table lacks
}

// A file that does not exist is NoAccess with context 8, and the message is the prefix followed by
// the full path.
TEST(PersonFile, MissingFileIsNoAccess) {
  test::TTempDir dir;
  TPersonFileData read;
  const TReadOutcome outcome = ReadPersonFile(dir / "none.man", read);
  EXPECT_EQ(outcome.Failure, TReadFailure::NoAccess);
  EXPECT_EQ(outcome.HelpContext, 8);
  EXPECT_EQ(outcome.Message, W("Нет доступа к файлу: ") + (dir / "none.man").string());
}

// OverwriteQuestions only asks, with one question of context 12, and changes nothing. The
// following save then clears the read-only flag and writes the new text.
TEST(PersonFile, ReadOnlyFileAskedAboutThenMadeWritable) {
  test::TTempDir dir;
  auto file = dir / "p.man";
  test::WriteBytes(file, "old");
  std::filesystem::permissions(file, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  const TNotices questions = OverwriteQuestions(file);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].HelpContext, 12);
  EXPECT_EQ(test::ReadBytes(file), "old");
  EXPECT_TRUE(IsReadOnly(file));

  EXPECT_EQ(SavePersonFile(file, Ivanov()), std::nullopt);
  EXPECT_EQ(test::ReadBytes(file), PersonFileText(Ivanov()));
  EXPECT_FALSE(IsReadOnly(file));
}

TEST(PersonFile, FailedSaveLeavesTheOldFileAndSaysSo) {
  test::TTempDir dir;
  // A missing folder gives a notice with context 8. A folder standing in the file's place makes
  // the save return a notice and stay a folder.
  const TMaybeNotice noFolder = SavePersonFile(dir / "missing" / "p.man", Ivanov());
  ASSERT_TRUE(noFolder);
  EXPECT_EQ(noFolder->HelpContext, 8);
  // A folder in the file's place cannot be replaced by a file.
  std::filesystem::create_directory(dir / "taken.man");
  EXPECT_TRUE(SavePersonFile(dir / "taken.man", Ivanov()));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "taken.man"));
}

TEST(PersonFile, WriteFailingMidwayKeepsTheOldFileByteForByte) {
  test::TTempDir dir;
  auto file = dir / "p.man";
  test::WriteBytes(file, "old person");
  TMaybeNotice failure;
  {
    // The limit is scoped so it is lifted before the file is read back. The save fails with
    // context 11, and the earlier content is still there whole.
    test::TFileSizeLimit limit(16);
    failure = SavePersonFile(file, Ivanov());
  }
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->HelpContext, 11);
  EXPECT_EQ(test::ReadBytes(file), "old person");
}

// CR and LF inside a text each become a blank, so "Отдел\r\nкадров" reads back as "Отдел  кадров".
// A text therefore cannot split into extra lines and shift the later fields.
TEST(PersonFile, LineBreaksInsideATextBecomeBlanks) {
  TPersonFileData d = Ivanov();
  d.Texts[ptDepartmentName] = W("Отдел\r\nкадров");
  test::TTempDir dir;
  ASSERT_EQ(SavePersonFile(dir / "p.man", d), std::nullopt);
  TPersonFileData loaded;
  ASSERT_TRUE(ReadPersonFile(dir / "p.man", loaded).Ok());
  EXPECT_EQ(loaded.Texts[ptDepartmentName], W("Отдел  кадров"));
}

}  // namespace
}  // namespace kadrotch
