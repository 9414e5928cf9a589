// The season window's small dialogs: the order, the commission and one of its
// members, an employee (the attestation list's fields, the schedule, the
// superior, the assessment file and each step's date). Each works on a copy
// given to it and hands the result back after OK; a date typed wrong is
// refused naming the field, which then has the focus.
#pragma once

#include <QDialog>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "season/Season.h"
#include "season/SeasonPaperCheck.h"

class QComboBox;
class QFormLayout;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace kadrotch::ui {

// The file dialogs of the season window; the real one runs the toolkit's
// dialog in folder, tests give one that returns a path of their own.
enum class TSeasonFileDialog { OpenSeason, SaveSeason, PersonFile, AssessmentFile, StaffList };
using TSeasonFileChooser = std::function<std::optional<std::filesystem::path>(
    QWidget* parent, TSeasonFileDialog kind, const std::filesystem::path& folder)>;
std::optional<std::filesystem::path> RealSeasonFileChooser(QWidget* parent, TSeasonFileDialog kind,
                                                           const std::filesystem::path& folder);

// Help topics of the window and of the decision dialog.
constexpr int kSeasonWindowHelp = 112;
constexpr int kDecisionHelp = 113;
constexpr int kPapersCompiledHelp = 52;

// OK, Cancel and Help below the dialog's body; F1 and Escape as everywhere.
class TSeasonDialog : public QDialog {
  Q_OBJECT

 public:
  QPushButton* OkBtn;
  QPushButton* CancelBtn;
  QPushButton* HelpBtn;

 protected:
  TSeasonDialog(QWidget* parent, const char* name, std::string_view caption, int helpContext);
  // The body above the buttons.
  void SetBody(QLayout* body);
  // Reads the fields into the result; false keeps the dialog open.
  virtual bool Take() = 0;

 private:
  void accept() override;
};

// A named line edit in a form row, Windows-1251 only; its caption without
// the mnemonic names the field in a refusal.
QLineEdit* AddSeasonEdit(QFormLayout* form, const std::string& name, std::string_view caption,
                         const std::string& text = {});
QLineEdit* AddSeasonDateEdit(QFormLayout* form, const std::string& name, std::string_view caption,
                             const std::optional<TDate>& date);
// The date of a date edit; false after the refusal, the edit focused.
bool ReadSeasonDateEdit(QLineEdit* edit, std::optional<TDate>& out);

// The person's name, position and sex as a dialog edits them. The names are
// prefix + "SurnameEdit" and so on; withUnknownSex offers «не указан».
struct TPersonEdits {
  QLineEdit* Surname;
  QLineEdit* FirstName;
  QLineEdit* Patronymic;
  QLineEdit* Position;
  QComboBox* Sex;
  bool UnknownSex;

  static TPersonEdits Add(QFormLayout* form, const std::string& prefix, bool withUnknownSex);
  void Show(const TIdentFile& person, bool sexKnown);
  // The typed values over person; sexKnown false when «не указан».
  void Apply(TIdentFile& person, bool& sexKnown) const;
};

class TSeasonOrderDialog : public TSeasonDialog {
  Q_OBJECT

 public:
  TSeasonOrderDialog(QWidget* parent, const TSeason& season);
  const TSeason& Result() const { return season_; }

  QLineEdit* OrganisationEdit;
  QLineEdit* DepartmentEdit;
  QLineEdit* OrderNumberEdit;
  QLineEdit* OrderDateEdit;

 private:
  bool Take() override;
  TSeason season_;
};

class TCommissionMemberDialog : public TSeasonDialog {
  Q_OBJECT

 public:
  TCommissionMemberDialog(QWidget* parent, const TCommissionMember& member);
  const TCommissionMember& Result() const { return member_; }

  TPersonEdits Person;
  QComboBox* RoleBox;

 private:
  bool Take() override;
  TCommissionMember member_;
};

// The commission as a list: Insert adds a member, Enter edits one, Delete
// removes it.
class TCommissionDialog : public TSeasonDialog {
  Q_OBJECT

 public:
  TCommissionDialog(QWidget* parent, std::vector<TCommissionMember> members);
  const std::vector<TCommissionMember>& Result() const { return members_; }

  void AddMember();
  void EditMember();
  void DeleteMember();

  QListWidget* MembersList;
  QPushButton* AddBtn;
  QPushButton* EditBtn;
  QPushButton* DeleteBtn;

 private:
  bool Take() override { return true; }
  void Fill(int current);
  std::vector<TCommissionMember> members_;
};

class TSeasonEmployeeDialog : public TSeasonDialog {
  Q_OBJECT

 public:
  // workers: where person files are looked for; assessments: assessment files.
  TSeasonEmployeeDialog(QWidget* parent, const TSeasonEmployee& employee,
                        TSeasonFileChooser chooser, std::filesystem::path workers,
                        std::filesystem::path assessments);
  const TSeasonEmployee& Result() const { return employee_; }

  // "Из файла сведений": the person of a person file, shown for editing.
  void ReadPersonFile();
  void ChooseAssessment();

  QTabWidget* Pages;
  QPushButton* FromFileBtn;
  TPersonEdits Person;
  QLineEdit* BirthYearEdit;
  QLineEdit* EducationEdit;
  QLineEdit* TrainingEdit;
  QLineEdit* AppointedEdit;
  QLineEdit* TotalServiceEdit;
  QLineEdit* PostServiceEdit;
  QLineEdit* ScheduledEdit;
  TPersonEdits Superior;
  QLineEdit* AssessmentEdit;
  QPushButton* AssessmentBtn;
  QLineEdit* ScheduleAcquaintedEdit;
  QLineEdit* ReviewWrittenEdit;
  QLineEdit* ReviewHandedEdit;
  QLineEdit* ReviewAcquaintedEdit;
  QLineEdit* AttestedEdit;
  QLineEdit* ResultAcquaintedEdit;

 private:
  bool Take() override;
  TSeasonEmployee employee_;
  TSeasonFileChooser chooser_;
  std::filesystem::path workers_;
  std::filesystem::path assessments_;
};

// The problems found before the papers are compiled, in one list with what
// to fix; OK («Составить всё равно») compiles them as they are.
class TPaperCheckDialog : public TSeasonDialog {
  Q_OBJECT

 public:
  TPaperCheckDialog(QWidget* parent, const std::vector<TPaperIssue>& issues);

  QPlainTextEdit* ProblemsMemo;

 private:
  bool Take() override { return true; }
};

}  // namespace kadrotch::ui
