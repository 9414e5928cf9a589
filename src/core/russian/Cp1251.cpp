/*
 * Converts between UTF-8 and Windows-1251 at run time with the same code-point mapping the
 * compile-time _cp literals use. Anything that cannot be converted becomes '?'.
 */
#include "russian/Cp1251.h"

namespace kadrotch {

std::string Utf8ToCp1251(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    unsigned char b = static_cast<unsigned char>(utf8[i]);
    size_t extra = b < 0x80             ? 0
                   : (b & 0xE0) == 0xC0 ? 1
                   : (b & 0xF0) == 0xE0 ? 2
                   : (b & 0xF8) == 0xF0 ? 3
                                        : 99;
    // A byte that cannot start a sequence, or a lead byte whose continuation bytes would run past
    // the end (such as 0xD0 as the last byte), becomes one '?'.
    if (extra == 99 || i + extra >= utf8.size() + (extra == 0)) {
      out.push_back('?');
      ++i;
      continue;
    }
    char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    bool ok = true;
    for (size_t k = 1; k <= extra; ++k) {
      unsigned char cb = static_cast<unsigned char>(utf8[i + k]);
      if ((cb & 0xC0) != 0x80) ok = false;
      c = (c << 6) | (cb & 0x3F);
    }
    // Only the lead byte is skipped, so the bytes after it are read again as fresh starts.
    if (!ok) {
      out.push_back('?');
      ++i;
      continue;
    }
    i += extra + 1;
    int byte = UnicodeToCp1251(c);
    // A valid code point the code page lacks also becomes '?'.
    out.push_back(byte < 0 ? '?' : static_cast<char>(byte));
  }
  return out;
}

std::string Cp1251ToUtf8(std::string_view cp1251) {
  std::string utf8;
  utf8.reserve(cp1251.size() * 2);
  for (char ch : cp1251) {
    const char32_t c = Cp1251ToUnicode(static_cast<unsigned char>(ch));
    if (c < 0x80) {
      utf8.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      utf8.push_back(static_cast<char>(0xC0 | (c >> 6)));
      utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      utf8.push_back(static_cast<char>(0xE0 | (c >> 12)));
      utf8.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return utf8;
}

std::string PathText(const std::filesystem::path& path) { return Utf8ToCp1251(path.string()); }

}  // namespace kadrotch
