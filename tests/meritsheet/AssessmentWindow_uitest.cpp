// The merit sheet keeps a clerk's work: grades survive the table's changes,
// an unsaved sheet asks before it goes, and the assessment file brings the
// whole sheet back.
#include <QAction>
#include <QButtonGroup>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "meritsheet/AssessmentFile.h"
#include "meritsheet/SheetFixture.h"
#include "persons/PersonDialog.h"
#include "report/DocumentCommands.h"
#include "report/Editor.h"
#include "report/Report.h"
#include "russian/Cp1251.h"
#include "shell/MainWindow.h"
#include "shell/ScreenText.h"
#include "support/DataDialogs.h"
#include "tablewin/TableWindow.h"

namespace kadrotch::ui {
namespace {

namespace fs = std::filesystem;
using test::Description;
using test::U;
using test::W;

class AssessmentWindow : public test::SheetTest {
 protected:
  // The chooser is replaced by a lambda that records each request in choices and returns chosen,
  // so an empty chosen acts as a cancelled dialog. Proposed names are checked under
  // AssessmentsDir, so it is pointed at the test's directory and created.
  void SetUp() override {
    SheetTest::SetUp();
    previousChooser_ = SetAssessmentFileChooser(
        [this](QWidget*, bool save, const fs::path& proposed) -> std::optional<fs::path> {
          choices.push_back({save, proposed});
          return chosen;
        });
    test::TestRun().Paths.AssessmentsDir = dir / "ASSESSMENTS";
    fs::create_directory(test::TestRun().Paths.AssessmentsDir);
  }
  void TearDown() override {
    // Restored before the base teardown, so no later test calls a lambda that captured this
    // fixture.
    SetAssessmentFileChooser(std::move(previousChooser_));
    SheetTest::TearDown();
  }

