/*
 * Writes the figures as an xlsx workbook using libxlsxwriter: a staff sheet first, then one sheet
 * per page with its tables stacked down the sheet and a blank row between them. WriteTable
 * converts each text from Windows-1251 to UTF-8, writes numbers as numbers, and records column
 * widths, which FitColumns applies once a sheet is filled. The book is written to a reserved
 * temporary file and read back, and its bytes then replace the target in a single atomic write.
 */
#include "figures/FiguresWorkbook.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "russian/Cp1251.h"
#include "shell/FileUtil.h"

namespace kadrotch {

namespace {

// The formats are created by the workbook and belong to it, staying usable until workbook_close.
struct TFormats {
  lxw_format* Title = nullptr;
  lxw_format* Head = nullptr;
  lxw_format* Mean = nullptr;
};

// Writes the table from row on; returns the row after it.
lxw_row_t WriteTable(lxw_worksheet* sheet, lxw_row_t row, const TFigureTable& table,
                     const TFormats& formats, std::vector<std::size_t>& widths) {
  // Widths start at 8 and grow to half the UTF-8 byte count plus 2, since a Cyrillic letter takes
  // two bytes, up to a cap of 60; a 20-letter Cyrillic header gives 40/2+2 = 22.
  const auto note = [&widths](std::size_t column, const std::string& utf8) {
    if (widths.size() <= column) widths.resize(column + 1, 8);
    widths[column] = std::min<std::size_t>(60, std::max(widths[column], utf8.size() / 2 + 2));
  };
  // The title goes in column 0 without being noted in the widths, so a long title does not widen
  // the first column.
  if (!table.Title.empty())
    worksheet_write_string(sheet, row++, 0, Cp1251ToUtf8(table.Title).c_str(), formats.Title);
  for (std::size_t c = 0; c < table.Header.size(); ++c) {
    const std::string text = Cp1251ToUtf8(table.Header[c]);
    worksheet_write_string(sheet, row, lxw_col_t(c), text.c_str(), formats.Head);
    note(c, text);
  }
  ++row;
  for (const TFigureRow& cells : table.Rows) {
    for (std::size_t c = 0; c < cells.size(); ++c) {
      const TFigureCell& cell = cells[c];
      if (cell.Number) {
        // Whole numbers are written plain; any fraction gets the two-decimal format, so 33.3 shows
        // as 33.30.
        const bool whole = *cell.Number == double(static_cast<long long>(*cell.Number));
        worksheet_write_number(sheet, row, lxw_col_t(c), *cell.Number,
                               whole ? nullptr : formats.Mean);
        note(c, cell.Text);
      } else if (!cell.Text.empty()) {
        const std::string text = Cp1251ToUtf8(cell.Text);
        worksheet_write_string(sheet, row, lxw_col_t(c), text.c_str(), nullptr);
        note(c, text);
      }
    }
    ++row;
  }
  return row;
}

void FitColumns(lxw_worksheet* sheet, const std::vector<std::size_t>& widths) {
  for (std::size_t c = 0; c < widths.size(); ++c)
    worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), double(widths[c]), nullptr);
}

// Returns false when the file cannot be opened or a read error sets badbit; reaching the end of
// the file is not an error.
bool ReadAll(const std::filesystem::path& file, std::string& bytes) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

std::string EmployeesSheetName() { return std::string("Сотрудники"_cp); }

// Returns an empty string on success, otherwise a message naming the file.
std::string WriteFiguresWorkbook(const std::filesystem::path& file, const TFigureTable& employees,
                                 const std::vector<TFigurePage>& pages) {
  const std::string failed = std::string("Не удалось записать книгу: "_cp) + PathText(file);
  // The library writes only to a named file: a reserved one beside the
  // target, whose bytes then replace the target atomically.
  const std::optional<std::filesystem::path> part =
      ReserveNewFile(file.parent_path().empty() ? "." : file.parent_path(),
                     "." + file.stem().string() + ".part", ".xlsx");
  if (!part) return failed;
  lxw_workbook* book = workbook_new(part->c_str());
  if (!book) {
    std::error_code ec;
    std::filesystem::remove(*part, ec);
    return failed;
  }
  TFormats formats;
  formats.Title = workbook_add_format(book);
  format_set_bold(formats.Title);
  format_set_font_size(formats.Title, 12);
  formats.Head = workbook_add_format(book);
  format_set_bold(formats.Head);
  format_set_text_wrap(formats.Head);
  format_set_bg_color(formats.Head, 0xDDE6F0);
  format_set_border(formats.Head, LXW_BORDER_THIN);
  formats.Mean = workbook_add_format(book);
  format_set_num_format(formats.Mean, "0.00");

  const auto sheetOf = [book](const std::string& name) {
    return workbook_add_worksheet(book, Cp1251ToUtf8(name).c_str());
  };
  {
    lxw_worksheet* sheet = sheetOf(EmployeesSheetName());
    std::vector<std::size_t> widths;
    // A copy with its title cleared, so the header sits on row 0; the freeze below keeps that row
    // and the first two columns on screen.
    TFigureTable table = employees;
    table.Title.clear();
    WriteTable(sheet, 0, table, formats, widths);
    worksheet_freeze_panes(sheet, 1, 2);
    FitColumns(sheet, widths);
  }
  for (const TFigurePage& page : pages) {
    lxw_worksheet* sheet = sheetOf(page.Title);
    std::vector<std::size_t> widths;
    lxw_row_t row = 0;
    for (const TFigureTable& table : page.Tables)
      row = WriteTable(sheet, row, table, formats, widths) + 1;
    FitColumns(sheet, widths);
  }
  const lxw_error closed = workbook_close(book);
  std::string bytes;
  // The temporary file is read back only after a clean close, and it is removed whatever happened,
  // before the target is written.
  const bool read = closed == LXW_NO_ERROR && ReadAll(*part, bytes);
  std::error_code ec;
  std::filesystem::remove(*part, ec);
  if (!read || WriteFileAtomic(file, bytes) != TWriteResult::Ok) return failed;
  return {};
}

}  // namespace kadrotch
