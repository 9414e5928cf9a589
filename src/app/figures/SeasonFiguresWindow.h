// «Итоги аттестации»: the figures of one season in a tab per view
// (decisions, grades, departments, job groups, progress, and the comparison
// with the department's previous season when there is one), each a chart
// with its values on the bars and in tooltips, and the tables beside it.
// Everything shown comes from the core's figures; the window reads the
// assessment files through the core, prints and saves as PDF. One window per
// season window; F5 takes the season again as it is now.
#pragma once

#include <QWidget>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "figures/FigureViews.h"
#include "figures/SeasonFigures.h"
#include "figures/SeasonHistory.h"

class QAction;
class QChart;
class QLabel;
class QMenuBar;
class QPrinter;
class QTabWidget;

namespace kadrotch::ui {

class TStringGrid;

// The season the window shows and the file it came from (empty for a season
// not yet saved): the assessment files named relative to it are beside it.
struct TFiguresInput {
  TSeason Season;
  std::filesystem::path File;
};
// Gives the season as it is now; nothing when it is gone.
using TFiguresSource = std::function<std::optional<TFiguresInput>()>;

enum class TFiguresFileDialog { CompareWith, SavePdf };
using TFiguresFileChooser = std::function<std::optional<std::filesystem::path>(
    QWidget* parent, TFiguresFileDialog kind, const std::filesystem::path& folder)>;

class TSeasonFiguresForm : public QWidget {
  Q_OBJECT

 public:
  // seasons: the folder of season files, where the previous season is
  // looked for besides the season file's own. An empty chooser runs the
  // toolkit's file dialogs.
  TSeasonFiguresForm(TFiguresSource source, std::filesystem::path seasons,
                     TFiguresFileChooser chooser = {}, QWidget* parent = nullptr);

  // Takes the season from its source again and reads its assessment files.
  void Refresh();
  // Compares with the season of that file; a file that cannot be read is
  // told and the comparison shown stays. True when read.
  bool CompareWith(const std::filesystem::path& file);
  void ChooseComparison();
  // Every view, chart and tables, on the printer's pages.
  void PrintTo(QPrinter& printer);
  bool SaveAsPdf(const std::filesystem::path& file);
  void SavePdf();  // through the save dialog
  void Print();    // through the print dialog

  const TSeasonFigures& Figures() const { return figures_; }
  const std::vector<TFigurePage>& FigurePages() const { return pages_; }
  const std::optional<std::filesystem::path>& ComparedWith() const { return comparedWith_; }
  // The chart of a tab and its tables, as shown.
  QChart* ChartOf(int page) const;
  TStringGrid* TableOf(int page, int table) const;

  QMenuBar* MenuBar;
  QAction* RefreshAction;
  QAction* CompareAction;
  QAction* PrintAction;
  QAction* PdfAction;
  QAction* CloseAction;
  QTabWidget* Pages;
  QLabel* SummaryText;

 private:
  void BuildMenus();
  void Show();
  QWidget* PageWidget(const TFigurePage& page, int index);
  std::filesystem::path Folder() const;
  std::optional<std::filesystem::path> Choose(TFiguresFileDialog kind);

  TFiguresSource source_;
  std::filesystem::path seasons_;
  TFiguresFileChooser chooser_;
  TFiguresInput input_;
  std::vector<TEmployeeAssessment> assessments_;
  TSeasonFigures figures_;
  std::optional<TPreviousSeason> previous_;
  std::optional<std::filesystem::path> comparedWith_;
  std::vector<TFigurePage> pages_;
  std::vector<QChart*> charts_;
  std::vector<std::vector<TStringGrid*>> tables_;
};

// A chart of the figures for the screen and the printer: bars, or stacked
// bars, one set per series, the values on the bars and in a tooltip.
QChart* MakeFigureChart(const TFigureChart& chart);

// The figures window of a season window (one each): made beside it (in its
// frame's area when it has one) and closed with it, or brought forward and
// refreshed when it is open.
TSeasonFiguresForm* OpenSeasonFiguresWindow(QWidget* season, TFiguresSource source,
                                            const std::filesystem::path& seasons);

}  // namespace kadrotch::ui
