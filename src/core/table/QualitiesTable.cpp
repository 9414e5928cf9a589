/*
 * Keeps the qualities table in three string matrices that stay in step: row i of the men's and
 * women's grids and row i + 1 of the group grid belong to the same quality, so every insertion or
 * deletion of a quality touches all three. Each change checks for duplicates through FindText or
 * FindGroup, edits the matrices, then calls Changed, which sets the modified flag and fires
 * OnChange. A file is parsed section by section into local records, built into the working copies,
 * and swapped in only when every section has checked out. TableText writes the same layout back.
 */
#include "table/QualitiesTable.h"

#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include "russian/Cp1251.h"
#include "russian/CyrillicText.h"
#include "shell/FileUtil.h"
#include "shell/UserFile.h"

namespace kadrotch {

namespace {

constexpr std::string_view kHeader = TableFileHeader;
constexpr std::string_view kMenTitle = "-> 1. Мужчины:"_cp;
constexpr std::string_view kWomenTitle = "-> 2. Женщины:"_cp;
constexpr std::string_view kGroupsTitle = "-> 3. Группы должностей:"_cp;
constexpr std::string_view kFlagsTitle = "-> 4. Тестируемые качества персонала по группам:"_cp;
constexpr std::string_view kEndLine = "=== КОНЕЦ ФАЙЛА ==="_cp;
// TableTitle matches this as a substring of the whole path, so any path containing it, in any
// folder, counts as the main table.
constexpr std::string_view kMainTableName = "DEFWQ.KDR";

constexpr int kTextCols = 5;  // name and four grades

// Copies the Windows-1251 bytes as they are; no conversion takes place.
std::string Text(std::string_view cp1251) { return std::string(cp1251); }

// The format has no escape, so a line break inside a text would split the
// record and the file would not read back: each CR or LF becomes a blank.
// For the same reason a text at a place where the reader looks for the title
// that closes the section, and equal to it, gets a trailing blank.
void AppendLine(std::string& out, std::string_view text, std::string_view closingTitle = {}) {
  // Remembers where this text begins so the closing-title test sees only the text just appended,
  // after its line breaks were blanked.
  const size_t start = out.size();
  for (char c : text) out.push_back(c == '\r' || c == '\n' ? ' ' : c);
  if (!closingTitle.empty() && std::string_view(out).substr(start) == closingTitle)
    out.push_back(' ');
  out += "\r\n";
}

using TRecord = std::array<std::string, kTextCols>;

// Reads records of five lines up to the closing title; false when the file
// ends first. A file without records is refused too, so the table always
// keeps at least one quality.
bool ReadRecords(TLineReader& in, std::string_view closingTitle, std::vector<TRecord>& records) {
  // Each record starts with a name line, and the closing title is recognised only there, so a
  // grade line equal to a title is taken as text.
  for (;;) {
    std::string_view line;
    if (!in.Next(line)) return false;
    if (line == closingTitle) return !records.empty();
    // A name on the file's last line can be followed neither by its grades nor by the closing
    // title, so the file is damaged.
    if (in.AtEnd()) return false;
    TRecord& record = records.emplace_back();
    record[0] = line;
    for (int col = 1; col < kTextCols; ++col) {
      if (!in.Next(line)) return false;
      record[col] = line;
    }
  }
}

// Whether the comparison key of text equals key; the same test as comparing
// RusCompareKey results, without building a key for every cell searched.
bool KeyEquals(std::string_view text, std::string_view key) {
  // Bytes that RusAlnumTable does not mark are skipped; each other byte, mapped through
  // RusUpperTable, must equal the next key byte. The key must be used up exactly, so a text with
  // extra letters fails at k == key.size() and one with fewer fails at the end.
  size_t k = 0;
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (!RusAlnumTable[b]) continue;
    if (k == key.size() || static_cast<char>(RusUpperTable[b]) != key[k]) return false;
    ++k;
  }
  return k == key.size();
}

TStringMatrix RecordMatrix(std::vector<TRecord>& records) {
  // Moves the strings out of the records and leaves them empty; the records are not used
  // afterwards.
  TStringMatrix grid(kTextCols, int(records.size()));
  for (int row = 0; row < int(records.size()); ++row)
    for (int col = 0; col < kTextCols; ++col) grid.SetCell(col, row, std::move(records[row][col]));
  return grid;
}

}  // namespace

TManFeature DefaultMenFeature() {
  return {Text("Качество Х"_cp),
          {"", Text("Замечательно показал себя"_cp), Text("Хорошо показал себя"_cp),
           Text("Средне показал себя"_cp), Text("Так себе..."_cp)}};
}

