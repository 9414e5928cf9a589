// Names of kept documents: who, what and when, as a clerk would file them
// («Смирнова О.В. — Отзыв — 2026-12-15.rtf»). The documents archive of the
// window program and the command-line compiler's output use the same names.
#pragma once

#include <climits>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "report/Report.h"
#include "shell/FileUtil.h"
#include "shell/Records.h"

namespace kadrotch {

// What the document is, in Windows-1251: «Отзыв», «Оценочный лист», or for
// a sheet without marks «Бланк оценочного листа».
std::string DocumentTitle(TDocumentKind kind, bool marks);

// The file name without extension, in Windows-1251: the employee's short
// name (the full name when there is none), the title and the date as
// yyyy-mm-dd, joined by dashes. Characters a file name cannot hold on any
// desktop system ("/", "\", ":", "*", "?", "\"", "<", ">", "|" and control
// bytes) become "_", and so do dots at its start, which would hide the
// file. A name too long for the file system (nameMax bytes on
// disk, with room for a number and the extension) keeps the title and the
// date whole and the start of the name, marked "…" where it was cut.
std::string ArchiveStem(const TIdentFile& worker, TDocumentKind kind, bool marks, TDate date,
                        std::size_t nameMax = NAME_MAX);
// The same for any document: who (Windows-1251) and its title.
std::string ArchiveStem(const std::string& who, const std::string& title, TDate date,
                        std::size_t nameMax = NAME_MAX);
// Who a document about the person is filed under: the short name, else the
// full name, else «Без имени».
std::string ArchiveWho(const TIdentFile& worker);

// What became of a document given to a folder of documents.
enum class TKept {
  Written,    // under a name no file had
  Unchanged,  // a file of its name (bare or numbered) holds these very bytes
  Failed,
};
struct TKeptDocument {
  TKept Outcome = TKept::Failed;
  std::filesystem::path File;  // the document's file; for Failed the name tried
};

// A folder of documents (the archive, an output folder) that is only ever
// added to: a file in it is never replaced or changed, so a document the
// clerk has edited stays as it is. A document is written as stem + ".rtf",
// or with " (2)", " (3)" ... after the highest number its name has, as RTF
// or PDF (the PDF of a document takes its name); it is not written at all
// when a file of its name holds the same bytes. Names are reserved
// atomically, so runs, windows and batches writing at once never share one.
class TDocumentFolder {
 public:
  // Reads the folder's names once; names taken later are found on writing.
  explicit TDocumentFolder(std::filesystem::path folder);
  std::size_t NameMax() const { return nameMax_; }
  TKeptDocument Keep(const std::string& stem, std::string_view bytes, TFileBatch* batch = nullptr);

 private:
  std::filesystem::path folder_;
  std::size_t nameMax_;
  // A number of a stem in use: by an RTF or a PDF alone. The RTF's size and
  // the hash of its bytes once known, so each file is read at most once.
  struct TTaken {
    bool Rtf = false;
    std::optional<std::uintmax_t> Size;
    std::optional<std::size_t> Hash;
  };
  // hash is that of bytes, made here when first needed.
  bool Holds(const std::filesystem::path& file, TTaken& name, std::string_view bytes,
             std::optional<std::size_t>& hash);
  // On-disk stem -> its numbers in use.
  std::unordered_map<std::string, std::map<int, TTaken>> taken_;
};

}  // namespace kadrotch
