/*
 * Turns the raw records of a staff table into people. FindStaffColumns scans the first records for
 * the header row whose cells StaffFieldOfHeader maps to the most fields, and StaffPeople then
 * reads every record below that header through the chosen column indices. Header cells are
 * compared through the key HeaderKey builds. Each data row becomes either a TStaffPerson or a
 * TStaffProblem that carries its line and a Windows-1251 reason. The checks run in a fixed order:
 * row width, name, dates, then duplicate personnel number. Dates go through StaffDate, which
 * accepts workbook serials and two text layouts.
 */
#include "staff/StaffList.h"

#include <charconv>
#include <cmath>
#include <map>

#include "period/DateText.h"
#include "persons/PersonEntry.h"
#include "russian/Cp1251.h"
#include "russian/CyrillicText.h"
#include "season/SeasonDeadlines.h"

namespace kadrotch {

namespace {

// Letters of a header upper-cased, Ё as Е, everything else dropped.
std::string HeaderKey(std::string_view text) {
  std::string key = RusCompareKey(text);
  // Only the first byte is compared because each Cyrillic letter is one byte in Windows-1251, so
  // headers spelt with Ё or Е give the same key.
  for (char& c : key)
    if (c == "Ё"_cp[0]) c = "Е"_cp[0];
  return key;
}

bool Has(std::string_view key, std::string_view part) {
  // A substring test, so "ДАТАРОЖДЕН" also matches a longer key such as "ДАТАРОЖДЕНИЯСОТРУДНИКА".
  return key.find(part) != std::string_view::npos;
}

std::string Trimmed(std::string_view text) {
  // All-blank or empty text gives an empty string; unlike Words, this does not strip the
  // non-breaking space.
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

// Words separated by any white space, joined by one blank.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    // Byte 0xA0 is the non-breaking space in Windows-1251, so it separates words just as a blank
    // does.
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\xA0') {
      // A word is pushed only when it has characters, so runs of separators yield no empty words.
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word += c;
    }
  }
  // The last word has no separator after it and is pushed here.
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

std::string JoinedWords(std::string_view text) {
  std::string out;
  for (const std::string& w : Words(text)) {
    // Example: "  Иванов\tИван " gives "Иванов Иван".
    if (!out.empty()) out += ' ';
    out += w;
  }
  return out;
}

const TStaffCell* CellOf(const TStaffRecord& record, const std::optional<std::size_t>& column) {
  // A missing column, or a record too short to reach it (a workbook row stores no empty trailing
  // cells), yields nullptr rather than an error.
  if (!column || *column >= record.Cells.size()) return nullptr;
  return &record.Cells[*column];
}

std::string TextOf(const TStaffRecord& record, const std::optional<std::size_t>& column) {
  const TStaffCell* cell = CellOf(record, column);
  // An absent cell reads as empty text, so an optional field simply stays empty.
  return cell ? JoinedWords(cell->Text) : std::string();
}

// A personnel number as the clerk knows it: a workbook's 1001 stored as
// "1001" or "1001.0" is 1001; a text keeps its leading zeros.
std::string PersonnelNumberOf(const TStaffCell& cell) {
  std::string text = Trimmed(cell.Text);
  const std::size_t dot = text.find('.');
  // The zero fraction is dropped only when every character before the dot is a digit: "1001.0" and
  // "1001." become "1001", while "12.50" and "A1.0" stay as written.
  if (dot != std::string::npos && dot > 0 &&
      text.find_first_not_of('0', dot + 1) == std::string::npos &&
      text.find_first_not_of("0123456789") == dot)
    text.erase(dot);
  // A workbook number in exponent form, such as "1.001e3", is read as a double. If it is whole,
  // non-negative and below 1e15, it is rewritten as its digits, "1001"; otherwise it keeps its
  // text.
  if (cell.Number && text.find_first_of("eE") != std::string::npos) {
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc() && end == text.data() + text.size() && value >= 0 && value < 1e15 &&
        value == std::floor(value))
      text = std::to_string(static_cast<long long>(value));
  }
  return text;
}

