/*
 * Writes and reads the season file through shared field-list templates run with three handlers:
 * TWriter turns each field into a key=value line, TReader reads the same fields back in the same
 * order while checking each key and the exact value form, and TCounter counts the lines a record
 * takes. Because all three walk one list, the reader can compare the member and employee counts
 * with the lines left before it allocates anything. TReader's failure flag sticks, so a read runs
 * to the end and is judged once, and the parsed season reaches the caller only after the end line
 * has matched as the last line.
 */
#include "season/SeasonFile.h"

#include <algorithm>
#include <charconv>
#include <new>
#include <type_traits>

#include "period/DateText.h"
#include "shell/UserFile.h"

namespace kadrotch {

namespace {

// Written last and required last: its absence, or any line after it, makes the file damaged.
constexpr std::string_view kEndLine = "=== КОНЕЦ ФАЙЛА ==="_cp;

// Every field of a person, the season and an employee, in file order. One
// list serves the writer, the reader and the line count, so the three never
// disagree. io takes the key and the value (const for the writer).
// Keys of a person's fields are the field names after prefix.
std::string Key(std::string_view prefix, std::string_view name) {
  // For example prefix «Superior.» and name «Surname» give «Superior.Surname»; the employee's own
  // fields pass an empty prefix, so their keys are the bare names.
  std::string key(prefix);
  key += name;
  return key;
}

template <class IO, class P>
void PersonFields(IO& io, P& p, std::string_view prefix) {
  // A person takes 15 lines in this order; the reader checks each key where it stands, so
  // reordering these calls changes the file format.
  io.Text(Key(prefix, "Surname"), p.Nominative.Surname);
  io.Text(Key(prefix, "FirstName"), p.Nominative.FirstName);
  io.Text(Key(prefix, "Patronymic"), p.Nominative.Patronymic);
  io.Text(Key(prefix, "AccSurname"), p.Accusative.Surname);
  io.Text(Key(prefix, "AccFirstName"), p.Accusative.FirstName);
  io.Text(Key(prefix, "AccPatronymic"), p.Accusative.Patronymic);
  io.Text(Key(prefix, "ShortName"), p.ShortName);
  io.Text(Key(prefix, "ReportName"), p.ReportName);
  io.Text(Key(prefix, "PersonnelNumber"), p.PersonnelNumber);
  io.Text(Key(prefix, "DepartmentCode"), p.DepartmentCode);
  io.Text(Key(prefix, "DepartmentName"), p.DepartmentName);
  io.Text(Key(prefix, "Position"), p.Position);
  io.Text(Key(prefix, "PositionAcc"), p.PositionAccusative);
  io.Number(Key(prefix, "JobGroup"), p.JobGroup, INT32_MIN, INT32_MAX);
  io.Number(Key(prefix, "Sex"), p.Sex, 0, 1);
}

template <class IO, class M>
void MemberFields(IO& io, M& m, int version) {
  // With the person and, from version 2, the Sat dates, a member takes 16 lines in a version 1
  // file and 17 in a version 2 file.
  io.Number("Member.Role", m.Role, 0, 3);
  PersonFields(io, m.Person, "Member.");
  if (version >= 2) io.Dates("Member.Sat", m.Sat);
}

template <class IO, class E>
void EmployeeFields(IO& io, E& e, int version) {
  // An employee takes 51 lines in either version: 15 for the person, 8 own fields, 15 for the
  // superior, the assessment path, 6 step dates, 3 result fields and 3 vote counts.
  PersonFields(io, e.Person, "");
  io.Number("SexKnown", e.SexKnown, 0, 1);
  io.Number("BirthYear", e.BirthYear, 0, 9999);
  io.Text("Education", e.Education);
  io.Text("FurtherTraining", e.FurtherTraining);
  io.Date("Appointed", e.Appointed);
  io.Text("TotalService", e.TotalService);
  io.Text("PostService", e.PostService);
  io.Date("Scheduled", e.Scheduled);
  PersonFields(io, e.Superior, "Superior.");
  // The first version kept the path as on disk (UTF-8), every later one as
  // Windows-1251 text.
  if (version >= 2)
    io.Text("AssessmentFile", e.AssessmentFile);
  else
    io.Utf8Text("AssessmentFile", e.AssessmentFile);
  io.Date("ScheduleAcquainted", e.ScheduleAcquainted);
  io.Date("ReviewWritten", e.ReviewWritten);
  io.Date("ReviewHanded", e.ReviewHanded);
  io.Date("ReviewAcquainted", e.ReviewAcquainted);
  io.Date("Attested", e.Attested);
  io.Date("ResultAcquainted", e.ResultAcquainted);
  io.Number("Decision", e.Decision, 0, 4);
  io.Text("Recommendations", e.Recommendations);
  io.Number("PreviousFulfilled", e.PreviousFulfilled, 0, 2);
  io.Number("VoteFor", e.Vote.For, 0, INT32_MAX);
  io.Number("VoteAgainst", e.Vote.Against, 0, INT32_MAX);
  io.Number("VoteAbstained", e.Vote.Abstained, 0, INT32_MAX);
}

template <class IO, class S>
void OrderFields(IO& io, S& s, int version) {
  io.Text("Organisation", s.Organisation);
  io.Text("Department", s.Department);
  io.Text("OrderNumber", s.OrderNumber);
  io.Date("OrderDate", s.OrderDate);
  // A version 1 file stops here, so the read season keeps the default values of these fields.
  if (version < 2) return;
  io.Text("ResultsOrderNumber", s.ResultsOrderNumber);
  io.Date("ResultsOrderDate", s.ResultsOrderDate);
  io.Period("NoticePeriod", s.Periods.Notice);
  io.Period("ReviewHandedPeriod", s.Periods.ReviewHanded);
  io.Period("ReviewAcquaintedPeriod", s.Periods.ReviewAcquainted);
  io.Period("ResultAcquaintedPeriod", s.Periods.ResultAcquainted);
}

// A period as its count and unit: "14d", "2w", "1m".
constexpr char kUnitLetters[] = {'d', 'w', 'm'};
// The reader accepts counts up to this, so a period's value has at most three digits before its
// unit letter.
constexpr std::int32_t kMaxPeriodCount = 999;

std::string PeriodLine(const TSeasonPeriod& period) {
  // The unit's enum value indexes kUnitLetters, so 2 weeks gives «2w»; the reader maps the letter
  // back by the same index, so the letter order must follow TPeriodUnit's order.
  return std::to_string(period.Count) + kUnitLetters[static_cast<std::size_t>(period.Unit)];
}

// Dates joined by commas, as «dd/mm/yyyy,dd/mm/yyyy», with no blanks and no trailing comma; an
// empty list gives an empty value.
std::string DatesLine(const std::vector<TDate>& dates) {
  std::string line;
  for (const TDate& d : dates) {
    if (!line.empty()) line += ',';
    line += DateToText(d, '/');
  }
  return line;
}

// An integer, a flag or an enumeration as its number.
template <class T>
std::int64_t AsNumber(T value) {
  // An enumeration goes through its underlying type, since a scoped enum does not convert to an
  // integer by itself.
  if constexpr (std::is_enum_v<T>)
    return static_cast<std::int64_t>(static_cast<std::underlying_type_t<T>>(value));
  else
    return static_cast<std::int64_t>(value);
}

std::string DateLine(const std::optional<TDate>& date) {
  return date ? DateToText(*date, '/') : std::string();
}

// Counts the lines a list of fields takes.
class TCounter {
 public:
  // Each handler adds one line whatever the value, matching TWriter's one line per field.
  template <class T>
  void Text(std::string_view, const T&) {
    ++lines_;
  }
  template <class T>
  void Number(std::string_view, const T&, std::int64_t, std::int64_t) {
    ++lines_;
  }
  template <class T>
  void Date(std::string_view, const T&) {
    ++lines_;
  }
  template <class T>
  void Utf8Text(std::string_view, const T&) {
    ++lines_;
  }
  template <class T>
  void Period(std::string_view, const T&) {
    ++lines_;
  }
  template <class T>
  void Dates(std::string_view, const T&) {
    ++lines_;
  }
  std::size_t Lines() const { return lines_; }

