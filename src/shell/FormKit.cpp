/*
 * Small factories for Qt widgets that give each one a parent, an object name and its usual
 * settings; the parent takes ownership, so callers never delete them.
 */
#include "shell/FormKit.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "shell/ScreenText.h"

namespace kadrotch {

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption,
                        const QString& hint, bool autoDefault) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setToolTip(hint);
  button->setAutoDefault(autoDefault);
  return button;
}

// Captions and hints in Windows-1251 are converted through ToScreen, then the QString overload
// builds the button.
QPushButton* MakeButton(QWidget* parent, const char* name, std::string_view caption,
                        std::string_view hint, bool autoDefault) {
  return MakeButton(parent, name, ToScreen(caption), ToScreen(hint), autoDefault);
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

QFrame* MakePanel(QWidget* parent, const char* name, int frameStyle) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(QString::fromLatin1(name));
  panel->setFrameStyle(frameStyle);
  return panel;
}

QLabel* MakeStatusText(QWidget* parent, const char* name, const QString& caption,
                       const QString& hint) {
  QLabel* label = MakeLabel(parent, name, caption);
  label->setToolTip(hint);
  label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  return label;
}

// F1 and Escape act by clicking the buttons, so the keys run exactly what the buttons' clicked
// handlers do, and a disabled button ignores them.
void PreviewHelpAndEscape(QWidget* window, QPushButton* helpBtn, QPushButton* closeBtn) {
  PreviewKey(window, Qt::Key_F1, [helpBtn] { helpBtn->click(); });
  PreviewKey(window, Qt::Key_Escape, [closeBtn] { closeBtn->click(); });
}

}  // namespace kadrotch