  // An employee of "Группа 1" (qualities 2, 5, 6) graded 1, 3 and 4.
  void Graded() {
    form->Particulars().Worker.Nominative = {W("Смирнова"), W("Ольга"), W("Викторовна")};
    form->Particulars().Worker.ShortName = W("Смирнова О.В.");
    // Rows 1 to 3 end as YNNN, NNYN and NNNY, as the expectations below show.
    Ready(0);
    Press(Qt::RightButton, 2, 1);
    Press(Qt::RightButton, 4, 2);
    Press(Qt::RightButton, 5, 3);
  }
  // "code name:grade" per row.
  std::vector<std::string> Rows() const {
    // Starts at row 1, past the grid's header row; cell 0 holds the code and cell 1 the name.
    std::vector<std::string> rows;
    for (int r = 1; r < grid->RowCount(); ++r)
      rows.push_back(U(grid->Cell(0, r) + " " + grid->Cell(1, r)) + ":" + Grades(r));
    return rows;
  }
  std::string Caption() const { return form->windowTitle().toStdString(); }
  // Grade texts are the tag plus 1 to 4, e.g. tag "u" gives "u1" to "u4", so the text a row
  // returns shows which entry it reads. Slot 0 is left as it is.
  static TManFeature Feature(const std::string& name, const std::string& tag) {
    TManFeature f;
    f.Name = W(name);
    for (int g = 1; g <= 4; ++g) f.Grades[size_t(g)] = tag + std::to_string(g);
    return f;
  }
  static void Settle() {
    // Deferred deletes are sent first, so a sheet closed by Escape is really gone and
    // form.isNull() reports it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
  // With the table window open the sheet follows table edits at once; without it, the sheet only
  // catches up when a file is opened, as the later test shows.
  TQualitiesTableForm* OpenTableWindow() {
    auto* table = new TQualitiesTableForm(test::TestRun());
    area->addSubWindow(table);
    table->show();
    return table;
  }

  struct TChoice {
    bool save;
    fs::path proposed;
  };
  // One entry per chooser call, in call order; tests count it to see whether a save asked for a
  // name.
  std::vector<TChoice> choices;
  std::optional<fs::path> chosen;

 private:
  TAssessmentFileChooser previousChooser_;
};

using TRows = std::vector<std::string>;

TEST_F(AssessmentWindow, GradesSurviveAddingRenamingAndDeletingQualitiesInTheTableWindow) {
  Graded();
  OpenTableWindow();
  ASSERT_EQ(Rows(), (TRows{"2 Качество 2:YNNN", "5 Качество 5:NNYN", "6 Качество 6:NNNY"}));

  // A quality inserted first and assessed for the group: an empty row.
  test::TestRun().Table.InsertQuality(0, Feature("Новое", "n"), Feature("Новое", "f"));
  // Index 0 is now assessed for group 0 and shows up as a row. Codes are index plus one, so 2, 5
  // and 6 become 3, 6 and 7.
  test::TestRun().Table.SetAssessed(0, 0, true);
  EXPECT_EQ(Rows(),
            (TRows{"1 Новое:NNNN", "3 Качество 2:YNNN", "6 Качество 5:NNYN", "7 Качество 6:NNNY"}));
  // Renamed: the grade stays.
  test::TestRun().Table.SetQuality(5, Feature("Усердие", "u"), Feature("Усердие", "v"));
  // Index 5 is the quality now coded 6, so its row is renamed and keeps NNYN.
  EXPECT_EQ(Rows(),
            (TRows{"1 Новое:NNNN", "3 Качество 2:YNNN", "6 Усердие:NNYN", "7 Качество 6:NNNY"}));
  // Deleted: its row goes, the others keep theirs.
  test::TestRun().Table.DeleteQuality(2);
  // Index 2 is the quality coded 3, graded YNNN; that grade goes with its row and the later codes
  // drop by one.
  EXPECT_EQ(Rows(), (TRows{"1 Новое:NNNN", "5 Усердие:NNYN", "6 Качество 6:NNNY"}));
  // The new texts are what a document gets.
  const TAssessment a = form->Assessment();
  ASSERT_EQ(a.Qualities.size(), 3u);
  // Argument 0 gives the men's wording ("u") and 1 the women's ("v"), both at the row's grade 3.
  EXPECT_EQ(a.Qualities[1].ChosenText(0), "u3");
  EXPECT_EQ(a.Qualities[1].ChosenText(1), "v3");
  EXPECT_TRUE(form->Unsaved());
  // With no file yet, the caption shows the table title, and " *" while unsaved.
  EXPECT_EQ(Caption(),
            "Оценочный лист: Смирнова О.В. — " + U(test::TestRun().Table.TableTitle()) + " *");
}

TEST_F(AssessmentWindow, EscapeOnAGradedUnsavedSheetAsksAndEachAnswerDoesWhatItSays) {
  // Nothing graded: closes without a question.
  Ready(0);
  QTest::keyClick(grid, Qt::Key_Escape);
  Settle();
  EXPECT_TRUE(form.isNull());
  EXPECT_TRUE(messages.boxes.empty());

  struct TCase {
    const char* what;
    TSaveAnswer answer;
    bool closed, saved;
  };
  // Order matters: Cancel and the cancelled file dialog leave the sheet open, Discard closes it,
  // and the last case saves and closes, leaving the only file.
  const TCase cases[] = {
      {"Отмена", TSaveAnswer::Cancel, false, false},
      {"Не сохранять", TSaveAnswer::Discard, true, false},
      {"Сохранить, file dialog cancelled", TSaveAnswer::Save, false, false},
      {"Сохранить", TSaveAnswer::Save, true, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A case that closed the sheet leaves form null, so a new sheet is made for the next one.
    if (!form) {
      form = CreateMeritSheetCommand(test::TestRun(), area.get());
      grid = form->PropStringGrid;
    }
    Graded();
    messages.boxes.clear();
    messages.AnswerSave(c.answer);
    chosen.reset();
    // chosen stays empty unless this case must write the file, so the chooser cancels.
    if (c.saved) chosen = dir / "smirnova.ocn";
    QTest::keyClick(grid, Qt::Key_Escape);
    Settle();
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].kind, TBoxKind::SaveQuestion);
    EXPECT_EQ(U(messages.boxes[0].text),
              "Оценки в оценочном листе не сохранены. Сохранить их в файле оценки?");
    EXPECT_EQ(messages.boxes[0].helpContext, 38);
    EXPECT_EQ(form.isNull(), c.closed);
    EXPECT_EQ(fs::exists(dir / "smirnova.ocn"), c.saved);
    if (!c.closed) {
      // A sheet left open keeps all three grades.
      EXPECT_EQ(Grades(1) + Grades(2) + Grades(3), "YNNNNNYNNNNY");
    }
  }
  TAssessment saved;
  // The file comes from the last case only; quality 3 is code 6 at grade 4, so its women's text is
  // Description(6, 4, true).
  ASSERT_TRUE(ReadAssessmentFile(dir / "smirnova.ocn", saved).Ok());
  ASSERT_EQ(saved.Qualities.size(), 3u);
  EXPECT_EQ(saved.Qualities[2].Grade, 4);
  EXPECT_EQ(saved.Qualities[2].WomenTexts[3], Description(6, 4, true));
  EXPECT_EQ(saved.Worker.ShortName, W("Смирнова О.В."));
}

TEST_F(AssessmentWindow, ASavedAssessmentOpensAgainWithEverythingAsItWas) {
  Graded();
  form->Particulars().Boss.ShortName = W("Петров И.И.");
  form->Particulars().PeriodStart = {"01", "02", "2026"};
  form->Particulars().Duties = {2, W("в основном")};
  chosen = dir / "smirnova.ocn";
  ASSERT_TRUE(form->SaveAssessment());
  ASSERT_EQ(choices.size(), 1u);
  EXPECT_TRUE(choices[0].save);
  // The proposal is the short name plus ".ocn" in AssessmentsDir.
  EXPECT_EQ(choices[0].proposed, test::TestRun().Paths.AssessmentsDir / "Смирнова О.В.ocn");
  EXPECT_EQ(Caption(), "Оценочный лист: Смирнова О.В. — smirnova.ocn");
  EXPECT_FALSE(form->Unsaved());
  // A change marks the caption; saving again asks for no name.
  Press(Qt::RightButton, 3, 1);
  EXPECT_EQ(Caption(), "Оценочный лист: Смирнова О.В. — smirnova.ocn *");
  ASSERT_TRUE(form->SaveAssessment());
  // The second save reuses the file name, so the chooser count stays at 1.
  EXPECT_EQ(choices.size(), 1u);
  EXPECT_EQ(Caption(), "Оценочный лист: Смирнова О.В. — smirnova.ocn");
  // Taken after the second save, so it holds the new grade the reopened sheet must show.
  const TAssessment before = form->Assessment();
  QTest::keyClick(grid, Qt::Key_Escape);
  Settle();
  ASSERT_TRUE(form.isNull());

  // A new sheet, then the file again.
  OpenAssessmentCommand(test::TestRun(), area.get(), dir / "smirnova.ocn");
  // Opening makes a new sheet, found as the area's active one.
  form = ActiveMeritSheet(area.get());
  ASSERT_FALSE(form.isNull());
  grid = form->PropStringGrid;
  EXPECT_EQ(form->Assessment(), before);
  EXPECT_EQ(Grades(1) + Grades(2) + Grades(3), "NYNNNNYNNNNY");
  EXPECT_EQ(U(form->Particulars().Boss.ShortName), "Петров И.И.");
  EXPECT_EQ(form->Particulars().PeriodStart.Month, "02");
  EXPECT_EQ(form->Particulars().Duties.Choice, 2);
  // The table's wording follows the sex read from the file.
  EXPECT_TRUE(test::TestRun().Table.Feminine == (form->Particulars().Worker.Sex == 1));
  // Opening counts as particulars already entered, so these buttons are enabled without any
  // dialog.
  for (QPushButton* b : {form->BossBtn, form->DateBtn, form->BlankBtn, form->ReviewBtn})
    EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
  EXPECT_EQ(Caption(), "Оценочный лист: Смирнова О.В. — smirnova.ocn");
  EXPECT_TRUE(messages.boxes.empty());
}

// Quality q's own descriptions under another name.
TManFeature Renamed(int q, const std::string& name, bool women) {
  TManFeature f;
  f.Name = W(name);
  // Texts are quality q's own, so only the name differs from the original.
  for (int g = 1; g <= 4; ++g) f.Grades[size_t(g)] = Description(q, g, women);
  return f;
}

TEST_F(AssessmentWindow, ARenamedAndAnAddedQualityOpenByTheRuleInTheWindowAndTheBatch) {
  Graded();
  chosen = dir / "smirnova.ocn";
  ASSERT_TRUE(form->SaveAssessment());
  // Kept to prove later that opening the file does not write to it.
  const std::string file = test::ReadBytes(dir / "smirnova.ocn");

  // After saving: quality 2 renamed with its texts, quality 5 deleted, one
  // added for the group.
  test::TestRun().Table.SetQuality(1, Renamed(2, "Аккуратность", false),
                                   Renamed(2, "Аккуратность", true));
  // Index 4 is the quality coded 5; the sheet's table had seven, so AddQuality appends at index 6,
  // which is then assessed for group 0.
  test::TestRun().Table.DeleteQuality(4);
  test::TestRun().Table.AddQuality(Feature("Новое", "n"), Feature("Новое", "f"));
  test::TestRun().Table.SetAssessed(0, 6, true);
  // The sheet did not follow (no table window): it is unsaved again.
  messages.boxes.clear();
  messages.AnswerSave(TSaveAnswer::Discard);
  OpenAssessmentCommand(test::TestRun(), area.get(), dir / "smirnova.ocn");
  // Three boxes: the question for the unsaved sheet, then one warning for the deleted quality and
  // one for the added quality.
  ASSERT_EQ(messages.boxes.size(), 3u);
  EXPECT_EQ(messages.boxes[0].kind, TBoxKind::SaveQuestion);
  // The question is dropped so the two warnings sit at 0 and 1.
  messages.boxes.erase(messages.boxes.begin());
  EXPECT_EQ(U(messages.boxes[0].text),
            "Этих качеств больше нет в таблице, их описания взяты из файла: «Качество 5»");
  EXPECT_EQ(U(messages.boxes[1].text),
            "Качества добавлены в таблицу после сохранения оценки и поставлены в лист без "
            "оценки: «Новое»");
  for (const auto& box : messages.boxes) {
    EXPECT_EQ(box.kind, TBoxKind::Warning);
    EXPECT_EQ(box.helpContext, 40);
  }
  // Table order by code: the renamed quality keeps its grade, the added one is ungraded, and the
  // deleted one comes last with no code and its grade from the file.
  const TRows rule{"2 Аккуратность:YNNN", "5 Качество 6:NNNY", "7 Новое:NNNN", " Качество 5:NNYN"};
  EXPECT_EQ(Rows(), rule);
  // A sheet just opened counts as saved even after this reconciliation.
  EXPECT_FALSE(form->Unsaved());
  EXPECT_EQ(test::ReadBytes(dir / "smirnova.ocn"), file) << "opening changes no file";

  // The table window opened afterwards adds no second row.
  OpenTableWindow();
  Settle();
  // Opening the table window afterwards must not add the new quality a second time.
  EXPECT_EQ(Rows(), rule);
  // The review waits for the added quality's grade, then goes.
  messages.boxes.clear();
  QTest::mouseClick(form->ReviewBtn, Qt::LeftButton);
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].helpContext, 19);
  // The review is refused with one box and the cursor moves to row 3, the ungraded quality.
  EXPECT_EQ(grid->Row(), 3);
  Press(Qt::RightButton, 3, 3);
  QTest::mouseClick(form->ReviewBtn, Qt::LeftButton);
  // Once row 3 is graded, the review produces one document.
  EXPECT_EQ(opened.size(), 1u);

