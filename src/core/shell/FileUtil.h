// File helpers shared by every writer and reader of user files (tables,
// person files, the report). Nothing here throws; nothing shows a message.
//
// Windows attributes on POSIX: read-only means the owner has no write
// permission; clearing the attributes gives the owner write permission and
// keeps the other bits.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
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

// Many files written in one run: one generator of temporary names for all,
// and their flush to disk put off until Flush: a few files by each one's own
// descriptor and then each folder, so nothing else on the disk is waited for;
// more by one flush of their file system, which costs less than a flush each.
// A crash before Flush may lose what was written since the last one.
class TFileBatch {
 public:
  TFileBatch();
  ~TFileBatch();  // flushes what is still pending
  TFileBatch(const TFileBatch&) = delete;
  TFileBatch& operator=(const TFileBatch&) = delete;
  // False when a file or folder could not be flushed.
  bool Flush();

  // For the writers below: the next random part of a temporary name, and a
  // written file handed over (fd is then the batch's to close).
  std::uint32_t NextNumber();
  void Pending(int fd, std::string_view folder);

 private:
  struct TState;
  std::unique_ptr<TState> state_;
};

// Replaces target with bytes atomically: a temporary file in the same folder
// is written, flushed to disk (fsync) and renamed over the target. On any
// failure the temporary file is removed and the old target stays byte for
// byte as it was. An existing target's permission bits, and its owner where
// allowed, carry over to the new file; a symbolic link is followed, so the
// link stays and its file changes. With a batch the flush waits for its Flush.
TWriteResult WriteFileAtomic(const std::filesystem::path& target, std::string_view bytes,
                             TFileBatch* batch = nullptr);

// Writes bytes as a new file named target, never replacing anything: the
// file appears whole under its name or not at all, and of any number of
// programs writing the same name at once exactly one gets it (a hard link of
// a finished file that has no name yet, else of a finished temporary file;
// where the file system has no hard links, an empty file created exclusively
// and then replaced).
enum class TNewFile { Written, NameTaken, Failed };
TNewFile WriteNewFile(const std::filesystem::path& target, std::string_view bytes,
                      TFileBatch* batch = nullptr);

// Room every name made below keeps for a number: " (99999)".
constexpr std::size_t kNameNumberRoom = 8;

// A file name (on-disk text, UTF-8) of at most nameMax bytes: head + tail +
// room more bytes, where head is cut between characters and ends with "…"
// when the whole would be longer. The tail (a kind and a date) stays whole.
std::string FittedName(std::string_view head, std::string_view tail, std::size_t room,
                       std::size_t nameMax);

// stem + ext for number 1, stem + " (n)" + ext after.
std::string NumberedName(std::string_view stem, int number, std::string_view ext);

// The longest file name the folder's file system takes.
std::size_t NameMaxOf(const std::filesystem::path& folder);

// A new empty file in folder, reserved for the caller: name + ext, else
// name + " (2)" + ext, " (3)" and on while the name is in use, created
// exclusively so no other run, window or batch gets the same name at once.
// name is on-disk text; it is shortened readably to fit the file system.
// Nothing when no file can be made there.
std::optional<std::filesystem::path> ReserveNewFile(const std::filesystem::path& folder,
                                                    std::string_view name, std::string_view ext);

// True when file is a regular file holding exactly bytes.
bool FileHasBytes(const std::filesystem::path& file, std::string_view bytes);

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

// The name WriteFileAtomic gives the temporary file of a save of target
// (number its random part); a new file's temporary name when fresh is set.
std::string TempFileName(const std::string& target, std::uint32_t number, bool fresh = false);

// Removes from root / sub the temporary files that killed saves and killed
// writers of new files left behind, and nothing else: only names exactly of
// WriteFileAtomic's or WriteNewFile's making, regular files of this user
// whose lock no running save holds; root and every folder below it on the
// way to sub are taken only when they are not symbolic links. Returns the
// targets for which a save's leftover was newer than the target: the save
// was cut off and they hold what was there before.
std::vector<std::filesystem::path> RemoveLeftoverTempFiles(const std::filesystem::path& root,
                                                           const std::filesystem::path& sub = {});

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
// The same into bytes' own memory, so that many files read one after another
// into one string take no new memory; on failure bytes is empty.
bool ReadFileBytesOver(const std::filesystem::path& file, std::string& bytes,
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
