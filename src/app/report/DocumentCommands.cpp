/*
 * Runs the folder batch and the PDF saving behind the main menu's document commands.
 * CompileFolderCommand asks for the folder, the document kind and whether PDFs are wanted, then
 * fills TBatchOptions from the run's paths and editor settings. It runs CompileWithProgress,
 * reports through BatchSummary and ShowBatchFailures, and passes the written documents to
 * SaveAsPdf. SaveAsPdf and SavePdfCommand share one converter per session through
 * SessionPdfConverter, which keeps it as a named child of the application object so that later
 * calls find it again.
 */
#include "report/DocumentCommands.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <thread>

#include "meritsheet/AssessmentFile.h"
#include "meritsheet/SheetAssessment.h"
#include "report/DocumentSettings.h"
#include "report/Editor.h"
#include "report/PdfConversion.h"
#include "report/Report.h"
#include "russian/Corrections.h"
#include "russian/Cp1251.h"
#include "shell/AppState.h"
#include "shell/Clock.h"
#include "shell/Help.h"
#include "shell/Messages.h"
#include "shell/ScreenText.h"

namespace kadrotch::ui {

namespace {

// Help topics passed with this file's messages and dialogs: kBatchHelp for the folder batch,
// kPdfHelp for PDF saving.
constexpr int kBatchHelp = 42;
constexpr int kPdfHelp = 43;

QString ScreenPath(const std::filesystem::path& path) {
  return QString::fromStdString(path.string());
}

// The converter of the session: started by the first PDF wanted, ended with
// the application (or when the word processor found on PATH changes). An
// instance on each core, the second started only for many documents.
class TSessionPdfConverter : public QObject {
 public:
  // Parented to qApp, so Qt deletes it with the application object. hardware_concurrency() reports
  // 0 when it is unknown, which also gives one instance.
  explicit TSessionPdfConverter(const std::filesystem::path& office)
      : QObject(qApp),
        converter_(office, FindPdfClient(), std::thread::hardware_concurrency() > 1 ? 2 : 1,
                   PdfLimitsFromEnvironment()) {
    setObjectName(QStringLiteral("SessionPdfConverter"));
  }
  TPdfConverter& Converter() { return converter_; }

 private:
  TPdfConverter converter_;
};

// The session's converter started in the background for this many
// documents, or nullptr when the word processor is not installed.
TPdfConverter* SessionPdfConverter(std::size_t documents = 1) {
  // Looked up on each call, so a change in the word processor found between calls is noticed here.
  const std::filesystem::path office = FindPdfConverter();
  auto* session = qApp->findChild<TSessionPdfConverter*>(QStringLiteral("SessionPdfConverter"),
                                                         Qt::FindDirectChildrenOnly);
  // A converter built for another word processor path is deleted. This also happens when none is
  // found now, before the empty check returns nullptr.
  if (session && session->Converter().Office() != office) {
    delete session;
    session = nullptr;
  }
  if (office.empty()) return nullptr;
  // Created once and kept until the application ends or the path changes. StartFor is then told
  // how many documents are coming, for example files.size() from CompileFolderCommand.
  if (!session) session = new TSessionPdfConverter(office);
  session->Converter().StartFor(documents);
  return &session->Converter();
}

}  // namespace

TBatchResult CompileWithProgress(QWidget* parent, const TQualitiesTable& table,
                                 const std::vector<std::filesystem::path>& files,
                                 const TBatchOptions& options) {
  QProgressDialog progress(QStringLiteral("Составление документов…"), QStringLiteral("Отмена"), 0,
                           static_cast<int>(files.size()), parent);
  progress.setObjectName(QStringLiteral("BatchProgress"));
  progress.setWindowTitle(QStringLiteral("Документы по папке оценок"));
  // WindowModal blocks the parent window while the batch runs. A minimum duration of 0 shows the
  // dialog at once, without Qt's usual delay.
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(0);
  // With autoClose and autoReset off, reaching the maximum neither hides nor resets the dialog; it
  // closes when this stack object is destroyed on return.
  progress.setAutoClose(false);
  progress.setAutoReset(false);
  progress.show();
  // Called by CompileBatch before each file. The bar shows the finished count, and the label
  // numbers the file starting, so done 0 of 5 shows "1 из 5: name". processEvents lets a click on
  // Отмена arrive, and returning false asks the batch to stop.
  const auto step = [&](std::size_t done, std::size_t total, const std::filesystem::path& file) {
    progress.setValue(static_cast<int>(done));
    progress.setLabelText(
        QStringLiteral("%1 из %2: %3").arg(done + 1).arg(total).arg(ScreenPath(file.filename())));
    QApplication::processEvents();
    return !progress.wasCanceled();
  };
  // Each file as the window opens it against the table.
  TBatchResult result = CompileBatch(files, options, TableMatchingReader(table), step);
  progress.setValue(static_cast<int>(files.size()));
  return result;
}

// Parts are added only when they apply. For example, 3 written of 5 with 1 unchanged and 1 failed
// gives the written count, then the unchanged sentence, then the failure count; a cancel puts its
// sentence between the last two.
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
  // The layout, text box and buttons are parented to the dialog, so they are freed with it when
  // this function returns.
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
  // The help button has HelpRole, so a click opens the topic without accepting or closing the
  // dialog.
  QObject::connect(help, &QPushButton::clicked, &dialog, [] { ShowHelpTopic(kBatchHelp); });
  layout->addWidget(buttons);
  dialog.resize(640, 320);
  close->setFocus();
  dialog.exec();
}

