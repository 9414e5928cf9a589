// One attestation season of a department as a plain value: the order, the
// commission, and per employee the schedule date, the dates of each step, the
// decision and the vote. The season file, the deadline rules and the papers
// all work from this value; it reads nothing itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "russian/Cp1251.h"
#include "shell/Records.h"

namespace kadrotch {

enum class TCommissionRole : std::uint8_t { Chair, Deputy, Secretary, Member };

struct TCommissionMember {
  TIdentFile Person;  // the name and the position
  TCommissionRole Role = TCommissionRole::Member;
  // The commission days (employees' dates in the schedule) the member sat
  // on, in calendar order, each once. Kept with the member so that a member
  // added, removed or moved keeps the right days.
  std::vector<TDate> Sat{};
  bool operator==(const TCommissionMember&) const = default;
};

// The commission's decision: none yet, or one of the four fixed wordings.
enum class TDecision : std::uint8_t { None, Fits, FitsReserve, FitsAfterTraining, DoesNotFit };

// The decision's wording as the papers write it; empty for None.
constexpr std::string_view DecisionText(TDecision decision) {
  switch (decision) {
    case TDecision::Fits:
      return "соответствует занимаемой должности"_cp;
    case TDecision::FitsReserve:
      return "соответствует занимаемой должности и рекомендуется к включению в кадровый резерв"_cp;
    case TDecision::FitsAfterTraining:
      return "соответствует занимаемой должности при условии успешного прохождения обучения "
             "(повышения квалификации)"_cp;
    case TDecision::DoesNotFit:
      return "не соответствует занимаемой должности"_cp;
    case TDecision::None:
      break;
  }
  return {};
}

// Whether the recommendations of the previous attestation were carried out.
enum class TFulfilled : std::uint8_t { Unknown, Yes, No };

struct TVote {
  std::int32_t For = 0;
  std::int32_t Against = 0;
  std::int32_t Abstained = 0;
  bool operator==(const TVote&) const = default;
};

struct TSeasonEmployee {
  TIdentFile Person;
  // Person.Sex says man or woman only when this is set: an employee typed in
  // rather than taken from a person file starts without it.
  bool SexKnown = false;
  // What the attestation list asks and a person file does not hold.
  std::int32_t BirthYear = 0;  // 0: not given
  std::string Education;
  std::string FurtherTraining;
  std::optional<TDate> Appointed;  // to the present position
  std::string TotalService;        // as written on the list, e.g. «12 лет»
  std::string PostService;
  std::optional<TDate> Scheduled;  // the employee's date in the schedule
  TIdentFile Superior;
  // The superior's assessment file as Windows-1251 text like every other
  // text; a relative path is read from the season file's folder
  // (ResolveAssessmentPath in SeasonRules.h).
  std::string AssessmentFile;
  // The steps, each the day it happened; none while it has not.
  std::optional<TDate> ScheduleAcquainted;  // acquainted with the schedule
  std::optional<TDate> ReviewWritten;
  std::optional<TDate> ReviewHanded;      // handed to the commission
  std::optional<TDate> ReviewAcquainted;  // acquainted with the review
  std::optional<TDate> Attested;
  std::optional<TDate> ResultAcquainted;  // acquainted with the attestation list
  TDecision Decision = TDecision::None;
  std::string Recommendations;
  TFulfilled PreviousFulfilled = TFulfilled::Unknown;
  TVote Vote;
  bool operator==(const TSeasonEmployee&) const = default;
};

// A period of the attestation's rules as the regulation words it: «две
// недели», «месяц», «10 дней».
enum class TPeriodUnit : std::uint8_t { Days, Weeks, Months };
struct TSeasonPeriod {
  std::int32_t Count = 0;
  TPeriodUnit Unit = TPeriodUnit::Days;
  bool operator==(const TSeasonPeriod&) const = default;
};

// The periods of the season's rules; the defaults are the usual practice.
struct TSeasonPeriods {
  // The schedule made known at least this long before the first attestation day.
  TSeasonPeriod Notice{2, TPeriodUnit::Weeks};
  // The review handed to the commission at least this long before the employee's day.
  TSeasonPeriod ReviewHanded{2, TPeriodUnit::Weeks};
  // The employee acquainted with the review at least this long before the day.
  TSeasonPeriod ReviewAcquainted{1, TPeriodUnit::Weeks};
  // The employee acquainted with the result within this long after the attestation.
  TSeasonPeriod ResultAcquainted{1, TPeriodUnit::Weeks};
  bool operator==(const TSeasonPeriods&) const = default;
};

struct TSeason {
  std::string Organisation;
  std::string Department;
  std::string OrderNumber;
  std::optional<TDate> OrderDate;
  // The order on the results, which cites its own number and date.
  std::string ResultsOrderNumber;
  std::optional<TDate> ResultsOrderDate;
  TSeasonPeriods Periods;
  std::vector<TCommissionMember> Commission;
  std::vector<TSeasonEmployee> Employees;  // in schedule order
  bool operator==(const TSeason&) const = default;
};

}  // namespace kadrotch