TManFeature DefaultWomenFeature() {
  return {Text("Качество Х"_cp),
          {"", Text("Замечательно показала себя"_cp), Text("Хорошо показала себя"_cp),
           Text("Средне показала себя"_cp), Text("Так себе..."_cp)}};
}

std::string DefaultGroupName() { return Text("Группа персонала Х"_cp); }

TQualitiesTable::TQualitiesTable() = default;

// Queries

std::string TQualitiesTable::GetText(int col, int row) const {
  // The row is checked against QualityCount, the men's row count; the women's grid has as many
  // rows because every change and every read keeps the two equal.
  if (col < 0 || col >= kTextCols || row < 0 || row >= QualityCount()) return {};
  return (Feminine ? women_ : men_).Cell(col, row);
}

std::string TQualitiesTable::GroupName(int col) const {
  if (col < 0 || col >= GroupCount()) return {};
  return groups_.Cell(col, 0);
}

bool TQualitiesTable::IsAssessed(int col, int row) {
  if (col < 0 || col >= GroupCount() || row < 0 || row >= QualityCount()) return false;
  // Row 0 of the group grid holds the names, so the flag of quality row sits one row lower.
  const std::string& flag = groups_.Cell(col, row + 1);
  if (flag == "Y") return true;
  // The stray value is repaired without Changed, so the repair alone neither marks the table
  // modified nor fires OnChange.
  if (flag != "N") groups_.SetCell(col, row + 1, "N");
  return false;
}

int TQualitiesTable::AssessedCount(int col) {
  // Counts through IsAssessed, so counting also repairs stray flags in the column; a column out of
  // range counts zero.
  int count = 0;
  for (int row = 0; row < QualityCount(); ++row)
    if (IsAssessed(col, row)) ++count;
  return count;
}

TCellPos TQualitiesTable::FindText(const std::string& text) const {
  // The search order is column by column from the last, each from the last
  // row up. The cells are walked row by row in memory order instead, which
  // keeps large tables cache-friendly, and the match earliest in that order
  // is kept: a later column wins, and in the same column the first row met.
  const std::string key = RusCompareKey(text);
  // The women's texts are searched only when the men's have no match, so a men's match always
  // wins.
  for (const TStringMatrix* grid : {&men_, &women_}) {
    TCellPos found;
    for (int row = grid->RowCount() - 1; row >= 0; --row)
      for (int col = grid->ColCount() - 1; col > found.Col; --col)
        if (KeyEquals(grid->Cell(col, row), key)) {
          // Example with five columns: a match at (1, 7) is kept, and rows above 7 are then
          // searched only in columns 2 to 4; a match at (3, 2) replaces it, and a match in column
          // 4 returns at once because no column can beat it.
          found = {col, row};
          if (col == grid->ColCount() - 1) return found;
          break;
        }
    if (found.Row >= 0) return found;
  }
  return {};
}

int TQualitiesTable::FindGroup(const std::string& name) const {
  const std::string key = RusCompareKey(name);
  // Walks from the last group, so among several groups with equal keys the highest index is given.
  for (int col = GroupCount() - 1; col >= 0; --col)
    if (KeyEquals(groups_.Cell(col, 0), key)) return col;
  return -1;
}

std::string TQualitiesTable::TableTitle() const {
  if (fileName_.empty()) return {};
  if (fileName_.native().find(kMainTableName) != std::string::npos)
    return Text("Главная таблица"_cp);
  return PathText(fileName_);
}

// Changes

void TQualitiesTable::Changed() {
  // Every change operation ends here; the read path clears modified_ and fires OnChange itself.
  modified_ = true;
  if (OnChange) OnChange();
}

namespace {

TNotice Duplicate(const std::string& text) {
  return ErrorNotice(Text("Запись уже присутствует: "_cp) + text, 13);
}

}  // namespace

void TQualitiesTable::WriteFeature(TStringMatrix& grid, int row, const TManFeature& feature) {
  grid.SetCell(0, row, feature.Name);
  // Grades[0] is never written; columns 1 to 4 take Grades[1] to Grades[4].
  for (int grade = 1; grade <= 4; ++grade) grid.SetCell(grade, row, feature.Grades[grade]);
}

void TQualitiesTable::SetAssessed(int col, int row, bool value) {
  if (col < 0 || col >= GroupCount() || row < 0 || row >= QualityCount()) return;
  const char* flag = value ? "Y" : "N";
  // Setting the flag it already has is no change, so nothing is marked and OnChange is not called.
  if (groups_.Cell(col, row + 1) == flag) return;
  groups_.SetCell(col, row + 1, flag);
  Changed();
}

