/*
 * Records every box the window code presents and answers it from one of two queues: one for
 * questions and one for save questions. Construction installs it as the presenter, and destruction
 * restores the one it replaced.
 */
#include "support/FakeMessages.h"

namespace kadrotch::test {

// The windows under test live in the ui layer.
using namespace kadrotch::ui;

TFakeMessages::TFakeMessages() : previous_(SetMessagePresenter(this)) {}

TFakeMessages::~TFakeMessages() { SetMessagePresenter(previous_); }

bool TFakeMessages::Present(TBoxKind kind, const std::string& text, int helpContext) {
  boxes.push_back({kind, text, helpContext});
  // Every kind other than a question returns true.
  if (kind != TBoxKind::Question || answers_.empty()) return true;
  bool yes = answers_.front();
  answers_.pop_front();
  return yes;
}

TSaveAnswer TFakeMessages::PresentSaveQuestion(const std::string& text, int helpContext) {
  boxes.push_back({TBoxKind::SaveQuestion, text, helpContext});
  if (saveAnswers_.empty()) return TSaveAnswer::Discard;
  const TSaveAnswer answer = saveAnswers_.front();
  saveAnswers_.pop_front();
  return answer;
}

}  // namespace kadrotch::test
