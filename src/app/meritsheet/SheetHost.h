// What the person, period and document kind dialogs need of the merit sheet
// they were opened over, called by type rather than by name: the sheet's own
// particulars, which they edit, the run they belong to, and the steps that
// follow an edit.
#pragma once

#include <QWidget>

#include "meritsheet/Assessment.h"
#include "shell/AppState.h"

namespace kadrotch::ui {

enum class TSheetButton { Boss, Date, Blank, Review };

class TSheetHost {
 public:
  // The employee, the superior, the dates and the document choices of the
  // sheet's assessment.
  virtual TParticulars& Particulars() = 0;
  // The run: its paths and the table the sheet is graded from.
  virtual TRunState& Run() = 0;
  // Rebuilds the grid for the employee's job group.
  virtual void FillSheet() = 0;
  // Before a change that starts the sheet without grades: true when it may go on.
  virtual bool MayClearGrades() = 0;
  // The next step of entering the data becomes possible.
  virtual void EnableSheetButton(TSheetButton button) = 0;

 protected:
  ~TSheetHost() = default;
};

// The sheet a dialog was opened over: its nearest parent that is one;
// nullptr when there is none.
inline TSheetHost* SheetHostOf(const QWidget* dialog) {
  for (QWidget* w = dialog ? dialog->parentWidget() : nullptr; w; w = w->parentWidget())
    if (auto* host = dynamic_cast<TSheetHost*>(w)) return host;
  return nullptr;
}

}  // namespace kadrotch::ui
