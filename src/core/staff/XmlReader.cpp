/*
 * Wraps expat behind ParseXml, which returns whether the document was well-formed. The caller's
 * TXmlHandlers receive element starts, ends and text, with namespace prefixes stripped. A TContext
 * carries the handlers, the parser and any exception a handler threw. Each callback runs through
 * Guarded, which records the exception and stops the parser; ParseXml rethrows it only after
 * XML_Parse has returned. A document with a DOCTYPE is refused.
 */
#include "staff/XmlReader.h"

#include <expat.h>

#include <algorithm>
#include <exception>
#include <memory>

namespace kadrotch {

namespace {

std::string_view LocalName(const char* name) {
  std::string_view n(name);
  const std::size_t colon = n.rfind(':');
  // Example: "r:id" gives "id" and "x:row" gives "row"; a name without a prefix is returned as it
  // is.
  return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

struct TContext {
  const TXmlHandlers* Handlers = nullptr;
  XML_Parser Parser = nullptr;
  bool Refused = false;
  std::exception_ptr Error;  // thrown by a handler, rethrown once expat has returned
  std::vector<std::pair<std::string_view, std::string_view>> Attributes;
};

// No exception may unwind through expat's C frames.
template <class F>
void Guarded(TContext* ctx, F&& call) {
  // After the first exception no further handler runs, even if expat still delivers a callback.
  if (ctx->Error) return;
  try {
    call();
  } catch (...) {
    ctx->Error = std::current_exception();
    // XML_FALSE makes the stop final, and XML_Parse then returns an error status.
    XML_StopParser(ctx->Parser, XML_FALSE);
  }
}

void OnStart(void* data, const XML_Char* name, const XML_Char** attrs) {
  auto* ctx = static_cast<TContext*>(data);
  if (!ctx->Handlers->Start) return;
  Guarded(ctx, [&] {
    // The vector is reused for each element. Its views point into expat's memory for this call
    // only, so handlers copy what they keep.
    ctx->Attributes.clear();
    for (const XML_Char** a = attrs; a[0] && a[1]; a += 2)
      ctx->Attributes.emplace_back(LocalName(a[0]), a[1]);
    ctx->Handlers->Start(LocalName(name), ctx->Attributes);
  });
}

void OnEnd(void* data, const XML_Char* name) {
  auto* ctx = static_cast<TContext*>(data);
  if (ctx->Handlers->End) Guarded(ctx, [&] { ctx->Handlers->End(LocalName(name)); });
}

void OnText(void* data, const XML_Char* text, int length) {
  auto* ctx = static_cast<TContext*>(data);
  // expat may split one run of text over several calls, so handlers append.
  if (ctx->Handlers->Text && length > 0)
    Guarded(ctx,
            [&] { ctx->Handlers->Text(std::string_view(text, static_cast<std::size_t>(length))); });
}

void OnDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
  auto* ctx = static_cast<TContext*>(data);
  // Any document type declaration makes the whole document refused.
  ctx->Refused = true;
  XML_StopParser(ctx->Parser, XML_FALSE);
}

}  // namespace

bool ParseXml(std::string_view document, const TXmlHandlers& handlers) {
  std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate(nullptr),
                                                                      &XML_ParserFree);
  // A failure to create the parser counts as a parse failure.
  if (!parser) return false;
  TContext ctx;
  ctx.Handlers = &handlers;
  ctx.Parser = parser.get();
  XML_SetUserData(parser.get(), &ctx);
  XML_SetElementHandler(parser.get(), &OnStart, &OnEnd);
  XML_SetCharacterDataHandler(parser.get(), &OnText);
  XML_SetStartDoctypeDeclHandler(parser.get(), &OnDoctype);
  // Fed in pieces: expat takes an int length.
  constexpr std::size_t kPiece = 1u << 20;
  while (true) {
    // Example: a 2.5 MiB document goes in as 1, 1 and 0.5 MiB, with only the last piece marked
    // final.
    const std::size_t n = std::min(document.size(), kPiece);
    const bool last = n == document.size();
    const XML_Status status = XML_Parse(parser.get(), document.data(), static_cast<int>(n), last);
    // Checked before the status, because a handler's stop also makes the status an error.
    if (ctx.Error) std::rethrow_exception(ctx.Error);
    if (status != XML_STATUS_OK) return false;
    document.remove_prefix(n);
    if (last) break;
  }
  return !ctx.Refused;
}

}  // namespace kadrotch