  // A frozen row is graded like any other, from its own texts.
  Press(Qt::RightButton, 3, 4);
  form->SetStatus(3, 4);
  // Row 4 is the deleted quality; at grade 2 it shows its own texts from the file.
  EXPECT_EQ(form->EvMemo->toPlainText(), ToScreen(Description(5, 2)));
  EXPECT_EQ(form->Assessment().Qualities[3].ChosenText(1), Description(5, 2, true));

  // The batch opens the same file by the same rule.
  TBatchOptions options;
  options.Compile.Kind = TDocumentKind::EvaluationSheet;
  options.TemplatesDir = test::SourceDir() / "data" / "tree" / "DATA" / "PATTERNS" / "KADROTCH";
  options.OutputDir = dir / "out";
  fs::create_directory(options.OutputDir);
  const TBatchResult result =
      CompileWithProgress(nullptr, test::TestRun().Table, {dir / "smirnova.ocn"}, options);
  ASSERT_EQ(result.Written.size(), 1u);
  const std::string document = test::ReadBytes(result.Written[0]);
  for (const char* name : {"Аккуратность", "Качество 6", "Новое", "Качество 5"})
    EXPECT_NE(document.find(EncodeRtfText(W(name))), std::string::npos) << name;
  EXPECT_EQ(document.find(EncodeRtfText(W("Качество 2"))), std::string::npos);
}

