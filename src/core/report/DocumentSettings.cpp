/*
 * Reads and writes the documents' author line in the "Document" section of editor.ini, falling
 * back to the build's line.
 */
#include "report/DocumentSettings.h"

#include "report/Report.h"
#include "shell/IniFile.h"

namespace kadrotch {

std::string ReadAuthorLine(const std::filesystem::path& editorIni) {
  return TIniSection(editorIni, DocumentSection).ReadStr(AuthorKey, BuildAuthorLine());
}

void WriteAuthorLine(const std::filesystem::path& editorIni, const std::string& author) {
  TIniSection(editorIni, DocumentSection).WriteStr(AuthorKey, author);
}

}  // namespace kadrotch
