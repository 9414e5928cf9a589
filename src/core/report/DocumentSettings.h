// Settings of the documents kept beside the editor's in editor.ini.
#pragma once

#include <filesystem>
#include <string>

namespace kadrotch {

inline constexpr const char* DocumentSection = "Document";
inline constexpr const char* AuthorKey = "Author";

// The author line the documents carry (Windows-1251): the setting in
// editorIni, or the build's line while none is set.
std::string ReadAuthorLine(const std::filesystem::path& editorIni);
void WriteAuthorLine(const std::filesystem::path& editorIni, const std::string& author);

}  // namespace kadrotch
