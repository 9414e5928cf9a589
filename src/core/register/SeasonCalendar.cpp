/*
 * Exports a season as calendar text: a VCALENDAR with one all-day event for each dated step of
 * each employee. SeasonCalendarText computes the step deadlines on a copy of the season and builds
 * each event's fields in Windows-1251. It converts those fields to UTF-8 and escapes them with
 * CalendarEscaped, and every line passes through CalendarFolded. Event identifiers come from a
 * hash of the season and the person, so exporting the same season again yields the same
 * identifiers.
 */
#include "register/SeasonCalendar.h"

#include <cstdint>
#include <cstdio>
#include <optional>

#include "period/DateText.h"
#include "russian/Cp1251.h"
#include "season/SeasonDeadlines.h"
#include "staff/StaffImport.h"

namespace kadrotch {

namespace {

std::string DateValue(const TDate& date) {
  char text[16];
  // The modulo keeps each field within its width, so the text is at most eight digits and fits the
  // buffer.
  std::snprintf(text, sizeof text, "%04d%02d%02d", date.Year % 10000, date.Month % 100,
                date.Day % 100);
  return text;
}

// Stable across exports, so that a calendar imported again replaces its events.
std::string Hash(std::string_view text) {
  // Each byte is xored in and the value then multiplied, with 64-bit wraparound; the result
  // depends only on the text's bytes.
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char out[20];
  // Always 16 hex digits, so every identifier has the same length.
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
  return out;
}

}  // namespace

std::string CalendarEscaped(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    // e.g. "a,b;c" becomes "a\,b\;c".
    if (c == '\\' || c == ';' || c == ',') {
      out += '\\';
      out += c;
    } else if (c == '\r' || c == '\n') {
      // A CR LF pair, a lone CR and a lone LF each become the two characters backslash and n.
      if (c == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
      out += "\\n";
    } else if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

std::string CalendarFolded(std::string_view line) {
  std::string out;
  std::size_t width = 0;  // octets on the current line
  for (std::size_t i = 0; i < line.size();) {
    std::size_t length = 1;
    const auto b = static_cast<unsigned char>(line[i]);
    // The length comes from the lead byte, so a multi-byte UTF-8 character is never split across a
    // fold.
    if (b >= 0xF0)
      length = 4;
    else if (b >= 0xE0)
      length = 3;
    else if (b >= 0xC0)
      length = 2;
    // A sequence cut short at the end of the text is copied as far as it goes.
    length = std::min(length, line.size() - i);
    // Lines hold at most 75 octets, and a continuation starts with a blank that counts as its
    // first octet; e.g. 80 ASCII characters give 75, then CR LF, a blank and the remaining 5.
    if (width + length > 75) {
      out += "\r\n ";
      width = 1;
    }
    out.append(line.substr(i, length));
    width += length;
    i += length;
  }
  return out + "\r\n";
}

std::string SeasonCalendarText(const TSeason& season, std::string_view stamp) {
  std::string out;
  auto line = [&out](std::string_view text) { out += CalendarFolded(text); };
  line("BEGIN:VCALENDAR");
  line("VERSION:2.0");
  line("PRODID:-//kadrotch//attestation//RU");
  line("CALSCALE:GREGORIAN");
  line("METHOD:PUBLISH");
  // seasonKey stays in Windows-1251; it is only hashed, never printed.
  const std::string seasonKey =
      season.Organisation + "|" + season.Department + "|" + season.OrderNumber;
  const std::string place =
      Cp1251ToUtf8(season.Organisation.empty() ? season.Department
                   : season.Department.empty() ? season.Organisation
                                               : season.Organisation + ", " + season.Department);
  // The deadlines as the season's rules count them; one not yet attested is
  // counted as if attested on the day in the schedule, which gives the day
  // the result is to be made known by.
  TSeason planned = season;
  // Only the copy gets these dates, so the Done values below still come from the real season.
  for (TSeasonEmployee& e : planned.Employees)
    if (!e.Attested) e.Attested = e.Scheduled;
  // Only the Deadline fields of this result are read.
  const std::vector<TEmployeeDeadlines> deadlines = SeasonDeadlines(planned, {2000, 1, 1});
  for (std::size_t i = 0; i < season.Employees.size(); ++i) {
    const TSeasonEmployee& e = season.Employees[i];
    // planned has the same employees in the same order, so index i matches.
    const TEmployeeDeadlines& d = deadlines[i];
    const std::optional<TDate> day = e.Attested ? e.Attested : e.Scheduled;
    const std::optional<TDate> resultBy = d.Of(TSeasonStep::ResultAcquainted).Deadline;
    struct TEvent {
      const char* Id;
      std::string_view Caption;
      std::optional<TDate> Date;
      std::optional<TDate> Done;
    } events[] = {
        {"schedule", "Уведомление о графике аттестации"_cp,
         d.Of(TSeasonStep::ScheduleAcquainted).Deadline, e.ScheduleAcquainted},
        {"review", "Отзыв в аттестационную комиссию"_cp, d.Of(TSeasonStep::ReviewHanded).Deadline,
         e.ReviewHanded},
        {"review-acquainted", "Ознакомление с отзывом"_cp,
         d.Of(TSeasonStep::ReviewAcquainted).Deadline, e.ReviewAcquainted},
        {"attestation", "Аттестация"_cp, day, e.Attested},
        {"result-acquainted", "Ознакомление с результатами аттестации"_cp, resultBy,
         e.ResultAcquainted},
    };
    const TIdentFile& person = e.Person;
    const std::string name = FullNameOf(person.Nominative);
    const std::string personKey =
        person.PersonnelNumber.empty() ? NameKey(person.Nominative) : person.PersonnelNumber;
    for (const TEvent& ev : events) {
      // A step without a date gets no event.
      if (!ev.Date) continue;
      std::string description = person.Position;
      if (!person.DepartmentName.empty())
        description += (description.empty() ? "" : ", ") + person.DepartmentName;
      if (!person.PersonnelNumber.empty())
        description.append(description.empty() ? "" : ", ")
            .append("таб. № "_cp)
            .append(person.PersonnelNumber);
      // The line break is written out as an escaped \n by CalendarEscaped below.
      if (ev.Done)
        description.append(description.empty() ? "" : "\n")
            .append("Выполнено: "_cp)
            .append(DateToText(*ev.Done, '.'));
      line("BEGIN:VEVENT");
      // Appending the step's Id to the hash keeps each of a person's five events distinct;
      // personKey falls back to the name key when there is no number.
      line("UID:" + Hash(seasonKey + "|" + personKey) + "-" + ev.Id + "@kadrotch");
      // stamp goes in as given, so the caller supplies it already formatted.
      line("DTSTAMP:" + std::string(stamp));
      line("DTSTART;VALUE=DATE:" + DateValue(*ev.Date));
      // The end date is the next day, so the event covers exactly the one day.
      line("DTEND;VALUE=DATE:" + DateValue(AddDays(*ev.Date, 1)));
      line("SUMMARY:" + CalendarEscaped(Cp1251ToUtf8(std::string(ev.Caption) + ": " + name)));
      if (!description.empty()) line("DESCRIPTION:" + CalendarEscaped(Cp1251ToUtf8(description)));
      // place is already UTF-8, so it is only escaped.
      if (!place.empty()) line("LOCATION:" + CalendarEscaped(place));
      line("TRANSP:TRANSPARENT");
      line("END:VEVENT");
    }
  }
  line("END:VCALENDAR");
  return out;
}

}  // namespace kadrotch