TMaybeNotice TQualitiesTable::InsertGroup(int index, const std::string& name) {
  // An empty name or an index past the end is ignored without a notice; index GroupCount appends.
  if (name.empty() || index < 0 || index > GroupCount()) return std::nullopt;
  if (FindGroup(name) >= 0) return Duplicate(name);
  const bool append = index == GroupCount();
  // InsertCol moves the old column at index to index + 1, which the flag copy below reads.
  // Example: with groups A and B, inserting at 1 moves B to column 2, and the new column 1 copies
  // B's flags.
  groups_.InsertCol(index);
  // An inserted group starts with the flags of the group it is put before.
  for (int row = 1; row < groups_.RowCount(); ++row)
    groups_.SetCell(index, row, append ? std::string("N") : groups_.Cell(index + 1, row));
  groups_.SetCell(index, 0, name);
  Changed();
  return WarningNotice(
      Text("Добавлена группа должностей. Проверьте таблицу тестируемых качеств."_cp), 16);
}

TMaybeNotice TQualitiesTable::RenameGroup(int index, const std::string& name) {
  if (index < 0 || index >= GroupCount()) return std::nullopt;
  // Asked before writing, so a name equal by key to the group's own name gives same == index and
  // passes.
  const int same = FindGroup(name);
  if (same >= 0 && same != index) return Duplicate(name);
  groups_.SetCell(index, 0, name);
  // The same name in another spelling is no change worth saving.
  if (same != index) Changed();
  return std::nullopt;
}

TMaybeNotice TQualitiesTable::DeleteGroupQuestion(int index) const {
  if (index < 0 || index >= GroupCount()) return std::nullopt;
  return QuestionNotice(Text("Вы хотите удалить группу: "_cp) + GroupName(index), 4);
}

TMaybeNotice TQualitiesTable::DeleteGroup(int index) {
  if (index < 0 || index >= GroupCount()) return std::nullopt;
  // Tested after the range check, so a lone group at index 0 gets error 32 rather than nothing.
  if (GroupCount() < 2) return ErrorNotice(Text("Нельзя удалить ВСЕ группы должностей."_cp), 32);
  groups_.DeleteCol(index);
  Changed();
  return std::nullopt;
}

TMaybeNotice TQualitiesTable::InsertQuality(int index, const TManFeature& men,
                                            const TManFeature& women) {
  if (index < 0 || index > QualityCount()) return std::nullopt;
  // Each sex is checked from grade 4 down to 1, then its name; the first text found anywhere in
  // either grid is the one reported, and nothing is changed.
  for (const TManFeature* feature : {&men, &women}) {
    for (int grade = 4; grade >= 1; --grade)
      if (FindText(feature->Grades[grade]).Row >= 0) return Duplicate(feature->Grades[grade]);
    if (FindText(feature->Name).Row >= 0) return Duplicate(feature->Name);
  }
  const bool append = index == QualityCount();
  men_.InsertRow(index);
  WriteFeature(men_, index, men);
  women_.InsertRow(index);
  WriteFeature(women_, index, women);
  // An inserted quality starts with the flags of the quality it is put before.
  groups_.InsertRow(index + 1);
  for (int col = 0; col < GroupCount(); ++col)
    groups_.SetCell(col, index + 1, append ? std::string("N") : groups_.Cell(col, index + 2));
  Changed();
  return WarningNotice(Text("Набор качеств пополнен. Проверьте таблицу тестируемых качеств."_cp),
                       15);
}

TMaybeNotice TQualitiesTable::SetQuality(int index, const TManFeature& men,
                                         const TManFeature& women) {
  if (index < 0 || index >= QualityCount()) return std::nullopt;
  // Collects the ten texts: both names, then the men's grades, then the women's.
  std::vector<const std::string*> texts = {&men.Name, &women.Name};
  for (const TManFeature* feature : {&men, &women})
    for (int grade = 1; grade <= 4; ++grade) texts.push_back(&feature->Grades[grade]);
  for (const std::string* text : texts) {
    const int row = FindText(*text).Row;
    // A match in the quality's own row is its old text and is allowed, so a quality can be saved
    // with some texts unchanged.
    if (row >= 0 && row != index) return Duplicate(*text);
  }
  WriteFeature(men_, index, men);
  WriteFeature(women_, index, women);
  Changed();
  return std::nullopt;
}

