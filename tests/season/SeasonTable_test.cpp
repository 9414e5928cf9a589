/*
 * Checks the season table's pure functions on fixture seasons with no window involved. SeasonRows
 * turns each employee into a row: one display text and one alert per column, an overall alert, and
 * a list of broken rules. SeasonView filters and sorts those rows, and RowPasses applies one
 * filter to one row. Each test copies SampleSeason, clears or changes a few steps of one employee,
 * and passes the day explicitly, so every state follows from fixed dates rather than the clock.
 */
#include "season/SeasonTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "season/SeasonFixture.h"
#include "season/SeasonRules.h"

namespace kadrotch {
namespace {

using test::SampleSeason;
using test::U;
using test::W;

// Row cells and alerts are parallel arrays indexed by the column's enumerator value; the window's
// grid shifts the same index by one.
constexpr std::size_t Col(TSeasonColumn c) { return static_cast<std::size_t>(c); }

// One expectation about a single cell: the edit made to the only employee, the day the table is
// built for, and the column whose text and alert are compared; what labels a failing case.
struct TCellCase {
  const char* what;
  std::function<void(TSeasonEmployee&)> change;
  TDate today;
  TSeasonColumn column;
  const char* text;
  TSeasonAlert alert;
};

TEST(SeasonTable, StepCellsSayInWordsWhatTheirColourSays) {
  // The woman is scheduled for 15.03.2027: her review is due by 01.03.
  const auto noReview = [](TSeasonEmployee& e) {
    // Both review steps are cleared so the written-review cell is open rather than done; clearing
    // only the written date would leave a later step recorded.
    e.ReviewWritten.reset();
    e.ReviewHanded.reset();
  };
  const TCellCase cases[] = {
      {"done on time",
       [](TSeasonEmployee&) {},
       {2027, 3, 20},
       TSeasonColumn::ReviewWritten,
       "20.02.2027",
       TSeasonAlert::None},
      {"done late",
       [](TSeasonEmployee& e) {
         // Written four days after the deadline: the cell keeps the date but adds the late mark,
         // and the alert is Missed even though the step is done.
         e.ReviewWritten = TDate{2027, 3, 5};
       },
       {2027, 3, 20},
       TSeasonColumn::ReviewWritten,
       "05.03.2027, поздно",
       TSeasonAlert::Missed},
      {"open",
       noReview,
       {2027, 2, 10},
       TSeasonColumn::ReviewWritten,
       "до 01.03.2027",
       TSeasonAlert::None},
      {"about to be missed",
       noReview,
       {2027, 2, 27},
       TSeasonColumn::ReviewWritten,
       "скоро: до 01.03.2027",
       TSeasonAlert::DueSoon},
      {"missed",
       noReview,
       {2027, 3, 10},
       TSeasonColumn::ReviewWritten,
       "пропущен: 01.03.2027",
       TSeasonAlert::Missed},
      {"no date in the schedule",
       [&](TSeasonEmployee& e) {
         // Without a scheduled day no deadline can be derived, so the open step shows the no-date
         // text and no alert, although the same step with a date is missed on this day.
         noReview(e);
         e.Scheduled.reset();
       },
       {2027, 3, 10},
       TSeasonColumn::ReviewWritten,
       "нет даты",
       TSeasonAlert::None},
      {"decision taken",
       [](TSeasonEmployee&) {},
       {2027, 3, 20},
       TSeasonColumn::Decision,
       "соответствует, в резерв",
       TSeasonAlert::None},
      {"decision missing after the sitting",
       [](TSeasonEmployee& e) { e.Decision = TDecision::None; },
       {2027, 3, 20},
       TSeasonColumn::Decision,
       "пропущен: 15.03.2027",
       TSeasonAlert::Missed},
      {"the schedule date",
       [](TSeasonEmployee&) {},
       {2027, 3, 20},
       TSeasonColumn::Scheduled,
       "15.03.2027",
       TSeasonAlert::None},
      {"the name",
       [](TSeasonEmployee&) {},
       {2027, 3, 20},
       TSeasonColumn::Name,
       "Смирнова Ольга Викторовна",
       TSeasonAlert::None},
  };
  // Each case starts from a fresh copy, so one case's change cannot leak into the next.
  for (const TCellCase& c : cases) {
    TSeason season = SampleSeason();
    // Only the first employee (the woman) is kept, so the single row checked is hers.
    season.Employees.resize(1);
    c.change(season.Employees[0]);
    const std::vector<TSeasonRow> rows = SeasonRows(season, c.today);
    ASSERT_EQ(rows.size(), 1u) << c.what;
    EXPECT_EQ(U(rows[0].Cells[Col(c.column)]), c.text) << c.what;
    EXPECT_EQ(rows[0].Alerts[Col(c.column)], c.alert) << c.what;
  }
}

// Several unfinished steps on one row: the row's alert is the worst of them, and the next-deadline
// cell names the earliest unfinished step even when it is already missed.
TEST(SeasonTable, RowTakesTheWorstWarningAndNamesTheNextDeadline) {
  TSeason season = SampleSeason();
  TSeasonEmployee& e = season.Employees[0];
  e.ReviewAcquainted.reset();  // due 08.03: missed on the 10th
  e.Attested.reset();          // due 15.03: open
  e.Decision = TDecision::None;
  e.ResultAcquainted.reset();
  // Two days after the missed deadline and five before the open one, so both a Missed and an open
  // step are present on the same row.
  const TSeasonRow row = SeasonRows(season, {2027, 3, 10})[0];
  EXPECT_EQ(row.Alert, TSeasonAlert::Missed);
  EXPECT_EQ(U(row.Cells[Col(TSeasonColumn::NextDeadline)]), "08.03.2027, Ознакомление с отзывом");
  EXPECT_EQ(row.Alerts[Col(TSeasonColumn::NextDeadline)], TSeasonAlert::Missed);
  EXPECT_EQ(U(row.Cells[Col(TSeasonColumn::Warning)]),
            "Ознакомление с отзывом: срок 08.03.2027 пропущен");
  EXPECT_EQ(row.Alerts[Col(TSeasonColumn::Warning)], TSeasonAlert::Missed);

  // Nothing left to do: no next deadline, no warning.
  const TSeasonRow done = SeasonRows(SampleSeason(), {2027, 4, 1})[0];
  EXPECT_EQ(done.Alert, TSeasonAlert::None);
  EXPECT_EQ(done.Cells[Col(TSeasonColumn::NextDeadline)], "");
  EXPECT_EQ(done.Cells[Col(TSeasonColumn::Warning)], "");
}

// Three employees: 0 finished, 1 attested without a decision or the
// acquaintance, 2 not attested with the review acquaintance missed.
TSeason ThreeStates() {
  TSeason season = SampleSeason();
  // The copy is appended before any reference into the vector is taken, because push_back may
  // reallocate and leave earlier references dangling.
  season.Employees.push_back(season.Employees[1]);
  TSeasonEmployee& undecided = season.Employees[1];
  undecided.Decision = TDecision::None;
  undecided.ResultAcquainted.reset();
  TSeasonEmployee& late = season.Employees[2];
  late.Person.Nominative.Surname = W("Андреев");
  late.Scheduled = TDate{2027, 3, 25};
  late.ReviewAcquainted.reset();
  late.Attested.reset();
  late.Decision = TDecision::None;
  late.ResultAcquainted.reset();
  return season;
}

// Rows are reduced to their Employee indices, which point into season.Employees, so which rows a
// view kept and in what order compare as one vector.
std::vector<std::size_t> Employees(const std::vector<TSeasonRow>& rows) {
  std::vector<std::size_t> out;
  for (const TSeasonRow& row : rows) out.push_back(row.Employee);
  return out;
}

TEST(SeasonTable, FiltersKeepTheRowsInTheirState) {
  const TSeason season = ThreeStates();
  const TDate today{2027, 3, 20};
  struct TCase {
    TSeasonFilter filter;
    std::vector<std::size_t> rows;
  };
  const TCase cases[] = {
      {TSeasonFilter::All, {0, 1, 2}},     {TSeasonFilter::Warnings, {1, 2}},
      {TSeasonFilter::Missed, {1, 2}},     {TSeasonFilter::NotAttested, {2}},
      {TSeasonFilter::NoDecision, {1, 2}}, {TSeasonFilter::ResultPending, {1}},
      {TSeasonFilter::Finished, {0}},
  };
  // Every filter must have a case here; a filter added without one makes this count fail.
  ASSERT_EQ(std::size(cases), kSeasonFilterCount);
  for (const TCase& c : cases)
    EXPECT_EQ(Employees(SeasonView(season, today, c.filter, TSeasonColumn::Scheduled, false)),
              c.rows)
        << U(std::string(SeasonFilterCaption(c.filter)));
  // About to be, not missed: the warning filter takes it, the missed one does not.
  TSeason soon = SampleSeason();
  // A step due two days after today is about to be missed, not missed.
  soon.Employees[0].ResultAcquainted.reset();  // due 22.03
  EXPECT_EQ(Employees(SeasonView(soon, today, TSeasonFilter::Warnings, TSeasonColumn::Name, false)),
            (std::vector<std::size_t>{0}));
  EXPECT_TRUE(SeasonView(soon, today, TSeasonFilter::Missed, TSeasonColumn::Name, false).empty());
}

// Employee 0 is finished, 1 is attested but undecided, 2 is not attested; the expected orders
// below follow from those states and from the surnames and positions set in ThreeStates.
TEST(SeasonTable, SortsByTheColumnKeepingTiesInTheSeasonsOrder) {
  const TSeason season = ThreeStates();
  const TDate today{2027, 3, 20};
  struct TCase {
    TSeasonColumn column;
    bool descending;
    std::vector<std::size_t> rows;
  };
  const TCase cases[] = {
      // Андреев, Смирнова, Соколов.
      {TSeasonColumn::Name, false, {2, 0, 1}},
      {TSeasonColumn::Name, true, {1, 0, 2}},
      // Both men hold the same position: the tie keeps the season's order.
      {TSeasonColumn::Position, false, {0, 1, 2}},
      {TSeasonColumn::Position, true, {1, 2, 0}},
      {TSeasonColumn::Scheduled, false, {0, 1, 2}},
      {TSeasonColumn::Scheduled, true, {2, 1, 0}},
      // Missed before open before done.
      {TSeasonColumn::Decision, false, {1, 2, 0}},
      {TSeasonColumn::Attested, false, {2, 0, 1}},
      // Missed first, the earlier deadline before the later; the finished row last.
      {TSeasonColumn::Warning, false, {1, 2, 0}},
      {TSeasonColumn::NextDeadline, false, {1, 2, 0}},
  };
  // The failure message names the column and the direction, since one loop covers every case.
  for (const TCase& c : cases)
    EXPECT_EQ(Employees(SeasonView(season, today, TSeasonFilter::All, c.column, c.descending)),
              c.rows)
        << U(std::string(SeasonColumnCaption(c.column))) << (c.descending ? " desc" : " asc");
}

// A broken rule marks the row: the name red, the row among the missed, the
// rule in words; the quorum, which no step's deadline shows, in the warning.
TEST(SeasonTable, ABrokenRuleMarksTheRowAndTheQuorumIsNamedInTheWarning) {
  // Four members sit on the commission, so three are needed for a quorum on a day.
  TSeason season = test::SampleSeason();  // a commission of four
  const TDate today{2027, 3, 20};
  // The woman's scheduled day is the day whose attendance is cut below quorum.
  const TDate womansDay = *season.Employees[0].Scheduled;
  // One of four on the woman's day: no quorum; all four on the man's.
  for (std::size_t i = 0; i < season.Commission.size(); ++i) {
    // Only member 0 is marked as sitting on her day; every member sits on the man's day, so only
    // her row should carry the quorum breach.
    SetSat(season.Commission[i], womansDay, i == 0);
    SetSat(season.Commission[i], *season.Employees[1].Scheduled, true);
  }
  const std::vector<TSeasonRow> rows = SeasonRows(season, today);
  ASSERT_EQ(rows.size(), 2u);
  // A breach text only has to contain the rule's caption, which RuleCaption builds from the
  // season's periods; the text may say more around it.
  const auto has = [](const std::vector<std::string>& texts, TSeasonRule rule, const TSeason& s) {
    const std::string caption = RuleCaption(rule, s.Periods);
    return std::any_of(texts.begin(), texts.end(),
                       [&](const std::string& t) { return t.find(caption) != std::string::npos; });
  };
  const TSeasonRow& woman = rows[0];
  EXPECT_TRUE(has(woman.Breaches, TSeasonRule::Quorum, season)) << U(woman.Breaches.at(0));
  EXPECT_EQ(woman.Alert, TSeasonAlert::Missed);
  EXPECT_EQ(woman.Alerts[std::size_t(TSeasonColumn::Name)], TSeasonAlert::Missed);
  EXPECT_NE(woman.Cells[std::size_t(TSeasonColumn::Warning)].find(
                RuleCaption(TSeasonRule::Quorum, season.Periods)),
            std::string::npos)
      << U(woman.Cells[std::size_t(TSeasonColumn::Warning)]);
  // The breach alone puts the row under the Missed filter.
  EXPECT_TRUE(RowPasses(season, woman, TSeasonFilter::Missed));
  EXPECT_FALSE(has(rows[1].Breaches, TSeasonRule::Quorum, season));
}

}  // namespace
}  // namespace kadrotch
