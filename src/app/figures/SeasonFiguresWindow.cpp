/*
 * Shows the figures of an assessment season in one window: a summary line above tabs, where each
 * tab pairs a bar chart with its tables, plus menu commands to refresh, compare with another
 * season file, print and save as PDF. Refresh takes the current season from the source callback,
 * reads its assessment files and counts the figures. Unless a comparison was chosen by hand, it
 * also looks for a previous season, first in the season file's folder and then in the seasons
 * folder. Show rebuilds the summary and every tab from that state. PrintTo renders the same pages
 * into a text document, drawing each chart afresh off screen. OpenSeasonFiguresWindow keeps one
 * figures window per season widget, found through an owner property, and either reuses it or
 * creates it in the season's MDI area.
 */
#include "figures/SeasonFiguresWindow.h"

#include <QAbstractBarSeries>
#include <QAction>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QFile>
#include <QFileDialog>
#include <QHorizontalBarSeries>
#include <QHorizontalStackedBarSeries>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QSplitter>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>
#include <cmath>

#include "russian/Cp1251.h"
#include "season/SeasonDialogs.h"
#include "season/SeasonFile.h"
#include "shell/Clock.h"
#include "shell/Messages.h"
#include "shell/ScreenText.h"
#include "tablewin/StringGrid.h"

