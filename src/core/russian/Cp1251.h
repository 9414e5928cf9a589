// Windows-1251 text: the model's one byte per character encoding.
// Russian literals stay readable in the UTF-8 sources and are turned into
// Windows-1251 bytes at compile time with the _cp suffix:
//   std::string s = std::string("Внимание!"_cp);
// A character that Windows-1251 cannot hold is a compile error.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kadrotch {

// Unicode code points of the bytes 0x80..0xBF; 0 marks the one unassigned byte (0x98).
inline constexpr std::array<char16_t, 64> Cp1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};

// Code point of one Windows-1251 byte; 0x98 maps to U+FFFD.
constexpr char32_t Cp1251ToUnicode(unsigned char b) {
  if (b < 0x80) return b;
  if (b >= 0xC0) return char32_t(0x0410 + (b - 0xC0));
  char16_t u = Cp1251High[b - 0x80];
  return u ? char32_t(u) : char32_t(0xFFFD);
}

// Windows-1251 byte of a code point, or -1 when the code page has none.
constexpr int UnicodeToCp1251(char32_t c) {
  if (c < 0x80) return int(c);
  if (c >= 0x0410 && c <= 0x044F) return int(0xC0 + (c - 0x0410));
  for (std::size_t i = 0; i < Cp1251High.size(); ++i)
    if (Cp1251High[i] != 0 && Cp1251High[i] == c) return int(0x80 + i);
  return -1;
}

namespace detail {

template <std::size_t N>
struct Utf8Literal {
  char text[N]{};
  consteval Utf8Literal(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) text[i] = s[i];
  }
};

template <std::size_t N>
struct Cp1251Bytes {
  char data[N]{};
  std::size_t size = 0;
};

template <std::size_t N>
consteval Cp1251Bytes<N> EncodeUtf8(const Utf8Literal<N>& lit) {
  Cp1251Bytes<N> out;
  std::size_t i = 0;
  const std::size_t len = N - 1;  // drop the terminating zero
  while (i < len) {
    unsigned char b = static_cast<unsigned char>(lit.text[i]);
    char32_t c = 0;
    std::size_t extra = 0;
    if (b < 0x80) {
      c = b;
    } else if ((b & 0xE0) == 0xC0) {
      c = b & 0x1F;
      extra = 1;
    } else if ((b & 0xF0) == 0xE0) {
      c = b & 0x0F;
      extra = 2;
    } else if ((b & 0xF8) == 0xF0) {
      c = b & 0x07;
      extra = 3;
    } else {
      throw "invalid UTF-8 in a literal";
    }
    if (i + extra >= len) throw "truncated UTF-8 in a literal";
    for (std::size_t k = 1; k <= extra; ++k) {
      unsigned char cb = static_cast<unsigned char>(lit.text[i + k]);
      if ((cb & 0xC0) != 0x80) throw "invalid UTF-8 in a literal";
      c = (c << 6) | (cb & 0x3F);
    }
    i += extra + 1;
    int byte = UnicodeToCp1251(c);
    if (byte < 0) throw "character not in Windows-1251";
    out.data[out.size++] = static_cast<char>(byte);
  }
  return out;
}

template <Utf8Literal L>
inline constexpr auto Cp1251Storage = EncodeUtf8(L);

}  // namespace detail

// "текст"_cp: the literal as Windows-1251 bytes, computed at compile time.
template <detail::Utf8Literal L>
consteval std::string_view operator""_cp() {
  return {detail::Cp1251Storage<L>.data, detail::Cp1251Storage<L>.size};
}

}  // namespace kadrotch

#include <filesystem>

namespace kadrotch {

// UTF-8 (file names on disk) to Windows-1251; a character the code page
// lacks becomes '?'. Used where a path is shown in a message.
std::string Utf8ToCp1251(std::string_view utf8);
// Windows-1251 to UTF-8, the text a file name has on disk.
std::string Cp1251ToUtf8(std::string_view cp1251);
std::string PathText(const std::filesystem::path& path);

}  // namespace kadrotch
