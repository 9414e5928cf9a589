// End to end through the document kind dialog: the shipped templates and main
// table, a graded sheet, every document compiled and handed to a fake editor
// that keeps a copy, then read back by the real word processor (headless). The
// same again after the word processor has opened and saved every template, as
// a user who edits them would.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

#include "meritsheet/SheetAssessment.h"
#include "meritsheet/SheetGrades.h"
#include "report/DocumentCommands.h"
#include "report/DocumentKindDialog.h"
#include "report/Editor.h"
#include "report/Report.h"
#include "russian/Cp1251.h"
#include "shell/AppState.h"
#include "shell/Clock.h"
#include "shell/IniFile.h"
#include "support/FakeMessages.h"
#include "support/ReadBack.h"
#include "support/TestSupport.h"
#include "support/UiWait.h"

namespace kadrotch::ui {
namespace {

namespace fs = std::filesystem;
using test::U;
using test::W;

TIdent Name(const char* surname, const char* first, const char* patronymic) {
  return {W(surname), W(first), W(patronymic)};
}

TIdentFile Woman() {
  TIdentFile p;
  p.Nominative = Name("Кузнецова", "Ольга", "Викторовна");
  p.Accusative = Name("Кузнецову", "Ольгу", "Викторовну");
  p.ShortName = W("Кузнецова О.В.");
  p.ReportName = W("Кузнецову О.В.");
  p.Position = W("ведущий бухгалтер");
  p.PositionAccusative = W("ведущего бухгалтера");
  p.PersonnelNumber = "3071";
  p.DepartmentCode = "04";
  p.DepartmentName = W("Бухгалтерия");
  p.JobGroup = 1;
  p.Sex = 1;
  return p;
}

TIdentFile Man() {
  TIdentFile p;
  p.Nominative = Name("Смирнов", "Андрей", "Павлович");
  p.Accusative = Name("Смирнова", "Андрея", "Павловича");
  p.ShortName = W("Смирнов А.П.");
  p.ReportName = W("Смирнова А.П.");
  p.Position = W("главный бухгалтер");
  p.PositionAccusative = W("главного бухгалтера");
  p.PersonnelNumber = "1002";
  p.DepartmentCode = "04";
  p.DepartmentName = W("Бухгалтерия");
  p.JobGroup = 0;
  p.Sex = 0;
  return p;
}

TDateParts Parts(const char* day, const char* month, const char* year) {
  TDateParts parts;
  parts.Day = day;
  parts.Month = month;
  parts.Year = year;
  return parts;
}

class ReportLibreOffice_ : public ::testing::Test {
 protected:
  void SetUp() override {
    soffice_ = test::WordProcessor();
    if (soffice_.isEmpty()) GTEST_SKIP() << "the word processor (soffice) is not installed";
    saved_ = std::make_tuple(test::TestRun().Paths.PatternsDir, test::TestRun().Paths.ReportFile,
                             test::TestRun().Paths.EditorIniFile, test::TestRun().Paths.ArchiveDir);
    savedTable_ = test::TestRun().Table;
    fs::create_directories(dir / "REPORTS");
    fs::create_directories(dir / "copies");
    fs::copy(test::SourceDir() / "data" / "tree" / "DATA" / "PATTERNS" / "KADROTCH",
             dir / "PATTERNS");
    test::TestRun().Paths.PatternsDir = dir / "PATTERNS";
    test::TestRun().Paths.ReportFile = dir / "REPORTS" / "report.rtf";
    test::TestRun().Paths.EditorIniFile = dir / "editor.ini";
    test::TestRun().Paths.ArchiveDir = dir / "ARCHIVE";
    fs::create_directories(test::TestRun().Paths.ArchiveDir);
    // The fake editor keeps a copy of what it was given, named by the test.
    editor_.emplace(dir.path());
    WriteEditorSettings(test::TestRun().Paths.EditorIniFile, PathText(editor_->Script()), 4);
    test::TestRun().Table = TQualitiesTable();
    ASSERT_TRUE(test::TestRun()
                    .Table.ReadFile(test::SourceDir() / "data" / "tree" / "DATA" / "DEFWQ.KDR")
                    .Ok());
    particulars.PeriodStart = Parts("01", "07", "2023");
    particulars.PeriodEnd = Parts("30", "06", "2024");
    particulars.CurrentDate = Parts("05", "07", "2024");
    SetTodayForTests(TDate{2024, 7, 5});
  }
  void TearDown() override {
    if (soffice_.isEmpty()) return;
    SetTodayForTests(std::nullopt);
    std::tie(test::TestRun().Paths.PatternsDir, test::TestRun().Paths.ReportFile,
             test::TestRun().Paths.EditorIniFile, test::TestRun().Paths.ArchiveDir) = saved_;
    test::TestRun().Table = savedTable_;
  }

