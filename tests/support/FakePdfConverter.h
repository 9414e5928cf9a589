// A word processor and its client that only pretend to convert, for the
// converter's management: what started, what each request reached, and
// whether the whole process group ended. FAKE_PDF_MODE chooses a fault:
// "hang" (the instance never answers, a one-shot converter never ends),
// "first-hangs" (the first instance started never answers, the others do),
// "stuck" (a document is begun, its PDF half written, and never finished),
// or a pace: "slow" (a tenth of a second a document).
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace kadrotch::test {

class TFakePdfConverter {
 public:
  // Writes bin/soffice and bin/client into dir; the events go to dir/log.
  explicit TFakePdfConverter(const std::filesystem::path& dir)
      : bin_(dir / "bin"), log_(dir / "log") {
    std::filesystem::create_directories(bin_);
    std::filesystem::create_directories(log_);
    Script(Office(), R"(#!/bin/sh
log="$FAKE_PDF_LOG"
pipe= profile= out=.
for a; do
  case $a in
    --accept=pipe,name=*) pipe=${a#--accept=pipe,name=}; pipe=${pipe%%;*} ;;
    -env:UserInstallation=file://*) profile=${a#-env:UserInstallation=file://} ;;
  esac
done
mkdir -p "$profile/user"
# Its temporary files, where the real one keeps them.
mkdir -p "${TMPDIR:-/tmp}/lu$$.tmp"
# Its working part, as the real script starts one.
sleep 1000 &
echo $! >> "$log/children"
if [ -z "$pipe" ]; then
  # The single-instance socket a real one makes, in /tmp whatever TMPDIR says,
  # named by the MD5 of the profile's URL in UTF-16, bytes without leading zeros.
  socket=$(python3 -c 'import hashlib, os, socket, sys
digest = hashlib.md5(sys.argv[1].encode("utf-16-le")).digest()
path = "/tmp/OSL_PIPE_%d_SingleOfficeIPC_%s" % (os.getuid(), "".join("%x" % b for b in digest))
socket.socket(socket.AF_UNIX).bind(path)
print(path)' "file://$profile")
  echo "socket $socket" >> "$log/events"
  echo "oneshot $$" >> "$log/events"
  [ "$FAKE_PDF_MODE" = hang ] && wait
  kill $!
  rm -f "$socket"
  exit 0
fi
echo "start $$" >> "$log/events"
hang=$FAKE_PDF_MODE
[ "$hang" = first-hangs ] && mkdir "$log/hung" 2>/dev/null && hang=hang
# Whole or not at all: a client must never read it empty.
[ "$hang" = hang ] || { echo $$ > "$log/$pipe.new" && mv "$log/$pipe.new" "$log/$pipe"; }
wait
)");
    Script(Client(), R"(#!/bin/bash
log="$FAKE_PDF_LOG"
pipe=$1 out=$2
shift 2
while [ ! -f "$log/$pipe" ]; do sleep 0.05; done
pid=$(cat "$log/$pipe")
kill -0 "$pid" 2>/dev/null || exit 3
echo ready
convert() {
  name=$(basename "$1")
  if [ "$FAKE_PDF_MODE" = stuck ]; then
    printf '%%PDF-half' > "$out/${name%.*}.pdf"
    sleep 1000
  fi
  [ "$FAKE_PDF_MODE" = slow ] && sleep 0.1
  printf '%%PDF-fake' > "$out/${name%.*}.pdf"
  echo "convert $pid $name" >> "$log/events"
  printf 'ok\t%d\n' $i
  i=$((i + 1))
}
i=0
if [ "$*" = - ]; then
  while IFS= read -r -d '' f; do convert "$f"; done
else
  for f; do convert "$f"; done
fi
)");
  }

  std::filesystem::path Office() const { return bin_ / "soffice"; }
  std::filesystem::path Client() const { return bin_ / "client"; }
  const std::filesystem::path& Bin() const { return bin_; }
  const std::filesystem::path& Log() const { return log_; }

  // The events' lines, "start PID", "convert PID NAME", "oneshot PID",
  // "socket PATH" (a one-shot's).
  std::vector<std::string> Events() const { return Lines(log_ / "events"); }
  // The instances' pids, in the order started.
  std::vector<std::string> Starts() const {
    std::vector<std::string> pids;
    for (const std::string& line : Events())
      if (line.rfind("start ", 0) == 0) pids.push_back(line.substr(6));
    return pids;
  }
  // The sockets the one-shot converters made, left or not.
  std::vector<std::filesystem::path> Sockets() const {
    std::vector<std::filesystem::path> sockets;
    for (const std::string& line : Events())
      if (line.rfind("socket ", 0) == 0) sockets.emplace_back(line.substr(7));
    return sockets;
  }
  // True while any process a fake started still runs.
  bool AnyChildLives() const {
    for (const std::string& pid : Lines(log_ / "children"))
      if (ProcessLives(pid)) return true;
    return false;
  }

  static bool ProcessLives(const std::string& pid) {
    std::ifstream stat("/proc/" + pid + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    const std::size_t close = line.rfind(')');
    return close != std::string::npos && line.size() > close + 2 && line[close + 2] != 'Z';
  }

 private:
  static void Script(const std::filesystem::path& file, const std::string& text) {
    WriteBytes(file, text);
    ::chmod(file.c_str(), 0755);
  }
  static std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  std::filesystem::path bin_, log_;
};

}  // namespace kadrotch::test
