// Saving a file that belongs to the user (a table, a person file): the
// questions before it, the attributes cleared, the atomic write and its
// failures, the same for every such file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "shell/FileUtil.h"
#include "shell/Notice.h"

namespace kadrotch {

// The questions to put before file is written, each to be answered yes, in
// this order: when it was read earlier (readFile, as readStamp) and someone
// else saved it since (another copy of the program, another user), "Файл
// изменён другой программой после того, как был прочитан. Перезаписать его?"
// (36); when it is read-only, "Файл предназначен только для чтения.
// Продолжать?" (12); when replacing it changes more than its content (a file
// of another user or one with other names), "Файл принадлежит другому
// пользователю или имеет другие имена. Заменить его новым файлом?" (37).
TNotices OverwriteQuestions(const std::filesystem::path& file,
                            const std::filesystem::path& readFile = {},
                            const std::optional<TFileStamp>& readStamp = std::nullopt);

// Clears the file's attributes and replaces it atomically. Nothing when
// written; otherwise the error, "Нет доступа к файлу: " (8) when no file can
// be made, "Невозможно записать в файл: " (11) when writing fails; the old
// file then stays as it was. backupFolder: where a copy of the file's old
// content goes before it is written in place because its folder takes no new
// file; empty: no file is written in place.
TMaybeNotice SaveUserFile(const std::filesystem::path& file, std::string_view bytes,
                          const std::filesystem::path& backupFolder = {});

// Help topic of a file refused for its size.
constexpr int kFileTooLargeContext = 34;
// "Файл слишком велик (больше N МБ): " and the file: the message of a reader
// that refused a file larger than limit.
std::string FileTooLargeText(const std::filesystem::path& file, std::uintmax_t limit);

}  // namespace kadrotch
