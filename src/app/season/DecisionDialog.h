// The commission's decision on one employee: one of the four fixed wordings
// (or none yet), free recommendations, whether the previous attestation's
// recommendations were carried out, the vote and the day of the attestation.
// A vote larger than the commission is refused with a message.
#pragma once

#include <array>
#include <cstddef>

#include "season/SeasonDialogs.h"

class QRadioButton;

namespace kadrotch::ui {

class TTextMemo;

class TDecisionDialog : public TSeasonDialog {
  Q_OBJECT

 public:
  // members: how many people the commission has.
  TDecisionDialog(QWidget* parent, const TSeasonEmployee& employee, std::size_t members);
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
  std::size_t members_;
};

}  // namespace kadrotch::ui
