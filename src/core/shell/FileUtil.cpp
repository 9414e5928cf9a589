#include "shell/FileUtil.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <new>
#include <random>
#include <system_error>

namespace kadrotch {

namespace fs = std::filesystem;

namespace {

// Temporary names: "." + the target's name + a mark + eight hex digits. The
// marks name this program, so no file of a user's own naming matches them.
constexpr std::string_view kSaveMark = ".tmp~kadrotch~";
constexpr std::string_view kNewMark = ".new~kadrotch~";
constexpr std::size_t kTempDigits = 8;

// A batch of up to this many files flushes each by its own descriptor, which
// waits for nothing else on the disk. More are flushed by one syncfs of their
// file system: on 1,000 new files it cost a third of the processor time of
// an fsync each (one journal commit and one cache flush for all, the writing
// done by the kernel's flusher threads) and less wall time; what it adds is
// the wait for other programs' unsaved data.
constexpr std::size_t kFewFiles = 8;

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(size_t(n));
  }
  return true;
}

bool SyncFolder(const std::string& folder) {
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return false;
  const bool ok = ::fsync(dir) == 0;
  ::close(dir);
  return ok;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The temporary file of one write, locked while it lives, so a start-up
// clean-up can tell the file of a write in progress from one a killed write
// left behind. Closes the descriptor and removes the file unless released.
class TTempFile {
 public:
  TTempFile(const fs::path& folder, const std::string& base, bool fresh, TFileBatch* batch) {
    // Only without a batch, which has its own numbers: one per file showed in its time.
    std::optional<std::random_device> device;
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
      const std::uint32_t number =
          batch ? batch->NextNumber() : (device ? *device : device.emplace())();
      std::string name = TempFileName(base, number, fresh);
      path_ = folder / name;
      // 0666 so the umask decides, as for any newly created file.
      fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd_ < 0 && errno == ENAMETOOLONG && base.size() > 1) {
        // Too long with the mark: the target's name is cut for the temporary one.
        const std::size_t max = NameMaxOf(folder);
        const std::size_t extra = name.size() - base.size();
        path_ = folder / TempFileName(base.substr(0, max > extra ? max - extra : 1), number, fresh);
        fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      }
      if (fd_ < 0 && errno != EEXIST) break;
      if (fd_ < 0) continue;
      ::flock(fd_, LOCK_EX);
      // A clean-up may have taken the file between its creation and the lock.
      struct stat mine {
      }, named{};
      if (::fstat(fd_, &mine) != 0 || ::lstat(path_.c_str(), &named) != 0 ||
          !SameFile(mine, named)) {
        ::close(fd_);
        fd_ = -1;
      }
    }
  }
  ~TTempFile() {
    // Removed while still locked: a clean-up never meets it unlocked.
    if (!released_) ::unlink(path_.c_str());
    if (fd_ >= 0) ::close(fd_);
  }
  bool ok() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  const fs::path& path() const { return path_; }
  // Closes the file, or hands it to the batch for its later flush.
  bool Close(TFileBatch* batch, const fs::path& folder) {
    const int fd = fd_;
    fd_ = -1;
    if (!batch) return ::close(fd) == 0;
    batch->Pending(fd, folder.native());
    return true;
  }
  void Release() { released_ = true; }

 private:
  fs::path path_;
  int fd_ = -1;
  bool released_ = false;
};

}  // namespace

struct TFileBatch::TState {
  std::mt19937 numbers{std::random_device{}()};
  struct TFile {
    int fd;
    std::size_t folder;  // in folders
  };
  // Few: every file, each flushed by itself. Many: the first file of each
  // folder, opened before its bytes were written, so that its syncfs reports
  // a failure of any writing after it on that file system.
  std::vector<TFile> files;
  std::vector<std::string> folders;
  bool many = false;
};

TFileBatch::TFileBatch() : state_(std::make_unique<TState>()) {}

TFileBatch::~TFileBatch() { Flush(); }

