/*
 * Builds and runs the dialog for one quality. It has a name memo, four men's and four women's
 * grade memos side by side with the grade digits between them, and a panel with the buttons and a
 * status label. The dialog filters focus events of every memo: entering a memo records it and
 * decides whether the men's text drives its women's counterpart, which textChanged then rewrites
 * through MakeFeminineMarked. OkBtnClick checks all nine texts before accepting, and MFeature and
 * WFeature read the result. FormResize recomputes every geometry from the current size on each
 * resize.
 */
#include "tablewin/QualityDialog.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTextCursor>
#include <algorithm>

#include "russian/Cp1251.h"
#include "russian/CyrillicText.h"
#include "russian/FeminineWording.h"
#include "russian/Inflection.h"
#include "russian/MorphDictionary.h"
#include "shell/AppState.h"
#include "shell/FormKit.h"
#include "shell/Help.h"
#include "shell/Messages.h"
#include "shell/Placement.h"
#include "shell/ScreenText.h"
#include "tablewin/TableWindow.h"
#include "tablewin/TextMemo.h"

namespace kadrotch::ui {

namespace {

// Words the rules kept in the men's form although they may speak of the
// employee: shaded for the clerk to read, never changed on a guess. The
// cursors follow the clerk's edits of the text.
void MarkDoubtfulWords(TTextMemo* memo, const std::vector<TTextRange>& words) {
  // setExtraSelections replaces the earlier marks, so an empty list removes the shading of a
  // previous pass, and the hint is cleared with it.
  QList<QTextEdit::ExtraSelection> marks;
  for (const TTextRange& word : words) {
    QTextEdit::ExtraSelection mark;
    mark.cursor = QTextCursor(memo->document());
    mark.cursor.setPosition(static_cast<int>(word.Begin));
    // The cursor spans Begin to Begin+Length, so a word starting at 5 with length 4 covers
    // positions 5 to 9.
    mark.cursor.setPosition(static_cast<int>(word.Begin + word.Length), QTextCursor::KeepAnchor);
    mark.format.setBackground(QColor(255, 230, 150));
    marks.append(mark);
  }
  memo->setExtraSelections(marks);
  memo->setToolTip(
      marks.isEmpty()
          ? QString()
          : ToScreen("Проверьте выделенные слова: правила оставили их в мужском роде"_cp));
}

}  // namespace

namespace {

constexpr int kDesignPanelHeight = 25;
constexpr int kMinWidth = 200;

// Blanks alone make no text: the table keeps no trailing blanks.
bool IsBlank(const std::string& text) {
  // An empty text counts as blank too, since all_of holds when there are no characters.
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; });
}

}  // namespace

