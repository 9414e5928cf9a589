// Shared test helpers: the notices the core returned, read as boxes, and a
// temporary folder removed at the end of a test.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "shell/AppState.h"
#include "shell/Notice.h"
#include "shell/Records.h"

namespace kadrotch::test {

struct TRecordedBox {
  TBoxKind kind;
  std::string text;  // Windows-1251
  int helpContext;
};

// The notices core operations returned in a test, in order, as the boxes a
// window shows for them.
class TNoticeLog {
 public:
  // Records the notice, if any; true when there was none.
  bool Done(const TMaybeNotice& notice);
  void Record(const TNotices& notices);

  std::vector<TRecordedBox> boxes;
};

class TTempDir {
 public:
  TTempDir();
  ~TTempDir();
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// The source tree: KADROTCH_SOURCE_DIR, else found from this file.
std::filesystem::path SourceDir();

std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);

// Readable expectations: the UTF-8 test text as Windows-1251 bytes at run time.
std::string W(const std::string& utf8);
// And back, for readable failure output.
std::string U(const std::string& cp1251);

// An RTF document's text with each escaped character (\uN\'hh or \'hh) back
// as its Windows-1251 byte; control words stay as they are.
std::string VisibleRtf(const std::string& rtf);

// A person of whom only the nominative name, the position and the sex are
// known (UTF-8 texts), as the case placeholders need.
TIdentFile PersonNamed(const char* surname, const char* firstName, const char* patronymic,
                       const char* position, std::uint8_t sex);

// The run state the tests hand to the windows and functions they try: one
// for the test process, set up afresh by each fixture as a start would.
TRunState& TestRun();

}  // namespace kadrotch::test

namespace kadrotch {
// Readable failure output of a notice.
void PrintTo(const TNotice& notice, std::ostream* os);
}  // namespace kadrotch
