/*
 * Turns one person's data into the sixteen-line text of a person file, and reads that text back.
 * PersonFileText writes the header, the job group and sex as decimal lines, the twelve texts and
 * the end marker, and SavePersonFile hands that text to SaveUserFile. ReadPersonFile reads the
 * bytes under a size limit and passes them to ReadPersonBytes. ReadPersonBytes checks the header,
 * the line count and the end marker before parsing, and fills out only when every check passes.
 */
#include "persons/PersonFile.h"

#include <charconv>
#include <vector>

#include "russian/CyrillicText.h"
#include "shell/FileUtil.h"
#include "shell/UserFile.h"

namespace kadrotch {

namespace {

// One header line, two index lines, PersonTextCount texts and the end line: 1 + 2 + 12 + 1.
constexpr int kLineCount = 16;

void AppendLine(std::string& out, std::string_view line) {
  out.append(line);
  out.append("\r\n");
}

// A stored text is one line: a line break would shift every later field.
std::string StoredText(const std::string& text) {
  std::string line = RusStrip(text);
  // Breaks become blanks rather than being dropped, so the words on either side stay apart; the
  // second RusStrip removes any blank that came from a break at an end.
  for (char& c : line)
    if (c == '\r' || c == '\n') c = ' ';
  return RusStrip(line);
}

// A decimal integer, the whole line; anything else is a failed read.
std::optional<std::int32_t> ParseIndex(const std::string& line) {
  std::int32_t value = 0;
  const char* first = line.data();
  const char* last = first + line.size();
  auto [end, ec] = std::from_chars(first, last, value);
  // from_chars skips no blanks and stops at the first non-digit, so text around the number such as
  // "12a" or " 12" is refused, and a value beyond int32 gives result_out_of_range.
  if (ec != std::errc() || end != last || line.empty()) return std::nullopt;
  return value;
}

TReadOutcome Damaged(const std::filesystem::path& file) {
  return {TReadFailure::Damaged, std::string("Файл разрушен или повреждён: "_cp) + PathText(file),
          10};
}

}  // namespace

std::string PersonFileText(const TPersonFileData& data) {
  std::string out;
  AppendLine(out, PersonFileHeader);
  AppendLine(out, std::to_string(data.JobGroup));
  // Sex is written as given, but ReadPersonBytes accepts only 0 or 1, so any other value makes the
  // saved file read back as damaged.
  AppendLine(out, std::to_string(data.Sex));
  for (const std::string& text : data.Texts) AppendLine(out, StoredText(text));
  AppendLine(out, PersonFileEnd);
  return out;
}

TMaybeNotice SavePersonFile(const std::filesystem::path& file, const TPersonFileData& data,
                            const std::filesystem::path& backupFolder) {
  return SaveUserFile(file, PersonFileText(data), backupFolder);
}

TReadOutcome ReadPersonFile(const std::filesystem::path& file, TPersonFileData& out) {
  std::string bytes;
  bool tooLarge = false;
  // tooLarge tells a refusal for size apart from any other failed read, which is reported as no
  // access.
  if (!ReadFileBytes(file, bytes, kMaxPersonFileSize, &tooLarge)) {
    if (tooLarge)
      return {TReadFailure::TooLarge, FileTooLargeText(file, kMaxPersonFileSize),
              kFileTooLargeContext};
    return {TReadFailure::NoAccess, std::string("Нет доступа к файлу: "_cp) + PathText(file), 8};
  }
  return ReadPersonBytes(bytes, file, out);
}

TReadOutcome ReadPersonBytes(std::string_view bytes, const std::filesystem::path& file,
                             TPersonFileData& out) {
  std::vector<std::string> lines = SplitLines(bytes);
  if (lines.empty() || lines[0] != PersonFileHeader)
    return {TReadFailure::Damaged,
            std::string("Файл не является файлом сведений: "_cp) + PathText(file), 21};
  if (lines.size() < size_t(kLineCount) || lines[kLineCount - 1] != PersonFileEnd)
    return Damaged(file);
  auto group = ParseIndex(lines[1]);
  auto sex = ParseIndex(lines[2]);
  // The sex choice shows only "Мужчина" or "Женщина": any other index is damage.
  if (!group || !sex || (*sex != 0 && *sex != 1)) return Damaged(file);
  // Parsed into a local first so that out stays untouched on every failed read.
  TPersonFileData data;
  data.JobGroup = *group;
  data.Sex = *sex;
  for (int i = 0; i < PersonTextCount; ++i) data.Texts[size_t(i)] = lines[size_t(3 + i)];
  out = std::move(data);
  return {};
}

}  // namespace kadrotch
