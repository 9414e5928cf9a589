#include "report/PdfConversion.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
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

fs::path NewProfile() {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string name = (base / "kadrotch-pdf-XXXXXX").string();
  if (!::mkdtemp(name.data())) return {};
  return name;
}

// Starts args in a session and process group of its own, with the default
// signal handling and mask whatever the caller set; its standard output goes
// to out (or nowhere when out < 0), its standard error nowhere.
pid_t SpawnGroup(std::vector<std::string> args, int out) {
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (out >= 0)
    posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
  else
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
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
  const int spawned = posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? pid : 0;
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

// One running request: a client handing a share of the files to an
// instance (Lane >= 0), or a converter started for this request alone.
struct TPdfConverter::TJob {
  int Lane = -1;
  std::vector<fs::path> Files;
  fs::path OutDir;
  std::set<fs::path> Made;
  pid_t Group = 0;
  int Out = -1;
  std::string Buffer;
  fs::path Profile;  // a one-shot converter's
  Clock::time_point LastWord;
  bool Answered = false;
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
  const fs::path profile = NewProfile();
  if (profile.empty()) {
    error = std::string("Невозможно создать каталог: "_cp) + PathText(fs::temp_directory_path());
    return false;
  }
  const std::string pipe =
      "kadrotch-pdf-" + std::to_string(::getpid()) + "-" + std::to_string(++serial_);
  std::lock_guard lock(mutex_);
  const pid_t group =
      SpawnGroup({office_.string(), "-env:UserInstallation=" + FileUrl(profile), "--headless",
                  "--invisible", "--nologo", "--norestore", "--nodefault", "--nolockcheck",
                  "--accept=pipe,name=" + pipe + ";urp;StarOffice.ComponentContext"},
                 -1);
  if (group <= 0) {
    RemoveProfile(profile);
    error = std::string("LibreOffice не запускается: "_cp) + PathText(office_);
    return false;
  }
  instance = {group, profile, pipe, false};
  return true;
}

void TPdfConverter::End(TInstance& instance) {
  std::lock_guard lock(mutex_);
  KillGroup(instance.Group);
  RemoveProfile(instance.Profile);
  // The pipe's socket, which a killed instance leaves in its fixed folders.
  if (!instance.Pipe.empty())
    for (const char* folder : {"/tmp", "/var/tmp"}) {
      const fs::path socket =
          fs::path(folder) / ("OSL_PIPE_" + std::to_string(::getuid()) + "_" + instance.Pipe);
      std::error_code ec;
      if (fs::is_socket(fs::symlink_status(socket, ec))) fs::remove(socket, ec);
    }
  instance = {};
}

void TPdfConverter::Start() {
  if (client_.empty()) return;
  std::string unused;
  for (TInstance& instance : instances_)
    if (!Alive(instance)) Launch(instance, unused);
}

void TPdfConverter::Stop() {
  for (TInstance& instance : instances_) End(instance);
}

void TPdfConverter::Abort() {
  std::lock_guard lock(mutex_);
  for (const auto& [group, profile] : jobs_) ::kill(-group, SIGKILL);
  for (const TInstance& instance : instances_)
    if (instance.Group > 0) ::kill(-instance.Group, SIGKILL);
  for (const auto& [group, profile] : jobs_) {
    KillGroup(group);
    RemoveProfile(profile);
  }
  for (const TInstance& instance : instances_) {
    KillGroup(instance.Group);
    RemoveProfile(instance.Profile);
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
    args = {client_.string(), instance.Pipe, outDir.string()};
    job.Answered = instance.Answered;
  } else {
    job.Profile = NewProfile();
    if (job.Profile.empty()) {
      error = std::string("Невозможно создать каталог: "_cp) + PathText(fs::temp_directory_path());
      return false;
    }
    args = {office_.string(), "-env:UserInstallation=" + FileUrl(job.Profile),
            "--headless",     "--norestore",
            "--convert-to",   "pdf",
            "--outdir",       outDir.string()};
    job.Answered = false;
  }
  for (const fs::path& file : job.Files) args.push_back(file.string());
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    RemoveProfile(job.Profile);
    error = std::string("LibreOffice не запускается: "_cp) + PathText(office_);
    return false;
  }
  std::lock_guard lock(mutex_);
  const pid_t group = SpawnGroup(args, fds[1]);
  ::close(fds[1]);
  if (group <= 0) {
    ::close(fds[0]);
    RemoveProfile(job.Profile);
    error = std::string("LibreOffice не запускается: "_cp) + PathText(args.front());
    return false;
  }
  ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
  job.Group = group;
  job.Out = fds[0];
  job.Buffer.clear();
  job.LastWord = Clock::now();
  jobs_.emplace_back(group, job.Profile);
  return true;
}

