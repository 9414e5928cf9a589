#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>

#include "meritsheet/AssessmentFile.h"
#include "report/DocumentArchive.h"
#include "report/DocumentCommands.h"
#include "report/PdfConversion.h"
#include "russian/Cp1251.h"
#include "shell/AppState.h"
#include "shell/ScreenText.h"
#include "support/GeneratedAssessments.h"
#include "support/TestSupport.h"
#include "support/UiWait.h"

namespace kadrotch {
namespace {

namespace fs = std::filesystem;
using test::W;

class DocumentCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    table.ShowErrors = false;
    ASSERT_TRUE(table.ReadFile(data / "DEFWQ.KDR").Ok());
    fs::create_directories(in);
    fs::create_directories(out);
    options.Compile.Kind = TDocumentKind::EvaluationSheet;
    options.Compile.Today = TDate{2026, 12, 15};
    options.TemplatesDir = data / "PATTERNS" / "KADROTCH";
    options.OutputDir = out;
  }

  std::vector<fs::path> Generate(int count) {
    std::vector<fs::path> files;
    for (int i = 0; i < count; ++i) {
      files.push_back(in / ("a" + std::to_string(100 + i) + ".ocn"));
      test::WriteBytes(files.back(), AssessmentFileText(test::GeneratedAssessment(i, table)));
    }
    return files;
  }

  const fs::path data = test::SourceDir() / "data" / "tree" / "DATA";
  test::TTempDir dir;
  const fs::path in = dir / "in";
  const fs::path out = dir / "out";
  TQualitiesTable table;
  TBatchOptions options;
  test::TFakeMessages messages;
};

TEST_F(DocumentCommandsTest, TheProgressDialogCountsTheFilesAndCancelStopsTheBatch) {
  const std::vector<fs::path> files = Generate(30);
  QStringList labels;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* progress = qobject_cast<QProgressDialog*>(w);
      if (!progress || progress->objectName() != "BatchProgress" || !progress->isVisible())
        continue;
      if (labels.isEmpty() || labels.back() != progress->labelText())
        labels << progress->labelText();
      if (progress->value() >= 5)
        if (auto* cancel = progress->findChild<QPushButton*>())
          QTest::mouseClick(cancel, Qt::LeftButton);
    }
  });
  watch.start(0);
  const TBatchResult result = CompileWithProgress(nullptr, files, options);
  watch.stop();

  EXPECT_TRUE(result.Cancelled);
  EXPECT_GE(result.Written.size(), 5u);
  EXPECT_LT(result.Written.size(), files.size());
  for (const fs::path& file : result.Written) EXPECT_TRUE(fs::is_regular_file(file)) << file;
  ASSERT_FALSE(labels.isEmpty());
  EXPECT_EQ(labels.front(), QStringLiteral("1 из 30: a100.ocn"));
  EXPECT_NE(BatchSummary(result, files.size()).find(W("Составление прервано.")), std::string::npos);

  // Not cancelled, every file becomes a document.
  fs::remove_all(out);
  fs::create_directories(out);
  const TBatchResult all = CompileWithProgress(nullptr, files, options);
  EXPECT_FALSE(all.Cancelled);
  EXPECT_EQ(all.Written.size(), files.size());
}

TEST_F(DocumentCommandsTest, TheSummaryNamesWhatWasDoneAndEveryFailure) {
  std::vector<fs::path> files = Generate(2);
  files.push_back(in / "missing.ocn");
  test::WriteBytes(in / "bad.ocn", "garbage");
  files.push_back(in / "bad.ocn");
  const TBatchResult result = CompileWithProgress(nullptr, files, options);
  ASSERT_EQ(result.Failures.size(), 2u);
  const std::string summary = BatchSummary(result, files.size());
  EXPECT_EQ(summary,
            W("Составлено документов: 2 из 4 (в архиве документов). Не удалось составить: 2."));
  const std::string failures = BatchFailuresText(result);
  EXPECT_EQ(failures, W("Нет доступа к файлу: ") + PathText(in / "missing.ocn") + "\n" +
                          result.Failures[1].Message + "\n");
  EXPECT_NE(result.Failures[1].Message.find(PathText(in / "bad.ocn")), std::string::npos);
  // Run again: the same documents are in the archive already.
  EXPECT_EQ(BatchSummary(CompileWithProgress(nullptr, files, options), files.size()),
            W("Составлено документов: 0 из 4 (в архиве документов). Уже были в архиве без "
              "изменений, не записаны заново: 2. Не удалось составить: 2."));

  // The window lists them all, whatever their number, and closes on Enter.
  QString shown;
  EXPECT_TRUE(test::WithModal(
      "BatchFailures", [&] { ShowBatchFailures(nullptr, result); },
      [&](QWidget* dialog) {
        shown = dialog->findChild<QPlainTextEdit*>("FailuresMemo")->toPlainText();
        QTest::keyClick(dialog, Qt::Key_Return);
      }));
  EXPECT_EQ(shown, ToScreen(failures));
}

TEST_F(DocumentCommandsTest, PdfOfTheLastDocumentOrWhatToDoFirst) {
  const fs::path savedLast = LastDocument;
  const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";

  LastDocument.clear();
  SaveLastDocumentAsPdf(nullptr);
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].helpContext, 43);
  EXPECT_EQ(messages.boxes[0].text.rfind(W("Сначала составьте документ")), 0u);

  const TBatchResult one = CompileWithProgress(nullptr, Generate(1), options);
  ASSERT_EQ(one.Written.size(), 1u);
  LastDocument = one.Written[0];
  const fs::path pdf = PdfOf(LastDocument, out);

  // Without the word processor: how to install it, and no PDF.
  setenv("PATH", (dir / "empty").c_str(), 1);
  messages.boxes.clear();
  SaveLastDocumentAsPdf(nullptr);
  setenv("PATH", savedPath.c_str(), 1);
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].kind, TBoxKind::Error);
  EXPECT_EQ(messages.boxes[0].text, PdfConverterMissingText());
  EXPECT_NE(messages.boxes[0].text.find("apt-get install"), std::string::npos);
  EXPECT_FALSE(fs::exists(pdf));

  if (FindPdfConverter().empty()) {
    LastDocument = savedLast;
    GTEST_SKIP() << "LibreOffice is not installed";
  }
  messages.boxes.clear();
  SaveLastDocumentAsPdf(nullptr);
  LastDocument = savedLast;
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].text, W("Документ сохранён в PDF: ") + PathText(pdf));
  EXPECT_EQ(test::ReadBytes(pdf).substr(0, 5), "%PDF-");
}

}  // namespace
}  // namespace kadrotch
