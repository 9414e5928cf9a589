/*
 * Gathers the attestations held in season files into one record per person and works out each
 * person's last and next attestation. BuildRegister walks the seasons in the order given and uses
 * TPeopleIndex to merge each employee into an earlier record by personnel number or by name. It
 * attaches assessments only to people already found, then sorts each person's attestations and
 * derives Last, Next and State. ReadRegisterSources supplies the seasons and assessments from
 * folders in sorted path order, and CycleYearsFromIni supplies the cycle length per organisation.
 */
#include "register/AttestationRegister.h"

#include <algorithm>
#include <map>
#include <system_error>

#include "meritsheet/AssessmentFile.h"
#include "period/DateText.h"
#include "russian/Cp1251.h"
#include "season/SeasonDeadlines.h"
#include "season/SeasonFile.h"
#include "shell/IniFile.h"
#include "staff/StaffImport.h"

namespace kadrotch {

namespace fs = std::filesystem;

namespace {

// True only when a is strictly earlier than b; the same day gives false.
bool Before(const TDate& a, const TDate& b) { return DaysBetween(a, b) > 0; }

// Where the people are found again: by personnel number, then by name.
class TPeopleIndex {
 public:
  // The maps hold indexes into people_, not pointers, so they stay right when the vector grows;
  // the pointers Find returns last only as long as the vector's storage, which BuildRegister keeps
  // fixed by reserving.
  explicit TPeopleIndex(std::vector<TRegisterPerson>& people) : people_(people) {}

  TRegisterPerson* Find(const std::string& number, const TIdent& name) const {
    if (!number.empty())
      if (const auto it = byNumber_.find(number); it != byNumber_.end())
        return &people_[it->second];
    // A name match is taken only when at most one side has a number, so a record numbered 123
    // never absorbs an employee numbered 456 of the same name; among equal keys the multimap keeps
    // insertion order, so the earliest added match wins.
    const auto range = byName_.equal_range(NameKey(name));
    for (auto it = range.first; it != range.second; ++it) {
      TRegisterPerson& p = people_[it->second];
      if (number.empty() || p.PersonnelNumber.empty()) return &p;
    }
    return nullptr;
  }

  TRegisterPerson& FindOrAdd(const TIdentFile& ident) {
    const std::string& number = ident.PersonnelNumber;
    if (TRegisterPerson* p = Find(number, ident.Nominative)) {
      // A record first met without a number adopts the number of a later match, so later lookups
      // by that number find it directly.
      if (p->PersonnelNumber.empty() && !number.empty()) {
        p->PersonnelNumber = number;
        byNumber_[number] = static_cast<std::size_t>(p - people_.data());
      }
      return *p;
    }
    TRegisterPerson p;
    p.PersonnelNumber = number;
    p.Name = ident.Nominative;
    const std::size_t index = people_.size();
    people_.push_back(std::move(p));
    if (!number.empty()) byNumber_[number] = index;
    // byName_ is a multimap, so every record with the same name key is kept and searched.
    byName_.emplace(NameKey(ident.Nominative), index);
    return people_.back();
  }

