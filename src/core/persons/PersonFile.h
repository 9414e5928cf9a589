// The person file (*.man): one person's data as the entry dialog holds them,
// 16 lines of Windows-1251 text.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "russian/Cp1251.h"
#include "shell/Notice.h"
#include "shell/ReadOutcome.h"

namespace kadrotch {

inline constexpr std::string_view PersonFileHeader =
    "Кадромер: файл сведений о сотрудниках. Создан приложением \"KADROTCH.EXE\""_cp;
inline constexpr std::string_view PersonFileEnd = "=== КОНЕЦ ФАЙЛА ==="_cp;

// The twelve texts in file order (lines 4 to 15), named after the dialog's fields.
enum TPersonText {
  ptSurname,             // IEdit1
  ptFirstName,           // IEdit2
  ptPatronymic,          // IEdit3
  ptSurnameAcc,          // WEdit1
  ptFirstNameAcc,        // WEdit2
  ptPatronymicAcc,       // WEdit3
  ptDepartmentCode,      // CodeEdit
  ptPersonnelNumber,     // TNEdit
  ptReportName,          // WEdit0
  ptPosition,            // IEdit4
  ptDepartmentName,      // PlaceEdit
  ptPositionAccusative,  // WEdit4
  PersonTextCount
};

struct TPersonFileData {
  std::int32_t JobGroup = 0;
  std::int32_t Sex = 0;
  std::array<std::string, PersonTextCount> Texts;
  bool operator==(const TPersonFileData&) const = default;
};

// The file's bytes: texts without trailing blanks, CR LF line ends.
std::string PersonFileText(const TPersonFileData& data);

// Writes the file (the questions before it are OverwriteQuestions). Nothing
// when written, else the error.
TMaybeNotice SavePersonFile(const std::filesystem::path& file, const TPersonFileData& data,
                            const std::filesystem::path& backupFolder = {});

// Read the file, or its bytes read elsewhere (file names them): out is set
// only when read; the outcome says what was wrong, nothing is shown.
TReadOutcome ReadPersonFile(const std::filesystem::path& file, TPersonFileData& out);
TReadOutcome ReadPersonBytes(std::string_view bytes, const std::filesystem::path& file,
                             TPersonFileData& out);

}  // namespace kadrotch
