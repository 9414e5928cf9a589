/*
 * Builds and runs the period dialog: three date edits on one side, a calendar with a month box and
 * a year spin box on the other, and OK, Close and Help buttons. The edits start from the sheet's
 * particulars, and only a valid OK copies them back. SetCalendarDate and CalendarChange keep the
 * calendar, the two boxes and the edit named by BoundEditName in step. calendarHandlerOn_ decides
 * whether a calendar change may write into that edit. An event filter on the edits and on the
 * calendar's widgets handles Ctrl+Left, Ctrl+Right and the focus bookkeeping, and focus policies
 * switch Tab between calendar mode and editor mode.
 */
#include "period/PeriodDialog.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableView>
#include <QValidator>

#include "meritsheet/SheetHost.h"
#include "period/DateText.h"
#include "period/PeriodCheck.h"
#include "persons/PersonDialog.h"
#include "russian/Cp1251.h"
#include "shell/AppState.h"
#include "shell/Clock.h"
#include "shell/FormKit.h"
#include "shell/Help.h"
#include "shell/Messages.h"
#include "shell/ScreenText.h"

namespace kadrotch::ui {

namespace {

// Index 0 is January, so a month number m is shown at index m - 1 in MonthBox, and MonthBoxChange
// adds 1 back.
constexpr std::string_view kMonthNames[] = {"Январь"_cp,   "Февраль"_cp, "Март"_cp,   "Апрель"_cp,
                                            "Май"_cp,      "Июнь"_cp,    "Июль"_cp,   "Август"_cp,
                                            "Сентябрь"_cp, "Октябрь"_cp, "Ноябрь"_cp, "Декабрь"_cp};
// The hint for widgets in the calendar group: Ctrl+Right leads back to the edits.
constexpr std::string_view kToEditor = "Редактор - [Ctrl]+[->]"_cp;
// The hint for the date edits: Ctrl+Left hands the edit over to the calendar.
constexpr std::string_view kToCalendar = "Календарь - [Ctrl]+[<-]"_cp;

// Date edits take digits and "/"; any other character is entered as "/", also
// when pasted. Characters Windows-1251 cannot hold are refused like everywhere.
class TDateCharValidator : public QValidator {
 public:
  using QValidator::QValidator;
  // The text is changed in place while it is validated, so a typed or pasted "05.01.1999" ends up
  // in the edit as "05/01/1999".
  State validate(QString& input, int&) const override {
    // This test comes before the replacement, so a character outside Windows-1251 rejects the
    // whole input instead of turning into "/".
    if (!FitsCp1251(input)) return Invalid;
    for (QChar& c : input)
      if (!(c >= u'0' && c <= u'9') && c != u'/') c = u'/';
    // Any mix of digits and slashes passes here; whether it forms a date is decided later by
    // DateTextValid and CheckPeriod.
    return Acceptable;
  }
};

TDate ToDate(QDate date) { return {date.year(), date.month(), date.day()}; }
QDate ToQDate(const TDate& date) { return QDate(date.Year, date.Month, date.Day); }

// Focus that moves because a window was activated or a popup opened or closed is not the user
// entering or leaving a field, so the filter ignores it.
bool UserMovedFocus(const QEvent* event) {
  const auto reason = static_cast<const QFocusEvent*>(event)->reason();
  return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

}  // namespace

TPeriodForm::TPeriodForm(TSheetHost& sheet, QWidget* parent) : QDialog(parent), sheet_(sheet) {
  setObjectName("PeriodForm");
  // A tool window with a title bar and a close button only.
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setWindowTitle(ToScreen("Установка дат"_cp));

  CalendarGroup = new QGroupBox(this);
  CalendarGroup->setObjectName("CalendarGroup");
  Calendar = new QCalendarWidget(CalendarGroup);
  Calendar->setObjectName("Calendar");
  Calendar->setLocale(QLocale(QLocale::Russian, QLocale::Russia));
  Calendar->setFirstDayOfWeek(Qt::Monday);
  Calendar->setNavigationBarVisible(false);  // the month box and the year box stand in
  Calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  // The calendar accepts almost any year, even though the year box below is limited to 1980–2099;
  // ShowDateInCalendar tests against this minimum.
  Calendar->setDateRange(QDate(1000, 1, 1), QDate(9999, 12, 31));
  Calendar->setToolTip(ToScreen(kToEditor));
  MonthBox = new QComboBox(CalendarGroup);
  MonthBox->setObjectName("MonthBox");
  MonthBox->setEditable(true);
  // Typing in the editable month box never adds a thirteenth item; MonthBoxChange still gets only
  // indexes of the twelve names.
  MonthBox->setInsertPolicy(QComboBox::NoInsert);
  MonthBox->lineEdit()->setValidator(new TCp1251Validator(MonthBox));
  for (std::string_view name : kMonthNames) MonthBox->addItem(ToScreen(name));
  MonthBox->setToolTip(ToScreen(kToEditor));
  YearSpinEdit = new QSpinBox(CalendarGroup);
  YearSpinEdit->setObjectName("YearSpinEdit");
  YearSpinEdit->setRange(1980, 2099);
  YearSpinEdit->setToolTip(ToScreen(kToEditor));
  auto* calendarLayout = new QVBoxLayout(CalendarGroup);
  calendarLayout->setContentsMargins(4, 4, 4, 4);
  calendarLayout->addWidget(Calendar);
  auto* boxesLayout = new QHBoxLayout;
  boxesLayout->addWidget(MonthBox, 1);
  boxesLayout->addWidget(YearSpinEdit);
  calendarLayout->addLayout(boxesLayout);

  auto* editsLayout = new QVBoxLayout;
  auto dateEdit = [this, editsLayout](const char* labelName, std::string_view caption,
                                      const char* name, QLabel*& label) {
    label = MakeLabel(this, labelName, ToScreen(caption));
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setMaxLength(10);
    edit->setValidator(new TDateCharValidator(edit));
    edit->setToolTip(ToScreen(kToCalendar));
    // The width is measured on a sample of digits at the edit's own font, plus 16 pixels for frame
    // and margins, so a ten-character date fits at any font size.
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance("00/00/00000") + 16);
    // The filter gets FocusIn and FocusOut, which colour the edit and move the calendar, and
    // Ctrl+Left, which switches to calendar mode.
    edit->installEventFilter(this);
    label->setBuddy(edit);
    editsLayout->addWidget(label);
    editsLayout->addWidget(edit);
    return edit;
  };
  SEdit = dateEdit("Label1", "Отчёт с какого числа"_cp, "SEdit", Label1);
  EEdit = dateEdit("Label2", "По какое число"_cp, "EEdit", Label2);
  CurrentEdit = dateEdit("Label3", "Текущая дата"_cp, "CurrentEdit", Label3);
  editsLayout->addStretch();

