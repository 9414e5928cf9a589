#include "report/DocumentSettings.h"

#include "report/Report.h"
#include "shell/IniFile.h"

namespace kadrotch {

std::string ReadAuthorLine(const std::filesystem::path& editorIni) {
  IniFileName = editorIni;
  IniSection = DocumentSection;
  return ReadIniStr(AuthorKey, BuildAuthorLine());
}

void WriteAuthorLine(const std::filesystem::path& editorIni, const std::string& author) {
  IniFileName = editorIni;
  IniSection = DocumentSection;
  WriteIniStr(AuthorKey, author);
}

}  // namespace kadrotch
