// A recording message presenter with scripted answers, for the form tests:
// the boxes the window code shows are recorded instead.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "shell/Messages.h"
#include "support/TestSupport.h"

namespace kadrotch::test {

// The windows under test live in the ui layer.
using namespace kadrotch::ui;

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

}  // namespace kadrotch::test