std::optional<int> SexOfColumn(std::string_view text) {
  const std::string key = HeaderKey(text);
  // A blank Пол cell gives no answer, and StaffPeople then falls back on the patronymic.
  if (key.empty()) return std::nullopt;
  // 0 is a man and 1 a woman, as TStaffPerson::Sex stores it; the Latin M, F and W are accepted
  // too, and anything else is unknown.
  if (key == "М"_cp || key.starts_with("МУЖ"_cp) || key == "M") return 0;
  if (key == "Ж"_cp || key.starts_with("ЖЕН"_cp) || key == "F" || key == "W") return 1;
  return std::nullopt;
}

int Number(std::string_view digits) {
  int n = 0;
  // There is no overflow check; callers pass at most four digits that AllDigits has already
  // checked.
  for (char c : digits) n = n * 10 + (c - '0');
  return n;
}

bool AllDigits(std::string_view s) {
  // An empty string is not all digits, so an empty date part, as in "1..2020", is refused.
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

std::optional<TDate> Checked(int year, int month, int day) {
  const TDate date{year, month, day};
  // Dates that cannot exist, such as 31.02.2020 or month 13, give no date and so count as bad.
  if (!DateExists(date)) return std::nullopt;
  return date;
}

// A date that is there but cannot be read: a bad row.
struct TDateCell {
  // True when the cell has any non-blank text, readable or not.
  bool Given = false;
  // Empty both for a blank cell and for unreadable text; Given tells the two apart.
  std::optional<TDate> Date;
};

TDateCell DateCellOf(const TStaffRecord& record, const std::optional<std::size_t>& column) {
  const TStaffCell* cell = CellOf(record, column);
  // A missing column or a blank cell means no date, which is allowed; only text that StaffDate
  // cannot read makes a bad row.
  if (!cell || Trimmed(cell->Text).empty()) return {};
  return {true, StaffDate(*cell)};
}

}  // namespace

std::string_view StaffFieldCaption(TStaffField field) {
  // The captions also name the column in skip reasons, such as the bad-date message.
  switch (field) {
    case TStaffField::FullName:
      return "ФИО"_cp;
    case TStaffField::Surname:
      return "Фамилия"_cp;
    case TStaffField::FirstName:
      return "Имя"_cp;
    case TStaffField::Patronymic:
      return "Отчество"_cp;
    case TStaffField::PersonnelNumber:
      return "Табельный номер"_cp;
    case TStaffField::Department:
      return "Подразделение"_cp;
    case TStaffField::Position:
      return "Должность"_cp;
    case TStaffField::BirthDate:
      return "Дата рождения"_cp;
    case TStaffField::HireDate:
      return "Дата приёма"_cp;
    case TStaffField::Sex:
      return "Пол"_cp;
  }
  // Reached only for a value outside the enumeration, which gets an empty caption.
  return {};
}

std::optional<TStaffField> StaffFieldOfHeader(std::string_view header) {
  // The order of the tests matters: a combined header such as "Фамилия Имя Отчество" contains both
  // ФАМИЛИЯ and ИМЯ, so it is caught as FullName before the exact Surname test.
  const std::string key = HeaderKey(header);
  if (key.empty()) return std::nullopt;
  if (Has(key, "ФИО"_cp) || key.starts_with("СОТРУДНИК"_cp) ||
      (Has(key, "ФАМИЛИЯ"_cp) && Has(key, "ИМЯ"_cp)))
    return TStaffField::FullName;
  // The separate name parts need an exact match, so a header such as "Фамилия руководителя" names
  // no field.
  if (key == "ФАМИЛИЯ"_cp) return TStaffField::Surname;
  if (key == "ИМЯ"_cp) return TStaffField::FirstName;
  if (key == "ОТЧЕСТВО"_cp) return TStaffField::Patronymic;
  // Short forms such as "Таб. №" reduce to ТАБ and are accepted, as is any header containing
  // ТАБЕЛЬН.
  if (Has(key, "ТАБЕЛЬН"_cp) || key == "ТАБ"_cp || key == "ТАБН"_cp || key == "ТАБНОМЕР"_cp)
    return TStaffField::PersonnelNumber;
  if (Has(key, "ПОДРАЗДЕЛЕН"_cp) || key == "ОТДЕЛ"_cp) return TStaffField::Department;
  if (Has(key, "ДОЛЖНОСТ"_cp)) return TStaffField::Position;
  if (Has(key, "ДАТАРОЖДЕН"_cp)) return TStaffField::BirthDate;
  if (Has(key, "ДАТАПРИЕМ"_cp)) return TStaffField::HireDate;
  if (key == "ПОЛ"_cp) return TStaffField::Sex;
  return std::nullopt;
}