  // One document through the dialog, as "&Отзыв" (filled) or "&Бланк" opens it;
  // the fake editor's copy is waited for.
  void Compile(const TStringMatrix& sheet, bool review, bool filled, bool rec, bool uch,
               const std::string& copyName) {
    const fs::path copy = dir / "copies" / (copyName + ".rtf");
    editor_->CopyNextTo(copy);
    TDocumentKindForm form(sheet, particulars);
    // What the merit sheet hands it: its own assessment compiled.
    form.Compile = [this, &sheet](const std::string& name, bool marks) {
      return CompileAssessmentDocument(
          test::TestRun(),
          SheetAssessment(sheet, test::TestRun().Table, particulars.Worker.JobGroup, particulars),
          name, marks);
    };
    form.EvRadioGroup->setEnabled(filled);
    form.ReviewBtn->setEnabled(filled);
    form.show();
    form.RecCheckBox->setChecked(rec);
    form.UchCheckBox->setChecked(uch);
    form.EvItems[1]->setChecked(true);
    QTest::mouseClick(review ? form.ReviewBtn : form.EvListBtn, Qt::LeftButton);
    ASSERT_TRUE(test::WaitForFile(copy)) << copyName;
  }

  // Runs the word processor on files, writing into outDir.
  void Convert(const QString& format, const std::vector<fs::path>& files, const fs::path& outDir) {
    ASSERT_TRUE(test::ConvertWithWordProcessor(soffice_, dir / "profile", format, files, outDir));
  }

