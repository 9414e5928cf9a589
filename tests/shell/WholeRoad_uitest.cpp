// The whole road through the real windows: the main window on a folder tree
// of its own, with the shipped templates and main table, opens the merit sheet
// from its menu; the employee and the superior go in through the person
// dialog and the period through the period dialog; every quality is graded; a
// review and an evaluation sheet are compiled through the document kind
// dialog and opened by the real editor start in a fake editor that keeps a
// copy. The copies are checked as RTF and, where the word processor is
// installed, as the text it reads from them.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "meritsheet/MeritSheetWindow.h"
#include "report/DocumentCommands.h"
#include "report/DocumentKindDialog.h"
#include "report/Editor.h"
#include "report/PdfConversion.h"
#include "report/Report.h"
#include "russian/Cp1251.h"
#include "russian/CyrillicText.h"
#include "shell/AppState.h"
#include "shell/Clock.h"
#include "shell/FakeHelp.h"
#include "shell/MainWindow.h"
#include "shell/ScreenText.h"
#include "support/DataDialogs.h"
#include "support/FakeMessages.h"
#include "support/ReadBack.h"
#include "support/TestSupport.h"
#include "support/UiWait.h"
#include "tablewin/StringGrid.h"

namespace kadrotch::ui {
namespace {

namespace fs = std::filesystem;
using test::U;
using test::W;
using test::WithModal;

// A woman, so that the review's words follow the employee's sex.
const test::TTypedPerson kEmployee = {.surname = "Кузнецова",
                                      .name = "Ольга",
                                      .patronymic = "Викторовна",
                                      .position = "ведущий бухгалтер",
                                      .group = 1,
                                      .sex = 1,
                                      .departmentCode = "04",
                                      .personnelNumber = "3071",
                                      .department = "Бухгалтерия"};
const test::TTypedPerson kSuperior = {.surname = "Смирнов",
                                      .name = "Андрей",
                                      .patronymic = "Павлович",
                                      .position = "главный бухгалтер",
                                      .group = 0,
                                      .sex = 0,
                                      .departmentCode = "04",
                                      .personnelNumber = "1002",
                                      .department = "Бухгалтерия"};

// The grade given to row r of the sheet: 1 to 4 in turn.
int GradeOfRow(int r) { return (r - 1) % 4 + 1; }

bool HasRtfText(const std::string& rtf, const std::string& cp1251) {
  return rtf.find(EncodeRtfText(cp1251)) != std::string::npos;
}

// The sheet's buttons are pressed with click(): a modal dialog opened from
// inside a simulated mouse release would find the mouse still held by the button.
class WholeRoad : public testing::Test {
 protected:
  void SetUp() override {
    BuildCyrillicTables();
    SetTodayForTests(TDate{2024, 7, 5});
    const fs::path shipped = test::SourceDir() / "data" / "tree" / "DATA";
    fs::create_directories(dir / "DATA" / "PATTERNS");
    fs::copy(shipped / "PATTERNS" / "KADROTCH", dir / "DATA" / "PATTERNS" / "KADROTCH");
    fs::copy_file(shipped / "DEFWQ.KDR", dir / "DATA" / "DEFWQ.KDR");
    InitApplicationState(test::TestRun(), dir.path());
    ASSERT_EQ(test::TestRun().Table.FileName(), test::TestRun().Paths.MainTableFile)
        << "the shipped main table was not read";
    fs::create_directories(test::TestRun().Paths.InitDir);
    WriteEditorSettings(test::TestRun().Paths.EditorIniFile, PathText(editor.Script()),
                        DefaultMinSIncluding);
    fs::create_directories(dir / "copies");

    // What the program registers at start for the merit sheet and its documents.
    RegisterMeritSheetCommands(test::TestRun(), hooks_);
    previousOpener_ = SetDocumentKindOpener(OpenDocumentKindDialog);
    main_ = std::make_unique<TMainForm>(test::TestRun(), hooks_);
    ASSERT_FALSE(main_->TerminateRequested());
    main_->resize(900, 650);
    ASSERT_TRUE(test::ActivateNow(main_.get()));
  }
  void TearDown() override {
    main_.reset();
    SetDocumentKindOpener(std::move(previousOpener_));
    SetTodayForTests(std::nullopt);
    test::TestRun().Table.OnChange = nullptr;
  }

  std::string Boxes() const {
    std::string out;
    for (const auto& box : messages.boxes)
      out += std::to_string(box.helpContext) + " " + U(box.text) + "\n";
    return out;
  }

