// Settings files: single values read from and written to an INI file,
// named with its section at each use. Each call opens the file afresh;
// nothing is cached. Names of sections and keys compare without regard to letter case;
// values are Windows-1251 bytes and pass through unchanged.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kadrotch {

// Full path of the running executable (empty when the system cannot tell).
std::filesystem::path ExecutablePath();

// What a write does with a file that cannot be read as text lines (a NUL
// byte, UTF-16, far too large), whose settings read as their defaults.
enum class TUnreadableIni {
  // Left untouched, nothing written, nothing said: what is written without
  // the user asking (window placement) must not destroy it.
  Keep,
  // A setting the user changed: the file is copied to "<file>.unreadable"
  // first, then replaced by a file holding the new value.
  Replace,
};

// One section of one settings file.
class TIniSection {
 public:
  TIniSection(std::filesystem::path file, std::string section)
      : file_(std::move(file)), section_(std::move(section)) {}

  // The value of ident; defaultValue when the file, the section or the key is
  // missing or the value is not a number. "0x1F4", "0X1F4" and "$1F4" are
  // hexadecimal, anything else decimal with an optional sign; a value outside
  // the integer range counts as not a number.
  int ReadInt(const std::string& ident, int defaultValue) const;
  // The value of ident, whole; defaultValue when the file, the section or the
  // key is missing.
  std::string ReadStr(const std::string& ident, const std::string& defaultValue) const;

  // Write one value, creating the file and the section when missing and
  // keeping every other section and key. A failed write is reported through
  // the write error reporter; the caller is not told and the file stays as it
  // was.
  void WriteInt(const std::string& ident, int value,
                TUnreadableIni unreadable = TUnreadableIni::Replace) const;
  void WriteStr(const std::string& ident, const std::string& value,
                TUnreadableIni unreadable = TUnreadableIni::Replace) const;

  const std::filesystem::path& File() const { return file_; }
  const std::string& Section() const { return section_; }

 private:
  std::filesystem::path file_;
  std::string section_;
};

// One value of a settings file.
struct TIniValue {
  std::string Section;
  std::string Ident;
  std::string Value;
};

// Several values of one file in one atomic write, the rest of the file kept;
// nothing is written when the file holds every value already. A failed write
// is reported once through the write error reporter.
void WriteIniValues(const std::filesystem::path& file, const std::vector<TIniValue>& values,
                    TUnreadableIni unreadable);

// The number in an INI value as ReadIniInt reads it; nothing when it is none.
std::optional<int> ParseIniInt(std::string_view text);

// Shows the write error: text and caption in Windows-1251. The application
// installs the platform's message box; without one the text goes to stderr.
using TIniWriteErrorReporter =
    std::function<void(const std::string& text, const std::string& caption)>;
// Installs the reporter used from now on (an empty one restores stderr);
// returns the previous one.
TIniWriteErrorReporter SetIniWriteErrorReporter(TIniWriteErrorReporter reporter);

}  // namespace kadrotch
