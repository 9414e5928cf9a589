// The qualities table: qualities (rows) with a name and four graded
// descriptions for men and for women, job groups (columns), and a flag per
// quality and job group telling whether the quality is assessed for it.
// Every change goes through an operation here: it refuses duplicates, asks
// before deleting, reports through the message seam, marks the table
// modified and calls OnChange. Texts are Windows-1251 bytes.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "russian/Cp1251.h"
#include "shell/FileUtil.h"
#include "shell/ReadOutcome.h"
#include "table/StringMatrix.h"

namespace kadrotch {

// The first line of a table file (*.kdr).
inline constexpr std::string_view TableFileHeader =
    "Кадромер: таблица качеств. Создан приложением \"KADROTCH.EXE\""_cp;

// The texts of one quality for one sex. Grades[1]..Grades[4] are the
// descriptions of grades 1 ("Отлично") to 4 ("Плохо"); Grades[0] is unused
// and ignored, so the grade number is the index.
struct TManFeature {
  std::string Name;
  std::array<std::string, 5> Grades;
};

// A cell of the men's or women's matrix: column 0 the name, 1..4 the grades.
struct TCellPos {
  int Col = -1;
  int Row = -1;
  bool operator==(const TCellPos&) const = default;
};

// The fallback quality used when the main table cannot be read.
TManFeature DefaultMenFeature();
TManFeature DefaultWomenFeature();
// "Группа персонала Х", the fallback job group.
std::string DefaultGroupName();

class TQualitiesTable {
 public:
  // One nameless quality, one nameless group, not modified, switches on.
  TQualitiesTable();

  // Switches: each message of the table is shown only while its switch is on;
  // a question whose switch is off counts as yes.
  bool ConfirmDeletes = true;   // ask before deleting a quality or a group
  bool ShowErrors = true;       // file errors and refused deletions
  bool ShowDuplicates = true;   // "Запись уже присутствует: ..."
  bool ShowNotices = true;      // the notice after a quality or a group was added
  bool ConfirmReadOnly = true;  // ask before overwriting a read-only file

  // GetText reads the women's texts instead of the men's.
  bool Feminine = false;

  // Called after every change and after a successful load, never after a save.
  std::function<void()> OnChange;

  // Changed since last read or written.
  bool Modified() const { return modified_; }
  // The table file last read or written successfully; empty until then.
  const std::filesystem::path& FileName() const { return fileName_; }

  // MenGrid/WomenGrid: 5 columns, row i is quality i (column 0 name, 1..4 the
  // grades). GroupGrid: column j is group j, row 0 its name, row i + 1 the
  // flag ("Y" or "N") of quality i.
  const TStringMatrix& MenGrid() const { return men_; }
  const TStringMatrix& WomenGrid() const { return women_; }
  const TStringMatrix& GroupGrid() const { return groups_; }
  // Working copies, used only while a file is read; fresh (one empty row) otherwise.
  const TStringMatrix& MenWork() const { return menWork_; }
  const TStringMatrix& WomenWork() const { return womenWork_; }
  const TStringMatrix& GroupWork() const { return groupWork_; }

  // Queries: no messages, no notification.
  int QualityCount() const { return men_.RowCount(); }
  int GroupCount() const { return groups_.ColCount(); }
  // Cell of the women's texts when Feminine, else of the men's; empty outside.
  std::string GetText(int col, int row) const;
  std::string QualityName(int row) const { return GetText(0, row); }
  std::string GroupName(int col) const;
  // A flag cell that is neither "Y" nor "N" is set to "N" on the way.
  bool IsAssessed(int col, int row);
  int AssessedCount(int col);
  // The cell with the same comparison key, searching the men's texts from the
  // last column and row backwards, then the women's; (-1, -1) when none.
  TCellPos FindText(const std::string& text) const;
  // The last group with the same comparison key, or -1.
  int FindGroup(const std::string& name) const;
  // "Главная таблица" for the main table file, otherwise the file path;
  // empty while no file has been read or written.
  std::string TableTitle() const;

  // Changes. Indices out of range do nothing.
  void SetAssessed(int col, int row, bool value);
  void InsertGroup(int index, const std::string& name);
  void AddGroup(const std::string& name) { InsertGroup(GroupCount(), name); }
  void RenameGroup(int index, const std::string& name);
  void DeleteGroup(int index);
  void InsertQuality(int index, const TManFeature& men, const TManFeature& women);
  void AddQuality(const TManFeature& men, const TManFeature& women) {
    InsertQuality(QualityCount(), men, women);
  }
  void SetQuality(int index, const TManFeature& men, const TManFeature& women);
  void DeleteQuality(int index);

  // Files. SaveToFile asks "Файл изменён другой программой после того, как
  // был прочитан. Перезаписать его?" (36) before overwriting the table's own
  // file when someone else saved it since; on no nothing is written.
  // LoadFromFile: true on success; on failure the message was shown
  // and the table is exactly as before. ReadTable ignores the result.
  // SaveToFile: false when the file cannot be created or written (the
  // previous file is then untouched); true otherwise, also when the user
  // declined to overwrite a read-only file.
  bool LoadFromFile(const std::filesystem::path& fileName);
  // The same without a message: the outcome says what was wrong. ReadBytes
  // takes the file's bytes as they were read elsewhere; fileName names them.
  TReadOutcome ReadFile(const std::filesystem::path& fileName);
  TReadOutcome ReadBytes(std::string_view bytes, const std::filesystem::path& fileName);
  void ReadTable(const std::filesystem::path& fileName) { LoadFromFile(fileName); }
  bool SaveToFile(const std::filesystem::path& fileName);

 private:
  void Changed();
  TReadOutcome ReadBytes(std::string_view bytes, const std::filesystem::path& fileName,
                         const std::optional<TFileStamp>& stamp);
  // The bytes into the working copies, then into the table once all were read.
  TReadOutcome ReadInto(std::string_view bytes, const std::filesystem::path& fileName,
                        const std::optional<TFileStamp>& stamp);
  void ReportError(const std::string& text, int helpContext) const;
  void ReportDuplicate(const std::string& text) const;
  void WriteFeature(TStringMatrix& grid, int row, const TManFeature& feature);
  std::string TableText() const;

  std::filesystem::path fileName_;
  // The file as it was read or last written here.
  std::optional<TFileStamp> stamp_;
  bool modified_ = false;
  TStringMatrix men_{5, 1}, women_{5, 1}, groups_{1, 2};
  TStringMatrix menWork_{5, 1}, womenWork_{5, 1}, groupWork_{1, 2};
};

// The main table at start: reads mainTableFile into the table (a failure is
// reported by the table); when no file could be read, makes the fallback
// table of one group and one quality, modified and without a file name.
void LoadMainTable(TQualitiesTable& table, const std::filesystem::path& mainTableFile);

}  // namespace kadrotch
