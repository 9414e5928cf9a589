/*
 * Builds the single modal box behind the message seam and reshapes it on each call. Prepare sets
 * the caption, text, height and which buttons show; exec runs the box; showEvent then centres it
 * and lays out the buttons through ArrangeButtons. exec returns the Result constant passed to
 * done, and each Present method maps that number to its answer. The only state kept between calls
 * is what Prepare last set plus cautious_, so Present, PresentCautiousQuestion and
 * PresentSaveQuestion all call Prepare first.
 */
#include "shell/MessageBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "shell/FormKit.h"
#include "shell/Help.h"
#include "shell/IniFile.h"
#include "shell/ScreenText.h"

namespace kadrotch::ui {

namespace {

// The ordinary client size. The label runs from 14 to 47 and the button row starts at 56, so a
// 25-high button ends 11 pixels above the bottom.
constexpr int kClientWidth = 377;
constexpr int kClientHeight = 92;
// Four buttons, one of them long, need more room than the other boxes.
constexpr int kSaveQuestionWidth = 457;
constexpr int kLabelMargin = 16;
constexpr int kLabelTop = 14;
constexpr int kLabelHeight = 33;
constexpr int kButtonTop = 56;
constexpr int kButtonGap = 10;

// Every box button is 75 by 25 on the button row. Prepare later moves the row down and
// ArrangeButtons sets the horizontal places, so left is only a starting column.
QPushButton* BoxButton(QWidget* parent, const char* name, const QString& caption,
                       const QString& hint, int left) {
  // Inside a dialog a focused button takes Enter, as the platform's box does.
  auto* button = MakeButton(parent, name, caption, hint, true);
  button->setGeometry(left, kButtonTop, 75, 25);
  return button;
}

}  // namespace

TMessageBoxForm::TMessageBoxForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("BoxForm"));
  setWindowTitle(QStringLiteral("BoxForm"));
  // A tool window with a close box only, above every other window.
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
  // Only the starting size: Prepare sets the real width and height before each box.
  setFixedSize(kClientWidth, kClientHeight);
  setModal(true);

  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(kLabelMargin, kLabelTop, kClientWidth - 2 * kLabelMargin, kLabelHeight);
  Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  Label1->setWordWrap(true);
  // Plain text, so a message holding markup characters shows as written.
  Label1->setTextFormat(Qt::PlainText);

  OkBtn = BoxButton(this, "OkBtn", QStringLiteral("&Да"), QStringLiteral("Согласен"), 40);
  CancelBtn =
      BoxButton(this, "CancelBtn", QStringLiteral("&Нет"), QStringLiteral("Не согласен"), 136);
  HelpBtn =
      BoxButton(this, "HelpBtn", QStringLiteral("&Справка"), QStringLiteral("Подробности"), 232);
  // Hidden until the first Prepare, which shows it in every box.
  HelpBtn->hide();
  DiscardBtn = BoxButton(this, "DiscardBtn", QStringLiteral("&Не сохранять"),
                         QStringLiteral("Закрыть без сохранения"), 136);
  // Wider than the other buttons to fit its longer caption; ArrangeButtons reads this width when
  // it centres the row.
  DiscardBtn->resize(95, DiscardBtn->height());
  DiscardBtn->hide();
  // With auto-default off, focusing one of these buttons does not make it the default; the default
  // is set only here and in ArrangeButtons.
  DiscardBtn->setAutoDefault(false);
  OkBtn->setDefault(true);
  OkBtn->setAutoDefault(true);
  CancelBtn->setAutoDefault(false);
  HelpBtn->setAutoDefault(false);

  // Each button ends the box with its own result, which exec returns; Help leaves the box open.
  connect(OkBtn, &QPushButton::clicked, this, [this] { done(ResultOk); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { done(ResultCancel); });
  connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtnClick(); });
  connect(DiscardBtn, &QPushButton::clicked, this, [this] { done(ResultDiscard); });
  // Key presses go to the focused button first, so the filter lets F1 and Escape reach FormKeyDown
  // whatever has the focus.
  for (QPushButton* button : {OkBtn, CancelBtn, HelpBtn, DiscardBtn})
    button->installEventFilter(this);
}

