// The dialog that sets the reporting period and the document's date. Dates
// are typed as «05/01/1999» or picked on a calendar that writes into the date
// edit last left in editor mode; Ctrl+Left and Ctrl+Right move between the
// edits and the calendar. A valid OK stores the dates and opens the merit
// sheet's document buttons.
#pragma once

#include <QDialog>
#include <string>

#include "meritsheet/SheetHost.h"
#include "shell/Records.h"

class QCalendarWidget;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

#include "meritsheet/SheetHost.h"

namespace kadrotch::ui {

class TPeriodForm : public QDialog {
  Q_OBJECT

 public:
  // Opened over the merit sheet, whose dates it edits.
  explicit TPeriodForm(TSheetHost& sheet, QWidget* parent = nullptr);

  // The dates being edited; the sheet gets them only after a valid OK.
  struct TWorkingDates {
    TDateParts Current, Start, End;
  } WorkingDates;
  // The edit the calendar writes into: "SEdit", "EEdit", "CurrentEdit" or empty.
  QString BoundEditName;

  // The calendar's date as a short date.
  std::string CalendarDateText() const;
  // Shows the date of a short date on the calendar and the two boxes; a text
  // that is no date changes nothing.
  void ShowDateInCalendar(const std::string& text);
  // Tab moves between the calendar and its boxes, or between the edits and buttons.
  void CalendarMode();
  void EditorMode();
  bool InCalendarMode() const { return calendarMode_; }
  void OkBtnClick();

  QGroupBox* CalendarGroup;
  QCalendarWidget* Calendar;
  QSpinBox* YearSpinEdit;
  QComboBox* MonthBox;
  QLabel *Label1, *Label2, *Label3;
  QLineEdit *SEdit, *EEdit, *CurrentEdit;
  QPushButton *OkBtn, *CloseBtn, *HelpBtn;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* EditOf(const QObject* watched) const;
  bool InCalendarGroup(const QObject* watched) const;
  void SetTabOrderMode(bool calendar);
  void SetCalendarDate(const TDate& date);
  void CalendarChange();
  void MonthBoxChange(int index);
  void YearSpinEditChange(int year);

  TSheetHost& sheet_;
  bool calendarMode_ = false;
  bool calendarHandlerOn_ = true;
};

}  // namespace kadrotch::ui