TQualityForm::TQualityForm(const TQualitiesTable& table, std::filesystem::path formsIni,
                           QWidget* parent, TLazyMorphDictionary* dictionary)
    : QDialog(parent), table_(table), formsIni_(std::move(formsIni)), dictionary_(dictionary) {
  setObjectName("NewPropertyForm");
  setWindowTitle(ToScreen("Введите личностное качество"_cp));
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setMinimumWidth(kMinWidth);

  auto label = [](const char* name, std::string_view caption, QWidget* owner) {
    return MakeLabel(owner, name, ToScreen(caption));
  };
  // Every memo gets this dialog as its event filter, which is how MemoEnter and MemoExit learn of
  // focus changes.
  auto memo = [this](const QString& name, std::string_view hint) {
    auto* m = new TTextMemo(this);
    m->setObjectName(name);
    m->setToolTip(ToScreen(hint));
    m->installEventFilter(this);
    return m;
  };

  PropLabel = label("PropLabel", "Название личностного качества"_cp, this);
  EMemo0 = memo("EMemo0", "Введите личностное качество"_cp);
  MPropEvalLabel = label("MPropEvalLabel", "Описание оценки, по убыванию, мужчины"_cp, this);
  WPropEvalLabel = label("WPropEvalLabel", "Описание оценки, по убыванию, женщины"_cp, this);
  // Index 0 stays empty so that the hints line up with grades 1 to 4.
  static constexpr std::string_view kMenHints[5] = {
      "", "Мужчины, \"Отлично\""_cp, "Мужчины, \"Хорошо\""_cp, "Мужчины, \"Посредственно\""_cp,
      "Мужчины, \"Плохо\""_cp};
  static constexpr std::string_view kWomenHints[5] = {
      "", "Женщины, \"Отлично\""_cp, "Женщины, \"Хорошо\""_cp, "Женщины, \"Посредственно\""_cp,
      "Женщины, \"Плохо\""_cp};
  static constexpr std::string_view kDigits[5] = {"0", "1", "2", "3", "4"};
  for (int g = 1; g <= 4; ++g) {
    // The object names end in the grade digit, and GradeDigit reads it back from there, so
    // renaming a memo changes its grade.
    MMemo[g] = memo(QString("MMemo%1").arg(g), kMenHints[g]);
    WMemo[g] = memo(QString("WMemo%1").arg(g), kWomenHints[g]);
    Label[g] = new QLabel(ToScreen(kDigits[g]), this);
    Label[g]->setObjectName(QString("Label%1").arg(g));
  }
  // Tab order: name, then the men's column, then the women's.
  setTabOrder(EMemo0, MMemo[1]);
  for (int g = 1; g < 4; ++g) setTabOrder(MMemo[g], MMemo[g + 1]);
  setTabOrder(MMemo[4], WMemo[1]);
  for (int g = 1; g < 4; ++g) setTabOrder(WMemo[g], WMemo[g + 1]);

  ButtonsPanel = MakePanel(this, "ButtonsPanel", QFrame::Panel | QFrame::Raised);
  OkBtn = MakeButton(ButtonsPanel, "OkBtn", "О&к"_cp, "Согласен"_cp);
  CloseBtn = MakeButton(ButtonsPanel, "CloseBtn", "&Закрыть"_cp, "Выход без сохранения"_cp);
  HelpBtn = MakeButton(ButtonsPanel, "HelpBtn", "&Справка"_cp, "Подробности"_cp);
  OkBtn->setDefault(true);
  setTabOrder(WMemo[4], OkBtn);
  setTabOrder(OkBtn, CloseBtn);
  setTabOrder(CloseBtn, HelpBtn);
  EvalStaticText = label("EvalStaticText", "Ожидание"_cp, ButtonsPanel);
  EvalStaticText->setToolTip(ToScreen("Статус редактора"_cp));
  EvalStaticText->setFrameStyle(QFrame::Box | QFrame::Plain);
  ProgressBar = new QProgressBar(ButtonsPanel);
  ProgressBar->setObjectName("ProgressBar");
  ProgressBar->setRange(0, 100);
  // The bar stays hidden until OK is pressed; OkBtnClick lays it over the status label while the
  // checks run.
  ProgressBar->setTextVisible(false);
  ProgressBar->hide();

  connect(OkBtn, &QPushButton::clicked, this, &TQualityForm::OkBtnClick);
  connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, [] { ShowHelpTopic(108); });
  for (int g = 1; g <= 4; ++g) {
    connect(MMemo[g], &QPlainTextEdit::textChanged, this, [this, g] {
      // Only the men's memo last entered drives its counterpart: a drop into
      // another memo must not overwrite a women's text.
      if (AutoFillFeminine && entered_ == MMemo[g]) {
        // AutoFillFeminine is set only on entering a memo. Once filling starts, every further
        // change to the men's text rewrites the whole women's text and its shading. Without a
        // dictionary, null is passed.
        const TFeminineText women =
            MakeFeminineMarked(MMemo[g]->Text(), dictionary_ ? dictionary_->Get() : nullptr);
        WMemo[g]->SetText(women.Text);
        MarkDoubtfulWords(WMemo[g], women.Doubtful);
      }
    });
  }
  // The dialog sees these keys before its controls.
  PreviewHelpAndEscape(this, HelpBtn, CloseBtn);

  // Filled texts read in the normal colour from the start.
  for (TTextMemo* m : Memos()) SetMemoColor(m, palette().color(QPalette::Active, QPalette::Text));

  // Size from forms.ini; position at the last click in the table window,
  // kept above that window's bottom edge and below the top of the screen.
  const TFormSize size = RestoreFormSize(formsIni_, "NewPropertyForm", 470, 300);
  // The width never falls below kMinWidth, and a negative stored height is raised to zero.
  resize(std::max(size.Width, kMinWidth), std::max(size.Height, 0));
  // Widened to its least width before it is placed, so it is placed whole.
  FormResize();
  const QPoint click = TableClickPoint(this);
  const QRect window = TableWindowRect(this);
  // With no table window, the dialog keeps whatever place Qt gives it.
  if (!window.isNull()) {
    int top = click.y() - 20;
    // Example: a dialog of height 300 clicked at y 700 starts with top 680. In a window whose
    // bottom is 799 it would end at 980, so its top moves to 500. It is then kept at y 40 or
    // lower.
    if (top + height() > window.bottom() + 1) top = window.bottom() + 1 - height();
    MoveInside(this, QPoint(click.x(), std::max(top, 40)));
  }
}

TQualityForm::~TQualityForm() { SaveFormSize(formsIni_, "NewPropertyForm", width(), height()); }

