/*
 * Writes and reads the assessment file as a fixed sequence of lines. TWriter emits the fields in
 * one order, and ParseAssessment reads them back through TReader in exactly that order, so the two
 * must change together. Titles and the end line must match byte for byte, and numbers are checked
 * against their ranges. The first mismatch makes every later read fail. The parse goes into a
 * separate assessment that is moved or swapped into out only on success. ReadNextAssessmentFile
 * keeps the byte buffer and a spare assessment between calls to reuse their memory.
 */
#include "meritsheet/AssessmentFile.h"

#include <charconv>
#include <new>
#include <optional>

#include "persons/PersonEntry.h"
#include "report/Editor.h"
#include "shell/FileUtil.h"
#include "shell/UserFile.h"

namespace kadrotch {

namespace {

constexpr std::string_view kWorkerTitle = "-> 1. Сотрудник:"_cp;
constexpr std::string_view kBossTitle = "-> 2. Руководитель:"_cp;
constexpr std::string_view kDatesTitle = "-> 3. Период, дата и вид отзыва:"_cp;
constexpr std::string_view kGroupTitle = "-> 4. Группа должностей и таблица:"_cp;
constexpr std::string_view kQualitiesTitle = "-> 5. Оцененные качества:"_cp;
constexpr std::string_view kEndLine = "=== КОНЕЦ ФАЙЛА ==="_cp;

// Name, number, grade and the eight descriptions.
constexpr std::size_t kQualityLines = 11;

// Builds the whole text in one string, one value per line, each line ended by CR LF.
class TWriter {
 public:
  void Line(std::string_view text) {
    // A CR or LF inside a text would add a line and shift every later field for the reader, so
    // each one becomes a blank.
    for (char c : text) out_.push_back(c == '\r' || c == '\n' ? ' ' : c);
    out_ += "\r\n";
  }
  // Numbers are written as decimal text; the flags pass through as 0 or 1.
  void Number(std::int64_t value) { Line(std::to_string(value)); }
  void Date(const TDateParts& d) {
    Line(d.Day);
    Line(d.Month);
    Line(d.Year);
  }
  void Person(const TIdentFile& p) {
    // The order is both name forms (surname, first name, patronymic), then the seven texts, job
    // group and sex, which is the order TReader::Person reads.
    for (const TIdent* name : {&p.Nominative, &p.Accusative}) {
      Line(name->Surname);
      Line(name->FirstName);
      Line(name->Patronymic);
    }
    for (const std::string* text :
         {&p.ShortName, &p.ReportName, &p.PersonnelNumber, &p.DepartmentCode, &p.DepartmentName,
          &p.Position, &p.PositionAccusative})
      Line(*text);
    Number(p.JobGroup);
    Number(p.Sex);
  }
  // Moves the text out; the writer is then not meant for further lines.
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
};

// Reads the lines in order; every read fails once a line is missing or not
// what its place asks for, and the failure sticks.
class TReader {
 public:
  explicit TReader(std::string_view bytes) : in_(bytes) {}
  bool Ok() const { return ok_; }
  bool AtEnd() const { return in_.AtEnd(); }

  // Into the text's own memory: reading over an assessment no longer
  // needed takes no new memory for texts that fit.
  void Text(std::string& into) { into.assign(Line()); }
  // A title that differs in any byte marks the reader failed.
  void Expect(std::string_view title) {
    if (Line() != title) ok_ = false;
  }
  std::int64_t Number(std::int64_t low, std::int64_t high) {
    // The whole line must be a decimal number within low..high, so a leading '+', a blank or
    // trailing text fails. A failed read returns low, so callers still store a value in range.
    const std::string_view line = Line();
    std::int64_t value = 0;
    const char* last = line.data() + line.size();
    auto [end, ec] = std::from_chars(line.data(), last, value);
    if (line.empty() || ec != std::errc() || end != last || value < low || value > high) {
      ok_ = false;
      return low;
    }
    return value;
  }
  // Only 0 or 1 is accepted; any other line fails the reader.
  bool Flag() { return Number(0, 1) == 1; }
  void Date(TDateParts& d) {
    d.Day = Bounded<2>();
    d.Month = Bounded<2>();
    d.Year = Bounded<4>();
  }
  void Person(TIdentFile& p) {
    for (TIdent* name : {&p.Nominative, &p.Accusative}) {
      Text(name->Surname);
      Text(name->FirstName);
      Text(name->Patronymic);
    }
    for (std::string* text : {&p.ShortName, &p.ReportName, &p.PersonnelNumber, &p.DepartmentCode,
                              &p.DepartmentName, &p.Position, &p.PositionAccusative})
      Text(*text);
    p.JobGroup = static_cast<std::int32_t>(Number(INT32_MIN, INT32_MAX));
    // The range 0..1 makes the narrowing cast exact.
    p.Sex = static_cast<std::uint8_t>(Number(0, 1));
  }
  // Lines left, counted without reading them.
  std::size_t LinesLeft() const {
    // Only a copy of the reader advances, so the real position is unchanged; the cost is one pass
    // over the remaining bytes.
    TLineReader copy = in_;
    std::size_t n = 0;
    std::string_view line;
    while (copy.Next(line)) ++n;
    return n;
  }

