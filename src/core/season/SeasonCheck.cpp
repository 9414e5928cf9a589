/*
 * Checks a season paper before it is compiled: each placeholder the template names is looked up in
 * the SeasonPlaceholders table, its field's Filled test runs against the season and the chosen
 * employee, and missing fields become problems with what to fix. Placeholders whose wording
 * follows the employee's sex trigger one sex check after the scan. A fixed table of date pairs,
 * kOrderRules, then flags every pair of the employee's dates that are both set and out of order.
 * Problems come out in that order: unknown and empty fields in template order, then the sex
 * problem, then the date pairs in table order.
 */
#include "season/SeasonCheck.h"

#include <algorithm>
#include <initializer_list>
#include <optional>

#include "period/DateText.h"
#include "persons/PersonEntry.h"
#include "season/SeasonDeadlines.h"
#include "season/SeasonRules.h"

namespace kadrotch {

namespace {

// Only a member with this role and a non-empty nominative surname counts, so a row added to the
// commission but left blank does not fill the role.
bool HasRole(const TSeason& s, TCommissionRole role) {
  return std::any_of(s.Commission.begin(), s.Commission.end(), [role](const TCommissionMember& m) {
    return m.Role == role && !m.Person.Nominative.Surname.empty();
  });
}

// Surname and first name are both needed; the patronymic is not, so a person without one still
// counts as named.
bool Named(const TIdentFile& p) {
  return !p.Nominative.Surname.empty() && !p.Nominative.FirstName.empty();
}

// An all-zero vote counts as not recorded, because the counts start at zero and a real sitting has
// at least one vote.
bool Voted(const TSeasonEmployee& e) { return e.Vote.For + e.Vote.Against + e.Vote.Abstained > 0; }

using S = const TSeason&;
using E = const TSeasonEmployee&;

}  // namespace

// The employee's name and the endings of words about the employee follow the
// employee's sex; nothing else does.
const std::array<TSeasonPlaceholder, kSeasonPlaceholderCount> SeasonPlaceholders = {{
    {"ATT_ORG_HERE", [](S s, E) { return !s.Organisation.empty(); },
     "Не указана организация: введите её в свойствах аттестации."_cp, false},
    {"ATT_DEPT_HERE", [](S s, E) { return !s.Department.empty(); },
     "Не указано подразделение: введите его в свойствах аттестации."_cp, false},
    {"ATT_ORDERNUM_HERE", [](S s, E) { return !s.OrderNumber.empty(); },
     "Не указан номер приказа о проведении аттестации: введите его в свойствах аттестации."_cp,
     false},
    {"ATT_ORDERDATE_HERE", [](S s, E) { return s.OrderDate.has_value(); },
     "Не указана дата приказа о проведении аттестации: введите её в свойствах аттестации."_cp,
     false},
    {"ATT_CHAIR_HERE", [](S s, E) { return HasRole(s, TCommissionRole::Chair); },
     "Не назначен председатель аттестационной комиссии: добавьте его в состав комиссии."_cp, false},
    {"ATT_DEPUTY_HERE", [](S s, E) { return HasRole(s, TCommissionRole::Deputy); },
     "Не назначен заместитель председателя комиссии: добавьте его в состав комиссии."_cp, false},
    {"ATT_SECRETARY_HERE", [](S s, E) { return HasRole(s, TCommissionRole::Secretary); },
     "Не назначен секретарь аттестационной комиссии: добавьте его в состав комиссии."_cp, false},
    {"ATT_MEMBERS_HERE", [](S s, E) { return HasRole(s, TCommissionRole::Member); },
     "В комиссии нет ни одного члена: добавьте членов комиссии."_cp, false},
    {"ATT_NAME_HERE", [](S, E e) { return Named(e.Person); },
     "Не указаны фамилия и имя сотрудника: введите их в карточке сотрудника."_cp, true},
    {"ATT_POSITION_HERE", [](S, E e) { return !e.Person.Position.empty(); },
     "Не указана должность сотрудника: введите её в карточке сотрудника."_cp, false},
    {"ATT_BIRTHYEAR_HERE", [](S, E e) { return e.BirthYear != 0; },
     "Не указан год рождения сотрудника: введите его в карточке сотрудника."_cp, false},
    {"ATT_EDUCATION_HERE", [](S, E e) { return !e.Education.empty(); },
     "Не указано образование сотрудника: введите его в карточке сотрудника."_cp, false},
    {"ATT_TRAINING_HERE", [](S, E e) { return !e.FurtherTraining.empty(); },
     "Не указано повышение квалификации: введите его или «не проходил(а)» в карточке "
     "сотрудника."_cp,
     false},
    {"ATT_APPOINTED_HERE", [](S, E e) { return e.Appointed.has_value(); },
     "Не указана дата назначения на должность: введите её в карточке сотрудника."_cp, false},
    {"ATT_TOTALSERVICE_HERE", [](S, E e) { return !e.TotalService.empty(); },
     "Не указан общий трудовой стаж: введите его в карточке сотрудника."_cp, false},
    {"ATT_POSTSERVICE_HERE", [](S, E e) { return !e.PostService.empty(); },
     "Не указан стаж в должности: введите его в карточке сотрудника."_cp, false},
    {"ATT_SCHEDULED_HERE", [](S, E e) { return e.Scheduled.has_value(); },
     "Сотруднику не назначена дата по графику аттестации: введите её в графике."_cp, false},
    {"ATT_SUPERIOR_HERE", [](S, E e) { return Named(e.Superior); },
     "Не указан непосредственный руководитель сотрудника: выберите его в карточке "
     "сотрудника."_cp,
     false},
    {"ATT_SUPERIOR_POSITION_HERE", [](S, E e) { return !e.Superior.Position.empty(); },
     "Не указана должность руководителя: введите её в карточке руководителя."_cp, false},
    {"ATT_ATTESTED_HERE", [](S, E e) { return e.Attested.has_value(); },
     "Не указана дата аттестации: запишите её вместе с решением комиссии."_cp, false},
    {"ATT_DECISION_HERE", [](S, E e) { return e.Decision != TDecision::None; },
     "Не записано решение аттестационной комиссии: запишите решение и голосование."_cp, false},
    {"ATT_RECOMMENDATIONS_HERE", nullptr, {}, false},
    {"ATT_PREVIOUS_HERE", [](S, E e) { return e.PreviousFulfilled != TFulfilled::Unknown; },
     "Не указано, выполнены ли рекомендации предыдущей аттестации: отметьте это вместе с "
     "решением."_cp,
     false},
    {"ATT_VOTEFOR_HERE", [](S, E e) { return Voted(e); },
     "Не записаны итоги голосования: запишите их вместе с решением комиссии."_cp, false},
    {"ATT_VOTEAGAINST_HERE", [](S, E e) { return Voted(e); },
     "Не записаны итоги голосования: запишите их вместе с решением комиссии."_cp, false},
    {"ATT_VOTEABSTAINED_HERE", [](S, E e) { return Voted(e); },
     "Не записаны итоги голосования: запишите их вместе с решением комиссии."_cp, false},
    {"ATT_RESULTDATE_HERE", [](S, E e) { return e.ResultAcquainted.has_value(); },
     "Не указана дата ознакомления с результатами аттестации: введите её, когда сотрудник "
     "распишется."_cp,
     false},
    // The day the employee signed the schedule; blank until then, for the pen.
    {"ATT_SCHEDULEACQ_HERE", nullptr, {}, false},
    // «ознакомлен(а)» and the like: the ending only.
    {"ATT_A_HERE", nullptr, {}, true},
    // Of a repeated block's item: its number, a commission member's role.
    {"ATT_NO_HERE", nullptr, {}, false},
    {"ATT_ROLE_HERE", nullptr, {}, false},
    // A protocol's day and number: the employee's date in the schedule.
    {"ATT_DAY_HERE", [](S, E e) { return e.Scheduled.has_value(); },
     "Сотруднику не назначена дата по графику аттестации: введите её в графике."_cp, false},
    {"ATT_PROTOCOLNUM_HERE", [](S, E e) { return e.Scheduled.has_value(); },
     "Сотруднику не назначена дата по графику аттестации: введите её в графике."_cp, false},
    // The order on the attestation cited as far as it is known.
    {"ATT_ORDERREF_HERE", nullptr, {}, false},
    {"ATT_RESULTSNUM_HERE", [](S s, E) { return !s.ResultsOrderNumber.empty(); },
     "Не указан номер приказа по итогам аттестации: введите его в свойствах аттестации."_cp, false},
    {"ATT_RESULTSDATE_HERE", [](S s, E) { return s.ResultsOrderDate.has_value(); },
     "Не указана дата приказа по итогам аттестации: введите её в свойствах аттестации."_cp, false},
    // The periods of the rules, always worded.
    {"ATT_NOTICE_HERE", nullptr, {}, false},
    {"ATT_HANDEDPERIOD_HERE", nullptr, {}, false},
    {"ATT_REVIEWPERIOD_HERE", nullptr, {}, false},
    {"ATT_RESULTPERIOD_HERE", nullptr, {}, false},
    // «Рекомендации комиссии: ...», left out when there are none.
    {"ATT_RECSENTENCE_HERE", nullptr, {}, false},
    // Who sat on the employee's day and the quorum.
    {"ATT_ATTENDANCE_HERE",
     [](S s, E e) { return !e.Scheduled || AttendanceOn(s, *e.Scheduled).Recorded; },
     "Не отмечено, кто из комиссии присутствовал на заседании: отметьте присутствующих, иначе в "
     "протоколе будет указан весь состав комиссии."_cp,
     false},
    // A signature's name, an item's closing mark, the last item's keeping with the next.
    {"ATT_SIGNNAME_HERE", nullptr, {}, false},
    {"ATT_SEP_HERE", nullptr, {}, false},
    {"ATT_KEEPN_LAST_HERE", nullptr, {}, false},
}};

namespace {

// Joins Windows-1251 pieces into one message; pieces of a _cp literal and the user's text are
// appended as they are, with no recoding.
std::string Concat(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts) text += part;
  return text;
}

// Linear search over the fixed table; a name not in it yields nullptr, which CheckPaper reports as
// an unknown placeholder.
const TSeasonPlaceholder* FindPlaceholder(std::string_view name) {
  for (const TSeasonPlaceholder& p : SeasonPlaceholders)
    if (p.Name == name) return &p;
  return nullptr;
}

// Two dates of the sequence: the first may not be later than the second.
struct TOrderRule {
  // The label quoted in the message for the earlier date; EarlierDate fetches that date from the
  // season or the employee, and empty means the pair is skipped.
  std::string_view Earlier;
  std::optional<TDate> (*EarlierDate)(S, E);
  std::string_view Later;
  std::optional<TDate> (*LaterDate)(S, E);
};

// Step labels quoted in the out-of-order message; several rules share one label, so each step is
// worded the same way everywhere.
constexpr std::string_view kOrderDate = "дата приказа"_cp;
constexpr std::string_view kScheduled = "дата по графику"_cp;
constexpr std::string_view kScheduleAcquainted = "ознакомление с графиком"_cp;
constexpr std::string_view kAppointed = "назначение на должность"_cp;
constexpr std::string_view kWritten = "отзыв написан"_cp;
constexpr std::string_view kHanded = "отзыв передан в комиссию"_cp;
constexpr std::string_view kReviewAcquainted = "ознакомление с отзывом"_cp;
constexpr std::string_view kAttested = "аттестация"_cp;
constexpr std::string_view kResultAcquainted = "ознакомление с результатами"_cp;

// Each pair is checked only when both dates are present, and the same day on both sides passes.
// The table lists pairs, not a chain, so steps with no dependency, such as the review being handed
// and the employee being acquainted with it, are never compared with each other.
const TOrderRule kOrderRules[] = {
    {kOrderDate, [](S s, E) { return s.OrderDate; }, kScheduled,
     [](S, E e) { return e.Scheduled; }},
    {kOrderDate, [](S s, E) { return s.OrderDate; }, kScheduleAcquainted,
     [](S, E e) { return e.ScheduleAcquainted; }},
    {kScheduleAcquainted, [](S, E e) { return e.ScheduleAcquainted; }, kAttested,
     [](S, E e) { return e.Attested; }},
    {kAppointed, [](S, E e) { return e.Appointed; }, kAttested, [](S, E e) { return e.Attested; }},
    {kWritten, [](S, E e) { return e.ReviewWritten; }, kHanded,
     [](S, E e) { return e.ReviewHanded; }},
    {kWritten, [](S, E e) { return e.ReviewWritten; }, kReviewAcquainted,
     [](S, E e) { return e.ReviewAcquainted; }},
    {kHanded, [](S, E e) { return e.ReviewHanded; }, kAttested, [](S, E e) { return e.Attested; }},
    {kReviewAcquainted, [](S, E e) { return e.ReviewAcquainted; }, kAttested,
     [](S, E e) { return e.Attested; }},
    {kAttested, [](S, E e) { return e.Attested; }, kResultAcquainted,
     [](S, E e) { return e.ResultAcquainted; }},
};

}  // namespace

