/*
 * Shows the program's help in a window of its own. The window has a button row, a finder panel
 * with contents, index and full-text search tabs, and a browser showing topics rendered to HTML.
 * The help file is found through a callback and loaded lazily by EnsureLoaded, which also refills
 * the finder after each load. Every request to show something becomes a TPage (a kind and a
 * context number) handed to Go, which keeps a back/forward history and has Render build the HTML;
 * problems with the file appear as pages, not errors. While a modal window is open, the viewer
 * reparents itself onto it so it stays usable, and it returns to standing alone when that window
 * hides.
 */
#include "shell/HelpViewer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <system_error>

#include "shell/FormKit.h"
#include "shell/ScreenText.h"

namespace kadrotch::ui {

namespace {

// The item data role under which tree and list items store their topic's context number.
constexpr int kContextRole = Qt::UserRole;

// Converts help text from Windows-1251 and escapes it, so characters such as < and & in the file
// appear literally instead of as markup.
QString Html(const std::string& cp1251) { return ToScreen(cp1251).toHtmlEscaped(); }

// Consecutive bullets share one list: inList opens <ul> at the first bullet and closes it before
// the next non-bullet block or at the end. Paragraph, Bullet, Bullet, Heading gives
// <p>…</p><ul><li>…</li><li>…</li></ul><h3>…</h3>.
QString BlocksHtml(const std::vector<THelpBlock>& blocks) {
  QString html;
  bool inList = false;
  for (const THelpBlock& block : blocks) {
    if (block.Kind == THelpBlock::Bullet && !inList) html += "<ul>";
    if (block.Kind != THelpBlock::Bullet && inList) html += "</ul>";
    inList = block.Kind == THelpBlock::Bullet;
    switch (block.Kind) {
      case THelpBlock::Paragraph:
        html += "<p>" + Html(block.Text) + "</p>";
        break;
      case THelpBlock::Bullet:
        html += "<li>" + Html(block.Text) + "</li>";
        break;
      case THelpBlock::Heading:
        html += "<h3>" + Html(block.Text) + "</h3>";
        break;
    }
  }
  if (inList) html += "</ul>";
  return html;
}

// OpenLink parses the topic: scheme back into a context number; title must already be escaped.
QString TopicLink(int context, const QString& title) {
  return QStringLiteral("<a href=\"topic:%1\">%2</a>").arg(context).arg(title);
}

QString Page(const QString& title, const QString& body) {
  return "<html><body><h2>" + title + "</h2>" + body + "</body></html>";
}

// The help on help does not depend on the help file.
QString OnHelpHtml() {
  return Page(
      QStringLiteral("Как пользоваться справкой"),
      QStringLiteral("<p>Справка открывается клавишей F1 в любом окне программы и кнопкой "
                     "«Справка» в окнах сообщений: сразу показывается статья об этом окне или "
                     "сообщении.</p>"
                     "<h3>Переходы</h3><ul>"
                     "<li>Подчёркнутые ссылки в тексте и в конце статьи («См. также») открывают "
                     "связанные статьи.</li>"
                     "<li>Кнопки «Назад» и «Вперёд» возвращают к уже просмотренным статьям.</li>"
                     "<li>Кнопка «Разделы» (в главном окне — Ctrl+F1) показывает и скрывает "
                     "панель поиска справки.</li></ul>"
                     "<h3>Панель поиска</h3><ul>"
                     "<li>«Содержание» — все статьи по разделам; двойной щелчок или Enter "
                     "открывает статью.</li>"
                     "<li>«Указатель» — ключевые слова по алфавиту; начните вводить слово, и "
                     "список перейдёт к нему.</li>"
                     "<li>«Поиск» — поиск по всему тексту справки: введите одно или несколько "
                     "слов и нажмите «Найти»; найдутся статьи, в которых есть все эти слова.</li>"
                     "</ul>"
                     "<p>Окно справки не мешает работе с программой. Клавиша Esc или кнопка "
                     "«Закрыть» закрывает его.</p>"));
}

}  // namespace

// fileSource is asked again on every load check, so the file it names may change between calls.
// The window starts hidden, and nothing is loaded until a topic, the finder or a search asks for
// it.
THelpViewer::THelpViewer(std::function<std::filesystem::path()> fileSource, QWidget* parent)
    : QWidget(parent, Qt::Window), fileSource_(std::move(fileSource)) {
  setObjectName(QStringLiteral("HelpViewer"));
  setWindowTitle(QStringLiteral("Справка"));

  auto* buttons = new QHBoxLayout;
  // Buttons enter the row in creation order, so the stretch added after ForwardBtn pushes CloseBtn
  // to the right end.
  auto makeButton = [&](const char* name, const QString& caption) {
    auto* button = MakeButton(this, name, caption, QString());
    buttons->addWidget(button);
    return button;
  };
  ContentsBtn = makeButton("ContentsBtn", QStringLiteral("&Разделы"));
  BackBtn = makeButton("BackBtn", QStringLiteral("&Назад"));
  ForwardBtn = makeButton("ForwardBtn", QStringLiteral("&Вперёд"));
  buttons->addStretch();
  CloseBtn = makeButton("CloseBtn", QStringLiteral("&Закрыть"));

  FinderTabs = new QTabWidget(this);
  FinderTabs->setObjectName(QStringLiteral("FinderTabs"));
  FinderTabs->setUsesScrollButtons(false);

  ContentsTree = new QTreeWidget;
  ContentsTree->setObjectName(QStringLiteral("ContentsTree"));
  ContentsTree->setHeaderHidden(true);
  FinderTabs->addTab(ContentsTree, QStringLiteral("&Содержание"));

  auto* indexPage = new QWidget;
  auto* indexLayout = new QVBoxLayout(indexPage);
  auto* indexLabel = new QLabel(QStringLiteral("&Введите первые буквы слова:"), indexPage);
  IndexEdit = new QLineEdit(indexPage);
  IndexEdit->setObjectName(QStringLiteral("IndexEdit"));
  IndexEdit->setValidator(new TCp1251Validator(IndexEdit));
  indexLabel->setBuddy(IndexEdit);
  IndexList = new QListWidget(indexPage);
  IndexList->setObjectName(QStringLiteral("IndexList"));
  indexLayout->addWidget(indexLabel);
  indexLayout->addWidget(IndexEdit);
  indexLayout->addWidget(IndexList);
  FinderTabs->addTab(indexPage, QStringLiteral("&Указатель"));

  auto* searchPage = new QWidget;
  auto* searchLayout = new QVBoxLayout(searchPage);
  auto* searchLabel = new QLabel(QStringLiteral("&Слова для поиска:"), searchPage);
  auto* searchRow = new QHBoxLayout;
  SearchEdit = new QLineEdit(searchPage);
  SearchEdit->setObjectName(QStringLiteral("SearchEdit"));
  SearchEdit->setValidator(new TCp1251Validator(SearchEdit));
  searchLabel->setBuddy(SearchEdit);
  SearchBtn = new QPushButton(QStringLiteral("&Найти"), searchPage);
  SearchBtn->setObjectName(QStringLiteral("SearchBtn"));
  // Enter in SearchEdit already runs the search through returnPressed, so the button is not
  // auto-default.
  SearchBtn->setAutoDefault(false);
  searchRow->addWidget(SearchEdit);
  searchRow->addWidget(SearchBtn);
  SearchStatus = new QLabel(searchPage);
  SearchStatus->setObjectName(QStringLiteral("SearchStatus"));
  SearchList = new QListWidget(searchPage);
  SearchList->setObjectName(QStringLiteral("SearchList"));
  searchLayout->addWidget(searchLabel);
  searchLayout->addLayout(searchRow);
  searchLayout->addWidget(SearchStatus);
  searchLayout->addWidget(SearchList);
  FinderTabs->addTab(searchPage, QStringLiteral("&Поиск"));

  TopicBrowser = new QTextBrowser(this);
  TopicBrowser->setObjectName(QStringLiteral("TopicBrowser"));
  // The browser follows no link by itself; anchorClicked hands every link to OpenLink.
  TopicBrowser->setOpenLinks(false);

  splitter_ = new QSplitter(this);
  splitter_->addWidget(FinderTabs);
  splitter_->addWidget(TopicBrowser);
  // Only the browser grows when the window is resized; the finder keeps its width.
  splitter_->setStretchFactor(1, 1);
  splitter_->setSizes({300, 600});
  FinderTabs->hide();

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(splitter_);

  connect(ContentsBtn, &QPushButton::clicked, this, [this] {
    // The button toggles the finder. Hiding needs no file, while showing goes through Finder,
    // which loads the file and may open the contents page.
    if (FinderTabs->isVisible()) {
      FinderTabs->hide();
    } else {
      Finder();
    }
  });
  connect(BackBtn, &QPushButton::clicked, this, [this] {
    // The position moves before Render, so historyAt_ always names the page on screen.
    if (historyAt_ > 0) Render(history_[--historyAt_]);
    UpdateButtons();
  });
  connect(ForwardBtn, &QPushButton::clicked, this, [this] {
    if (historyAt_ + 1 < history_.size()) Render(history_[++historyAt_]);
    UpdateButtons();
  });
  connect(CloseBtn, &QPushButton::clicked, this, &QWidget::close);
  connect(TopicBrowser, &QTextBrowser::anchorClicked, this, &THelpViewer::OpenLink);
  // Topic items carry a context and open their topic. Top-level items without one (the
  // introduction item and section headings) open the contents page.
  connect(ContentsTree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
    const QVariant context = item->data(0, kContextRole);
    if (context.isValid()) {
      ShowTopicOrMessage(context.toInt());
    } else if (!item->parent()) {
      Go({ContentsPage, 0});
    }
  });
  connect(IndexEdit, &QLineEdit::textChanged, this, &THelpViewer::IndexFilter);
  // Enter in the index field opens the keyword IndexFilter has selected; with no current item
  // nothing happens.
  connect(IndexEdit, &QLineEdit::returnPressed, this,
          [this] { OpenItemTopic(IndexList->currentItem()); });
  connect(IndexList, &QListWidget::itemActivated, this, &THelpViewer::OpenItemTopic);
  connect(SearchEdit, &QLineEdit::returnPressed, this, &THelpViewer::RunSearch);
  connect(SearchBtn, &QPushButton::clicked, this, &THelpViewer::RunSearch);
  connect(SearchList, &QListWidget::itemActivated, this, &THelpViewer::OpenItemTopic);
  UpdateButtons();
}

