// File helpers shared by every writer and reader of user files (tables,
// person files, the report). Nothing here throws; nothing shows a message.
//
// Windows attributes on POSIX: read-only means the owner has no write
// permission; clearing the attributes gives the owner write permission and
// keeps the other bits.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kadrotch {

enum class TWriteResult {
  Ok,
  CannotCreate,  // the target is not a regular file or no file can be made beside it
  WriteFailed,   // writing, flushing or replacing failed
};

// Replaces target with bytes atomically: a temporary file in the same folder
// is written, flushed to disk (fsync) and renamed over the target. On any
// failure the temporary file is removed and the old target stays byte for
// byte as it was. An existing target's permission bits, and its owner where
// allowed, carry over to the new file; a symbolic link is followed, so the
// link stays and its file changes.
// TSync::Later leaves the flushing to one SyncFolderFiles after a batch of
// new files: a crash before it may lose what the batch wrote.
enum class TSync { Now, Later };
TWriteResult WriteFileAtomic(const std::filesystem::path& target, std::string_view bytes,
                             TSync sync = TSync::Now);
// Flushes to disk everything written on the file system that holds folder.
bool SyncFolderFiles(const std::filesystem::path& folder);

// Writes bytes over the file itself, for a file whose folder cannot take a
// temporary file. Not atomic: the caller keeps a copy of the old content.
// On failure the old content is written back as far as possible.
TWriteResult WriteFileInPlace(const std::filesystem::path& file, std::string_view bytes,
                              std::string_view oldBytes);

// Replacing the file would change more than its content: it belongs to
// another user (the new file would be ours) or has other names (hard links
// that would keep the old content).
bool ReplacingChangesMore(const std::filesystem::path& file);

// True when the file exists and its owner may not write it. Found from the
// permission bits only: a root process could write anyway.
bool IsReadOnly(const std::filesystem::path& file);

// Gives the owner write permission, other bits kept. False on failure and
// for anything but a regular file.
bool ClearAttributes(const std::filesystem::path& file);

// One version of a file on disk: a save by another program (which replaces
// the file) or a write in place changes it.
struct TFileStamp {
  std::uintmax_t Device = 0;
  std::uintmax_t Inode = 0;
  std::intmax_t Size = 0;
  std::intmax_t ModifiedNs = 0;
  bool operator==(const TFileStamp&) const = default;
};
// The stamp of the file as it is now; nothing when there is no such file.
std::optional<TFileStamp> FileStampOf(const std::filesystem::path& file);

// True when the system takes the path: shorter than PATH_MAX and no part
// longer than the longest file name.
bool PathFitsSystem(const std::filesystem::path& path);

// Removes from folder the temporary files that killed saves left behind:
// names of WriteFileAtomic's making whose lock no running save holds.
// Returns the targets for which the leftover was newer than the target: a
// save of them was cut off and they hold what was there before.
std::vector<std::filesystem::path> RemoveLeftoverTempFiles(const std::filesystem::path& folder);

// Sizes far beyond any real file of each kind. A larger file is refused
// before it is read: reading it whole could exhaust memory.
constexpr std::uintmax_t kMaxTableFileSize = 8u << 20;
constexpr std::uintmax_t kMaxPersonFileSize = 1u << 20;
constexpr std::uintmax_t kMaxIniFileSize = 1u << 20;
constexpr std::uintmax_t kMaxTemplateFileSize = 32u << 20;
constexpr std::uintmax_t kNoSizeLimit = UINTMAX_MAX;

// The whole file as bytes. False when it is not a regular file (a folder,
// a pipe, a device), cannot be opened for reading, a read fails, memory runs
// out, or it is larger than maxBytes (then tooLarge is set when given).
bool ReadFileBytes(const std::filesystem::path& file, std::string& bytes,
                   std::uintmax_t maxBytes = kNoSizeLimit, bool* tooLarge = nullptr);

// Reads bytes line by line, accepting CR LF and LF. A last line without a
// line end still counts; a trailing line end adds no empty line. Only the CR
// right before an LF is a line end; a lone CR stays in the line. The lines
// are views into the bytes, which must outlive the reader.
class TLineReader {
 public:
  explicit TLineReader(std::string_view bytes) : rest_(bytes) {}
  // The next line; false once every line was read.
  bool Next(std::string_view& line);
  // No line is left.
  bool AtEnd() const { return rest_.empty(); }

 private:
  std::string_view rest_;
};

// All lines at once, by the rules of TLineReader.
std::vector<std::string> SplitLines(std::string_view bytes);

}  // namespace kadrotch