  auto* buttonsLayout = new QVBoxLayout;
  auto button = [this, buttonsLayout](const char* name, std::string_view caption,
                                      std::string_view hint) {
    auto* b = MakeButton(this, name, caption, hint, true);
    buttonsLayout->addWidget(b);
    return b;
  };
  OkBtn = button("OkBtn", "О&к"_cp, "Согласен"_cp);
  CloseBtn = button("CloseBtn", "&Закрыть"_cp, "Отказ от установки даты"_cp);
  HelpBtn = button("HelpBtn", "&Справка"_cp, "Подробности"_cp);
  OkBtn->setDefault(true);
  buttonsLayout->addStretch();

  auto* layout = new QHBoxLayout(this);
  layout->addWidget(CalendarGroup);
  layout->addLayout(editsLayout);
  layout->addLayout(buttonsLayout);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  QWidget* order[] = {Calendar,    YearSpinEdit, MonthBox, SEdit,  EEdit,
                      CurrentEdit, OkBtn,        CloseBtn, HelpBtn};
  // Each widget in the array is chained to the one before it. SetTabOrderMode later drops half of
  // the chain from Tab by giving those widgets ClickFocus.
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

  // Keys of the calendar and its boxes reach their inner widgets first.
  for (QWidget* w : {static_cast<QWidget*>(Calendar), static_cast<QWidget*>(YearSpinEdit),
                     static_cast<QWidget*>(MonthBox)}) {
    w->installEventFilter(this);
    // InCalendarGroup walks up from these inner widgets, so a key caught on the spin box's editor
    // or the calendar's table still counts as the calendar group.
    for (QWidget* child : w->findChildren<QWidget*>()) child->installEventFilter(this);
  }