THelpViewer::~THelpViewer() {
  if (owner_) owner_->removeEventFilter(this);
}

// The loaded file's path as text for the problem pages, decoded with Qt's file name encoding.
QString THelpViewer::FileText() const { return QFile::decodeName(loadedPath_.c_str()); }

QString THelpViewer::FileProblemPage(const QString& title, const QString& lead) const {
  return Page(title, QStringLiteral("<p>%1</p><p><tt>%2</tt></p>"
                                    "<p>Справка недоступна; программа продолжает работу. "
                                    "Восстановите файл из дистрибутива программы.</p>"
                                    "<p><a href=\"onhelp:\">Как пользоваться справкой</a></p>")
                         .arg(lead, FileText().toHtmlEscaped()));
}

// The cached result is reused only when the path matches the last load, its time is readable and
// unchanged, and that load succeeded. A missing or bad file is therefore retried on every call,
// and a good one is reloaded once its modification time changes. An empty path counts as Missing
// without calling Load. Every reload refills the finder, which also clears search results.
THelpLoad THelpViewer::EnsureLoaded() {
  const std::filesystem::path file = fileSource_ ? fileSource_() : std::filesystem::path();
  std::error_code ec;
  const auto time = std::filesystem::last_write_time(file, ec);
  if (everLoaded_ && file == loadedPath_ && !ec && time == loadedTime_ && loaded_ == THelpLoad::Ok)
    return loaded_;
  loadedPath_ = file;
  // An unreadable time is stored as the zero time point; since the check above also needs !ec,
  // such a file is reloaded on every call.
  loadedTime_ = ec ? std::filesystem::file_time_type{} : time;
  loaded_ = file.empty() ? THelpLoad::Missing : help_.Load(file);
  everLoaded_ = true;
  FillFinder();
  return loaded_;
}

