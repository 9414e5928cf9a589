/*
 * Reads one sheet of a zipped spreadsheet into a TStaffTable. ReadStaffXlsx opens the bytes as an
 * archive; for XLSX it follows xl/workbook.xml through its relationships and shared strings to the
 * chosen worksheet, and for OpenDocument it hands content.xml to ReadOds. Every part comes through
 * one TArchive, whose single unpack budget is spent across all reads in turn. ParseXml drives
 * TSheetReader or TOdsReader through callbacks that rebuild rows and cells and convert text from
 * UTF-8 to Windows-1251. Row and string limits are signalled by throwing std::bad_alloc, which the
 * readers' TooMany flags and the catches in ReadStaffXlsx turn into TooLarge.
 */
#include "staff/StaffXlsx.h"

#include <zip.h>

#include <algorithm>
#include <map>
#include <memory>
#include <new>

#include "russian/Cp1251.h"
#include "staff/XmlReader.h"

namespace kadrotch {

namespace {

using TAttributes = std::vector<std::pair<std::string_view, std::string_view>>;

std::string_view Attribute(const TAttributes& attributes, std::string_view name) {
  // Returns the first attribute with that local name, or an empty view when there is none, so a
  // missing attribute and an empty one look alike.
  for (const auto& [key, value] : attributes)
    if (key == name) return value;
  return {};
}

// The archive, every part read counted against one budget: a part that
// unpacks beyond what is left stops the read, whatever its header claims.
class TArchive {
 public:
  explicit TArchive(std::string_view bytes) {
    zip_error_t error;
    zip_error_init(&error);
    // The last argument 0 tells libzip not to free the bytes; they stay the caller's.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source) {
      zip_ = zip_open_from_source(source, ZIP_RDONLY, &error);
      // When opening fails, the source still belongs to this code and is freed here; on success
      // the archive takes it over.
      if (!zip_) zip_source_free(source);
    }
    zip_error_fini(&error);
  }
  ~TArchive() {
    // The archive is discarded rather than closed, since nothing is ever written back.
    if (zip_) zip_discard(zip_);
  }
  TArchive(const TArchive&) = delete;
  TArchive& operator=(const TArchive&) = delete;

  bool Open() const { return zip_ != nullptr; }
  bool OverBudget() const { return overBudget_; }
  bool Has(const std::string& name) const {
    // Tests presence only; no bytes are read or counted.
    return zip_name_locate(zip_, name.c_str(), ZIP_FL_ENC_GUESS) >= 0;
  }

  // The part's bytes; false when it is missing, damaged or over the budget.
  bool Read(const std::string& name, std::string& out) {
    out.clear();
    const zip_int64_t index = zip_name_locate(zip_, name.c_str(), ZIP_FL_ENC_GUESS);
    if (index < 0) return false;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(zip_, static_cast<zip_uint64_t>(index), 0, &stat) != 0) return false;
    // A declared size above what is left refuses the part without unpacking it; the loop below
    // still counts the bytes actually produced.
    if ((stat.valid & ZIP_STAT_SIZE) && stat.size > left_) {
      overBudget_ = true;
      return false;
    }
    std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(
        zip_fopen_index(zip_, static_cast<zip_uint64_t>(index), 0), &zip_fclose);
    if (!file) return false;
    // Each 64 KiB chunk is counted against the budget before it is appended.
    char buffer[1 << 16];
    while (true) {
      const zip_int64_t n = zip_fread(file.get(), buffer, sizeof buffer);
      if (n < 0) return false;
      if (n == 0) break;
      // Example: with 1 MiB left, a part that yields 2 MiB stops once the first MiB is appended;
      // it sets overBudget_ and returns false.
      if (static_cast<std::size_t>(n) > left_) {
        overBudget_ = true;
        return false;
      }
      // The budget is never refilled, so every later part has less to spend.
      left_ -= static_cast<std::size_t>(n);
      out.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
  }