std::size_t TStaffColumns::Found() const {
  std::size_t n = 0;
  // Counts the fields that got a column; FindStaffColumns ranks candidate header rows by this
  // count.
  for (const auto& c : Column) n += c.has_value();
  return n;
}

std::optional<TStaffColumns> FindStaffColumns(const TStaffTable& table) {
  // The fullest header of the first rows: a title line may name a column too.
  std::optional<TStaffColumns> best;
  // Only the first 50 records are tried as the header, so a header lower down is never found.
  const std::size_t rows = std::min<std::size_t>(table.Records.size(), 50);
  for (std::size_t r = 0; r < rows; ++r) {
    TStaffColumns columns;
    columns.HeaderRecord = r;
    const std::vector<TStaffCell>& cells = table.Records[r].Cells;
    for (std::size_t c = 0; c < cells.size(); ++c) {
      // The width counts non-blank cells up to the rightmost one, numeric cells included;
      // StaffPeople holds CSV rows to this width.
      if (!Trimmed(cells[c].Text).empty()) columns.HeaderWidth = c + 1;
      // A numeric cell is never a header, so a data row full of numbers cannot be taken for one.
      if (cells[c].Number) continue;
      // When two header cells name the same field, the leftmost keeps it.
      if (const auto field = StaffFieldOfHeader(cells[c].Text))
        if (!columns.Of(*field)) columns.Of(*field) = c;
    }
    // A row counts only if it names a name column. It replaces the best only with strictly more
    // fields, so among equally full rows the earliest wins; with no such row the result is empty.
    if (columns.HasName() && (!best || columns.Found() > best->Found())) best = columns;
  }
  return best;
}

std::optional<TDate> StaffDate(const TStaffCell& cell) {
  const std::string text = Trimmed(cell.Text);
  if (cell.Number) {
    // Days from 30 December 1899; 60 is the 29 February 1900 the format
    // counts that never was.
    double serial = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), serial);
    // Text that is not wholly a number is refused, as are serials below 1 or above 2958465.
    if (ec != std::errc() || end != text.data() + text.size() || serial < 1 || serial > 2958465)
      return std::nullopt;
    // A fraction is a time of day and is dropped.
    int days = static_cast<int>(std::floor(serial));
    if (days == 60) return std::nullopt;
    // Example: serial 1 becomes 2 days after 30 December 1899, which is 1 January 1900, while
    // serial 61 stays 61 days after, which is 1 March 1900.
    if (days < 60) ++days;
    return AddDays({1899, 12, 30}, days);
  }
  // yyyy-mm-dd, with a time after it.
  if (text.size() >= 10 && text[4] == '-' && text[7] == '-' && AllDigits(text.substr(0, 4)) &&
      AllDigits(text.substr(5, 2)) && AllDigits(text.substr(8, 2)) &&
      (text.size() == 10 || text[10] == 'T' || text[10] == ' '))
    return Checked(Number(text.substr(0, 4)), Number(text.substr(5, 2)), Number(text.substr(8, 2)));
  // d.m.yyyy with dots, slashes or hyphens, and perhaps a time after a blank.
  const std::string date = text.substr(0, text.find(' '));
  // The date before any blank is split at each dot, slash or hyphen, mixed freely, so "5/3-2020"
  // reads as 5 March 2020. The ISO test above runs first, because "2020-03-05" would otherwise
  // split into a four-digit first part and be refused.
  std::vector<std::string> parts;
  std::string part;
  for (char c : date) {
    if (c == '.' || c == '/' || c == '-') {
      parts.push_back(std::move(part));
      part.clear();
    } else {
      part += c;
    }
  }
  // The part after the last separator is pushed here; text with no separator gives one part and is
  // refused.
  parts.push_back(std::move(part));
  // Day and month may have one or two digits and the year must have four, so "5.3.20" is refused.
  if (parts.size() != 3 || parts[0].size() > 2 || parts[1].size() > 2 || parts[2].size() != 4)
    return std::nullopt;
  for (const std::string& p : parts)
    if (!AllDigits(p)) return std::nullopt;
  // The parts are day, month, year, so "03/05/2020" is 3 May 2020.
  return Checked(Number(parts[2]), Number(parts[1]), Number(parts[0]));
}