// All lists are cleared first, so a failed load leaves them empty instead of showing the previous
// file.
void THelpViewer::FillFinder() {
  ContentsTree->clear();
  IndexList->clear();
  SearchList->clear();
  SearchStatus->clear();
  if (loaded_ != THelpLoad::Ok) return;
  auto* intro = new QTreeWidgetItem(ContentsTree, {QStringLiteral("Содержание справки")});
  Q_UNUSED(intro);
  for (const THelpSection& section : help_.Sections()) {
    QTreeWidgetItem* parent = nullptr;
    // Topics of an untitled section go straight to the top level; a titled section becomes a
    // parent item.
    if (!section.Title.empty())
      parent = new QTreeWidgetItem(ContentsTree, {ToScreen(section.Title)});
    for (int context : section.Contexts) {
      const THelpTopic* topic = help_.Find(context);
      // Contexts that a section names but the file lacks are skipped.
      if (!topic) continue;
      auto* item = parent ? new QTreeWidgetItem(parent, {ToScreen(topic->Title)})
                          : new QTreeWidgetItem(ContentsTree, {ToScreen(topic->Title)});
      item->setData(0, kContextRole, context);
      item->setToolTip(0, item->text(0));
    }
  }
  ContentsTree->expandAll();
  const std::vector<THelpIndexEntry> index = help_.Index();
  for (size_t i = 0; i < index.size(); ++i) {
    QString text = ToScreen(index[i].Keyword);
    // A keyword shared by several topics names the topic too.
    const bool shared = (i > 0 && index[i - 1].Keyword == index[i].Keyword) ||
                        (i + 1 < index.size() && index[i + 1].Keyword == index[i].Keyword);
    const THelpTopic* topic = help_.Find(index[i].Context);
    if (shared && topic) text += QStringLiteral(" — ") + ToScreen(topic->Title);
    auto* item = new QListWidgetItem(text, IndexList);
    item->setData(kContextRole, index[i].Context);
  }
  if (IndexList->count() > 0) IndexList->setCurrentRow(0);
}

