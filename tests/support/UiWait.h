// Waits of the form tests. Every wait is bounded and a wait that runs out
// fails the test naming what it waited for; a modal window still open at the
// bound is rejected, so its nested event loop returns and the test goes on to
// fail instead of hanging. Activation and focus are given synchronously: the
// platform's own activation is asynchronous and, on a loaded machine, can come
// late or hand the activation back to another window after it.
#pragma once

#include <gtest/gtest.h>

#include <QPoint>
#include <QString>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

class QObject;
class QWidget;

namespace kadrotch::test {

// How long a form test waits for what the event loop should bring at once.
inline constexpr std::chrono::milliseconds kUiWait{5000};
// How long it waits for a program it started (the fake editor, the word processor).
inline constexpr std::chrono::milliseconds kProcessWait{120000};

// "'name' (Class)" of a widget for failure messages; "none" for nullptr.
std::string Describe(const QObject* object);

// Processes events until done() holds, at most bound. The failure names what.
testing::AssertionResult WaitUntil(const std::function<bool()>& done, const std::string& what,
                                   std::chrono::milliseconds bound = kUiWait);

// Shows the window of widget if hidden and makes it the active window now.
testing::AssertionResult ActivateNow(QWidget* widget);

// Gives widget the keyboard focus now, as a user entering it would: its
// window made active, then the focus moved with reason, so focus-in and
// focus-out handlers run with that reason before this returns. Nothing is
// sent when widget already has the focus, as with a real click.
testing::AssertionResult GiveFocus(QWidget* widget, Qt::FocusReason reason = Qt::MouseFocusReason);

// Clicks widget with the left button (at pos, else its centre) as a user
// entering it would, its window made active first, and checks that the
// click gave it the focus.
testing::AssertionResult ClickInto(QWidget* widget, QPoint pos = {});

// Types text into widget character by character, as a keyboard layout sends
// it (the test library's own typing knows only Latin-1). The focus is not moved.
void TypeKeys(QWidget* widget, const QString& text);

// Enters an edit with the mouse (ClickInto), selects all and types text.
testing::AssertionResult Retype(QWidget* edit, const QString& text);

// Runs action; every modal window that comes up meanwhile is made active and
// handed to handle, which should close it. A modal still open bound after it
// came up is rejected and the test fails naming it. Returns how many came up.
int WithModals(const std::function<void()>& action, const std::function<void(QWidget*)>& handle,
               std::chrono::milliseconds bound = kUiWait);

// Runs action, which must bring up a modal window named name (its object
// name); handle gets it and should close it. Fails when none came up within
// bound, when a modal of another name came up (rejected unhandled) or when
// the modal had to be rejected at the bound.
testing::AssertionResult WithModal(const char* name, const std::function<void()>& action,
                                   const std::function<void(QWidget*)>& handle,
                                   std::chrono::milliseconds bound = kUiWait);

// Waits until file exists and no longer grows, e.g. the copy a fake editor makes.
testing::AssertionResult WaitForFile(const std::filesystem::path& file,
                                     std::chrono::milliseconds bound = kProcessWait);

}  // namespace kadrotch::test
