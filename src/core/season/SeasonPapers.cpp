/*
 * Turns a season's attestation data into RTF papers by filling template files. PaperJobs splits
 * each requested paper into jobs: one for the season, one per employee, or one per commission day.
 * CompilePaper fills a job's template with a TValues map. It gives each repeated block one copy
 * per employee or commission member, adding that item's values on top of the values outside the
 * blocks. CheckPaperJob reports the empty fields a template would print. CompilePapers runs these
 * steps for every job and keeps each result through a TDocumentFolder, sharing one TFileBatch.
 */
#include "season/SeasonPapers.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <iterator>
#include <map>
#include <new>

#include "period/DateText.h"
#include "persons/PersonEntry.h"
#include "report/Report.h"
#include "report/RtfPrimitives.h"
#include "russian/Cp1251.h"
#include "russian/Inflection.h"
#include "season/SeasonRules.h"

namespace kadrotch {

namespace {

// One paper's fixed facts: which jobs it splits into, its template file stem, its key for
// PaperOfKey and its title for file names.
struct TPaperInfo {
  TSeasonPaper Paper;
  TPaperScope Scope;
  std::string_view Template;
  std::string_view Key;
  std::string_view Title;  // Windows-1251
};

// Every lookup by paper or by key scans this table, so each TSeasonPaper needs exactly one row
// here.
constexpr TPaperInfo kPapers[] = {
    {TSeasonPaper::Order, TPaperScope::Season, "att_order", "order",
     "Приказ о проведении аттестации"_cp},
    {TSeasonPaper::Schedule, TPaperScope::Season, "att_schedule", "schedule",
     "График аттестации"_cp},
    {TSeasonPaper::AttestationList, TPaperScope::Employee, "att_list", "list",
     "Аттестационный лист"_cp},
    {TSeasonPaper::Protocol, TPaperScope::CommissionDay, "att_protocol", "protocol",
     "Протокол заседания аттестационной комиссии"_cp},
    {TSeasonPaper::ProtocolExtract, TPaperScope::Employee, "att_extract", "extract",
     "Выписка из протокола"_cp},
    {TSeasonPaper::ResultsOrder, TPaperScope::Season, "att_results", "results",
     "Приказ по итогам аттестации"_cp},
    {TSeasonPaper::AcquaintanceSheet, TPaperScope::Season, "att_acquaint", "acquaintance",
     "Лист ознакомления"_cp},
};

// A linear scan; a paper value with no row falls back to the first row, the order.
const TPaperInfo& Info(TSeasonPaper paper) {
  for (const TPaperInfo& info : kPapers)
    if (info.Paper == paper) return info;
  return kPapers[0];
}

// Only upper-case letters, digits and underscores can make up a placeholder name, so lower-case
// RTF control words never start a run.
bool IsNameByte(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; }

// Every placeholder name ends with this; TemplatePlaceholders splits joined names on it.
constexpr std::string_view kHere = "_HERE";

// The lists a block may repeat.
enum class TList { Employees, Commission, Members, Present };
// Ties a repeatable list to the upper-case name used inside its block markers.
struct TListInfo {
  TList List;
  std::string_view Name;
};
// NextBlock tries the lists in this order, but the earliest opening marker in the text wins.
constexpr TListInfo kLists[] = {{TList::Employees, "EMPLOYEES"},
                                {TList::Commission, "COMMISSION"},
                                {TList::Members, "MEMBERS"},
                                {TList::Present, "PRESENT"}};

// Builds a marker name from a prefix and a list name, with the _HERE suffix appended.
std::string Marker(std::string_view prefix, std::string_view list) {
  return std::string(prefix) + std::string(list) + std::string(kHere);
}

// True for the opening or the closing marker of any list; CheckPaperJob skips these because they
// are not fields.
bool IsBlockMarker(std::string_view name) {
  for (const TListInfo& l : kLists)
    if (name == Marker(RepeatPrefix, l.Name) || name == Marker(RepeatEndPrefix, l.Name))
      return true;
  return false;
}

// An unknown date prints as nothing; the day, month and year are joined by dots.
std::string Date(const std::optional<TDate>& date) {
  return date ? DateToText(*date, '.') : std::string();
}

// Sex 1 adds the feminine past-tense ending; any other value, unknown included, adds nothing.
std::string Feminine(std::uint8_t sex) { return sex == 1 ? std::string("а"_cp) : std::string(); }

// «Петров И.И.»: the nominative short name as the papers sign with it, a
// non-breaking space before the initials so that a signature column never
// splits the name.
std::string ShortName(const TIdentFile& p) {
  // No surname gives an empty signature, even when the first name and patronymic are known.
  if (p.Nominative.Surname.empty()) return {};
  std::string name =
      ReportNameFor(p.Nominative.Surname, p.Nominative.FirstName, p.Nominative.Patronymic);
  // Only the first blank is replaced, the one between the surname and the initials.
  if (const std::size_t blank = name.find(' '); blank != std::string::npos) name[blank] = '\xA0';
  return name;
}

// A sentence's text without the full stop it may end with, so that the
// paper adds its own.
std::string WithoutFullStop(std::string text) {
  while (!text.empty() && (text.back() == '.' || text.back() == ' ')) text.pop_back();
  // Every trailing dot and blank is stripped, so "A. B.. " comes back as "A. B". A text made only
  // of dots comes back empty.
  return text;
}

// By TCommissionRole.
constexpr std::string_view kRoleTexts[] = {"председатель комиссии"_cp,
                                           "заместитель председателя комиссии"_cp,
                                           "секретарь комиссии"_cp, "член комиссии"_cp};
// The role's underlying value indexes kRoleTexts, so the table must follow TCommissionRole's
// declaration order.
std::string RoleText(TCommissionRole role) {
  return std::string(kRoleTexts[static_cast<std::size_t>(role)]);
}

// Returns the earliest member with the role in the season's list, or null when nobody holds it.
const TCommissionMember* FirstOf(const TSeason& s, TCommissionRole role) {
  for (const TCommissionMember& m : s.Commission)
    if (m.Role == role) return &m;
  return nullptr;
}

// The commission in the papers' order: chair, deputy, secretary, members,
// each role in the season's order.
std::vector<const TCommissionMember*> Ordered(const TSeason& s, bool membersOnly) {
  // The pointers point into s.Commission, so they stay valid only while that season object lives
  // and its list is not resized.
  std::vector<const TCommissionMember*> out;
  // One pass per role. Members of the same role therefore keep their relative order, and a role's
  // holders stay together.
  for (TCommissionRole role : {TCommissionRole::Chair, TCommissionRole::Deputy,
                               TCommissionRole::Secretary, TCommissionRole::Member})
    for (const TCommissionMember& m : s.Commission)
      if (m.Role == role && (!membersOnly || role == TCommissionRole::Member)) out.push_back(&m);
  return out;
}

// By TFulfilled; unknown for a first attestation as much as for a forgotten field.
constexpr std::string_view kFulfilledTexts[] = {"сведений нет"_cp, "выполнены"_cp,
                                                "не выполнены"_cp};

// A line to fill in by hand where the season does not know the value.
constexpr std::string_view kBlankLine = "________";

// The members the papers count as present on the day: those marked, or the
// whole commission while no one is (the check before compiling says so).
std::vector<const TCommissionMember*> PresentOn(const TSeason& s, const std::optional<TDate>& day) {
  // Without a day, or with no attendance recorded for it, the whole commission is counted in the
  // papers' order.
  if (!day || !AttendanceOn(s, *day).Recorded) return Ordered(s, false);
  std::vector<const TCommissionMember*> out;
  // PresentMembers gives indexes into s.Commission; these are turned into pointers to the members.
  for (std::size_t i : PresentMembers(s, *day)) out.push_back(&s.Commission[i]);
  return out;
}

// «Присутствовали 4 из 5 членов комиссии, кворум имеется.»
std::string AttendanceText(const TSeason& s, const std::optional<TDate>& day) {
  // With no attendance recorded, a commission of 5 gives "5 из 5", because PresentOn counts
  // everyone.
  const int present = static_cast<int>(PresentOn(s, day).size());
  const int members = static_cast<int>(s.Commission.size());
  return std::string("Присутствовали "_cp) + std::to_string(present) + std::string(" из "_cp) +
         std::to_string(members) + std::string(" членов комиссии, "_cp) +
         std::string(HasQuorum(present, members) ? "кворум имеется."_cp : "кворума нет."_cp);
}

// Placeholder name -> its value (Windows-1251, not yet encoded for RTF).
using TValues = std::map<std::string, std::string, std::less<>>;

// The review's placeholders for a person (and a superior).
void AddPerson(TValues& v, const TIdentFile& person, const TIdentFile& superior,
               const TPaperOptions& options) {
  // Fills a TReportData as the review report would for this person and superior. It then evaluates
  // every header placeholder against it, so the papers share the review templates' names.
  TReportData data;
  data.Worker = person;
  data.Boss = superior;
  data.Today = options.Today;
  data.CurrentDate = TextToParts(DateToText(options.Today, '/'));
  data.Author = options.AuthorLine;
  data.Corrections = options.Corrections;
  data.Marks = false;
  // Assigning rather than inserting lets a later call, made for a block item, overwrite the
  // outside values with that item's person.
  for (const THeaderPlaceholder& p : HeaderPlaceholders) v[std::string(p.Name)] = p.Value(data);
}

void AddSeason(TValues& v, const TSeason& s) {
  // The season-wide placeholders, the same for every job and every block item.
  v["ATT_ORG_HERE"] = s.Organisation;
  v["ATT_DEPT_HERE"] = s.Department;
  v["ATT_ORDERNUM_HERE"] = s.OrderNumber;
  v["ATT_ORDERDATE_HERE"] = Date(s.OrderDate);
  // The order cited as far as it is known: « от 01.02.2027 № 17-к».
  std::string reference;
  // Each half appears only if it is known, so an unknown date and number give an empty reference.
  if (s.OrderDate) reference += std::string(" от "_cp) + Date(s.OrderDate);
  if (!s.OrderNumber.empty()) reference += std::string(" № "_cp) + s.OrderNumber;
  v["ATT_ORDERREF_HERE"] = reference;
  // Results-order fields print a blank line to fill by hand when unknown; the other order fields
  // print nothing.
  v["ATT_RESULTSNUM_HERE"] =
      s.ResultsOrderNumber.empty() ? std::string(kBlankLine) : s.ResultsOrderNumber;
  v["ATT_RESULTSDATE_HERE"] =
      s.ResultsOrderDate ? Date(s.ResultsOrderDate) : std::string(kBlankLine);
  v["ATT_NOTICE_HERE"] = PeriodWords(s.Periods.Notice);
  v["ATT_HANDEDPERIOD_HERE"] = PeriodWords(s.Periods.ReviewHanded);
  v["ATT_REVIEWPERIOD_HERE"] = PeriodWords(s.Periods.ReviewAcquainted);
  v["ATT_RESULTPERIOD_HERE"] = PeriodWords(s.Periods.ResultAcquainted);
  // Holders of the three single roles: the first holder of each, or empty when the role is vacant.
  const auto named = [&s](TCommissionRole role) {
    const TCommissionMember* m = FirstOf(s, role);
    return m ? ShortName(m->Person) : std::string();
  };
  v["ATT_CHAIR_HERE"] = named(TCommissionRole::Chair);
  v["ATT_DEPUTY_HERE"] = named(TCommissionRole::Deputy);
  v["ATT_SECRETARY_HERE"] = named(TCommissionRole::Secretary);
  // Plain members joined by ", " in season order, for example "Иванов И.И., Петров П.П.".
  std::string members;
  for (const TCommissionMember* m : Ordered(s, true))
    members += (members.empty() ? "" : ", ") + ShortName(m->Person);
  v["ATT_MEMBERS_HERE"] = members;
}

void AddEmployee(TValues& v, const TSeasonEmployee& e) {
  const TIdentFile& p = e.Person;
  // The full nominative name, parts joined by single blanks even when a part is empty.
  v["ATT_NAME_HERE"] =
      p.Nominative.Surname + " " + p.Nominative.FirstName + " " + p.Nominative.Patronymic;
  v["ATT_POSITION_HERE"] = p.Position;
  // A birth year of 0 counts as unknown and prints as nothing.
  v["ATT_BIRTHYEAR_HERE"] = e.BirthYear ? std::to_string(e.BirthYear) : std::string();
  v["ATT_EDUCATION_HERE"] = e.Education;
  v["ATT_TRAINING_HERE"] = e.FurtherTraining;
  v["ATT_APPOINTED_HERE"] = Date(e.Appointed);
  v["ATT_TOTALSERVICE_HERE"] = e.TotalService;
  v["ATT_POSTSERVICE_HERE"] = e.PostService;
  v["ATT_SCHEDULED_HERE"] = Date(e.Scheduled);
  v["ATT_SCHEDULEACQ_HERE"] = Date(e.ScheduleAcquainted);
  v["ATT_SUPERIOR_HERE"] = ShortName(e.Superior);
  v["ATT_SUPERIOR_POSITION_HERE"] = e.Superior.Position;
  v["ATT_ATTESTED_HERE"] = Date(e.Attested);
  v["ATT_DECISION_HERE"] = std::string(DecisionText(e.Decision));
  // Trailing stops are stripped once here so that both placeholders below can add their own
  // ending.
  const std::string recommendations = WithoutFullStop(e.Recommendations);
  v["ATT_RECOMMENDATIONS_HERE"] = recommendations.empty() ? std::string("нет"_cp) : recommendations;
  // A sentence of its own, left out when there are none.
  v["ATT_RECSENTENCE_HERE"] =
      recommendations.empty() ? std::string()
                              : std::string(" Рекомендации комиссии: "_cp) + recommendations + ".";
  // PreviousFulfilled's underlying value indexes kFulfilledTexts, so that enum must keep the
  // table's three-value order.
  v["ATT_PREVIOUS_HERE"] = kFulfilledTexts[static_cast<std::size_t>(e.PreviousFulfilled)];
  v["ATT_VOTEFOR_HERE"] = std::to_string(e.Vote.For);
  v["ATT_VOTEAGAINST_HERE"] = std::to_string(e.Vote.Against);
  v["ATT_VOTEABSTAINED_HERE"] = std::to_string(e.Vote.Abstained);
  v["ATT_RESULTDATE_HERE"] = Date(e.ResultAcquainted);
  // The feminine verb ending for the employee's own sex.
  v["ATT_A_HERE"] = Feminine(p.Sex);
}

// The placeholders that insert RTF control words rather than text: a block's
// last item keeps with what follows it (the signatures after the last vote).
constexpr std::string_view kKeepLast = "ATT_KEEPN_LAST_HERE";
// Runs on the template text before Fill. The inserted control word is therefore never passed
// through EncodeRtfText, which Fill applies to every value.
std::string WithRaw(std::string_view text, bool last) {
  std::string out(text);
  // Every occurrence is replaced: with "\keepn " on a block's last item, and with nothing
  // everywhere else.
  for (std::size_t at; (at = out.find(kKeepLast)) != std::string::npos;)
    out.replace(at, kKeepLast.size(), last ? "\\keepn " : "");
  return out;
}

// Every placeholder of the text replaced, left to right, the longest name
// that reads at a place winning; inserted values are never read again.
std::string Fill(std::string_view text, const TValues& raw) {
  // Values are RTF-encoded once per Fill call, keyed by name, so each is encoded a single time
  // however often it appears.
  std::map<std::string, std::string, std::less<>> encoded;
  // Names are bucketed by their first byte. At each text position only names that could start
  // there are compared.
  std::array<std::vector<const std::string*>, 256> byFirst;  // longest first
  for (const auto& [name, value] : raw) {
    const auto& [it, _] = encoded.emplace(name, EncodeRtfText(value));
    byFirst[static_cast<unsigned char>(name[0])].push_back(&it->first);
  }
  for (auto& names : byFirst)
    std::stable_sort(names.begin(), names.end(), [](const std::string* a, const std::string* b) {
      return a->size() > b->size();
    });
  std::string out;
  out.reserve(text.size() * 2);
  // A single left-to-right pass writes into a separate string. A value that happens to contain a
  // placeholder name is therefore copied as it is.
  for (std::size_t i = 0; i < text.size();) {
    const std::string* hit = nullptr;
    for (const std::string* name : byFirst[static_cast<unsigned char>(text[i])])
      if (text.compare(i, name->size(), *name) == 0) {
        hit = name;
        break;
      }
    if (!hit) {
      // Bytes that start no name, including Windows-1251 letters, are copied unchanged.
      out.push_back(text[i++]);
      continue;
    }
    // The lookup cannot fail, because every bucketed pointer points at a key of encoded.
    out += encoded.find(*hit)->second;
    i += hit->size();
  }
  return out;
}

// Whether "\row" at at is the control word itself.
bool IsRowEnd(std::string_view text, std::size_t at) {
  // Matches "\row" only when no letter follows it. Inside "\rowd" the next byte is a letter, so
  // that is not a row end. A match at the very end of the text counts.
  const std::size_t end = at + RowEndMarker.size();
  return end >= text.size() || !std::isalpha(static_cast<unsigned char>(text[end]));
}

// The byte after the control word "\row" that ends the row holding pos, or
// npos when there is none.
std::size_t RowEnd(std::string_view text, std::size_t pos) {
  // Scans forward from pos and returns the position just past the first real "\row". The row's
  // closing brace or delimiter is not included.
  for (std::size_t at = pos; (at = text.find(RowEndMarker, at)) != std::string_view::npos;
       at += RowEndMarker.size())
    if (IsRowEnd(text, at)) return at + RowEndMarker.size();
  return std::string_view::npos;
}

// The "\trowd" opening the row that holds pos, or npos.
std::size_t RowStart(std::string_view text, std::size_t pos) {
  // Takes the last row opening at or before pos. That opening counts only if no real row end lies
  // between it and pos; otherwise pos is in text after a table.
  const std::size_t open = text.rfind(RowStartMarker, pos);
  if (open == std::string_view::npos) return open;
  for (std::size_t at = open;
       (at = text.find(RowEndMarker, at)) != std::string_view::npos && at < pos;
       at += RowEndMarker.size())
    if (IsRowEnd(text, at)) return std::string_view::npos;
  return open;
}

// Where the paragraph holding pos begins: after the "\par" before it, or
// npos when none is.
std::size_t ParagraphStart(std::string_view text, std::size_t pos) {
  constexpr std::string_view par = "\\par";
  // Walks back over each earlier "\par" in turn; the test at 0 stops the walk without wrapping the
  // unsigned position.
  for (std::size_t at = text.rfind(par, pos); at != std::string_view::npos;
       at = at == 0 ? std::string_view::npos : text.rfind(par, at - 1)) {
    std::size_t end = at + par.size();
    // "\pard" and "\plain"-style control words that start with "\par" are not paragraph breaks, so
    // matches followed by a letter are skipped.
    if (end < text.size() && std::isalpha(static_cast<unsigned char>(text[end]))) continue;
    // The single blank ending a control word is part of the word, so the paragraph starts after
    // it.
    if (end < text.size() && text[end] == ' ') ++end;  // the delimiter belongs to the word
    return end;
  }
  return std::string_view::npos;
}

// A located repeated block. Begin and End bound the template bytes the copies replace, and Body is
// the text each item fills. CloseAt and CloseSize let CompilePaper remove a closing marker that
// lies past End.
struct TBlock {
  TList List;
  std::size_t Begin;  // of the bytes the copies stand for
  std::size_t End;
  std::string Body;     // without the markers
  std::size_t CloseAt;  // the closing marker
  std::size_t CloseSize;
};

// The first repeated block at or after from. A block of table rows takes in
// its rows whole, one of paragraphs the paragraph of its opening marker and
// those up to the paragraph of its closing one.
std::optional<TBlock> NextBlock(std::string_view text, std::size_t from) {
  // Holds the earliest block found so far.
  std::optional<TBlock> first;
  for (const TListInfo& l : kLists) {
    const std::string open = Marker(RepeatPrefix, l.Name);
    const std::string close = Marker(RepeatEndPrefix, l.Name);
    const std::size_t at = text.find(open, from);
    // A list whose opening marker is absent, or lies at or after the best block's start, cannot be
    // the first.
    if (at == std::string_view::npos || (first && at >= first->Begin)) continue;
    const std::size_t to = text.find(close, at + open.size());
    // An opening marker without its closing marker is not a block; it stays in the text and is
    // filled like any other text.
    if (to == std::string_view::npos) continue;
    TBlock b{l.List, at, to, {}, to, close.size()};
    // An opening marker inside a table row widens the block to the row's "\trowd"; otherwise the
    // block starts at its paragraph. A row or paragraph starting before from is never taken, so
    // already written bytes are not repeated.
    if (const std::size_t row = RowStart(text, at); row != std::string_view::npos && row >= from) {
      b.Begin = row;
    } else if (const std::size_t para = ParagraphStart(text, at);
               para != std::string_view::npos && para >= from) {
      b.Begin = para;
    }
    // A closing marker inside a row extends the block past that row's "\row". In a paragraph, the
    // block stops where that paragraph begins, so the closing paragraph itself is not repeated.
    if (RowStart(text, to) != std::string_view::npos) {
      if (const std::size_t end = RowEnd(text, to); end != std::string_view::npos) b.End = end;
    } else if (const std::size_t para = ParagraphStart(text, to);
               para != std::string_view::npos && para > at) {
      b.End = para;
    }
    // A marker takes the blank after it along.
    const auto size = [&text](std::size_t pos, std::size_t length) {
      return length + (pos + length < text.size() && text[pos + length] == ' ' ? 1 : 0);
    };
    // For example, a closing marker followed by a blank is removed together with that blank, one
    // byte more than its name.
    b.CloseSize = size(to, close.size());
    std::string body(text.substr(b.Begin, b.End - b.Begin));
    // The closing marker is erased first because it lies after the opening one; erasing the
    // opening marker first would shift its offset.
    if (to < b.End) body.erase(to - b.Begin, b.CloseSize);
    // The opening marker always lies inside the body, because Begin is at or before it.
    body.erase(at - b.Begin, size(at, open.size()));
    b.Body = std::move(body);
    first = std::move(b);
  }
  return first;
}

// One text of the document filled: the sex markers chosen for the person,
// then the placeholders.
std::string FillFor(std::string_view text, const TValues& v, std::uint8_t sex,
                    std::uint8_t superiorSex) {
  // Sex forms are chosen before placeholders are filled, so values inserted by Fill are never
  // passed through ChooseSexForms.
  return Fill(ChooseSexForms(text, sex, superiorSex), v);
}

// A member without a name or, where the paper prints it, a position.
std::vector<TPaperProblem> CheckCommission(const TSeason& season, bool positions) {
  std::vector<TPaperProblem> problems;
  // Members are checked in the papers' order, so the problems come out chair first.
  for (const TCommissionMember* m : Ordered(season, false)) {
    const TIdentFile& p = m->Person;
    // A missing name is reported by role, since there is no name to cite. A missing position is
    // reported only when the name is there, so each member gives at most one problem.
    if (p.Nominative.Surname.empty() || p.Nominative.FirstName.empty())
      problems.push_back({TPaperProblemKind::EmptyField,
                          std::string("Не указаны фамилия и имя члена комиссии ("_cp) +
                              RoleText(m->Role) +
                              std::string("): введите их в составе комиссии."_cp)});
    else if (positions && p.Position.empty())
      problems.push_back({TPaperProblemKind::EmptyField,
                          std::string("Не указана должность члена комиссии "_cp) + ArchiveWho(p) +
                              std::string(": введите её в составе комиссии."_cp)});
  }
  return problems;
}

}  // namespace

// Thin lookups into kPapers through Info; the title stays in Windows-1251.
TPaperScope ScopeOf(TSeasonPaper paper) { return Info(paper).Scope; }
std::string_view PaperTemplateName(TSeasonPaper paper) { return Info(paper).Template; }
std::string PaperTitle(TSeasonPaper paper) { return std::string(Info(paper).Title); }
std::string_view PaperKey(TSeasonPaper paper) { return Info(paper).Key; }

// The help context is the paper's underlying enum value plus a fixed offset of 120.
int PaperHelpContext(TSeasonPaper paper) { return 120 + static_cast<int>(paper); }

// The reverse of PaperKey; a key not in the table gives nullopt.
std::optional<TSeasonPaper> PaperOfKey(std::string_view key) {
  for (const TPaperInfo& info : kPapers)
    if (info.Key == key) return info.Paper;
  return std::nullopt;
}

// Lists the distinct placeholder names in a template's raw RTF bytes, in order of first
// appearance.
std::vector<std::string> TemplatePlaceholders(std::string_view bytes) {
  std::vector<std::string> names;
  // Duplicates are dropped by a linear search, which keeps the first position of each name.
  const auto add = [&names](std::string_view name) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
  };
  // The scan jumps over whole runs of name bytes, so each run is examined once.
  for (std::size_t i = 0; i < bytes.size();) {
    if (!IsNameByte(bytes[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < bytes.size() && IsNameByte(bytes[end])) ++end;
    // The run is cut down to its names: leading escape digits and other non-letters go, then it is
    // split at each _HERE.
    std::string_view run = bytes.substr(i, end - i);
    // A run right after "\'" or "\'h" begins with the digits of a byte; a name begins with a
    // letter.
    if (i >= 2 && bytes[i - 1] == '\'' && bytes[i - 2] == '\\')
      run.remove_prefix(std::min<std::size_t>(2, run.size()));
    else if (i >= 3 && bytes[i - 2] == '\'' && bytes[i - 3] == '\\')
      run.remove_prefix(1);
    while (!run.empty() && !(run[0] >= 'A' && run[0] <= 'Z')) run.remove_prefix(1);
    // Names written one after another are each a name.
    for (std::size_t here; (here = run.find(kHere)) != std::string_view::npos;) {
      // A run that starts with _HERE itself adds no name. Bytes after the last _HERE are ignored,
      // so "ATT_DAY_HEREATT_SEP_HERE" gives two names and any tail is dropped.
      if (here > 0) add(run.substr(0, here + kHere.size()));
      run.remove_prefix(here + kHere.size());
      while (!run.empty() && !(run[0] >= 'A' && run[0] <= 'Z')) run.remove_prefix(1);
    }
    // Continues after the whole run, not after the last name found in it.
    i = end;
  }
  return names;
}

// Splits a paper into the jobs that each produce one file. With only set, just the jobs that
// concern that employee index are kept.
std::vector<TPaperJob> PaperJobs(const TSeason& season, TSeasonPaper paper,
                                 std::optional<std::size_t> only) {
  const std::size_t count = season.Employees.size();
  std::vector<TPaperJob> jobs;
  // Dispatch on the paper's scope.
  switch (ScopeOf(paper)) {
    case TPaperScope::Season: {
      // One job holding every employee index, even when only is set. A season-wide paper always
      // covers the whole list.
      TPaperJob job{paper, {}, std::nullopt, 0};
      for (std::size_t i = 0; i < count; ++i) job.Employees.push_back(i);
      jobs.push_back(std::move(job));
      break;
    }
    // One job per employee; only filters by index.
    case TPaperScope::Employee:
      for (std::size_t i = 0; i < count; ++i)
        if (!only || *only == i) jobs.push_back({paper, {i}, std::nullopt, 0});
      break;
    case TPaperScope::CommissionDay: {
      // Days in calendar order; the employees without one make a protocol of their own.
      const auto key = [](const std::optional<TDate>& d) {
        // Packs a date as YYYYMMDD, so 1 February 2027 becomes 20270201 and the map's order is
        // calendar order. No date gives 0, which sorts first.
        return d ? d->Year * 10000 + d->Month * 100 + d->Day : 0;
      };
      // Employees sharing a scheduled date share one protocol job.
      std::map<int, TPaperJob> days;
      for (std::size_t i = 0; i < count; ++i) {
        const std::optional<TDate>& day = season.Employees[i].Scheduled;
        TPaperJob& job = days[key(day)];
        job.Paper = paper;
        job.Day = day;
        job.Employees.push_back(i);
      }
      // Protocols are numbered 1, 2, … over the dated days in order. The undated group keeps
      // number 0.
      int number = 0;
      for (auto& [k, job] : days) {
        // Numbering runs before the only filter. A day therefore keeps the same number whether or
        // not only is set, which CompilePaper relies on for an extract's protocol number.
        if (k != 0) job.Number = ++number;
        // A day's job is kept when no employee is singled out, or when the singled-out employee is
        // in that day's group.
        const bool wanted = !only || std::find(job.Employees.begin(), job.Employees.end(), *only) !=
                                         job.Employees.end();
        if (wanted) jobs.push_back(std::move(job));
      }
      break;
    }
  }
  return jobs;
}

TIdentFile WithProposedForms(const TIdentFile& person, const TCorrections& corrections) {
  // Works on a copy; only forms left empty are filled, so stored forms always win over proposed
  // ones.
  TIdentFile p = person;
  const TIdent& n = p.Nominative;
  // Skips a form that is already set or whose nominative is empty. Otherwise the accusative entry
  // of the proposed forms is taken, and nothing changes when no forms are proposed.
  const auto proposed = [&](TPersonText field, std::string_view nominative, std::string& form) {
    if (!form.empty() || nominative.empty()) return;
    if (const auto forms = ProposedForms(field, nominative, p.Sex, corrections))
      form = (*forms)[static_cast<std::size_t>(TCase::Accusative)];
  };
  proposed(ptSurname, n.Surname, p.Accusative.Surname);
  proposed(ptFirstName, n.FirstName, p.Accusative.FirstName);
  proposed(ptPatronymic, n.Patronymic, p.Accusative.Patronymic);
  proposed(ptPosition, p.Position, p.PositionAccusative);
  // The short name is built from the nominative parts.
  if (p.ShortName.empty() && !n.Surname.empty())
    p.ShortName = ReportNameFor(n.Surname, n.FirstName, n.Patronymic);
  // Runs after the accusative parts above are proposed, so a report name can be built from
  // proposed forms as well as stored ones.
  if (p.ReportName.empty() && !p.Accusative.Surname.empty())
    p.ReportName =
        ReportNameFor(p.Accusative.Surname, p.Accusative.FirstName, p.Accusative.Patronymic);
  return p;
}

TSeason WithProposedForms(const TSeason& season, const TCorrections& corrections) {
  // The commission members, employees and superiors are all passed through the person version; the
  // input season is not changed.
  TSeason s = season;
  for (TCommissionMember& m : s.Commission) m.Person = WithProposedForms(m.Person, corrections);
  for (TSeasonEmployee& e : s.Employees) {
    // An employee typed in without the sex: the patronymic tells it where it can.
    if (!e.SexKnown)
      if (const std::optional<int> sex = SexOfPatronymic(e.Person.Nominative.Patronymic))
        e.Person.Sex = static_cast<std::uint8_t>(*sex);
    // The sex is set before forms are proposed, because ProposedForms is given p.Sex.
    e.Person = WithProposedForms(e.Person, corrections);
    // The superior's sex is not guessed from the patronymic.
    e.Superior = WithProposedForms(e.Superior, corrections);
  }
  return s;
}

// Collects the jobs for the listed papers, in the given order, and the distinct assessment files
// they refer to.
TSeasonPack SeasonPack(const TSeason& season, const std::filesystem::path& seasonFile,
                       std::span<const TSeasonPaper> papers, std::optional<std::size_t> only) {
  TSeasonPack pack;
  // Jobs come out paper by paper in the caller's order.
  for (TSeasonPaper paper : papers)
    for (TPaperJob& job : PaperJobs(season, paper, only)) pack.Jobs.push_back(std::move(job));
  // With only set, only that employee's assessment is collected.
  for (std::size_t i = 0; i < season.Employees.size(); ++i) {
    if (only && *only != i) continue;
    const std::filesystem::path file =
        ResolveAssessmentPath(seasonFile, season.Employees[i].AssessmentFile);
    // Empty paths are skipped. A file named by several employees is listed once, at its first
    // appearance.
    if (!file.empty() &&
        std::find(pack.Assessments.begin(), pack.Assessments.end(), file) == pack.Assessments.end())
      pack.Assessments.push_back(file);
  }
  return pack;
}

std::string CompilePaper(std::string_view templateBytes, const TSeason& typed, const TPaperJob& job,
                         const TPaperOptions& options) {
  // Every form a paper needs made from the nominative where none is stored.
  const TSeason season = WithProposedForms(typed, options.Corrections);
  // The values outside the blocks.
  TValues outside;
  // Chooses whose values fill the text outside blocks.
  const TCommissionMember* chair = FirstOf(season, TCommissionRole::Chair);
  // A per-employee paper is about its first job employee; at() throws if that index is out of
  // range.
  const TSeasonEmployee* one = IsPerEmployee(job.Paper) && !job.Employees.empty()
                                   ? &season.Employees.at(job.Employees[0])
                                   : nullptr;
  const TIdentFile nobody;
  // The employee, else the chair, else an empty person. A season paper thus signs and chooses sex
  // forms by the chair.
  const TIdentFile& person = one ? one->Person : chair ? chair->Person : nobody;
  const TIdentFile& superior = one ? one->Superior : nobody;
  AddPerson(outside, person, superior, options);
  outside["ATT_SIGNNAME_HERE"] = ShortName(person);
  outside["ATT_SEP_HERE"] = ".";
  AddSeason(outside, season);
  if (one) AddEmployee(outside, *one);
  // A job's own day wins. A per-employee paper falls back to the employee's scheduled day; a
  // season paper without a day gets none.
  const std::optional<TDate> day = job.Day ? job.Day : one ? one->Scheduled : std::nullopt;
  outside["ATT_DAY_HERE"] = Date(day);
  outside["ATT_ATTENDANCE_HERE"] = AttendanceText(season, day);
  outside["ATT_PROTOCOLNUM_HERE"] = job.Number ? std::to_string(job.Number) : std::string();
  // A job without a number is a per-employee paper with a scheduled day. Its protocol number is
  // looked up from the protocol jobs for that employee.
  if (!job.Number && one && one->Scheduled) {
    // An extract names the protocol of its employee's day.
    for (const TPaperJob& day : PaperJobs(season, TSeasonPaper::Protocol, job.Employees[0]))
      outside["ATT_PROTOCOLNUM_HERE"] = std::to_string(day.Number);
  }

  std::string text(templateBytes);
  std::string out;
  std::size_t at = 0;
  // Copies the text between blocks filled with the outside values, then one filled body per item,
  // until no block follows at.
  for (std::optional<TBlock> b; (b = NextBlock(text, at));) {
    // A closing marker in the paragraph after the block is dropped from it.
    if (b->CloseAt >= b->End) text.erase(b->CloseAt, b->CloseSize);
    // Text before the block is filled once, with the outside person's sex.
    out += FillFor(WithRaw(std::string_view(text).substr(at, b->Begin - at), false), outside,
                   person.Sex, superior.Sex);
    // number and count are reset per block, so every list restarts at 1.
    int number = 0;
    std::size_t count = 0;
    // Each item starts from a copy of the outside values. Header placeholders are then recomputed
    // for the item's person, its own fields and its position number are added, and its body is
    // filled.
    const auto item = [&](const TIdentFile& who, const TIdentFile& above, const auto& addOwn) {
      TValues v = outside;
      AddPerson(v, who, above, options);
      addOwn(v);
      v[std::string(NumberPlaceholder)] = std::to_string(++number);
      v["ATT_SIGNNAME_HERE"] = ShortName(who);
      // A list's items end with «;», its last with «.».
      const bool last = std::size_t(number) == count;
      // For example, with three items, items 1 and 2 get ";" and item 3 gets ".". The last item
      // also gets the keep-with-next control word.
      v["ATT_SEP_HERE"] = last ? "." : ";";
      // Each item's sex forms follow that item's person and superior, not the paper's outside
      // person.
      out += FillFor(WithRaw(b->Body, last), v, who.Sex, above.Sex);
    };
    // The Employees block repeats for the job's employees only, so a protocol lists just its day's
    // group.
    if (b->List == TList::Employees) {
      count = job.Employees.size();
      for (std::size_t i : job.Employees) {
        const TSeasonEmployee& e = season.Employees.at(i);
        item(e.Person, e.Superior, [&e](TValues& v) { AddEmployee(v, e); });
      }
    } else {
      // Present uses the day's attendance; Members lists plain members only; Commission lists
      // everyone in role order.
      const std::vector<const TCommissionMember*> members =
          b->List == TList::Present ? PresentOn(season, day)
                                    : Ordered(season, b->List == TList::Members);
      count = members.size();
      for (const TCommissionMember* m : members)
        item(m->Person, nobody, [m](TValues& v) { v["ATT_ROLE_HERE"] = RoleText(m->Role); });
    }
    // The closing-marker erase happens only at or after End, so every offset up to End stays valid
    // and scanning resumes there.
    at = b->End;
  }
  // The rest of the template after the last block is filled with the outside values.
  out +=
      FillFor(WithRaw(std::string_view(text).substr(at), false), outside, person.Sex, superior.Sex);
  return out;
}

std::string PaperStem(const TSeason& season, const TPaperJob& job, const TDate& today,
                      std::size_t nameMax) {
  // Picks the name part of the file stem: the employee for per-employee papers, otherwise the
  // department or, failing that, the organisation.
  std::string who;
  if (IsPerEmployee(job.Paper) && !job.Employees.empty())
    who = ArchiveWho(season.Employees.at(job.Employees[0]).Person);
  else
    who = !season.Department.empty() ? season.Department : season.Organisation;
  // When every source is empty, the fixed word for attestation is used.
  if (who.empty()) who = std::string("Аттестация"_cp);
  std::string title = PaperTitle(job.Paper);
  // Numbered protocols add their number, so protocols for different days get different stems.
  if (job.Number) title += std::string(" №"_cp) + std::to_string(job.Number);
  // A job without its own day is dated today.
  return ArchiveStem(who, title, job.Day.value_or(today), nameMax);
}

std::vector<TPaperProblem> CheckPaperJob(const TSeason& season, const TPaperJob& job,
                                         std::span<const std::string> placeholders) {
  // The review's placeholders stand for the fields they are made from.
  std::vector<std::string> names;
  // Converts the template's placeholders into the season fields CheckPaper knows.
  for (const std::string& name : placeholders) {
    // Block markers are not fields. BOSSSEX_HERE is skipped and gets no field check.
    if (IsBlockMarker(name) || name == "BOSSSEX_HERE") continue;
    const bool review =
        std::any_of(HeaderPlaceholders.begin(), HeaderPlaceholders.end(),
                    [&name](const THeaderPlaceholder& p) { return p.Name == name; });
    // Names that are not header placeholders pass through as they are; SEX_HERE is handled with
    // the header names.
    if (!review && name != "SEX_HERE") {
      names.push_back(name);
      continue;
    }
    // A BOSS prefix redirects a name to the superior's field instead of the employee's.
    const bool boss = name.starts_with("BOSS");
    // Name, position and sex placeholders map to their fields. Other header placeholders map to
    // nothing and are not checked.
    if (name.find("IDENT") != std::string::npos || name == "BOSSNAME_HERE")
      names.emplace_back(boss ? "ATT_SUPERIOR_HERE" : "ATT_NAME_HERE");
    else if (name.find("WORKPLACE") != std::string::npos)
      names.emplace_back(boss ? "ATT_SUPERIOR_POSITION_HERE" : "ATT_POSITION_HERE");
    else if (name == "SEX_HERE" || name == "A_HERE")
      names.emplace_back("ATT_A_HERE");
  }
  // The fields of the whole season are told once, of no one in particular.
  static constexpr std::string_view kSeasonFields[] = {
      "ATT_ORG_HERE", "ATT_DEPT_HERE", "ATT_ORDERNUM_HERE", "ATT_ORDERDATE_HERE", "ATT_CHAIR_HERE",
      "ATT_DEPUTY_HERE", "ATT_SECRETARY_HERE", "ATT_MEMBERS_HERE", "ATT_RESULTSNUM_HERE",
      "ATT_RESULTSDATE_HERE",
      // The attendance of the paper's day, told once for the protocol of it.
      "ATT_ATTENDANCE_HERE"};
  const auto ofSeason = [](const std::string& name) {
    return std::find(std::begin(kSeasonFields), std::end(kSeasonFields), name) !=
           std::end(kSeasonFields);
  };
  // Season fields are split off and checked only once, below, against the first employee, so a
  // multi-employee paper does not repeat them.
  std::vector<std::string> seasonNames;
  std::copy_if(names.begin(), names.end(), std::back_inserter(seasonNames), ofSeason);
  std::erase_if(names, ofSeason);
  std::vector<TPaperProblem> problems;
  // Of the season-level check, only empty fields are reported.
  if (!job.Employees.empty())
    for (TPaperProblem& p : CheckPaper(season, job.Employees[0], seasonNames))
      if (p.Kind == TPaperProblemKind::EmptyField) problems.push_back(std::move(p));
  // The commission's names and positions where the paper prints them.
  const auto uses = [&placeholders](std::string_view name) {
    return std::find(placeholders.begin(), placeholders.end(), name) != placeholders.end();
  };
  // A season paper printing any field checks the commission. So does any paper that prints
  // commission names or repeats a commission list.
  bool commission = !IsPerEmployee(job.Paper) && !names.empty();
  for (std::string_view name :
       {"ATT_CHAIR_HERE", "ATT_DEPUTY_HERE", "ATT_SECRETARY_HERE", "ATT_MEMBERS_HERE",
        "REPEAT_COMMISSION_HERE", "REPEAT_MEMBERS_HERE", "REPEAT_PRESENT_HERE"})
    commission = commission || uses(name);
  // Positions are required only when the template prints WORKPLACE_HERE.
  if (commission)
    for (TPaperProblem& p : CheckCommission(season, uses("WORKPLACE_HERE")))
      problems.push_back(std::move(p));
  // Employee fields are checked per employee in the job.
  for (std::size_t i : job.Employees)
    for (TPaperProblem& p : CheckPaper(season, i, names)) {
      // Said of the employee it is about when the paper is about several.
      if (job.Employees.size() > 1 &&
          (p.Kind == TPaperProblemKind::EmptyField || p.Kind == TPaperProblemKind::SexUnknown ||
           p.Kind == TPaperProblemKind::DatesOutOfSequence))
        p.Text = ArchiveWho(season.Employees[i].Person) + ": " + p.Text;
      // Duplicates are dropped by value, so a problem that is the same for several employees is
      // reported once.
      if (std::find(problems.begin(), problems.end(), p) == problems.end())
        problems.push_back(std::move(p));
    }
  return problems;
}

std::vector<TPaperOutcome> CompilePapers(const TSeason& season,
                                         std::span<const TSeasonPaper> papers,
                                         std::optional<std::size_t> only,
                                         const std::filesystem::path& templatesDir,
                                         const std::filesystem::path& outputDir,
                                         const TPaperOptions& options, TFileBatch* batch) {
  std::vector<TPaperOutcome> outcomes;
  TDocumentFolder folder(outputDir);
  // Jobs are built once for all papers. The empty season path means only the jobs, not the
  // assessment list, are used.
  std::vector<TPaperJob> jobs = SeasonPack(season, {}, papers, only).Jobs;
  // Without the caller's batch, one of its own: one flush for all the papers.
  TFileBatch own;
  // A caller's batch is left unflushed here; flushing it is up to the caller.
  if (!batch) batch = &own;
  // Each template is read and scanned once per paper, then used for all of that paper's jobs.
  for (TSeasonPaper paper : papers) {
    const std::filesystem::path file =
        templatesDir / (std::string(PaperTemplateName(paper)) + ".rtf");
    std::string bytes;
    // Reading fails for a missing, unreadable or oversized file, and every job of that paper then
    // reports the template path.
    const bool read = ReadFileBytes(file, bytes, kMaxTemplateFileSize);
    const std::vector<std::string> placeholders = TemplatePlaceholders(bytes);
    // Jobs of other papers are skipped; matching jobs are moved out, so each is used once.
    for (TPaperJob& job : jobs) {
      if (job.Paper != paper) continue;
      TPaperOutcome o;
      o.Job = std::move(job);
      if (!read) {
        o.File = file;
        o.Message = std::string("Невозможно прочесть шаблон: "_cp) + PathText(file);
        outcomes.push_back(std::move(o));
        continue;
      }
      // Problems are gathered before compiling and are kept whatever the outcome of writing.
      o.Problems = CheckPaperJob(season, o.Job, placeholders);
      try {
        // The folder chooses the final file name and reports whether the file was written.
        const std::string text = CompilePaper(bytes, season, o.Job, options);
        const TKeptDocument kept =
            folder.Keep(PaperStem(season, o.Job, options.Today, folder.NameMax()), text, batch);
        o.Outcome = kept.Outcome;
        o.File = kept.File;
      } catch (const std::bad_alloc&) {
        o.Outcome = TKept::Failed;
      }
      if (o.Outcome == TKept::Failed)
        o.Message = std::string("Невозможно создать файл: "_cp) + PathText(o.File);
      outcomes.push_back(std::move(o));
    }
  }
  // When the batch this function made fails to flush, every paper reported as written is marked
  // failed with a message saying it may not be on disk.
  if (batch == &own && !own.Flush())
    for (TPaperOutcome& o : outcomes)
      if (o.Outcome == TKept::Written) {
        o.Outcome = TKept::Failed;
        o.Message = std::string("Документ мог не сохраниться на диске: "_cp) + PathText(o.File);
      }
  return outcomes;
}

}  // namespace kadrotch
