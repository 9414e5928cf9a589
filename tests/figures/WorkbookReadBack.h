// A workbook read back as a spreadsheet program would: its parts taken out
// of the zip by unzip, the cells of a sheet by reference with the shared
// strings looked up.
#pragma once

#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace kadrotch::test {

// One part of the zip, read through unzip.
inline std::string ZipPart(const std::filesystem::path& zip, const std::string& part) {
  const std::string command = "unzip -p '" + zip.string() + "' '" + part + "'";
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

// The cells of a sheet by reference ("B2"), shared strings looked up.
inline std::map<std::string, std::string> Cells(const std::string& sheet,
                                                const std::vector<std::string>& strings) {
  static const std::regex cell(
      R"re(<c r="([A-Z]+[0-9]+)"([^>]*)>(?:<f>[^<]*</f>)?<v>([^<]*)</v>)re");
  std::map<std::string, std::string> out;
  for (std::sregex_iterator it(sheet.begin(), sheet.end(), cell), end; it != end; ++it) {
    const bool shared = (*it)[2].str().find("t=\"s\"") != std::string::npos;
    out[(*it)[1]] = shared ? strings.at(std::stoul((*it)[3])) : (*it)[3].str();
  }
  return out;
}

inline std::vector<std::string> SharedStrings(const std::string& xml) {
  static const std::regex item(R"re(<si><t[^>]*>([^<]*)</t></si>)re");
  std::vector<std::string> out;
  for (std::sregex_iterator it(xml.begin(), xml.end(), item), end; it != end; ++it)
    out.push_back((*it)[1]);
  return out;
}

}  // namespace kadrotch::test
