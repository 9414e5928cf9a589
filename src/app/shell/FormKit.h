// Pieces every form is built from: a named push button with its hint, and the
// keys a window sees before its controls (F1 for help, Escape to leave).
#pragma once

#include <QKeySequence>
#include <QObject>
#include <QShortcut>
#include <QString>
#include <QWidget>
#include <string_view>

#include "shell/Placement.h"

class QFrame;
class QRect;
class QLabel;
class QPushButton;

namespace kadrotch::ui {

// A push button with its object name (tests and key handling find it by
// that) and its hint. Unless autoDefault is asked for, a focused button
// leaves Enter to the dialog's default button.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption,
                        const QString& hint, bool autoDefault = false);
// The same from Windows-1251 caption and hint.
QPushButton* MakeButton(QWidget* parent, const char* name, std::string_view caption,
                        std::string_view hint, bool autoDefault = false);

// A label, a framed panel, and a sunken field of a window's status line.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption);
QFrame* MakePanel(QWidget* parent, const char* name, int frameStyle);
QLabel* MakeStatusText(QWidget* parent, const char* name, const QString& caption,
                       const QString& hint);

// Where a window can be reached: a child window of the frame within its
// area's visible part, any other window within the available part of the
// screen that holds `near` (the primary screen when none does).
QRect ReachableArea(const QWidget* window, QPoint near);
// Moves the window to bounds' top-left and sizes it to bounds' size, as move()
// and resize() do, shifted inside the reachable area with the title bar and
// borders counted; the size is kept where it fits.
void SetGeometryInside(QWidget* window, const QRect& bounds);
// The same keeping the window's size.
void MoveInside(QWidget* window, QPoint topLeft);

// A window's frame as its placement is saved: position, size and state.
TFormPlacement FramePlacement(const QWidget* frame);

// A key the window sees before its controls: a shortcut active while the
// focus is anywhere inside the window, also inside an MDI child.
template <typename Action>
void PreviewKey(QWidget* window, const QKeySequence& key, Action action) {
  auto* shortcut = new QShortcut(key, window);
  shortcut->setContext(Qt::WidgetWithChildrenShortcut);
  QObject::connect(shortcut, &QShortcut::activated, window, action);
}

// F1 presses the help button and Escape the close button, as if clicked, so
// both go through whatever the buttons do (a question, a refusal).
void PreviewHelpAndEscape(QWidget* window, QPushButton* helpBtn, QPushButton* closeBtn);

}  // namespace kadrotch::ui
