// The About box: the product's name, version and author line, below them
// the folder where this user's data are kept and whether the morphological
// dictionary of the women's wording is installed.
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
  // Whether the dictionary is there (absent until told).
  void SetDictionaryInstalled(bool installed) { dictionaryInstalled_ = installed; }

  QLabel* Image;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* VersionLabel;
  QFrame* Bevel1;
  QLabel* Label4;
  QLabel* DataFolderLabel;  // "Папка данных:" and the path, selectable
  QLabel* DictionaryLabel;  // the dictionary, or that the rules work alone
  QPushButton* OkBtn;

 protected:
  void showEvent(QShowEvent* event) override;     // FormShow
  void keyPressEvent(QKeyEvent* event) override;  // FormKeyDown

 private:
  std::filesystem::path dataDir_;
  bool dictionaryInstalled_ = false;
};

}  // namespace kadrotch::ui