 private:
  std::size_t lines_ = 0;
};

template <class T>
std::size_t LinesOf(int version) {
  // A default value serves, because the field lists branch only on the version, never on the data,
  // so the count is the same for every record.
  TCounter counter;
  T value{};
  if constexpr (std::is_same_v<T, TCommissionMember>)
    MemberFields(counter, value, version);
  else
    EmployeeFields(counter, value, version);
  return counter.Lines();
}

class TWriter {
 public:
  // A CR or LF inside a value becomes a blank so one field never spans two lines, then CR LF ends
  // the line.
  void Line(std::string_view text) {
    for (char c : text) out_.push_back(c == '\r' || c == '\n' ? ' ' : c);
    out_ += "\r\n";
  }
  void Text(std::string_view key, std::string_view value) {
    out_ += key;
    out_ += '=';
    Line(value);
  }
  // The bounds are used by the reader only; the writer prints the decimal form of the value.
  template <class T>
  void Number(std::string_view key, const T& value, std::int64_t, std::int64_t) {
    Text(key, std::to_string(AsNumber(value)));
  }
  void Date(std::string_view key, const std::optional<TDate>& date) { Text(key, DateLine(date)); }
  void Utf8Text(std::string_view key, std::string_view value) { Text(key, value); }
  void Period(std::string_view key, const TSeasonPeriod& period) { Text(key, PeriodLine(period)); }
  void Dates(std::string_view key, const std::vector<TDate>& dates) { Text(key, DatesLine(dates)); }
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
};

// Reads the lines in order; every read fails once a line is missing, has
// another key, or a value not in the only form the writer makes, and the
// failure sticks.
class TReader {
 public:
  explicit TReader(std::string_view bytes) : in_(bytes) {}
  bool Ok() const { return ok_; }
  bool AtEnd() const { return in_.AtEnd(); }

