#include "report/DocumentCommands.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "meritsheet/AssessmentFile.h"
#include "report/DocumentSettings.h"
#include "report/Editor.h"
#include "report/PdfConversion.h"
#include "russian/Cp1251.h"
#include "shell/AppState.h"
#include "shell/Clock.h"
#include "shell/Help.h"
#include "shell/Messages.h"
#include "shell/ScreenText.h"

namespace kadrotch {

namespace {

constexpr int kBatchHelp = 42;
constexpr int kPdfHelp = 43;

QString ScreenPath(const std::filesystem::path& path) {
  return QString::fromStdString(path.string());
}

// The assessment as the documents are made from it: the file's own texts.
TReadOutcome ReadForBatch(const std::filesystem::path& file, TAssessment& out) {
  return ReadAssessmentFile(file, out);
}

}  // namespace

TBatchResult CompileWithProgress(QWidget* parent, const std::vector<std::filesystem::path>& files,
                                 const TBatchOptions& options) {
  QProgressDialog progress(QStringLiteral("Составление документов…"), QStringLiteral("Отмена"), 0,
                           static_cast<int>(files.size()), parent);
  progress.setObjectName(QStringLiteral("BatchProgress"));
  progress.setWindowTitle(QStringLiteral("Документы по папке оценок"));
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(0);
  progress.setAutoClose(false);
  progress.setAutoReset(false);
  progress.show();
  const auto step = [&](std::size_t done, std::size_t total, const std::filesystem::path& file) {
    progress.setValue(static_cast<int>(done));
    progress.setLabelText(
        QStringLiteral("%1 из %2: %3").arg(done + 1).arg(total).arg(ScreenPath(file.filename())));
    QApplication::processEvents();
    return !progress.wasCanceled();
  };
  TBatchResult result = CompileBatch(files, options, ReadForBatch, step);
  progress.setValue(static_cast<int>(files.size()));
  return result;
}

std::string BatchSummary(const TBatchResult& result, std::size_t total) {
  std::string text = std::string("Составлено документов: "_cp) +
                     std::to_string(result.Written.size()) + " " + std::string("из "_cp) +
                     std::to_string(total) + std::string(" (в архиве документов)."_cp);
  if (!result.Unchanged.empty())
    text += std::string(" Уже были в архиве без изменений, не записаны заново: "_cp) +
            std::to_string(result.Unchanged.size()) + ".";
  if (result.Cancelled) text += std::string(" Составление прервано."_cp);
  if (!result.Failures.empty())
    text +=
        std::string(" Не удалось составить: "_cp) + std::to_string(result.Failures.size()) + ".";
  return text;
}

std::string BatchFailuresText(const TBatchResult& result) {
  std::string text;
  for (const TBatchFailure& failure : result.Failures) text += failure.Message + "\n";
  return text;
}

void ShowBatchFailures(QWidget* parent, const TBatchResult& result) {
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("BatchFailures"));
  dialog.setWindowTitle(QStringLiteral("Не удалось составить"));
  auto* layout = new QVBoxLayout(&dialog);
  auto* list = new QPlainTextEdit(ToScreen(BatchFailuresText(result)), &dialog);
  list->setObjectName(QStringLiteral("FailuresMemo"));
  list->setReadOnly(true);
  list->setLineWrapMode(QPlainTextEdit::NoWrap);
  layout->addWidget(list);
  auto* buttons = new QDialogButtonBox(&dialog);
  QPushButton* close = buttons->addButton(QStringLiteral("&Закрыть"), QDialogButtonBox::AcceptRole);
  close->setObjectName(QStringLiteral("CloseBtn"));
  QPushButton* help = buttons->addButton(QStringLiteral("&Справка"), QDialogButtonBox::HelpRole);
  help->setObjectName(QStringLiteral("HelpBtn"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(help, &QPushButton::clicked, &dialog, [] { ShowHelpTopic(kBatchHelp); });
  layout->addWidget(buttons);
  dialog.resize(640, 320);
  close->setFocus();
  dialog.exec();
}

void CompileFolderCommand(QWidget* parent) {
  const QString folder = QFileDialog::getExistingDirectory(parent, QStringLiteral("Папка оценок"),
                                                           ScreenPath(DataDir));
  if (folder.isEmpty()) return;
  const QStringList kinds = {QStringLiteral("Отзывы"), QStringLiteral("Оценочные листы"),
                             QStringLiteral("Бланки оценочных листов")};
  bool chosen = false;
  const QString kind =
      QInputDialog::getItem(parent, QStringLiteral("Документы по папке оценок"),
                            QStringLiteral("Составить:"), kinds, 0, false, &chosen);
  if (!chosen) return;

  const std::filesystem::path dir = folder.toStdString();
  const std::vector<std::filesystem::path> files =
      FilesWithExtension(dir, std::string(AssessmentFileExtension));
  if (files.empty()) {
    ShowWarning(std::string("В папке нет файлов оценок: "_cp) + PathText(dir), kBatchHelp);
    return;
  }
  TBatchOptions options;
  options.Compile.Kind = kind == kinds[0] ? TDocumentKind::Review : TDocumentKind::EvaluationSheet;
  options.Compile.Marks = kind != kinds[2];
  options.Compile.MinSIncluding = ReadMinSIncluding(EditorIniFile);
  options.Compile.Today = Today();
  options.Compile.AuthorLine = ReadAuthorLine(EditorIniFile);
  options.TemplatesDir = PatternsDir;
  options.OutputDir = ArchiveDir;
  const TBatchResult result = CompileWithProgress(parent, files, options);
  if (!result.Written.empty()) LastDocument = result.Written.back();
  const std::string summary = BatchSummary(result, files.size());
  if (result.Failures.empty()) {
    ShowWarning(summary, kBatchHelp);
    return;
  }
  ShowError(summary, kBatchHelp);
  ShowBatchFailures(parent, result);
}

void SaveLastDocumentAsPdf(QWidget* parent) {
  std::error_code ec;
  if (LastDocument.empty() || !std::filesystem::is_regular_file(LastDocument, ec)) {
    ShowWarning(
        std::string("Сначала составьте документ: сохраняется в PDF последний составленный."_cp),
        kPdfHelp);
    return;
  }
  const std::filesystem::path program = FindPdfConverter();
  if (program.empty()) {
    ShowError(PdfConverterMissingText(), kPdfHelp);
    return;
  }
  QTemporaryDir profile;
  const std::filesystem::path outDir = LastDocument.parent_path();
  QStringList args;
  for (const std::string& arg :
       PdfConversionArguments(profile.path().toStdString(), outDir, {LastDocument}))
    args << QString::fromStdString(arg);

  QProgressDialog progress(QStringLiteral("LibreOffice сохраняет документ в PDF…"),
                           QStringLiteral("Отмена"), 0, 0, parent);
  progress.setObjectName(QStringLiteral("PdfProgress"));
  progress.setWindowTitle(QStringLiteral("Сохранить как PDF"));
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(0);
  QProcess process;
  process.start(ScreenPath(program), args);
  if (!process.waitForStarted(30000)) {
    ShowError(std::string("LibreOffice не запускается: "_cp) + PathText(program), kPdfHelp);
    return;
  }
  QObject::connect(&process, &QProcess::finished, &progress, &QProgressDialog::accept);
  progress.exec();
  if (process.state() != QProcess::NotRunning) {
    // Cancelled: the half-made PDF goes with the word processor.
    process.kill();
    process.waitForFinished(5000);
    std::filesystem::remove(PdfOf(LastDocument, outDir), ec);
    return;
  }
  const std::filesystem::path pdf = PdfOf(LastDocument, outDir);
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 ||
      !std::filesystem::is_regular_file(pdf, ec)) {
    ShowError(
        std::string("LibreOffice не смог сохранить документ в PDF: "_cp) + PathText(LastDocument),
        kPdfHelp);
    return;
  }
  ShowWarning(std::string("Документ сохранён в PDF: "_cp) + PathText(pdf), kPdfHelp);
}

void AddDocumentCommands(QMenu* menu, QWidget* parent) {
  menu->addSeparator();
  QAction* batch = menu->addAction(QStringLiteral("Составить документы по &папке оценок…"));
  batch->setObjectName(QStringLiteral("CompileFolderMMenu"));
  QObject::connect(batch, &QAction::triggered, parent, [parent] { CompileFolderCommand(parent); });
  QAction* pdf = menu->addAction(QStringLiteral("Сохранить как P&DF"));
  pdf->setObjectName(QStringLiteral("SavePdfMMenu"));
  QObject::connect(pdf, &QAction::triggered, parent, [parent] { SaveLastDocumentAsPdf(parent); });
}

}  // namespace kadrotch
