// Saving a file that belongs to the user (a table, a person file): the
// read-only question, the attributes cleared, the atomic write and the
// messages, the same for every such file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "shell/FileUtil.h"

namespace kadrotch {

// Asks "Файл предназначен только для чтения. Продолжать?" (12) before
// overwriting a read-only file when confirmReadOnly is set; on no nothing is
// written and the result is true. Otherwise clears the file's attributes and
// replaces it atomically. Failures are shown when showErrors is set: "Нет
// доступа к файлу: " (8) when no file can be made, "Невозможно записать в
// файл: " (11) when writing fails; the old file then stays as it was and the
// result is false. Written tells whether the file was written. Replacing a
// file of another user or one with other names asks "Файл принадлежит
// другому пользователю или имеет другие имена. Заменить его новым файлом?"
// (37) under the same switch.
bool SaveUserFile(const std::filesystem::path& file, std::string_view bytes, bool confirmReadOnly,
                  bool showErrors, bool* written = nullptr);

// Before a file read earlier (readFile, as readStamp) is written again: when
// someone else saved it since (another copy of the program, another user),
// asks "Файл изменён другой программой после того, как был прочитан.
// Перезаписать его?" (36). True when the save may go on.
bool MayOverwrite(const std::filesystem::path& file, const std::filesystem::path& readFile,
                  const std::optional<TFileStamp>& readStamp);

// Where a copy of a file's old content goes before it is written in place
// because its folder takes no new file; empty: no file is written in place.
extern std::filesystem::path InPlaceBackupFolder;

// Help topic of a file refused for its size.
constexpr int kFileTooLargeContext = 34;
// "Файл слишком велик (больше N МБ): " and the file: the message of a reader
// that refused a file larger than limit.
std::string FileTooLargeText(const std::filesystem::path& file, std::uintmax_t limit);

}  // namespace kadrotch