TEST_F(AssessmentWindow, AWomansDocumentNamesHerQualitiesInTheWomensWording) {
  // Index 1 gets different men's and women's names, so the document's wording reveals which one
  // was used.
  test::TestRun().Table.SetQuality(1, Renamed(2, "Его качество", false),
                                   Renamed(2, "Её качество", true));
  EnterEmployee(0, 1);
  ConfirmPeriod();
  Press(Qt::RightButton, 2, 1);
  test::TTempDir out;
  // Four paths are saved here and restored after compiling, since they are pointed at the test's
  // folder and the source templates.
  const auto saved =
      std::make_tuple(test::TestRun().Paths.PatternsDir, test::TestRun().Paths.ReportFile,
                      test::TestRun().Paths.EditorIniFile, test::TestRun().Paths.ArchiveDir);
  test::TestRun().Paths.PatternsDir =
      test::SourceDir() / "data" / "tree" / "DATA" / "PATTERNS" / "KADROTCH";
  test::TestRun().Paths.ReportFile = out / "report.rtf";
  test::TestRun().Paths.EditorIniFile = out / "editor.ini";
  test::TestRun().Paths.ArchiveDir.clear();
  // The starter returns Started without launching anything, and is reset right after compiling.
  SetProgramStarter([](const fs::path&, const fs::path&) { return TStartResult::Started; });
  const bool compiled = form->CompileDocument("lst", true);
  SetProgramStarter(nullptr);
  std::tie(test::TestRun().Paths.PatternsDir, test::TestRun().Paths.ReportFile,
           test::TestRun().Paths.EditorIniFile, test::TestRun().Paths.ArchiveDir) = saved;
  ASSERT_TRUE(compiled);
  const std::string report = test::ReadBytes(out / "report.rtf");
  EXPECT_NE(report.find(EncodeRtfText(W("Её качество"))), std::string::npos);
  EXPECT_EQ(report.find(EncodeRtfText(W("Его качество"))), std::string::npos);
  // The sheet's own quality name is the women's one too.
  EXPECT_EQ(U(form->Assessment().Qualities[0].Name), "Её качество");
}

