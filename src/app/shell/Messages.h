// The system's message boxes. The window code calls these, with its own texts
// and with the notices the core returned; the application installs the real
// box (TMessageBoxForm) as presenter, tests install a recording fake.
#pragma once

#include <functional>
#include <string>

#include "shell/Notice.h"

namespace kadrotch::ui {

// The answers of the question before unsaved work would go: "&Сохранить",
// "&Не сохранять", "&Отмена" (also the close box and Escape).
enum class TSaveAnswer { Save, Discard, Cancel };

class TMessagePresenter {
 public:
  virtual ~TMessagePresenter() = default;
  // Shows one modal box; returns true when it was closed with "&Да" (modal result 1).
  virtual bool Present(TBoxKind kind, const std::string& text, int helpContext) = 0;
  // The three-button question. A presenter that cannot ask it answers
  // "&Отмена", so nothing is lost on a question nobody saw.
  virtual TSaveAnswer PresentSaveQuestion(const std::string& text, int helpContext);
};

// Installs the presenter used from now on; nullptr removes it. Returns the previous one.
TMessagePresenter* SetMessagePresenter(TMessagePresenter* presenter);

void ShowWarning(const std::string& text, int helpContext);
void ShowError(const std::string& text, int helpContext);
bool AskQuestion(const std::string& text, int helpContext);
TSaveAnswer AskSaveQuestion(const std::string& text, int helpContext);

// The notices a core operation returned, each in its box, in order.
void ShowNotice(const TMaybeNotice& notice);
void ShowNotices(const TNotices& notices);
// Asks the questions a core probe returned in turn; false at the first no,
// and nothing is asked after it. True when there was nothing to ask.
bool AskQuestions(const TNotices& questions);

// Before a save: asks the questions in turn, then saves and shows its
// failure. True when the file was written.
bool AskThenSave(const TNotices& questions, const std::function<TMaybeNotice()>& save);

}  // namespace kadrotch::ui
