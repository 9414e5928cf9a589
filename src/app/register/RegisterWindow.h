// «Реестр аттестаций»: everyone of the data folder's seasons with the last
// and the next attestation, ordered by a column (F6, again: the reverse) and
// filtered by department and state; Enter offers the person's season files
// and assessments to open. At start, a short list of the seasons with a step
// due within a week or overdue; Enter opens the season.
#pragma once

#include <QWidget>
#include <filesystem>
#include <memory>
#include <vector>

#include "register/AttestationRegister.h"
#include "register/DueSeasons.h"
#include "register/RegisterTable.h"
#include "shell/MainWindow.h"

class QComboBox;
class QLabel;
class QListWidget;
class QMdiArea;

namespace kadrotch::ui {

class TStringGrid;

// What the register opens, in the frame it lives in.
class TRegisterHost {
 public:
  virtual ~TRegisterHost() = default;
  virtual void OpenSeason(const std::filesystem::path& file) = 0;
  virtual void OpenAssessment(const std::filesystem::path& file) = 0;
};

struct TRegisterFolders {
  std::filesystem::path Seasons;      // searched at every level
  std::filesystem::path Assessments;  // the merit sheets saved
  std::filesystem::path CycleIni;     // INIT/attestation.ini
};

class TRegisterForm : public QWidget {
  Q_OBJECT

 public:
  TRegisterForm(TRegisterFolders folders, std::shared_ptr<TRegisterHost> host,
                QWidget* parent = nullptr);

  const std::vector<TRegisterPerson>& People() const { return people_; }
  const std::vector<TRegisterRow>& Rows() const { return rows_; }
  // Reads the folders again.
  void Reload();
  void SortBy(TRegisterColumn column);
  // The current person's papers: a menu of the season files and assessments.
  void OpenPapers();

  QComboBox* DepartmentBox;
  QComboBox* StateBox;
  TStringGrid* Grid;
  QLabel* StatusText;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Refresh();
  void Open(const std::filesystem::path& file);

  TRegisterFolders folders_;
  std::shared_ptr<TRegisterHost> host_;
  std::vector<TRegisterPerson> people_;
  std::vector<TRegisterRow> rows_;
  TRegisterColumn sortColumn_ = TRegisterColumn::Name;
  bool descending_ = false;
};

// The short list of seasons with steps due; Enter or a double click opens one.
class TDueSeasonsForm : public QWidget {
  Q_OBJECT

 public:
  TDueSeasonsForm(std::vector<TDueSeason> due, std::shared_ptr<TRegisterHost> host,
                  QWidget* parent = nullptr);
  QListWidget* DueList;

 private:
  void OpenCurrent();
  std::vector<TDueSeason> due_;
  std::shared_ptr<TRegisterHost> host_;
};

// «Реестр...» of the main menu, and the list of due seasons shown at start
// when there is any.
void RegisterRegisterCommands(TMainFormHooks& hooks, TRegisterFolders folders);

}  // namespace kadrotch::ui
