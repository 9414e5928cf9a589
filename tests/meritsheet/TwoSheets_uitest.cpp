// Two employees at once: a man and a woman, each on a sheet of their own
// opened from the main menu, entered through the real dialogs, graded, saved
// to their own files and compiled into their own documents; closing one
// leaves the other as it was.
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include "meritsheet/AssessmentFile.h"
#include "meritsheet/SheetFixture.h"
#include "report/Editor.h"
#include "report/Report.h"
#include "russian/CyrillicText.h"
#include "shell/MainWindow.h"
#include "support/DataDialogs.h"

namespace kadrotch::ui {
namespace {

namespace fs = std::filesystem;
using test::Description;
using test::U;
using test::W;
using test::WithModal;

class TwoSheets : public testing::Test {
 protected:
  void SetUp() override {
    BuildCyrillicTables();
    fs::create_directories(dir / "DATA/PATTERNS/KADROTCH");
    InitApplicationState(test::TestRun(), dir.path());
    test::WriteBytes(dir / "sheet.tbl", test::SheetTableText());
    ASSERT_TRUE(test::TestRun().Table.ReadFile(dir / "sheet.tbl").Ok());
    // The name in the genitive, the sex ending, the chosen descriptions.
    test::WriteBytes(test::TestRun().Paths.PatternsDir / "o.rtf",
                     "{\\rtf1 GENIDENT_HERE|A_HERE|TEXT_HERE}");
    previousChooser_ = SetAssessmentFileChooser(
        [this](QWidget*, bool, const fs::path&) -> std::optional<fs::path> { return chosen; });
    SetProgramStarter([](const fs::path&, const fs::path&) { return TStartResult::Started; });
    RegisterMeritSheetCommands(test::TestRun(), hooks_);
    main_ = std::make_unique<TMainForm>(test::TestRun(), hooks_);
    ASSERT_FALSE(main_->TerminateRequested());
    main_->resize(1000, 700);
    main_->show();
    ASSERT_TRUE(test::ActivateNow(main_.get()));
    messages.boxes.clear();
  }
  void TearDown() override {
    main_.reset();
    SetProgramStarter(nullptr);
    SetAssessmentFileChooser(std::move(previousChooser_));
    test::TestRun().Table.OnChange = nullptr;
  }
  static void Settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }

  // A sheet through the menu, with its employee, a superior and a period
  // entered as a user enters them.
  TMeritSheetForm* OpenSheet(QAction* item, const test::TTypedPerson& employee) {
    main_->MeritSheetMMenuClick();
    EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
    item->trigger();
    TMeritSheetForm* sheet = ActiveMeritSheet(main_->Frame());
    if (!sheet) return nullptr;
    EXPECT_TRUE(WithModal(
        "InputNameForm", [&] { sheet->NameBtn->click(); },
        [&](QWidget* m) { test::EnterPerson(m, employee); }));
    EXPECT_TRUE(WithModal(
        "InputNameForm", [&] { sheet->BossBtn->click(); },
        [](QWidget* m) {
          test::EnterPerson(m, {"Петров", "Иван", "Ильич", "начальник отдела", 0, 0});
        }));
    EXPECT_TRUE(WithModal(
        "PeriodForm", [&] { sheet->DateBtn->click(); },
        [](QWidget* m) { test::EnterPeriod(m, "01/01/2025", "31/12/2025", "15/01/2026"); }));
    return sheet;
  }
  // One grade (column 2..5 for 1..4) on each of the three rows.
  static void Grade(TMeritSheetForm* sheet, const std::array<int, 3>& grades) {
    for (int row = 1; row <= 3; ++row)
      QTest::mouseClick(sheet->PropStringGrid->viewport(), Qt::RightButton, {},
                        sheet->PropStringGrid->CellRect(grades[size_t(row - 1)] + 1, row).center());
  }
  // The document the template gives: the texts in UTF-8.
  static std::string Document(const char* genitive, const char* ending,
                              const std::vector<std::string>& descriptions) {
    std::string text;
    for (const std::string& d : descriptions) text += d + ". ";
    return "{\\rtf1 " + EncodeRtfText(W(genitive) + "|" + W(ending) + "|" + text) + "}";
  }
  static std::string Compiled(TMeritSheetForm* sheet) {
    if (!sheet->CompileDocument("o", true)) return {};
    return test::ReadBytes(test::TestRun().LastDocument);
  }