  // The employee, the superior and the period through their dialogs.
  void EnterPeopleAndPeriod() {
    ASSERT_TRUE(WithModal(
        "InputNameForm", [&] { sheet->NameBtn->click(); },
        [](QWidget* m) { test::EnterPerson(m, kEmployee); }));
    ASSERT_TRUE(WithModal(
        "InputNameForm", [&] { sheet->BossBtn->click(); },
        [](QWidget* m) { test::EnterPerson(m, kSuperior); }));
    ASSERT_TRUE(WithModal(
        "PeriodForm", [&] { sheet->DateBtn->click(); },
        [](QWidget* m) { test::EnterPeriod(m, "01/07/2023", "30/06/2024", "05/07/2024"); }));
    ASSERT_TRUE(messages.boxes.empty()) << Boxes();
    ASSERT_TRUE(sheet->ReviewBtn->isEnabled());
  }

  // Every quality of the employee's group graded with Enter on its cell;
  // gives the women's texts of the grades and the qualities' names.
  void GradeEveryRow(std::string& descriptions, std::vector<std::string>& qualities) {
    TStringGrid* grid = sheet->PropStringGrid;
    const int rows = grid->RowCount() - 1;
    ASSERT_EQ(rows, test::TestRun().Table.AssessedCount(kEmployee.group));
    ASSERT_GT(rows, 4);
    ASSERT_TRUE(test::GiveFocus(grid, Qt::OtherFocusReason));
    for (int r = 1; r <= rows; ++r) {
      grid->SetCurrentCell(1 + GradeOfRow(r), r);
      QTest::keyClick(grid, Qt::Key_Return);
      ASSERT_FALSE(sheet->LineEmpty(r)) << r;
      const int quality = std::stoi(grid->Cell(0, r)) - 1;
      descriptions += test::TestRun().Table.WomenGrid().Cell(GradeOfRow(r), quality) + " ";
      qualities.push_back(grid->Cell(1, r));
    }
  }

  // Opens the document kind dialog with the sheet's "&Отзыв", chooses the
  // duties and the parts, and compiles with the dialog's button; the fake
  // editor's copy lands in copies/<name>.rtf.
  fs::path Compile(const std::string& name, bool review, bool recommendations, bool participation) {
    const fs::path copy = dir / "copies" / (name + ".rtf");
    editor.CopyNextTo(copy);
    EXPECT_TRUE(WithModal(
        "AnotherForm", [&] { sheet->ReviewBtn->click(); },
        [&](QWidget* m) {
          auto* kind = qobject_cast<TDocumentKindForm*>(m);
          ASSERT_NE(kind, nullptr);
          EXPECT_EQ(kind->windowTitle().toStdString(), "Заполнить оценочный лист / отзыв");
          QTest::mouseClick(kind->EvItems[1], Qt::LeftButton);  // "выполнены не полностью"
          kind->RecCheckBox->setChecked(recommendations);
          kind->UchCheckBox->setChecked(participation);
          QTest::mouseClick(review ? kind->ReviewBtn : kind->EvListBtn, Qt::LeftButton);
        }));
    EXPECT_TRUE(test::WaitForFile(copy)) << name;
    return copy;
  }

  test::TTempDir dir;
  test::TFakeEditor editor{dir.path()};
  test::TFakeMessages messages;
  test::TFakeHelp help;
  TMainFormHooks hooks_;
  std::unique_ptr<TMainForm> main_;
  TMeritSheetForm* sheet = nullptr;