namespace kadrotch::ui {

namespace fs = std::filesystem;

namespace {

// The season window a figures window belongs to.
constexpr const char* kOwnerProperty = "SeasonFiguresOwner";

QString Number(double value) {
  return value == std::floor(value) ? QString::number(static_cast<long long>(value))
                                    : QString::number(value, 'f', 2).replace('.', ',');
}

// Decodes the native path bytes with Qt's local file name encoding; Choose converts back with
// encodeName.
QString PathOnScreen(const fs::path& file) { return QFile::decodeName(file.c_str()); }

QString Html(const std::string& cp1251) { return ToScreen(cp1251).toHtmlEscaped(); }

// The table as HTML for the printed pages.
QString TableHtml(const TFigureTable& table) {
  QString html = QStringLiteral("<p><b>%1</b></p>").arg(Html(table.Title));
  html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><tr>");
  for (const std::string& head : table.Header)
    html += QStringLiteral("<th>%1</th>").arg(Html(head));
  html += QStringLiteral("</tr>");
  for (const TFigureRow& row : table.Rows) {
    html += QStringLiteral("<tr>");
    for (const TFigureCell& cell : row)
      html +=
          QStringLiteral("<td%1>%2</td>")
              .arg(cell.Number ? QStringLiteral(" align=\"right\"") : QString(), Html(cell.Text));
    html += QStringLiteral("</tr>");
  }
  // An empty table still prints one row, a single cell spanning every header column with the text
  // "нет".
  if (table.Rows.empty())
    html += QStringLiteral("<tr><td colspan=\"%1\">%2</td></tr>")
                .arg(table.Header.size())
                .arg(ToScreen("нет"_cp));
  return html + QStringLiteral("</table>");
}

}  // namespace

// Returns a new chart with no parent; the QChartView it is set on takes ownership of it.
QChart* MakeFigureChart(const TFigureChart& figure) {
  auto* chart = new QChart;
  chart->setTitle(ToScreen(figure.Title));
  chart->setAnimationOptions(QChart::NoAnimation);
  // Bars lie across, so that the long names of decisions, qualities and
  // departments stand whole beside them.
  QAbstractBarSeries* series =
      figure.Stacked ? static_cast<QAbstractBarSeries*>(new QHorizontalStackedBarSeries)
                     : static_cast<QAbstractBarSeries*>(new QHorizontalBarSeries);
  series->setObjectName(QStringLiteral("FigureSeries"));
  // Horizontal bars count from the bottom: the categories go in reversed,
  // so that the first stands on top, as the table beside reads.
  const std::size_t count = figure.Categories.size();
  // Tracks the longest bar. For stacked bars, stacked[c] is the running total of category c over
  // the series added so far, so max ends as the tallest full stack.
  double max = 0;
  std::vector<double> stacked(count, 0.0);
  for (const TChartSeries& s : figure.Series) {
    auto* set = new QBarSet(ToScreen(s.Name));
    // Counts c down from count-1 to 0, and a series shorter than the categories is padded with
    // zeros. With categories A, B, C and values {5, 2}, the set receives 0, 2, 5.
    for (std::size_t c = count; c-- > 0;) {
      const double value = c < s.Values.size() ? s.Values[c] : 0.0;
      *set << value;
      stacked[c] += value;
      max = std::max(max, figure.Stacked ? stacked[c] : value);
    }
    series->append(set);
  }
  chart->addSeries(series);
  auto* categories = new QBarCategoryAxis;
  for (std::size_t c = count; c-- > 0;) categories->append(ToScreen(figure.Categories[c]));
  chart->addAxis(categories, Qt::AlignLeft);
  series->attachAxis(categories);
  auto* values = new QValueAxis;
  values->setLabelFormat(QStringLiteral("%d"));
  // Room above the highest bar for its value; whole numbers on the axis.
  const int top = std::max(1, int(std::ceil(max * 1.15)));
  values->setRange(0, top);
  if (top <= 10)
    values->setTickCount(top + 1);
  else
    values->applyNiceNumbers();
  chart->addAxis(values, Qt::AlignBottom);
  series->attachAxis(values);
  // The values on the bars: inside a stacked bar, above a bar standing alone.
  series->setLabelsPosition(figure.Stacked ? QAbstractBarSeries::LabelsCenter
                                           : QAbstractBarSeries::LabelsInsideEnd);
  series->setLabelsPrecision(4);
  series->setLabelsVisible(true);
  for (QBarSet* set : series->barSets())
    set->setLabelColor(figure.Stacked || figure.Series.size() > 1 ? Qt::white : Qt::black);
  chart->legend()->setVisible(figure.Series.size() > 1);
  // A legend entry a line, so that no name is cut short.
  chart->legend()->setAlignment(Qt::AlignRight);
  // The hover index counts in the same reversed order in which both the bar sets and the category
  // axis were filled, so categories->at(index) names the bar under the cursor.
  QObject::connect(series, &QAbstractBarSeries::hovered, chart,
                   [categories](bool status, int index, QBarSet* set) {
                     if (!status) {
                       QToolTip::hideText();
                       return;
                     }
                     QToolTip::showText(
                         QCursor::pos(),
                         QStringLiteral("%1 \u2014 %2: %3")
                             .arg(categories->at(index), set->label(), Number(set->at(index))));
                   });
  return chart;
}

// Menus are built before the layout takes the menu bar, and Refresh fills the window at once.
// WA_DeleteOnClose frees the form when it closes.
TSeasonFiguresForm::TSeasonFiguresForm(TFiguresSource source, fs::path seasons,
                                       TFiguresFileChooser chooser, QWidget* parent)
    : QWidget(parent),
      source_(std::move(source)),
      seasons_(std::move(seasons)),
      chooser_(std::move(chooser)) {
  setObjectName(QStringLiteral("SeasonFiguresForm"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  BuildMenus();
  layout->setMenuBar(MenuBar);
  SummaryText = new QLabel(this);
  SummaryText->setObjectName(QStringLiteral("SummaryText"));
  SummaryText->setWordWrap(true);
  SummaryText->setContentsMargins(6, 4, 6, 0);
  layout->addWidget(SummaryText);
  Pages = new QTabWidget(this);
  Pages->setObjectName(QStringLiteral("Pages"));
  layout->addWidget(Pages, 1);
  resize(980, 560);
  Refresh();
}

void TSeasonFiguresForm::BuildMenus() {
  MenuBar = new QMenuBar(this);
  MenuBar->setObjectName(QStringLiteral("FiguresMenuBar"));
  QMenu* file = MenuBar->addMenu(ToScreen("&Итоги"_cp));
  file->setObjectName(QStringLiteral("FiguresMenu"));
  // Each action is added both to the menu and to the form itself, with a
  // WidgetWithChildrenShortcut context, so its key works only while focus is inside this form and
  // not in other MDI windows.
  const auto item = [this, file](const char* name, std::string_view caption,
                                 const QKeySequence& key, auto command) {
    QAction* action = file->addAction(ToScreen(caption));
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(key);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(action);
    connect(action, &QAction::triggered, this, command);
    return action;
  };
  RefreshAction =
      item("RefreshAction", "&Обновить"_cp, QKeySequence(Qt::Key_F5), [this] { Refresh(); });
  CompareAction = item("CompareAction", "&Сравнить с аттестацией..."_cp,
                       QKeySequence(Qt::CTRL | Qt::Key_K), [this] { ChooseComparison(); });
  file->addSeparator();
  PrintAction =
      item("PrintAction", "&Печать..."_cp, QKeySequence(Qt::CTRL | Qt::Key_P), [this] { Print(); });
  PdfAction = item("PdfAction", "Сохранить как &PDF..."_cp,
                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [this] { SavePdf(); });
  file->addSeparator();
  // Closes the MDI frame when there is one, so the frame goes with the form; otherwise closes the
  // form itself.
  CloseAction = item("CloseAction", "&Закрыть"_cp, QKeySequence(Qt::CTRL | Qt::Key_W), [this] {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
      sub->close();
    else
      close();
  });
}

// The season file's folder, or the seasons folder when the season has no file.
fs::path TSeasonFiguresForm::Folder() const {
  return input_.File.empty() ? seasons_ : input_.File.parent_path();
}

// A source that returns nothing keeps the last input. Once a comparison file was chosen
// (comparedWith_), the automatic search is skipped so a refresh never replaces it. The second
// search runs only when the seasons folder differs from the one already searched.
void TSeasonFiguresForm::Refresh() {
  if (source_) {
    if (std::optional<TFiguresInput> input = source_()) input_ = std::move(*input);
  }
  assessments_ = ReadSeasonAssessments(input_.Season, input_.File);
  figures_ = SeasonFigures(input_.Season, assessments_, Today());
  if (!comparedWith_) {
    previous_ = FindPreviousSeason(input_.Season, input_.File, Folder());
    if (!previous_ && !seasons_.empty() && Folder() != seasons_)
      previous_ = FindPreviousSeason(input_.Season, input_.File, seasons_);
  }
  Show();
}

// On a read failure it shows the notice and leaves both the comparison and comparedWith_
// unchanged.
bool TSeasonFiguresForm::CompareWith(const fs::path& file) {
  TSeason season;
  if (const TReadOutcome read = ReadSeasonFile(file, season); !read.Ok()) {
    ShowNotice(read.Notice());
    return false;
  }
  previous_ = TPreviousSeason{file, std::move(season)};
  comparedWith_ = file;
  Show();
  return true;
}

void TSeasonFiguresForm::ChooseComparison() {
  if (const auto file = Choose(TFiguresFileDialog::CompareWith)) CompareWith(*file);
}

// A supplied chooser replaces both dialogs. A cancelled dialog returns an empty name, which
// becomes nullopt. For a PDF the proposed name is the season file's stem, so /x/otdel.att proposes
// /x/otdel.pdf; without a file it proposes itogi.pdf in Folder().
std::optional<fs::path> TSeasonFiguresForm::Choose(TFiguresFileDialog kind) {
  if (chooser_) return chooser_(this, kind, Folder());
  QString name;
  if (kind == TFiguresFileDialog::CompareWith) {
    name = QFileDialog::getOpenFileName(this, ToScreen("Сравнить с аттестацией"_cp),
                                        PathOnScreen(Folder()),
                                        ToScreen("Файлы аттестации (*.att)"_cp));
  } else {
    fs::path proposed = Folder() / "itogi.pdf";
    if (!input_.File.empty()) proposed = Folder() / (input_.File.stem().string() + ".pdf");
    name = QFileDialog::getSaveFileName(this, ToScreen("Сохранить как PDF"_cp),
                                        PathOnScreen(proposed), ToScreen("PDF (*.pdf)"_cp));
  }
  if (name.isEmpty()) return std::nullopt;
  return fs::path(QFile::encodeName(name).toStdString());
}

void TSeasonFiguresForm::Show() {
  std::optional<TFiguresChange> change;
  // The previous season's assessments are read again on every Show, and only the whole-season
  // figures are compared.
  if (previous_) {
    const std::vector<TEmployeeAssessment> before =
        ReadSeasonAssessments(previous_->Season, previous_->File);
    change =
        CompareFigures(figures_.Whole, SeasonFigures(previous_->Season, before, Today()).Whole);
  }
  pages_ = kadrotch::FigurePages(input_.Season, figures_, change);

  std::string title("Итоги аттестации"_cp);
  if (!input_.Season.Department.empty()) title += ": " + input_.Season.Department;
  setWindowTitle(ToScreen(title));
  std::string summary =
      std::string("Сотрудников: "_cp) + std::to_string(figures_.Whole.Employees) +
      std::string("; без решения комиссии: "_cp) +
      std::to_string(figures_.Progress.NoDecision.size()) + std::string("; без файла оценки: "_cp) +
      std::to_string(figures_.Whole.WithoutAssessment) + std::string("; просроченных шагов: "_cp) +
      std::to_string(figures_.Progress.Overdue.size()) + std::string("; средняя оценка: "_cp) +
      MeanText(figures_.Whole.Mean());
  if (previous_) {
    std::string start;
    // The year of the previous season's start, left empty when it has no start date.
    if (const auto date = SeasonStart(previous_->Season)) start = std::to_string(date->Year);
    summary += std::string("; сравнение с аттестацией "_cp) + start + " (" +
               Utf8ToCp1251(previous_->File.filename().string()) + ")";
  } else {
    summary += std::string("; прошлой аттестации подразделения не найдено"_cp);
  }
  SummaryText->setText(ToScreen(summary));

  // The open tab index is restored after the rebuild if that tab still exists.
  const int current = Pages->currentIndex();
  while (Pages->count() > 0) {
    QWidget* page = Pages->widget(0);
    // removeTab does not delete the page widget, hence the explicit delete. That delete also
    // destroys the charts and grids, so charts_ and tables_ are cleared before they are refilled.
    Pages->removeTab(0);
    delete page;
  }
  charts_.clear();
  tables_.clear();
  for (std::size_t i = 0; i < pages_.size(); ++i)
    // Alt and the first letter goes to a view: each view's begins with its own.
    Pages->addTab(PageWidget(pages_[i], int(i)), QStringLiteral("&") + ToScreen(pages_[i].Title));
  if (current >= 0 && current < Pages->count()) Pages->setCurrentIndex(current);
}

// Builds a splitter with the chart on the left and a column of tables on the right. It appends to
// charts_ and tables_ in tab order, so the tab index is also the index used by ChartOf and
// TableOf.
QWidget* TSeasonFiguresForm::PageWidget(const TFigurePage& page, int) {
  const QString key = QString::fromLatin1(page.Key.c_str());
  auto* splitter = new QSplitter(Qt::Horizontal);
  splitter->setObjectName(key + QStringLiteral("Page"));
  auto* view = new QChartView(splitter);
  view->setObjectName(key + QStringLiteral("Chart"));
  view->setRenderHint(QPainter::Antialiasing);
  QChart* chart = MakeFigureChart(page.Chart);
  view->setChart(chart);
  view->setMinimumWidth(360);
  charts_.push_back(chart);

  auto* side = new QWidget(splitter);
  auto* column = new QVBoxLayout(side);
  column->setContentsMargins(0, 0, 0, 0);
  std::vector<TStringGrid*> grids;
  for (std::size_t t = 0; t < page.Tables.size(); ++t) {
    const TFigureTable& table = page.Tables[t];
    auto* caption = new QLabel(ToScreen(table.Title), side);
    column->addWidget(caption);
    auto* grid = new TStringGrid(side);
    grid->setObjectName(key + QStringLiteral("Table") + QString::number(t));
    // The grid keeps at least two rows, the header plus one empty body row, even when the table
    // has no rows.
    const int rows = int(table.Rows.size()) + 1;
    grid->SetSize(int(table.Header.size()), std::max(2, rows));
    grid->SetFixedRows(1);
    for (std::size_t c = 0; c < table.Header.size(); ++c) grid->SetCell(int(c), 0, table.Header[c]);
    for (std::size_t r = 0; r < table.Rows.size(); ++r)
      for (std::size_t c = 0; c < table.Rows[r].size(); ++c)
        grid->SetCell(int(c), int(r) + 1, table.Rows[r][c].Text);
    // Each column is fitted to its text within limits of 40 and 260 for the first column and 40
    // and 160 for the others.
    for (int c = 0; c < grid->ColCount(); ++c) grid->FitColumn(c, 40, c == 0 ? 260 : 160);
    caption->setBuddy(grid);
    // The stretch follows the row count, so longer tables get more of the column's height.
    column->addWidget(grid, std::max(1, rows));
    grids.push_back(grid);
  }
  tables_.push_back(std::move(grids));
  splitter->addWidget(view);
  splitter->addWidget(side);
  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 2);
  splitter->setSizes({560, 420});
  return splitter;
}

// ChartOf and TableOf return nullptr for any index outside the current pages.
QChart* TSeasonFiguresForm::ChartOf(int page) const {
  return page >= 0 && page < int(charts_.size()) ? charts_[std::size_t(page)] : nullptr;
}

TStringGrid* TSeasonFiguresForm::TableOf(int page, int table) const {
  if (page < 0 || page >= int(tables_.size())) return nullptr;
  const auto& grids = tables_[std::size_t(page)];
  return table >= 0 && table < int(grids.size()) ? grids[std::size_t(table)] : nullptr;
}

void TSeasonFiguresForm::PrintTo(QPrinter& printer) {
  QTextDocument doc;
  QString html = QStringLiteral("<h2>%1</h2><p>%2</p>")
                     .arg(windowTitle().toHtmlEscaped(), SummaryText->text().toHtmlEscaped());
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    const TFigurePage& page = pages_[i];
    // A chart of its own at a size that suits the page, drawn without a screen.
    QChartView view;
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.setRenderHint(QPainter::Antialiasing);
    view.setChart(MakeFigureChart(page.Chart));
    view.resize(900, 480);
    const QUrl url(QStringLiteral("chart://") + QString::fromLatin1(page.Key.c_str()));
    doc.addResource(QTextDocument::ImageResource, url, view.grab().toImage());
    html += QStringLiteral("<h3%1>%2</h3><p><img src=\"%3\" width=\"600\"></p>")
                .arg(i == 0 ? QString() : QStringLiteral(" style=\"page-break-before: always\""),
                     Html(page.Title), url.toString());
    for (const TFigureTable& table : page.Tables) html += TableHtml(table);
  }
  doc.setHtml(html);
  doc.print(&printer);
}

// Printing reports no status, so success is judged by a regular, non-empty file at the path
// afterwards.
bool TSeasonFiguresForm::SaveAsPdf(const fs::path& file) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(PathOnScreen(file));
  PrintTo(printer);
  std::error_code ec;
  if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) == 0) {
    ShowError(std::string("Не удалось сохранить PDF: "_cp) + PathText(file), kSeasonWindowHelp);
    return false;
  }
  return true;
}

