// The register window over a data folder with two seasons a year apart:
// filtered by department and state, ordered by a column, a person's papers
// opened from Enter; and the seasons due at start, Enter opening one.
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <memory>

#include "register/RegisterWindow.h"
#include "season/SeasonFile.h"
#include "shell/Clock.h"
#include "support/TestSupport.h"
#include "support/UiWait.h"
#include "tablewin/StringGrid.h"

namespace kadrotch::ui {
namespace {

namespace fs = std::filesystem;
using test::U;
using test::W;

// Records every open request instead of opening a window, so a test can check which file was
// chosen.
class TRecordingHost : public TRegisterHost {
 public:
  void OpenSeason(const fs::path& file) override { seasons.push_back(file); }
  void OpenAssessment(const fs::path& file) override { assessments.push_back(file); }
  std::vector<fs::path> seasons, assessments;
};

// An attested employee has every step, including the result notice, dated on the scheduled day.
TSeasonEmployee Employee(const char* surname, const char* number, const char* department,
                         TDate scheduled, bool attested) {
  TSeasonEmployee e;
  e.Person.Nominative = {W(surname), W("Иван"), W("Петрович")};
  e.Person.ReportName = W(surname);
  e.Person.PersonnelNumber = number;
  e.Person.DepartmentName = W(department);
  e.Scheduled = scheduled;
  if (attested) {
    e.Attested = e.ScheduleAcquainted = e.ReviewWritten = e.ReviewHanded = e.ReviewAcquainted =
        e.ResultAcquainted = scheduled;
    e.Decision = TDecision::Fits;
  }
  return e;
}

class RegisterWindow_ : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed today of 2027-04-01 keeps the states stable. TearDown clears it so other tests use
    // the real clock.
    SetTodayForTests(TDate{2027, 4, 1});
    TSeason y2026;
    y2026.Organisation = W("ООО «Ромашка»");
    y2026.Employees = {Employee("Борисов", "1", "Склад", {2026, 3, 10}, true),
                       Employee("Андреев", "2", "Касса", {2026, 3, 11}, true)};
    TSeason y2027 = y2026;
    y2027.Employees = {Employee("Борисов", "1", "Склад", {2027, 3, 10}, true),
                       Employee("Васильев", "3", "Касса", {2027, 4, 5}, false)};
    ASSERT_EQ(WriteSeasonFile(dir / "y2026.att", y2026), TWriteResult::Ok);
    ASSERT_EQ(WriteSeasonFile(dir / "y2027.att", y2027), TWriteResult::Ok);
    // Every year in this organisation.
    test::WriteBytes(dir / "attestation.ini", W("[Cycle]\r\nООО «Ромашка»=1\r\n"));
  }
  void TearDown() override { SetTodayForTests(std::nullopt); }

  // Row 0 is the grid header. Column 0 is cut at the first blank, keeping only the surname.
  std::vector<std::string> Surnames(const TRegisterForm& form) {
    std::vector<std::string> out;
    for (int r = 1; r < form.Grid->RowCount(); ++r)
      out.push_back(U(form.Grid->Cell(0, r)).substr(0, U(form.Grid->Cell(0, r)).find(' ')));
    return out;
  }

  test::TTempDir dir;
  std::shared_ptr<TRecordingHost> host = std::make_shared<TRecordingHost>();
};

