/*
 * Finds the seasons that have a step late or coming due and turns each into a line of text.
 * DueSeasons asks SeasonDeadlines for every employee's step deadlines and counts the pending ones
 * within the window as overdue or due soon. It also remembers the earliest of them with a short
 * description. DueSeasonText then joins the caption, the two counts and that description.
 */
#include "register/DueSeasons.h"

#include "period/DateText.h"
#include "russian/Cp1251.h"
#include "season/SeasonDeadlines.h"

namespace kadrotch {

namespace {

std::string CaptionOf(const TSeasonSource& source) {
  std::string caption;
  // Parts are joined with ", " and empty ones skipped; when every part is empty, the file name
  // becomes the caption.
  for (const std::string* part : {&source.Season.Organisation, &source.Season.Department})
    if (!part->empty()) caption += (caption.empty() ? "" : ", ") + *part;
  if (!source.Season.OrderNumber.empty())
    caption.append(caption.empty() ? "" : ", ")
        .append("приказ № "_cp)
        .append(source.Season.OrderNumber);
  if (caption.empty()) caption = PathText(source.File.filename());
  return caption;
}

std::string LowerFirst(std::string_view text) {
  std::string out(text);
  // Windows-1251 capitals А..Я are 0xC0..0xDF; their small letters 0x20 further.
  if (!out.empty() && static_cast<unsigned char>(out[0]) >= 0xC0 &&
      static_cast<unsigned char>(out[0]) <= 0xDF)
    out[0] = static_cast<char>(out[0] + 0x20);
  return out;
}

}  // namespace

std::vector<TDueSeason> DueSeasons(const std::vector<TSeasonSource>& seasons, const TDate& today,
                                   int withinDays) {
  std::vector<TDueSeason> due;
  for (const TSeasonSource& source : seasons) {
    TDueSeason d;
    d.File = source.File;
    const std::vector<TEmployeeDeadlines> deadlines = SeasonDeadlines(source.Season, today);
    // deadlines[i] is read as the entry for Employees[i], which needs SeasonDeadlines to give one
    // entry per employee, in order.
    for (std::size_t i = 0; i < deadlines.size(); ++i)
      for (std::size_t s = 0; s < kSeasonStepCount; ++s) {
        // Once attested, the steps before the sitting are past mending.
        const auto which = static_cast<TSeasonStep>(s);
        if (source.Season.Employees[i].Attested && which != TSeasonStep::Decision &&
            which != TSeasonStep::ResultAcquainted)
          continue;
        const TStepStatus& step = deadlines[i].Steps[s];
        const bool pending = step.State == TStepState::Open || step.State == TStepState::DueSoon ||
                             step.State == TStepState::Missed;
        // Only open, due-soon or missed steps that have a deadline count; any other step is left
        // out.
        if (!pending || !step.Deadline) continue;
        const int left = DaysBetween(today, *step.Deadline);
        if (left > withinDays) continue;
        // Negative days left count as overdue, and 0 to withinDays as due soon; with the default 7
        // days, a deadline 3 days ahead is due soon and one 8 days ahead is skipped.
        ++(left < 0 ? d.Overdue : d.DueSoon);
        // The first counted step sets Earliest, so its default value is never compared; a later
        // step replaces it only when strictly earlier, so ties keep the first.
        if (d.Overdue + d.DueSoon == 1 || DaysBetween(*step.Deadline, d.Earliest) > 0) {
          d.Earliest = *step.Deadline;
          const TIdentFile& person = source.Season.Employees[i].Person;
          d.First = (person.ReportName.empty() ? person.Nominative.Surname : person.ReportName) +
                    ": " + LowerFirst(SeasonStepCaption(static_cast<TSeasonStep>(s)));
          d.First.append(" до "_cp).append(DateToText(*step.Deadline, '.'));
        }
      }
    if (d.Overdue + d.DueSoon == 0) continue;
    d.Caption = CaptionOf(source);
    due.push_back(std::move(d));
  }
  return due;
}

std::string DueSeasonText(const TDueSeason& due) {
  std::string text = due.Caption;
  text.append(" — "_cp);
  if (due.Overdue) text.append("просрочено: "_cp).append(std::to_string(due.Overdue));
  if (due.DueSoon)
    text.append(due.Overdue ? ", " : "")
        .append("в ближайшие дни: "_cp)
        .append(std::to_string(due.DueSoon));
  // Both counts cannot be zero here, since DueSeasons leaves such seasons out.
  return text + "; " + due.First;
}

}  // namespace kadrotch