 private:
  zip_t* zip_ = nullptr;
  // Shared by every Read on this archive.
  std::size_t left_ = kMaxStaffUnpackedSize;
  bool overBudget_ = false;
};

struct TSheetRef {
  std::string Name;  // UTF-8
  std::string RelationId;
};

std::vector<TSheetRef> WorkbookSheets(std::string_view xml, bool& ok) {
  std::vector<TSheetRef> sheets;
  TXmlHandlers h;
  h.Start = [&](std::string_view name, const TAttributes& a) {
    // ParseXml passes local names, so the relationship attribute r:id arrives as "id".
    if (name == "sheet")
      sheets.push_back({std::string(Attribute(a, "name")), std::string(Attribute(a, "id"))});
  };
  ok = ParseXml(xml, h);
  return sheets;
}

std::map<std::string, std::string> Relations(std::string_view xml, bool& ok) {
  std::map<std::string, std::string> targets;
  TXmlHandlers h;
  h.Start = [&](std::string_view name, const TAttributes& a) {
    // A repeated Id keeps the Target of its last occurrence.
    if (name == "Relationship")
      targets[std::string(Attribute(a, "Id"))] = std::string(Attribute(a, "Target"));
  };
  ok = ParseXml(xml, h);
  return targets;
}

// A relationship's target as a name in the archive: relative to xl/, or
// absolute from the archive's root.
std::string PartName(std::string target) {
  // Examples: "worksheets/sheet1.xml" and "/xl/worksheets/sheet1.xml" both become
  // "xl/worksheets/sheet1.xml", and "../sharedStrings.xml" becomes "sharedStrings.xml".
  if (target.starts_with('/')) return target.substr(1);
  std::string base = "xl/";
  while (target.starts_with("../")) {
    target.erase(0, 3);
    // Any number of leading "../" steps lands at the archive's root.
    base.clear();
  }
  return base + target;
}

// The text of every <t> of each <si>, phonetic runs (<rPh>) left out.
std::vector<std::string> SharedStrings(std::string_view xml, bool& ok) {
  std::vector<std::string> strings;
  bool inText = false;
  // Counts open rPh elements; text inside any of them is skipped.
  int phonetic = 0;
  TXmlHandlers h;
  h.Start = [&](std::string_view name, const TAttributes&) {
    if (name == "si") {
      // More than 800000 strings throws std::bad_alloc, which the outer catch of ReadStaffXlsx
      // reports as TooLarge.
      if (strings.size() >= kMaxStaffRecords * 8) throw std::bad_alloc();
      strings.emplace_back();
    } else if (name == "rPh") {
      ++phonetic;
    } else if (name == "t") {
      inText = true;
    }
  };
  h.End = [&](std::string_view name) {
    if (name == "rPh") --phonetic;
    if (name == "t") inText = false;
  };
  h.Text = [&](std::string_view text) {
    // Text before the first si has nowhere to go and is dropped. A string's index is the position
    // of its si, which is how a cell of type s refers to it.
    if (inText && phonetic == 0 && !strings.empty()) strings.back() += text;
  };
  ok = ParseXml(xml, h);
  return strings;
}

// "BC12" -> 54 (0-based); nothing without letters or beyond the columns kept.
std::optional<std::size_t> ColumnOf(std::string_view reference) {
  std::size_t column = 0;
  std::size_t letters = 0;
  for (char c : reference) {
    // Only upper-case letters are read, stopping at the first other character, such as the row
    // digits.
    if (c < 'A' || c > 'Z') break;
    column = column * 26 + static_cast<std::size_t>(c - 'A' + 1);
    // At most three letters are read, enough for every spreadsheet column; a longer run is
    // refused.
    if (++letters > 3) return std::nullopt;
  }
  // With no letters, as in an empty reference, the caller places the cell by order.
  if (letters == 0) return std::nullopt;
  return column - 1;
}

int RowOf(std::string_view value) {
  int row = 0;
  for (char c : value) {
    // A non-digit, or a value past ten million before the next digit, gives 0, which callers treat
    // as absent; empty text also gives 0.
    if (c < '0' || c > '9' || row > 10'000'000) return 0;
    row = row * 10 + (c - '0');
  }
  return row;
}

class TSheetReader {
 public:
  TSheetReader(const std::vector<std::string>& shared, TStaffTable& out)
      : shared_(shared), out_(out) {}
  bool TooMany() const { return tooMany_; }