void TSeasonFiguresForm::SavePdf() {
  if (const auto file = Choose(TFiguresFileDialog::SavePdf)) SaveAsPdf(*file);
}

// Prints only when the dialog is accepted, on the printer the user set up.
void TSeasonFiguresForm::Print() {
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() == QDialog::Accepted) PrintTo(printer);
}

// Walks up from the season widget to find its MDI area; without one the figures go into a
// top-level window.
TSeasonFiguresForm* OpenSeasonFiguresWindow(QWidget* season, TFiguresSource source,
                                            const fs::path& seasons) {
  QMdiArea* area = nullptr;
  for (QWidget* w = season; w && !area; w = w->parentWidget())
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) area = sub->mdiArea();
  // A form matches when its owner property holds this very season widget, giving one figures
  // window per season.
  const auto same = [season](QWidget* w) {
    auto* form = qobject_cast<TSeasonFiguresForm*>(w);
    return form && form->property(kOwnerProperty).value<QObject*>() == season ? form : nullptr;
  };
  if (area) {
    for (QMdiSubWindow* sub : area->subWindowList())
      if (TSeasonFiguresForm* form = same(sub->widget())) {
        // An existing window is restored, brought forward and refreshed instead of opening a
        // second one.
        if (sub->isMinimized()) sub->showNormal();
        area->setActiveSubWindow(sub);
        form->Refresh();
        return form;
      }
  } else {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (TSeasonFiguresForm* form = same(w)) {
        form->Refresh();
        form->raise();
        form->activateWindow();
        return form;
      }
  }
  // The new form gets no chooser, so Choose falls back to the standard file dialogs.
  auto* form = new TSeasonFiguresForm(std::move(source), seasons);
  form->setProperty(kOwnerProperty, QVariant::fromValue<QObject*>(season));
  QWidget* frame = form;
  if (area) {
    QMdiSubWindow* sub = area->addSubWindow(form);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    frame = sub;
    const QSize room = area->viewport()->size();
    // At most 980 by 560 and never larger than the viewport: a viewport of 800 by 600 gives 800 by
    // 560.
    sub->resize(QSize(980, 560).boundedTo(room));
    // Wholly inside the frame, beside the season window where there is room.
    sub->move(std::max(0, std::min(sub->x(), room.width() - sub->width())),
              std::max(0, std::min(sub->y(), room.height() - sub->height())));
  }
  // The figures are the season window's: they go with it.
  QObject::connect(season, &QObject::destroyed, frame, &QWidget::close);
  // The frame closes when the season widget is destroyed, and WA_DeleteOnClose on the frame and
  // form then frees them.
  form->show();
  return form;
}

}  // namespace kadrotch::ui
