// Shared set-up of the table window tests: a temporary folder tree, the
// message and help fakes, a scripted file chooser, and table files written
// straight in the file format.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/AppState.h"
#include "shell/FakeHelp.h"
#include "support/FakeMessages.h"
#include "support/TestSupport.h"
#include "support/UiWait.h"
#include "tablewin/StringGrid.h"
#include "tablewin/TableWindow.h"

namespace kadrotch::test {

// The windows under test live in the ui layer.
using namespace kadrotch::ui;

// Text of a table file: quality i is "Качество i" with distinct grade texts,
// group j "Группа j"; quality i is assessed for group j when (i + j) % 3 == 0.
inline std::string TableFileText(int qualities, int groups) {
  std::string out = W("Кадромер: таблица качеств. Создан приложением \"KADROTCH.EXE\"") + "\r\n";
  out += W("-> 1. Мужчины:") + "\r\n";
  for (const char* sex : {"мужчины", "женщины"}) {
    if (std::string(sex) == "женщины") out += W("-> 2. Женщины:") + "\r\n";
    for (int i = 1; i <= qualities; ++i) {
      out += W("Качество " + std::to_string(i)) + "\r\n";
      for (int g = 1; g <= 4; ++g)
        out += W("Описание " + std::to_string(i) + " степень " + std::to_string(g) + " " + sex) +
               "\r\n";
    }
  }
  out += W("-> 3. Группы должностей:") + "\r\n";
  for (int j = 1; j <= groups; ++j) out += W("Группа " + std::to_string(j)) + "\r\n";
  out += W("-> 4. Тестируемые качества персонала по группам:") + "\r\n";
  for (int i = 0; i < qualities; ++i) {
    std::string flags;
    for (int j = 0; j < groups; ++j) flags += (i + j) % 3 == 0 ? 'Y' : 'N';
    out += flags + "\r\n";
  }
  out += W("=== КОНЕЦ ФАЙЛА ===") + "\r\n";
  return out;
}

class TableWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::TestRun().Paths.FormsIniFile = dir / "forms.ini";
    test::TestRun().Paths.TablesDir = dir.path();
    test::TestRun().Paths.MainTableFile = dir / "DEFWQ.KDR";
    test::TestRun().Table = TQualitiesTable();
    SetTableFileChooser([this](QWidget*, TTableFileDialog kind) {
      dialogs.push_back(kind);
      return chosen;
    });
  }

  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* menu = qobject_cast<QMenu*>(w)) menu->hide();
    delete form.data();
    SetTableFileChooser({});
    test::TestRun().Table.OnChange = nullptr;
  }

  // Reads a table file of the given size and opens the window on it.
  void OpenWindow(int qualities = 3, int groups = 3, QSize size = QSize(600, 400)) {
    const auto file = dir / "fixture.tbl";
    WriteBytes(file, TableFileText(qualities, groups));
    ASSERT_TRUE(test::TestRun().Table.ReadFile(file).Ok());
    form = new TQualitiesTableForm(test::TestRun());
    form->show();
    form->resize(size);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    grid = form->PersonalsStringGrid;
  }

  // The popup menu now open, or nullptr; closes it.
  QMenu* TakeOpenMenu() {
    QMenu* open = nullptr;
    for (QMenu* menu : {form->StartupPMenu, form->NewRowPMenu, form->NewColPMenu,
                        form->ChangeCellPMenu, form->LChangeCellPMenu}) {
      if (menu->isVisible()) {
        EXPECT_EQ(open, nullptr) << "two menus open";
        open = menu;
      }
    }
    if (open) open->hide();
    return open;
  }

  QAction* Action(const char* name) { return form->findChild<QAction*>(name); }

  QPoint CenterOf(int col, int row) { return grid->CellRect(col, row).center(); }

  TTempDir dir;
  TFakeMessages messages;
  TFakeHelp help;
  std::optional<std::filesystem::path> chosen;
  std::vector<TTableFileDialog> dialogs;
  QPointer<TQualitiesTableForm> form;
  TStringGrid* grid = nullptr;
};

}  // namespace kadrotch::test