  void Text(std::string_view text) {
    if (collecting_) value_ += text;
  }
  void Start(std::string_view name, const TAttributes& a) {
    if (name == "row") {
      const int number = RowOf(Attribute(a, "r"));
      row_ = {};
      // Without a usable r, a row follows the previous one, so unnumbered rows count 1, 2, 3.
      row_.Line = number > 0 ? number : lastRow_ + 1;
      lastRow_ = row_.Line;
      inRow_ = true;
      nextColumn_ = 0;
    } else if (name == "c" && inRow_) {
      const auto column = ColumnOf(Attribute(a, "r"));
      // A cell with no readable reference goes right after the previous cell of its row.
      column_ = column ? *column : nextColumn_;
      nextColumn_ = column_ + 1;
      type_ = std::string(Attribute(a, "t"));
      value_.clear();
      inlineText_.clear();
      inCell_ = true;
    } else if (inCell_ && name == "v") {
      collecting_ = true;
      value_.clear();
    } else if (inCell_ && name == "t") {
      collecting_ = true;
      value_.clear();
    } else if (inCell_ && name == "rPh") {
      ++phonetic_;
    }
  }

  void End(std::string_view name) {
    if (name == "v") {
      collecting_ = false;
    } else if (name == "t" && inCell_) {
      // The runs of rich inline text are concatenated, and phonetic runs are left out.
      if (phonetic_ == 0) inlineText_ += value_;
      value_.clear();
      collecting_ = false;
    } else if (name == "rPh") {
      --phonetic_;
    } else if (name == "c" && inCell_) {
      inCell_ = false;
      // The cell is stored only at its end, once its type and all its text are known.
      Cell();
    } else if (name == "row" && inRow_) {
      inRow_ = false;
      // A row whose cells were all empty is not stored, so record lines may jump, as in rows 1, 2,
      // 5.
      if (!row_.Cells.empty()) {
        if (out_.Records.size() >= kMaxStaffRecords) {
          tooMany_ = true;
          // Throwing leaves ParseXml at once; tooMany_ lets the caller tell this from a real
          // allocation failure.
          throw std::bad_alloc();
        }
        out_.Records.push_back(std::move(row_));
      }
    }
  }

 private:
  void Cell() {
    // Cells beyond the 256th column are dropped, whatever the reference says.
    if (column_ >= kMaxStaffColumns) return;
    TStaffCell cell;
    if (type_ == "s") {
      const int index = RowOf(value_);
      // An empty index, or one past the shared strings, leaves the text empty, so the cell is
      // dropped.
      if (!value_.empty() && static_cast<std::size_t>(index) < shared_.size())
        cell.Text = Utf8ToCp1251(shared_[static_cast<std::size_t>(index)]);
    } else if (type_ == "inlineStr") {
      cell.Text = Utf8ToCp1251(inlineText_);
    } else if (type_ == "str" || type_ == "d" || type_ == "e") {
      cell.Text = Utf8ToCp1251(value_);
    } else if (type_ == "b") {
      cell.Text = value_;
    } else {
      // Any other type, or none, is a number. Number is set only when there is a value, so
      // StaffDate may read it as a serial.
      cell.Text = value_;
      cell.Number = !value_.empty();
    }
    if (cell.Text.empty()) return;
    // Gaps before this column are filled with empty cells, so each cell sits at its own index.
    if (row_.Cells.size() <= column_) row_.Cells.resize(column_ + 1);
    row_.Cells[column_] = std::move(cell);
  }

  const std::vector<std::string>& shared_;
  TStaffTable& out_;
  TStaffRecord row_;
  int lastRow_ = 0;
  bool inRow_ = false;
  bool inCell_ = false;
  bool collecting_ = false;
  int phonetic_ = 0;
  std::size_t column_ = 0;
  std::size_t nextColumn_ = 0;
  std::string type_;
  std::string value_;
  std::string inlineText_;
  bool tooMany_ = false;
};

// An OpenDocument spreadsheet's content.xml: each table a sheet, repeated
// rows and cells counted out (an empty row repeated is not), dates as their
// ISO text, numbers as their value, texts from their paragraphs.
class TOdsReader {
 public:
  TOdsReader(std::size_t sheet, TStaffTable& out) : sheet_(sheet), out_(out) {}
  bool TooMany() const { return tooMany_; }

