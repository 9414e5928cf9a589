/*
 * Wraps a plain-text editor so that it holds one line of text: every route text can come in by is
 * checked against FitsCp1251 and has its line breaks flattened by OneParagraph. Keys, input-method
 * commits and pastes or drops are each filtered separately, because the editor takes text through
 * all three paths.
 */
#include "tablewin/TextMemo.h"

#include <QKeyEvent>
#include <QMimeData>

#include "shell/ScreenText.h"

namespace kadrotch::ui {

TTextMemo::TTextMemo(QWidget* parent) : QPlainTextEdit(parent) {
  setTabChangesFocus(true);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // Memos are small boxes; a scroll bar would take half of a short one.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

std::string TTextMemo::Text() const { return FromScreen(toPlainText()); }

// Flattening on set, and not only on insert, keeps text loaded from the data to one paragraph too.
void TTextMemo::SetText(const std::string& cp1251) { setPlainText(OneParagraph(ToScreen(cp1251))); }

QString TTextMemo::OneParagraph(QString text) {
  // Pairs go first, so a Windows line end "a\r\nb" gives "a b" and not "a  b" with two blanks.
  text.replace(QLatin1String("\r\n"), QLatin1String(" "));
  for (QChar lineBreak : {QChar('\r'), QChar('\n'), QChar(QChar::ParagraphSeparator),
                          QChar(QChar::LineSeparator), QChar('\v'), QChar('\f')})
    text.replace(lineBreak, QChar(' '));
  return text;
}

void TTextMemo::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->ignore();  // the window's default button takes it
    return;
  }
  const QString typed = event->text();
  // Only printable text is tested, so arrows, Backspace and shortcuts, whose text is empty or a
  // control character, still pass.
  if (!typed.isEmpty() && typed.at(0).isPrint() && !FitsCp1251(typed)) {
    event->accept();  // refused
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void TTextMemo::inputMethodEvent(QInputMethodEvent* event) {
  if (!FitsCp1251(event->commitString())) {
    // Only the committed part is dropped; the preedit shown while composing still goes through.
    event->setCommitString(QString());
  }
  QPlainTextEdit::inputMethodEvent(event);
}

bool TTextMemo::canInsertFromMimeData(const QMimeData* source) const {
  // Answering false here makes the editor refuse the drop or paste outright, instead of pasting
  // part of it.
  return source->hasText() && FitsCp1251(OneParagraph(source->text()));
}

void TTextMemo::insertFromMimeData(const QMimeData* source) {
  if (!source->hasText()) return;
  const QString text = OneParagraph(source->text());
  if (!FitsCp1251(text)) return;
  textCursor().insertText(text);
  ensureCursorVisible();
}

}  // namespace kadrotch::ui
