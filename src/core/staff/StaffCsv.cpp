/*
 * Converts a staff list's raw bytes to Windows-1251 and splits the text into records of cells, the
 * way spreadsheet programs write CSV. StaffTextAsCp1251 runs first; ParseStaffCsv takes its output
 * and a separator. ParseStaffCsv walks the text once, keeping its state (inside quotes, field
 * started, record started) in locals shared by two lambdas that close a field and a record.
 */
#include "staff/StaffCsv.h"

#include "russian/Cp1251.h"

namespace kadrotch {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Well-formed UTF-8 (shortest forms, no surrogates), and whether any byte is
// beyond ASCII.
bool IsUtf8(std::string_view s, bool& beyondAscii) {
  beyondAscii = false;
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    beyondAscii = true;
    std::size_t extra = 0;
    char32_t c = 0;
    if ((b & 0xE0) == 0xC0) {
      extra = 1;
      c = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2;
      c = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3;
      c = b & 0x07;
    } else {
      return false;
    }
    // If too few bytes remain for the continuation bytes, the sequence was cut short.
    if (i + extra >= s.size()) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto cb = static_cast<unsigned char>(s[i + k]);
      if ((cb & 0xC0) != 0x80) return false;
      c = (c << 6) | (cb & 0x3F);
    }
    constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    // kLeast is indexed by the continuation count, so an overlong form such as 0xC0 0x80 (value 0
    // with one extra byte) is refused.
    if (c < kLeast[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

bool IsBlank(const TStaffRecord& record) {
  for (const TStaffCell& cell : record.Cells)
    if (cell.Text.find_first_not_of(" \t") != std::string::npos) return false;
  return true;
}

// UTF-16 little-endian, as a spreadsheet saves «Unicode text»; a character
// the code page lacks becomes '?'.
std::string Utf16LeToCp1251(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() / 2);
  // Each pair is read low byte first, and an odd trailing byte is dropped. Surrogate halves are
  // not paired, so a character outside the basic plane becomes two '?'.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const char32_t unit = static_cast<unsigned char>(bytes[i]) |
                          static_cast<char32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    const int byte = unit >= 0xD800 && unit <= 0xDFFF ? -1 : UnicodeToCp1251(unit);
    out.push_back(byte < 0 ? '?' : static_cast<char>(byte));
  }
  return out;
}

}  // namespace

std::string StaffTextAsCp1251(std::string_view bytes) {
  // The UTF-16 mark is checked before anything else. Without any mark, text that is plain ASCII is
  // returned unchanged.
  if (bytes.starts_with("\xFF\xFE")) return Utf16LeToCp1251(bytes.substr(2));
  if (bytes.starts_with(kBom)) return Utf8ToCp1251(bytes.substr(kBom.size()));
  bool beyondAscii = false;
  if (IsUtf8(bytes, beyondAscii) && beyondAscii) return Utf8ToCp1251(bytes);
  return std::string(bytes);
}

bool ParseStaffCsv(std::string_view text, char separator, TStaffTable& out) {
  out = {};
  TStaffRecord record;
  std::string field;
  int line = 1;
  bool inQuotes = false;
  bool fieldStarted = false;  // a quote opens a field only before its text
  bool recordStarted = false;
  // Cells past kMaxStaffColumns are dropped while the record goes on; only too many records make
  // the parse return false.
  auto endField = [&] {
    if (record.Cells.size() < kMaxStaffColumns) record.Cells.push_back({std::move(field), false});
    field.clear();
    fieldStarted = false;
  };
  auto endRecord = [&] {
    endField();
    // Blank records are discarded without counting toward the limit. The check comes before the
    // push, so the parse fails on the kMaxStaffRecords+1-th non-blank record.
    if (!IsBlank(record)) {
      if (out.Records.size() >= kMaxStaffRecords) return false;
      out.Records.push_back(std::move(record));
    }
    record = {};
    recordStarted = false;
    return true;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Line is stamped on a record's first character, so a record whose quoted field spans lines
    // keeps the line it starts on.
    if (!recordStarted) {
      record.Line = line;
      recordStarted = true;
    }
    const bool lineEnd = c == '\n' || c == '\r';
    if (lineEnd) {
      // CRLF counts as one line end: the '\n' is skipped, so it neither adds a line nor closes an
      // empty record.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      ++line;
    }
    if (inQuotes) {
      if (c == '"') {
        if (i + 1 < text.size() && text[i + 1] == '"') {
          field += '"';
          ++i;
        } else {
          inQuotes = false;
        }
      } else {
        // Inside quotes, a line end of any style is kept as a single '\n'.
        field += lineEnd ? '\n' : c;
      }
    } else if (c == separator) {
      endField();
    } else if (lineEnd) {
      if (!endRecord()) return false;
    } else if (c == '"' && (!fieldStarted || field.find_first_not_of(' ') == std::string::npos)) {
      // Blanks before the opening quote belong to no field.
      field.clear();
      inQuotes = true;
      fieldStarted = true;
    } else {
      // A quote after text in the field, or any character after a closing quote, is kept
      // literally: "ab"c gives abc, and a"b stays a"b.
      field += c;
      fieldStarted = true;
    }
  }
  // Text without a final line end still closes its last record; an empty text yields no records
  // and true.
  if (recordStarted && !endRecord()) return false;
  return true;
}

}  // namespace kadrotch