  // After a failure nothing more is read and an empty line is returned, so the remaining field
  // reads fail without consuming lines.
  std::string_view Line() {
    std::string_view line;
    if (ok_ && !in_.Next(line)) ok_ = false;
    return ok_ ? line : std::string_view();
  }
  void Expect(std::string_view line) {
    if (Line() != line) ok_ = false;
  }
  // For key «Sex», «Sex=1» gives «1» and «Sex=» gives an empty value, while «Sexy=1» or a bare
  // «Sex» fail.
  std::string_view Value(std::string_view key) {
    const std::string_view line = Line();
    if (!ok_ || line.size() <= key.size() || !line.starts_with(key) || line[key.size()] != '=') {
      ok_ = false;
      return {};
    }
    return line.substr(key.size() + 1);
  }
  void Text(std::string_view key, std::string& value) { value = Value(key); }
  // Only the number's own decimal form: no sign but '-', no leading zeros, no blanks.
  template <class T>
  void Number(std::string_view key, T& value, std::int64_t low, std::int64_t high) {
    // For example «14» passes, while «014», «+14», «-0» and « 14» fail, because from_chars refuses
    // them or to_string would not print them back the same; on failure value is left unchanged.
    const std::string_view text = Value(key);
    std::int64_t number = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (!ok_ || ec != std::errc() || end != text.data() + text.size() || number < low ||
        number > high || std::to_string(number) != text) {
      ok_ = false;
      return;
    }
    // A flag is true only for 1; the callers' bounds of 0 and 1 have already refused anything
    // else.
    if constexpr (std::is_same_v<T, bool>)
      value = number == 1;
    else
      value = static_cast<T>(number);
  }
  void Date(std::string_view key, std::optional<TDate>& date) {
    const std::string_view text = Value(key);
    // An empty value is a valid absent date.
    if (!ok_ || text.empty()) {
      date.reset();
      return;
    }
    date = TextToDate(text);
    // The date must print back to exactly the same text, so only the writer's own form is
    // accepted.
    if (!date || DateToText(*date, '/') != text) ok_ = false;
  }
  // Version 1 kept this path in UTF-8; converting it here means the season holds Windows-1251
  // whatever the file's version.
  void Utf8Text(std::string_view key, std::string& value) { value = Utf8ToCp1251(Value(key)); }
  void Period(std::string_view key, TSeasonPeriod& period) {
    const std::string_view text = Value(key);
    // The last character must be one of the unit letters; an empty value has none and fails.
    const char* unit =
        text.empty() ? nullptr
                     : std::find(std::begin(kUnitLetters), std::end(kUnitLetters), text.back());
    if (!ok_ || !unit || unit == std::end(kUnitLetters)) {
      ok_ = false;
      return;
    }
    std::int32_t count = 0;
    // The rest is the count, held to the same exact decimal form as in Number: «14d» gives 14
    // days, while «d», «-1d» and «1000m» fail.
    const std::string_view digits = text.substr(0, text.size() - 1);
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
    if (ec != std::errc() || end != digits.data() + digits.size() || count < 0 ||
        count > kMaxPeriodCount || std::to_string(count) != digits) {
      ok_ = false;
      return;
    }
    period = {count, static_cast<TPeriodUnit>(unit - std::begin(kUnitLetters))};
  }
  void Dates(std::string_view key, std::vector<TDate>& dates) {
    const std::string_view text = Value(key);
    dates.clear();
    for (std::size_t start = 0; ok_ && start < text.size();) {
      // Without another comma the piece runs to the end of the value.
      const std::size_t comma = std::min(text.find(',', start), text.size());
      const std::string_view one = text.substr(start, comma - start);
      const std::optional<TDate> date = TextToDate(one);
      // Each piece must print back to itself, and a comma as the last character fails the whole
      // list.
      if (!date || DateToText(*date, '/') != one || comma + 1 == text.size()) {
        ok_ = false;
        return;
      }
      dates.push_back(*date);
      start = comma + 1;
    }
  }
  // Lines left, counted without reading them.
  std::size_t LinesLeft() const {
    // The walk runs on a copy, so the real reader's position does not move; each call costs a pass
    // over the rest of the file.
    TLineReader copy = in_;
    std::size_t n = 0;
    std::string_view line;
    while (copy.Next(line)) ++n;
    return n;
  }

