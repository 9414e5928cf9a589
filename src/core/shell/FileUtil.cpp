#include "shell/FileUtil.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <new>
#include <random>

namespace kadrotch {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTempMark = ".tmp";
// The random number after the mark, at most ten digits.
constexpr std::size_t kTempDigits = 10;

// The longest file name the folder's file system takes.
std::size_t NameMax(const fs::path& folder) {
  const long max = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  return max > 0 ? std::size_t(max) : std::size_t(NAME_MAX);
}

// "." + the target's name + ".tmp" + a number, the name cut short where the
// whole would be longer than the file system allows.
std::string TempName(const fs::path& folder, const std::string& base, unsigned number) {
  const std::size_t room = NameMax(folder) - 1 - kTempMark.size() - kTempDigits;
  return "." + base.substr(0, room) + std::string(kTempMark) + std::to_string(number);
}

// Closes the descriptor and removes the temporary file unless released. The
// file is locked while it lives, so a start-up clean-up can tell the file of
// a save in progress from one a killed save left behind.
class TTempFile {
 public:
  explicit TTempFile(const fs::path& folder, const std::string& base) {
    std::random_device rd;
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
      path_ = folder / TempName(folder, base, rd());
      // 0666 so the umask decides, as for any newly created file.
      fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
  }
  ~TTempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!released_) ::unlink(path_.c_str());
  }
  bool ok() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  const fs::path& path() const { return path_; }
  bool Close() {
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }
  void Release() { released_ = true; }

 private:
  fs::path path_;
  int fd_ = -1;
  bool released_ = false;
};

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(size_t(n));
  }
  return true;
}

}  // namespace

TWriteResult WriteFileAtomic(const fs::path& target, std::string_view bytes, TSync sync) {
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
  TTempFile temp(folder, file.filename().string());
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
  const bool now = sync == TSync::Now;
  if (!WriteAll(temp.fd(), bytes) || (now && ::fsync(temp.fd()) != 0) || !temp.Close())
    return TWriteResult::WriteFailed;
  if (::rename(temp.path().c_str(), file.c_str()) != 0) return TWriteResult::WriteFailed;
  temp.Release();
  if (!now) return TWriteResult::Ok;
  // Make the rename itself durable; a failure here no longer endangers the data.
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return TWriteResult::Ok;
}

bool SyncFolderFiles(const fs::path& folder) {
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return false;
  const bool ok = ::syncfs(dir) == 0;
  ::close(dir);
  return ok;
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

// The target a temporary name was made for; empty when the name is not one
// of ours.
std::string TempTarget(const std::string& name) {
  if (name.size() < 2 || name[0] != '.') return {};
  const std::size_t mark = name.rfind(kTempMark);
  if (mark == std::string::npos || mark < 2) return {};
  const std::string digits = name.substr(mark + kTempMark.size());
  if (digits.empty() || digits.size() > kTempDigits ||
      digits.find_first_not_of("0123456789") != std::string::npos)
    return {};
  return name.substr(1, mark - 1);
}

}  // namespace

std::vector<fs::path> RemoveLeftoverTempFiles(const fs::path& folder) {
  std::vector<fs::path> cutOff;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path leftover = it->path();
    const std::string target = TempTarget(leftover.filename().string());
    if (target.empty()) continue;
    const int fd = ::open(leftover.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat info {};
    // A save in progress holds the lock; a killed one left it free.
    const bool dead =
        ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (dead && ::unlink(leftover.c_str()) == 0) {
      struct stat old {};
      const fs::path targetPath = folder / target;
      if (::stat(targetPath.c_str(), &old) == 0 && (info.st_mtim.tv_sec > old.st_mtim.tv_sec ||
                                                    (info.st_mtim.tv_sec == old.st_mtim.tv_sec &&
                                                     info.st_mtim.tv_nsec > old.st_mtim.tv_nsec)))
        cutOff.push_back(targetPath);
    }
    ::close(fd);
  }
  return cutOff;
}

bool ReadFileBytes(const fs::path& file, std::string& bytes, std::uintmax_t maxBytes,
                   bool* tooLarge) {
  if (tooLarge) *tooLarge = false;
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
  std::string data;
  try {
    if (!large) data.reserve(size_t(info.st_size));
    char buffer[65536];
    while (ok && !large) {
      ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) ok = false;
      if (n <= 0) break;
      // The file may grow while it is read.
      large = data.size() + std::uintmax_t(n) > maxBytes;
      if (!large) data.append(buffer, size_t(n));
    }
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  ::close(fd);
  if (large && tooLarge) *tooLarge = true;
  ok = ok && !large;
  if (ok) bytes = std::move(data);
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