std::uint32_t TFileBatch::NextNumber() { return std::uint32_t(state_->numbers()); }

void TFileBatch::Pending(int fd, std::string_view folder) {
  TState& s = *state_;
  const std::size_t index =
      std::size_t(std::find(s.folders.begin(), s.folders.end(), folder) - s.folders.begin());
  const bool newFolder = index == s.folders.size();
  if (newFolder) s.folders.emplace_back(folder);
  if (!s.many && s.files.size() == kFewFiles) {
    s.many = true;
    std::vector<TState::TFile> kept;
    for (const TState::TFile& file : s.files) {
      if (std::any_of(kept.begin(), kept.end(),
                      [&](const TState::TFile& k) { return k.folder == file.folder; }))
        ::close(file.fd);
      else
        kept.push_back(file);
    }
    s.files = std::move(kept);
  }
  if (!s.many || newFolder)
    s.files.push_back({fd, index});
  else
    ::close(fd);
}

bool TFileBatch::Flush() {
  TState& s = *state_;
  bool ok = true;
  if (s.many) {
    for (const TState::TFile& file : s.files) ok = ::syncfs(file.fd) == 0 && ok;
  } else {
    // All their writing is started first, so the disk works on every file
    // while the first fsync waits.
    for (const TState::TFile& file : s.files)
      ::sync_file_range(file.fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    for (const TState::TFile& file : s.files) ok = ::fsync(file.fd) == 0 && ok;
    for (const std::string& folder : s.folders) ok = SyncFolder(folder) && ok;
  }
  for (const TState::TFile& file : s.files) ::close(file.fd);
  s.files.clear();
  s.folders.clear();
  s.many = false;
  return ok;
}

std::string TempFileName(const std::string& target, std::uint32_t number, bool fresh) {
  char digits[kTempDigits + 1];
  std::snprintf(digits, sizeof digits, "%08x", number);
  return "." + target + std::string(fresh ? kNewMark : kSaveMark) + digits;
}

TWriteResult WriteFileAtomic(const fs::path& target, std::string_view bytes, TFileBatch* batch) {
  if (!target.has_filename()) return TWriteResult::CannotCreate;
  fs::path file = target;
  std::error_code ec;
  if (fs::is_symlink(fs::symlink_status(target, ec))) {
    file = fs::canonical(target, ec);
    if (ec) return TWriteResult::CannotCreate;
  }
  struct stat old {};
  const bool exists = ::stat(file.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) return TWriteResult::CannotCreate;

  fs::path folder = file.parent_path();
  if (folder.empty()) folder = ".";
  TTempFile temp(folder, file.filename().string(), false, batch);
  if (!temp.ok()) return TWriteResult::CannotCreate;
  if (exists) {
    // Keep owner and group where we may (root saving someone's file). A member
    // of the file's group may keep the group though not the owner, so the
    // group is tried on its own: a shared folder's group must stay.
    if (::fchown(temp.fd(), old.st_uid, old.st_gid) != 0 &&
        ::fchown(temp.fd(), uid_t(-1), old.st_gid) != 0) {
      // The file becomes ours, in our group, as any file we create.
    }
    if (::fchmod(temp.fd(), old.st_mode & 07777) != 0) return TWriteResult::WriteFailed;
  }
  if (!WriteAll(temp.fd(), bytes) || (!batch && ::fsync(temp.fd()) != 0))
    return TWriteResult::WriteFailed;
  // Renamed while still open, and so locked: closed first, a start-up
  // clean-up in another copy could take it for a killed save's leftover.
  if (::rename(temp.path().c_str(), file.c_str()) != 0) return TWriteResult::WriteFailed;
  temp.Release();
  // The bytes are on disk already (or the batch's flush tells): a failing
  // close no longer concerns them.
  temp.Close(batch, folder);
  // Make the rename itself durable; a failure here no longer endangers the data.
  if (!batch) SyncFolder(folder.native());
  return TWriteResult::Ok;
}

namespace {

// The file written without a name and linked in whole: a killed writer
// leaves nothing behind, and no temporary name is made, locked and removed.
// Nothing when the system cannot do it here.
std::optional<TNewFile> WriteUnnamedFile(const std::string& folder, const fs::path& target,
                                         std::string_view bytes, TFileBatch* batch) {
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) return std::nullopt;
  if (!WriteAll(fd, bytes) || (!batch && ::fsync(fd) != 0)) {
    ::close(fd);
    return TNewFile::Failed;
  }
  // The descriptor itself where the system lets us link it (newer kernels, or
  // a privilege), else by its name under /proc, which costs a path walk more.
  bool linked = ::linkat(fd, "", AT_FDCWD, target.c_str(), AT_EMPTY_PATH) == 0;
  if (!linked && errno == ENOENT) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    linked = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0;
  }
  if (!linked) {
    const bool taken = errno == EEXIST;
    ::close(fd);
    if (taken) return TNewFile::NameTaken;
    return std::nullopt;
  }
  if (batch) {
    batch->Pending(fd, folder);
    return TNewFile::Written;
  }
  const bool closed = ::close(fd) == 0;
  SyncFolder(folder);
  return closed ? TNewFile::Written : TNewFile::Failed;
}

}  // namespace