TMaybeNotice TQualitiesTable::DeleteQualityQuestion(int index) const {
  if (index < 0 || index >= QualityCount()) return std::nullopt;
  // GetText follows Feminine, so the name appears in the wording currently shown.
  return QuestionNotice(Text("Вы хотите удалить качество: "_cp) + GetText(0, index), 5);
}

TMaybeNotice TQualitiesTable::DeleteQuality(int index) {
  if (index < 0 || index >= QualityCount()) return std::nullopt;
  if (QualityCount() < 2)
    return ErrorNotice(Text("Нельзя удалить ВСЕ личностные качества."_cp), 33);
  men_.DeleteRow(index);
  women_.DeleteRow(index);
  // Group row index + 1 holds this quality's flags, so deleting it keeps the three grids in step.
  groups_.DeleteRow(index + 1);
  Changed();
  return std::nullopt;
}

// Files

TReadOutcome TQualitiesTable::ReadFile(const std::filesystem::path& fileName) {
  std::string bytes;
  bool tooLarge = false;
  // tooLarge tells a size refusal apart from any other read failure; both leave the table
  // untouched.
  if (!ReadFileBytes(fileName, bytes, kMaxTableFileSize, &tooLarge)) {
    if (tooLarge)
      return {TReadFailure::TooLarge, FileTooLargeText(fileName, kMaxTableFileSize),
              kFileTooLargeContext};
    return {TReadFailure::NoAccess, Text("Нет доступа к файлу: "_cp) + PathText(fileName), 8};
  }
  // The stamp is taken here, after the bytes were read, so that SaveQuestions can compare against
  // it later.
  return ReadBytes(bytes, fileName, FileStampOf(fileName));
}

TReadOutcome TQualitiesTable::ReadBytes(std::string_view bytes,
                                        const std::filesystem::path& fileName) {
  // Bytes read elsewhere come with no file stamp, so on success stamp_ is left empty.
  return ReadBytes(bytes, fileName, std::nullopt);
}

TReadOutcome TQualitiesTable::ReadBytes(std::string_view bytes,
                                        const std::filesystem::path& fileName,
                                        const std::optional<TFileStamp>& stamp) {
  // Built before the try, so the catch handler can return it without building strings of its own.
  const TReadOutcome damaged{TReadFailure::Damaged,
                             Text("Файл разрушен или повреждён: "_cp) + PathText(fileName), 10};
  try {
    const TReadOutcome outcome = ReadInto(bytes, fileName, stamp);
    // Only a successful read clears modified_ and fires OnChange; a failed read leaves both as
    // they were.
    if (outcome.Ok()) {
      modified_ = false;
      if (OnChange) OnChange();
    }
    return outcome;
  } catch (const std::bad_alloc&) {
    // The working copies are dropped with the exception; the table in use is untouched.
    menWork_ = TStringMatrix(kTextCols, 1);
    womenWork_ = TStringMatrix(kTextCols, 1);
    groupWork_ = TStringMatrix(1, 2);
    return damaged;
  }
}

TReadOutcome TQualitiesTable::ReadInto(std::string_view bytes,
                                       const std::filesystem::path& fileName,
                                       const std::optional<TFileStamp>& stamp) {
  const std::string shownName = PathText(fileName);
  TLineReader in(bytes);
  std::string_view line1, line2;
  // The header and the men's title must be the first two lines exactly; otherwise the file is
  // reported as not a table file (9) rather than as damaged (10).
  if (!in.Next(line1) || line1 != kHeader || !in.Next(line2) || line2 != kMenTitle)
    return {TReadFailure::Damaged, Text("Файл не является файлом таблиц: "_cp) + shownName, 9};

  // The file goes into the working copies; the table in use changes only
  // once the whole file has been read.
  std::vector<TRecord> men, women;
  std::vector<std::string_view> groups, flags;
  auto damaged = [&] {
    return TReadOutcome{TReadFailure::Damaged, Text("Файл разрушен или повреждён: "_cp) + shownName,
                        10};
  };
  // Every quality needs both a men's and a women's record, so unequal counts mean damage.
  if (!ReadRecords(in, kWomenTitle, men) || !ReadRecords(in, kGroupsTitle, women) ||
      men.size() != women.size())
    return damaged();
  std::string_view line;
  for (;;) {
    if (!in.Next(line)) return damaged();
    if (line == kFlagsTitle) break;
    // A group name on the last line has no flags title after it.
    if (in.AtEnd()) return damaged();
    groups.push_back(line);
  }
  if (groups.empty()) return damaged();
  for (;;) {
    if (!in.Next(line)) return damaged();
    if (line == kEndLine) break;
    // A flag line needs one Y or N per group; characters past the group count are not checked and
    // are dropped.
    if (in.AtEnd() || line.size() < groups.size()) return damaged();
    for (size_t j = 0; j < groups.size(); ++j)
      if (line[j] != 'Y' && line[j] != 'N') return damaged();
    flags.push_back(line);
  }
  // One flag line is required per quality.
  if (flags.size() != men.size()) return damaged();

  menWork_ = RecordMatrix(men);
  womenWork_ = RecordMatrix(women);
  // The grid gets one row more than there are flag lines, for the names in row 0. Example: 3
  // groups and 2 qualities give a 3 by 3 grid.
  groupWork_ = TStringMatrix(int(groups.size()), int(flags.size()) + 1);
  for (int col = 0; col < int(groups.size()); ++col)
    groupWork_.SetCell(col, 0, std::string(groups[col]));
  for (int row = 0; row < int(flags.size()); ++row)
    for (int col = 0; col < int(groups.size()); ++col)
      groupWork_.SetCell(col, row + 1, std::string(1, flags[row][col]));

  fileName_ = fileName;
  stamp_ = stamp;
  // The working copies become the table; the old table goes with them.
  std::swap(men_, menWork_);
  std::swap(women_, womenWork_);
  std::swap(groups_, groupWork_);
  // After the swaps the working copies hold the old table; resetting them drops it.
  menWork_ = TStringMatrix(kTextCols, 1);
  womenWork_ = TStringMatrix(kTextCols, 1);
  groupWork_ = TStringMatrix(1, 2);
  return {};
}