TStaffList StaffPeople(const TStaffTable& table, const TStaffColumns& columns) {
  TStaffList list;
  std::map<std::string, int> numbers;  // personnel number -> the line that had it first
  // Data starts right after the header record; records above the header are ignored.
  for (std::size_t r = columns.HeaderRecord + 1; r < table.Records.size(); ++r) {
    const TStaffRecord& record = table.Records[r];
    auto skip = [&](std::string reason) {
      list.Skipped.push_back({record.Line, std::move(reason)});
    };
    // Only CSV rows are held to the header's width. A workbook row does not store its empty
    // trailing cells, so a short workbook row is normal.
    if (!table.Workbook && record.Cells.size() < columns.HeaderWidth) {
      skip(std::string("строка короче заголовка: полей "_cp) + std::to_string(record.Cells.size()) +
           std::string(" из "_cp) + std::to_string(columns.HeaderWidth));
      continue;
    }
    TStaffPerson person;
    person.Line = record.Line;
    // A full-name column wins over the separate part columns when both were found.
    if (columns.Of(TStaffField::FullName)) {
      std::vector<std::string> words = Words(TextOf(record, columns.Of(TStaffField::FullName)));
      // The first word is the surname and the second the first name, so "Иванов Иван Петрович"
      // gives three parts.
      if (!words.empty()) person.Name.Surname = words[0];
      if (words.size() > 1) person.Name.FirstName = words[1];
      // «Гусейн оглы»: everything after the first name.
      for (std::size_t w = 2; w < words.size(); ++w)
        person.Name.Patronymic += (w > 2 ? " " : "") + words[w];
    } else {
      person.Name.Surname = TextOf(record, columns.Of(TStaffField::Surname));
      person.Name.FirstName = TextOf(record, columns.Of(TStaffField::FirstName));
      person.Name.Patronymic = TextOf(record, columns.Of(TStaffField::Patronymic));
    }
    if (person.Name.Surname.empty()) {
      skip(std::string("пустое ФИО"_cp));
      continue;
    }
    bool bad = false;
    // The birth date is checked before the hire date, and only the first unreadable one is
    // reported.
    for (TStaffField field : {TStaffField::BirthDate, TStaffField::HireDate}) {
      const TDateCell date = DateCellOf(record, columns.Of(field));
      if (date.Given && !date.Date) {
        skip(std::string("невозможная дата в столбце «"_cp) +
             std::string(StaffFieldCaption(field)) + std::string("»: "_cp) +
             Trimmed(CellOf(record, columns.Of(field))->Text));
        bad = true;
        break;
      }
      (field == TStaffField::BirthDate ? person.Born : person.Hired) = date.Date;
    }
    if (bad) continue;
    // The personnel number is read only after the row has passed the name and date checks, so a
    // skipped row never claims a number.
    if (const TStaffCell* cell = CellOf(record, columns.Of(TStaffField::PersonnelNumber)))
      person.PersonnelNumber = PersonnelNumberOf(*cell);
    // Rows without a personnel number are never compared with each other.
    if (!person.PersonnelNumber.empty()) {
      // Numbers are compared as text after PersonnelNumberOf, so "1001" and "1001.0" collide but
      // "01001" does not. The first line keeps the number, and each later row with it is skipped
      // with that line in its reason.
      const auto [earlier, fresh] = numbers.emplace(person.PersonnelNumber, record.Line);
      if (!fresh) {
        skip(std::string("табельный номер "_cp) + person.PersonnelNumber +
             std::string(" уже есть в строке "_cp) + std::to_string(earlier->second));
        continue;
      }
    }
    person.Department = TextOf(record, columns.Of(TStaffField::Department));
    person.Position = TextOf(record, columns.Of(TStaffField::Position));
    // An unrecognised Пол value falls back to the patronymic, just as an absent column does.
    person.Sex = SexOfColumn(TextOf(record, columns.Of(TStaffField::Sex)));
    if (!person.Sex) person.Sex = SexOfPatronymic(person.Name.Patronymic);
    list.People.push_back(std::move(person));
  }
  return list;
}

std::string StaffProblemText(const TStaffProblem& problem) {
  // Produces, for example, "строка 12: пустое ФИО".
  return std::string("строка "_cp) + std::to_string(problem.Line) + ": " + problem.Reason;
}

}  // namespace kadrotch
