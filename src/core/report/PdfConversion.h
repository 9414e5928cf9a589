// Documents converted to PDF by the word processor run without a window.
// The converter is started once and kept warm: a headless instance with a
// profile of its own (so that it never meets the user's running copy), in a
// process group of its own, listening on a private UNO pipe; each request is
// handed to it by a small client program. Without the client every request
// starts the converter afresh (soffice --convert-to). The PDF takes the
// document's name with ".pdf".
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kadrotch {

inline constexpr const char* PdfConverterProgram = "soffice";
inline constexpr const char* PdfClientProgram = "kadrotch-pdf-client";

// The converter on PATH, or an empty path when it is not installed.
std::filesystem::path FindPdfConverter();

// The client that hands documents to a running converter:
// KADROTCH_PDF_CLIENT when set, else beside the executable, else in the
// installed libexec folder; empty when there is none.
std::filesystem::path FindPdfClient();

// The PDF the conversion makes of document in outDir.
std::filesystem::path PdfOf(const std::filesystem::path& document,
                            const std::filesystem::path& outDir);

// What to tell a user without the converter (Windows-1251).
std::string PdfConverterMissingText();

struct TPdfLimits {
  // From the converter's start to its first finished document.
  std::chrono::milliseconds Start{120000};
  // Between two finished documents of a converter already working.
  std::chrono::milliseconds Quiet{60000};
};

// KADROTCH_PDF_TIMEOUT (seconds) sets both limits when it is given.
TPdfLimits PdfLimitsFromEnvironment();

struct TPdfOutcome {
  std::vector<std::filesystem::path> Pdfs;  // made by this request
  bool Cancelled = false;
  std::string Error;  // Windows-1251; empty when every PDF is made
  bool Ok() const { return !Cancelled && Error.empty(); }
};

// Asked often while a request waits; true stops it.
using TPdfCancelCheck = std::function<bool()>;

class TPdfConverter {
 public:
  // lanes: instances converting side by side, a share of the files each.
  TPdfConverter(std::filesystem::path office, std::filesystem::path client, std::size_t lanes = 1,
                TPdfLimits limits = {});
  ~TPdfConverter();
  TPdfConverter(const TPdfConverter&) = delete;
  TPdfConverter& operator=(const TPdfConverter&) = delete;

  const std::filesystem::path& Office() const { return office_; }

  // Starts every instance that is not running, without waiting for it.
  void Start() { StartFor(SIZE_MAX); }
  // Starts, without waiting, the instances a request of this many files
  // would use (see Convert).
  void StartFor(std::size_t files);

  // Converts files into outDir, each file given to the first instance free.
  // Every instance running takes part; those not running are started for
  // the request when none runs or the files are many enough to repay a
  // start. A dead
  // instance is started again; one that
  // stays silent past its limit is ended with its whole group and the
  // request fails with a message. Cancelled, the converters are ended and
  // the PDFs not finished are removed. Profiles never outlive their instance.
  TPdfOutcome Convert(const std::vector<std::filesystem::path>& files,
                      const std::filesystem::path& outDir, const TPdfCancelCheck& cancelled = {});

  // Ends every instance and removes its profile.
  void Stop();

  // Safe from another thread while a request runs (a signal watcher): kills
  // every process group and removes the profiles; the object is not usable
  // after.
  void Abort();

 private:
  struct TInstance {
    pid_t Group = 0;
    std::filesystem::path Profile;
    std::string Pipe;
    bool Answered = false;
    int Guard = -1;  // the write end of its guard's pipe
  };
  struct TJob;

  bool Alive(TInstance& instance);
  bool Launch(TInstance& instance, std::string& error);
  void End(TInstance& instance);
  std::size_t LanesFor(std::size_t files);
  bool SpawnJob(TJob& job, const std::filesystem::path& outDir, std::string& error);
  void Send(TJob& job, const std::filesystem::path& file);
  void Feed(TJob& job, std::deque<std::filesystem::path>& queue);
  void Finish(TJob& job);
  void Read(TJob& job);
  void Wait(std::vector<TJob>& jobs, std::deque<std::filesystem::path>& queue,
            const std::filesystem::path& outDir, const TPdfCancelCheck& cancelled,
            TPdfOutcome& outcome);

  std::filesystem::path office_, client_;
  TPdfLimits limits_;
  // Guards the groups and profiles below against Abort.
  std::mutex mutex_;
  std::vector<TInstance> instances_;
  // The running clients and one-shot converters, with a one-shot's profile.
  std::vector<std::pair<pid_t, std::filesystem::path>> jobs_;
  // The PDFs of the request under way not made yet.
  std::set<std::filesystem::path> pending_;
  // Set by Abort: no profile is made and nothing started after it.
  bool aborted_ = false;
};

}  // namespace kadrotch
