#include "shell/IniFile.h"

// Byte mode: values are Windows-1251 and must not be converted. The
// packaged header keeps its member definitions behind SI_IMPLEMENTATION;
// this is the one unit that uses it.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <cstdint>
#include <cstdio>
#include <system_error>

#include "russian/Cp1251.h"
#include "shell/FileUtil.h"

namespace kadrotch {

namespace fs = std::filesystem;

std::filesystem::path ExecutablePath() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe;
}

namespace {

void ReportToStderr(const std::string& text, const std::string& caption) {
  std::fprintf(stderr, "kadrotch: %s: %s\n", caption.c_str(), text.c_str());
}

TIniWriteErrorReporter gReporter;

constexpr std::string_view kCannotWrite = "Невозможно записать в файл '"_cp;
constexpr std::string_view kErrorCaption = "Ошибка"_cp;

void ReportIniWriteError(const fs::path& file) {
  std::string text = std::string(kCannotWrite) + PathText(file) + "'.";
  std::string caption(kErrorCaption);
  if (gReporter)
    gReporter(text, caption);
  else
    ReportToStderr(text, caption);
}

// A fresh file object in the mode every routine uses: names without regard
// to letter case (ASCII, as the names are), one value per key, "key=value".
class TIniFile {
 public:
  TIniFile() {
    ini_.SetUnicode(false);
    ini_.SetMultiKey(false);
    ini_.SetMultiLine(false);
    ini_.SetSpaces(false);
  }
  // False when the bytes cannot be parsed (out of memory).
  bool Load(const std::string& bytes) { return ini_.LoadData(bytes) >= 0; }
  CSimpleIniA* operator->() { return &ini_; }

 private:
  CSimpleIniA ini_;
};

// Unusable: no file can be read or written there (a folder, no access).
// NotText: a file, but not one of text lines (a NUL byte, UTF-16, far too
// large): the parser would stop at the first NUL and lose the rest.
enum class TLoad { Missing, Loaded, Unusable, NotText };

// UTF-16 and UTF-32 files hold NUL bytes in every line's brackets, "=" and
// line ends, so a NUL anywhere tells them too.
bool LooksLikeText(std::string_view bytes) { return bytes.find('\0') == std::string_view::npos; }

// Only a regular file is read: a device or a pipe in its place could block
// or never end.
TLoad LoadIniFile(const fs::path& file, TIniFile& ini) {
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  if (!fs::exists(status))
    return !ec || ec == std::errc::no_such_file_or_directory ? TLoad::Missing : TLoad::Unusable;
  std::string bytes;
  bool tooLarge = false;
  if (!fs::is_regular_file(status)) return TLoad::Unusable;
  if (!ReadFileBytes(file, bytes, kMaxIniFileSize, &tooLarge))
    return tooLarge ? TLoad::NotText : TLoad::Unusable;
  if (!LooksLikeText(bytes)) return TLoad::NotText;
  if (!ini.Load(bytes)) return TLoad::Unusable;
  return TLoad::Loaded;
}

// The first free name "<file>.unreadable", "<file>.unreadable2", ...
fs::path BackupName(const fs::path& file) {
  std::error_code ec;
  fs::path backup = file;
  backup += ".unreadable";
  for (int n = 2; fs::exists(fs::symlink_status(backup, ec)) && n < 1000; ++n) {
    backup = file;
    backup += ".unreadable" + std::to_string(n);
  }
  return backup;
}

// A copy of the unreadable file beside it, made before the file is replaced.
bool BackUp(const fs::path& file) {
  std::string bytes;
  return ReadFileBytes(file, bytes) && WriteFileAtomic(BackupName(file), bytes) == TWriteResult::Ok;
}

// The value as stored, or nothing when the file, section or key is missing.
std::optional<std::string> ReadValue(const fs::path& file, const std::string& section,
                                     const std::string& ident) {
  try {
    TIniFile ini;
    if (LoadIniFile(file, ini) != TLoad::Loaded) return std::nullopt;
    const char* value = ini->GetValue(section.c_str(), ident.c_str(), nullptr);
    if (!value) return std::nullopt;
    return std::string(value);
  } catch (...) {
    return std::nullopt;
  }
}

// Line ends as CR LF, and at most one empty line between sections (the
// writer puts two there).
std::string WithCrLf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  auto lineEnd = [&out] {
    if (!out.ends_with("\r\n\r\n")) out += "\r\n";
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lineEnd();
    } else if (c == '\n') {
      lineEnd();
    } else {
      out += c;
    }
  }
  return out;
}

