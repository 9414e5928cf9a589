/*
 * Shows the four grade descriptions of one quality in stacked read-only memos, each under a label
 * saying what its grade means, and hands back the grade the user picks as ChosenGrade through
 * accept(). Every memo and its viewport pass their events through eventFilter. It highlights the
 * focused memo and records it in CurrentMemo, picks on Enter or a left double click, rejects on
 * Escape, and pops up the Select all / Copy / Help menu on a right press. The first show restores
 * the saved size and focuses the memo of the sheet's current grade column, and the destructor
 * writes the size back only after such a show.
 */
#include "meritsheet/GradeViewer.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

#include "meritsheet/SheetGrades.h"
#include "shell/FormKit.h"
#include "shell/Help.h"
#include "shell/Placement.h"
#include "shell/ScreenText.h"
#include "tablewin/StringGrid.h"

namespace kadrotch::ui {

namespace {
// Also the key under which the window size is kept in the forms settings file.
const char* const kFormName = "EvalForm";
// Used when no size is saved, or when the saved width or height is zero or negative.
constexpr int kDefaultWidth = 360;
constexpr int kDefaultHeight = 260;
constexpr int kHelpContext = 111;
}  // namespace

TGradeViewerForm::TGradeViewerForm(std::filesystem::path formsIni, QWidget* parent)
    : QDialog(parent), formsIni_(std::move(formsIni)) {
  setObjectName(kFormName);
  // A small tool window with only the close box.
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setSizeGripEnabled(false);
  resize(327, 163);

  // The names Memo1 to Memo4 matter: PickGrade reads the grade from the last digit, and
  // CurrentMemoWidget matches CurrentMemo against them.
  for (int grade = 1; grade <= 4; ++grade) {
    auto* memo = new QPlainTextEdit(this);
    memo->setObjectName(QStringLiteral("Memo%1").arg(grade));
    memo->setReadOnly(true);
    // Read-only, yet the text can be selected and copied from the keyboard too.
    memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // No built-in context menu: a right press on the viewport shows HelpPMenu instead, from
    // eventFilter.
    memo->setContextMenuPolicy(Qt::NoContextMenu);
    memo->setTabChangesFocus(true);
    // Keys and focus arrive on the memo itself, mouse presses on its viewport; eventFilter tells
    // the two apart through MemoOf and onMemo.
    memo->installEventFilter(this);
    memo->viewport()->installEventFilter(this);
    memos_[size_t(grade - 1)] = memo;
    QLabel* label = MakeLabel(this, "", ToScreen(GradeMeaning(grade)));
    label->setObjectName(QStringLiteral("GradeLabel%1").arg(grade));
    label->setBuddy(memo);
    GradeLabels[size_t(grade - 1)] = label;
  }
  Memo1 = memos_[0];
  Memo2 = memos_[1];
  Memo3 = memos_[2];
  Memo4 = memos_[3];
  setTabOrder(Memo1, Memo2);
  setTabOrder(Memo2, Memo3);
  setTabOrder(Memo3, Memo4);

  HelpPMenu = new QMenu(this);
  HelpPMenu->setObjectName(QStringLiteral("HelpPMenu"));
  SelectAllMenuItem = HelpPMenu->addAction(QStringLiteral("Выделить в&сё"));
  SelectAllMenuItem->setObjectName(QStringLiteral("SelectAllMenuItem"));
  SelectAllMenuItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
  connect(SelectAllMenuItem, &QAction::triggered, this, &TGradeViewerForm::SelectAllMenuItemClick);
  CopyMenuItem = HelpPMenu->addAction(QStringLiteral("&Копировать"));
  CopyMenuItem->setObjectName(QStringLiteral("CopyMenuItem"));
  CopyMenuItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  connect(CopyMenuItem, &QAction::triggered, this, &TGradeViewerForm::CopyMenuItemClick);
  N2 = HelpPMenu->addSeparator();
  N2->setObjectName(QStringLiteral("N2"));
  HelpMenuItem = HelpPMenu->addAction(QStringLiteral("&Справка"));
  HelpMenuItem->setObjectName(QStringLiteral("HelpMenuItem"));
  HelpMenuItem->setShortcut(QKeySequence(Qt::Key_F1));
  connect(HelpMenuItem, &QAction::triggered, this, &TGradeViewerForm::HelpMenuItemClick);

  // The window sees F1 before its memos.
  PreviewKey(this, Qt::Key_F1, [this] { HelpMenuItemClick(); });
}

TGradeViewerForm::~TGradeViewerForm() {
  // Only after a first show, so a viewer that was never shown does not overwrite the saved size
  // with the constructor's 327 by 163.
  if (sized_) SaveFormSize(formsIni_, kFormName, width(), height());
}

QPlainTextEdit* TGradeViewerForm::CurrentMemoWidget() const {
  for (QPlainTextEdit* memo : memos_)
    if (memo->objectName() == CurrentMemo) return memo;
  return Memo1;
}

QPlainTextEdit* TGradeViewerForm::MemoOf(const QObject* watched) const {
  for (QPlainTextEdit* memo : memos_)
    if (watched == memo || watched == memo->viewport()) return memo;
  return nullptr;
}

void TGradeViewerForm::showEvent(QShowEvent* event) {
  // Only the first show restores the size and sets the focus; later shows keep what the user did.
  if (!sized_) {
    sized_ = true;
    const TFormSize size = RestoreFormSize(formsIni_, kFormName, kDefaultWidth, kDefaultHeight);
    // A damaged settings file must not make the window vanish.
    // Placed by the sheet at the click; kept whole on the screen.
    SetGeometryInside(this, QRect(pos(), QSize(size.Width > 0 ? size.Width : kDefaultWidth,
                                               size.Height > 0 ? size.Height : kDefaultHeight)));
    FormActivate();
  }
  QDialog::showEvent(event);
}

void TGradeViewerForm::FormActivate() {
  // The viewer opens on the grade of the sheet's current cell.
  const int d = SheetGrid ? SheetGrid->Col() - SheetGrid->FixedCols() : 0;
  // With the sheet's two fixed columns, column 4 gives d = 2 and Memo3; column 2 gives 0 and a
  // code or name column gives a negative d, and both of those give Memo1.
  QPlainTextEdit* memo = d >= 1 && d <= 3 ? memos_[size_t(d)] : Memo1;
  memo->setFocus(Qt::OtherFocusReason);
}

void TGradeViewerForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  const int w = width();
  // Four equal bands: at height 260 each band is 65 high, and with a label 16 high its memo starts
  // 16 below the band's top and is 49 high, never less than zero.
  const int h = height() / 4;
  const int labelHeight = GradeLabels[0]->sizeHint().height();
  for (int i = 0; i < 4; ++i) {
    GradeLabels[size_t(i)]->setGeometry(2, i * h, w - 2, labelHeight);
    memos_[size_t(i)]->setGeometry(0, i * h + labelHeight, w, std::max(h - labelHeight, 0));
  }
}

