// The season file (*.att): one attestation season as Windows-1251 text lines,
// CR LF written, CR LF or LF read. A header naming the program and the kind
// of file, a format version, then every value on a line of its own as
// "key=value" in a fixed order, counted lists of commission members and
// employees, and an end line. A key is checked where it stands, so a line
// lost, moved or changed is found; dates are «dd/mm/yyyy» or empty.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "russian/Cp1251.h"
#include "season/Season.h"
#include "shell/FileUtil.h"
#include "shell/ReadOutcome.h"

namespace kadrotch {

inline constexpr std::string_view SeasonFileHeader =
    "Кадромер: файл аттестации. Создан приложением \"KADROTCH.EXE\""_cp;
inline constexpr std::string_view SeasonFileExtension = ".att";
// Version 1 had no periods, attendance or results order, and its
// assessment paths were UTF-8; it is still read.
inline constexpr int SeasonFileVersion = 2;

// Far beyond the largest department's season.
constexpr std::uintmax_t kMaxSeasonFileSize = 16u << 20;

// The file's bytes. A line break inside a text is stored as a blank: the
// format has no escape.
std::string SeasonFileText(const TSeason& season);

// Replaces the file with the season atomically; on failure the old file
// stays as it was.
TWriteResult WriteSeasonFile(const std::filesystem::path& file, const TSeason& season);

// Reads the bytes of a file; out is changed only on success. file is used in
// the messages only.
TReadOutcome ReadSeasonBytes(std::string_view bytes, const std::filesystem::path& file,
                             TSeason& out);

// Reads the file; out is changed only on success.
TReadOutcome ReadSeasonFile(const std::filesystem::path& file, TSeason& out);

}  // namespace kadrotch
