/*
 * Builds named widgets for forms and keeps windows within reach on screen. SetGeometryInside takes
 * the requested client rectangle and adds the frame margins a window manager puts around top-level
 * windows. FitIntoArea then shifts or shrinks that outer rectangle inside the area from
 * ReachableArea, and the result is applied back as position and client size. MoveInside reuses it
 * with the current size, and FramePlacement reads geometry and state for saving.
 */
#include "shell/FormKit.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "shell/Placement.h"
#include "shell/ScreenText.h"

namespace kadrotch::ui {

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption,
                        const QString& hint, bool autoDefault) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setToolTip(hint);
  button->setAutoDefault(autoDefault);
  return button;
}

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

QRect ReachableArea(const QWidget* window, QPoint near) {
  // An MDI child is limited to its area's viewport rectangle; a child in no area gets an empty
  // rectangle, which SetGeometryInside treats as no limit.
  if (const auto* sub = qobject_cast<const QMdiSubWindow*>(window)) {
    if (const QMdiArea* area = sub->mdiArea()) return area->viewport()->rect();
    return {};
  }
  QScreen* screen = QGuiApplication::screenAt(near);
  // When near lies on no screen, the primary screen is used; with no screen at all the result is
  // empty.
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

namespace {

TFormBounds Bounds(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

// Title bar and borders a window manager adds around a top-level window: the
// real ones once the window has been shown with its frame, a title bar's
// height and thin borders before.
QMargins FrameMargins(const QWidget* window) {
  // Widgets that are not windows, and MDI children, get no margins, so their bounds are fitted as
  // they are.
  if (!window->isWindow() || qobject_cast<const QMdiSubWindow*>(window)) return {};
  const QRect frame = window->frameGeometry();
  const QRect client = window->geometry();
  // Once the window manager has framed the window the two rectangles differ, and the real border
  // widths come from their difference.
  if (frame != client)
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
  // Before that the margins are guessed: the style's title bar height (at least 24) plus 4 on top,
  // and 4 on the other sides.
  const int title = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
  return {4, std::max(title, 24) + 4, 4, 4};
}

}  // namespace

void SetGeometryInside(QWidget* window, const QRect& bounds) {
  const QRect area = ReachableArea(window, bounds.center());
  const QMargins margins = FrameMargins(window);
  // With the guessed margins and a 24-pixel title, extra is 8 by 32.
  const QSize extra(margins.left() + margins.right(), margins.top() + margins.bottom());
  // A window never gets smaller than its minimum: that size is what must fit.
  const QSize size = bounds.size().expandedTo(window->minimumSize());
  QRect frame(bounds.topLeft(), size + extra);
  // An empty area leaves the requested rectangle unchanged.
  if (!area.isEmpty()) {
    const TFormBounds fitted = FitIntoArea(Bounds(frame), Bounds(area));
    frame = QRect(fitted.Left, fitted.Top, fitted.Width, fitted.Height);
  }
  // move() places the frame's top-left, while resize() sets the client size, so the margins come
  // off the size only.
  window->move(frame.topLeft());
  window->resize(frame.size() - extra);
}

void MoveInside(QWidget* window, QPoint topLeft) {
  SetGeometryInside(window, QRect(topLeft, window->size()));
}

void PreviewHelpAndEscape(QWidget* window, QPushButton* helpBtn, QPushButton* closeBtn) {
  // The keys go through click(), so a disabled button ignores them and the button's own handlers
  // run.
  PreviewKey(window, Qt::Key_F1, [helpBtn] { helpBtn->click(); });
  PreviewKey(window, Qt::Key_Escape, [closeBtn] { closeBtn->click(); });
}

TFormPlacement FramePlacement(const QWidget* frame) {
  // Minimized wins when both states are set; the rectangle saved is the client geometry, without
  // the frame.
  const int state = frame->isMinimized()   ? wsMinimized
                    : frame->isMaximized() ? wsMaximized
                                           : wsNormal;
  const QRect g = frame->geometry();
  return {g.x(), g.y(), g.width(), g.height(), state};
}

}  // namespace kadrotch::ui