  // The month list's view is filtered separately, only for the Escape handling at the top of
  // eventFilter.
  MonthBox->view()->installEventFilter(this);

  connect(Calendar, &QCalendarWidget::selectionChanged, this, [this] { CalendarChange(); });
  // activated is emitted only when the user chooses an item, so setting the index from code never
  // calls MonthBoxChange.
  connect(MonthBox, &QComboBox::activated, this, [this](int index) { MonthBoxChange(index); });
  // valueChanged also fires on setValue from code, which is why every programmatic setValue here
  // runs under a QSignalBlocker.
  connect(YearSpinEdit, &QSpinBox::valueChanged, this,
          [this](int year) { YearSpinEditChange(year); });
  connect(OkBtn, &QPushButton::clicked, this, &TPeriodForm::OkBtnClick);
  connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
  // 103 is the help context of this dialog.
  connect(HelpBtn, &QPushButton::clicked, this, [] { ShowHelpTopic(103); });
  PreviewHelpAndEscape(this, HelpBtn, CloseBtn);

  // Created: the dates in use, grey; the calendar on today.
  for (QLineEdit* edit : {SEdit, EEdit, CurrentEdit}) SetFieldColour(edit, TFieldColour::Untouched);
  const TParticulars& p = sheet_.Particulars();
  // The braces follow the member order of TWorkingDates: current date, then start, then end.
  WorkingDates = {p.CurrentDate, p.PeriodStart, p.PeriodEnd};
  CurrentEdit->setText(QString::fromLatin1(PartsToText(WorkingDates.Current, '/')));
  SEdit->setText(QString::fromLatin1(PartsToText(WorkingDates.Start, '/')));
  EEdit->setText(QString::fromLatin1(PartsToText(WorkingDates.End, '/')));
  // BoundEditName is still empty here, so the selectionChanged this triggers only moves the boxes
  // and writes into no edit.
  SetCalendarDate(Today());
  // The dialog opens in editor mode: Tab runs over the edits and buttons.
  EditorMode();
}

void TPeriodForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A spontaneous show comes from the window system, for example when the window is restored. Only
  // a show by the program centres the dialog and puts the focus on the start edit.
  if (event->spontaneous()) return;
  if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
  SEdit->setFocus(Qt::OtherFocusReason);
}

std::string TPeriodForm::CalendarDateText() const {
  return kadrotch::CalendarDateText(ToDate(Calendar->selectedDate()));
}

// The calendar and both boxes at once; the boxes never act back on the calendar here.
void TPeriodForm::SetCalendarDate(const TDate& date) {
  Calendar->setSelectedDate(ToQDate(date));
  // setSelectedDate alone may leave another month on display; this line turns the page to the
  // date's month.
  Calendar->setCurrentPage(date.Year, date.Month);
  // setSelectedDate above emits selectionChanged, so CalendarChange has already run. The blockers
  // stop the year box's valueChanged from calling back into YearSpinEditChange.
  const QSignalBlocker month(MonthBox), year(YearSpinEdit);
  MonthBox->setCurrentIndex(date.Month - 1);
  YearSpinEdit->setValue(date.Year);
}

