#include "support/UiWait.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <list>
#include <sstream>

namespace kadrotch::test {

namespace {

std::string Seconds(std::chrono::milliseconds bound) {
  std::ostringstream out;
  out << double(bound.count()) / 1000 << " s";
  return out.str();
}

// Rejects a dialog (done() also ends the nested loop of a dialog whose reject
// is overridden); other windows are closed.
void Dismiss(QWidget* modal) {
  if (auto* dialog = qobject_cast<QDialog*>(modal))
    dialog->done(QDialog::Rejected);
  else
    modal->close();
  if (modal->isVisible()) modal->hide();
}

struct TModalRun {
  int seen = 0;     // modals handed to handle
  int matched = 0;  // of them, those with the expected name
  std::vector<std::string> problems;
};

// The driver behind WithModals and WithModal: a short timer runs inside every
// nested event loop the action starts and looks at the active modal window.
TModalRun RunModals(const std::function<void()>& action,
                    const std::function<void(QWidget*)>& handle, std::chrono::milliseconds bound,
                    const char* expectedName) {
  struct TOpen {
    QPointer<QWidget> modal;
    QElapsedTimer since;  // since it came up, then since its handler returned
    bool handling = false;
  };
  TModalRun run;
  std::list<TOpen> open;  // stable addresses: handlers nest
  QTimer timer;
  timer.setInterval(5);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    // The ones closed are forgotten, so a window shown again counts again.
    open.remove_if(
        [](const TOpen& o) { return !o.handling && (!o.modal || !o.modal->isVisible()); });
    for (TOpen& o : open) {
      if (o.handling || o.since.elapsed() < bound.count()) continue;
      run.problems.push_back("modal window " + Describe(o.modal) + " still open " + Seconds(bound) +
                             " after its handler ran; rejected it");
      Dismiss(o.modal);
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    for (const TOpen& o : open)
      if (o.modal == modal) return;
    TOpen& entry = open.emplace_back();
    entry.modal = modal;
    entry.since.start();
    ++run.seen;
    if (expectedName && modal->objectName() != QLatin1String(expectedName)) {
      run.problems.push_back("expected the modal window '" + std::string(expectedName) + "', got " +
                             Describe(modal) + "; rejected it");
      Dismiss(modal);
      return;
    }
    ++run.matched;
    // Handled from a queued call rather than from this slot: a timer does not
    // fire again while its own slot runs, and the handler may open further
    // modals that need it.
    entry.handling = true;
    QPointer<QWidget> target = modal;
    QMetaObject::invokeMethod(
        &timer,
        [&, target, at = &entry] {
          if (target && target->isVisible()) {
            // The platform activates a new window later, and under load it has
            // been seen to hand the activation back to the main window after it.
            if (const auto active = ActivateNow(target); !active)
              run.problems.push_back(active.message());
            handle(target);
          }
          at->handling = false;
          at->since.restart();
        },
        Qt::QueuedConnection);
  });
  timer.start();
  action();
  if (expectedName && run.matched == 0 && run.problems.empty()) {
    // A modal that comes up later than the action returns, from a queued call.
    QElapsedTimer waited;
    waited.start();
    while (run.matched == 0 && run.problems.empty() && waited.elapsed() < bound.count())
      QTest::qWait(5);
    if (run.matched == 0 && run.problems.empty())
      run.problems.push_back("no modal window '" + std::string(expectedName) + "' came up within " +
                             Seconds(bound));
  }
  timer.stop();
  return run;
}

}  // namespace

std::string Describe(const QObject* object) {
  if (!object) return "none";
  const QString name = object->objectName();
  return "'" + (name.isEmpty() ? std::string("(unnamed)") : name.toStdString()) + "' (" +
         object->metaObject()->className() + ")";
}

testing::AssertionResult WaitUntil(const std::function<bool()>& done, const std::string& what,
                                   std::chrono::milliseconds bound) {
  QElapsedTimer waited;
  waited.start();
  while (!done()) {
    if (waited.elapsed() >= bound.count())
      return testing::AssertionFailure()
             << "waited " << Seconds(bound) << " for " << what << " in vain";
    QTest::qWait(5);
  }
  return testing::AssertionSuccess();
}

testing::AssertionResult ActivateNow(QWidget* widget) {
  if (!widget) return testing::AssertionFailure() << "no window to activate";
  QWidget* window = widget->window();
  if (!window->isVisible()) window->show();
  if (!window->isVisible())
    return testing::AssertionFailure() << "window " << Describe(window) << " cannot be shown";
  // Synchronous, unlike a request to the platform, whose answer could
  // arrive after the test has moved on to another window.
  if (QApplication::activeWindow() != window) QApplication::setActiveWindow(window);
  if (QApplication::activeWindow() != window)
    return testing::AssertionFailure()
           << "window " << Describe(window) << " did not become active; the active window is "
           << Describe(QApplication::activeWindow());
  return testing::AssertionSuccess();
}

testing::AssertionResult GiveFocus(QWidget* widget, Qt::FocusReason reason) {
  if (!widget) return testing::AssertionFailure() << "no widget to focus";
  if (auto active = ActivateNow(widget); !active) return active;
  if (!widget->hasFocus()) widget->setFocus(reason);
  if (widget->hasFocus()) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << "the focus did not reach " << Describe(widget) << " in " << Describe(widget->window())
         << (widget->isEnabled() ? "" : ", which is disabled")
         << (widget->isVisible() ? "" : ", which is hidden") << "; it is on "
         << Describe(QApplication::focusWidget());
}

testing::AssertionResult ClickInto(QWidget* widget, QPoint pos) {
  if (auto active = ActivateNow(widget); !active) return active;
  QTest::mouseClick(widget, Qt::LeftButton, {}, pos);
  if (widget->hasFocus()) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << "a click did not give the focus to " << Describe(widget) << " in "
         << Describe(widget->window()) << "; it is on " << Describe(QApplication::focusWidget());
}

void TypeKeys(QWidget* widget, const QString& text) {
  for (QChar c : text)
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c),
                        Qt::NoModifier);
}

testing::AssertionResult Retype(QWidget* edit, const QString& text) {
  if (auto focused = ClickInto(edit); !focused) return focused;
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  TypeKeys(edit, text);
  return testing::AssertionSuccess();
}

int WithModals(const std::function<void()>& action, const std::function<void(QWidget*)>& handle,
               std::chrono::milliseconds bound) {
  const TModalRun run = RunModals(action, handle, bound, nullptr);
  for (const std::string& problem : run.problems) ADD_FAILURE() << problem;
  return run.seen;
}

testing::AssertionResult WithModal(const char* name, const std::function<void()>& action,
                                   const std::function<void(QWidget*)>& handle,
                                   std::chrono::milliseconds bound) {
  const TModalRun run = RunModals(action, handle, bound, name);
  if (run.problems.empty()) return testing::AssertionSuccess();
  testing::AssertionResult failure = testing::AssertionFailure();
  for (size_t i = 0; i < run.problems.size(); ++i) failure << (i ? "; " : "") << run.problems[i];
  return failure;
}

testing::AssertionResult WaitForFile(const std::filesystem::path& file,
                                     std::chrono::milliseconds bound) {
  return WaitUntil([&] { return std::filesystem::exists(file); },
                   "the file " + file.string() + " to appear", bound);
}

}  // namespace kadrotch::test