TEST_F(RegisterWindow_, FiltersOrdersAndOpensAPersonsPapers) {
  TRegisterForm form({dir.path(), dir / "none", dir / "attestation.ini"}, host);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  // Андреев's next date, 11.03.2027, has passed, so he is overdue. Васильев's, 05.04.2027, is four
  // days away, so his state is shown as "скоро". Борисов's 2027 attestation carries him to 2028.
  EXPECT_EQ(Surnames(form), (std::vector<std::string>{"Андреев", "Борисов", "Васильев"}));
  EXPECT_EQ(U(form.Grid->Cell(int(TRegisterColumn::Last), 2)), "10.03.2027");
  EXPECT_EQ(U(form.Grid->Cell(int(TRegisterColumn::Next), 2)), "10.03.2028");
  EXPECT_EQ(U(form.Grid->Cell(int(TRegisterColumn::State), 1)), "просрочена");
  EXPECT_EQ(U(form.Grid->Cell(int(TRegisterColumn::State), 3)), "скоро");

  // By the next date, with F6 on its column; again: the reverse.
  form.Grid->SetCurrentCell(int(TRegisterColumn::Next), 1);
  QTest::keyClick(form.Grid, Qt::Key_F6);
  EXPECT_EQ(Surnames(form), (std::vector<std::string>{"Андреев", "Васильев", "Борисов"}));
  QTest::keyClick(form.Grid, Qt::Key_F6);
  EXPECT_EQ(Surnames(form), (std::vector<std::string>{"Борисов", "Васильев", "Андреев"}));

  // The department filter keeps the reversed order. Adding the overdue state leaves only Андреев.
  form.DepartmentBox->setCurrentIndex(form.DepartmentBox->findText(QString::fromUtf8("Касса")));
  EXPECT_EQ(Surnames(form), (std::vector<std::string>{"Васильев", "Андреев"}));
  form.StateBox->setCurrentIndex(1);  // просрочена
  EXPECT_EQ(Surnames(form), std::vector<std::string>{"Андреев"});
  // Resetting both filters to index 0 shows everyone again, still sorted descending, so Борисов is
  // in the first row.
  form.DepartmentBox->setCurrentIndex(0);
  form.StateBox->setCurrentIndex(0);

  // Enter on Борисов: his two seasons to choose from; the second is opened.
  form.Grid->SetCurrentCell(0, 1);
  ASSERT_EQ(Surnames(form)[0], "Борисов");
  QStringList offered;
  // keyClick does not return while the popup is open, so a zero-delay timer reads the menu from
  // inside its loop. It records the offered seasons, oldest first, and triggers the second one,
  // the 2027 season.
  QTimer::singleShot(0, [&offered] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    for (QAction* a : menu->actions()) offered << a->text();
    menu->actions().at(1)->trigger();
    menu->close();
  });
  QTest::keyClick(form.Grid, Qt::Key_Return);
  ASSERT_EQ(offered.size(), 2);
  EXPECT_TRUE(offered[0].contains("10.03.2026")) << offered[0].toStdString();
  ASSERT_EQ(host->seasons.size(), 1u);
  EXPECT_EQ(host->seasons[0], dir / "y2027.att");
}

TEST_F(RegisterWindow_, TheSeasonsDueAtStartAndEnterOpensOne) {
  // No assessments folder is needed here. On 2027-04-01 only the 2027 season has open steps, all
  // of them Васильев's.
  const TRegisterSources sources = ReadRegisterSources(dir.path(), {});
  std::vector<TDueSeason> due = DueSeasons(sources.Seasons, Today());
  ASSERT_EQ(due.size(), 1u);  // Васильев's steps in the 2027 season
  TDueSeasonsForm form(due, host);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  form.DueList->setFocus();
  ASSERT_EQ(form.DueList->count(), 1);
  EXPECT_TRUE(form.DueList->item(0)->text().contains(QString::fromUtf8("Васильев")))
      << form.DueList->item(0)->text().toStdString();
  QTest::keyClick(form.DueList, Qt::Key_Return);
  ASSERT_EQ(host->seasons.size(), 1u);
  EXPECT_EQ(host->seasons[0], dir / "y2027.att");
}

// The main menu's commands in a frame: the register opened once (again:
// the same window), the due seasons listed, Enter going to the season command.
TEST_F(RegisterWindow_, TheFramesCommandsOpenTheRegisterAndListTheDueSeasons) {
  // The commands are tested through the hooks alone. A second OpenRegister must not add a window,
  // and Enter in the due list must reach hooks.OpenSeason with the 2027 file.
  QMdiArea area;
  area.resize(900, 600);
  area.show();
  TMainFormHooks hooks;
  std::vector<fs::path> opened;
  hooks.OpenSeason = [&](QMdiArea*, const fs::path& file) { opened.push_back(file); };
  RegisterRegisterCommands(hooks, {dir.path(), dir / "none", dir / "attestation.ini"});
  // Counts the area's subwindows whose widget has the given objectName.
  auto children = [&](const char* name) {
    int n = 0;
    for (QMdiSubWindow* sub : area.subWindowList()) n += sub->widget()->objectName() == name;
    return n;
  };
  hooks.OpenRegister(&area);
  hooks.OpenRegister(&area);
  EXPECT_EQ(children("RegisterForm"), 1);
  hooks.ShowDueSeasons(&area);
  ASSERT_EQ(children("DueSeasonsForm"), 1);
  auto* due = area.findChild<TDueSeasonsForm*>();
  ASSERT_NE(due, nullptr);
  QTest::keyClick(due->DueList, Qt::Key_Return);
  EXPECT_EQ(opened, std::vector<fs::path>{dir / "y2027.att"});
  // Nothing due: no list.
  SetTodayForTests(TDate{2026, 1, 1});
  QMdiArea empty;
  hooks.ShowDueSeasons(&empty);
  EXPECT_TRUE(empty.subWindowList().isEmpty());
}

}  // namespace
}  // namespace kadrotch::ui
