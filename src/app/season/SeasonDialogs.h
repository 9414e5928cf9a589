// The season window's small dialogs: the order, the commission and one of its
// members, an employee (the attestation list's fields, the schedule, the
// superior, the assessment file and each step's date). Each works on a copy
// given to it and hands the result back after OK; a date typed wrong is
// refused naming the field, which then has the focus.
#pragma once

#include <QDialog>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "persons/PersonEntry.h"
#include "season/Season.h"
#include "season/SeasonPaperCheck.h"

class QComboBox;
class QFormLayout;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QLabel;
class QTabWidget;

namespace kadrotch::ui {

class TPersonCasesTable;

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

// The person's name, position and sex as a dialog edits them, and below them
// the forms of the name and position in the other cases as the person dialog
// shows them: proposed from the nominative and the sex with the clerk's
// corrections, following each change, open to correction. The names are
// prefix + "SurnameEdit" and so on, the table prefix + "CasesTable";
// withUnknownSex offers «не указан». corrections: the clerk's forms file.
struct TPersonEdits {
  QLineEdit* Surname;
  QLineEdit* FirstName;
  QLineEdit* Patronymic;
  QLineEdit* Position;
  QComboBox* Sex;
  bool UnknownSex;
  // The accusative of surname, first name, patronymic and position: held
  // here, edited in the table's accusative column.
  std::array<QLineEdit*, 4> Accusative;
  TPersonCasesTable* Cases;
  std::shared_ptr<TAccusativeProposals> Proposals;

  static TPersonEdits Add(QFormLayout* form, const std::string& prefix, bool withUnknownSex,
                          const std::filesystem::path& corrections);
  void Show(const TIdentFile& person, bool sexKnown);
  // The typed values over person; sexKnown false when «не указан».
  void Apply(TIdentFile& person, bool& sexKnown) const;
  // The sex item the forms are made for: 0 a man, 1 a woman, -1 not known.
  int SexIndex() const;
  TPersonTexts Texts() const;
  // The forms typed over the proposals kept in the corrections file; false
  // when it could not be saved (said).
  bool RememberForms() const;
  // False when the patronymic speaks of the other sex and the clerk, asked,
  // did not confirm it («Нет» is the default); the sex box then has the focus.
  // show brings the fields into view before the question.
  bool SexConfirmed(const std::function<void()>& show = {}) const;
};

// A period of the rules as a count and its unit (дней, недель, месяцев).
struct TPeriodEdit {
  QSpinBox* Count;
  QComboBox* Unit;
  TSeasonPeriod Period() const;
};

// The order on the attestation and the one on its results, and the periods
// of the rules the season is checked by.
class TSeasonOrderDialog : public TSeasonDialog {
  Q_OBJECT

 public:
  TSeasonOrderDialog(QWidget* parent, const TSeason& season);
  const TSeason& Result() const { return season_; }

  QLineEdit* OrganisationEdit;
  QLineEdit* DepartmentEdit;
  QLineEdit* OrderNumberEdit;
  QLineEdit* OrderDateEdit;
  QLineEdit* ResultsOrderNumberEdit;
  QLineEdit* ResultsOrderDateEdit;
  TPeriodEdit Notice;            // the schedule made known before the first day
  TPeriodEdit ReviewHanded;      // the review handed to the commission before the day
  TPeriodEdit ReviewAcquainted;  // acquainted with the review before the day
  TPeriodEdit ResultAcquainted;  // acquainted with the result after the day

 private:
  bool Take() override;
  TSeason season_;
};

class TCommissionMemberDialog : public TSeasonDialog {
  Q_OBJECT

 public:
  TCommissionMemberDialog(QWidget* parent, const TCommissionMember& member,
                          const std::filesystem::path& corrections = {});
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
  // corrections: the clerk's forms file the members' dialogs keep forms in.
  TCommissionDialog(QWidget* parent, std::vector<TCommissionMember> members,
                    std::filesystem::path corrections = {});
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
  std::filesystem::path corrections_;
};

class TSeasonEmployeeDialog : public TSeasonDialog {
  Q_OBJECT

 public:
  // workers: where person files are looked for; assessments: assessment
  // files; corrections: the clerk's forms file.
  TSeasonEmployeeDialog(QWidget* parent, const TSeasonEmployee& employee,
                        TSeasonFileChooser chooser, std::filesystem::path workers,
                        std::filesystem::path assessments,
                        const std::filesystem::path& corrections = {});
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
  std::filesystem::path corrections_;
};

// Who of the commission sat on each commission day: a member a row, a day (an
// employee's date in the schedule) a column, a tick where the member was
// present; Space ticks the current cell. Below, for each day, how many of how
// many sat and whether that makes a quorum.
class TAttendanceDialog : public TSeasonDialog {
  Q_OBJECT

 public:
  TAttendanceDialog(QWidget* parent, const TSeason& season);
  const std::vector<TCommissionMember>& Result() const { return members_; }

  QTableWidget* AttendanceTable;
  QLabel* QuorumLabel;

 private:
  bool Take() override;
  void UpdateQuorum();
  std::vector<TCommissionMember> members_;
  std::vector<TDate> days_;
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
