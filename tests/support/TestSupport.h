// Shared test helpers: a recording message presenter with scripted answers,
// and a temporary folder removed at the end of a test.
#pragma once

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/AppState.h"
#include "shell/Messages.h"
#include "shell/Records.h"

namespace kadrotch::test {

struct TRecordedBox {
  TBoxKind kind;
  std::string text;  // Windows-1251
  int helpContext;
};

// Installed for its lifetime; answers questions from the script in order
// (yes when the script is empty). Warnings and errors use no answer.
class TFakeMessages : public TMessagePresenter {
 public:
  TFakeMessages();
  ~TFakeMessages() override;
  bool Present(TBoxKind kind, const std::string& text, int helpContext) override;
  // Recorded as TBoxKind::SaveQuestion; "&Не сохранять" when the script is empty.
  TSaveAnswer PresentSaveQuestion(const std::string& text, int helpContext) override;
  void Answer(bool yes) { answers_.push_back(yes); }
  void AnswerSave(TSaveAnswer answer) { saveAnswers_.push_back(answer); }

  std::vector<TRecordedBox> boxes;

 private:
  std::deque<bool> answers_;
  std::deque<TSaveAnswer> saveAnswers_;
  TMessagePresenter* previous_;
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

// A person of whom only the nominative name, the position and the sex are
// known (UTF-8 texts), as the case placeholders need.
TIdentFile PersonNamed(const char* surname, const char* firstName, const char* patronymic,
                       const char* position, std::uint8_t sex);

// The run state the tests hand to the windows and functions they try: one
// for the test process, set up afresh by each fixture as a start would.
TRunState& TestRun();

}  // namespace kadrotch::test
