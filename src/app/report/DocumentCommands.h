// The document commands of the main menu besides compiling one document:
// documents for a whole folder of assessments, with a progress dialog that
// can be cancelled, and the last document saved as PDF.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "report/DocumentBatch.h"

class QMenu;
class QWidget;

namespace kadrotch {

// "Составить документы по папке оценок…": asks for the folder and the kind
// of document, compiles every assessment file of the folder into the
// documents archive and says what was done and what failed.
void CompileFolderCommand(QWidget* parent);

// The batch with a modal progress dialog (object name "BatchProgress"),
// which stops the batch after the current file when cancelled.
TBatchResult CompileWithProgress(QWidget* parent, const std::vector<std::filesystem::path>& files,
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

// "Сохранить как PDF": converts the last compiled document beside itself,
// with a progress dialog (object name "PdfProgress") while the word processor
// works; says how to install it when it is missing.
void SaveLastDocumentAsPdf(QWidget* parent);

// Adds both commands to menu.
void AddDocumentCommands(QMenu* menu, QWidget* parent);

}  // namespace kadrotch
