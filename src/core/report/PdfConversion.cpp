#include "report/PdfConversion.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string_view>
#include <thread>

#include "russian/Cp1251.h"
#include "shell/IniFile.h"

extern char** environ;

namespace kadrotch {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Exit codes of the client besides 0 (all made) and 1 (some not made).
constexpr int kClientNoConnection = 3;
constexpr int kClientNoUno = 4;

bool Executable(const fs::path& file) {
  std::error_code ec;
  return !file.empty() && ::access(file.c_str(), X_OK) == 0 && !fs::is_directory(file, ec);
}

// A file URL of path, every byte outside the plain ones escaped.
std::string FileUrl(const fs::path& path) {
  static const char* hex = "0123456789ABCDEF";
  std::string url = "file://";
  for (unsigned char c : path.string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += hex[c >> 4];
      url += hex[c & 15];
    }
  }
  return url;
}

fs::path ProfileTmp(const fs::path& profile) { return profile / "tmp"; }

// Numbers the pipes of the process: two converters (a session's replaced by
// another) never share a name.
std::atomic<unsigned> serials{0};

fs::path TempDir() {
  std::error_code ec;
  const fs::path base = fs::temp_directory_path(ec);
  return ec ? fs::path("/tmp") : base;
}

std::string NoProfileText() {
  return std::string("Невозможно создать каталог: "_cp) + PathText(TempDir() / "kadrotch-pdf-*");
}

std::string AbortedText() { return std::string("Сохранение в PDF прервано"_cp); }

fs::path NewProfile() {
  std::string name = (TempDir() / "kadrotch-pdf-XXXXXX").string();
  if (!::mkdtemp(name.data())) return {};
  // The converter's own temporary files, which a killed one leaves, go
  // with the profile.
  std::error_code ec;
  fs::create_directory(ProfileTmp(name), ec);
  return name;
}

// What a group started for a conversion leaves if this process dies without
// ending it (killed, or crashed): its profile and the sockets of its pipe.
struct TLeftovers {
  fs::path Profile;
  std::vector<fs::path> Sockets;
};

struct TSpawned {
  pid_t Group = 0;
  // The write end of the guard's pipe: open while this process lives.
  int Guard = -1;
};

// The group's leader is a shell that starts a guard beside the command and
// then becomes the command. The guard waits on a pipe only this process
// holds; when the pipe closes with the group still there, nobody else will
// end it, so the guard does: the group is asked to end, then killed, and
// what it leaves is removed. Paths come as arguments, never as script text.
constexpr const char* kGuardScript = R"(profile=$1 sockets=$2
shift 2
(
  trap '' TERM INT HUP
  read _ <&3
  kill -TERM 0
  sleep 2
  [ -n "$profile" ] && rm -rf -- "$profile"
  set -f
  IFS='
'
  for f in $sockets; do [ -S "$f" ] && rm -f -- "$f"; done
  kill -KILL 0
) >/dev/null 2>&1 &
exec "$@" 3<&-
)";

// Starts args in a session and process group of its own, with the default
// signal handling and mask whatever the caller set, and its guard (above);
// its standard input comes from in (or nothing when in < 0), its standard
// output goes to out (or nowhere when out < 0), its standard error nowhere.
// Its temporary files go into tmp when given.
TSpawned SpawnGroup(const std::vector<std::string>& command, int in, int out, const fs::path& tmp,
                    const TLeftovers& leftovers) {
  // The shell would start anything it finds; a program that is not there
  // fails here, as a direct start does.
  if (command.empty() || ::access(command.front().c_str(), X_OK) != 0) return {};
  std::string sockets;
  for (const fs::path& socket : leftovers.Sockets) sockets += socket.string() + "\n";
  std::vector<std::string> args = {
      "/bin/sh", "-c", kGuardScript, "kadrotch-pdf-guard", leftovers.Profile.string(), sockets};
  args.insert(args.end(), command.begin(), command.end());
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::string tmpVariable = "TMPDIR=" + tmp.string();
  std::vector<char*> env;
  for (char** variable = environ; *variable; ++variable)
    if (tmp.empty() || std::string_view(*variable).rfind("TMPDIR=", 0) != 0)
      env.push_back(*variable);
  if (!tmp.empty()) env.push_back(tmpVariable.data());
  env.push_back(nullptr);
  int guard[2];
  if (::pipe2(guard, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (in >= 0)
    posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
  else
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (out >= 0)
    posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
  else
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, guard[0], 3);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT}) sigaddset(&defaults, sig);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr,
                           POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), env.data());
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  ::close(guard[0]);
  if (spawned != 0) {
    ::close(guard[1]);
    return {};
  }
  return {pid, guard[1]};
}