void TMessageBoxForm::Prepare(TBoxKind kind, const std::string& text, int helpContext,
                              bool saveQuestion) {
  setWindowTitle(kind == TBoxKind::Error ? QStringLiteral("Ошибка!") : QStringLiteral("Внимание!"));
  // The save question is 457 wide, so its label is 425 wide, against 345 in an ordinary box.
  const int width = saveQuestion ? kSaveQuestionWidth : kClientWidth;
  Label1->setText(ToScreen(text));
  // A text longer than two lines makes the box taller, so its last line shows whole.
  const int labelWidth = width - 2 * kLabelMargin;
  // The growth is capped at half the available screen height, or at 384 while the box has no
  // screen.
  const int most = (screen() ? screen()->availableGeometry().height() : 768) / 2;
  // Example: a label that needs 50 pixels at this width gives extra 17, a box 109 high and the
  // button row at 73. A text that fits in two lines gives 0.
  const int extra =
      std::clamp(Label1->heightForWidth(labelWidth) - kLabelHeight, 0, std::max(0, most));
  Label1->setGeometry(kLabelMargin, kLabelTop, labelWidth, kLabelHeight + extra);
  setFixedSize(width, kClientHeight + extra);
  for (QPushButton* button : {OkBtn, CancelBtn, HelpBtn, DiscardBtn})
    button->move(button->x(), kButtonTop + extra);
  BoxHelpContext = helpContext;
  OkBtn->setText(saveQuestion ? QStringLiteral("&Сохранить") : QStringLiteral("&Да"));
  OkBtn->setToolTip(saveQuestion ? QStringLiteral("Сохранить и продолжить")
                                 : QStringLiteral("Согласен"));
  CancelBtn->setText(saveQuestion ? QStringLiteral("&Отмена") : QStringLiteral("&Нет"));
  CancelBtn->setToolTip(saveQuestion ? QStringLiteral("Ничего не делать")
                                     : QStringLiteral("Не согласен"));
  // Cancel shows only in questions, so a warning or an error has just Ok and Help.
  CancelBtn->setVisible(kind == TBoxKind::Question || saveQuestion);
  DiscardBtn->setVisible(saveQuestion);
  HelpBtn->setVisible(true);
}

bool TMessageBoxForm::Present(TBoxKind kind, const std::string& text, int helpContext) {
  Prepare(kind, text, helpContext, false);
  // True only for done(ResultOk), from Ok or Enter on it. Cancel, Escape and the close box all
  // give ResultCancel.
  return exec() == ResultOk;
}

bool TMessageBoxForm::PresentCautiousQuestion(const std::string& text, int helpContext) {
  Prepare(TBoxKind::Question, text, helpContext, false);
  // ArrangeButtons reads the flag in showEvent inside exec, so it is set before exec and cleared
  // after it, leaving later boxes with Ok as the default.
  cautious_ = true;
  const bool yes = exec() == ResultOk;
  cautious_ = false;
  return yes;
}

TSaveAnswer TMessageBoxForm::PresentSaveQuestion(const std::string& text, int helpContext) {
  Prepare(TBoxKind::Question, text, helpContext, true);
  const int result = exec();
  // Puts back the ordinary width and captions and hides Discard right after the answer is taken.
  Prepare(TBoxKind::Question, "", 0, false);  // the next box is an ordinary one
  // Any other result, including ResultCancel from Escape or the close box, is Cancel.
  return result == ResultOk        ? TSaveAnswer::Save
         : result == ResultDiscard ? TSaveAnswer::Discard
                                   : TSaveAnswer::Cancel;
}

