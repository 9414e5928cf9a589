// Program entry: the start order of the run and its stop order.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLibraryInfo>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "meritsheet/MeritSheetWindow.h"
#include "meritsheet/SheetAssessment.h"
#include "register/RegisterWindow.h"
#include "report/DocumentCommands.h"
#include "report/DocumentKindDialog.h"
#include "report/EditorSettingsDialog.h"
#include "report/Report.h"
#include "russian/Corrections.h"
#include "russian/CyrillicText.h"
#include "season/SeasonWindow.h"
#include "shell/AboutBox.h"
#include "shell/AppState.h"
#include "shell/Clock.h"
#include "shell/CommandLine.h"
#include "shell/HelpViewer.h"
#include "shell/IniFile.h"
#include "shell/MainWindow.h"
#include "shell/MessageBox.h"
#include "shell/ScreenText.h"
#include "tablewin/TableWindow.h"

namespace kadrotch::ui {
namespace {

// Commands of the windows that live in other units.
void RegisterChildWindows(TRunState& run, TMainFormHooks& hooks) {
  RegisterTableWindowCommands(run, hooks);
  RegisterMeritSheetCommands(run, hooks);
  RegisterEditorSettingsCommand(run, hooks);
  RegisterDocumentKindDialog();
  const TAppPaths& p = run.Paths;
  RegisterSeasonWindowCommand(
      hooks, {p.DataDir, p.WorkersDir, p.AssessmentsDir, p.PatternsDir, p.ArchiveDir,
              p.EditorIniFile, p.DataDir / CorrectionsFileName, p.FormsIniFile});
  RegisterRegisterCommands(hooks, {p.DataDir, p.AssessmentsDir, p.InitDir / kAttestationIniName});
}

// The help viewer is made on the first help command: most runs never need it,
// and building its widgets would lengthen every start.
class TLazyHelp : public THelpEngine {
 public:
  // file: the help file, asked when the viewer is made (the paths are
  // decided after the engine is installed).
  explicit TLazyHelp(std::function<std::filesystem::path()> file) : file_(std::move(file)) {}
  void Topic(int context) override { Viewer().Topic(context); }
  void OnHelp() override { Viewer().OnHelp(); }
  void Finder() override { Viewer().Finder(); }
  void Quit() override {
    if (viewer_) viewer_->Quit();
  }

 private:
  THelpViewer& Viewer() {
    if (!viewer_) viewer_ = std::make_unique<THelpViewer>(file_);
    return *viewer_;
  }
  std::function<std::filesystem::path()> file_;
  std::unique_ptr<THelpViewer> viewer_;
};

// Test hook, used only by the end-to-end tests: with KADROTCH_TEST_SCRIPT
// naming a log file, every box is logged there and answered "&Да" at once,
// the INI write error is logged instead of shown, and the main window closes
// right after it has been shown (maximised first with KADROTCH_TEST_MAXIMIZE=1,
// the table window and a merit sheet opened first with
// KADROTCH_TEST_OPEN_WINDOWS=1).
// Before it closes, a dialog left open by the document on the command line
// is answered with its "Ок" button (logged as "modal NAME"), the table in use
// is logged, saved to KADROTCH_TEST_SAVE_TABLE when set, and the document
// KADROTCH_TEST_COMPILE names (a template name) is compiled and handed to
// the editor.
class TTestScript : public TMessagePresenter {
 public:
  TTestScript(const char* logPath, TMessageBoxForm& box, TRunState& run)
      : log_(std::fopen(logPath, "a")), box_(box), run_(run) {
    SetIniWriteErrorReporter([this](const std::string& text, const std::string&) {
      Log("ini-error " + ToScreen(text));
    });
  }
  ~TTestScript() override {
    if (log_) std::fclose(log_);
  }
  bool Present(TBoxKind kind, const std::string& text, int helpContext) override {
    static const char* const kinds[] = {"warning", "error", "question"};
    Log(QStringLiteral("box %1 %2 %3")
            .arg(QString::fromLatin1(kinds[int(kind)]))
            .arg(helpContext)
            .arg(ToScreen(text)));
    QTimer::singleShot(0, &box_, [this] { box_.OkBtn->click(); });
    return box_.Present(kind, text, helpContext);
  }
  void Log(const QString& line) {
    if (!log_) return;
    std::fprintf(log_, "%s\n", line.toUtf8().constData());
    std::fflush(log_);
  }
  void CloseAfterShow(TMainForm& form, qint64 startMs) {
    QTimer::singleShot(0, &form, [this, &form, startMs] {
      const QRect g(form.pos(), form.size());
      Log(QStringLiteral("shown %1 ms %2 %3 %4 %5 %6")
              .arg(startMs)
              .arg(g.x())
              .arg(g.y())
              .arg(g.width())
              .arg(g.height())
              .arg(form.isMaximized() ? "maximized" : "normal"));
      if (qgetenv("KADROTCH_TEST_OPEN_WINDOWS") == "1") {
        form.Hooks().MainTableOpen(form.Frame());
        form.Hooks().CreateMeritSheet(form.Frame());
      }
      if (qgetenv("KADROTCH_TEST_MAXIMIZE") == "1") form.showMaximized();
      // One turn later, so a dialog opened for the command line's document
      // has done what it does once shown.
      QTimer::singleShot(0, &form, [this, &form] {
        AnswerOpenDialog();
        RunSteps(form);
        form.close();
      });
    });
  }

