// The document commands of the main menu besides compiling one document:
// documents for a whole folder of assessments, with a progress dialog that
// can be cancelled, and archived documents saved as PDF by a converter kept
// running for the session.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "meritsheet/Assessment.h"
#include "report/DocumentBatch.h"
#include "shell/AppState.h"

class QFileDialog;
class QMenu;
class QWidget;

namespace kadrotch::ui {

// "Составить документы по папке оценок…": asks for the folder, the kind of
// document and whether PDFs are wanted too, compiles every assessment file
// of the folder into the documents archive and says what was done and what
// failed.
void CompileFolderCommand(TRunState& run, QWidget* parent);

// The batch with a modal progress dialog (object name "BatchProgress"),
// which stops the batch after the current file when cancelled; each file is
// opened against table.
TBatchResult CompileWithProgress(QWidget* parent, const TQualitiesTable& table,
                                 const std::vector<std::filesystem::path>& files,
                                 const TBatchOptions& options);

// What the batch did, as the message after it, short enough for the
// system's message box; the failures themselves go to their own window
// (Windows-1251).
std::string BatchSummary(const TBatchResult& result, std::size_t total);
// Every failure with its reason, a line each (Windows-1251).
std::string BatchFailuresText(const TBatchResult& result);
// The failures in a window of their own (object name "BatchFailures"), as
// many as there are, to read through and copy.
void ShowBatchFailures(QWidget* parent, const TBatchResult& result);

// The papers of one season share a long start (the department) and end (the
// date), which a list of files elides to one text: the chooser shows the
// names whole, each paper's title with them, in columns.
void ShowDocumentNamesWhole(QFileDialog& chooser);

// "Сохранить как PDF": documents chosen in the archive (a file dialog named
// "PdfDocumentChooser", the last compiled one selected) saved as PDF.
void SavePdfCommand(const TRunState& run, QWidget* parent);

// Converts documents beside themselves with the session's converter, with a
// progress dialog (object name "PdfProgress") whose cancel ends the
// converter; says what was made, what failed, or how to install the word
// processor when it is missing. True when every PDF is made.
bool SaveAsPdf(QWidget* parent, const std::vector<std::filesystem::path>& documents);

// The document of one assessment from the run's templates into its report
// file and archive, opened in the editor; the run's LastDocument names it.
// False after a failure, which has been shown.
bool CompileAssessmentDocument(TRunState& run, const TAssessment& assessment,
                               const std::string& templateName, bool marks);

// Adds both commands to menu.
void AddDocumentCommands(QMenu* menu, TRunState& run, QWidget* parent);

}  // namespace kadrotch::ui