  test::TTempDir dir;
  test::TFakeMessages messages;
  test::TFakeHelp help;
  std::optional<fs::path> chosen;
  TMainFormHooks hooks_;
  std::unique_ptr<TMainForm> main_;

 private:
  TAssessmentFileChooser previousChooser_;
};

TEST_F(TwoSheets, AManAndAWomanAreGradedSavedAndCompiledEachOnTheirOwn) {
  TMeritSheetForm* man =
      OpenSheet(main_->CreateMSheetMMenu, {"Иванов", "Пётр", "Сергеевич", "инженер", 0, 0});
  ASSERT_NE(man, nullptr);
  Grade(man, {1, 2, 3});
  // "&Составить" shows the sheet there is; "&Новый лист" makes another.
  main_->MeritSheetMMenuClick();
  EXPECT_FALSE(main_->CreateMSheetMMenu->isEnabled());
  TMeritSheetForm* woman =
      OpenSheet(main_->NewMSheetMMenu, {"Смирнова", "Ольга", "Викторовна", "бухгалтер", 0, 1});
  ASSERT_NE(woman, nullptr);
  ASSERT_NE(woman, man);
  Grade(woman, {4, 3, 2});
  EXPECT_TRUE(messages.boxes.empty());
  ASSERT_EQ(MeritSheets(main_->Frame()).size(), 2u);

  // Each keeps its own people and wording.
  EXPECT_EQ(U(man->Particulars().Worker.Nominative.Surname), "Иванов");
  EXPECT_EQ(U(woman->Particulars().Worker.Nominative.Surname), "Смирнова");
  EXPECT_EQ(U(man->GradeDescriptions()),
            U(Description(2, 1) + " " + Description(5, 2) + " " + Description(6, 3) + " "));
  EXPECT_EQ(U(woman->GradeDescriptions()),
            U(Description(2, 4, true) + " " + Description(5, 3, true) + " " +
              Description(6, 2, true) + " "));

  // Saved each to its own file.
  chosen = dir / "ivanov.ocn";
  ASSERT_TRUE(man->SaveAssessment());
  chosen = dir / "smirnova.ocn";
  ASSERT_TRUE(woman->SaveAssessment());
  TAssessment a, b;
  ASSERT_TRUE(ReadAssessmentFile(dir / "ivanov.ocn", a).Ok());
  ASSERT_TRUE(ReadAssessmentFile(dir / "smirnova.ocn", b).Ok());
  EXPECT_EQ(a, man->Assessment());
  EXPECT_EQ(b, woman->Assessment());
  EXPECT_EQ(U(a.Worker.Nominative.Surname), "Иванов");
  EXPECT_EQ(U(b.Worker.Nominative.Surname), "Смирнова");
  EXPECT_EQ(a.Qualities[2].Grade, 3);
  EXPECT_EQ(b.Qualities[2].Grade, 2);

  // Compiled each into its own document.
  EXPECT_EQ(Compiled(man), Document("Иванова Петра Сергеевича", "",
                                    {Description(2, 1), Description(5, 2), Description(6, 3)}));
  EXPECT_EQ(Compiled(woman),
            Document("Смирновой Ольги Викторовны", "а",
                     {Description(2, 4, true), Description(5, 3, true), Description(6, 2, true)}));

  // "Сохранить оценку" of the menu saves the active sheet alone.
  main_->Frame()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(man->parentWidget()));
  Grade(man, {4, 4, 4});
  const std::string womanFile = test::ReadBytes(dir / "smirnova.ocn");
  main_->FileMMenuClick();
  main_->SaveAssessmentMMenu->trigger();
  ASSERT_TRUE(ReadAssessmentFile(dir / "ivanov.ocn", a).Ok());
  EXPECT_EQ(a.Qualities[0].Grade, 4);
  EXPECT_EQ(test::ReadBytes(dir / "smirnova.ocn"), womanFile);