  void Text(std::string_view text) {
    // Text outside a cell's paragraphs is ignored.
    if (inParagraph_ && inCell_) text_ += text;
  }

 private:
  static std::size_t Repeat(const TAttributes& a, std::string_view name) {
    // An absent, zero or unreadable count means 1.
    const int n = RowOf(Attribute(a, name));
    return n > 0 ? static_cast<std::size_t>(n) : 1;
  }
  // table_ starts at -1 and each table raises it, so the first table is sheet 0.
  bool InSheet() const { return table_ == static_cast<std::ptrdiff_t>(sheet_); }

 public:
  void Start(std::string_view name, const TAttributes& a) {
    if (name == "table") {
      ++table_;
      // Every table's name is collected, not only the one read, so Sheets lists them all.
      out_.Sheets.push_back(Utf8ToCp1251(Attribute(a, "name")));
    } else if (name == "table-row" && InSheet()) {
      row_ = {};
      rowRepeat_ = Repeat(a, "number-rows-repeated");
      column_ = 0;
    } else if ((name == "table-cell" || name == "covered-table-cell") && InSheet()) {
      inCell_ = true;
      cellRepeat_ = Repeat(a, "number-columns-repeated");
      const std::string_view type = Attribute(a, "value-type");
      cell_ = {};
      text_.clear();
      paragraphs_ = 0;
      if (type == "float" || type == "percentage" || type == "currency") {
        cell_.Text = std::string(Attribute(a, "value"));
        // A number is taken from its value attribute, not from the displayed text; an empty value
        // leaves the cell to its paragraphs.
        cell_.Number = !cell_.Text.empty();
      } else if (type == "date") {
        // A date keeps its ISO text, such as "1980-05-12", which StaffDate reads through its
        // yyyy-mm-dd branch; Number stays false.
        cell_.Text = std::string(Attribute(a, "date-value"));
      }
    } else if (name == "p" && inCell_) {
      // Paragraphs of one cell are joined by a newline.
      if (paragraphs_++ > 0) text_ += '\n';
      inParagraph_ = true;
    } else if (name == "s" && inParagraph_) {
      // Example: <text:s c="3"/> adds three blanks, and without c it adds one.
      text_.append(Repeat(a, "c"), ' ');
    }
  }

  void End(std::string_view name) {
    if (name == "p") {
      inParagraph_ = false;
    } else if ((name == "table-cell" || name == "covered-table-cell") && inCell_) {
      inCell_ = false;
      // Paragraph text is used only when no value attribute filled the cell.
      if (cell_.Text.empty()) cell_.Text = Utf8ToCp1251(text_);
      // Example: a cell repeated 3 times at column 2 fills columns 2, 3 and 4. A repeated empty
      // cell moves the column on without storing anything, and no column past 256 is filled.
      for (std::size_t i = 0; i < cellRepeat_ && column_ < kMaxStaffColumns; ++i, ++column_)
        if (!cell_.Text.empty()) {
          row_.Cells.resize(column_ + 1);
          row_.Cells[column_] = cell_;
        }
    } else if (name == "table-row" && InSheet()) {
      // line_ advances by the whole repeat before an empty row returns, so later rows keep their
      // true numbers even after a huge empty run. The cap of 2^30 keeps the int from overflowing.
      row_.Line = line_ + 1;
      line_ = static_cast<int>(
          std::min<std::size_t>(static_cast<std::size_t>(line_) + rowRepeat_, 1u << 30));
      if (row_.Cells.empty()) return;
      for (std::size_t i = 0; i < rowRepeat_; ++i) {
        if (out_.Records.size() >= kMaxStaffRecords) {
          tooMany_ = true;
          throw std::bad_alloc();
        }
        out_.Records.push_back(row_);
        out_.Records.back().Line = row_.Line + static_cast<int>(i);
      }
    }
  }

