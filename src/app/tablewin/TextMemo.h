// A memo that holds one paragraph of Windows-1251 text: Enter is left to the
// window (it presses the default button), Tab moves the focus, pasted or
// dropped line breaks become blanks, and any typed or pasted character that
// Windows-1251 cannot hold is refused, the whole paste with it.
#pragma once

#include <QPlainTextEdit>
#include <string>

namespace kadrotch::ui {

class TTextMemo : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit TTextMemo(QWidget* parent = nullptr);

  // The text as Windows-1251, and setting it from Windows-1251.
  std::string Text() const;
  void SetText(const std::string& cp1251);

  // Line breaks turned into blanks; used for everything that is inserted.
  static QString OneParagraph(QString text);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
};

}  // namespace kadrotch::ui