// List rows are matched to Index() entries by position, as FillFinder adds one row per entry in
// order, and the scan for the first keyword not less than the text assumes HelpTextLess order. An
// empty field leaves the selection as it is; text that sorts after every keyword selects the last
// row.
void THelpViewer::IndexFilter(const QString& text) {
  if (text.isEmpty()) return;
  const std::string typed = FromScreen(text);
  const std::vector<THelpIndexEntry> index = help_.Index();
  // The first keyword not before the typed text, as a dictionary would turn to.
  for (size_t i = 0; i < index.size() && int(i) < IndexList->count(); ++i) {
    if (!HelpTextLess(index[i].Keyword, typed)) {
      IndexList->setCurrentRow(int(i));
      IndexList->scrollToItem(IndexList->currentItem(), QAbstractItemView::PositionAtTop);
      return;
    }
  }
  if (IndexList->count() > 0) IndexList->setCurrentRow(IndexList->count() - 1);
}

void THelpViewer::RunSearch() {
  SearchList->clear();
  // Loading here picks up a changed file before the search; on failure the status says so and the
  // list stays empty.
  if (EnsureLoaded() != THelpLoad::Ok) {
    SearchStatus->setText(QStringLiteral("Файл справки недоступен."));
    return;
  }
  // The whole field, converted to Windows-1251, goes to Search; each returned context is listed
  // under its topic's title.
  const std::vector<int> found = help_.Search(FromScreen(SearchEdit->text()));
  for (int context : found) {
    const THelpTopic* topic = help_.Find(context);
    auto* item = new QListWidgetItem(ToScreen(topic->Title), SearchList);
    item->setData(kContextRole, context);
  }
  SearchStatus->setText(found.empty() ? QStringLiteral("Ничего не найдено.")
                                      : QStringLiteral("Найдено статей: %1").arg(found.size()));
  if (!found.empty()) SearchList->setCurrentRow(0);
}

void THelpViewer::OpenItemTopic(QListWidgetItem* item) {
  if (!item) return;
  const QVariant context = item->data(kContextRole);
  if (context.isValid()) ShowTopicOrMessage(context.toInt());
}

// For topic:42 the URL path is "42" and that topic opens; a path that is not a number is ignored.
void THelpViewer::OpenLink(const QUrl& url) {
  if (url.scheme() == QLatin1String("topic")) {
    bool ok = false;
    const int context = url.path().toInt(&ok);
    if (ok) ShowTopicOrMessage(context);
  } else if (url.scheme() == QLatin1String("contents")) {
    Go({ContentsPage, 0});
  } else if (url.scheme() == QLatin1String("onhelp")) {
    Go({OnHelpPage, 0});
  }
  // Nothing else is followed: the help file cannot start programs or open files.
}