 private:
  std::vector<TRegisterPerson>& people_;
  std::map<std::string, std::size_t> byNumber_;
  std::multimap<std::string, std::size_t> byName_;
};

}  // namespace

TDate AddYears(const TDate& date, int years) {
  TDate out{date.Year + years, date.Month, date.Day};
  // For a valid date only 29 February can fail to exist in the target year; e.g. 2024-02-29 plus
  // one year gives 2025-02-28.
  if (!DateExists(out) && out.Month == 2 && out.Day == 29) out.Day = 28;
  return out;
}

TCycleYears CycleYearsFromIni(const fs::path& iniFile) {
  return [iniFile](const std::string& organisation) {
    // The file is opened on every call, so a change to it is seen by the next lookup.
    const TIniSection section(iniFile, "Cycle");
    auto valid = [](int years) { return years >= 1 && years <= 10; };
    int years = section.ReadInt("Default", kDefaultAttestationCycleYears);
    // An out-of-range Default, e.g. 0 or 12, falls back to the built-in three years; an
    // out-of-range organisation entry leaves the Default in place.
    if (!valid(years)) years = kDefaultAttestationCycleYears;
    if (!organisation.empty()) {
      const int own = section.ReadInt(organisation, years);
      if (valid(own)) years = own;
    }
    return years;
  };
}

std::vector<TRegisterPerson> BuildRegister(const std::vector<TSeasonSource>& seasons,
                                           const std::vector<TAssessmentSource>& assessments,
                                           const TCycleYears& cycle, const TDate& today) {
  std::vector<TRegisterPerson> people;
  // Pointers stay valid while the index adds: room for everyone at once.
  std::size_t total = 0;
  // Each employee adds at most one person, so the employee count bounds the register and no
  // push_back after this reserve reallocates.
  for (const TSeasonSource& s : seasons) total += s.Season.Employees.size();
  people.reserve(total);
  TPeopleIndex index(people);
  // The latest season's particulars describe the person now.
  std::map<const TRegisterPerson*, std::optional<TDate>> describedAt;
  for (const TSeasonSource& source : seasons)
    for (const TSeasonEmployee& e : source.Season.Employees) {
      TRegisterPerson& p = index.FindOrAdd(e.Person);
      TRegisterAttestation a;
      a.SeasonFile = source.File;
      a.Held = e.Attested.has_value();
      a.Date = e.Attested ? e.Attested : e.Scheduled;
      a.Decision = e.Decision;
      a.Recommendations = e.Recommendations;
      // describedAt keys on record addresses, which works only because the reserve above keeps
      // them fixed.
      auto& at = describedAt[&p];
      // The first attestation met always sets the particulars; a later one replaces them only when
      // dated and not earlier than the date they came from, so on equal dates the later season
      // wins and an undated one never replaces.
      if (p.Attestations.empty() || (a.Date && (!at || !Before(*a.Date, *at)))) {
        at = a.Date;
        p.Name = e.Person.Nominative;
        p.Organisation = source.Season.Organisation;
        p.Department =
            !e.Person.DepartmentName.empty() ? e.Person.DepartmentName : source.Season.Department;
        p.Position = e.Person.Position;
      }
      p.Attestations.push_back(std::move(a));
    }
  for (const TAssessmentSource& source : assessments) {
    const TIdentFile& worker = source.Particulars.Worker;
    // An assessment whose worker matches nobody from the seasons is dropped and adds no person.
    if (TRegisterPerson* p = index.Find(worker.PersonnelNumber, worker.Nominative))
      p->Assessments.push_back(source.File);
  }
  for (TRegisterPerson& p : people) {
    std::stable_sort(p.Attestations.begin(), p.Attestations.end(),
                     [](const TRegisterAttestation& a, const TRegisterAttestation& b) {
                       // Dated attestations come before undated ones; two undated compare equal,
                       // and stable_sort keeps them in season order.
                       if (!a.Date || !b.Date) return a.Date.has_value() && !b.Date.has_value();
                       return Before(*a.Date, *b.Date);
                     });
    // With the list sorted, the last held dated entry is the latest day attested.
    for (const TRegisterAttestation& a : p.Attestations)
      if (a.Held && a.Date) p.Last = a.Date;
    // The first unheld dated entry after Last is the earliest schedule still ahead; schedules on
    // or before Last are passed over.
    for (const TRegisterAttestation& a : p.Attestations)
      if (!a.Held && a.Date && (!p.Last || Before(*p.Last, *a.Date))) {
        p.Next = a.Date;
        break;
      }
    // An empty cycle function counts as three years; e.g. Last 2022-05-10 with a three-year cycle
    // gives Next 2025-05-10.
    if (!p.Next && p.Last) p.Next = AddYears(*p.Last, cycle ? cycle(p.Organisation) : 3);
    // Overdue when Next is before today; DueSoon runs from today itself up to kRegisterDueSoonDays
    // ahead, e.g. today 1 March and Next 20 March is 19 days, so due soon.
    if (!p.Next)
      p.State = TRegisterState::Unknown;
    else if (Before(*p.Next, today))
      p.State = TRegisterState::Overdue;
    else if (DaysBetween(today, *p.Next) <= kRegisterDueSoonDays)
      p.State = TRegisterState::DueSoon;
    else
      p.State = TRegisterState::Current;
  }
  return people;
}

std::string_view RegisterStateCaption(TRegisterState state) {
  switch (state) {
    case TRegisterState::Overdue:
      return "просрочена"_cp;
    case TRegisterState::DueSoon:
      return "скоро"_cp;
    case TRegisterState::Current:
      return "в срок"_cp;
    case TRegisterState::Unknown:
      break;
  }
  // Unknown and any value outside the enum both get this caption.
  return "нет сведений"_cp;
}

std::vector<const TRegisterPerson*> DueList(const std::vector<TRegisterPerson>& people,
                                            const TDate& today, int withinDays) {
  std::vector<const TRegisterPerson*> due;
  // There is no lower bound, so every overdue person, with negative days left, is included; a
  // person without Next never is.
  for (const TRegisterPerson& p : people)
    if (p.Next && DaysBetween(today, *p.Next) <= withinDays) due.push_back(&p);
  // Ascending Next puts the overdue first; the pointers point into people and hold only while that
  // vector is unchanged.
  std::stable_sort(due.begin(), due.end(), [](const TRegisterPerson* a, const TRegisterPerson* b) {
    return Before(*a->Next, *b->Next);
  });
  return due;
}

TRegisterSources ReadRegisterSources(const fs::path& seasonsFolder,
                                     const fs::path& assessmentsFolder) {
  TRegisterSources sources;
  auto files = [](const fs::path& folder, std::string_view extension, bool deep) {
    std::vector<fs::path> found;
    std::error_code ec;
    auto take = [&](const fs::directory_entry& entry) {
      // Extensions are compared in lower case, so .ATT and .att both match; the extension passed
      // in must itself be lower case with its dot.
      std::error_code e;
      std::string ext = entry.path().extension().string();
      for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (ext == extension && entry.is_regular_file(e)) found.push_back(entry.path());
    };
    const auto options = fs::directory_options::skip_permission_denied;
    if (deep) {
      // An iteration error ends the walk quietly and keeps what was found so far; folders denied
      // by permissions are skipped.
      for (fs::recursive_directory_iterator it(folder, options, ec), end; !ec && it != end;
           it.increment(ec))
        take(*it);
    } else {
      for (fs::directory_iterator it(folder, options, ec), end; !ec && it != end; it.increment(ec))
        take(*it);
    }
    // Sorting makes the season order, and so the order in which people are first met, the same on
    // every run.
    std::sort(found.begin(), found.end());
    return found;
  };
  for (const fs::path& file : files(seasonsFolder, SeasonFileExtension, true)) {
    TSeasonSource source{file, {}};
    const TReadOutcome outcome = ReadSeasonFile(file, source.Season);
    if (outcome.Ok())
      sources.Seasons.push_back(std::move(source));
    else
      sources.Problems.push_back(outcome);
  }
  // Assessments are taken from the top folder only, while seasons are searched at every depth.
  for (const fs::path& file : files(assessmentsFolder, ".ocn", false)) {
    TAssessment assessment;
    const TReadOutcome outcome = ReadAssessmentFile(file, assessment);
    // Only the TParticulars part of the assessment is kept in the source.
    if (outcome.Ok())
      sources.Assessments.push_back({file, static_cast<TParticulars&>(assessment)});
    else
      sources.Problems.push_back(outcome);
  }
  return sources;
}

}  // namespace kadrotch
