// The system's own message box: one hidden instance reused for every warning,
// error and question, installed as the presenter of the message seam. The
// question before unsaved work would go is the same box, wider, with
// "&Сохранить", "&Не сохранять" and "&Отмена".
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

#include "shell/Messages.h"

class QLabel;
class QPushButton;

namespace kadrotch::ui {

class TMessageBoxForm : public QDialog, public TMessagePresenter {
  Q_OBJECT

 public:
  // Modal results of the box.
  static constexpr int ResultOk = 1;
  static constexpr int ResultCancel = 2;
  static constexpr int ResultDiscard = 7;

  explicit TMessageBoxForm(QWidget* parent = nullptr);

  // Sets caption, text, help context and buttons, runs the box modally;
  // true when it was closed with "&Да" or Enter.
  bool Present(TBoxKind kind, const std::string& text, int helpContext) override;
  // The same for the three-button question; Escape and the close box cancel.
  TSaveAnswer PresentSaveQuestion(const std::string& text, int helpContext) override;
  // A question with "&Нет" as the default button and the focus on it.
  bool PresentCautiousQuestion(const std::string& text, int helpContext);

  // Places the visible buttons around the middle of the client area and
  // gives the default button ("&Да", "&Нет" in a cautious question) the
  // focus; runs each time the box is shown.
  void ArrangeButtons();

  int32_t BoxHelpContext = 0;

  QLabel* Label1;
  QPushButton* OkBtn;
  QPushButton* CancelBtn;
  QPushButton* HelpBtn;
  QPushButton* DiscardBtn;  // only in the three-button question

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void reject() override;  // the close box
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // F1 and Esc are seen before the focused control gets them.
  bool FormKeyDown(int key);
  void HelpBtnClick();
  void CentreOnScreen();
  // Caption, text, help context and the width of the variant.
  void Prepare(TBoxKind kind, const std::string& text, int helpContext, bool saveQuestion);
  bool cautious_ = false;
};

// A question where yes would let something doubtful through: in the
// system's box "&Нет" is the default, so Enter answers no. Another presenter
// (a test's) is asked it as any question.
bool AskCautiousQuestion(const std::string& text, int helpContext);

// Shows the INI write error in the platform's message box, captioned as the
// settings routines ask; installed at start.
void InstallIniWriteErrorBox();

}  // namespace kadrotch::ui
