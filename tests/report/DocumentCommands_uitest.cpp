/*
 * Drives the batch and PDF commands through their Qt dialogs: CompileWithProgress with its
 * progress dialog, the batch summary and failures window, SavePdfCommand and SaveAsPdf with the
 * session converter, the folder command from the menu, and the PDF chooser's name column. The
 * fixture reads the qualities table from the source tree's data, writes generated assessments into
 * an input folder and compiles evaluation sheets into a temporary output folder. The commands run
 * modal loops, so their dialogs are driven from QTimer slots or test::WithModal(s) callbacks, and
 * message boxes are read back from the fixture's TFakeMessages. The PDF tests put
 * TFakePdfConverter on PATH and in environment variables and point the shared TestRun paths at the
 * output folder, restoring both at the end.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <chrono>
#include <cstdlib>

#include "meritsheet/AssessmentFile.h"
#include "report/DocumentArchive.h"
#include "report/DocumentCommands.h"
#include "report/PdfConversion.h"
#include "russian/Cp1251.h"
#include "shell/AppState.h"
#include "shell/ScreenText.h"
#include "support/FakeMessages.h"
#include "support/FakePdfConverter.h"
#include "support/GeneratedAssessments.h"
#include "support/TestSupport.h"
#include "support/UiWait.h"

namespace kadrotch::ui {
namespace {

namespace fs = std::filesystem;
using test::W;

class DocumentCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The table must be read before anything else, because Generate builds every assessment from
    // it.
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
      // Numbering from 100 gives a100.ocn first, the name the first progress label must show.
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
  // The slot finds the visible progress dialog named BatchProgress, records each new label and
  // clicks the dialog's button once the value reaches 5. As a result, at least five documents are
  // written, but fewer than all thirty.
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
  // An interval of 0 fires the slot on every pass of the event loop, which keeps running inside
  // the modal progress dialog.
  watch.start(0);
  const TBatchResult result = CompileWithProgress(nullptr, test::TestRun().Table, files, options);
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
  // The output is emptied so the second run writes every document again instead of finding them
  // unchanged in the archive.
  fs::create_directories(out);
  const TBatchResult all = CompileWithProgress(nullptr, test::TestRun().Table, files, options);
  EXPECT_FALSE(all.Cancelled);
  EXPECT_EQ(all.Written.size(), files.size());
}

TEST_F(DocumentCommandsTest, TheSummaryNamesWhatWasDoneAndEveryFailure) {
  std::vector<fs::path> files = Generate(2);
  // One input is missing and one is garbage, so two of the four fail while the two generated ones
  // are written.
  files.push_back(in / "missing.ocn");
  test::WriteBytes(in / "bad.ocn", "garbage");
  files.push_back(in / "bad.ocn");
  const TBatchResult result = CompileWithProgress(nullptr, test::TestRun().Table, files, options);
  ASSERT_EQ(result.Failures.size(), 2u);
  const std::string summary = BatchSummary(result, files.size());
  EXPECT_EQ(summary,
            W("Составлено документов: 2 из 4 (в архиве документов). Не удалось составить: 2."));
  const std::string failures = BatchFailuresText(result);
  // The failures text lists each message in file order, each followed by a newline. The garbage
  // file's message is taken from the result, and the check below only requires it to name the
  // file.
  EXPECT_EQ(failures, W("Нет доступа к файлу: ") + PathText(in / "missing.ocn") + "\n" +
                          result.Failures[1].Message + "\n");
  EXPECT_NE(result.Failures[1].Message.find(PathText(in / "bad.ocn")), std::string::npos);
  // Run again: the same documents are in the archive already.
  EXPECT_EQ(BatchSummary(CompileWithProgress(nullptr, test::TestRun().Table, files, options),
                         files.size()),
            W("Составлено документов: 0 из 4 (в архиве документов). Уже были в архиве без "
              "изменений, не записаны заново: 2. Не удалось составить: 2."));

  // The window lists them all, whatever their number, and closes on Enter.
  QString shown;
  // WithModal waits for the dialog named BatchFailures, reads its FailuresMemo and presses Return;
  // the memo must equal the failures text as ToScreen renders it.
  EXPECT_TRUE(test::WithModal(
      "BatchFailures", [&] { ShowBatchFailures(nullptr, result); },
      [&](QWidget* dialog) {
        shown = dialog->findChild<QPlainTextEdit*>("FailuresMemo")->toPlainText();
        QTest::keyClick(dialog, Qt::Key_Return);
      }));
  EXPECT_EQ(shown, ToScreen(failures));
}

// The session's converter on a fake word processor: any archived document
// chosen, the instance kept for the next one, a silent one ended with a
// message within its limit, a cancel that leaves nothing, and the instance
// gone with the application.
TEST_F(DocumentCommandsTest, PdfOfAnyArchivedDocumentWithOneConverterForTheSession) {
  test::TFakePdfConverter fake(dir.path());
  const fs::path tmp = dir / "tmp";
  fs::create_directories(tmp);
  // Counts the entries in the temporary folder. Each one must start with "kadrotch-pdf-", so the
  // count is the number of converter profile folders left.
  const auto profiles = [&] {
    std::size_t count = 0;
    for (const auto& entry : fs::directory_iterator(tmp)) {
      EXPECT_EQ(entry.path().filename().string().rfind("kadrotch-pdf-", 0), 0u) << entry.path();
      ++count;
    }
    return count;
  };
  struct TEnv {
    const char* name;
    std::string value;
  };
  std::vector<TEnv> saved;
  // Saves each variable's previous value, or an empty one if it was unset, so the end of the test
  // can restore them in reverse order.
  const auto set = [&](const char* name, const std::string& value) {
    saved.push_back({name, std::getenv(name) ? std::getenv(name) : ""});
    setenv(name, value.c_str(), 1);
  };
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  set("PATH", fake.Bin().string() + ":" + path);
  set("KADROTCH_PDF_CLIENT", fake.Client().string());
  set("KADROTCH_PDF_TIMEOUT", "2");
  set("FAKE_PDF_LOG", fake.Log().string());
  set("TMPDIR", tmp.string());
  const fs::path savedArchive = test::TestRun().Paths.ArchiveDir,
                 savedLast = test::TestRun().LastDocument;
  test::TestRun().Paths.ArchiveDir = out;

  const TBatchResult batch =
      CompileWithProgress(nullptr, test::TestRun().Table, Generate(3), options);
  ASSERT_EQ(batch.Written.size(), 3u);
  // The third document becomes the last one, so the chooser should open with it selected; the
  // callback then picks the first.
  test::TestRun().LastDocument = batch.Written[2];
  // An older document than the last, chosen in the archive.
  QString shownDir, selected;
  // The progress dialog comes up after the chooser and goes by itself.
  EXPECT_GE(test::WithModals(
                [] { SavePdfCommand(test::TestRun(), nullptr); },
                [&](QWidget* widget) {
                  auto* chooser = qobject_cast<QFileDialog*>(widget);
                  if (!chooser) return;
                  EXPECT_EQ(chooser->objectName(), "PdfDocumentChooser");
                  shownDir = chooser->directory().absolutePath();
                  selected = chooser->selectedFiles().value(0);
                  // Typing the file name into the chooser's edit field and invoking accept acts as
                  // a user choosing an older document.
                  chooser->findChild<QLineEdit*>("fileNameEdit")
                      ->setText(QString::fromStdString(batch.Written[0].filename().string()));
                  QMetaObject::invokeMethod(chooser, "accept");
                }),
            1);
  // The chooser opens in the archive folder with the last document selected, and the PDF goes
  // where PdfOf places it.
  EXPECT_EQ(shownDir.toStdString(), out.string());
  EXPECT_EQ(selected.toStdString(), test::TestRun().LastDocument.string());
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].text,
            W("Документ сохранён в PDF: ") + PathText(PdfOf(batch.Written[0], out)));
  EXPECT_EQ(test::ReadBytes(PdfOf(batch.Written[0], out)), "%PDF-fake");

  // The next request goes to the same instance.
  messages.boxes.clear();
  // Two documents in one request reuse the instance started for the first, so there is still one
  // start and one profile folder.
  EXPECT_TRUE(SaveAsPdf(nullptr, {batch.Written[1], batch.Written[2]}));
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].text, W("Сохранено в PDF документов: 2"));
  EXPECT_EQ(fake.Starts().size(), 1u);
  EXPECT_EQ(profiles(), 1u);

  // A conversion that never ends: the message within the limit.
  for (const fs::path& pdf : {PdfOf(batch.Written[1], out)}) fs::remove(pdf);
  // In stuck mode the converter never answers: SaveAsPdf must fail with an error box, remove the
  // partial PDF, end the child process and delete its profile.
  setenv("FAKE_PDF_MODE", "stuck", 1);
  messages.boxes.clear();
  const auto began = std::chrono::steady_clock::now();
  EXPECT_FALSE(SaveAsPdf(nullptr, {batch.Written[1]}));
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(6));
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].kind, TBoxKind::Error);
  EXPECT_EQ(messages.boxes[0].text.rfind(W("LibreOffice не ответил за 2 с")), 0u);
  EXPECT_FALSE(fs::exists(PdfOf(batch.Written[1], out)));
  EXPECT_FALSE(fake.AnyChildLives());
  EXPECT_EQ(profiles(), 0u);

  // «Отмена» once the PDF is begun: a fresh instance, then nothing left.
  messages.boxes.clear();
  QTimer watch;
  // Once the PDF file exists, the conversion has begun; the slot then clicks the cancel button of
  // the visible PdfProgress dialog.
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (!fs::exists(PdfOf(batch.Written[1], out))) return;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "PdfProgress" && w->isVisible())
        if (auto* cancel = w->findChild<QPushButton*>()) QTest::mouseClick(cancel, Qt::LeftButton);
  });
  watch.start(10);
  EXPECT_FALSE(SaveAsPdf(nullptr, {batch.Written[1]}));
  watch.stop();
  // Cleared so the next conversion succeeds.
  unsetenv("FAKE_PDF_MODE");
  EXPECT_TRUE(messages.boxes.empty());
  // Two starts, because the stuck instance was ended and cancelling needed a fresh one.
  EXPECT_EQ(fake.Starts().size(), 2u);
  EXPECT_FALSE(fs::exists(PdfOf(batch.Written[1], out)));
  EXPECT_FALSE(fake.AnyChildLives());
  EXPECT_EQ(profiles(), 0u);

  // Warm again, then the application ends: so does the instance.
  EXPECT_TRUE(SaveAsPdf(nullptr, {batch.Written[1]}));
  EXPECT_TRUE(fake.AnyChildLives());
  // Deleting the converter object found by this name under qApp must end its child process and
  // remove its profile folder.
  delete qApp->findChild<QObject*>("SessionPdfConverter");
  EXPECT_FALSE(fake.AnyChildLives());
  EXPECT_EQ(profiles(), 0u);

  // Without the word processor: how to install it.
  setenv("PATH", (dir / "empty").c_str(), 1);
  messages.boxes.clear();
  EXPECT_FALSE(SaveAsPdf(nullptr, {batch.Written[0]}));
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].kind, TBoxKind::Error);
  EXPECT_EQ(messages.boxes[0].text, PdfConverterMissingText());
  EXPECT_NE(messages.boxes[0].text.find("apt-get install"), std::string::npos);

  // TestRun is shared by the tests in this process, so its paths and the environment are put back
  // as they were.
  test::TestRun().Paths.ArchiveDir = savedArchive;
  test::TestRun().LastDocument = savedLast;
  for (auto it = saved.rbegin(); it != saved.rend(); ++it)
    if (it->value.empty())
      unsetenv(it->name);
    else
      setenv(it->name, it->value.c_str(), 1);
}

// «Составить документы по папке оценок…» with PDFs too: every document of
// the folder gets its PDF beside it in the archive.
TEST_F(DocumentCommandsTest, ABatchFromTheMenuMakesPdfsToo) {
  test::TFakePdfConverter fake(dir.path());
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (fake.Bin().string() + ":" + path).c_str(), 1);
  setenv("KADROTCH_PDF_CLIENT", fake.Client().c_str(), 1);
  setenv("FAKE_PDF_LOG", fake.Log().c_str(), 1);
  const fs::path savedArchive = test::TestRun().Paths.ArchiveDir,
                 savedPatterns = test::TestRun().Paths.PatternsDir;
  test::TestRun().Paths.ArchiveDir = out;
  test::TestRun().Paths.PatternsDir = options.TemplatesDir;
  Generate(3);
  // Answers yes to the question whether the compiled documents should also be saved as PDF.
  messages.Answer(true);
  test::WithModals([] { CompileFolderCommand(test::TestRun(), nullptr); },
                   [&](QWidget* widget) {
                     // The chooser gets the input folder; the input dialog gets the kind of
                     // document to compile.
                     if (auto* chooser = qobject_cast<QFileDialog*>(widget)) {
                       chooser->findChild<QLineEdit*>("fileNameEdit")
                           ->setText(QString::fromStdString(in.string()));
                       QMetaObject::invokeMethod(chooser, "accept");
                     } else if (auto* kind = qobject_cast<QInputDialog*>(widget)) {
                       kind->setTextValue(QStringLiteral("Отзывы"));
                       QMetaObject::invokeMethod(kind, "accept");
                     }
                   });
  // The converter is deleted before the checks so that no child process is left running when
  // AnyChildLives is checked.
  delete qApp->findChild<QObject*>("SessionPdfConverter");
  test::TestRun().Paths.ArchiveDir = savedArchive;
  test::TestRun().Paths.PatternsDir = savedPatterns;
  setenv("PATH", path.c_str(), 1);
  unsetenv("KADROTCH_PDF_CLIENT");

  std::vector<std::string> texts;
  for (const test::TRecordedBox& box : messages.boxes) texts.push_back(box.text);
  // Three boxes in order: the PDF question, the batch summary and the PDF count.
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0], W("Сохранить составленные документы также в PDF?"));
  EXPECT_EQ(texts[1], W("Составлено документов: 3 из 3 (в архиве документов)."));
  EXPECT_EQ(texts[2], W("Сохранено в PDF документов: 3"));
  std::size_t rtf = 0, pdf = 0;
  for (const auto& entry : fs::directory_iterator(out)) {
    rtf += entry.path().extension() == ".rtf";
    if (entry.path().extension() == ".pdf") {
      ++pdf;
      // Each PDF must sit beside the RTF it came from, and one converter start must serve all
      // three documents.
      EXPECT_TRUE(fs::exists(fs::path(entry.path()).replace_extension(".rtf"))) << entry.path();
      EXPECT_EQ(test::ReadBytes(entry.path()), "%PDF-fake");
    }
  }
  EXPECT_EQ(rtf, 3u);
  EXPECT_EQ(pdf, 3u);
  EXPECT_EQ(fake.Starts().size(), 1u);
  EXPECT_FALSE(fake.AnyChildLives());
}

// Six papers of one department on one day differ only in their middles:
// each name is shown whole in the chooser, so each title can be read.
TEST(PdfChooser, ShowsEachPapersTitleWhole) {
  // Six long names share the same beginning and end and differ only in the middle, so a column
  // that cut them would hide the titles.
  test::TTempDir dir;
  const char* titles[] = {"Приказ о проведении аттестации",
                          "График проведения аттестации",
                          "Протокол заседания комиссии",
                          "Приказ по итогам аттестации",
                          "Лист ознакомления",
                          "Выписка из протокола"};
  QStringList names;
  for (const char* title : titles) {
    const QString name = QStringLiteral("Административный отдел управления делами — ") +
                         QString::fromUtf8(title) + QStringLiteral(" — 2026-12-18.rtf");
    test::WriteBytes(dir / name.toStdString(), "{\\rtf1}");
    names << name;
  }
  QFileDialog chooser(nullptr, QString(), QString::fromStdString(dir.path().string()),
                      QStringLiteral("*.rtf"));
  // The non-native dialog is needed for its treeView child to exist.
  chooser.setOption(QFileDialog::DontUseNativeDialog);
  ShowDocumentNamesWhole(chooser);
  chooser.show();
  auto* view = chooser.findChild<QTreeView*>(QStringLiteral("treeView"));
  ASSERT_NE(view, nullptr);
  // The folder is listed after the dialog is shown, so the test waits until all six rows are
  // present before measuring.
  ASSERT_TRUE(test::WaitUntil([&] { return view->model()->rowCount(view->rootIndex()) == 6; },
                              "the folder listed"));
  EXPECT_TRUE(view->isVisible());
  for (int row = 0; row < 6; ++row) {
    const QModelIndex index = view->model()->index(row, 0, view->rootIndex());
    const QString name = index.data().toString();
    EXPECT_TRUE(names.contains(name)) << name.toStdString();
    // The column holds the whole text beside the icon.
    EXPECT_GE(view->columnWidth(0), view->fontMetrics().horizontalAdvance(name) + 16)
        << name.toStdString();
  }
}

}  // namespace
}  // namespace kadrotch::ui