  // Closing the woman's sheet leaves the man's as it was.
  const TAssessment before = man->Assessment();
  woman->CloseBtn->click();
  Settle();
  ASSERT_EQ(MeritSheets(main_->Frame()), std::vector<TMeritSheetForm*>{man});
  EXPECT_EQ(man->Assessment(), before);
  EXPECT_EQ(man->FileName(), dir / "ivanov.ocn");
  EXPECT_FALSE(man->Unsaved());
  EXPECT_EQ(Compiled(man), Document("Иванова Петра Сергеевича", "",
                                    {Description(2, 4), Description(5, 4), Description(6, 4)}));
  EXPECT_TRUE(messages.boxes.empty());
}

// The season window hands one employee's assessment after another: each
// comes in a sheet of its own, a sheet in use is never replaced, and a file
// already open is shown rather than read into a second sheet.
TEST_F(TwoSheets, AssessmentsFromTheSeasonTakeTheirOwnSheetsAndAnOpenFileIsShown) {
  TMeritSheetForm* man =
      OpenSheet(main_->CreateMSheetMMenu, {"Иванов", "Пётр", "Сергеевич", "инженер", 0, 0});
  ASSERT_NE(man, nullptr);
  Grade(man, {1, 2, 3});
  chosen = dir / "ivanov.ocn";
  ASSERT_TRUE(man->SaveAssessment());
  TAssessment other = man->Assessment();
  other.Worker.Nominative.Surname = W("Сидоров");
  ASSERT_FALSE(SaveAssessmentFile(dir / "sidorov.ocn", other));
  ASSERT_FALSE(SaveAssessmentFile(dir / "third.ocn", other));
  Grade(man, {4, 4, 4});  // unsaved grades stay on the man's sheet
  const TAssessment manBefore = man->Assessment();

  hooks_.OpenAssessmentInOwnSheet(main_->Frame(), dir / "sidorov.ocn");
  Settle();
  ASSERT_EQ(MeritSheets(main_->Frame()).size(), 2u);
  TMeritSheetForm* sidorov = ActiveMeritSheet(main_->Frame());
  ASSERT_NE(sidorov, man);
  EXPECT_EQ(sidorov->FileName(), dir / "sidorov.ocn");
  EXPECT_EQ(sidorov->Assessment(), other);
  EXPECT_EQ(man->FileName(), dir / "ivanov.ocn");
  EXPECT_EQ(man->Assessment(), manBefore);
  EXPECT_TRUE(messages.boxes.empty()) << "nothing to ask: no sheet was replaced";

  // Asked again, from the season or through the open dialog: the sheet
  // that has the file is shown. The open dialog asks about the man's
  // unsaved grades first; answered "do not save", his sheet still stays.
  hooks_.OpenAssessmentInOwnSheet(main_->Frame(), dir / "ivanov.ocn");
  EXPECT_EQ(ActiveMeritSheet(main_->Frame()), man);
  chosen = dir / "sidorov.ocn";
  main_->FileMMenuClick();
  main_->OpenAssessmentMMenu->trigger();
  Settle();
  EXPECT_EQ(ActiveMeritSheet(main_->Frame()), sidorov);
  EXPECT_EQ(MeritSheets(main_->Frame()).size(), 2u);
  EXPECT_EQ(man->Assessment(), manBefore);
  EXPECT_EQ(man->FileName(), dir / "ivanov.ocn");
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].kind, TBoxKind::SaveQuestion);

  // A sheet nobody has touched yet takes the next file.
  main_->MeritSheetMMenuClick();
  main_->NewMSheetMMenu->trigger();
  TMeritSheetForm* blank = ActiveMeritSheet(main_->Frame());
  ASSERT_EQ(MeritSheets(main_->Frame()).size(), 3u);
  hooks_.OpenAssessmentInOwnSheet(main_->Frame(), dir / "third.ocn");
  Settle();
  EXPECT_EQ(MeritSheets(main_->Frame()).size(), 3u);
  EXPECT_EQ(ActiveMeritSheet(main_->Frame()), blank);
  EXPECT_EQ(blank->FileName(), dir / "third.ocn");
}

}  // namespace
}  // namespace kadrotch::ui
