// The help file reader on arbitrary bytes: it must never crash or hang.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "shell/HelpFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kadrotch::THelpFile help;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (help.Parse(bytes)) {
    help.Index();
    help.Search(bytes.substr(0, 16));
    for (const auto& topic : help.Topics()) help.Find(topic.Context);
  }
  return 0;
}