// The processes of group still alive, besides its leader (zombies do not
// count: an orphan's reaper may be slow).
std::vector<pid_t> GroupMembers(pid_t group) {
  std::vector<pid_t> members;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0]))) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    long ppid = 0, pgrp = 0;
    const pid_t pid = static_cast<pid_t>(std::stol(name));
    if (std::sscanf(line.c_str() + close + 1, " %c %ld %ld", &state, &ppid, &pgrp) == 3 &&
        pgrp == group && state != 'Z' && pid != group)
      members.push_back(pid);
  }
  return members;
}

// Kills the whole group of leader: the others first, so that the leader
// reaps its own children, then the leader, reaped here. Waits a little for
// the rest, so that nothing writes into a folder removed next.
void KillGroup(pid_t leader) {
  if (leader <= 0) return;
  // A leader that keeps starting children is not waited for long.
  for (int i = 0; i < 20; ++i) {
    const std::vector<pid_t> members = GroupMembers(leader);
    if (members.empty()) break;
    for (pid_t pid : members) ::kill(pid, SIGKILL);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(-leader, SIGKILL);
  ::waitpid(leader, nullptr, 0);
  for (int i = 0; i < 300 && !GroupMembers(leader).empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void RemoveProfile(const fs::path& profile) {
  std::error_code ec;
  if (!profile.empty()) fs::remove_all(profile, ec);
}

// MD5 of bytes: the digest's 16 bytes.
std::array<unsigned char, 16> Md5(const std::string& bytes) {
  static constexpr std::uint32_t k[64] = {
      0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613,
      0xfd469501, 0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193,
      0xa679438e, 0x49b40821, 0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d,
      0x02441453, 0xd8a1e681, 0xe7d3fbc8, 0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed,
      0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a, 0xfffa3942, 0x8771f681, 0x6d9d6122,
      0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70, 0x289b7ec6, 0xeaa127fa,
      0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665, 0xf4292244,
      0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
      0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb,
      0xeb86d391};
  static constexpr int r[16] = {7, 12, 17, 22, 5, 9, 14, 20, 4, 11, 16, 23, 6, 10, 15, 21};
  std::string m = bytes;
  const std::uint64_t bits = static_cast<std::uint64_t>(bytes.size()) * 8;
  m += '\x80';
  while (m.size() % 64 != 56) m += '\0';
  for (int i = 0; i < 8; ++i) m += static_cast<char>((bits >> (8 * i)) & 0xFF);
  std::uint32_t h[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  for (std::size_t block = 0; block < m.size(); block += 64) {
    std::uint32_t w[16];
    for (int i = 0; i < 16; ++i) {
      w[i] = 0;
      for (int b = 0; b < 4; ++b)
        w[i] |= std::uint32_t{static_cast<unsigned char>(m[block + i * 4 + b])} << (8 * b);
    }
    std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3];
    for (int i = 0; i < 64; ++i) {
      const int round = i / 16;
      const std::uint32_t f = round == 0   ? (b & c) | (~b & d)
                              : round == 1 ? (d & b) | (~d & c)
                              : round == 2 ? b ^ c ^ d
                                           : c ^ (b | ~d);
      const int g = round == 0   ? i
                    : round == 1 ? (5 * i + 1) % 16
                    : round == 2 ? (3 * i + 5) % 16
                                 : (7 * i) % 16;
      const std::uint32_t sum = a + f + k[i] + w[g];
      const int shift = r[round * 4 + i % 4];
      a = d;
      d = c;
      c = b;
      b += (sum << shift) | (sum >> (32 - shift));
    }
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
  }
  std::array<unsigned char, 16> digest;
  for (int i = 0; i < 16; ++i) digest[i] = static_cast<unsigned char>(h[i / 4] >> (8 * (i % 4)));
  return digest;
}

// The sockets a converter of profile makes, which a killed one leaves in
// their fixed folders (whatever TMPDIR says): the one of its pipe, when it
// has one, and the one by which a second start of the same profile would
// hand its arguments over, which a one-shot converter makes too, named by
// the MD5 of the profile's URL in UTF-16, each byte in hexadecimal without
// leading zeros. None without a profile.
std::vector<fs::path> Sockets(const fs::path& profile, const std::string& pipe = {}) {
  std::vector<fs::path> sockets;
  if (profile.empty()) return sockets;
  std::string utf16;
  for (char c : FileUrl(profile)) {
    utf16 += c;
    utf16 += '\0';
  }
  std::string single = "SingleOfficeIPC_";
  char hex[3];
  for (unsigned char byte : Md5(utf16)) {
    std::snprintf(hex, sizeof hex, "%x", byte);
    single += hex;
  }
  for (const std::string& name : {pipe, single})
    for (const char* folder : {"/tmp", "/var/tmp"})
      if (!name.empty())
        sockets.push_back(fs::path(folder) /
                          ("OSL_PIPE_" + std::to_string(::getuid()) + "_" + name));
  return sockets;
}

void RemoveSockets(const fs::path& profile, const std::string& pipe = {}) {
  for (const fs::path& socket : Sockets(profile, pipe)) {
    std::error_code ec;
    if (fs::is_socket(fs::symlink_status(socket, ec))) fs::remove(socket, ec);
  }
}

std::string Seconds(std::chrono::milliseconds limit) {
  return std::to_string((limit.count() + 999) / 1000);
}

}  // namespace

fs::path FindPdfConverter() {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= folders.size()) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const std::string folder = folders.substr(start, end - start);
    const fs::path candidate = fs::path(folder.empty() ? "." : folder) / PdfConverterProgram;
    if (Executable(candidate)) return candidate;
    start = end + 1;
  }
  return {};
}

