// Shared set-up of the merit sheet tests: a small table whose job groups
// assess known qualities, the sheet inside a real frame, the message and help
// fakes and a recording document kind opener.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "meritsheet/MeritSheetWindow.h"
#include "shell/AppState.h"
#include "shell/FakeHelp.h"
#include "support/FakeMessages.h"
#include "support/TestSupport.h"
#include "support/UiWait.h"
#include "tablewin/StringGrid.h"

namespace kadrotch::test {

// The windows under test live in the ui layer.
using namespace kadrotch::ui;

// Assessed qualities (1-based) per group: "Группа 1" 2, 5 and 6; "Группа 2"
// all seven; "Группа 3" none.
inline const char* const kSheetFlags[] = {"NYN", "YYN", "NYN", "NYN", "YYN", "YYN", "NYN"};
inline constexpr int kSheetQualities = 7;

// Description texts: "Описание <quality> степень <grade> <sex>".
inline std::string Description(int quality, int grade, bool women = false) {
  return W("Описание " + std::to_string(quality) + " степень " + std::to_string(grade) +
           (women ? " женщины" : " мужчины"));
}

inline std::string SheetTableText() {
  std::string out = W("Кадромер: таблица качеств. Создан приложением \"KADROTCH.EXE\"") + "\r\n";
  for (bool women : {false, true}) {
    out += W(women ? "-> 2. Женщины:" : "-> 1. Мужчины:") + "\r\n";
    for (int i = 1; i <= kSheetQualities; ++i) {
      out += W("Качество " + std::to_string(i)) + "\r\n";
      for (int g = 1; g <= 4; ++g) out += Description(i, g, women) + "\r\n";
    }
  }
  out += W("-> 3. Группы должностей:") + "\r\n";
  for (int j = 1; j <= 3; ++j) out += W("Группа " + std::to_string(j)) + "\r\n";
  out += W("-> 4. Тестируемые качества персонала по группам:") + "\r\n";
  for (const char* flags : kSheetFlags) out += std::string(flags) + "\r\n";
  out += W("=== КОНЕЦ ФАЙЛА ===") + "\r\n";
  return out;
}

struct TOpened {
  bool review;
  QString caption;
};

class SheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::TestRun().Paths.FormsIniFile = dir / "forms.ini";
    test::TestRun().Table = TQualitiesTable();
    WriteBytes(dir / "sheet.tbl", SheetTableText());
    ASSERT_TRUE(test::TestRun().Table.ReadFile(dir / "sheet.tbl").Ok());
    previousOpener_ = SetDocumentKindOpener([this](QWidget*, bool review, const QString& caption) {
      opened.push_back({review, caption});
    });
    area = std::make_unique<QMdiArea>();
    area->resize(900, 600);
    area->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(area.get()));
    form = CreateMeritSheetCommand(test::TestRun(), area.get());
    ASSERT_NE(form, nullptr);
    grid = form->PropStringGrid;
  }

  void TearDown() override {
    area.reset();
    SetDocumentKindOpener(std::move(previousOpener_));
    test::TestRun().Table.OnChange = nullptr;
  }

  // What the person dialog does on OK for the employee of a group.
  void EnterEmployee(int group, int sex = 0) {
    form->Particulars().Worker.JobGroup = group;
    form->Particulars().Worker.Sex = std::uint8_t(sex);
    form->FillSheet();
    form->BossBtn->setEnabled(true);
  }
  // What the period dialog does on a valid OK.
  void ConfirmPeriod() {
    form->DateBtn->setEnabled(true);
    form->BlankBtn->setEnabled(true);
    form->ReviewBtn->setEnabled(true);
  }
  void Ready(int group = 0) {
    EnterEmployee(group);
    ConfirmPeriod();
  }

  QPoint Center(int col, int row) const { return grid->CellRect(col, row).center(); }
  void Press(Qt::MouseButton button, int col, int row) {
    QTest::mouseClick(grid->viewport(), button, {}, Center(col, row));
  }
  // The grade cells of a row, e.g. "NNYN".
  std::string Grades(int row) const {
    std::string out;
    for (int c = 2; c <= 5; ++c) out += grid->Cell(c, row);
    return out;
  }
  QWidget* Frame() const { return form->parentWidget(); }

  TTempDir dir;
  TFakeMessages messages;
  TFakeHelp help;
  std::vector<TOpened> opened;
  std::unique_ptr<QMdiArea> area;
  QPointer<TMeritSheetForm> form;
  TStringGrid* grid = nullptr;

 private:
  TDocumentKindOpener previousOpener_;
};

}  // namespace kadrotch::test