std::string TQualitiesTable::TableText() const {
  std::string out;
  AppendLine(out, kHeader);
  AppendLine(out, kMenTitle);
  for (const TStringMatrix* grid : {&men_, &women_}) {
    // The women's title is written only between the two grids; the men's title was written above.
    if (grid == &women_) AppendLine(out, kWomenTitle);
    // Each record's name line is guarded against the title that ends its own section, which is
    // where ReadRecords looks for it; grade lines need no guard because the reader takes them
    // unconditionally.
    const std::string_view closingTitle = grid == &men_ ? kWomenTitle : kGroupsTitle;
    for (int row = 0; row < grid->RowCount(); ++row) {
      AppendLine(out, grid->Cell(0, row), closingTitle);
      for (int col = 1; col < kTextCols; ++col) AppendLine(out, grid->Cell(col, row));
    }
  }
  AppendLine(out, kGroupsTitle);
  // Group names are read until the flags title, so each one is guarded against it.
  for (int col = 0; col < GroupCount(); ++col) AppendLine(out, groups_.Cell(col, 0), kFlagsTitle);
  AppendLine(out, kFlagsTitle);
  std::string flags;
  for (int row = 0; row < QualityCount(); ++row) {
    flags.clear();
    for (int col = 0; col < GroupCount(); ++col)
      flags.push_back(groups_.Cell(col, row + 1) == "Y" ? 'Y' : 'N');
    AppendLine(out, flags);
  }
  AppendLine(out, kEndLine);
  return out;
}

TNotices TQualitiesTable::SaveQuestions(const std::filesystem::path& fileName) const {
  // Passes the last file and its stamp so OverwriteQuestions can compare them with the target.
  return OverwriteQuestions(fileName, fileName_, stamp_);
}

TMaybeNotice TQualitiesTable::SaveToFile(const std::filesystem::path& fileName,
                                         const std::filesystem::path& backupFolder) {
  // State changes only after the write succeeds; on failure the name, stamp and modified flag stay
  // as they were.
  if (TMaybeNotice failure = SaveUserFile(fileName, TableText(), backupFolder)) return failure;
  modified_ = false;
  fileName_ = fileName;
  // The stamp is taken again after writing, so the new file counts as the one last seen here.
  stamp_ = FileStampOf(fileName);
  return std::nullopt;
}

TMaybeNotice LoadMainTable(TQualitiesTable& table, const std::filesystem::path& mainTableFile) {
  const TReadOutcome outcome = table.ReadFile(mainTableFile);
  // fileName_ is set only by a successful read or save, so an empty title means the read failed
  // and the table is still the fresh one.
  if (table.TableTitle().empty()) {
    // A fresh table holds neither name: nothing to refuse.
    table.RenameGroup(0, DefaultGroupName());
    table.SetQuality(0, DefaultMenFeature(), DefaultWomenFeature());
  }
  // The read's notice is returned even when the fallback table was put in place.
  return outcome.Notice();
}

}  // namespace kadrotch
