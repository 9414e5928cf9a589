// The help viewer: a window of its own that shows the help file's topics by
// context number, a built-in page on using help, and a finder with contents,
// index and full-text search. Installed as the engine of the help seam.
// Problems with the file (missing, foreign, unknown number) are told on the
// viewer's own page; nothing stops the program.
#pragma once

#include <QWidget>
#include <filesystem>
#include <functional>
#include <vector>

#include "shell/Help.h"
#include "shell/HelpFile.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;

namespace kadrotch::ui {

class THelpViewer : public QWidget, public THelpEngine {
  Q_OBJECT

 public:
  // fileSource gives the help file's path each time the file is needed, so
  // the viewer may exist before the application knows its folders.
  explicit THelpViewer(std::function<std::filesystem::path()> fileSource,
                       QWidget* parent = nullptr);
  ~THelpViewer() override;

  void Topic(int context) override;
  void OnHelp() override;
  void Finder() override;
  void Quit() override;

  // What the page shows: a topic, the contents, the built-in help on help,
  // or the viewer's message about the file.
  enum TPageKind {
    NoPage,
    TopicPage,
    ContentsPage,
    OnHelpPage,
    MissingFilePage,
    ForeignFilePage,
    UnknownTopicPage
  };
  TPageKind PageKind() const { return page_.kind; }
  int PageContext() const { return page_.context; }

  QPushButton* ContentsBtn;
  QPushButton* BackBtn;
  QPushButton* ForwardBtn;
  QPushButton* CloseBtn;
  QTabWidget* FinderTabs;
  QTreeWidget* ContentsTree;
  QLineEdit* IndexEdit;
  QListWidget* IndexList;
  QLineEdit* SearchEdit;
  QPushButton* SearchBtn;
  QListWidget* SearchList;
  QLabel* SearchStatus;
  QTextBrowser* TopicBrowser;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct TPage {
    TPageKind kind = NoPage;
    int context = 0;
    bool operator==(const TPage&) const = default;
  };

  // Reads the file when it is not loaded or has changed; the load result.
  THelpLoad EnsureLoaded();
  void Go(TPage page);  // shows a page and records it in the history
  void Render(const TPage& page);
  void ShowTopicOrMessage(int context);
  void ShowViewer();
  void AttachTo(QWidget* owner);
  void FillFinder();
  void IndexFilter(const QString& text);
  void RunSearch();
  void OpenLink(const QUrl& url);
  void OpenItemTopic(QListWidgetItem* item);
  void UpdateButtons();
  QString FileText() const;
  QString FileProblemPage(const QString& title, const QString& lead) const;

  std::function<std::filesystem::path()> fileSource_;
  THelpFile help_;
  THelpLoad loaded_ = THelpLoad::Missing;
  bool everLoaded_ = false;
  std::filesystem::path loadedPath_;
  std::filesystem::file_time_type loadedTime_{};
  TPage page_;
  std::vector<TPage> history_;
  size_t historyAt_ = 0;
  QSplitter* splitter_;
  QWidget* owner_ = nullptr;  // a modal window the viewer rides on while it is open
  bool wanted_ = false;       // the user has not closed the viewer
  bool placed_ = false;
};

}  // namespace kadrotch::ui