TEST_F(AssessmentWindow, AnotherJobGroupOrTableFileClearsGradesOnlyAfterAYes) {
  Graded();
  // The question answered no: nothing changes.
  messages.Answer(false);
  // A no leaves the grades, with exactly one question asked.
  EXPECT_FALSE(form->MayClearGrades());
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(U(messages.boxes[0].text),
            "Проставленные в оценочном листе оценки будут потеряны. Продолжать?");
  EXPECT_EQ(messages.boxes[0].helpContext, 41);

  // Another table whose first two groups swapped places: the sheet follows
  // the group by its name, and the grades go only after a yes.
  std::string other = test::SheetTableText();
  const std::string g1 = W("Группа 1"), g2 = W("Группа 2");
  // Swaps the first two group names through a placeholder: each replace changes only the first
  // match, and renaming group 1 to group 2 directly would make the next search find that renamed
  // one.
  other.replace(other.find(g1), g1.size(), "#");
  other.replace(other.find(g2), g2.size(), g1);
  other.replace(other.find("#"), 1, g2);
  test::WriteBytes(dir / "other.tbl", other);
  TQualitiesTableForm* table = OpenTableWindow();
  messages.boxes.clear();
  messages.Answer(false);
  table->ReadTableFile(dir / "other.tbl");
  EXPECT_EQ(messages.boxes.size(), 1u);
  // Answered no: the old table stays loaded and the grades stay.
  EXPECT_EQ(test::TestRun().Table.FileName(), dir / "sheet.tbl");
  EXPECT_EQ(Grades(1), "YNNN");
  messages.Answer(true);
  table->ReadTableFile(dir / "other.tbl");
  EXPECT_EQ(test::TestRun().Table.FileName(), dir / "other.tbl");
  EXPECT_EQ(form->Particulars().Worker.JobGroup, 1) << "found by its name";
  // Header row plus seven quality rows, all cleared after the yes.
  ASSERT_EQ(grid->RowCount(), 8) << "the group that assesses all seven";
  for (int r = 1; r < grid->RowCount(); ++r) EXPECT_EQ(Grades(r), "NNNN") << r;
  // The same file read again keeps the grades and asks nothing.
  Press(Qt::RightButton, 2, 1);
  messages.boxes.clear();
  // Reading the file already loaded asks nothing and keeps the new grade.
  table->ReadTableFile(dir / "other.tbl");
  EXPECT_TRUE(messages.boxes.empty());
  EXPECT_EQ(Grades(1), "YNNN");
}

