// Documents converted to PDF by the word processor run without a window
// (soffice --headless --convert-to pdf): one run for any number of files,
// with a profile of its own so that it never meets a running copy of the
// user's word processor. The PDF takes the document's name with ".pdf".
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kadrotch {

inline constexpr const char* PdfConverterProgram = "soffice";

// The converter on PATH, or an empty path when it is not installed.
std::filesystem::path FindPdfConverter();

// The arguments after the program's name.
std::vector<std::string> PdfConversionArguments(const std::filesystem::path& profileDir,
                                                const std::filesystem::path& outDir,
                                                const std::vector<std::filesystem::path>& files);

// The PDF the conversion makes of document in outDir.
std::filesystem::path PdfOf(const std::filesystem::path& document,
                            const std::filesystem::path& outDir);

// What to tell a user without the converter (Windows-1251).
std::string PdfConverterMissingText();

// Runs the conversion and waits for it, with a fresh profile folder that is
// removed afterwards. True when the converter ended well and every PDF is
// there; otherwise error (Windows-1251) says what went wrong.
bool ConvertToPdf(const std::vector<std::filesystem::path>& files,
                  const std::filesystem::path& outDir, std::string& error);

}  // namespace kadrotch