 private:
  TLineReader in_;
  bool ok_ = true;
};

TReadOutcome Damaged(const std::filesystem::path& file) {
  return {TReadFailure::Damaged, std::string("Файл разрушен или повреждён: "_cp) + PathText(file),
          10};
}

}  // namespace

// Always written in the current version's layout: header, version, season fields, each list after
// its count, then the end line.
std::string SeasonFileText(const TSeason& season) {
  TWriter w;
  w.Line(SeasonFileHeader);
  w.Number("Version", SeasonFileVersion, 0, 0);
  OrderFields(w, season, SeasonFileVersion);
  w.Number("Commission", season.Commission.size(), 0, 0);
  for (const TCommissionMember& m : season.Commission) MemberFields(w, m, SeasonFileVersion);
  w.Number("Employees", season.Employees.size(), 0, 0);
  for (const TSeasonEmployee& e : season.Employees) EmployeeFields(w, e, SeasonFileVersion);
  w.Line(kEndLine);
  return w.Take();
}

TWriteResult WriteSeasonFile(const std::filesystem::path& file, const TSeason& season) {
  return WriteFileAtomic(file, SeasonFileText(season));
}

TReadOutcome ReadSeasonBytes(std::string_view bytes, const std::filesystem::path& file,
                             TSeason& out) {
  try {
    TReader in(bytes);
    in.Expect(SeasonFileHeader);
    int version = 0;
    // Versions from 1 up to the current one are accepted; any other value fails here and every
    // later read fails with it.
    in.Number("Version", version, 1, SeasonFileVersion);
    TSeason s;
    OrderFields(in, s, version);
    // Counts larger than the file can hold are damage, found before any memory is taken.
    std::int64_t members = 0;
    in.Number("Commission", members, 0, INT32_MAX);
    // The member lines only need to fit, since the employee count and records still follow; 3
    // members of a version 2 file need at least 51 lines left.
    if (!in.Ok() ||
        in.LinesLeft() < static_cast<std::size_t>(members) * LinesOf<TCommissionMember>(version))
      return Damaged(file);
    s.Commission.resize(static_cast<std::size_t>(members));
    for (TCommissionMember& m : s.Commission) MemberFields(in, m, version);
    std::int64_t employees = 0;
    in.Number("Employees", employees, 0, INT32_MAX);
    // After the employee count, the rest must be exactly the employees' lines plus the end line: 3
    // employees need 3*51+1 = 154 lines, so lost or extra lines are caught before reading them.
    if (!in.Ok() || in.LinesLeft() !=
                        static_cast<std::size_t>(employees) * LinesOf<TSeasonEmployee>(version) + 1)
      return Damaged(file);
    s.Employees.resize(static_cast<std::size_t>(employees));
    for (TSeasonEmployee& e : s.Employees) EmployeeFields(in, e, version);
    in.Expect(kEndLine);
    if (!in.Ok() || !in.AtEnd()) return Damaged(file);
    // out is replaced only here, so a damaged file leaves it as it was.
    out = std::move(s);
    return {};
  } catch (const std::bad_alloc&) {
    return Damaged(file);
  }
}

TReadOutcome ReadSeasonFile(const std::filesystem::path& file, TSeason& out) {
  std::string bytes;
  bool tooLarge = false;
  // ReadFileBytes sets tooLarge when the file exceeds kMaxSeasonFileSize; every other read failure
  // is reported as no access.
  if (!ReadFileBytes(file, bytes, kMaxSeasonFileSize, &tooLarge)) {
    if (tooLarge)
      return {TReadFailure::TooLarge, FileTooLargeText(file, kMaxSeasonFileSize),
              kFileTooLargeContext};
    return {TReadFailure::NoAccess, std::string("Нет доступа к файлу: "_cp) + PathText(file), 8};
  }
  return ReadSeasonBytes(bytes, file, out);
}

}  // namespace kadrotch
