// The season's calendar parsed back as a calendar program reads it: CR LF
// lines of at most 75 octets unfolded, escaped texts read back, one all-day
// event per step of each employee, each with its own UID.
#include "register/SeasonCalendar.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>

#include "season/SeasonDeadlines.h"
#include "season/SeasonFixture.h"
#include "support/TestSupport.h"

namespace kadrotch {
namespace {

using test::W;

struct TEvent {
  std::map<std::string, std::string> Properties;  // name with its parameters -> value
};

std::string Unescaped(std::string_view v) {
  std::string out;
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (v[i] == '\\' && i + 1 < v.size()) {
      ++i;
      out += v[i] == 'n' || v[i] == 'N' ? '\n' : v[i];
    } else {
      out += v[i];
    }
  }
  return out;
}

// Parses the text; every rule of the format broken is a test failure.
std::vector<TEvent> Parse(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "a line without CR LF";
    if (end == std::string::npos) break;
    const std::string line = text.substr(start, end - start);
    EXPECT_LE(line.size(), 75u) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos);
    if (line.starts_with(' '))
      lines.back() += line.substr(1);
    else
      lines.push_back(line);
    start = end + 2;
  }
  EXPECT_EQ(lines.front(), "BEGIN:VCALENDAR");
  EXPECT_EQ(lines.back(), "END:VCALENDAR");
  std::vector<TEvent> events;
  bool inEvent = false;
  for (const std::string& line : lines) {
    if (line == "BEGIN:VEVENT") {
      events.emplace_back();
      inEvent = true;
    } else if (line == "END:VEVENT") {
      inEvent = false;
    } else if (inEvent) {
      const std::size_t colon = line.find(':');
      EXPECT_NE(colon, std::string::npos) << line;
      events.back().Properties[line.substr(0, colon)] = Unescaped(line.substr(colon + 1));
    }
  }
  return events;
}

TEST(SeasonCalendar, OneAllDayEventPerStepOfEachEmployeeParsedBack) {
  TSeason season = test::SampleSeason();
  season.Department = W("Бухгалтерия; касса, склад\\архив");
  season.Employees[1].Person.PersonnelNumber = "0043";
  // One without a date in the schedule has only the steps it can count.
  TSeasonEmployee undated = season.Employees[0];
  undated.Person.PersonnelNumber = "0044";
  undated.Scheduled.reset();
  undated.Attested.reset();
  season.Employees.push_back(undated);
  const std::string text = SeasonCalendarText(season, "20270301T120000Z");
  const std::vector<TEvent> events = Parse(text);
  ASSERT_EQ(events.size(), 10u);
  std::set<std::string> uids;
  for (const TEvent& e : events) {
    const auto& p = e.Properties;
    uids.insert(p.at("UID"));
    EXPECT_EQ(p.at("DTSTAMP"), "20270301T120000Z");
    EXPECT_EQ(p.count("DTSTART;VALUE=DATE"), 1u);
    EXPECT_EQ(p.count("DTEND;VALUE=DATE"), 1u);
    EXPECT_EQ(p.at("LOCATION"), "ООО «Ромашка», Бухгалтерия; касса, склад\\архив");
  }
  EXPECT_EQ(uids.size(), events.size());
  // The notice's day as the season's rules count it from the first day, 15 March.
  const TDate notice =
      *SeasonDeadlines(season, {2027, 1, 1})[0].Of(TSeasonStep::ScheduleAcquainted).Deadline;
  char noticeValue[16];
  std::snprintf(noticeValue, sizeof noticeValue, "%04d%02d%02d", notice.Year, notice.Month,
                notice.Day);
  EXPECT_LT(notice.Month * 100 + notice.Day, 315);
  const std::vector<std::pair<std::string, std::string>> smirnova = {
      {"Уведомление о графике аттестации: Смирнова Ольга Викторовна", noticeValue},
      {"Отзыв в аттестационную комиссию: Смирнова Ольга Викторовна", "20270301"},
      {"Ознакомление с отзывом: Смирнова Ольга Викторовна", "20270308"},
      {"Аттестация: Смирнова Ольга Викторовна", "20270315"},
      {"Ознакомление с результатами аттестации: Смирнова Ольга Викторовна", "20270322"},
  };
  for (std::size_t i = 0; i < smirnova.size(); ++i) {
    EXPECT_EQ(events[i].Properties.at("SUMMARY"), smirnova[i].first);
    EXPECT_EQ(events[i].Properties.at("DTSTART;VALUE=DATE"), smirnova[i].second);
  }
  EXPECT_EQ(events[3].Properties.at("DTEND;VALUE=DATE"), "20270316");
  EXPECT_NE(events[3]
                .Properties.at("DESCRIPTION")
                .find("бухгалтер, Отдел кадров, таб. № 0042\n"
                      "Выполнено: 15.03.2027"),
            std::string::npos)
      << events[3].Properties.at("DESCRIPTION");
  EXPECT_EQ(events[8].Properties.at("SUMMARY"), "Аттестация: Соколов Дмитрий Олегович");
  // The same season exported again keeps its UIDs, so a calendar updates its events.
  const std::vector<TEvent> again = Parse(SeasonCalendarText(season, "20270302T080000Z"));
  EXPECT_EQ(again[4].Properties.at("UID"), events[4].Properties.at("UID"));
}

TEST(SeasonCalendar, FoldingNeverSplitsACharacter) {
  const std::string line = "SUMMARY:" + std::string(100, 'a') + "ёжик" + std::string(70, 'b');
  const std::string folded = CalendarFolded(line);
  std::string unfolded;
  std::size_t start = 0;
  while (start < folded.size()) {
    const std::size_t end = folded.find("\r\n", start);
    std::string piece = folded.substr(start, end - start);
    EXPECT_LE(piece.size(), 75u);
    // No piece starts inside a UTF-8 character.
    const std::string body = start == 0 ? piece : piece.substr(1);
    EXPECT_NE(static_cast<unsigned char>(body[0]) & 0xC0, 0x80);
    unfolded += body;
    start = end + 2;
  }
  EXPECT_EQ(unfolded, line);
  EXPECT_EQ(CalendarEscaped("a,b;c\\d\r\ne\nf"), "a\\,b\\;c\\\\d\\ne\\nf");
}

}  // namespace
}  // namespace kadrotch