fs::path FindPdfClient() {
  if (const char* named = std::getenv("KADROTCH_PDF_CLIENT"); named && *named)
    return Executable(named) ? fs::path(named) : fs::path();
  const fs::path dir = ExecutablePath().parent_path();
  for (const fs::path& candidate :
       {dir / PdfClientProgram, dir.parent_path() / "libexec" / "kadrotch" / PdfClientProgram})
    if (Executable(candidate)) return candidate;
  return {};
}

fs::path PdfOf(const fs::path& document, const fs::path& outDir) {
  return outDir / document.filename().replace_extension(".pdf");
}

std::string PdfConverterMissingText() {
  return std::string(
      "Для сохранения в PDF нужен LibreOffice (программа soffice), но он не установлен. "
      "Установите его командой: sudo apt-get install libreoffice-writer"_cp);
}

TPdfLimits PdfLimitsFromEnvironment() {
  TPdfLimits limits;
  if (const char* value = std::getenv("KADROTCH_PDF_TIMEOUT"); value && *value) {
    const long seconds = std::strtol(value, nullptr, 10);
    if (seconds > 0) limits.Start = limits.Quiet = std::chrono::seconds(seconds);
  }
  return limits;
}

// One running request: a client handing files to an instance (Lane >= 0),
// or a converter started for this request alone. A client is given the
// files one by one as it finishes them, from the queue all lanes share.
struct TPdfConverter::TJob {
  int Lane = -1;
  std::vector<fs::path> Files;  // given to it, in order
  fs::path OutDir;
  std::set<fs::path> Made;
  std::size_t Finished = 0;  // of Files, made or failed
  pid_t Group = 0;
  int Guard = -1;  // the write end of its guard's pipe
  int In = -1;     // a client's input, while files may follow
  int Out = -1;
  std::string Buffer;
  fs::path Profile;  // a one-shot converter's
  Clock::time_point LastWord;
  bool Answered = false;
  bool Ready = false;  // a client connected to its instance
  int Attempts = 0;
  bool Done = false;
};

