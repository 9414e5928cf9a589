// The About box: the product's name, version and author line, and below them
// the folder where this user's data are kept.
#pragma once

#include <QDialog>
#include <filesystem>

class QLabel;
class QPushButton;
class QFrame;

namespace kadrotch::ui {

// The application's emblem, drawn at the size asked for.
QPixmap AppEmblem(int size);

class TAboutForm : public QDialog {
  Q_OBJECT

 public:
  // dataDir: the data folder the box names.
  explicit TAboutForm(std::filesystem::path dataDir, QWidget* parent = nullptr);

  QLabel* Image;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* VersionLabel;
  QFrame* Bevel1;
  QLabel* Label4;
  QLabel* DataFolderLabel;  // "Папка данных:" and the path, selectable
  QPushButton* OkBtn;

 protected:
  void showEvent(QShowEvent* event) override;     // FormShow
  void keyPressEvent(QKeyEvent* event) override;  // FormKeyDown

 private:
  std::filesystem::path dataDir_;
};

}  // namespace kadrotch::ui