// Every request for a topic by number comes through here. A number missing from a good file gives
// the not-found page, and a missing or foreign file gives the file-problem pages; each page keeps
// the requested context.
void THelpViewer::ShowTopicOrMessage(int context) {
  switch (EnsureLoaded()) {
    case THelpLoad::Ok:
      Go({help_.Find(context) ? TopicPage : UnknownTopicPage, context});
      break;
    case THelpLoad::Missing:
      Go({MissingFilePage, context});
      break;
    case THelpLoad::NotHelpFile:
      Go({ForeignFilePage, context});
      break;
  }
}

// Going to the page that is already current only redraws it and adds no history. Otherwise the
// pages after the current one are dropped and the new page is appended: history A B C at B, going
// to D, gives A B D at D.
void THelpViewer::Go(TPage page) {
  if (historyAt_ < history_.size() && history_[historyAt_] == page) {
    Render(page);
    return;
  }
  if (!history_.empty()) history_.resize(historyAt_ + 1);
  history_.push_back(page);
  historyAt_ = history_.size() - 1;
  Render(page);
  UpdateButtons();
}

// Pages are rebuilt from kind and context each time, so going back after a reload shows the topic
// from the new file; a topic that has since vanished renders an empty page titled "Справка".
void THelpViewer::Render(const TPage& page) {
  page_ = page;
  QString html;
  QString title = QStringLiteral("Справка");
  const QString toContents = QStringLiteral("<p><a href=\"contents:\">Содержание справки</a></p>");
  switch (page.kind) {
    case NoPage:
      break;
    case TopicPage: {
      const THelpTopic* topic = help_.Find(page.context);
      if (!topic) break;
      QString body = BlocksHtml(topic->Blocks);
      QStringList links;
      // See-also references to topics absent from the file are dropped.
      for (int see : topic->See)
        if (const THelpTopic* other = help_.Find(see)) links << TopicLink(see, Html(other->Title));
      if (!links.isEmpty())
        body += QStringLiteral("<p><b>См. также:</b> ") + links.join(QStringLiteral("; ")) +
                QStringLiteral("</p>");
      html = Page(Html(topic->Title), body);
      title += QStringLiteral(": ") + ToScreen(topic->Title);
      break;
    }
    case ContentsPage: {
      QString body = BlocksHtml(help_.Introduction());
      for (const THelpSection& section : help_.Sections()) {
        // A titled section gets a heading; each section gets a list of links, and unknown contexts
        // are left out of it.
        if (!section.Title.empty()) body += "<h3>" + Html(section.Title) + "</h3>";
        body += "<ul>";
        for (int context : section.Contexts)
          if (const THelpTopic* topic = help_.Find(context))
            body += "<li>" + TopicLink(context, Html(topic->Title)) + "</li>";
        body += "</ul>";
      }
      html = Page(QStringLiteral("Содержание справки"), body);
      title += QStringLiteral(": содержание");
      break;
    }
    case OnHelpPage:
      html = OnHelpHtml();
      title += QStringLiteral(": как пользоваться справкой");
      break;
    case MissingFilePage:
      html = FileProblemPage(QStringLiteral("Файл справки не найден"),
                             QStringLiteral("Не удаётся открыть файл справки:"));
      break;
    case ForeignFilePage:
      html = FileProblemPage(QStringLiteral("Файл справки повреждён"),
                             QStringLiteral("Файл не является файлом справки программы или "
                                            "повреждён:"));
      break;
    case UnknownTopicPage:
      html = Page(QStringLiteral("Статья не найдена"),
                  QStringLiteral("<p>В файле справки нет статьи с номером %1.</p>"
                                 "<p><tt>%2</tt></p>")
                          .arg(page.context)
                          .arg(FileText().toHtmlEscaped()) +
                      toContents);
      break;
  }
  TopicBrowser->setHtml(html);
  setWindowTitle(title);
}

void THelpViewer::UpdateButtons() {
  // Back needs a page before the current one and Forward one after it; with an empty history both
  // stay off.
  BackBtn->setEnabled(historyAt_ > 0 && !history_.empty());
  ForwardBtn->setEnabled(historyAt_ + 1 < history_.size());
}