  // Compiles the eight documents and a blank form for a woman (superior a man)
  // and for a man, converts them to text and checks what the text says.
  void CompileAndCheckAll(const std::string& round) {
    struct TPerson {
      const char* tag;
      TIdentFile worker, boss;
    };
    const TPerson people[] = {{"woman", Woman(), Man()}, {"man", Man(), Woman()}};
    std::vector<fs::path> copies;
    std::map<std::string, std::string> descriptions;  // per person: expected texts (UTF-8)
    std::map<std::string, int> gradedRows;
    for (const TPerson& p : people) {
      particulars.Worker = p.worker;
      particulars.Boss = p.boss;
      TStringMatrix sheet;
      FillSheetMatrix(sheet, test::TestRun().Table, particulars.Worker.JobGroup);
      for (int r = 1; r < sheet.RowCount(); ++r) MarkGrade(sheet, 2 + (r - 1) % 4, r);
      gradedRows[p.tag] = sheet.RowCount() - 1;
      descriptions[p.tag] =
          U(GradeDescriptions(sheet, test::TestRun().Table, particulars.Worker.Sex));
      for (const std::string prefix : {"o", "lst"})
        for (int variant = 0; variant < 4; ++variant) {
          const std::string name = round + "_" + p.tag + "_" + prefix + std::to_string(variant);
          Compile(sheet, prefix == "o", true, variant & 1, variant & 2, name);
          copies.push_back(dir / "copies" / (name + ".rtf"));
        }
      const std::string blank = round + "_" + p.tag + "_blank";
      Compile(sheet, false, false, true, false, blank);
      copies.push_back(dir / "copies" / (blank + ".rtf"));
    }
    ASSERT_NO_FATAL_FAILURE(Convert("txt:Text", copies, dir / "text"));

    for (const fs::path& copy : copies) {
      SCOPED_TRACE(copy.filename().string());
      const std::string text =
          test::ReadBytes(dir / "text" / copy.filename().replace_extension(".txt"));
      const std::string name = copy.stem().string();
      const bool woman = name.find("_woman_") != std::string::npos;
      const bool review = name.find("_o") != std::string::npos;
      const bool blank = name.find("_blank") != std::string::npos;
      const TIdentFile worker = woman ? Woman() : Man();
      for (const auto& placeholder : HeaderPlaceholders)
        EXPECT_EQ(text.find(placeholder.Name), std::string::npos) << placeholder.Name;
      for (const auto& placeholder : RowPlaceholders)
        EXPECT_EQ(text.find(placeholder.Name), std::string::npos) << placeholder.Name;
      EXPECT_NE(text.find("01 июля 2023"), std::string::npos);
      EXPECT_NE(text.find("30 июня 2024"), std::string::npos);
      EXPECT_NE(text.find(U(worker.Position)), std::string::npos);
      const auto plusses = std::count(text.begin(), text.end(), '+');
      if (review) {
        EXPECT_NE(
            text.find(woman ? "на Кузнецову Ольгу Викторовну" : "на Смирнова Андрея Павловича"),
            std::string::npos);
        EXPECT_NE(text.find(U(worker.PositionAccusative)), std::string::npos);
        EXPECT_NE(text.find(woman ? "работала" : "работал "), std::string::npos);
        EXPECT_NE(text.find("выполнены не полностью"), std::string::npos);
        // Every chosen description, in the wording of the employee's sex.
        std::string rest = descriptions[woman ? "woman" : "man"];
        for (std::size_t end; (end = rest.find(". ")) != std::string::npos; rest.erase(0, end + 2))
          EXPECT_NE(text.find(rest.substr(0, end + 1)), std::string::npos) << rest.substr(0, end);
        EXPECT_EQ(plusses, 0);
      } else {
        EXPECT_NE(text.find(U(Joined(worker.Nominative))), std::string::npos);
        // One mark per graded quality and one for the duties; the template's
        // own «+» in its instructions. None in the blank form.
        EXPECT_EQ(plusses, blank ? 1 : gradedRows[woman ? "woman" : "man"] + 2);
      }
    }
  }

  static std::string Joined(const TIdent& n) {
    return n.Surname + " " + n.FirstName + " " + n.Patronymic;
  }

  test::TTempDir dir;
  test::TFakeMessages messages;
  TParticulars particulars;

 private:
  QString soffice_;
  std::optional<test::TFakeEditor> editor_;
  std::tuple<fs::path, fs::path, fs::path, fs::path> saved_;
  TQualitiesTable savedTable_;
};

TEST_F(ReportLibreOffice_, EveryDocumentReadsRightAlsoFromTemplatesSavedByTheWordProcessor) {
  ASSERT_NO_FATAL_FAILURE(CompileAndCheckAll("shipped"));

  std::vector<fs::path> templates;
  // The review's and the evaluation sheet's; the attestation papers have their own test.
  for (const auto& entry : fs::directory_iterator(dir / "PATTERNS"))
    if (!entry.path().filename().string().starts_with("att_")) templates.push_back(entry.path());
  ASSERT_EQ(templates.size(), 8u);
  ASSERT_NO_FATAL_FAILURE(Convert("rtf", templates, dir / "RESAVED"));
  test::TestRun().Paths.PatternsDir = dir / "RESAVED";
  ASSERT_NO_FATAL_FAILURE(CompileAndCheckAll("resaved"));
  EXPECT_TRUE(messages.boxes.empty());
}

}  // namespace
}  // namespace kadrotch::ui