TPdfConverter::TPdfConverter(fs::path office, fs::path client, std::size_t lanes, TPdfLimits limits)
    : office_(std::move(office)),
      client_(std::move(client)),
      limits_(limits),
      instances_(lanes ? lanes : 1) {}

TPdfConverter::~TPdfConverter() { Stop(); }

bool TPdfConverter::Alive(TInstance& instance) {
  if (instance.Group <= 0) return false;
  if (::waitpid(instance.Group, nullptr, WNOHANG) == 0) return true;
  // The leader is gone: whatever is left of its group goes too.
  End(instance);
  return false;
}

bool TPdfConverter::Launch(TInstance& instance, std::string& error) {
  // Held from the profile's making to the instance's record, so that an
  // abort either finds both or prevents both.
  std::lock_guard lock(mutex_);
  if (aborted_) {
    error = AbortedText();
    return false;
  }
  const fs::path profile = NewProfile();
  if (profile.empty()) {
    error = NoProfileText();
    return false;
  }
  const std::string pipe =
      "kadrotch-pdf-" + std::to_string(::getpid()) + "-" + std::to_string(++serials);
  const TSpawned spawned =
      SpawnGroup({office_.string(), "-env:UserInstallation=" + FileUrl(profile), "--headless",
                  "--invisible", "--nologo", "--norestore", "--nodefault", "--nolockcheck",
                  "--accept=pipe,name=" + pipe + ";urp;StarOffice.ComponentContext"},
                 -1, -1, ProfileTmp(profile), {profile, Sockets(profile, pipe)});
  if (spawned.Group <= 0) {
    RemoveProfile(profile);
    error = std::string("LibreOffice не запускается: "_cp) + PathText(office_);
    return false;
  }
  instance = {spawned.Group, profile, pipe, false, spawned.Guard};
  return true;
}

void TPdfConverter::End(TInstance& instance) {
  std::lock_guard lock(mutex_);
  KillGroup(instance.Group);
  RemoveProfile(instance.Profile);
  RemoveSockets(instance.Profile, instance.Pipe);
  if (instance.Guard >= 0) ::close(instance.Guard);
  instance = {};
}

void TPdfConverter::StartFor(std::size_t files) {
  if (client_.empty()) return;
  std::string unused;
  const std::size_t lanes = LanesFor(std::max<std::size_t>(files, 1));
  for (std::size_t lane = 0; lane < lanes; ++lane)
    if (!Alive(instances_[lane])) Launch(instances_[lane], unused);
}

void TPdfConverter::Stop() {
  for (TInstance& instance : instances_) End(instance);
}

void TPdfConverter::Abort() {
  std::lock_guard lock(mutex_);
  aborted_ = true;
  for (const auto& [group, profile] : jobs_) ::kill(-group, SIGKILL);
  for (const TInstance& instance : instances_)
    if (instance.Group > 0) ::kill(-instance.Group, SIGKILL);
  for (const auto& [group, profile] : jobs_) {
    KillGroup(group);
    RemoveProfile(profile);
    RemoveSockets(profile);
  }
  for (const TInstance& instance : instances_) {
    KillGroup(instance.Group);
    RemoveProfile(instance.Profile);
    RemoveSockets(instance.Profile, instance.Pipe);
  }
  jobs_.clear();
  std::error_code ec;
  for (const fs::path& pdf : pending_) fs::remove(pdf, ec);
  pending_.clear();
}