 private:
  // The next line, a view into the bytes; empty once a read failed.
  std::string_view Line() {
    std::string_view line;
    // Once the reader has failed, no further line is taken, so every later read sees an empty
    // view.
    if (ok_ && !in_.Next(line)) ok_ = false;
    return ok_ ? line : std::string_view();
  }
  // A text longer than its place holds was not written here.
  template <std::size_t N>
  std::string_view Bounded() {
    const std::string_view text = Line();
    // The day and month may have at most two characters and the year four; an over-long text is
    // still returned, but the reader is marked failed.
    if (text.size() > N) ok_ = false;
    return text;
  }

  TLineReader in_;
  bool ok_ = true;
};

TReadOutcome Failure(TReadFailure kind, std::string message, int helpContext) {
  return {kind, std::move(message), helpContext};
}

TReadOutcome Damaged(const std::filesystem::path& file) {
  return Failure(TReadFailure::Damaged,
                 std::string("Файл разрушен или повреждён: "_cp) + PathText(file), 10);
}

}  // namespace

std::string AssessmentFileText(const TAssessment& a) {
  TWriter w;
  w.Line(AssessmentFileHeader);
  w.Line(kWorkerTitle);
  w.Person(a.Worker);
  w.Line(kBossTitle);
  w.Person(a.Boss);
  w.Line(kDatesTitle);
  w.Date(a.PeriodStart);
  w.Date(a.PeriodEnd);
  w.Date(a.CurrentDate);
  w.Number(a.Duties.Choice);
  w.Line(a.Duties.Text);
  w.Number(a.Recommendations);
  w.Number(a.Participation);
  w.Line(kGroupTitle);
  w.Number(a.JobGroup);
  w.Line(a.JobGroupName);
  w.Line(a.TableName);
  w.Line(kQualitiesTitle);
  // The count comes before the qualities so that the reader can check the remaining line count
  // before taking memory for them.
  w.Number(static_cast<std::int64_t>(a.Qualities.size()));
  for (const TGradedQuality& q : a.Qualities) {
    w.Line(q.Name);
    w.Number(q.Number);
    w.Number(q.Grade);
    // The men's four texts, then the women's four; with name, number and grade these make the
    // eleven lines of one quality.
    for (const std::string& text : q.MenTexts) w.Line(text);
    for (const std::string& text : q.WomenTexts) w.Line(text);
  }
  w.Line(kEndLine);
  return w.Take();
}

TMaybeNotice SaveAssessmentFile(const std::filesystem::path& file, const TAssessment& a,
                                const std::filesystem::path& backupFolder) {
  return SaveUserFile(file, AssessmentFileText(a), backupFolder);
}

namespace {

// Reads the bytes over every field of a; false when they are not an
// assessment file, and then a holds part of them.
bool ParseAssessment(std::string_view bytes, TAssessment& a) {
  TReader in(bytes);
  in.Expect(AssessmentFileHeader);
  in.Expect(kWorkerTitle);
  in.Person(a.Worker);
  in.Expect(kBossTitle);
  in.Person(a.Boss);
  in.Expect(kDatesTitle);
  in.Date(a.PeriodStart);
  in.Date(a.PeriodEnd);
  in.Date(a.CurrentDate);
  // The duties choice is accepted only as 1, 2 or 3.
  a.Duties.Choice = static_cast<std::int32_t>(in.Number(1, 3));
  in.Text(a.Duties.Text);
  a.Recommendations = in.Flag();
  a.Participation = in.Flag();
  in.Expect(kGroupTitle);
  a.JobGroup = static_cast<std::int32_t>(in.Number(INT32_MIN, INT32_MAX));
  in.Text(a.JobGroupName);
  in.Text(a.TableName);
  in.Expect(kQualitiesTitle);
  const std::int64_t count = in.Number(0, INT32_MAX);
  // A count larger than the file can hold is damage, found before any memory is taken.
  if (!in.Ok() || in.LinesLeft() != static_cast<std::size_t>(count) * kQualityLines + 1)
    return false;
  // Reached only when the lines left are exactly count × 11 plus the end line; 3 qualities need 34
  // lines. Existing entries keep their strings, so reading over a spare reuses their memory.
  a.Qualities.resize(static_cast<std::size_t>(count));
  for (TGradedQuality& q : a.Qualities) {
    in.Text(q.Name);
    q.Number = static_cast<std::int32_t>(in.Number(INT32_MIN, INT32_MAX));
    q.Grade = static_cast<std::int32_t>(in.Number(0, 4));
    for (std::string& text : q.MenTexts) in.Text(text);
    for (std::string& text : q.WomenTexts) in.Text(text);
  }
  in.Expect(kEndLine);
  // Both the end line and nothing after it are required.
  return in.Ok() && in.AtEnd();
}

}  // namespace

TReadOutcome ReadAssessmentBytes(std::string_view bytes, const std::filesystem::path& file,
                                 TAssessment& out) {
  // An allocation failure while parsing also counts as damage, and out stays untouched because the
  // parse went into a local.
  try {
    TAssessment a;
    if (!ParseAssessment(bytes, a)) return Damaged(file);
    out = std::move(a);
    return {};
  } catch (const std::bad_alloc&) {
    return Damaged(file);
  }
}

std::filesystem::path ProposedAssessmentFile(const std::filesystem::path& folder,
                                             const std::string& shortName) {
  std::string name = ProposedPersonFileName(shortName);
  // "Петров С.И." would end in two full stops before the extension.
  while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
  if (name.empty()) name = std::string("оценка"_cp);
  const std::string extension(AssessmentFileExtension);
  std::filesystem::path file = folder / PathFromText(name + extension);
  std::error_code ec;
  // Numbering starts at 2: "name.ocn", then "name (2).ocn" and so on. An error while checking
  // existence also moves on to the next number.
  for (int n = 2; std::filesystem::exists(file, ec) || ec; ++n) {
    ec.clear();
    file = folder / PathFromText(name + " (" + std::to_string(n) + ")" + extension);
  }
  return file;
}

namespace {

// The file's bytes over bytes; nothing when read, else the failure.
std::optional<TReadOutcome> ReadBytesOf(const std::filesystem::path& file, std::string& bytes) {
  bool tooLarge = false;
  // The read goes over the caller's string, keeping its memory for the next file.
  if (ReadFileBytesOver(file, bytes, kMaxAssessmentFileSize, &tooLarge)) return std::nullopt;
  if (tooLarge)
    return Failure(TReadFailure::TooLarge, FileTooLargeText(file, kMaxAssessmentFileSize),
                   kFileTooLargeContext);
  return Failure(TReadFailure::NoAccess, std::string("Нет доступа к файлу: "_cp) + PathText(file),
                 8);
}

}  // namespace

TReadOutcome ReadAssessmentFile(const std::filesystem::path& file, TAssessment& out) {
  std::string bytes;
  if (std::optional<TReadOutcome> failed = ReadBytesOf(file, bytes)) return std::move(*failed);
  return ReadAssessmentBytes(bytes, file, out);
}

TReadOutcome ReadNextAssessmentFile(const std::filesystem::path& file, TAssessment& out,
                                    TAssessmentReadSpace& space) {
  if (std::optional<TReadOutcome> failed = ReadBytesOf(file, space.Bytes))
    return std::move(*failed);
  try {
    // The parse goes into the spare, so a failure leaves out as it was; the spare may then hold
    // part of a file, which the next parse overwrites.
    if (!ParseAssessment(space.Bytes, space.Spare)) return Damaged(file);
  } catch (const std::bad_alloc&) {
    return Damaged(file);
  }
  // The swap hands the new assessment to out and gives the spare out's previous value, whose
  // strings the next read is parsed over.
  std::swap(out, space.Spare);
  return {};
}

}  // namespace kadrotch