void TPeriodForm::ShowDateInCalendar(const std::string& text) {
  // TextToDate gives nothing for a text that is no date. A date earlier than the calendar's
  // minimum (1000-01-01) is also left off the calendar.
  if (const auto date = TextToDate(text); date && ToQDate(*date) >= Calendar->minimumDate())
    SetCalendarDate(*date);
}

void TPeriodForm::SetTabOrderMode(bool calendar) {
  calendarMode_ = calendar;
  // Tab passes over ClickFocus widgets, so only the widgets of the current mode take part in the
  // chain set in the constructor, while a mouse click still reaches every widget.
  auto policy = [](bool inTabOrder) { return inTabOrder ? Qt::StrongFocus : Qt::ClickFocus; };
  for (QWidget* w : {static_cast<QWidget*>(SEdit), static_cast<QWidget*>(EEdit),
                     static_cast<QWidget*>(CurrentEdit), static_cast<QWidget*>(OkBtn),
                     static_cast<QWidget*>(CloseBtn), static_cast<QWidget*>(HelpBtn)})
    w->setFocusPolicy(policy(!calendar));
  for (QWidget* w : {static_cast<QWidget*>(YearSpinEdit), static_cast<QWidget*>(MonthBox)})
    w->setFocusPolicy(policy(calendar));
  Calendar->setFocusPolicy(policy(calendar));
  // The calendar's focus goes to its inner table view, which needs the same policy or Tab would
  // still stop on it.
  if (auto* view = Calendar->findChild<QTableView*>()) view->setFocusPolicy(policy(calendar));
}

void TPeriodForm::CalendarMode() { SetTabOrderMode(true); }
void TPeriodForm::EditorMode() { SetTabOrderMode(false); }

// Returns the date edit the event was sent to, or nullptr for any other widget.
QLineEdit* TPeriodForm::EditOf(const QObject* watched) const {
  for (QLineEdit* edit : {SEdit, EEdit, CurrentEdit})
    if (watched == edit) return edit;
  return nullptr;
}

// Climbs the parent chain up to the dialog. A spin box's inner line edit, for example, leads to
// YearSpinEdit and gives true.
bool TPeriodForm::InCalendarGroup(const QObject* watched) const {
  for (const QObject* o = watched; o && o != this; o = o->parent())
    if (o == Calendar || o == YearSpinEdit || o == MonthBox) return true;
  return false;
}

