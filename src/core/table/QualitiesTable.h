// The qualities table: qualities (rows) with a name and four graded
// descriptions for men and for women, job groups (columns), and a flag per
// quality and job group telling whether the quality is assessed for it.
// Every change goes through an operation here: it refuses duplicates and
// returns what the user is to be told, marks the table modified and calls
// OnChange; the question before a deletion is the caller's to ask. Texts are
// Windows-1251 bytes.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "russian/Cp1251.h"
#include "shell/FileUtil.h"
#include "shell/Notice.h"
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
  // One nameless quality, one nameless group, not modified.
  TQualitiesTable();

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

  // Changes. Indices out of range do nothing. A name or text already in the
  // table refuses the change with "Запись уже присутствует: " and the text
  // (13); an added group or quality has its notice to check the flags (16, 15).
  void SetAssessed(int col, int row, bool value);
  TMaybeNotice InsertGroup(int index, const std::string& name);
  TMaybeNotice AddGroup(const std::string& name) { return InsertGroup(GroupCount(), name); }
  TMaybeNotice RenameGroup(int index, const std::string& name);
  // The question before DeleteGroup: "Вы хотите удалить группу: " and its
  // name (4); nothing for an index out of range.
  TMaybeNotice DeleteGroupQuestion(int index) const;
  // The last group is not deleted: "Нельзя удалить ВСЕ группы должностей." (32).
  TMaybeNotice DeleteGroup(int index);
  TMaybeNotice InsertQuality(int index, const TManFeature& men, const TManFeature& women);
  TMaybeNotice AddQuality(const TManFeature& men, const TManFeature& women) {
    return InsertQuality(QualityCount(), men, women);
  }
  TMaybeNotice SetQuality(int index, const TManFeature& men, const TManFeature& women);
  // The question before DeleteQuality: "Вы хотите удалить качество: " and
  // its name in the wording shown (5); nothing for an index out of range.
  TMaybeNotice DeleteQualityQuestion(int index) const;
  // The last quality is not deleted: "Нельзя удалить ВСЕ личностные качества." (33).
  TMaybeNotice DeleteQuality(int index);

  // Files. ReadFile: on failure the outcome says what was wrong and the table
  // is exactly as before. ReadBytes takes the file's bytes as they were read
  // elsewhere; fileName names them.
  TReadOutcome ReadFile(const std::filesystem::path& fileName);
  TReadOutcome ReadBytes(std::string_view bytes, const std::filesystem::path& fileName);
  // The questions to ask before SaveToFile, each to be answered yes: the
  // table's own file saved by someone else since it was read here (36), then
  // those of any user's file (OverwriteQuestions).
  TNotices SaveQuestions(const std::filesystem::path& fileName) const;
  // Nothing when written; otherwise the error, and the previous file is untouched.
  // backupFolder: as SaveUserFile takes it.
  TMaybeNotice SaveToFile(const std::filesystem::path& fileName,
                          const std::filesystem::path& backupFolder = {});

 private:
  void Changed();
  TReadOutcome ReadBytes(std::string_view bytes, const std::filesystem::path& fileName,
                         const std::optional<TFileStamp>& stamp);
  // The bytes into the working copies, then into the table once all were read.
  TReadOutcome ReadInto(std::string_view bytes, const std::filesystem::path& fileName,
                        const std::optional<TFileStamp>& stamp);
  void WriteFeature(TStringMatrix& grid, int row, const TManFeature& feature);
  std::string TableText() const;

  std::filesystem::path fileName_;
  // The file as it was read or last written here.
  std::optional<TFileStamp> stamp_;
  bool modified_ = false;
  TStringMatrix men_{5, 1}, women_{5, 1}, groups_{1, 2};
  TStringMatrix menWork_{5, 1}, womenWork_{5, 1}, groupWork_{1, 2};
};

// The main table at start: reads mainTableFile into the table; when no file
// could be read, makes the fallback table of one group and one quality,
// modified and without a file name. Gives the read failure, if any.
TMaybeNotice LoadMainTable(TQualitiesTable& table, const std::filesystem::path& mainTableFile);

}  // namespace kadrotch
