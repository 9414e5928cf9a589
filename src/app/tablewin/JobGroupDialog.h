// The one-line dialog in which the user types the name of a job group. The
// table window sets the caption and the edit's text, runs it modally and, on
// OK, reads NewHeaderEdit; the dialog itself checks nothing.
#pragma once

#include <QDialog>
#include <filesystem>

class QFrame;
class QLineEdit;
class QPushButton;

namespace kadrotch::ui {

class TJobGroupForm : public QDialog {
  Q_OBJECT

 public:
  // Placed at the last click in the table window; size from forms.ini.
  // formsIni: where the size is kept.
  explicit TJobGroupForm(std::filesystem::path formsIni, QWidget* parent = nullptr);
  ~TJobGroupForm() override;

  QLineEdit* NewHeaderEdit;
  QFrame* ButtonsPanel;
  QPushButton* OkBtn;
  QPushButton* CloseBtn;
  QPushButton* HelpBtn;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FormResize();

  std::filesystem::path formsIni_;
};

}  // namespace kadrotch::ui
