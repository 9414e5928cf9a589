// The register: every attestation the season files of the data folder hold,
// gathered per person (the same personnel number, else the same full name),
// with the person's assessment files, the last attestation and the next one
// due by the organisation's cycle in years. Pure rules over values read by
// the caller, and the reading of a data folder beside them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "meritsheet/Assessment.h"
#include "season/Season.h"
#include "shell/ReadOutcome.h"

namespace kadrotch {

constexpr int kDefaultAttestationCycleYears = 3;
// Due soon: the next attestation within this many days.
constexpr int kRegisterDueSoonDays = 30;

// The years between attestations of an organisation (Windows-1251 name).
using TCycleYears = std::function<int(const std::string& organisation)>;

// INIT/attestation.ini, section [Cycle]: the organisation's name as the key,
// else Default, else 3; a value outside 1..10 years counts as not given.
TCycleYears CycleYearsFromIni(const std::filesystem::path& iniFile);
inline constexpr std::string_view kAttestationIniName = "attestation.ini";

struct TSeasonSource {
  std::filesystem::path File;
  TSeason Season;
};

struct TAssessmentSource {
  std::filesystem::path File;
  TParticulars Particulars;
};

struct TRegisterAttestation {
  std::filesystem::path SeasonFile;
  std::optional<TDate> Date;  // the day attested, else the day in the schedule
  bool Held = false;          // attested
  TDecision Decision = TDecision::None;
  std::string Recommendations;
  bool operator==(const TRegisterAttestation&) const = default;
};

enum class TRegisterState : std::uint8_t {
  Overdue,  // the next attestation's day has passed
  DueSoon,  // within kRegisterDueSoonDays
  Current,  // later
  Unknown,  // never attested nor scheduled
};

struct TRegisterPerson {
  std::string PersonnelNumber;
  TIdent Name;
  std::string Organisation;
  std::string Department;
  std::string Position;
  std::vector<TRegisterAttestation> Attestations;  // by date, the undated last
  std::vector<std::filesystem::path> Assessments;
  std::optional<TDate> Last;  // the last day attested
  std::optional<TDate> Next;  // a scheduled day not yet held, else Last + the cycle
  TRegisterState State = TRegisterState::Unknown;
};

// The people of the seasons (in the order first met) with their
// attestations and the assessments naming them, as of today.
std::vector<TRegisterPerson> BuildRegister(const std::vector<TSeasonSource>& seasons,
                                           const std::vector<TAssessmentSource>& assessments,
                                           const TCycleYears& cycle, const TDate& today);

// The state's word as the register and the due list show it.
std::string_view RegisterStateCaption(TRegisterState state);

// Those due within days of today or overdue: overdue first, each part by date.
std::vector<const TRegisterPerson*> DueList(const std::vector<TRegisterPerson>& people,
                                            const TDate& today, int withinDays);

// The season files under folder (*.att, every level) and the assessment
// files in assessments (*.ocn), read; a file that cannot be read is left out
// and its outcome listed in problems.
struct TRegisterSources {
  std::vector<TSeasonSource> Seasons;
  std::vector<TAssessmentSource> Assessments;
  std::vector<TReadOutcome> Problems;
};
TRegisterSources ReadRegisterSources(const std::filesystem::path& seasonsFolder,
                                     const std::filesystem::path& assessmentsFolder);

// The date years later; 29 February becomes 28 February in a common year.
TDate AddYears(const TDate& date, int years);

}  // namespace kadrotch
