// The assessment file (*.ocn): one merit sheet's whole state as Windows-1251
// text lines, CR LF, in the house style of the table and person files: a
// header naming the program and the kind of file, titled sections of a fixed
// number of lines, an end line. Every text is stored as it was, so a saved
// assessment reads back the same whatever became of the table since.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "meritsheet/Assessment.h"
#include "russian/Cp1251.h"
#include "shell/Notice.h"
#include "shell/ReadOutcome.h"

namespace kadrotch {

inline constexpr std::string_view AssessmentFileHeader =
    "Кадромер: файл оценки сотрудника. Создан приложением \"KADROTCH.EXE\""_cp;
inline constexpr std::string_view AssessmentFileExtension = ".ocn";

// Far beyond a sheet of every quality of the largest table.
constexpr std::uintmax_t kMaxAssessmentFileSize = 16u << 20;

// The file's bytes. A line break inside a text is stored as a blank: the
// format has no escape.
std::string AssessmentFileText(const TAssessment& a);

// Writes the file through the one save of user files (atomic replace; the
// questions before it are OverwriteQuestions). Nothing when written, else the error.
TMaybeNotice SaveAssessmentFile(const std::filesystem::path& file, const TAssessment& a,
                                const std::filesystem::path& backupFolder = {});

// Reads the bytes of a file; out is changed only on success. file is used in
// the messages only.
TReadOutcome ReadAssessmentBytes(std::string_view bytes, const std::filesystem::path& file,
                                 TAssessment& out);

// The file a new assessment of the employee is offered under in folder: the
// short name (Windows-1251) in the letters of the file system, without
// characters a file name cannot hold and without trailing full stops, then
// " (2)", " (3)" ... while a file of that name exists; "оценка" when the
// short name leaves nothing.
std::filesystem::path ProposedAssessmentFile(const std::filesystem::path& folder,
                                             const std::string& shortName);

// Reads the file; out is changed only on success.
TReadOutcome ReadAssessmentFile(const std::filesystem::path& file, TAssessment& out);

// What reading many files one after another keeps between them so that the
// next takes little new memory: the last file's bytes, and an assessment no
// longer needed, whose strings the next file is read over.
struct TAssessmentReadSpace {
  std::string Bytes;
  TAssessment Spare;
};
// Reads the file as ReadAssessmentFile does, through space; on success out's
// previous assessment becomes space's spare.
TReadOutcome ReadNextAssessmentFile(const std::filesystem::path& file, TAssessment& out,
                                    TAssessmentReadSpace& space);

}  // namespace kadrotch