 private:
  void AnswerOpenDialog() {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || dialog == &box_) return;  // boxes are answered as they come
    Log(QStringLiteral("modal %1").arg(dialog->objectName()));
    if (auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("OkBtn"))) ok->click();
    if (dialog->isVisible()) dialog->reject();
  }
  void RunSteps(TMainForm& form) {
    const TQualitiesTable& table = run_.Table;
    Log(QStringLiteral("table %1 %2 groups %3 qualities")
            .arg(ToScreen(PathText(table.FileName())))
            .arg(table.GroupCount())
            .arg(table.QualityCount()));
    if (const QString path = qEnvironmentVariable("KADROTCH_TEST_SAVE_TABLE"); !path.isEmpty()) {
      const std::filesystem::path file = path.toStdString();
      const bool saved =
          AskThenSave(run_.Table.SaveQuestions(file), [&] { return run_.Table.SaveToFile(file); });
      Log(QStringLiteral("save-table %1").arg(saved ? "ok" : "failed"));
    }
    if (const QString name = qEnvironmentVariable("KADROTCH_TEST_COMPILE"); !name.isEmpty()) {
      // The active sheet's assessment, or a new sheet's.
      TAssessment assessment;
      if (const TMeritSheetForm* sheet = ActiveMeritSheet(form.Frame()))
        assessment = sheet->Assessment();
      else
        static_cast<TParticulars&>(assessment) = StartParticulars(Today());
      Log(QStringLiteral("compile %1 %2")
              .arg(name)
              .arg(CompileAssessmentDocument(run_, assessment, name.toStdString(), true)
                       ? "ok"
                       : "failed"));
    }
  }

  std::FILE* log_;
  TMessageBoxForm& box_;
  TRunState& run_;
};

int Run(int argc, char** argv) {
  QElapsedTimer clock;
  clock.start();
  // 0. The command line, before the toolkit: help and mistakes need no display.
  const bool russian = QLocale::system().language() == QLocale::Russian;
  const TCommandLine line =
      ParseCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), russian);
  switch (line.Action) {
    case TCommandAction::Help:
      std::fputs(HelpText(russian).c_str(), stdout);
      return 0;
    case TCommandAction::Version:
      std::fputs(VersionText(russian).c_str(), stdout);
      return 0;
    case TCommandAction::Error:
      std::fprintf(stderr, "%s\n", line.Error.c_str());
      return BadCommandLineExitCode;
    case TCommandAction::Run:
      break;
  }
  // 1. The toolkit, speaking Russian in its own dialogs.
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("kadrotch"));
  QApplication::setDesktopFileName(QStringLiteral("kadrotch"));
  QTranslator translator;
  if (translator.load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                      QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&translator);
  const qint64 toolkitMs = clock.elapsed();

  // 2. Settings write errors go to a box.
  InstallIniWriteErrorBox();
  // 3. The message box, hidden, and the help viewer behind its seam.
  auto box = std::make_unique<TMessageBoxForm>();
  SetMessagePresenter(box.get());
  // 4. The Cyrillic tables.
  BuildCyrillicTables();
  // 5. The run's state: its paths and the main table.
  TRunState run;
  std::unique_ptr<TTestScript> script;
  if (const char* log = std::getenv("KADROTCH_TEST_SCRIPT"); log && *log) {
    script = std::make_unique<TTestScript>(log, *box, run);
    SetMessagePresenter(script.get());
  }
  auto help = std::make_unique<TLazyHelp>([&run] { return run.Paths.HelpFile; });
  SetHelpEngine(help.get());
  ShowNotices(InitApplicationState(run, StartRoots()));
  const qint64 stateMs = clock.elapsed();

  // 6. The main window (folders, placement).
  TMainFormHooks hooks;
  RegisterChildWindows(run, hooks);
  auto mainForm = std::make_unique<TMainForm>(run, hooks);
  int code = 1;  // a folder that cannot be made ends the run at once
  if (!mainForm->TerminateRequested()) {
    mainForm->show();
    const qint64 shownMs = clock.elapsed();
    // The document goes to its window once the main window runs; before the
    // test hook, so the hook sees what it opened.
    if (!line.File.empty())
      QTimer::singleShot(0, mainForm.get(), [form = mainForm.get(), file = line.File] {
        std::error_code ec;
        const std::filesystem::path absolute = std::filesystem::absolute(file, ec);
        form->OpenFileFromCommandLine(ec ? file : absolute);
      });
    // The seasons with a step due, unless a document was asked for.
    if (line.File.empty() && hooks.ShowDueSeasons)
      QTimer::singleShot(0, mainForm.get(),
                         [form = mainForm.get(), &hooks] { hooks.ShowDueSeasons(form->Frame()); });
    if (script) {
      script->Log(QStringLiteral("timing toolkit %1 ms, state %2 ms, main window %3 ms")
                      .arg(toolkitMs)
                      .arg(stateMs - toolkitMs)
                      .arg(shownMs - stateMs));
      script->CloseAfterShow(*mainForm, shownMs);
    } else if (qgetenv("KADROTCH_CLOSE_WHEN_IDLE") == "1") {
      // For timing a start and a close: the window closes as the user's
      // would, once the loop has nothing left to do.
      QTimer::singleShot(0, mainForm.get(), &QWidget::close);
    }
    // 7. The message loop, until the main window closes.
    code = QApplication::exec();
  }

  // Stop: the windows go (their placements written in one go), then the help viewer.
  mainForm.reset();
  QuitHelp();
  SetHelpEngine(nullptr);
  help.reset();
  if (script) script->Log(QStringLiteral("exit %1").arg(code));
  SetMessagePresenter(nullptr);
  script.reset();
  box.reset();
  SetIniWriteErrorReporter({});
  return code;
}

}  // namespace
}  // namespace kadrotch::ui

int main(int argc, char** argv) { return kadrotch::ui::Run(argc, argv); }
