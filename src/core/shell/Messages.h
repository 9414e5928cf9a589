// The system's message boxes. The core calls these; the application installs
// the real box (TMessageBoxForm) as presenter, tests install a recording fake.
#pragma once

#include <string>

namespace kadrotch {

enum class TBoxKind { Warning, Error, Question, SaveQuestion };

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

// Switch variants: nothing is shown when the switch is false; a question then counts as yes.
void ShowWarningIf(const std::string& text, int helpContext, bool show);
void ShowErrorIf(const std::string& text, int helpContext, bool show);
bool AskQuestionIf(const std::string& text, int helpContext, bool ask);

}  // namespace kadrotch
