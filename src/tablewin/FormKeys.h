// Keys a window sees before its controls (F1, Escape): a shortcut active
// while the focus is anywhere inside the window, also inside an MDI child.
#pragma once

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace kadrotch {

template <typename Action>
void PreviewKey(QWidget* window, Qt::Key key, Action action) {
  auto* shortcut = new QShortcut(QKeySequence(key), window);
  shortcut->setContext(Qt::WidgetWithChildrenShortcut);
  QObject::connect(shortcut, &QShortcut::activated, window, action);
}

}  // namespace kadrotch