bool TPdfConverter::SpawnJob(TJob& job, const fs::path& outDir, std::string& error) {
  std::vector<std::string> args;
  if (job.Lane >= 0) {
    TInstance& instance = instances_[static_cast<std::size_t>(job.Lane)];
    if (!Alive(instance) && !Launch(instance, error)) return false;
  }
  // Held from a one-shot's profile to the job's record, as in Launch.
  std::lock_guard lock(mutex_);
  if (aborted_) {
    error = AbortedText();
    return false;
  }
  job.Ready = false;
  job.Finished = 0;
  if (job.Lane >= 0) {
    const TInstance& instance = instances_[static_cast<std::size_t>(job.Lane)];
    // The files follow on its input.
    args = {client_.string(), instance.Pipe, outDir.string(), "-"};
    job.Answered = instance.Answered;
  } else {
    job.Profile = NewProfile();
    if (job.Profile.empty()) {
      error = NoProfileText();
      return false;
    }
    args = {office_.string(), "-env:UserInstallation=" + FileUrl(job.Profile),
            "--headless",     "--norestore",
            "--convert-to",   "pdf",
            "--outdir",       outDir.string()};
    for (const fs::path& file : job.Files) args.push_back(file.string());
    job.Answered = false;
  }
  const auto cannotStart = [&](const std::string& program) {
    RemoveProfile(job.Profile);
    job.Profile.clear();
    error = std::string("LibreOffice не запускается: "_cp) + PathText(program);
    return false;
  };
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return cannotStart(office_.string());
  // A socket, not a pipe: a write to a client that died fails instead of
  // raising SIGPIPE in this process.
  int in[2] = {-1, -1};
  if (job.Lane >= 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, in) != 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return cannotStart(office_.string());
  }
  const TSpawned spawned =
      SpawnGroup(args, in[1], fds[1], job.Lane < 0 ? ProfileTmp(job.Profile) : fs::path(),
                 {job.Profile, Sockets(job.Profile)});
  const pid_t group = spawned.Group;
  ::close(fds[1]);
  if (in[1] >= 0) ::close(in[1]);
  if (group <= 0) {
    ::close(fds[0]);
    if (in[0] >= 0) ::close(in[0]);
    return cannotStart(args.front());
  }
  ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
  job.Group = group;
  job.Guard = spawned.Guard;
  job.In = in[0];
  job.Out = fds[0];
  job.Buffer.clear();
  job.LastWord = Clock::now();
  jobs_.emplace_back(group, job.Profile);
  // A client started again is given again what its instance had not made.
  for (const fs::path& file : job.Files) Send(job, file);
  return true;
}