void TPdfConverter::Finish(TJob& job) {
  if (job.Out >= 0) ::close(job.Out);
  job.Out = -1;
  std::lock_guard lock(mutex_);
  KillGroup(job.Group);
  RemoveProfile(job.Profile);
  std::erase_if(jobs_, [&](const auto& entry) { return entry.first == job.Group; });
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
    job.Answered = true;
    if (job.Lane >= 0) instances_[static_cast<std::size_t>(job.Lane)].Answered = true;
    if (job.Lane >= 0 && line.rfind("ok\t", 0) == 0) {
      const std::size_t index = std::strtoul(line.c_str() + 3, nullptr, 10);
      if (index < job.Files.size()) {
        job.Made.insert(job.Files[index]);
        std::lock_guard lock(mutex_);
        pending_.erase(PdfOf(job.Files[index], job.OutDir));
      }
    }
  }
}

void TPdfConverter::Wait(std::vector<TJob>& jobs, const fs::path& outDir,
                         const TPdfCancelCheck& cancelled, TPdfOutcome& outcome) {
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
    std::string error;
    if (!SpawnJob(job, outDir, error)) fail(job, error);
  };
  for (TJob& job : jobs) {
    std::string error;
    if (!SpawnJob(job, outDir, error)) fail(job, error);
  }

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
      TInstance* instance =
          job.Lane >= 0 ? &instances_[static_cast<std::size_t>(job.Lane)] : nullptr;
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
          // The client cannot talk to the converter here: one-shot instead.
          job.Lane = -1;
          job.Files = remaining(job);
          job.Made.clear();
          std::string error;
          if (!SpawnJob(job, outDir, error)) fail(job, error);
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
        fail(job, std::string("LibreOffice не ответил за "_cp) + Seconds(limit) +
                      std::string(" с: сохранение в PDF остановлено. В следующий раз LibreOffice "
                                  "будет запущен заново."_cp));
      }
    }
  }

  std::string missing;
  for (const TJob& job : jobs)
    for (const fs::path& file : job.Files) {
      const fs::path pdf = PdfOf(file, outDir);
      if (job.Made.count(file)) {
        outcome.Pdfs.push_back(pdf);
        continue;
      }
      // Half made or made after all: it goes with the request.
      std::error_code ec;
      fs::remove(pdf, ec);
      missing += (missing.empty() ? "" : ", ") + PathText(pdf);
    }
  if (!missing.empty() && outcome.Error.empty() && !outcome.Cancelled)
    outcome.Error = std::string("Не создан файл PDF: "_cp) + missing;
}

TPdfOutcome TPdfConverter::Convert(const std::vector<fs::path>& files, const fs::path& outDir,
                                   const TPdfCancelCheck& cancelled) {
  TPdfOutcome outcome;
  if (files.empty()) return outcome;
  std::vector<TJob> jobs;
  const std::size_t lanes = client_.empty() ? 1 : std::min(instances_.size(), files.size());
  for (std::size_t lane = 0; lane < lanes; ++lane) {
    TJob job;
    job.Lane = client_.empty() ? -1 : static_cast<int>(lane);
    job.OutDir = outDir;
    for (std::size_t i = lane; i < files.size(); i += lanes) job.Files.push_back(files[i]);
    jobs.push_back(std::move(job));
  }
  {
    std::lock_guard lock(mutex_);
    for (const fs::path& file : files) pending_.insert(PdfOf(file, outDir));
  }
  Wait(jobs, outDir, cancelled, outcome);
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

}  // namespace kadrotch
