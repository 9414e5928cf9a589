/*
 * Holds the shared helpers for the tests: a log that keeps returned notices as boxes, a uniquely
 * named temporary folder removed with everything in it, byte file reading and writing, and
 * conversions between UTF-8 test text and Windows-1251 bytes. It also turns RTF escapes back into
 * bytes for comparing against expectations.
 */
#include "support/TestSupport.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "russian/Cp1251.h"

namespace kadrotch::test {

TRunState& TestRun() {
  // A single instance serves the whole test process and is created on first use.
  static TRunState run;
  return run;
}

bool TNoticeLog::Done(const TMaybeNotice& notice) {
  // An empty notice records nothing and reports success.
  if (!notice) return true;
  boxes.push_back({notice->Kind, notice->Text, notice->HelpContext});
  return false;
}

void TNoticeLog::Record(const TNotices& notices) {
  // Done's result is ignored here, and empty notices are skipped.
  for (const TNotice& notice : notices) Done(notice);
}

TTempDir::TTempDir() {
  std::random_device rd;
  auto base = std::filesystem::temp_directory_path();
  // A random suffix is retried until create_directory reports a new folder, so an existing one is
  // never reused.
  for (;;) {
    path_ = base / ("kadrotch-test-" + std::to_string(rd()));
    if (std::filesystem::create_directory(path_)) break;
  }
}

TTempDir::~TTempDir() {
  std::error_code ec;
  // Read-only entries are ours to remove.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  // Both calls take an error_code so that the destructor never throws.
  std::filesystem::remove_all(path_, ec);
}

std::filesystem::path SourceDir() {
  const char* source = std::getenv("KADROTCH_SOURCE_DIR");
  // Without the variable, the path is relative to this source file, two levels up.
  return source ? std::filesystem::path(source)
                : std::filesystem::path(__FILE__).parent_path() / ".." / "..";
}

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
  // A failed open or write throws instead of leaving a test to read a missing file.
  if (!out) throw std::runtime_error("cannot write test file " + file.string());
}

std::string W(const std::string& utf8) {
  std::string out;
  // Decodes one UTF-8 sequence per step. For example, the bytes D0 94 give c = 0x10, then (0x10 <<
  // 6) | 0x14 = 0x414.
  for (size_t i = 0; i < utf8.size();) {
    unsigned char b = static_cast<unsigned char>(utf8[i]);
    char32_t c;
    size_t n;
    if (b < 0x80) {
      c = b;
      n = 1;
    } else if ((b & 0xE0) == 0xC0) {
      c = b & 0x1F;
      n = 2;
    } else if ((b & 0xF0) == 0xE0) {
      c = b & 0x0F;
      n = 3;
    } else {
      c = b & 0x07;
      n = 4;
    }
    // A sequence cut short at the end of the string is decoded from the bytes present, and i then
    // steps past the end, which ends the loop.
    for (size_t k = 1; k < n && i + k < utf8.size(); ++k)
      c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += n;
    int byte = UnicodeToCp1251(c);
    if (byte < 0) throw std::runtime_error("test text outside Windows-1251");
    out.push_back(static_cast<char>(byte));
  }
  return out;
}

std::string U(const std::string& cp1251) {
  std::string out;
  for (unsigned char b : cp1251) {
    char32_t c = Cp1251ToUnicode(b);
    // Each code point is written as one, two or three UTF-8 bytes, depending on its size.
    if (c < 0x80) {
      out.push_back(char(c));
    } else if (c < 0x800) {
      out.push_back(char(0xC0 | (c >> 6)));
      out.push_back(char(0x80 | (c & 0x3F)));
    } else {
      out.push_back(char(0xE0 | (c >> 12)));
      out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(char(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

TIdentFile PersonNamed(const char* surname, const char* firstName, const char* patronymic,
                       const char* position, std::uint8_t sex) {
  TIdentFile p;
  p.Nominative = {W(surname), W(firstName), W(patronymic)};
  p.Position = W(position);
  p.Sex = sex;
  return p;
}

std::string VisibleRtf(const std::string& rtf) {
  static const std::regex escape(R"(\\u-?[0-9]+\\'([0-9a-f]{2})|\\'([0-9a-f]{2}))");
  std::string out;
  auto at = rtf.cbegin();
  for (std::sregex_iterator it(rtf.begin(), rtf.end(), escape), end; it != end; ++it) {
    out.append(at, (*it)[0].first);
    const std::string hex = (*it)[1].matched ? (*it)[1].str() : (*it)[2].str();
    out.push_back(static_cast<char>(std::stoi(hex, nullptr, 16)));
    at = (*it)[0].second;
  }
  out.append(at, rtf.cend());
  return out;
}

}  // namespace kadrotch::test

namespace kadrotch {

// Prints the kind as a number and the text converted back to UTF-8.
void PrintTo(const TNotice& notice, std::ostream* os) {
  *os << "{kind " << static_cast<int>(notice.Kind) << ", \"" << test::U(notice.Text) << "\", "
      << notice.HelpContext << "}";
}

}  // namespace kadrotch