TNewFile WriteNewFile(const fs::path& target, std::string_view bytes, TFileBatch* batch) {
  if (!target.has_filename()) return TNewFile::Failed;
  // The folder as text: a batch writes many files, and a path of it costs
  // more to make than the rest of the work outside the system calls.
  const std::string& text = target.native();
  const std::size_t slash = text.rfind('/');
  const std::string folderText = slash == std::string::npos ? std::string(".")
                                 : slash == 0               ? std::string("/")
                                                            : text.substr(0, slash);
  if (const std::optional<TNewFile> unnamed = WriteUnnamedFile(folderText, target, bytes, batch))
    return *unnamed;
  const fs::path folder(folderText);
  TTempFile temp(folder, target.filename().string(), true, batch);
  if (!temp.ok()) return TNewFile::Failed;
  if (!WriteAll(temp.fd(), bytes) || (!batch && ::fsync(temp.fd()) != 0)) return TNewFile::Failed;
  if (::link(temp.path().c_str(), target.c_str()) != 0) {
    if (errno == EEXIST) return TNewFile::NameTaken;
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) return TNewFile::Failed;
    // No hard links here: the name is taken by an empty file first, then
    // replaced whole; other writers find it taken all the while.
    const int placeholder =
        ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (placeholder < 0) return errno == EEXIST ? TNewFile::NameTaken : TNewFile::Failed;
    ::close(placeholder);
    if (::rename(temp.path().c_str(), target.c_str()) != 0) {
      ::unlink(target.c_str());
      return TNewFile::Failed;
    }
    temp.Release();
  }
  if (!temp.Close(batch, folder)) return TNewFile::Failed;
  if (!batch) SyncFolder(folderText);
  return TNewFile::Written;
}

std::size_t NameMaxOf(const fs::path& folder) {
  const long max = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  return max > 0 ? std::size_t(max) : std::size_t(NAME_MAX);
}

std::string FittedName(std::string_view head, std::string_view tail, std::size_t room,
                       std::size_t nameMax) {
  if (head.size() + tail.size() + room <= nameMax) return std::string(head) + std::string(tail);
  static constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // "…"
  const std::size_t fixed = tail.size() + room + kEllipsis.size();
  std::size_t cut = nameMax > fixed ? std::min(head.size(), nameMax - fixed) : 0;
  // Not inside a character: continuation bytes of UTF-8 are 10xxxxxx.
  while (cut > 0 && (static_cast<unsigned char>(head[cut]) & 0xC0) == 0x80) --cut;
  // Nor after a space or a dot, which the mark would leave dangling.
  while (cut > 0 && (head[cut - 1] == ' ' || head[cut - 1] == '.')) --cut;
  return std::string(head.substr(0, cut)) + std::string(kEllipsis) + std::string(tail);
}