std::array<TTextMemo*, 9> TQualityForm::Memos() const {
  return {EMemo0, MMemo[1], MMemo[2], MMemo[3], MMemo[4], WMemo[1], WMemo[2], WMemo[3], WMemo[4]};
}

int TQualityForm::GradeDigit(const TTextMemo* memo) {
  // Reads the last character of the object name: 0 for EMemo0 and g for MMemo[g] and WMemo[g]. A
  // men's memo and its women's counterpart therefore share a digit.
  return memo->objectName().back().digitValue();
}

void TQualityForm::FillMemos(int index) {
  // Grade g of each sex comes from Cell(g, index) of that sex's grid.
  EMemo0->SetText(table_.QualityName(index));
  for (int g = 1; g <= 4; ++g) {
    MMemo[g]->SetText(table_.MenGrid().Cell(g, index));
    WMemo[g]->SetText(table_.WomenGrid().Cell(g, index));
  }
}

TManFeature TQualityForm::MFeature() const {
  TManFeature f;
  f.Name = EMemo0->Text();
  // Only Grades[1] to Grades[4] are filled; Grades[0] stays as TManFeature leaves it.
  for (int g = 1; g <= 4; ++g) f.Grades[size_t(g)] = MMemo[g]->Text();
  return f;
}

TManFeature TQualityForm::WFeature() const {
  TManFeature f;
  f.Name = EMemo0->Text();
  for (int g = 1; g <= 4; ++g) f.Grades[size_t(g)] = WMemo[g]->Text();
  return f;
}

void TQualityForm::SetMemoColor(TTextMemo* memo, const QColor& color) {
  QPalette palette = memo->palette();
  palette.setColor(QPalette::Text, color);
  memo->setPalette(palette);
}

bool TQualityForm::eventFilter(QObject* watched, QEvent* event) {
  // Only memos are watched. The event still goes on to the base filter, so nothing is consumed
  // here.
  if (auto* memo = qobject_cast<TTextMemo*>(watched)) {
    if (event->type() == QEvent::FocusIn) MemoEnter(memo);
    if (event->type() == QEvent::FocusOut) MemoExit(memo);
  }
  return QDialog::eventFilter(watched, event);
}

void TQualityForm::MemoEnter(TTextMemo* memo) {
  entered_ = memo;
  const int digit = GradeDigit(memo);
  const bool men = digit > 0 && memo == MMemo[digit];
  // Autofill is off only when a men's memo is entered while its women's counterpart already has
  // text. For the name and the women's memos it is set on but has no effect, since textChanged is
  // connected only for the men's memos. Entering MMemo[2] with WMemo[2] empty shows the autofill
  // status.
  AutoFillFeminine = !(men && !WMemo[digit]->toPlainText().isEmpty());
  EvalStaticText->setText(men && AutoFillFeminine ? ToScreen("Редактирование -> Автозаполнение"_cp)
                                                  : ToScreen("Редактирование"_cp));
  // The memo being edited is drawn in red until focus leaves it.
  SetMemoColor(memo, Qt::red);
}

void TQualityForm::MemoExit(TTextMemo* memo) {
  SetMemoColor(memo, palette().color(QPalette::Active, QPalette::WindowText));
}

void TQualityForm::OkBtnClick() {
  ProgressBar->setGeometry(EvalStaticText->geometry());
  ProgressBar->setValue(0);
  ProgressBar->show();
  // The clicked table row less one; it is matched below against where FindText finds a text, to
  // tell the text's own place from a duplicate.
  const int editedRow = TableClickedCell(this).Row - 1;
  const std::array<TTextMemo*, 9> memos = Memos();
  // Memos are checked from the last women's grade back to the name. The first failure stops the
  // check, puts focus on that memo and leaves the dialog open.
  for (auto it = memos.rbegin(); it != memos.rend(); ++it) {
    TTextMemo* memo = *it;
    const std::string text = memo->Text();
    const int digit = GradeDigit(memo);
    auto refuse = [&](const std::string& message, int helpContext) {
      ProgressBar->hide();
      ShowError(message, helpContext);
      memo->setFocus();
    };
    if (IsBlank(text)) {
      refuse(std::string("Нельзя оставлять качество или оценки незаполненными"_cp), 18);
      return;
    }
    const std::string key = RusCompareKey(text);
    for (TTextMemo* other : memos) {
      // Memos with the same grade digit are skipped, which also skips the memo itself. So a men's
      // and a women's text of grade 2 may be equal, but a grade 2 text equal to a grade 3 text or
      // to the name is refused. Texts are compared by RusCompareKey, not as raw text.
      if (GradeDigit(other) != digit && RusCompareKey(other->Text()) == key) {
        refuse(std::string("Текст характеристики повторяется: "_cp) + text, 31);
        return;
      }
    }
    const TCellPos found = table_.FindText(text);
    // Nine memos at 12 each would reach 108, so the value is capped at 100.
    ProgressBar->setValue(std::min(100, ProgressBar->value() + 12));
    // A hit in the column of this memo's digit and in the edited row is the text being edited
    // itself; any other hit is a duplicate.
    if (found.Row >= 0 && !(found.Col == digit && found.Row == editedRow)) {
      refuse(std::string("Запись уже присутствует: "_cp) + text, 13);
      return;
    }
  }
  ProgressBar->hide();
  accept();
}

void TQualityForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  FormResize();
}

// The least width at which no label or button is cut: both column labels
// side by side, the name label, and the three buttons beside the status.
int TQualityForm::LeastWidth() const {
  const int columns =
      2 *
      (std::max(MPropEvalLabel->sizeHint().width(), WPropEvalLabel->sizeHint().width()) + Gap());
  // The status label and the three buttons, with the margins FormResize uses: 2 pixels at each end
  // and 4 after each button.
  int buttons = 2 + EvalStaticText->sizeHint().width() + 2;
  for (const QPushButton* b : {OkBtn, CloseBtn, HelpBtn}) buttons += b->sizeHint().width() + 4;
  return std::max({kMinWidth, columns, PropLabel->sizeHint().width(), buttons});
}

// Half the room between the two columns, where the grade digits stand.
int TQualityForm::Gap() const {
  // Half of a digit's advance plus 7, and at least 6. An advance of 7 pixels gives 7.
  return std::max(6, (Label[4]->fontMetrics().horizontalAdvance(QLatin1Char('4')) + 7) / 2);
}

void TQualityForm::FormResize() {
  const int least = LeastWidth();
  // The least width depends on fonts and label texts, so it is recomputed at every layout.
  if (minimumWidth() != least) setMinimumWidth(least);
  if (width() < least) resize(least, height());
  // The panel height is 25 pixels or the button height plus 4, whichever is larger.
  const int kPanelHeight = std::max(kDesignPanelHeight, OkBtn->sizeHint().height() + 4);
  const int W = width();
  const int H = height();
  const int labelHeight = PropLabel->sizeHint().height();
  PropLabel->setGeometry(0, 0, W, labelHeight);
  // Small windows: sizes never go below zero.
  const int nameHeight = std::max(0, ((H - 2 * labelHeight - kPanelHeight) / 5) / 2);
  EMemo0->setGeometry(0, labelHeight, W, nameHeight);
  const int h = W / 2;
  const int gap = Gap();
  const int memoWidth = h - gap;
  const int evalTop = EMemo0->y() + nameHeight;
  MPropEvalLabel->setGeometry(0, evalTop, memoWidth, labelHeight);
  WPropEvalLabel->setGeometry(h + gap, evalTop, memoWidth, labelHeight);
  const int digitWidth = 2 * gap - 4;
  // The four grade rows share the rest equally. Continuing the example, evalTop is 40 and each row
  // is (300 - 40 - 16 - 25) / 4 = 54. The rows end at 272, and the integer remainder stays above
  // the panel at 275.
  const int gradeHeight = std::max(0, (H - evalTop - labelHeight - kPanelHeight) / 4);
  int top = evalTop + labelHeight;
  for (int g = 1; g <= 4; ++g) {
    MMemo[g]->setGeometry(0, top, memoWidth, gradeHeight);
    WMemo[g]->setGeometry(h + gap, top, memoWidth, gradeHeight);
    // The digit label sits in the strip between the columns, 3 pixels in from its left edge.
    Label[g]->setGeometry(h - gap + 3, top, digitWidth, labelHeight);
    top += gradeHeight;
  }
  ButtonsPanel->setGeometry(0, H - kPanelHeight, W, kPanelHeight);
  const int panelWidth = ButtonsPanel->width();
  int left = 2;
  for (QPushButton* b : {OkBtn, CloseBtn, HelpBtn}) {
    // Each button takes an eighth of the panel or its hint, whichever is wider. The status label
    // then takes what is left, up to 2 pixels from the right end.
    const int buttonWidth = std::max(panelWidth / 8, b->sizeHint().width());
    b->setGeometry(left, 2, buttonWidth, kPanelHeight - 4);
    left += buttonWidth + 4;
  }
  EvalStaticText->setGeometry(left, 2, std::max(0, panelWidth - 2 - left), kPanelHeight - 4);
  // A visible progress bar moves with the status label it covers.
  if (ProgressBar->isVisible()) ProgressBar->setGeometry(EvalStaticText->geometry());
}

}  // namespace kadrotch::ui
