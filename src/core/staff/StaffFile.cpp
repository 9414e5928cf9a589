/*
 * Reads a staff list from disk or memory and reduces it to its table plus the columns its header
 * names. Every refusal is a TReadOutcome carrying a Windows-1251 message, the file's path and a
 * help topic. ReadStaffFile loads the bytes under a size cap and hands them to ReadStaffBytes.
 * ReadStaffBytes takes the workbook path for ZIP-looking bytes and the CSV path otherwise. Results
 * are built in a local and moved into out only once a read has fully succeeded.
 */
#include "staff/StaffFile.h"

#include <new>

#include "russian/Cp1251.h"
#include "shell/FileUtil.h"
#include "shell/UserFile.h"
#include "staff/StaffCsv.h"
#include "staff/StaffXlsx.h"

namespace kadrotch {

namespace {

constexpr int kDamagedContext = 10;

// Most refusals concern damaged content, so the failure kind and help topic default to that; the
// path is appended after the text.
TReadOutcome Refused(std::string_view text, const std::filesystem::path& file,
                     TReadFailure failure = TReadFailure::Damaged, int help = kDamagedContext) {
  return {failure, std::string(text) + PathText(file), help};
}

TReadOutcome NoHeader(const std::filesystem::path& file) {
  return Refused(
      "В списке сотрудников не найдена строка заголовков со столбцом «ФИО», "
      "«Сотрудник» или «Фамилия»: "_cp,
      file);
}

TReadOutcome ReadCsv(std::string_view bytes, const std::filesystem::path& file, TStaffFile& out) {
  // Text has no NUL bytes: such a file is some other kind.
  const std::string text = StaffTextAsCp1251(bytes);
  // A NUL byte after conversion marks binary content, which is refused as some other kind of file.
  if (text.find('\0') != std::string::npos)
    return Refused("Файл не является списком сотрудников (CSV, XLSX или ODS): "_cp, file);
  std::optional<TStaffFile> best;
  // Every separator is tried in full. A later one replaces the best only with strictly more
  // columns found, so on a tie ';' beats tab and tab beats ','. Too many records ends the whole
  // read at once, whatever the other separators would give.
  for (char separator : {';', '\t', ','}) {
    TStaffFile candidate;
    if (!ParseStaffCsv(text, separator, candidate.Table))
      return Refused("В списке сотрудников слишком много строк: "_cp, file, TReadFailure::TooLarge,
                     kFileTooLargeContext);
    const auto columns = FindStaffColumns(candidate.Table);
    if (!columns || (best && columns->Found() <= best->Columns.Found())) continue;
    candidate.Columns = *columns;
    best = std::move(candidate);
  }
  if (!best) return NoHeader(file);
  out = std::move(*best);
  return {};
}

TReadOutcome ReadSheet(std::string_view bytes, const std::filesystem::path& file, std::size_t sheet,
                       TStaffFile& out, std::size_t& sheets) {
  TStaffFile read;
  // Each workbook failure maps to its own message; only TooLarge uses the size help topic.
  switch (ReadStaffXlsx(bytes, sheet, read.Table)) {
    case TXlsxFailure::None:
      break;
    case TXlsxFailure::NotWorkbook:
      return Refused("Файл не является списком сотрудников (CSV, XLSX или ODS): "_cp, file);
    case TXlsxFailure::Damaged:
      return Refused("Книга разрушена или повреждена: "_cp, file);
    case TXlsxFailure::TooLarge:
      return Refused("Книга слишком велика для списка сотрудников: "_cp, file,
                     TReadFailure::TooLarge, kFileTooLargeContext);
    case TXlsxFailure::NoSheet:
      return Refused("В книге нет выбранного листа: "_cp, file);
  }
  // sheets is set only once the workbook was read, so when the first sheet fails inside
  // ReadStaffXlsx it stays 0 and ReadWorkbook tries no other sheet.
  sheets = read.Table.Sheets.size();
  const auto columns = FindStaffColumns(read.Table);
  if (!columns) return NoHeader(file);
  read.Columns = *columns;
  out = std::move(read);
  return {};
}

// The sheet given, or the first with a header.
TReadOutcome ReadWorkbook(std::string_view bytes, const std::filesystem::path& file,
                          std::optional<std::size_t> sheet, TStaffFile& out) {
  std::size_t sheets = 0;
  const TReadOutcome first = ReadSheet(bytes, file, sheet.value_or(0), out, sheets);
  // A sheet that was asked for is final: its own outcome stands, even when its header is missing.
  if (sheet || first.Ok()) return first;
  // Later sheets are tried in order and the first with a header wins; their failures are dropped
  // so that the first sheet's outcome is the one reported.
  for (std::size_t s = 1; s < sheets; ++s)
    if (ReadSheet(bytes, file, s, out, sheets).Ok()) return {};
  return first;
}

}  // namespace

TReadOutcome ReadStaffBytes(std::string_view bytes, const std::filesystem::path& file,
                            std::optional<std::size_t> sheet, TStaffFile& out) {
  try {
    // The size is checked here as well because ReadStaffBytes can be given bytes that were not
    // read through ReadStaffFile.
    if (bytes.size() > kMaxStaffFileSize)
      return {TReadFailure::TooLarge, FileTooLargeText(file, kMaxStaffFileSize),
              kFileTooLargeContext};
    return LooksLikeZip(bytes) ? ReadWorkbook(bytes, file, sheet, out) : ReadCsv(bytes, file, out);
  } catch (const std::bad_alloc&) {
    return Refused("Книга слишком велика для списка сотрудников: "_cp, file, TReadFailure::TooLarge,
                   kFileTooLargeContext);
  }
}

TReadOutcome ReadStaffFile(const std::filesystem::path& file, std::optional<std::size_t> sheet,
                           TStaffFile& out) {
  std::string bytes;
  bool tooLarge = false;
  // ReadFileBytes signals a size refusal through tooLarge; any other failure to read is reported
  // as no access.
  if (!ReadFileBytes(file, bytes, kMaxStaffFileSize, &tooLarge)) {
    if (tooLarge)
      return {TReadFailure::TooLarge, FileTooLargeText(file, kMaxStaffFileSize),
              kFileTooLargeContext};
    return Refused("Нет доступа к файлу: "_cp, file, TReadFailure::NoAccess, 8);
  }
  return ReadStaffBytes(bytes, file, sheet, out);
}

}  // namespace kadrotch