std::string NumberedName(std::string_view stem, int number, std::string_view ext) {
  std::string name(stem);
  if (number > 1) name += " (" + std::to_string(number) + ")";
  return name + std::string(ext);
}

std::optional<fs::path> ReserveNewFile(const fs::path& folder, std::string_view name,
                                       std::string_view ext) {
  const std::string stem = FittedName(name, {}, kNameNumberRoom + ext.size(), NameMaxOf(folder));
  for (int number = 1; number < 100000; ++number) {
    const fs::path file = folder / NumberedName(stem, number, ext);
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      return file;
    }
    if (errno != EEXIST) break;
  }
  return std::nullopt;
}

bool FileHasBytes(const fs::path& file, std::string_view bytes) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  bool same = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
              std::uintmax_t(info.st_size) == bytes.size();
  char buffer[65536];
  while (same) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      same = n == 0 && bytes.empty();
      break;
    }
    same = std::size_t(n) <= bytes.size() &&
           bytes.substr(0, std::size_t(n)) == std::string_view(buffer, std::size_t(n));
    bytes.remove_prefix(std::min(bytes.size(), std::size_t(n)));
  }
  ::close(fd);
  return same;
}

TWriteResult WriteFileInPlace(const fs::path& file, std::string_view bytes,
                              std::string_view oldBytes) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return TWriteResult::CannotCreate;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return TWriteResult::CannotCreate;
  }
  bool ok = ::ftruncate(fd, 0) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
  if (!ok && ::ftruncate(fd, 0) == 0 && WriteAll(fd, oldBytes)) ::fsync(fd);
  ok = ::close(fd) == 0 && ok;
  return ok ? TWriteResult::Ok : TWriteResult::WriteFailed;
}

bool ReplacingChangesMore(const fs::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  return info.st_nlink > 1 || (info.st_uid != ::geteuid() && ::geteuid() != 0);
}

bool IsReadOnly(const fs::path& file) {
  std::error_code ec;
  auto status = fs::status(file, ec);
  if (ec || !fs::exists(status)) return false;
  return (status.permissions() & fs::perms::owner_write) == fs::perms::none;
}

bool ClearAttributes(const fs::path& file) {
  std::error_code ec;
  // A folder in a file's place must keep its bits: it is not going to be written.
  if (!fs::is_regular_file(file, ec)) return false;
  fs::permissions(file, fs::perms::owner_write, fs::perm_options::add, ec);
  return !ec;
}