TEST_F(AssessmentWindow, AHugeNameInTheFileOpensAtOnceAndTheCaptionShowsItsStart) {
  Graded();
  TAssessment a = form->Assessment();
  const std::string huge(1 << 20, '\xc0');  // "А" in Windows-1251
  // Five fields at 1 MiB each.
  for (std::string* text : {&a.Worker.ShortName, &a.Worker.Position, &a.Worker.DepartmentName,
                            &a.Boss.ShortName, &a.Duties.Text})
    *text = huge;
  test::WriteBytes(dir / "huge.ocn", AssessmentFileText(a));
  QElapsedTimer timer;
  timer.start();
  OpenAssessmentCommand(test::TestRun(), area.get(), dir / "huge.ocn");
  Settle();
  // Painted as on the screen: the frame's title bar measures the caption.
  area->grab();
  // Seconds today would be a freeze; the guard is generous.
  EXPECT_LT(timer.elapsed(), 5000);
  // The caption shows only the start of the huge short name, cut with an ellipsis.
  EXPECT_LT(form->windowTitle().size(), 200);
  EXPECT_TRUE(form->windowTitle().startsWith(QStringLiteral("Оценочный лист: АААА")));
  EXPECT_TRUE(form->windowTitle().contains(QStringLiteral("…")));

  // The employee's and the superior's dialogs show the same texts at once too.
  for (QPushButton* button : {form->NameBtn, form->BossBtn}) {
    timer.restart();
    // Queued before the click, so it runs inside the modal dialog's event loop and closes it,
    // letting click return.
    QTimer::singleShot(0, [] {
      if (QWidget* dialog = QApplication::activeModalWidget()) dialog->close();
    });
    button->click();
    EXPECT_LT(timer.elapsed(), 5000) << button->objectName().toStdString();
  }
}

// The sheet's file is its person's: another employee entered on a saved
// sheet makes a new assessment, and saving it never writes over the first.
TEST_F(AssessmentWindow, AnotherEmployeeOnASavedSheetIsSavedToANewFile) {
  Graded();
  chosen = dir / "smirnova.ocn";
  ASSERT_TRUE(form->SaveAssessment());
  const std::string first = test::ReadBytes(dir / "smirnova.ocn");

  EXPECT_TRUE(test::WithModal(
      "InputNameForm", [&] { form->NameBtn->click(); },
      [](QWidget* m) {
        // The dialog is cleared and a different person entered in its place.
        QTest::mouseClick(qobject_cast<TPersonForm*>(m)->ClearBtn, Qt::LeftButton);
        test::EnterPerson(m, {"Морозов", "Андрей", "Павлович", "инженер", 0, 0});
      }));
  // A different employee drops the file name, so the next save cannot overwrite the first file.
  EXPECT_TRUE(form->FileName().empty());
  EXPECT_EQ(Caption().find("smirnova.ocn"), std::string::npos) << Caption();

  // Ctrl+S asks for a name, offering the new person's.
  chosen = dir / "morozov.ocn";
  SaveAssessmentCommand(area.get(), false);
  // The second chooser call proposes the new person's short name.
  ASSERT_EQ(choices.size(), 2u);
  EXPECT_EQ(choices[1].proposed, test::TestRun().Paths.AssessmentsDir / "Морозов А.П.ocn");
  EXPECT_EQ(test::ReadBytes(dir / "smirnova.ocn"), first);
  TAssessment saved;
  ASSERT_TRUE(ReadAssessmentFile(dir / "morozov.ocn", saved).Ok());
  EXPECT_EQ(U(saved.Worker.Nominative.Surname), "Морозов");
  // The same person with a name retyped keeps the file.
  EXPECT_TRUE(test::WithModal(
      "InputNameForm", [&] { form->NameBtn->click(); },
      [](QWidget* m) { QTest::mouseClick(qobject_cast<TPersonForm*>(m)->OkBtn, Qt::LeftButton); }));
  EXPECT_EQ(form->FileName(), dir / "morozov.ocn");
}