 private:
  std::size_t sheet_;
  TStaffTable& out_;
  std::ptrdiff_t table_ = -1;
  TStaffRecord row_;
  TStaffCell cell_;
  std::string text_;
  int line_ = 0;
  int paragraphs_ = 0;
  std::size_t rowRepeat_ = 1;
  std::size_t cellRepeat_ = 1;
  std::size_t column_ = 0;
  bool inCell_ = false;
  bool inParagraph_ = false;
  bool tooMany_ = false;
};

TXlsxFailure ReadOds(TArchive& archive, std::optional<std::size_t> sheet, TStaffTable& out) {
  std::string part;
  if (!archive.Read("content.xml", part))
    return archive.OverBudget() ? TXlsxFailure::TooLarge : TXlsxFailure::Damaged;
  TStaffTable table;
  table.Workbook = true;
  // The sheet index is checked only after parsing, because the tables are counted while reading.
  table.Sheet = sheet.value_or(0);
  TOdsReader reader(table.Sheet, table);
  try {
    // The reader fills a local table, so out is untouched on every failure.
    if (!ParseXml(part, HandlersOf(reader))) return TXlsxFailure::Damaged;
  } catch (const std::bad_alloc&) {
    if (reader.TooMany()) return TXlsxFailure::TooLarge;
    // Any other bad_alloc is a real allocation failure and goes on to the outer catch of
    // ReadStaffXlsx.
    throw;
  }
  if (table.Sheet >= table.Sheets.size()) return TXlsxFailure::NoSheet;
  out = std::move(table);
  return TXlsxFailure::None;
}

}  // namespace

// These four bytes open a zip local file header.
bool LooksLikeZip(std::string_view bytes) { return bytes.starts_with("PK\x03\x04"); }

TXlsxFailure ReadStaffXlsx(std::string_view bytes, std::optional<std::size_t> sheet,
                           TStaffTable& out) {
  try {
    TArchive archive(bytes);
    if (!archive.Open()) return TXlsxFailure::NotWorkbook;
    // XLSX is tried first; an archive with content.xml but no xl/workbook.xml is read as
    // OpenDocument.
    if (!archive.Has("xl/workbook.xml"))
      return archive.Has("content.xml") ? ReadOds(archive, sheet, out) : TXlsxFailure::NotWorkbook;
    auto failed = [&] {
      // A failed read is TooLarge only when the shared budget ran out; otherwise the part is
      // missing or damaged.
      return archive.OverBudget() ? TXlsxFailure::TooLarge : TXlsxFailure::Damaged;
    };
    std::string part;
    bool ok = false;
    if (!archive.Read("xl/workbook.xml", part)) return failed();
    const std::vector<TSheetRef> sheets = WorkbookSheets(part, ok);
    if (!ok) return TXlsxFailure::Damaged;
    if (!archive.Read("xl/_rels/workbook.xml.rels", part)) return failed();
    const auto relations = Relations(part, ok);
    if (!ok) return TXlsxFailure::Damaged;
    std::vector<std::string> shared;
    // Shared strings are optional. Every relationship whose target ends in sharedStrings.xml is
    // read, so when several match, each spends budget and the last in Id order wins.
    for (const auto& [id, target] : relations)
      if (target.ends_with("sharedStrings.xml")) {
        if (!archive.Read(PartName(target), part)) return failed();
        shared = SharedStrings(part, ok);
        if (!ok) return TXlsxFailure::Damaged;
      }
    const std::size_t chosen = sheet.value_or(0);
    // The sheet index counts sheets in workbook order, the order Sheets lists them in.
    if (chosen >= sheets.size()) return TXlsxFailure::NoSheet;
    const auto target = relations.find(sheets[chosen].RelationId);
    // A sheet whose relation id has no relationship makes the workbook damaged.
    if (target == relations.end()) return TXlsxFailure::Damaged;
    if (!archive.Read(PartName(target->second), part)) return failed();
    TStaffTable table;
    table.Workbook = true;
    table.Sheet = chosen;
    for (const TSheetRef& s : sheets) table.Sheets.push_back(Utf8ToCp1251(s.Name));
    TSheetReader reader(shared, table);
    try {
      if (!ParseXml(part, HandlersOf(reader))) return TXlsxFailure::Damaged;
    } catch (const std::bad_alloc&) {
      if (reader.TooMany()) return TXlsxFailure::TooLarge;
      throw;
    }
    out = std::move(table);
    return TXlsxFailure::None;
  } catch (const std::bad_alloc&) {
    // Limits thrown as std::bad_alloc and real memory exhaustion alike end here as TooLarge.
    return TXlsxFailure::TooLarge;
  }
}

}  // namespace kadrotch