void TPdfConverter::Send(TJob& job, const fs::path& file) {
  if (job.In < 0) return;
  std::string line = file.string();
  line += '\0';
  for (std::string_view rest = line; !rest.empty();) {
    const ssize_t sent = ::send(job.In, rest.data(), rest.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    // A client gone is noticed by its end.
    if (sent <= 0) return;
    rest.remove_prefix(static_cast<std::size_t>(sent));
  }
}

void TPdfConverter::Feed(TJob& job, std::deque<fs::path>& queue) {
  if (job.Done || job.In < 0 || !job.Ready) return;
  // One document at work and one waiting, so the instance never waits for the next.
  constexpr std::size_t kAhead = 2;
  while (!queue.empty() && job.Files.size() - job.Finished < kAhead) {
    job.Files.push_back(std::move(queue.front()));
    queue.pop_front();
    Send(job, job.Files.back());
  }
  // Nothing more to come: the client ends once it has made what it has.
  if (queue.empty()) {
    ::close(job.In);
    job.In = -1;
  }
}

void TPdfConverter::Finish(TJob& job) {
  if (job.Out >= 0) ::close(job.Out);
  job.Out = -1;
  if (job.In >= 0) ::close(job.In);
  job.In = -1;
  std::lock_guard lock(mutex_);
  KillGroup(job.Group);
  RemoveProfile(job.Profile);
  RemoveSockets(job.Profile);
  std::erase_if(jobs_, [&](const auto& entry) { return entry.first == job.Group; });
  if (job.Guard >= 0) ::close(job.Guard);
  job.Guard = -1;
  job.Group = 0;
  job.Profile.clear();
}

void TPdfConverter::Read(TJob& job) {
  char chunk[4096];
  for (;;) {
    const ssize_t got = ::read(job.Out, chunk, sizeof chunk);
    if (got <= 0) break;
    job.Buffer.append(chunk, static_cast<std::size_t>(got));
  }
  for (std::size_t end; (end = job.Buffer.find('\n')) != std::string::npos;) {
    const std::string line = job.Buffer.substr(0, end);
    job.Buffer.erase(0, end + 1);
    // Any word is a sign of life; the client names each document it made.
    job.LastWord = Clock::now();
    if (job.Lane >= 0 && line == "ready") {
      job.Ready = true;
      continue;
    }
    job.Answered = true;
    if (job.Lane < 0) continue;
    instances_[static_cast<std::size_t>(job.Lane)].Answered = true;
    const bool made = line.rfind("ok\t", 0) == 0;
    if (!made && line.rfind("fail\t", 0) != 0) continue;
    const std::size_t index = std::strtoul(line.c_str() + (made ? 3 : 5), nullptr, 10);
    if (index >= job.Files.size()) continue;
    ++job.Finished;
    if (!made) continue;
    job.Made.insert(job.Files[index]);
    std::lock_guard lock(mutex_);
    pending_.erase(PdfOf(job.Files[index], job.OutDir));
  }
}

void TPdfConverter::Wait(std::vector<TJob>& jobs, std::deque<fs::path>& queue,
                         const fs::path& outDir, const TPdfCancelCheck& cancelled,
                         TPdfOutcome& outcome) {
  const auto fail = [&](TJob& job, const std::string& error) {
    if (outcome.Error.empty()) outcome.Error = error;
    job.Done = true;
  };
  const auto remaining = [](const TJob& job) {
    std::vector<fs::path> left;
    for (const fs::path& file : job.Files)
      if (!job.Made.count(file)) left.push_back(file);
    return left;
  };
  const auto spawn = [&](TJob& job) {
    std::string error;
    if (!SpawnJob(job, outDir, error)) fail(job, error);
  };
  // A client that lost its instance tries once more on a fresh one.
  const auto again = [&](TJob& job) {
    if (++job.Attempts >= 2) {
      fail(job, std::string("LibreOffice завершился аварийно, документы не сохранены в PDF"_cp));
      return;
    }
    std::vector<fs::path> left = remaining(job);
    for (const fs::path& file : job.Files)
      if (job.Made.count(file)) outcome.Pdfs.push_back(PdfOf(file, outDir));
    job.Files = std::move(left);
    job.Made.clear();
    spawn(job);
  };
  for (TJob& job : jobs) spawn(job);

  for (;;) {
    std::vector<pollfd> fds;
    for (TJob& job : jobs)
      if (!job.Done) fds.push_back({job.Out, POLLIN, 0});
    if (fds.empty()) break;
    if (cancelled && cancelled()) {
      for (TJob& job : jobs) {
        if (job.Done) continue;
        Finish(job);
        if (job.Lane >= 0) End(instances_[static_cast<std::size_t>(job.Lane)]);
        job.Done = true;
      }
      outcome.Cancelled = true;
      break;
    }
    ::poll(fds.data(), fds.size(), 20);
    for (TJob& job : jobs) {
      if (job.Done) continue;
      Read(job);
      Feed(job, queue);
      TInstance* instance =
          job.Lane >= 0 ? &instances_[static_cast<std::size_t>(job.Lane)] : nullptr;
      // A lane given nothing while the others took it all: its instance
      // stays warm, its client goes.
      if (instance && queue.empty() && job.Files.empty()) {
        Finish(job);
        job.Done = true;
        continue;
      }
      int status = 0;
      if (::waitpid(job.Group, &status, WNOHANG) == job.Group) {
        Read(job);
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        Finish(job);
        if (!instance) {
          for (const fs::path& file : job.Files)
            if (code == 0 && fs::is_regular_file(PdfOf(file, outDir))) job.Made.insert(file);
          job.Done = true;
        } else if (code == 0 || (code == 1 && Alive(*instance))) {
          job.Done = true;
        } else if (code == kClientNoUno) {
          // The client cannot talk to the converter here: one-shot instead,
          // with what is left of the request.
          job.Lane = -1;
          job.Files = remaining(job);
          job.Made.clear();
          for (; !queue.empty(); queue.pop_front()) job.Files.push_back(std::move(queue.front()));
          if (job.Files.empty())
            job.Done = true;
          else
            spawn(job);
        } else {
          // No connection, or the client died with it: a fresh instance.
          End(*instance);
          again(job);
        }
        continue;
      }
      if (instance && !Alive(*instance)) {
        Finish(job);
        again(job);
        continue;
      }
      const std::chrono::milliseconds limit = job.Answered ? limits_.Quiet : limits_.Start;
      if (Clock::now() - job.LastWord > limit) {
        Finish(job);
        if (instance) End(*instance);
        // A lane that never got a document while another works is no failure.
        const bool othersWork = std::any_of(jobs.begin(), jobs.end(), [&](const TJob& other) {
          return &other != &job && !other.Done;
        });
        if (job.Files.empty() && othersWork) {
          job.Done = true;
          continue;
        }
        fail(job, std::string("LibreOffice не ответил за "_cp) + Seconds(limit) +
                      std::string(" с: сохранение в PDF остановлено. В следующий раз LibreOffice "
                                  "будет запущен заново."_cp));
      }
    }
  }

  std::string missing;
  const auto lost = [&](const fs::path& file) {
    const fs::path pdf = PdfOf(file, outDir);
    // Half made or made after all: it goes with the request.
    std::error_code ec;
    fs::remove(pdf, ec);
    missing += (missing.empty() ? "" : ", ") + PathText(pdf);
  };
  for (const TJob& job : jobs)
    for (const fs::path& file : job.Files) {
      if (job.Made.count(file))
        outcome.Pdfs.push_back(PdfOf(file, outDir));
      else
        lost(file);
    }
  // Given to no lane: every lane failed first.
  for (const fs::path& file : queue) lost(file);
  if (!missing.empty() && outcome.Error.empty() && !outcome.Cancelled)
    outcome.Error = std::string("Не создан файл PDF: "_cp) + missing;
}

TPdfOutcome TPdfConverter::Convert(const std::vector<fs::path>& files, const fs::path& outDir,
                                   const TPdfCancelCheck& cancelled) {
  TPdfOutcome outcome;
  if (files.empty()) return outcome;
  std::deque<fs::path> queue(files.begin(), files.end());
  std::vector<TJob> jobs;
  if (client_.empty()) {
    TJob job;
    job.OutDir = outDir;
    job.Files = files;
    queue.clear();
    jobs.push_back(std::move(job));
  } else {
    for (std::size_t lane = 0; lane < LanesFor(files.size()); ++lane) {
      TJob job;
      job.Lane = static_cast<int>(lane);
      job.OutDir = outDir;
      jobs.push_back(std::move(job));
    }
  }
  {
    std::lock_guard lock(mutex_);
    for (const fs::path& file : files) pending_.insert(PdfOf(file, outDir));
  }
  Wait(jobs, queue, outDir, cancelled, outcome);
  {
    std::lock_guard lock(mutex_);
    pending_.clear();
  }
  // In the order asked.
  std::vector<fs::path> ordered;
  for (const fs::path& file : files) {
    const fs::path pdf = PdfOf(file, outDir);
    if (std::find(outcome.Pdfs.begin(), outcome.Pdfs.end(), pdf) != outcome.Pdfs.end())
      ordered.push_back(pdf);
  }
  outcome.Pdfs = std::move(ordered);
  return outcome;
}

std::size_t TPdfConverter::LanesFor(std::size_t files) {
  // Every instance running takes its share; one more is started only when
  // none runs (they start side by side) or when the files are many enough
  // to repay its start, which costs about as much as this many documents.
  constexpr std::size_t kWorthAStart = 40;
  std::size_t running = 0;
  for (TInstance& instance : instances_) running += Alive(instance);
  if (running == 0 || files >= kWorthAStart) return std::min(instances_.size(), files);
  // The running ones first.
  std::lock_guard lock(mutex_);
  std::stable_partition(instances_.begin(), instances_.end(),
                        [](const TInstance& instance) { return instance.Group > 0; });
  return std::min(running, files);
}

}  // namespace kadrotch
