/*
 * Low-level file access over POSIX calls. WriteFileAtomic writes the new contents to a temporary
 * file beside the target through TTempFile and WriteAll, copies the old file's mode, syncs it and
 * renames it over the target, so readers see either the old or the new contents. ReadFileBytes
 * reads a whole regular file, and TLineReader with SplitLines cuts bytes into lines.
 */
#include "shell/FileUtil.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

namespace kadrotch {

namespace fs = std::filesystem;

namespace {

// Closes the descriptor and removes the temporary file unless released.
class TTempFile {
 public:
  // Up to 100 random names are tried; O_EXCL makes an existing file count as taken, and any error
  // other than EEXIST stops the loop at once, leaving ok() false.
  explicit TTempFile(const fs::path& folder, const std::string& base) {
    std::random_device rd;
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
      path_ = folder / ("." + base + ".tmp" + std::to_string(rd()));
      // 0666 so the umask decides, as for any newly created file.
      fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd_ < 0 && errno != EEXIST) break;
    }
  }
  ~TTempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!released_) ::unlink(path_.c_str());
  }
  bool ok() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  const fs::path& path() const { return path_; }
  // fd_ is cleared before closing, so the destructor never closes the descriptor a second time,
  // even when close fails.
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

// Loops because write may take fewer bytes than asked; a return of 0 counts as failure so the loop
// cannot spin.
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

TWriteResult WriteFileAtomic(const fs::path& target, std::string_view bytes) {
  if (!target.has_filename()) return TWriteResult::CannotCreate;
  fs::path file = target;
  std::error_code ec;
  // A symbolic link is resolved so that the rename replaces the file it points to, not the link
  // itself.
  if (fs::is_symlink(fs::symlink_status(target, ec))) {
    file = fs::canonical(target, ec);
    if (ec) return TWriteResult::CannotCreate;
  }
  struct stat old {};
  const bool exists = ::stat(file.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) return TWriteResult::CannotCreate;

  fs::path folder = file.parent_path();
  if (folder.empty()) folder = ".";
  // The temporary file lies in the target's own folder, since rename only works within one file
  // system.
  TTempFile temp(folder, file.filename().string());
  if (!temp.ok()) return TWriteResult::CannotCreate;
  if (exists) {
    // Keep the owner where we may (root saving someone's file); otherwise the file becomes ours.
    if (::fchown(temp.fd(), old.st_uid, old.st_gid) != 0) {
    }
    if (::fchmod(temp.fd(), old.st_mode & 07777) != 0) return TWriteResult::WriteFailed;
  }
  if (!WriteAll(temp.fd(), bytes) || ::fsync(temp.fd()) != 0 || !temp.Close())
    return TWriteResult::WriteFailed;
  // Until here any failure leaves the target untouched, and TTempFile deletes its file on the way
  // out.
  if (::rename(temp.path().c_str(), file.c_str()) != 0) return TWriteResult::WriteFailed;
  temp.Release();
  // Make the rename itself durable; a failure here no longer endangers the data.
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return TWriteResult::Ok;
}

// Only the owner's write bit counts; a missing or unreadable path reads as writable.
bool IsReadOnly(const fs::path& file) {
  std::error_code ec;
  auto status = fs::status(file, ec);
  if (ec || !fs::exists(status)) return false;
  return (status.permissions() & fs::perms::owner_write) == fs::perms::none;
}

bool ClearAttributes(const fs::path& file) {
  std::error_code ec;
  fs::permissions(file, fs::perms::owner_write, fs::perm_options::add, ec);
  return !ec;
}

bool ReadFileBytes(const fs::path& file, std::string& bytes) {
  // Non-blocking open and a regular-file check: a pipe or device must not hang the program.
  int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return false;
  }
  std::string data;
  char buffer[65536];
  bool ok = true;
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    data.append(buffer, size_t(n));
  }
  ::close(fd);
  // On a read error the caller's buffer keeps its previous contents.
  if (ok) bytes = std::move(data);
  return ok;
}

bool TLineReader::Next(std::string_view& line) {
  if (rest_.empty()) return false;
  const size_t end = rest_.find('\n');
  line = rest_.substr(0, end);
  // A last line without "\n" keeps any "\r"; after a final "\n" the rest is empty, so "a\r\nb\n"
  // yields "a" and "b" with no empty third line.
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