void TMessageBoxForm::ArrangeButtons() {
  int visible = 0;
  // isHidden reads each button's own visibility flag as Prepare set it.
  for (QPushButton* button : {OkBtn, CancelBtn, HelpBtn})
    if (!button->isHidden()) ++visible;
  const int half = width() / 2;
  if (!DiscardBtn->isHidden()) {
    // The three-button question: all four side by side, centred.
    const int total = OkBtn->width() + DiscardBtn->width() + CancelBtn->width() + HelpBtn->width() +
                      3 * kButtonGap;
    // Example in the 457-wide box: 75 + 95 + 75 + 75 plus three gaps is 350, so the buttons start
    // at 53, 138, 243 and 328.
    int left = (width() - total) / 2;
    for (QPushButton* button : {OkBtn, DiscardBtn, CancelBtn, HelpBtn}) {
      button->move(left, button->y());
      left += button->width() + kButtonGap;
    }
  } else if (visible == 1) {
    OkBtn->move(half - OkBtn->width() / 2, OkBtn->y());
  } else if (visible == 2) {
    // Ok and Help sit 10 apart about the middle. In the 377-wide box half is 188, so Ok goes to
    // 108 and Help to 193.
    OkBtn->move(half - OkBtn->width() - 5, OkBtn->y());
    HelpBtn->move(half + 5, HelpBtn->y());
  } else if (visible == 3) {
    // With half at 188, Ok goes to 66, Cancel to 151 and Help to 235.
    OkBtn->move(half - OkBtn->width() - OkBtn->width() / 2 - 10, OkBtn->y());
    CancelBtn->move(half - CancelBtn->width() / 2, CancelBtn->y());
    HelpBtn->move(half + HelpBtn->width() / 2 + 10, HelpBtn->y());
  }
  // The focus follows the default, so in a cautious question both Enter and Space answer no.
  OkBtn->setDefault(!cautious_);
  CancelBtn->setDefault(cautious_);
  (cautious_ ? CancelBtn : OkBtn)->setFocus(Qt::ActiveWindowFocusReason);
}

void TMessageBoxForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Both steps run on every show, because the size and the visible buttons change from one box to
  // the next.
  CentreOnScreen();
  ArrangeButtons();
}

void TMessageBoxForm::CentreOnScreen() {
  // The screen of the window in use, or the primary one before any exists.
  QScreen* screen = nullptr;
  // The box itself is skipped as the reference, so it centres on the screen of the window behind
  // it.
  if (QWidget* active = QApplication::activeWindow(); active && active != this)
    screen = active->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  // With no screen at all, the box stays where it is.
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  QRect frame = frameGeometry();
  frame.moveCenter(area.center());
  move(frame.topLeft());
}

// Returns true when the key was handled, so the caller stops the event there.
bool TMessageBoxForm::FormKeyDown(int key) {
  // F1 opens help and leaves the box waiting.
  if (key == Qt::Key_F1) {
    HelpBtnClick();
    return true;
  }
  if (key == Qt::Key_Escape) {
    done(ResultCancel);  // also when "&Нет" is hidden
    return true;
  }
  return false;
}

void TMessageBoxForm::keyPressEvent(QKeyEvent* event) {
  // Only keys without modifiers are taken here; any other key goes to the base dialog.
  if (event->modifiers() == Qt::NoModifier && FormKeyDown(event->key())) return;
  QDialog::keyPressEvent(event);
}

bool TMessageBoxForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Returning true keeps the focused button from seeing the key.
    if (key->modifiers() == Qt::NoModifier && FormKeyDown(key->key())) return true;
  }
  return QDialog::eventFilter(watched, event);
}

bool AskCautiousQuestion(const std::string& text, int helpContext) {
  // The seam hands out no presenter: the one installed is looked at in passing.
  TMessagePresenter* presenter = SetMessagePresenter(nullptr);
  SetMessagePresenter(presenter);
  // Only the real box has the cautious variant; any other presenter is asked a plain question with
  // its own default.
  if (auto* box = dynamic_cast<TMessageBoxForm*>(presenter))
    return box->PresentCautiousQuestion(text, helpContext);
  return AskQuestion(text, helpContext);
}

void InstallIniWriteErrorBox() {
  // Uses the platform's box rather than TMessageBoxForm, parented to the active window. The
  // caption and text arrive in Windows-1251 and are converted for the screen.
  SetIniWriteErrorReporter([](const std::string& text, const std::string& caption) {
    QMessageBox::critical(QApplication::activeWindow(), ToScreen(caption), ToScreen(text),
                          QMessageBox::Ok);
  });
}

// The close box gives ResultCancel rather than QDialog's 0, so the Present methods read it as no
// or Cancel.
void TMessageBoxForm::reject() { done(ResultCancel); }

void TMessageBoxForm::HelpBtnClick() {
  ShowHelpTopic(BoxHelpContext);
  // The box stays in front of the help it opened: it is still waiting for an answer.
  if (isVisible()) {
    // The box is raised and activated again only while it is shown.
    raise();
    activateWindow();
  }
}

}  // namespace kadrotch::ui
