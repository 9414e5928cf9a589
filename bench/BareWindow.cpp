// The floor for timing the program's start and close: a bare main window
// with a frame for child windows and a menu bar of the same menus and items,
// built the same way, closed once the loop has nothing left to do. Time it
// against the program run with KADROTCH_CLOSE_WHEN_IDLE=1.
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

namespace {

struct TMenuShape {
  const char* caption;
  int items;     // plain items
  int subItems;  // items of its one submenu, 0 for none
};

// The program's menus: captions and the number of items in each.
constexpr TMenuShape kMenus[] = {
    {"&Файл", 9, 0},           {"&Категории персонала", 3, 2},
    {"&Оценочный лист", 6, 0}, {"&Редактировать", 1, 9},
    {"Ок&на", 4, 0},           {"&? ", 9, 0},
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setObjectName(QStringLiteral("MainForm"));
  window.setWindowTitle(QStringLiteral("Bare"));
  window.setCentralWidget(new QMdiArea(&window));
  QMenuBar* bar = window.menuBar();
  int n = 0;
  for (const TMenuShape& shape : kMenus) {
    auto* menu = new QMenu(QString::fromUtf8(shape.caption), &window);
    menu->setObjectName(QStringLiteral("Menu%1").arg(++n));
    bar->addMenu(menu);
    for (int i = 0; i < shape.items; ++i)
      menu->addAction(QStringLiteral("Item %1").arg(i))
          ->setObjectName(QStringLiteral("Item%1_%2").arg(n).arg(i));
    if (shape.subItems > 0) {
      QMenu* sub = menu->addMenu(QStringLiteral("Sub"));
      for (int i = 0; i < shape.subItems; ++i) sub->addAction(QStringLiteral("Item %1").arg(i));
    }
  }
  bar->addAction(QStringLiteral("&Документы и справки"));
  window.resize(630, 460);
  window.show();
  QTimer::singleShot(0, &window, &QWidget::close);
  return QApplication::exec();
}
