// The staff list reader on small lists of its own: both encodings and every
// separator, quoted fields, titles above the header, workbooks with shared
// and inline strings, serial dates and numeric personnel numbers, the bad
// rows with their lines, and files that are no staff list at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "russian/Cp1251.h"
#include "staff/StaffFile.h"
#include "staff/StaffFixtures.h"
#include "staff/StaffList.h"
#include "support/TestSupport.h"

namespace kadrotch {
namespace {

namespace fs = std::filesystem;
using test::U;
using test::W;

// Bundles what one read yields; List stays empty when the outcome fails, because StaffPeople runs
// only after an Ok outcome.
struct TRead {
  TReadOutcome Outcome;
  TStaffFile File;
  TStaffList List;
};

// Always passes the name list.csv, also for the workbook and OpenDocument bytes below, and those
// tests still expect a workbook read. An empty sheet leaves the choice of sheet to the reader.
TRead ReadBytes(const std::string& bytes, std::optional<std::size_t> sheet = {}) {
  TRead r;
  r.Outcome = ReadStaffBytes(bytes, "list.csv", sheet, r.File);
  if (r.Outcome.Ok()) r.List = StaffPeople(r.File.Table, r.File.Columns);
  return r;
}

// Joins the three name parts with '|' before converting, so a missing patronymic shows as a
// trailing bar, e.g. "Ким|Ли|", and a wrong split is visible at once.
std::vector<std::string> Names(const TStaffList& list) {
  std::vector<std::string> names;
  for (const TStaffPerson& p : list.People)
    names.push_back(U(p.Name.Surname + "|" + p.Name.FirstName + "|" + p.Name.Patronymic));
  return names;
}

// Renders the skipped rows in list order, so tests can compare the exact messages with their line
// numbers.
std::vector<std::string> Problems(const TStaffList& list) {
  std::vector<std::string> out;
  for (const TStaffProblem& p : list.Skipped) out.push_back(U(StaffProblemText(p)));
  return out;
}

// One list in every encoding and with every separator reads the same.
TEST(StaffReader, CsvInBothEncodingsAndEverySeparator) {
  // '|' stands for the separator and is swapped below. The rows mix dotted, slashed and ISO dates,
  // a leading-zero number, a two-part name, and Пол given as empty, "ж" and "Жен".
  const std::string utf8Lines[] = {
      "Табельный номер|ФИО|Подразделение|Должность|Дата рождения|Дата приёма|Пол",
      "0107|Иванов Иван Иванович|Отдел кадров|инженер|12.03.1980|01/02/2010|",
      "1002|Петрова Анна Сергеевна|Бухгалтерия|бухгалтер||2020-05-04|ж",
      "1003|Ким Ли|Склад|кладовщик|||Жен",
  };
  // A label for the trace and a function that turns the UTF-8 text into that encoding's bytes.
  struct Encoding {
    const char* name;
    std::string (*make)(const std::string&);
  } encodings[] = {
      {"windows-1251", [](const std::string& s) { return W(s); }},
      {"utf-8", [](const std::string& s) { return s; }},
      {"utf-8 bom", [](const std::string& s) { return "\xEF\xBB\xBF" + s; }},
      {"utf-16 bom",
       [](const std::string& s) {
         // Through Windows-1251, whose letters are all in the first plane.
         std::string out = "\xFF\xFE";
         // Writes UTF-16 little-endian after the FF FE mark: low byte first, then high. For u =
         // 0x0410 this appends 0x10, then 0x04.
         for (char c : W(s)) {
           const char32_t u = Cp1251ToUnicode(static_cast<unsigned char>(c));
           out += static_cast<char>(u & 0xFF);
           out += static_cast<char>(u >> 8);
         }
         return out;
       }},
  };
  // Four encodings times three separators gives twelve reads, and each must give the same people.
  for (const Encoding& encoding : encodings)
    for (char separator : {';', ',', '\t'}) {
      std::string text;
      for (const std::string& line : utf8Lines) {
        std::string l = line;
        for (char& c : l)
          if (c == '|') c = separator;
        // Every line, the last included, ends in CR LF.
        text += l + "\r\n";
      }
      const TRead r = ReadBytes(encoding.make(text));
      // The separator appears as its character code, e.g. 59 for ';', so a failing run names its
      // combination.
      SCOPED_TRACE(std::string(encoding.name) + " separator " + std::to_string(int(separator)));
      ASSERT_TRUE(r.Outcome.Ok()) << U(r.Outcome.Message);
      EXPECT_EQ(Names(r.List), (std::vector<std::string>{"Иванов|Иван|Иванович",
                                                         "Петрова|Анна|Сергеевна", "Ким|Ли|"}));
      ASSERT_EQ(r.List.People.size(), 3u);
      const TStaffPerson& ivanov = r.List.People[0];
      // Read as text, the number keeps its leading zero.
      EXPECT_EQ(ivanov.PersonnelNumber, "0107");  // a text keeps its zeros
      EXPECT_EQ(U(ivanov.Department), "Отдел кадров");
      EXPECT_EQ(U(ivanov.Position), "инженер");
      EXPECT_EQ(ivanov.Born, (TDate{1980, 3, 12}));
      EXPECT_EQ(ivanov.Hired, (TDate{2010, 2, 1}));
      // Пол is empty for this row, so 0 must come from the patronymic.
      EXPECT_EQ(ivanov.Sex, 0);
      EXPECT_EQ(r.List.People[1].Hired, (TDate{2020, 5, 4}));
      EXPECT_EQ(r.List.People[1].Sex, 1);
      EXPECT_EQ(r.List.People[2].Sex, 1);  // the Пол column where the patronymic is silent
      EXPECT_TRUE(r.List.Skipped.empty());
    }
}

// Quotes, separators and line breaks inside fields; a title and blank lines
// above the header; every bad row named with the line it starts on.
TEST(StaffReader, QuotedFieldsTitlesAndBadRowsWithTheirLines) {
  const std::string text =
      W("Список сотрудников ООО «Ромашка», Сотрудник: все\r\n"  // 1 a title naming a column
        "\r\n"                                                  // 2
        ";;;\r\n"                                               // 3 blanks only
        "Фамилия;Имя;Отчество;Таб. №;Подразделение;Должность;Дата рождения\r\n"         // 4
        "Иванов;Иван;Иванович;1;\"Отдел \"\"Север\"\"; склад\";инженер;01.01.1980\r\n"  // 5
        "Петрова;Анна;Сергеевна;2;\"Бухгалтерия\r\n"                                    // 6
        "и касса\";бухгалтер;31.02.1985\r\n"                     // 7 impossible date
        ";Олег;Петрович;3;Склад;грузчик;\r\n"                    // 8 empty name
        "Сидоров;Пётр;Ильич;1;Склад;грузчик;\r\n"                // 9 number of line 5
        "Ким;Ли;;4;Склад\r\n"                                    // 10 too short
        "Орлова;Мария;Сергеевна;5;Склад;\"кладовщик\";1.2.1990"  // 11, no line end
      );
  const TRead r = ReadBytes(text);
  ASSERT_TRUE(r.Outcome.Ok()) << U(r.Outcome.Message);
  EXPECT_EQ(Names(r.List),
            (std::vector<std::string>{"Иванов|Иван|Иванович", "Орлова|Мария|Сергеевна"}));
  // Doubled quotes collapse to one, and the ';' inside the quotes stays part of the field.
  EXPECT_EQ(U(r.List.People[0].Department), "Отдел \"Север\"; склад");
  EXPECT_EQ(r.List.People[1].Line, 11);
  // "1.2.1990" is taken day first, with single-digit parts allowed.
  EXPECT_EQ(r.List.People[1].Born, (TDate{1990, 2, 1}));
  EXPECT_EQ(r.List.People[1].PersonnelNumber, "5");
  // The duplicate-number check cites the earlier row's line. The short row reports 5 fields
  // against the header's 7.
  EXPECT_EQ(Problems(r.List),
            (std::vector<std::string>{
                "строка 6: невозможная дата в столбце «Дата рождения»: 31.02.1985",
                "строка 8: пустое ФИО",
                "строка 9: табельный номер 1 уже есть в строке 5",
                "строка 10: строка короче заголовка: полей 5 из 7",
            }));
}

// StaffDate takes the cell text and whether the cell held a number. Serial days are read only from
// number cells, so "29221" as text gives nothing. Two-digit years and 29.02.2023 are refused. Any
// time part, after 'T', a space or a fraction, is dropped.
TEST(StaffReader, DatesAsStaffListsWriteThem) {
  struct Case {
    const char* text;
    bool number;
    std::optional<TDate> date;
  } cases[] = {
      {"12.03.1980", false, TDate{1980, 3, 12}},
      {"2.3.1980", false, TDate{1980, 3, 2}},
      {"1980-03-12", false, TDate{1980, 3, 12}},
      {"1980-03-12T00:00:00", false, TDate{1980, 3, 12}},
      {"12/03/1980 0:00", false, TDate{1980, 3, 12}},
      {"29.02.2023", false, {}},
      {"12.03.80", false, {}},
      {"вчера", false, {}},
      {"29221", true, TDate{1980, 1, 1}},
      {"45000.75", true, TDate{2023, 3, 15}},
      {"1", true, TDate{1900, 1, 1}},
      {"61", true, TDate{1900, 3, 1}},
      {"60", true, {}},  // the day that never was
      {"-5", true, {}},
      {"29221", false, {}},
  };
  // Serial 1 is 1900-01-01 and 61 is 1900-03-01, so 60 would be 29 February 1900, a date that does
  // not exist. It is refused, as are negatives.
  for (const Case& c : cases)
    EXPECT_EQ(StaffDate({c.text, c.number}), c.date) << c.text << (c.number ? " (number)" : "");
}

// Without a type the cell is a number. With "s" its <v> holds an index into the shared strings.
// With "inlineStr" the text sits in <is>.
std::string Cell(const char* ref, const std::string& inner, const char* type = nullptr) {
  std::string c = std::string("<c r=\"") + ref + "\"";
  if (type) c += std::string(" t=\"") + type + "\"";
  return c + ">" + inner + "</c>";
}
std::string V(const std::string& v) { return "<v>" + v + "</v>"; }

// A workbook: a title row, the header two rows below, shared and inline
// strings, numbers as personnel numbers and serial dates; the second sheet
// picked by number; bad rows by their row numbers.
TEST(StaffReader, WorkbookSheetsWithSharedAndInlineStringsNumbersAndDates) {
  test::TTempDir dir;
  // Row 2 is absent, so the header sits in row 3 under a title in row 1. Rows 6 and 7 are absent
  // or sparse as well. Row numbers come from the r attributes.
  const std::string staff =
      "<row r=\"1\">" + Cell("A1", V("0"), "s") + "</row>" + "<row r=\"3\">" +
      Cell("A3", V("1"), "s") + Cell("B3", V("2"), "s") + Cell("C3", V("3"), "s") +
      Cell("D3", V("4"), "s") + Cell("E3", "<is><t>Пол</t></is>", "inlineStr") + "</row>" +
      "<row r=\"4\">" + Cell("A4", V("1001")) + Cell("B4", V("5"), "s") + Cell("C4", V("29221")) +
      Cell("D4", V("40210.0")) + "</row>" +
      // Rich text with a phonetic run left out, and a gap in the columns.
      "<row r=\"5\">" + Cell("A5", V("1.002E3")) +
      Cell("B5",
           "<is><r><t>Мамедова Лейла </t></r><r><t>Гасан кызы</t></r><rPh><t>x</t></rPh></is>",
           "inlineStr") +
      "</row>" + "<row r=\"7\">" + Cell("A7", V("1001")) + Cell("B7", V("6"), "s") + "</row>" +
      "<row r=\"8\">" + Cell("A8", V("1003")) + Cell("B8", V("7"), "s") + Cell("C8", V("60")) +
      "</row>" + "<row r=\"9\">" + Cell("A9", V("1004")) + Cell("E9", V("8"), "s") + "</row>";
  // Index 0 is the title, 1 to 4 the header words, 5 to 7 the names and 8 the sex of row 9.
  const std::vector<std::string> shared = {"Штатная расстановка на 01.03.2027",
                                           "Табельный номер",
                                           "Сотрудник",
                                           "Дата рождения",
                                           "Дата приема",
                                           "Иванов Иван Иванович",
                                           "Сидоров Пётр Ильич",
                                           "Ким Ли",
                                           "М"};
  // The first sheet holds only an "x" and has no header row.
  const std::string book = test::Workbook(
      dir / "staff.xlsx",
      {{"Пустой", "<row r=\"1\">" + Cell("A1", "<is><t>x</t></is>", "inlineStr") + "</row>"},
       {"Сотрудники", staff}},
      shared);
  // The first sheet has no header: asked for, it is refused; else the next is read.
  const TRead first = ReadBytes(book, 0);
  EXPECT_FALSE(first.Outcome.Ok());
  EXPECT_NE(U(first.Outcome.Message).find("не найдена строка заголовков"), std::string::npos);
  // Without a requested sheet, the reader moves past the headerless first sheet to index 1.
  EXPECT_EQ(ReadBytes(book).File.Table.Sheet, 1u);

  const TRead r = ReadBytes(book, 1);
  ASSERT_TRUE(r.Outcome.Ok()) << U(r.Outcome.Message);
  EXPECT_TRUE(r.File.Table.Workbook);
  EXPECT_EQ(r.File.Table.Sheets.size(), 2u);
  EXPECT_EQ(U(r.File.Table.Sheets[1]), "Сотрудники");
  // Row 5's two rich-text runs are joined and the rPh phonetic run is left out; the joined name
  // then splits into three parts with "Гасан кызы" as the patronymic.
  EXPECT_EQ(Names(r.List),
            (std::vector<std::string>{"Иванов|Иван|Иванович", "Мамедова|Лейла|Гасан кызы"}));
  const TStaffPerson& ivanov = r.List.People[0];
  // Line is the sheet row number, not a count of rows read.
  EXPECT_EQ(ivanov.Line, 4);
  // The number cell 1001 comes back without a fraction.
  EXPECT_EQ(ivanov.PersonnelNumber, "1001");
  // 29221 and 40210.0 are serial days in number cells.
  EXPECT_EQ(ivanov.Born, (TDate{1980, 1, 1}));
  EXPECT_EQ(ivanov.Hired, (TDate{2010, 2, 1}));
  // No Пол cell in row 4, so the sex comes from the patronymic.
  EXPECT_EQ(ivanov.Sex, 0);
  // The number cell "1.002E3" must come back as "1002".
  EXPECT_EQ(r.List.People[1].PersonnelNumber, "1002");
  // Row 5 has no Пол cell, so 1 comes from the patronymic "Гасан кызы".
  EXPECT_EQ(r.List.People[1].Sex, 1);
  // Row 9 has only its Пол cell, so its name is empty.
  EXPECT_EQ(Problems(r.List), (std::vector<std::string>{
                                  "строка 7: табельный номер 1001 уже есть в строке 4",
                                  "строка 8: невозможная дата в столбце «Дата рождения»: 60",
                                  "строка 9: пустое ФИО",
                              }));
  // Asking for index 2 of two sheets fails rather than falling back.
  EXPECT_FALSE(ReadBytes(book, 2).Outcome.Ok());  // no third sheet
}

// An OpenDocument spreadsheet: repeated rows and cells counted out, dates
// and numbers by their values, a text of two paragraphs.
TEST(StaffReader, OpenDocumentSpreadsheet) {
  test::TTempDir dir;
  auto text = [](const std::string& t) {
    return "<table:table-cell office:value-type=\"string\"><text:p>" + t +
           "</text:p></table:table-cell>";
  };
  // The number-rows-repeated row stands for rows 2 and 3, so the header is row 4 and the person
  // row 5. Two repeated empty cells put Дата рождения in the sixth column.
  const std::string content =
      "<?xml version=\"1.0\"?><office:document-content "
      "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
      "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
      "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body>"
      "<office:spreadsheet><table:table table:name=\"Лист1\">"
      "<table:table-row>" +
      text("Список") +
      "</table:table-row>"
      "<table:table-row table:number-rows-repeated=\"2\"><table:table-cell/></table:table-row>"
      "<table:table-row>" +
      text("Табельный номер") + text("ФИО") + text("Подразделение") +
      "<table:table-cell table:number-columns-repeated=\"2\"/>" + text("Дата рождения") +
      "</table:table-row><table:table-row>"
      "<table:table-cell office:value-type=\"float\" office:value=\"1001\"><text:p>1 001</text:p>"
      "</table:table-cell>" +
      text("Иванов Иван Иванович") +
      "<table:table-cell office:value-type=\"string\"><text:p>Отдел</text:p><text:p>кадров</text:p>"
      "</table:table-cell><table:table-cell table:number-columns-repeated=\"2\"/>"
      "<table:table-cell office:value-type=\"date\" office:date-value=\"1980-03-12\">"
      "<text:p>12.03.80</text:p></table:table-cell></table:table-row>"
      "<table:table-row table:number-rows-repeated=\"1048000\"><table:table-cell "
      "table:number-columns-repeated=\"1024\"/></table:table-row>"
      "</table:table></office:spreadsheet></office:body></office:document-content>";
  // The read must finish with one person despite the last row, repeated 1048000 times with 1024
  // cells each.
  const TRead r = ReadBytes(test::ZipOf(
      dir / "staff.ods",
      {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}, {"content.xml", content}}));
  ASSERT_TRUE(r.Outcome.Ok()) << U(r.Outcome.Message);
  EXPECT_EQ(U(r.File.Table.Sheets.at(0)), "Лист1");
  ASSERT_EQ(r.List.People.size(), 1u);
  const TStaffPerson& p = r.List.People[0];
  EXPECT_EQ(p.Line, 5);
  // The float cell's office:value is used, not its shown text "1 001".
  EXPECT_EQ(p.PersonnelNumber, "1001");
  // The two paragraphs join with a space.
  EXPECT_EQ(U(p.Department), "Отдел кадров");
  // The date comes from office:date-value. The shown "12.03.80" has a two-digit year, which
  // StaffDate refuses.
  EXPECT_EQ(p.Born, (TDate{1980, 3, 12}));
}

// Files that are no staff list, or a damaged or swollen workbook: a clear
// message, and what the caller had stays.
TEST(StaffReader, FilesThatCannotBeReadAreRefusedWithAMessage) {
  test::TTempDir dir;
  const std::string header =
      "<row r=\"1\">" + Cell("A1", "<is><t>ФИО</t></is>", "inlineStr") + "</row>";
  const std::string good = test::Workbook(dir / "good.xlsx", {{"Лист1", header}});
  // 70u << 20 is 73400320 spaces inside an XML comment. At the lowest deflate level they pack
  // small, but unpacked they must be refused as TooLarge.
  std::string bomb(70u << 20, ' ');
  const std::string swollen =
      test::Workbook(dir / "bomb.xlsx", {{"Лист1", header + "<!--" + bomb + "-->"}});
  // Frees the large buffer once the workbook bytes exist, so it is not held through the cases.
  bomb.clear();
  bomb.shrink_to_fit();
  // The workbook element is never closed, so this XML is not well-formed.
  std::string brokenXml = test::ZipOf(
      dir / "broken.xlsx",
      {{"xl/workbook.xml", "<workbook><sheets><sheet name=\"a\" r:id=\"rId1\"/></sheets>"}});
  // The document type declares an entity, and the file must be refused as damaged.
  const std::string withDtd =
      test::ZipOf(dir / "dtd.xlsx", {{"xl/workbook.xml",
                                      "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol "
                                      "\"lol\">]><workbook>&lol;</workbook>"}});
  const std::string noWorkbook = test::ZipOf(dir / "other.zip", {{"readme.txt", "hello"}});
  struct Case {
    const char* name;
    std::string bytes;
    const char* message;
    TReadFailure failure;
  } cases[] = {
      {"cut short", good.substr(0, good.size() / 2), "не является списком сотрудников",
       TReadFailure::Damaged},
      {"XML not well-formed", brokenXml, "Книга разрушена или повреждена", TReadFailure::Damaged},
      {"a DTD", withDtd, "Книга разрушена или повреждена", TReadFailure::Damaged},
      {"a zip of something else", noWorkbook, "не является списком сотрудников",
       TReadFailure::Damaged},
      {"a zip bomb", swollen, "слишком велика", TReadFailure::TooLarge},
      {"binary",
       std::string("\x7f"
                   "ELF\0\0\1",
                   7),
       "не является списком сотрудников", TReadFailure::Damaged},
      {"no header", W("Иванов;Иван\r\nПетров;Пётр\r\n"), "не найдена строка заголовков",
       TReadFailure::Damaged},
      {"empty", "", "не найдена строка заголовков", TReadFailure::Damaged},
  };
  // Each case starts from a file holding "kept" and must leave it untouched on failure. Each
  // message must name the file as passed.
  for (const Case& c : cases) {
    TStaffFile out;
    out.Table.Sheets = {"kept"};
    const TReadOutcome outcome = ReadStaffBytes(c.bytes, "list.xlsx", {}, out);
    EXPECT_EQ(outcome.Failure, c.failure) << c.name;
    EXPECT_NE(U(outcome.Message).find(c.message), std::string::npos)
        << c.name << ": " << U(outcome.Message);
    EXPECT_NE(U(outcome.Message).find("list.xlsx"), std::string::npos) << c.name;
    EXPECT_EQ(out.Table.Sheets, std::vector<std::string>{"kept"}) << c.name;
  }
  // A missing file says so.
  TStaffFile out;
  // A file that cannot be opened is a NoAccess failure, not Damaged.
  EXPECT_EQ(ReadStaffFile(dir / "missing.csv", {}, out).Failure, TReadFailure::NoAccess);
  // The same out, after failed reads, still takes a good workbook.
  EXPECT_TRUE(ReadStaffBytes(good, "good.xlsx", {}, out).Ok());
}

TEST(StaffReader, HeaderWordsNameTheFields) {
  struct Case {
    const char* header;
    std::optional<TStaffField> field;
  } cases[] = {
      {"ФИО", TStaffField::FullName},
      {"Ф.И.О. сотрудника", TStaffField::FullName},
      {"Сотрудник", TStaffField::FullName},
      {"Фамилия, имя, отчество", TStaffField::FullName},
      {"фамилия", TStaffField::Surname},
      {"Имя", TStaffField::FirstName},
      {"Отчество", TStaffField::Patronymic},
      {"Табельный номер", TStaffField::PersonnelNumber},
      {"Таб. №", TStaffField::PersonnelNumber},
      {"Структурное подразделение", TStaffField::Department},
      {"Должность (профессия)", TStaffField::Position},
      {"Дата рождения", TStaffField::BirthDate},
      {"Дата приёма", TStaffField::HireDate},
      {"Дата приема на работу", TStaffField::HireDate},
      {"Пол", TStaffField::Sex},
      {"Список сотрудников", std::nullopt},
      {"Оклад", std::nullopt},
  };
  // Headers are passed through W, the Windows-1251 form used above. "Сотрудник" alone names the
  // full name, but "Список сотрудников" and "Оклад" name no field.
  for (const Case& c : cases) EXPECT_EQ(StaffFieldOfHeader(W(c.header)), c.field) << c.header;
}

}  // namespace
}  // namespace kadrotch
