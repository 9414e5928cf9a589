/*
 * Routes every message and question through one installed presenter, held in a file-level pointer.
 * With no presenter, each box becomes a line on stderr with its help context, and the answer is
 * the one that changes nothing: false, or Cancel. The notice helpers are built on these calls.
 */
#include "shell/Messages.h"

#include <cstdio>

namespace kadrotch::ui {

namespace {

// Null until SetMessagePresenter installs one.
TMessagePresenter* gPresenter = nullptr;

bool Present(TBoxKind kind, const std::string& text, int helpContext) {
  if (gPresenter) return gPresenter->Present(kind, text, helpContext);
  // No box can be shown (a tool run without the application): say it on
  // stderr and answer no, so nothing is changed on an unseen question.
  std::fprintf(stderr, "kadrotch [%d]: %s\n", helpContext, text.c_str());
  return false;
}

}  // namespace

// Used by presenters that do not override it: Cancel, with nothing shown.
TSaveAnswer TMessagePresenter::PresentSaveQuestion(const std::string&, int) {
  return TSaveAnswer::Cancel;
}

// Returns the old presenter, so a caller can install one for a while and put the previous one
// back.
TMessagePresenter* SetMessagePresenter(TMessagePresenter* presenter) {
  TMessagePresenter* previous = gPresenter;
  gPresenter = presenter;
  return previous;
}

void ShowWarning(const std::string& text, int helpContext) {
  Present(TBoxKind::Warning, text, helpContext);
}

void ShowError(const std::string& text, int helpContext) {
  Present(TBoxKind::Error, text, helpContext);
}

bool AskQuestion(const std::string& text, int helpContext) {
  return Present(TBoxKind::Question, text, helpContext);
}

TSaveAnswer AskSaveQuestion(const std::string& text, int helpContext) {
  if (gPresenter) return gPresenter->PresentSaveQuestion(text, helpContext);
  std::fprintf(stderr, "kadrotch [%d]: %s\n", helpContext, text.c_str());
  return TSaveAnswer::Cancel;
}

void ShowNotice(const TMaybeNotice& notice) {
  // An empty notice shows nothing.
  if (notice) Present(notice->Kind, notice->Text, notice->HelpContext);
}

void ShowNotices(const TNotices& notices) {
  for (const TNotice& notice : notices) ShowNotice(notice);
}

bool AskQuestions(const TNotices& questions) {
  for (const TNotice& question : questions)
    if (!AskQuestion(question.Text, question.HelpContext)) return false;
  return true;
}

bool AskThenSave(const TNotices& questions, const std::function<TMaybeNotice()>& save) {
  // save runs only after every question was answered yes.
  if (!AskQuestions(questions)) return false;
  const TMaybeNotice failure = save();
  ShowNotice(failure);
  // True when save returned no notice; a failure is shown and gives false.
  return !failure;
}

}  // namespace kadrotch::ui
