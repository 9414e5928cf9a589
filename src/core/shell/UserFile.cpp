/*
 * Builds the questions to ask before a user's file is overwritten, and performs the save, turning
 * each write result into the error notice a window shows. OverwriteQuestions is for before the
 * write and SaveUserFile for after every question was answered yes; neither calls the other.
 * SaveUserFile tries an atomic replace first and, when the folder takes no new file, writes in
 * place only after a backup copy has succeeded.
 */
#include "shell/UserFile.h"

#include <string>

#include "russian/Cp1251.h"
#include "shell/FileUtil.h"

namespace kadrotch {

TNotices OverwriteQuestions(const std::filesystem::path& file,
                            const std::filesystem::path& readFile,
                            const std::optional<TFileStamp>& readStamp) {
  TNotices questions;
  std::error_code ec;
  // A file that does not exist, or whose existence cannot be checked because ec takes the error,
  // gets no questions, so the empty list means write at once.
  if (!std::filesystem::exists(file, ec)) return questions;
  // Writing now would silently drop the other one's change.
  if (!readFile.empty() && readStamp && std::filesystem::equivalent(file, readFile, ec) &&
      FileStampOf(file) != readStamp)
    questions.push_back(
        QuestionNotice(std::string("Файл изменён другой программой после того, как был прочитан. "
                                   "Перезаписать его?"_cp),
                       36));
  // The checks are independent, so one file can yield all three questions, always in this order.
  if (IsReadOnly(file))
    questions.push_back(
        QuestionNotice(std::string("Файл предназначен только для чтения. Продолжать?"_cp), 12));
  if (ReplacingChangesMore(file))
    questions.push_back(
        QuestionNotice(std::string("Файл принадлежит другому пользователю или имеет другие имена. "
                                   "Заменить его новым файлом?"_cp),
                       37));
  return questions;
}

TMaybeNotice SaveUserFile(const std::filesystem::path& file, std::string_view bytes,
                          const std::filesystem::path& backupFolder) {
  std::error_code ec;
  // Attributes are cleared only when the file already exists, since a new file has none.
  if (std::filesystem::exists(file, ec)) ClearAttributes(file);
  TWriteResult result = WriteFileAtomic(file, bytes);
  std::string old;
  // The folder takes no new file (a read-only shared folder) but the file
  // itself may be writable: written in place, a copy of the old content
  // kept first where the user's data are.
  if (result == TWriteResult::CannotCreate && !backupFolder.empty() &&
      std::filesystem::is_regular_file(file, ec) && ReadFileBytes(file, old) &&
      WriteFileAtomic(backupFolder / (file.filename().string() + ".backup"), old) ==
          TWriteResult::Ok)
    result = WriteFileInPlace(file, bytes, old);
  // Each fallback step must succeed in turn: a regular file, its bytes read, and the backup
  // written. Otherwise CannotCreate stands and is reported below; when the in-place write runs,
  // its own result is what gets reported.
  switch (result) {
    case TWriteResult::Ok:
      return std::nullopt;
    case TWriteResult::CannotCreate:
      return ErrorNotice(std::string("Нет доступа к файлу: "_cp) + PathText(file), 8);
    case TWriteResult::WriteFailed:
      return ErrorNotice(std::string("Невозможно записать в файл: "_cp) + PathText(file), 11);
  }
  // Only a result outside the listed cases gets here.
  return std::nullopt;
}

// limit >> 20 gives whole mebibytes, rounded down: a limit of 20971520 shows as 20, and 1048575
// shows as 0.
std::string FileTooLargeText(const std::filesystem::path& file, std::uintmax_t limit) {
  return std::string("Файл слишком велик (больше "_cp) + std::to_string(limit >> 20) +
         std::string(" МБ): "_cp) + PathText(file);
}

}  // namespace kadrotch
