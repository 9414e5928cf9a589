// The grade description viewer: the four descriptions of one quality at
// once, grade 1 at the top, and the choice of one of them. The merit sheet
// opens it modally for a row and sets the picked grade in that row.
#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <filesystem>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;

namespace kadrotch::ui {

class TStringGrid;

class TGradeViewerForm : public QDialog {
  Q_OBJECT

 public:
  // The opener sets the caption, the memo texts and the position.
  // formsIni: where the size is kept.
  explicit TGradeViewerForm(std::filesystem::path formsIni, QWidget* parent = nullptr);
  // Keeps the size for the next time.
  ~TGradeViewerForm() override;

  // The grade picked, 1 to 4; valid only after the dialog was accepted.
  int ChosenGrade = 0;
  // The memo that last took the focus ("Memo1" to "Memo4"); the menu acts on it.
  QString CurrentMemo = QStringLiteral("Memo1");
  // The merit sheet's grade grid: its current column chooses the memo focused
  // when the viewer comes up. Without it Memo1 is focused.
  const TStringGrid* SheetGrid = nullptr;

  // The memo of a grade, 1 to 4.
  QPlainTextEdit* Memo(int grade) const { return memos_[size_t(grade - 1)]; }
  QPlainTextEdit* CurrentMemoWidget() const;

  void SelectAllMenuItemClick();
  void CopyMenuItemClick();
  void HelpMenuItemClick();

  QPlainTextEdit *Memo1, *Memo2, *Memo3, *Memo4;
  // What each memo's grade means, above it ("GradeLabel1".."GradeLabel4").
  std::array<QLabel*, 4> GradeLabels{};
  QMenu* HelpPMenu;
  QAction* SelectAllMenuItem;
  QAction* CopyMenuItem;
  QAction* N2;
  QAction* HelpMenuItem;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::filesystem::path formsIni_;
  void FormActivate();
  void PickGrade(const QPlainTextEdit* memo);
  QPlainTextEdit* MemoOf(const QObject* watched) const;

  std::array<QPlainTextEdit*, 4> memos_{};
  bool sized_ = false;
};

}  // namespace kadrotch::ui