std::optional<TFileStamp> FileStampOf(const fs::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return std::nullopt;
  return TFileStamp{std::uintmax_t(info.st_dev), std::uintmax_t(info.st_ino),
                    std::intmax_t(info.st_size),
                    std::intmax_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

bool PathFitsSystem(const fs::path& path) {
  if (path.native().size() >= PATH_MAX) return false;
  for (const fs::path& part : path)
    if (part.native().size() > NAME_MAX) return false;
  return true;
}

namespace {

// The target a temporary name was made for and whether it was a save's
// (fresh: a new file's); nothing when the name is not exactly of our making.
std::optional<std::pair<std::string, bool>> TempTarget(const std::string& name) {
  const std::size_t markSize = kSaveMark.size();
  if (name.size() < 2 + markSize + kTempDigits || name[0] != '.') return std::nullopt;
  const std::size_t mark = name.size() - kTempDigits - markSize;
  const std::string_view found = std::string_view(name).substr(mark, markSize);
  if (found != kSaveMark && found != kNewMark) return std::nullopt;
  if (name.find_first_not_of("0123456789abcdef", mark + markSize) != std::string::npos)
    return std::nullopt;
  return std::make_pair(name.substr(1, mark - 1), found == kNewMark);
}

// The folder root / sub, opened without following a link on the way.
int OpenOwnFolder(const fs::path& root, const fs::path& sub) {
  int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  for (const fs::path& part : sub) {
    if (fd < 0) break;
    const int next =
        part == ".." ? -1
                     : ::openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    ::close(fd);
    fd = next;
  }
  return fd;
}

bool Newer(const struct stat& a, const struct stat& b) {
  return a.st_mtim.tv_sec > b.st_mtim.tv_sec ||
         (a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec > b.st_mtim.tv_nsec);
}

}  // namespace

std::vector<fs::path> RemoveLeftoverTempFiles(const fs::path& root, const fs::path& sub) {
  std::vector<fs::path> cutOff;
  const int dirFd = OpenOwnFolder(root, sub);
  if (dirFd < 0) return cutOff;
  // The listing reads through its own descriptor; dirFd stays for the *at calls.
  DIR* dir = ::fdopendir(::dup(dirFd));
  const fs::path folder = sub.empty() ? root : root / sub;
  while (dir) {
    const dirent* entry = ::readdir(dir);
    if (!entry) break;
    const std::string name = entry->d_name;
    const auto target = TempTarget(name);
    if (!target) continue;
    const int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat info {
    }, named{};
    // Ours, and no write holds its lock; the name still leads to it.
    const bool dead = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                      info.st_uid == ::geteuid() && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                      ::fstatat(dirFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
                      SameFile(info, named);
    if (dead && ::unlinkat(dirFd, name.c_str(), 0) == 0 && !target->second) {
      struct stat old {};
      if (::fstatat(dirFd, target->first.c_str(), &old, 0) == 0 && Newer(info, old))
        cutOff.push_back(folder / target->first);
    }
    ::close(fd);
  }
  if (dir) ::closedir(dir);
  ::close(dirFd);
  return cutOff;
}

bool ReadFileBytes(const fs::path& file, std::string& bytes, std::uintmax_t maxBytes,
                   bool* tooLarge) {
  std::string data;
  if (!ReadFileBytesOver(file, data, maxBytes, tooLarge)) return false;
  bytes = std::move(data);
  return true;
}

bool ReadFileBytesOver(const fs::path& file, std::string& bytes, std::uintmax_t maxBytes,
                       bool* tooLarge) {
  if (tooLarge) *tooLarge = false;
  bytes.clear();
  // Non-blocking open and a regular-file check: a pipe or device must not hang the program.
  int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return false;
  }
  bool ok = true;
  bool large = std::uintmax_t(info.st_size) > maxBytes;
  try {
    // Asking one byte more than the size: a regular file gives less only at
    // its end, so no read is spent finding it; a file that grew meanwhile is
    // read on in larger steps.
    const std::size_t size = large ? 0 : std::size_t(info.st_size);
    std::size_t have = 0, ask = size + 1;
    while (ok && !large) {
      bytes.resize(have + ask);
      const ssize_t n = ::read(fd, bytes.data() + have, ask);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) ok = false;
      if (n <= 0) break;
      have += std::size_t(n);
      large = have > maxBytes;
      if (std::size_t(n) < ask && have == size) break;
      ask = std::size_t(n) < ask ? ask - std::size_t(n) : 65536;
    }
    bytes.resize(have);
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  ::close(fd);
  if (large && tooLarge) *tooLarge = true;
  ok = ok && !large;
  if (!ok) bytes.clear();
  return ok;
}

bool TLineReader::Next(std::string_view& line) {
  if (rest_.empty()) return false;
  const size_t end = rest_.find('\n');
  line = rest_.substr(0, end);
  if (end == std::string_view::npos) {
    rest_ = {};
    return true;
  }
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  rest_.remove_prefix(end + 1);
  return true;
}

std::vector<std::string> SplitLines(std::string_view bytes) {
  std::vector<std::string> lines;
  TLineReader reader(bytes);
  for (std::string_view line; reader.Next(line);) lines.emplace_back(line);
  return lines;
}

}  // namespace kadrotch
