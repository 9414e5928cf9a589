/*
 * Builds and reads the commission's decision dialog for one employee on the common season dialog
 * frame. The constructor fills the decision radios, the recommendations memo, the
 * previous-recommendations box, three vote counts, a members-present line and the attestation date
 * from a copy of the employee. Take runs when OK is pressed: it checks the vote against the
 * members present, then the date, and only after both pass writes the widgets back into that copy,
 * which Result returns.
 */
#include "season/DecisionDialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "russian/Cp1251.h"
#include "season/SeasonTable.h"
#include "shell/FormKit.h"
#include "shell/Messages.h"
#include "shell/ScreenText.h"
#include "tablewin/TextMemo.h"

namespace kadrotch::ui {

namespace {

// Vote counts run from 0 to 999; the spin box clamps a stored value outside that range.
QSpinBox* VoteSpin(QWidget* parent, const char* name, int value) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(QString::fromLatin1(name));
  spin->setRange(0, 999);
  spin->setValue(value);
  return spin;
}

// The longest wordings on two lines, so the dialog fits a small screen.
QString TwoLines(QString text) {
  // A wording of up to 56 characters stays as it is. In a longer one, the last space at or before
  // position 56 becomes a line break: a 70-character text with spaces at 40 and 60 breaks at 40.
  // With no such space, or one only at position 0, the text stays on one line.
  constexpr int kLine = 56;
  if (text.size() <= kLine) return text;
  const int space = text.lastIndexOf(QLatin1Char(' '), kLine);
  if (space > 0) text[space] = QLatin1Char('\n');
  return text;
}

}  // namespace

