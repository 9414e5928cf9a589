// Streams an XML document through expat to three callbacks with the local
// names of elements (any namespace prefix dropped). A document with a DTD is
// refused: a workbook part never has one, and entity tricks live there. An
// exception a handler throws comes out of ParseXml.
#pragma once

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace kadrotch {

struct TXmlHandlers {
  // attributes: local name and value, UTF-8.
  std::function<void(std::string_view name,
                     const std::vector<std::pair<std::string_view, std::string_view>>& attributes)>
      Start;
  std::function<void(std::string_view name)> End;
  std::function<void(std::string_view text)> Text;
};

// False when the document is not well-formed or has a DTD.
bool ParseXml(std::string_view document, const TXmlHandlers& handlers);

// The handlers calling a reader's Start, End and Text.
template <class Reader>
TXmlHandlers HandlersOf(Reader& reader) {
  TXmlHandlers h;
  h.Start = [&reader](std::string_view name,
                      const std::vector<std::pair<std::string_view, std::string_view>>& a) {
    reader.Start(name, a);
  };
  h.End = [&reader](std::string_view name) { reader.End(name); };
  h.Text = [&reader](std::string_view text) { reader.Text(text); };
  return h;
}

}  // namespace kadrotch
