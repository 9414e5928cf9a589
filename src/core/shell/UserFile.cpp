#include "shell/UserFile.h"

#include <string>

#include "russian/Cp1251.h"
#include "shell/FileUtil.h"
#include "shell/Messages.h"

namespace kadrotch {

std::filesystem::path InPlaceBackupFolder;

bool SaveUserFile(const std::filesystem::path& file, std::string_view bytes, bool confirmReadOnly,
                  bool showErrors, bool* written) {
  if (written) *written = false;
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) {
    if (IsReadOnly(file) &&
        !AskQuestionIf(std::string("Файл предназначен только для чтения. Продолжать?"_cp), 12,
                       confirmReadOnly))
      return true;
    if (ReplacingChangesMore(file) &&
        !AskQuestionIf(std::string("Файл принадлежит другому пользователю или имеет другие имена. "
                                   "Заменить его новым файлом?"_cp),
                       37, confirmReadOnly))
      return true;
    ClearAttributes(file);
  }
  TWriteResult result = WriteFileAtomic(file, bytes);
  std::string old;
  // The folder takes no new file (a read-only shared folder) but the file
  // itself may be writable: written in place, a copy of the old content
  // kept first where the user's data are.
  if (result == TWriteResult::CannotCreate && !InPlaceBackupFolder.empty() &&
      std::filesystem::is_regular_file(file, ec) && ReadFileBytes(file, old) &&
      WriteFileAtomic(InPlaceBackupFolder / (file.filename().string() + ".backup"), old) ==
          TWriteResult::Ok)
    result = WriteFileInPlace(file, bytes, old);
  switch (result) {
    case TWriteResult::Ok:
      if (written) *written = true;
      return true;
    case TWriteResult::CannotCreate:
      ShowErrorIf(std::string("Нет доступа к файлу: "_cp) + PathText(file), 8, showErrors);
      return false;
    case TWriteResult::WriteFailed:
      ShowErrorIf(std::string("Невозможно записать в файл: "_cp) + PathText(file), 11, showErrors);
      return false;
  }
  return false;
}

bool MayOverwrite(const std::filesystem::path& file, const std::filesystem::path& readFile,
                  const std::optional<TFileStamp>& readStamp) {
  std::error_code ec;
  if (readFile.empty() || !readStamp || !std::filesystem::equivalent(file, readFile, ec) ||
      FileStampOf(file) == readStamp)
    return true;
  return AskQuestion(std::string("Файл изменён другой программой после того, как был прочитан. "
                                 "Перезаписать его?"_cp),
                     36);
}

std::string FileTooLargeText(const std::filesystem::path& file, std::uintmax_t limit) {
  return std::string("Файл слишком велик (больше "_cp) + std::to_string(limit >> 20) +
         std::string(" МБ): "_cp) + PathText(file);
}

}  // namespace kadrotch
