/*
 * Saves user files through WriteFileAtomic, asking first about read-only files and turning write
 * results into messages, and builds the text of the too-large-file message.
 */
#include "shell/UserFile.h"

#include <string>

#include "russian/Cp1251.h"
#include "shell/FileUtil.h"
#include "shell/Messages.h"

namespace kadrotch {

bool SaveUserFile(const std::filesystem::path& file, std::string_view bytes, bool confirmReadOnly,
                  bool showErrors, bool* written) {
  // *written tells a declined save apart from a finished one, since both return true.
  if (written) *written = false;
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) {
    if (IsReadOnly(file) &&
        !AskQuestionIf(std::string("Файл предназначен только для чтения. Продолжать?"_cp), 12,
                       confirmReadOnly))
      return true;
    ClearAttributes(file);
  }
  switch (WriteFileAtomic(file, bytes)) {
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

std::string FileTooLargeText(const std::filesystem::path& file, std::uintmax_t limit) {
  // The limit is shown in whole megabytes rounded down: 52428800 shows as 50, and 1.5 MB as 1.
  return std::string("Файл слишком велик (больше "_cp) + std::to_string(limit >> 20) +
         std::string(" МБ): "_cp) + PathText(file);
}

}  // namespace kadrotch
