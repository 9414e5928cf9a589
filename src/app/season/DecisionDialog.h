// The commission's decision on one employee: one of the four fixed wordings
// (or none yet), free recommendations, whether the previous attestation's
// recommendations were carried out, the vote and the day of the attestation.
// A vote larger than the members present, or a decision with as many votes
// against as for or more, is refused with a message saying why.
#pragma once

#include <array>
#include <cstddef>

#include "season/SeasonDialogs.h"
#include "season/SeasonRules.h"

class QRadioButton;

namespace kadrotch::ui {

class TTextMemo;

class TDecisionDialog : public TSeasonDialog {
  Q_OBJECT

 public:
  // attendance: the members present when the decision was taken (the whole
  // commission while nobody is marked) of how many.
  TDecisionDialog(QWidget* parent, const TSeasonEmployee& employee, const TAttendance& attendance);
  const TSeasonEmployee& Result() const { return employee_; }

  std::array<QRadioButton*, 5> DecisionRadios;  // by TDecision
  TTextMemo* RecommendationsMemo;               // one paragraph, as the file keeps it
  QComboBox* PreviousBox;                       // by TFulfilled
  QSpinBox* ForSpin;
  QSpinBox* AgainstSpin;
  QSpinBox* AbstainedSpin;
  QLineEdit* AttestedEdit;

 private:
  bool Take() override;
  TSeasonEmployee employee_;
  TAttendance attendance_;
};

}  // namespace kadrotch::ui