void CompileFolderCommand(TRunState& run, QWidget* parent) {
  const TAppPaths& paths = run.Paths;
  // Starts in the data folder. An empty result means the chooser was cancelled.
  const QString folder = QFileDialog::getExistingDirectory(parent, QStringLiteral("Папка оценок"),
                                                           ScreenPath(paths.DataDir));
  if (folder.isEmpty()) return;
  const QStringList kinds = {QStringLiteral("Отзывы"), QStringLiteral("Оценочные листы"),
                             QStringLiteral("Бланки оценочных листов")};
  bool chosen = false;
  // The list is not editable, so kind is always one of kinds; chosen turns false on cancel.
  const QString kind =
      QInputDialog::getItem(parent, QStringLiteral("Документы по папке оценок"),
                            QStringLiteral("Составить:"), kinds, 0, false, &chosen);
  if (!chosen) return;
  const bool pdf =
      AskQuestion(std::string("Сохранить составленные документы также в PDF?"_cp), kPdfHelp);
  // The converter starts while the documents are compiled.
  if (pdf) SessionPdfConverter();

  const std::filesystem::path dir = folder.toStdString();
  // Only files with the assessment extension are taken. An empty list ends the command with a
  // warning, before any compiling or PDF.
  const std::vector<std::filesystem::path> files =
      FilesWithExtension(dir, std::string(AssessmentFileExtension));
  if (files.empty()) {
    ShowWarning(std::string("В папке нет файлов оценок: "_cp) + PathText(dir), kBatchHelp);
    return;
  }
  // Told the real count, for example 12 files, so the converter can start its second instance for
  // many documents.
  if (pdf) SessionPdfConverter(files.size());
  TBatchOptions options;
  // The first choice gives reviews and the other two give evaluation sheets; only the blanks, the
  // third choice, drop the marks.
  options.Compile.Kind = kind == kinds[0] ? TDocumentKind::Review : TDocumentKind::EvaluationSheet;
  options.Compile.Marks = kind != kinds[2];
  // Read from the editor settings file on each run, so a change made in the editor settings dialog
  // applies to the next batch.
  options.Compile.MinSIncluding = ReadMinSIncluding(paths.EditorIniFile);
  options.Compile.Today = Today();
  options.Compile.AuthorLine = ReadAuthorLine(paths.EditorIniFile);
  options.TemplatesDir = paths.PatternsDir;
  options.OutputDir = paths.ArchiveDir;
  const TBatchResult result = CompileWithProgress(parent, run.Table, files, options);
  // The last written document becomes the one SavePdfCommand preselects.
  if (!result.Written.empty()) run.LastDocument = result.Written.back();
  const std::string summary = BatchSummary(result, files.size());
  // Without failures the summary shows as a warning. With failures it shows as an error, followed
  // by the window listing them all.
  if (result.Failures.empty()) {
    ShowWarning(summary, kBatchHelp);
  } else {
    ShowError(summary, kBatchHelp);
    ShowBatchFailures(parent, result);
  }
  // Only documents written by this batch are converted; ones left unchanged in the archive are
  // not.
  if (pdf && !result.Written.empty()) SaveAsPdf(parent, result.Written);
}

