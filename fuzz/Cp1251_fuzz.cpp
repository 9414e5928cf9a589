// Placeholder-free smoke target: every byte string maps to Unicode and back.
#include <cstddef>
#include <cstdint>

#include "russian/Cp1251.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    char32_t c = kadrotch::Cp1251ToUnicode(data[i]);
    if (data[i] != 0x98 && kadrotch::UnicodeToCp1251(c) != data[i]) __builtin_trap();
  }
  return 0;
}
