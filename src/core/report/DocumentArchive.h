// Names of kept documents: who, what and when, as a clerk would file them
// («Смирнова О.В. — Отзыв — 2026-12-15.rtf»). The documents archive of the
// window program and the command-line compiler's output use the same names.
#pragma once

#include <filesystem>
#include <string>

#include "report/Report.h"
#include "shell/Records.h"

namespace kadrotch {

// What the document is, in Windows-1251: «Отзыв», «Оценочный лист», or for
// a sheet without marks «Бланк оценочного листа».
std::string DocumentTitle(TDocumentKind kind, bool marks);

// The file name without extension, in Windows-1251: the employee's short
// name (the full name when there is none), the title and the date as
// yyyy-mm-dd, joined by dashes. Characters a file name cannot hold on any
// desktop system ("/", "\", ":", "*", "?", "\"", "<", ">", "|" and control
// bytes) become "_".
std::string ArchiveStem(const TIdentFile& worker, TDocumentKind kind, bool marks, TDate date);

// folder / stem + ".rtf", or with " (2)", " (3)" ... added before the
// extension while a document of that name exists, as RTF or as PDF (the PDF
// of a document takes its name).
// number, when given, is the first number to try (1 the bare stem) and is set
// to the one taken, so a batch writing many documents of one name does not
// probe the taken names again for each.
std::filesystem::path FreeArchivePath(const std::filesystem::path& folder, const std::string& stem,
                                      int* number = nullptr);

}  // namespace kadrotch
