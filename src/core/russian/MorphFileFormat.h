// The layout of the morphological dictionary file the build makes from the
// OpenCorpora data, shared by the converter that writes it and the reader.
// Little-endian throughout:
//   magic "KDRMORPH", uint32 version
//   uint32 n, then n strings (uint32 length + bytes): the source, for the About box
//   uint32 n, then n tag strings (uint32 length + ASCII): «VERB,perf,tran masc,sing,past,indc»
//   uint32 n, then n changes (uint8 cut + uint32 length + Windows-1251 bytes):
//     the feminine form is the word without its last `cut` letters, then the bytes
//   uint32 n, then n + 1 offsets into the readings, then the readings
//     (uint32: tag << 16 | change, change 0 = no feminine form): the sets a word points to
//   the word DAWG (dawgdic dictionary units): small letters in Windows-1251; the value of a word is
//   the index of its set of readings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kadrotch::morphfile {

inline constexpr std::string_view Magic = "KDRMORPH";
inline constexpr std::uint32_t Version = 1;

constexpr std::uint32_t PackReading(std::uint32_t tag, std::uint32_t change) {
  return tag << 16 | change;
}
constexpr std::uint32_t ReadingTag(std::uint32_t reading) { return reading >> 16; }
constexpr std::uint32_t ReadingChange(std::uint32_t reading) { return reading & 0xFFFF; }

// A word as the file keeps it: small letters (Windows-1251).
inline std::string Key(std::string_view word) {
  std::string key(word);
  for (char& c : key) {
    const auto u = static_cast<unsigned char>(c);
    if (u == 0xA8)
      c = static_cast<char>(0xB8);
    else if (u >= 0xC0 && u <= 0xDF)
      c = static_cast<char>(u + 0x20);
  }
  return key;
}

}  // namespace kadrotch::morphfile