bool SaveAsPdf(QWidget* parent, const std::vector<std::filesystem::path>& documents) {
  // Finds or starts the session converter; nullptr means no word processor was found.
  TPdfConverter* converter = SessionPdfConverter();
  if (!converter) {
    ShowError(PdfConverterMissingText(), kPdfHelp);
    return false;
  }
  // A minimum and maximum of 0 make the bar a busy indicator. The label names the file for one
  // document, or gives the count for several.
  QProgressDialog progress(QStringLiteral("LibreOffice сохраняет в PDF: %1…")
                               .arg(documents.size() == 1 ? ScreenPath(documents.front().filename())
                                                          : QString::number(documents.size())),
                           QStringLiteral("Отмена"), 0, 0, parent);
  progress.setObjectName(QStringLiteral("PdfProgress"));
  progress.setWindowTitle(QStringLiteral("Сохранить как PDF"));
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(0);
  progress.setAutoClose(false);
  progress.setAutoReset(false);
  progress.show();
  // Documents of several folders go each beside itself.
  TPdfOutcome outcome;
  // Consecutive documents in the same folder form one Convert call, so a/1, a/2, b/3, a/4 give
  // three calls: for a, b, then a again. The loop stops after a part reports a cancel.
  for (std::size_t first = 0; first < documents.size() && !outcome.Cancelled;) {
    const std::filesystem::path outDir = documents[first].parent_path();
    std::vector<std::filesystem::path> share;
    std::size_t next = first;
    for (; next < documents.size() && documents[next].parent_path() == outDir; ++next)
      share.push_back(documents[next]);
    first = next;
    // The callback returns true to cancel, after processEvents has let the Отмена click arrive.
    TPdfOutcome part = converter->Convert(share, outDir, [&progress] {
      QApplication::processEvents();
      return progress.wasCanceled();
    });
    outcome.Pdfs.insert(outcome.Pdfs.end(), part.Pdfs.begin(), part.Pdfs.end());
    outcome.Cancelled = part.Cancelled;
    // PDFs from every part are collected, but only the first error is kept.
    if (outcome.Error.empty()) outcome.Error = part.Error;
  }
  progress.close();
  // A cancel returns false with no message.
  if (outcome.Cancelled) return false;
  if (!outcome.Error.empty()) {
    ShowError(outcome.Error, kPdfHelp);
    return false;
  }
  ShowWarning(
      outcome.Pdfs.size() == 1
          ? std::string("Документ сохранён в PDF: "_cp) + PathText(outcome.Pdfs.front())
          : std::string("Сохранено в PDF документов: "_cp) + std::to_string(outcome.Pdfs.size()),
      kPdfHelp);
  return true;
}

void ShowDocumentNamesWhole(QFileDialog& chooser) {
  chooser.setViewMode(QFileDialog::Detail);
  // Widens the name column of QFileDialog's own detail view to fit its names. When no such view is
  // found, only the view mode and width change.
  if (auto* view = chooser.findChild<QTreeView*>(QStringLiteral("treeView")))
    view->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  chooser.resize(std::max(chooser.width(), 900), chooser.height());
}

void SavePdfCommand(const TRunState& run, QWidget* parent) {
  // The converter warms up while the user chooses.
  SessionPdfConverter();
  const std::filesystem::path& last = run.LastDocument;
  QFileDialog chooser(parent, QStringLiteral("Сохранить как PDF"), ScreenPath(run.Paths.ArchiveDir),
                      QStringLiteral("Документы (*.rtf)"));
  chooser.setObjectName(QStringLiteral("PdfDocumentChooser"));
  ShowDocumentNamesWhole(chooser);
  chooser.setFileMode(QFileDialog::ExistingFiles);
  chooser.setAcceptMode(QFileDialog::AcceptOpen);
  // The error_code overload keeps a vanished or bad last path from throwing; such a path is simply
  // not preselected.
  std::error_code ec;
  if (!last.empty() && std::filesystem::is_regular_file(last, ec)) {
    chooser.setDirectory(ScreenPath(last.parent_path()));
    chooser.selectFile(ScreenPath(last.filename()));
  }
  if (chooser.exec() != QDialog::Accepted) return;
  std::vector<std::filesystem::path> documents;
  // ExistingFiles allows several files to be selected, and each becomes one document.
  for (const QString& file : chooser.selectedFiles()) documents.emplace_back(file.toStdString());
  if (!documents.empty()) SaveAsPdf(parent, documents);
}

bool CompileAssessmentDocument(TRunState& run, const TAssessment& assessment,
                               const std::string& templateName, bool marks) {
  const TAppPaths& p = run.Paths;
  // CompileReport gets the run's templates, report file, editor settings, archive, the corrections
  // file in the data folder, and a pointer to run.LastDocument.
  const TMaybeNotice failure = CompileReport(
      templateName, marks,
      {p.PatternsDir, p.ReportFile, p.EditorIniFile, p.ArchiveDir, p.DataDir / CorrectionsFileName},
      assessment, &run.LastDocument);
  ShowNotice(failure);
  // True when CompileReport returned no notice.
  return !failure;
}

void AddDocumentCommands(QMenu* menu, TRunState& run, QWidget* parent) {
  menu->addSeparator();
  QAction* batch = menu->addAction(QStringLiteral("Составить документы по &папке оценок…"));
  batch->setObjectName(QStringLiteral("CompileFolderMMenu"));
  // run is captured by reference, so it must outlive the menu actions. Using parent as the context
  // drops the connection when parent is destroyed.
  QObject::connect(batch, &QAction::triggered, parent,
                   [&run, parent] { CompileFolderCommand(run, parent); });
  QAction* pdf = menu->addAction(QStringLiteral("Сохранить как P&DF"));
  pdf->setObjectName(QStringLiteral("SavePdfMMenu"));
  QObject::connect(pdf, &QAction::triggered, parent,
                   [&run, parent] { SavePdfCommand(run, parent); });
}

}  // namespace kadrotch::ui
