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

class TWriter {
 public:
  void Line(std::string_view text) {
    for (char c : text) out_.push_back(c == '\r' || c == '\n' ? ' ' : c);
    out_ += "\r\n";
  }
  void Number(std::int64_t value) { Line(std::to_string(value)); }
  void Date(const TDateParts& d) {
    Line(d.Day);
    Line(d.Month);
    Line(d.Year);
  }
  void Person(const TIdentFile& p) {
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

  std::string Text() { return std::string(Line()); }
  void Expect(std::string_view title) {
    if (Line() != title) ok_ = false;
  }
  std::int64_t Number(std::int64_t low, std::int64_t high) {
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
  bool Flag() { return Number(0, 1) == 1; }
  TDateParts Date() {
    TDateParts d;
    d.Day = Bounded<2>();
    d.Month = Bounded<2>();
    d.Year = Bounded<4>();
    return d;
  }
  TIdentFile Person() {
    TIdentFile p;
    for (TIdent* name : {&p.Nominative, &p.Accusative}) {
      name->Surname = Text();
      name->FirstName = Text();
      name->Patronymic = Text();
    }
    for (std::string* text : {&p.ShortName, &p.ReportName, &p.PersonnelNumber, &p.DepartmentCode,
                              &p.DepartmentName, &p.Position, &p.PositionAccusative})
      *text = Text();
    p.JobGroup = static_cast<std::int32_t>(Number(INT32_MIN, INT32_MAX));
    p.Sex = static_cast<std::uint8_t>(Number(0, 1));
    return p;
  }
  // Lines left, counted without reading them.
  std::size_t LinesLeft() const {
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
    if (ok_ && !in_.Next(line)) ok_ = false;
    return ok_ ? line : std::string_view();
  }
  // A text longer than its place holds was not written here.
  template <std::size_t N>
  std::string Bounded() {
    std::string text = Text();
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
  w.Number(static_cast<std::int64_t>(a.Qualities.size()));
  for (const TGradedQuality& q : a.Qualities) {
    w.Line(q.Name);
    w.Number(q.Number);
    w.Number(q.Grade);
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

TReadOutcome ReadAssessmentBytes(std::string_view bytes, const std::filesystem::path& file,
                                 TAssessment& out) {
  try {
    TReader in(bytes);
    in.Expect(AssessmentFileHeader);
    TAssessment a;
    in.Expect(kWorkerTitle);
    a.Worker = in.Person();
    in.Expect(kBossTitle);
    a.Boss = in.Person();
    in.Expect(kDatesTitle);
    a.PeriodStart = in.Date();
    a.PeriodEnd = in.Date();
    a.CurrentDate = in.Date();
    a.Duties.Choice = static_cast<std::int32_t>(in.Number(1, 3));
    a.Duties.Text = in.Text();
    a.Recommendations = in.Flag();
    a.Participation = in.Flag();
    in.Expect(kGroupTitle);
    a.JobGroup = static_cast<std::int32_t>(in.Number(INT32_MIN, INT32_MAX));
    a.JobGroupName = in.Text();
    a.TableName = in.Text();
    in.Expect(kQualitiesTitle);
    const std::int64_t count = in.Number(0, INT32_MAX);
    // A count larger than the file can hold is damage, found before any memory is taken.
    if (!in.Ok() || in.LinesLeft() != static_cast<std::size_t>(count) * kQualityLines + 1)
      return Damaged(file);
    a.Qualities.resize(static_cast<std::size_t>(count));
    for (TGradedQuality& q : a.Qualities) {
      q.Name = in.Text();
      q.Number = static_cast<std::int32_t>(in.Number(INT32_MIN, INT32_MAX));
      q.Grade = static_cast<std::int32_t>(in.Number(0, 4));
      for (std::string& text : q.MenTexts) text = in.Text();
      for (std::string& text : q.WomenTexts) text = in.Text();
    }
    in.Expect(kEndLine);
    if (!in.Ok() || !in.AtEnd()) return Damaged(file);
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
  for (int n = 2; std::filesystem::exists(file, ec) || ec; ++n) {
    ec.clear();
    file = folder / PathFromText(name + " (" + std::to_string(n) + ")" + extension);
  }
  return file;
}

TReadOutcome ReadAssessmentFile(const std::filesystem::path& file, TAssessment& out) {
  std::string bytes;
  bool tooLarge = false;
  if (!ReadFileBytes(file, bytes, kMaxAssessmentFileSize, &tooLarge)) {
    if (tooLarge)
      return Failure(TReadFailure::TooLarge, FileTooLargeText(file, kMaxAssessmentFileSize),
                     kFileTooLargeContext);
    return Failure(TReadFailure::NoAccess, std::string("Нет доступа к файлу: "_cp) + PathText(file),
                   8);
  }
  return ReadAssessmentBytes(bytes, file, out);
}

}  // namespace kadrotch