// The name offered for a new assessment is the short name in readable
// letters, and never one that is taken.
TEST_F(AssessmentWindow, TheProposedFileNameIsReadableAndFree) {
  // Every SaveAssessmentAs below is cancelled, so it returns false and only the proposals are
  // recorded.
  chosen = std::nullopt;
  for (const char* name : {"Петров С.И.", "Козлов Б.А."}) {
    form->Particulars().Worker.ShortName = W(name);
    EXPECT_FALSE(form->SaveAssessmentAs());
  }
  test::WriteBytes(test::TestRun().Paths.AssessmentsDir / "Петров С.И.ocn", "taken");
  // With the name and "(2)" taken, "(3)" is proposed, and the short name's final dot is dropped
  // before the number.
  test::WriteBytes(test::TestRun().Paths.AssessmentsDir / "Петров С.И (2).ocn", "taken");
  form->Particulars().Worker.ShortName = W("Петров С.И.");
  EXPECT_FALSE(form->SaveAssessmentAs());
  // A name with nothing usable falls back to "оценка.ocn".
  form->Particulars().Worker.ShortName = W(" / ");
  EXPECT_FALSE(form->SaveAssessmentAs());
  ASSERT_EQ(choices.size(), 4u);
  EXPECT_EQ(choices[0].proposed, test::TestRun().Paths.AssessmentsDir / "Петров С.И.ocn");
  EXPECT_EQ(choices[1].proposed, test::TestRun().Paths.AssessmentsDir / "Козлов Б.А.ocn");
  EXPECT_EQ(choices[2].proposed, test::TestRun().Paths.AssessmentsDir / "Петров С.И (3).ocn");
  EXPECT_EQ(choices[3].proposed, test::TestRun().Paths.AssessmentsDir / "оценка.ocn");
  // The taken file is not written over.
  EXPECT_EQ(test::ReadBytes(test::TestRun().Paths.AssessmentsDir / "Петров С.И.ocn"), "taken");
}

// «Очистить данные» forgets the previous woman's sex, so a man typed next
// gets a man's proposals; a patronymic of the other sex is questioned
// before Ok.
TEST_F(AssessmentWindow, ClearingForgetsTheSexAndAContradictingPatronymicIsQuestioned) {
  EXPECT_TRUE(test::WithModal(
      "InputNameForm", [&] { form->NameBtn->click(); },
      [](QWidget* m) {
        test::EnterPerson(m, {"Смирнова", "Ольга", "Викторовна", "экономист", 0, 1});
      }));
  ASSERT_EQ(form->Particulars().Worker.Sex, 1);
  EXPECT_TRUE(messages.boxes.empty());

  EXPECT_TRUE(test::WithModal(
      "InputNameForm", [&] { form->NameBtn->click(); },
      [&](QWidget* m) {
        auto* dialog = qobject_cast<TPersonForm*>(m);
        QTest::mouseClick(dialog->ClearBtn, Qt::LeftButton);
        // Clearing resets the sex choice to 0.
        EXPECT_EQ(dialog->SexIndex(), 0);
        ASSERT_TRUE(test::Retype(dialog->IEdit1, QString::fromUtf8("Морозов")));
        ASSERT_TRUE(test::Retype(dialog->IEdit2, QString::fromUtf8("Андрей")));
        ASSERT_TRUE(test::Retype(dialog->IEdit3, QString::fromUtf8("Павлович")));
        // The accusative forms are filled in from the typed nominative.
        EXPECT_EQ(dialog->Edits[size_t(ptSurnameAcc)]->text(), QString::fromUtf8("Морозова"));
        EXPECT_EQ(dialog->Edits[size_t(ptFirstNameAcc)]->text(), QString::fromUtf8("Андрея"));
        EXPECT_EQ(dialog->Edits[size_t(ptPatronymicAcc)]->text(), QString::fromUtf8("Павловича"));
        for (QLineEdit* edit :
             {dialog->IEdit4, dialog->CodeEdit, dialog->TNEdit, dialog->PlaceEdit})
          ASSERT_TRUE(test::Retype(edit, QString::fromUtf8("12")));
        // A woman chosen for him: the question, and "Нет" keeps the dialog.
        QTest::mouseClick(dialog->SexButtons->button(1), Qt::LeftButton);
        // "Нет" is set before Ok, so the question keeps the dialog open.
        messages.Answer(false);
        QTest::mouseClick(dialog->OkBtn, Qt::LeftButton);
        ASSERT_EQ(messages.boxes.size(), 1u);
        EXPECT_EQ(messages.boxes[0].kind, TBoxKind::Question);
        EXPECT_EQ(U(messages.boxes[0].text),
                  "Отчество не соответствует выбранному полу. Всё равно принять данные?");
        EXPECT_TRUE(dialog->isVisible());
        QTest::mouseClick(dialog->SexButtons->button(0), Qt::LeftButton);
        // With sex 0 the patronymic fits, and Ok closes the dialog without another box.
        QTest::mouseClick(dialog->OkBtn, Qt::LeftButton);
      }));
  EXPECT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(form->Particulars().Worker.Sex, 0);
  // The proposed accusative is kept.
  EXPECT_EQ(U(form->Particulars().Worker.Accusative.Surname), "Морозова");
}