void TGradeViewerForm::PickGrade(const QPlainTextEdit* memo) {
  // The digit ending the memo's name is its grade.
  ChosenGrade = memo->objectName().back().digitValue();
  accept();
}

bool TGradeViewerForm::eventFilter(QObject* watched, QEvent* event) {
  QPlainTextEdit* memo = MemoOf(watched);
  if (!memo) return QDialog::eventFilter(watched, event);
  const bool onMemo = watched == memo;
  switch (event->type()) {
    // Focus events reach the memo itself; the yellow base marks the memo that the menu commands
    // act on.
    case QEvent::FocusIn:
      if (onMemo) {
        QPalette palette = memo->palette();
        palette.setColor(QPalette::Base, Qt::yellow);
        memo->setPalette(palette);
        CurrentMemo = memo->objectName();
      }
      break;
    case QEvent::FocusOut: {
      // A popup menu or another application taking over is not leaving the memo.
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      if (onMemo && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
        QPalette palette = memo->palette();
        palette.setColor(QPalette::Base, QApplication::palette(memo).color(QPalette::Base));
        memo->setPalette(palette);
      }
      break;
    }
    case QEvent::KeyPress:
      if (onMemo) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter picks the memo's grade and Escape cancels the dialog; both keys are eaten, so the
        // memo never sees them.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
          PickGrade(memo);
          return true;
        }
        if (key == Qt::Key_Escape) {
          reject();
          return true;
        }
      }
      break;
    case QEvent::MouseButtonDblClick:
      // Mouse events arrive at the viewport, hence the !onMemo test.
      if (!onMemo && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        PickGrade(memo);
        return true;
      }
      break;
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (!onMemo && mouse->button() == Qt::RightButton) {
        // Copy is enabled from the selection of the memo under the mouse; the press is eaten and
        // never reaches the memo.
        CopyMenuItem->setEnabled(memo->textCursor().hasSelection());
        HelpPMenu->popup(memo->viewport()->mapToGlobal(mouse->position().toPoint()));
        return true;
      }
      break;
    }
    default:
      break;
  }
  return QDialog::eventFilter(watched, event);
}

void TGradeViewerForm::SelectAllMenuItemClick() { CurrentMemoWidget()->selectAll(); }

void TGradeViewerForm::CopyMenuItemClick() {
  // Plain text only; the memo's own copy would add a formatted version.
  QString text = CurrentMemoWidget()->textCursor().selectedText();
  // selectedText separates lines with U+2029, which becomes a newline here; with nothing selected
  // the clipboard keeps what it had.
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  if (!text.isEmpty()) QApplication::clipboard()->setText(text);
}

void TGradeViewerForm::HelpMenuItemClick() { ShowHelpTopic(kHelpContext); }

}  // namespace kadrotch::ui