std::vector<TPaperProblem> CheckPaper(const TSeason& season, std::size_t employee,
                                      std::span<const std::string> placeholders) {
  // Looked up once and shared by every Filled test and every date rule below.
  const TSeasonEmployee& e = season.Employees.at(employee);
  std::vector<TPaperProblem> problems;
  // The views point into the caller's placeholder strings, so they stay valid for the whole call.
  std::vector<std::string_view> seen;
  // Set when any known placeholder in the template has wording that changes with sex. The check
  // runs once after the loop, so it yields a single problem however many such placeholders there
  // are.
  bool agrees = false;
  for (const std::string& name : placeholders) {
    // A placeholder repeated in the template, for example the employee's name in several places,
    // is examined only the first time.
    if (std::find(seen.begin(), seen.end(), name) != seen.end()) continue;
    seen.push_back(name);
    const TSeasonPlaceholder* p = FindPlaceholder(name);
    // An unknown name is reported and skipped; it neither sets agrees nor hides an empty-field
    // problem.
    if (!p) {
      problems.push_back({TPaperProblemKind::UnknownPlaceholder,
                          Concat({"В шаблоне есть поле «"_cp, name,
                                  "», которое программа не заполняет: оно останется в тексте. "
                                  "Исправьте или удалите его в шаблоне."_cp})});
      continue;
    }
    // Placeholders with no Filled test, such as the ending-only one, still count here, so a
    // template that only varies endings still needs the sex.
    agrees = agrees || p->AgreesWithSex;
    // Placeholders of one field (the counts of the vote) name it once.
    const bool told = std::any_of(problems.begin(), problems.end(), [p](const TPaperProblem& q) {
      // Matching on the Fix prefix joins placeholders that share a message: the three vote counts,
      // or the scheduled date, the protocol day and the protocol number. Whichever comes first in
      // the template reports the problem, and the others are silent.
      return q.Kind == TPaperProblemKind::EmptyField && q.Text.starts_with(p->Fix);
    });
    // A nullptr Filled marks a field that may stay empty or is always worded, so it never yields
    // an empty-field problem.
    if (p->Filled && !p->Filled(season, e) && !told)
      problems.push_back(
          {TPaperProblemKind::EmptyField, Concat({p->Fix, " (поле шаблона "_cp, name, ")"})});
  }
  // The papers take the sex a patronymic tells (WithProposedForms).
  if (agrees && !e.SexKnown && !SexOfPatronymic(e.Person.Nominative.Patronymic))
    problems.push_back({TPaperProblemKind::SexUnknown,
                        std::string("Не указан пол сотрудника: укажите его в карточке "
                                    "сотрудника, иначе имя и окончания будут написаны в мужском "
                                    "роде."_cp)});
  // Runs for every employee whatever placeholders the template uses, so a paper that shows no
  // dates can still report dates out of order.
  for (const TOrderRule& r : kOrderRules) {
    const std::optional<TDate> earlier = r.EarlierDate(season, e);
    const std::optional<TDate> later = r.LaterDate(season, e);
    // DaysBetween(earlier, later) is later minus earlier in days. With the order dated 10.03 and
    // the scheduled date 09.03 it gives -1, and the pair is reported. With both on 10.03 it gives
    // 0, and the pair passes.
    if (!earlier || !later || DaysBetween(*earlier, *later) >= 0) continue;
    problems.push_back({TPaperProblemKind::DatesOutOfSequence,
                        Concat({"Даты не по порядку: «"_cp, r.Later, "» ("_cp,
                                DateToText(*later, '.'), ") раньше, чем «"_cp, r.Earlier, "» ("_cp,
                                DateToText(*earlier, '.'), "). Исправьте одну из дат."_cp})});
  }
  // An empty list means the paper can be compiled as is.
  return problems;
}

}  // namespace kadrotch