// A line break inside a value would end the line and turn the rest into
// keys of its own, so each one becomes a blank.
std::string OneLine(std::string value) {
  for (char& c : value)
    if (c == '\r' || c == '\n') c = ' ';
  return value;
}

enum class TWritten { Yes, No, Skipped };

TWritten WriteValuesTo(const fs::path& file, const std::vector<TIniValue>& values,
                       TUnreadableIni unreadable, bool skipUnchanged) {
  TIniFile ini;
  // A read-only file refuses the write like any other failure, found from
  // the permission bits since a root process could write anyway.
  if (IsReadOnly(file)) return TWritten::No;
  const TLoad load = LoadIniFile(file, ini);
  switch (load) {
    case TLoad::Unusable:
      return TWritten::No;
    case TLoad::NotText:
      if (unreadable == TUnreadableIni::Keep) return TWritten::Skipped;
      if (!BackUp(file)) return TWritten::No;
      break;
    case TLoad::Missing:
    case TLoad::Loaded:
      break;
  }
  bool changed = load != TLoad::Loaded;
  for (const TIniValue& v : values) {
    const std::string line = OneLine(v.Value);
    const char* stored = ini->GetValue(v.Section.c_str(), v.Ident.c_str(), nullptr);
    if (!stored || line != stored) changed = true;
    if (ini->SetValue(v.Section.c_str(), v.Ident.c_str(), line.c_str()) < 0) return TWritten::No;
  }
  if (skipUnchanged && !changed) return TWritten::Skipped;
  std::string text;
  // A byte order mark the file began with is written back; none is added.
  if (ini->Save(text, true) < 0) return TWritten::No;
  std::string out = WithCrLf(text);
  // A first key that begins with the bytes of a UTF-8 signature would lose
  // them when read back; an empty line first keeps them part of the key.
  if (!ini->IsUnicode() && out.starts_with("\xEF\xBB\xBF")) out.insert(0, "\r\n");
  // Written beside and renamed over, so a failed write leaves the old file.
  return WriteFileAtomic(file, out) == TWriteResult::Ok ? TWritten::Yes : TWritten::No;
}

void WriteValues(const fs::path& file, const std::vector<TIniValue>& values,
                 TUnreadableIni unreadable, bool skipUnchanged) {
  TWritten written = TWritten::No;
  try {
    written = WriteValuesTo(file, values, unreadable, skipUnchanged);
  } catch (...) {
    written = TWritten::No;
  }
  if (written == TWritten::No) ReportIniWriteError(file);
}

void WriteValue(const fs::path& file, const std::string& section, const std::string& ident,
                const std::string& value, TUnreadableIni unreadable) {
  WriteValues(file, {{section, ident, value}}, unreadable, false);
}

}  // namespace

std::optional<int> ParseIniInt(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    i = 2;
  } else {
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i < text.size() && text[i] == '$') {
      base = 16;
      ++i;
    }
  }
  if (i == text.size()) return std::nullopt;
  const std::int64_t limit = negative ? std::int64_t(1) << 31 : (std::int64_t(1) << 31) - 1;
  std::int64_t value = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      return std::nullopt;
    value = value * base + digit;
    if (value > limit) return std::nullopt;
  }
  return static_cast<int>(negative ? -value : value);
}

int TIniSection::ReadInt(const std::string& ident, int defaultValue) const {
  std::optional<std::string> value = ReadValue(file_, section_, ident);
  if (!value) return defaultValue;
  return ParseIniInt(*value).value_or(defaultValue);
}

std::string TIniSection::ReadStr(const std::string& ident, const std::string& defaultValue) const {
  std::optional<std::string> value = ReadValue(file_, section_, ident);
  if (!value) return defaultValue;
  return *value;
}

void TIniSection::WriteInt(const std::string& ident, int value, TUnreadableIni unreadable) const {
  WriteValue(file_, section_, ident, std::to_string(value), unreadable);
}

void TIniSection::WriteStr(const std::string& ident, const std::string& value,
                           TUnreadableIni unreadable) const {
  WriteValue(file_, section_, ident, value, unreadable);
}

void WriteIniValues(const fs::path& file, const std::vector<TIniValue>& values,
                    TUnreadableIni unreadable) {
  if (!values.empty()) WriteValues(file, values, unreadable, true);
}

TIniWriteErrorReporter SetIniWriteErrorReporter(TIniWriteErrorReporter reporter) {
  TIniWriteErrorReporter previous = std::move(gReporter);
  gReporter = std::move(reporter);
  return previous;
}

}  // namespace kadrotch