// The page is chosen and rendered before the window is brought forward.
void THelpViewer::Topic(int context) {
  ShowTopicOrMessage(context);
  ShowViewer();
}

void THelpViewer::OnHelp() {
  Go({OnHelpPage, 0});
  ShowViewer();
}

// If the file cannot be loaded, the call with context 0 shows the matching file-problem page. If
// it loads, the contents page opens only when no page or a file-problem page is shown, so a topic
// being read stays in view. Focus goes to the tree last.
void THelpViewer::Finder() {
  const THelpLoad load = EnsureLoaded();
  FinderTabs->show();
  FinderTabs->setCurrentIndex(0);
  if (load != THelpLoad::Ok) {
    ShowTopicOrMessage(0);
  } else if (page_.kind == NoPage || page_.kind == MissingFilePage ||
             page_.kind == ForeignFilePage) {
    Go({ContentsPage, 0});
  }
  ShowViewer();
  ContentsTree->setFocus();
}

// Closing only hides the viewer. Quit also detaches it from any modal owner and forgets the
// history and page; placed_ stays set, so the window keeps its last position.
void THelpViewer::Quit() {
  wanted_ = false;
  AttachTo(nullptr);
  hide();
  history_.clear();
  historyAt_ = 0;
  page_ = {};
  TopicBrowser->clear();
  UpdateButtons();
}

void THelpViewer::ShowViewer() {
  // A modal window blocks every window but its own children; while one is
  // open the viewer rides on it so that help can be read and used.
  QWidget* modal = QApplication::activeModalWidget();
  // A modal window that is the viewer itself, or lies inside it, is not an owner to ride on.
  if (modal == this || (modal && isAncestorOf(modal))) modal = nullptr;
  // Reparents only when the owner changes, including dropping a former owner once no modal window
  // is left.
  if (modal != owner_ && (modal || owner_)) AttachTo(modal);
  if (!placed_) {
    // First shown: a readable size, towards the right of the screen, so the
    // program's windows at the top left stay in sight.
    resize(900, 560);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      const QRect area = screen->availableGeometry();
      // The window sits 24 pixels in from the right edge, but never left of the screen's left
      // edge. On a 1920-wide area starting at 0, x = 1919 − 900 − 24 = 995.
      move(std::max(area.left(), area.right() - width() - 24), area.top() + 32);
    }
    placed_ = true;
  }
  // wanted_ records that the viewer should be open; eventFilter reads it to reopen after a modal
  // owner hides, and closeEvent clears it.
  wanted_ = true;
  show();
  raise();
  activateWindow();
}

// setParent hides the window, so visibility and geometry are read first and restored after.
// Geometry is restored only once placed, so an unplaced window still gets ShowViewer's first size.
// Without an owner the window is left hidden for the caller to show.
void THelpViewer::AttachTo(QWidget* owner) {
  const QRect bounds = geometry();
  const bool visible = isVisible();
  if (owner_) owner_->removeEventFilter(this);
  owner_ = owner;
  setParent(owner, Qt::Window);  // hides the window
  if (owner_) owner_->installEventFilter(this);
  if (placed_) setGeometry(bounds);
  if (visible && owner_) show();
}

// Detaching leaves the viewer hidden, so it is shown again only if wanted_ was set; a viewer the
// user had closed stays closed. The event still goes on to the base filter.
bool THelpViewer::eventFilter(QObject* watched, QEvent* event) {
  if (watched == owner_ && event->type() == QEvent::Hide) {
    // The modal window is going: the viewer stays open on its own.
    const bool keep = wanted_;
    AttachTo(nullptr);
    if (keep) show();
  }
  return QWidget::eventFilter(watched, event);
}

// Escape goes through close(), so closeEvent clears wanted_; a bare F1 inside the viewer opens the
// help on help.
void THelpViewer::keyPressEvent(QKeyEvent* event) {
  if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_F1) {
    OnHelp();
    return;
  }
  QWidget::keyPressEvent(event);
}

// Clearing wanted_ keeps a later hide of a modal owner from bringing back a viewer the user
// closed.
void THelpViewer::closeEvent(QCloseEvent* event) {
  wanted_ = false;
  QWidget::closeEvent(event);
}

}  // namespace kadrotch::ui