 private:
  TDocumentKindOpener previousOpener_;
};

TEST_F(WholeRoad, ReviewAndEvaluationSheetFromTheMainWindowReadBackRight) {
  // The merit sheet from the main menu.
  main_->MeritSheetMMenuClick();
  ASSERT_TRUE(main_->CreateMSheetMMenu->isEnabled());
  main_->CreateMSheetMMenu->trigger();
  sheet = ActiveMeritSheet(main_->Frame());
  ASSERT_NE(sheet, nullptr);
  ASSERT_EQ(main_->ChildForm("MeritSheetForm"), sheet);

  ASSERT_NO_FATAL_FAILURE(EnterPeopleAndPeriod());
  std::string descriptions;  // the women's texts of the grades, as the review should say them
  std::vector<std::string> qualities;
  ASSERT_NO_FATAL_FAILURE(GradeEveryRow(descriptions, qualities));
  const int rows = int(qualities.size());

  const fs::path review = Compile("review", true, true, false);
  const fs::path list = Compile("list", false, true, true);
  EXPECT_TRUE(messages.boxes.empty()) << Boxes();
  ASSERT_TRUE(fs::exists(review) && fs::exists(list));

  // The bytes: every placeholder filled, the names in the case each document wants.
  const std::string reviewRtf = test::ReadBytes(review), listRtf = test::ReadBytes(list);
  for (const std::string* rtf : {&reviewRtf, &listRtf}) {
    for (const auto& placeholder : HeaderPlaceholders)
      EXPECT_EQ(rtf->find(placeholder.Name), std::string::npos) << placeholder.Name;
    for (const auto& placeholder : RowPlaceholders)
      EXPECT_EQ(rtf->find(placeholder.Name), std::string::npos) << placeholder.Name;
    EXPECT_TRUE(HasRtfText(*rtf, W("Смирнов А.П.")));
  }
  for (const char* text : {"Кузнецову Ольгу Викторовну", "ведущего бухгалтера",
                           "выполнены не полностью", "Бухгалтерия"})
    EXPECT_TRUE(HasRtfText(reviewRtf, W(text))) << text;
  EXPECT_TRUE(HasRtfText(reviewRtf, descriptions)) << U(descriptions);
  EXPECT_TRUE(HasRtfText(listRtf, W("Кузнецова Ольга Викторовна")));
  EXPECT_TRUE(HasRtfText(listRtf, W("Смирнов Андрей Павлович")));
  for (const std::string& quality : qualities)
    EXPECT_TRUE(HasRtfText(listRtf, quality)) << U(quality);

  // The text the word processor reads.
  const QString soffice = test::WordProcessor();
  if (soffice.isEmpty()) {
    std::printf("[ note ] the word processor (soffice) is not installed: text not checked\n");
    return;
  }
  ASSERT_TRUE(test::ConvertWithWordProcessor(soffice, dir / "profile", "txt:Text", {review, list},
                                             dir / "text"));
  const std::string reviewText = test::ReadBytes(dir / "text" / "review.txt");
  const std::string listText = test::ReadBytes(dir / "text" / "list.txt");
  for (const char* text : {"на Кузнецову Ольгу Викторовну", "ведущего бухгалтера", "работала",
                           "выполнены не полностью", "01 июля 2023", "30 июня 2024"})
    EXPECT_NE(reviewText.find(text), std::string::npos) << text << "\n" << reviewText;
  std::string rest = U(descriptions);
  for (std::size_t end; (end = rest.find(". ")) != std::string::npos; rest.erase(0, end + 2))
    EXPECT_NE(reviewText.find(rest.substr(0, end + 1)), std::string::npos) << rest.substr(0, end);
  EXPECT_EQ(std::count(reviewText.begin(), reviewText.end(), '+'), 0);

  EXPECT_NE(listText.find("Кузнецова Ольга Викторовна"), std::string::npos) << listText;
  EXPECT_NE(listText.find("01 июля 2023"), std::string::npos);
  for (const std::string& quality : qualities)
    EXPECT_NE(listText.find(U(quality)), std::string::npos) << U(quality);
  // One mark per graded quality and one for the duties; the template's own
  // «+» in its instructions.
  EXPECT_EQ(std::count(listText.begin(), listText.end(), '+'), rows + 2);
}

// The clerk's work kept: graded, a review compiled, the assessment saved and
// the sheet closed; the file opened again, one grade changed and a second
// review compiled. The archive holds both reviews, each as the word processor
// reads it, and the PDF of the last holds the same text.
TEST_F(WholeRoad, AnAssessmentSavedReopenedAndRegradedKeepsBothReviewsInTheArchive) {
  main_->MeritSheetMMenuClick();
  main_->CreateMSheetMMenu->trigger();
  sheet = ActiveMeritSheet(main_->Frame());
  ASSERT_NE(sheet, nullptr);
  ASSERT_NO_FATAL_FAILURE(EnterPeopleAndPeriod());
  std::string descriptions;
  std::vector<std::string> qualities;
  ASSERT_NO_FATAL_FAILURE(GradeEveryRow(descriptions, qualities));
  const fs::path first = Compile("first", true, false, false);

  // Saved through the Файл menu, then closed without a question.
  const fs::path file = test::TestRun().Paths.AssessmentsDir / "kuznetsova.ocn";
  int dialogs = 0;
  const auto previousChooser =
      SetAssessmentFileChooser([&](QWidget*, bool, const fs::path&) -> std::optional<fs::path> {
        ++dialogs;
        return file;
      });
  main_->SaveAssessmentMMenu->trigger();
  ASSERT_TRUE(fs::exists(file));
  EXPECT_EQ(U(FromScreen(sheet->windowTitle())), "Оценочный лист: Кузнецова О.В. — kuznetsova.ocn");
  sheet->CloseBtn->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(ActiveMeritSheet(main_->Frame()), nullptr);
  EXPECT_TRUE(messages.boxes.empty()) << Boxes();

  // Opened again: every grade as it was; row 1 then graded 4 instead of 1.
  main_->OpenAssessmentMMenu->trigger();
  sheet = ActiveMeritSheet(main_->Frame());
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(dialogs, 2);
  TStringGrid* grid = sheet->PropStringGrid;
  ASSERT_EQ(grid->RowCount() - 1, int(qualities.size()));
  for (int r = 1; r < grid->RowCount(); ++r) EXPECT_EQ(grid->Cell(1 + GradeOfRow(r), r), "Y") << r;
  const int quality1 = std::stoi(grid->Cell(0, 1)) - 1;
  ASSERT_TRUE(test::GiveFocus(grid, Qt::OtherFocusReason));
  grid->SetCurrentCell(5, 1);
  QTest::keyClick(grid, Qt::Key_Return);
  EXPECT_TRUE(sheet->windowTitle().endsWith(" *"));
  const fs::path second = Compile("second", true, false, false);
  SetAssessmentFileChooser(previousChooser);
  EXPECT_TRUE(messages.boxes.empty()) << Boxes();

  // Both reviews in the archive under who, what and when; the editor was
  // given the archived copies.
  const fs::path archived1 =
      test::TestRun().Paths.ArchiveDir / "Кузнецова О.В. — Отзыв — 2024-07-05.rtf";
  const fs::path archived2 =
      test::TestRun().Paths.ArchiveDir / "Кузнецова О.В. — Отзыв — 2024-07-05 (2).rtf";
  std::vector<fs::path> archive;
  for (const auto& entry : fs::directory_iterator(test::TestRun().Paths.ArchiveDir))
    archive.push_back(entry.path());
  std::sort(archive.begin(), archive.end());
  EXPECT_EQ(archive, (std::vector<fs::path>{archived2, archived1}));
  ASSERT_TRUE(fs::exists(archived1) && fs::exists(archived2));
  EXPECT_EQ(test::ReadBytes(archived1), test::ReadBytes(first));
  EXPECT_EQ(test::ReadBytes(archived2), test::ReadBytes(second));
  EXPECT_EQ(test::TestRun().LastDocument, archived2);

  const QString soffice = test::WordProcessor();
  if (soffice.isEmpty()) {
    std::printf("[ note ] the word processor (soffice) is not installed: text not checked\n");
    return;
  }
  ASSERT_TRUE(test::ConvertWithWordProcessor(soffice, dir / "profile", "txt:Text",
                                             {archived1, archived2}, dir / "text"));
  const auto text = [&](const fs::path& archived) {
    return test::ReadBytes(dir / "text" / (archived.stem().string() + ".txt"));
  };
  const std::string text1 = text(archived1), text2 = text(archived2);
  const std::string grade1 = U(test::TestRun().Table.WomenGrid().Cell(1, quality1));
  const std::string grade4 = U(test::TestRun().Table.WomenGrid().Cell(4, quality1));
  for (const std::string* t : {&text1, &text2})
    for (const char* words : {"на Кузнецову Ольгу Викторовну", "ведущего бухгалтера",
                              "Смирнов А.П.", "выполнены не полностью"})
      EXPECT_NE(t->find(words), std::string::npos) << words << "\n" << *t;
  EXPECT_NE(text1.find(grade1), std::string::npos) << grade1 << "\n" << text1;
  EXPECT_EQ(text1.find(grade4), std::string::npos);
  EXPECT_NE(text2.find(grade4), std::string::npos) << grade4 << "\n" << text2;
  EXPECT_EQ(text2.find(grade1), std::string::npos);

  // The PDF of the last document, beside it, with the same text.
  messages.boxes.clear();
  SaveAsPdf(main_.get(), {archived2});
  const fs::path pdf = PdfOf(archived2, test::TestRun().Paths.ArchiveDir);
  ASSERT_TRUE(fs::exists(pdf)) << Boxes();
  EXPECT_EQ(test::ReadBytes(pdf).substr(0, 5), "%PDF-");
  QProcess pdftotext;
  pdftotext.start("pdftotext", {QFile::decodeName(pdf.c_str()), "-"});
  if (!pdftotext.waitForFinished(60000) || pdftotext.exitCode() != 0) {
    std::printf("[ note ] pdftotext is not installed: the PDF's text not checked\n");
    return;
  }
  const auto words = [](std::string t) {
    // Lines broken anew on the page: compare with single blanks.
    std::string out;
    for (char c : t) {
      const bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\f';
      if (!(blank && (out.empty() || out.back() == ' '))) out += blank ? ' ' : c;
    }
    return out;
  };
  const std::string pdfText = words(pdftotext.readAllStandardOutput().toStdString());
  for (const std::string& expected :
       {std::string("на Кузнецову Ольгу Викторовну"), std::string("ведущего бухгалтера"), grade4})
    EXPECT_NE(pdfText.find(words(expected)), std::string::npos) << expected << "\n" << pdfText;
  EXPECT_EQ(pdfText.find(words(grade1)), std::string::npos);
}

}  // namespace
}  // namespace kadrotch::ui