// The commission sees how the grades moved: a sheet opened on an assessment
// marks, on each row, the grade the employee's previous assessment gave.
TEST_F(AssessmentWindow, ThePreviousAssessmentsGradeIsShownOnEachRow) {
  Graded();  // 1, 3 and 4
  TParticulars& p = form->Particulars();
  p.PeriodStart = {"01", "01", "2024"};
  p.PeriodEnd = {"31", "12", "2024"};
  chosen = test::TestRun().Paths.AssessmentsDir / "2024.ocn";
  ASSERT_TRUE(form->SaveAssessmentAs());
  // The next year's, graded otherwise.
  p.PeriodStart = {"01", "01", "2025"};
  p.PeriodEnd = {"31", "12", "2025"};
  // Rows 1 and 2 are regraded to 2, so the 2025 file differs from 2024 on those rows.
  Press(Qt::RightButton, 3, 1);
  Press(Qt::RightButton, 3, 2);
  chosen = test::TestRun().Paths.AssessmentsDir / "2025.ocn";
  ASSERT_TRUE(form->SaveAssessmentAs());
  QTest::keyClick(grid, Qt::Key_Escape);
  Settle();
  ASSERT_TRUE(form.isNull());

  OpenAssessmentCommand(test::TestRun(), area.get(),
                        test::TestRun().Paths.AssessmentsDir / "2025.ocn");
  form = ActiveMeritSheet(area.get());
  ASSERT_FALSE(form.isNull());
  grid = form->PropStringGrid;
  // The search runs beside the window: no marks until it has ended.
  ASSERT_TRUE(test::WaitUntil([&] { return !form->SearchingPrevious(); }, "the previous search"));
  EXPECT_EQ(form->PreviousFile(), test::TestRun().Paths.AssessmentsDir / "2024.ocn");
  // Grades are the ones in the opened 2025 file; the 2024 grades 1, 3 and 4 appear only as
  // previous grades.
  EXPECT_EQ(Grades(1) + Grades(2) + Grades(3), "NYNNNYNNNNNY");
  EXPECT_EQ(form->PreviousGrade(1), 1);
  EXPECT_EQ(form->PreviousGrade(2), 3);
  EXPECT_EQ(form->PreviousGrade(3), 4);
  form->SetStatus(3, 2);
  // The hint for row 2 names that row's 2024 grade.
  EXPECT_NE(U(FromScreen(form->HintStaticText->text())).find("прежняя оценка: 3"),
            std::string::npos);

  // The earlier file itself has no earlier one.
  OpenAssessmentCommand(test::TestRun(), area.get(),
                        test::TestRun().Paths.AssessmentsDir / "2024.ocn");
  ASSERT_TRUE(test::WaitUntil([&] { return !form->SearchingPrevious(); }, "the previous search"));
  EXPECT_EQ(form->PreviousFile(), fs::path());
  // Without an earlier file the path is empty and the previous grade is 0.
  EXPECT_EQ(form->PreviousGrade(1), 0);
}

}  // namespace
}  // namespace kadrotch::ui
