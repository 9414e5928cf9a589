// The dialog in which the user types one quality: its name and its four
// grade descriptions for men and for women. While a men's description is
// typed into a pair whose women's field was empty, the women's field follows
// it in the feminine form. OK refuses empty fields, texts repeated inside the
// dialog and texts that already stand elsewhere in the table.
#pragma once

#include <QDialog>
#include <array>
#include <filesystem>

#include "table/QualitiesTable.h"

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

namespace kadrotch {
class TLazyMorphDictionary;
}

namespace kadrotch::ui {

class TTextMemo;

class TQualityForm : public QDialog {
  Q_OBJECT

 public:
  // Sized from forms.ini and placed at the last click in the table window;
  // table: the table edited, for its texts and its duplicates; formsIni:
  // where the size is kept; dictionary: the run's morphological dictionary
  // for the women's wording, read when the first text is turned (none: the rules).
  TQualityForm(const TQualitiesTable& table, std::filesystem::path formsIni,
               QWidget* parent = nullptr, TLazyMorphDictionary* dictionary = nullptr);
  ~TQualityForm() override;

  // Loads quality `index` of the table for editing.
  void FillMemos(int index);
  // The texts after OK: the name with the men's or the women's grades.
  TManFeature MFeature() const;
  TManFeature WFeature() const;

  bool AutoFillFeminine = false;

  QLabel* PropLabel;
  TTextMemo* EMemo0;
  QLabel* MPropEvalLabel;
  QLabel* WPropEvalLabel;
  std::array<TTextMemo*, 5> MMemo{};  // [1]..[4]; [0] unused
  std::array<TTextMemo*, 5> WMemo{};
  std::array<QLabel*, 5> Label{};
  QFrame* ButtonsPanel;
  QPushButton* OkBtn;
  QPushButton* CloseBtn;
  QPushButton* HelpBtn;
  QLabel* EvalStaticText;
  QProgressBar* ProgressBar;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  const TQualitiesTable& table_;
  std::filesystem::path formsIni_;
  TLazyMorphDictionary* dictionary_;
  void FormResize();
  int LeastWidth() const;
  int Gap() const;
  void MemoEnter(TTextMemo* memo);
  void MemoExit(TTextMemo* memo);
  void OkBtnClick();
  // Name and grades in the dialog's component order, first to last.
  std::array<TTextMemo*, 9> Memos() const;
  static int GradeDigit(const TTextMemo* memo);
  void SetMemoColor(TTextMemo* memo, const QColor& color);

  TTextMemo* entered_ = nullptr;  // the memo entered last
};

}  // namespace kadrotch::ui
