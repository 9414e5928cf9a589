/*
 * Provides a fake editor script that copies each file it opens to a path named beforehand, and
 * runs the word processor headless to convert files. CopyNextTo must come before each editor run,
 * because the script reads its target from the next file whenever it runs.
 */
#include "support/ReadBack.h"

#include <QProcess>
#include <QStandardPaths>

#include "support/TestSupport.h"

namespace kadrotch::test {

namespace fs = std::filesystem;

TFakeEditor::TFakeEditor(const fs::path& dir) : script_(dir / "editor.sh"), next_(dir / "next") {
  // Copied under another name and renamed, so a reader never sees half a file.
  WriteBytes(script_, "#!/bin/sh\nto=\"$(cat '" + next_.string() +
                          "')\"\ncp \"$1\" \"$to.part\" && mv \"$to.part\" \"$to\"\n");
  fs::permissions(script_, fs::perms::owner_all);
}

void TFakeEditor::CopyNextTo(const fs::path& copy) const { WriteBytes(next_, copy.string()); }

QString WordProcessor() { return QStandardPaths::findExecutable("soffice"); }

testing::AssertionResult ConvertWithWordProcessor(const QString& program,
                                                  const fs::path& profileDir, const QString& format,
                                                  const std::vector<fs::path>& files,
                                                  const fs::path& outDir,
                                                  std::chrono::milliseconds bound) {
  // Each call gets its own UserInstallation profile so that concurrent conversions do not share
  // one. The files to convert follow the options.
  QStringList args = {"-env:UserInstallation=file://" + QString::fromStdString(profileDir.string()),
                      "--headless",
                      "--convert-to",
                      format,
                      "--outdir",
                      QString::fromStdString(outDir.string())};
  for (const fs::path& f : files) args << QString::fromStdString(f.string());
  QProcess process;
  process.start(program, args);
  // The bound applies separately to starting and to finishing, so the whole call can wait up to
  // twice the bound.
  if (!process.waitForStarted(int(bound.count())))
    return testing::AssertionFailure() << "the word processor " << program.toStdString()
                                       << " did not start: " << process.errorString().toStdString();
  if (!process.waitForFinished(int(bound.count()))) {
    process.kill();
    // After the kill, up to five more seconds are given for the process to end before the failure
    // is reported.
    process.waitForFinished(5000);
    return testing::AssertionFailure()
           << "the word processor did not finish converting " << files.size() << " files to "
           << format.toStdString() << " within " << bound.count() / 1000 << " s";
  }
  // A crash or a nonzero exit code fails with the process's standard error text.
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
    return testing::AssertionFailure() << "the word processor failed (exit " << process.exitCode()
                                       << "): " << process.readAllStandardError().toStdString();
  return testing::AssertionSuccess();
}

}  // namespace kadrotch::test