bool TPeriodForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == MonthBox->view() &&
      (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    // Taken from the dialog's Escape: it closes the open list only.
    event->accept();
    // Both event types are consumed. Accepting ShortcutOverride keeps the dialog's Escape shortcut
    // from firing, and only the KeyPress closes the popup.
    if (event->type() == QEvent::KeyPress) MonthBox->hidePopup();
    return true;
  }
  QLineEdit* edit = EditOf(watched);
  if (edit && event->type() == QEvent::FocusIn && UserMovedFocus(event)) {
    // The handler is off while the calendar moves to the entered edit's date. Otherwise
    // CalendarChange would write that date into the bound edit, which may be a different edit.
    calendarHandlerOn_ = false;
    SetFieldColour(edit, TFieldColour::Editing);
    const std::string text = FromScreen(edit->text());
    if (DateTextValid(text)) ShowDateInCalendar(text);
    calendarHandlerOn_ = true;
  } else if (edit && event->type() == QEvent::FocusOut && UserMovedFocus(event)) {
    SetFieldColour(edit, TFieldColour::Left);
    // In editor mode the edit being left becomes the one the calendar writes into. In calendar
    // mode Ctrl+Left has already set it.
    if (!calendarMode_) BoundEditName = edit->objectName();
  } else if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool ctrl = key->modifiers() & Qt::ControlModifier;
    if (edit && ctrl && key->key() == Qt::Key_Left) {
      CalendarMode();
      BoundEditName = edit->objectName();
      // A date typed since the edit was entered is kept: the calendar moves to it first.
      calendarHandlerOn_ = false;
      if (const std::string text = FromScreen(edit->text()); DateTextValid(text))
        ShowDateInCalendar(text);
      calendarHandlerOn_ = true;
      // A valid typed date comes back as the calendar's form of it. Otherwise the edit receives
      // the date the calendar was already on.
      edit->setText(QString::fromLatin1(CalendarDateText()));
      Calendar->setFocus(Qt::OtherFocusReason);
      // The key is consumed, so the line edit does not also move its cursor to the left.
      return true;
    }
    if (!edit && ctrl && key->key() == Qt::Key_Right && InCalendarGroup(watched)) {
      EditorMode();
      // findChild with an empty name would match the first QLineEdit child, so the emptiness test
      // keeps the focus from jumping to an edit that was never bound.
      if (auto* bound = findChild<QLineEdit*>(BoundEditName); bound && !BoundEditName.isEmpty())
        bound->setFocus(Qt::OtherFocusReason);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TPeriodForm::CalendarChange() {
  const QDate date = Calendar->selectedDate();
  {
    // The boxes follow every calendar selection, including mouse and keyboard moves in the
    // calendar itself. The blockers stop them from driving the calendar again.
    const QSignalBlocker month(MonthBox), year(YearSpinEdit);
    MonthBox->setCurrentIndex(date.month() - 1);
    YearSpinEdit->setValue(date.year());
  }
  // A change made while an edit is being shown on the calendar, or before any edit is bound,
  // writes nowhere.
  if (!calendarHandlerOn_ || BoundEditName.isEmpty()) return;
  if (auto* bound = findChild<QLineEdit*>(BoundEditName))
    bound->setText(QString::fromLatin1(CalendarDateText()));
}

void TPeriodForm::MonthBoxChange(int index) {
  // A combo box can report -1 when it has no current item.
  if (index < 0) return;
  // The selected date with only the month replaced, as WithMonth builds it. Going through
  // SetCalendarDate also fires CalendarChange, so the bound edit follows the box.
  SetCalendarDate(WithMonth(ToDate(Calendar->selectedDate()), index + 1));
}

void TPeriodForm::YearSpinEditChange(int year) {
  // The same as MonthBoxChange, for the year.
  SetCalendarDate(WithYear(ToDate(Calendar->selectedDate()), year));
}

void TPeriodForm::OkBtnClick() {
  // Editor mode first, so the edit that gets the focus after a refusal is in the Tab chain again.
  EditorMode();
  const std::string start = FromScreen(SEdit->text()), end = FromScreen(EEdit->text()),
                    current = FromScreen(CurrentEdit->text());
  // CheckPeriod sees the three texts as typed and names the edit at fault. That edit gets the
  // focus, and neither WorkingDates nor the sheet changes.
  if (const auto refusal = CheckPeriod(start, end, current)) {
    ShowError(refusal->Text, refusal->HelpContext);
    QLineEdit* edit = refusal->Edit == TPeriodEdit::Start ? SEdit
                      : refusal->Edit == TPeriodEdit::End ? EEdit
                                                          : CurrentEdit;
    edit->setFocus(Qt::OtherFocusReason);
    return;
  }
  // Only a period that passed the check is parsed into WorkingDates.
  WorkingDates = {TextToParts(current), TextToParts(start), TextToParts(end)};
  // With dates set, the sheet's next two steps become possible.
  sheet_.EnableSheetButton(TSheetButton::Blank);
  sheet_.EnableSheetButton(TSheetButton::Review);
  TParticulars& p = sheet_.Particulars();
  p.CurrentDate = WorkingDates.Current;
  p.PeriodStart = WorkingDates.Start;
  p.PeriodEnd = WorkingDates.End;
  // Closes the dialog with Accepted after the particulars hold the new dates.
  accept();
}

}  // namespace kadrotch::ui