TDecisionDialog::TDecisionDialog(QWidget* parent, const TSeasonEmployee& employee,
                                 const TAttendance& attendance)
    : TSeasonDialog(parent, "DecisionForm", "Решение аттестационной комиссии"_cp, kDecisionHelp),
      employee_(employee),
      attendance_(attendance) {
  auto* who = MakeLabel(this, "EmployeeLabel", ToScreen(FullName(employee.Person)));
  QFont bold = who->font();
  bold.setBold(true);
  who->setFont(bold);

  auto* decisions = new QGroupBox(ToScreen("Решение"_cp), this);
  decisions->setObjectName("DecisionGroup");
  auto* decisionLayout = new QVBoxLayout(decisions);
  auto* group = new QButtonGroup(this);
  const char* names[] = {"NoneRadio", "FitsRadio", "FitsReserveRadio", "FitsAfterTrainingRadio",
                         "DoesNotFitRadio"};
  // Radio i stands for the decision whose value is i and gets the mnemonic &i, so Alt+0 to Alt+4
  // pick a decision. The button group's ids are the same values, and the group keeps at most one
  // radio checked.
  for (std::size_t i = 0; i < DecisionRadios.size(); ++i) {
    const auto decision = static_cast<TDecision>(i);
    const std::string text = decision == TDecision::None ? std::string("не принято"_cp)
                                                         : std::string(DecisionText(decision));
    auto* radio =
        new QRadioButton(QStringLiteral("&%1 ").arg(i) + TwoLines(ToScreen(text)), decisions);
    radio->setObjectName(QString::fromLatin1(names[i]));
    group->addButton(radio, int(i));
    decisionLayout->addWidget(radio);
    DecisionRadios[i] = radio;
  }
  DecisionRadios[static_cast<std::size_t>(employee.Decision)]->setChecked(true);

  auto* form = new QFormLayout;
  RecommendationsMemo = new TTextMemo(this);
  RecommendationsMemo->setObjectName("RecommendationsMemo");
  RecommendationsMemo->SetText(employee.Recommendations);
  RecommendationsMemo->setFixedHeight(RecommendationsMemo->fontMetrics().height() * 4 + 12);
  form->addRow(ToScreen("&Рекомендации"_cp), RecommendationsMemo);
  PreviousBox = new QComboBox(this);
  PreviousBox->setObjectName("PreviousBox");
  for (TFulfilled f : {TFulfilled::Unknown, TFulfilled::Yes, TFulfilled::No})
    PreviousBox->addItem(ToScreen(FulfilledText(f)));
  // The items are added in TFulfilled order, so the stored value serves as the row, and Take casts
  // the row back.
  PreviousBox->setCurrentIndex(static_cast<int>(employee.PreviousFulfilled));
  form->addRow(ToScreen("Рекомендации &прошлой аттестации"_cp), PreviousBox);

  ForSpin = VoteSpin(this, "ForSpin", employee.Vote.For);
  AgainstSpin = VoteSpin(this, "AgainstSpin", employee.Vote.Against);
  AbstainedSpin = VoteSpin(this, "AbstainedSpin", employee.Vote.Abstained);
  auto* votes = new QHBoxLayout;
  const std::pair<std::string_view, QSpinBox*> voteRows[] = {
      {"&За"_cp, ForSpin}, {"Прот&ив"_cp, AgainstSpin}, {"&Воздержались"_cp, AbstainedSpin}};
  for (const auto& [caption, spin] : voteRows) {
    auto* label = new QLabel(ToScreen(caption), this);
    label->setBuddy(spin);
    votes->addWidget(label);
    votes->addWidget(spin);
  }
  votes->addStretch(1);
  form->addRow(ToScreen("Голосование:"_cp), votes);
  const std::string present = attendance.Recorded
                                  ? std::string("Присутствовали членов комиссии: "_cp) +
                                        std::to_string(attendance.Present) +
                                        std::string(" из "_cp) + std::to_string(attendance.Members)
                                  : std::string("В комиссии членов: "_cp) +
                                        std::to_string(attendance.Members) +
                                        std::string(" (присутствие не отмечено)"_cp);
  auto* size = MakeLabel(this, "MembersLabel", ToScreen(present));
  // An empty caption puts the line in the field column, under the fields above it.
  form->addRow(QString(), size);
  // Decided on the day of the attestation, as a rule: the day by the schedule
  // until another is recorded.
  AttestedEdit = AddSeasonDateEdit(form, "AttestedEdit", "&Дата аттестации"_cp,
                                   employee.Attested ? employee.Attested : employee.Scheduled);

  auto* body = new QVBoxLayout;
  body->addWidget(who);
  body->addWidget(decisions);
  body->addLayout(form);
  SetBody(body);
  // SetBody has just given the focus to the first field; this moves it to the checked decision
  // instead.
  DecisionRadios[static_cast<std::size_t>(employee.Decision)]->setFocus(Qt::OtherFocusReason);
  resize(std::max(560, sizeHint().width()), sizeHint().height());
}

// Runs on OK through the frame's accept; false keeps the dialog open. Both checks come before any
// change, so a refused attempt leaves Result as it was.
bool TDecisionDialog::Take() {
  const TVote vote{ForSpin->value(), AgainstSpin->value(), AbstainedSpin->value()};
  TDecision decision = TDecision::None;
  for (std::size_t i = 0; i < DecisionRadios.size(); ++i)
    if (DecisionRadios[i]->isChecked()) decision = static_cast<TDecision>(i);
  if (const std::string problem = DecisionRefusal(decision, vote, attendance_.Present);
      !problem.empty()) {
    ShowWarning(problem, kDecisionHelp);
    // A refusal always sends the focus to the For count, selected so that typing replaces it.
    ForSpin->setFocus(Qt::OtherFocusReason);
    ForSpin->selectAll();
    return false;
  }
  std::optional<TDate> attested;
  // ReadSeasonDateEdit has already reported and focused a bad date.
  if (!ReadSeasonDateEdit(AttestedEdit, attested)) return false;
  employee_.Decision = decision;
  employee_.Recommendations = RecommendationsMemo->Text();
  employee_.PreviousFulfilled =
      static_cast<TFulfilled>(std::clamp(PreviousBox->currentIndex(), 0, 2));
  employee_.Vote = vote;
  employee_.Attested = attested;
  return true;
}

}  // namespace kadrotch::ui
