#include "report/Report.h"

#include <algorithm>
#include <functional>
#include <map>
#include <new>
#include <queue>
#include <vector>

#include "meritsheet/SheetAssessment.h"
#include "period/DateText.h"
#include "report/DocumentArchive.h"
#include "report/DocumentSettings.h"
#include "report/Editor.h"
#include "report/RtfPrimitives.h"
#include "russian/Cp1251.h"
#include "russian/CyrillicText.h"
#include "russian/Inflection.h"
#include "shell/Clock.h"
#include "shell/FileUtil.h"

#ifndef KADROTCH_AUTHOR_LINE
#define KADROTCH_AUTHOR_LINE ""
#endif

namespace kadrotch {

namespace {

std::string Joined(const TIdent& name) {
  return name.Surname + " " + name.FirstName + " " + name.Patronymic;
}

std::string Plus(bool set) { return set ? "+" : ""; }

// One part of a person's name in a case, from the nominative and the
// corrections. A man's accusative is his genitive, so a hand-made accusative
// stands for both.
std::string NamePart(const std::string& nominative, const std::string& accusative, TNamePart part,
                     bool female, TCase grammaticalCase, const TCorrections& corrections) {
  const auto forms = CorrectedNameForms(nominative, part, female, corrections);
  const std::string& form = forms[static_cast<std::size_t>(grammaticalCase)];
  if (grammaticalCase == TCase::Genitive && !accusative.empty() && accusative != form &&
      forms[static_cast<std::size_t>(TCase::Accusative)] == form)
    return accusative;
  return form;
}

TIdent NameIn(const TReportData& d, const TIdentFile& person, TCase grammaticalCase) {
  const bool female = person.Sex == 1;
  return {NamePart(person.Nominative.Surname, person.Accusative.Surname, TNamePart::Surname, female,
                   grammaticalCase, d.Corrections),
          NamePart(person.Nominative.FirstName, person.Accusative.FirstName, TNamePart::FirstName,
                   female, grammaticalCase, d.Corrections),
          NamePart(person.Nominative.Patronymic, person.Accusative.Patronymic,
                   TNamePart::Patronymic, female, grammaticalCase, d.Corrections)};
}

// «Иванову И.И.»: the surname in the case, then the initials.
std::string ShortNameIn(const TReportData& d, const TIdentFile& person, TCase grammaticalCase) {
  return NameIn(d, person, grammaticalCase).Surname + " " +
         NameInitial(person.Nominative.FirstName) + NameInitial(person.Nominative.Patronymic);
}

std::string PositionIn(const TReportData& d, const TIdentFile& person, TCase grammaticalCase) {
  const auto forms = CorrectedPositionForms(person.Position, d.Corrections);
  const std::string& form = forms[static_cast<std::size_t>(grammaticalCase)];
  if (grammaticalCase == TCase::Genitive && !person.PositionAccusative.empty() &&
      person.PositionAccusative != form &&
      forms[static_cast<std::size_t>(TCase::Accusative)] == form)
    return person.PositionAccusative;
  return form;
}

// The placeholders of a person in one case: full name, short name and position.
#define KADROTCH_CASE_PLACEHOLDERS(field, grammaticalCase, fullName, shortName, position)         \
  {fullName, [](const TReportData& d) { return Joined(NameIn(d, d.field, grammaticalCase)); }},   \
      {shortName, [](const TReportData& d) { return ShortNameIn(d, d.field, grammaticalCase); }}, \
  {                                                                                               \
    position, [](const TReportData& d) { return PositionIn(d, d.field, grammaticalCase); }        \
  }

std::string Feminine(std::uint8_t sex) { return sex == 1 ? std::string("а"_cp) : std::string(); }

// A position at the start of a line begins with a capital letter.
std::string Capitalised(std::string text) {
  if (!text.empty()) text[0] = RusUpCase(text[0]);
  return text;
}

// The description ended as a sentence: a full stop unless it already ends
// with a sentence mark, looking past closing quotes and brackets.
std::string Sentence(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  static constexpr std::string_view closing = "\")'\xbb";  // » is 0xBB
  static constexpr std::string_view marks = ".!?\x85";     // … is 0x85
  std::size_t last = text.size();
  while (last > 0 && closing.find(text[last - 1]) != std::string_view::npos) --last;
  std::string out(text);
  if (last == 0 || marks.find(text[last - 1]) == std::string_view::npos) out += '.';
  return out;
}

std::string GradeMark(const TStringMatrix& sheet, int row, int col, bool marks) {
  return Plus(marks && sheet.Cell(col, row) == "Y");
}

// Ranges [first, second) of a text that were inserted during the compilation.
using TRanges = std::vector<std::pair<std::size_t, std::size_t>>;

// A text being filled: the text it started from (`base_`, not copied) with the
// replacements made so far kept aside as edits, so that finding the first
// occurrence of a placeholder never rescans the text. Each placeholder keeps
// the positions where it may still match, in document order; a position is
// checked against the current text when it comes up, and the few new
// occurrences that removing a placeholder can create where its neighbours now
// meet are added at once. Inserted text is opaque: a match never includes it.
class TFillText {
 public:
  // base must outlive the object; opaque: ranges of base that no match may include.
  TFillText(std::string_view base, const TRanges& opaque,
            const std::vector<std::string_view>& patterns)
      : base_(base), patterns_(patterns), candidates_(patterns.size()) {
    for (std::string_view p : patterns_) longest_ = std::max(longest_, p.size());
    for (const auto& [from, to] : opaque)
      Edit(from, to, std::string(base_.substr(from, to - from)));
    FindAll();
  }

  // Replaces the first occurrence of pattern k that holds no inserted character.
  bool ReplaceFirst(std::size_t k, const std::string& value) {
    auto& queue = candidates_[k];
    while (!queue.empty()) {
      const std::size_t start = queue.top();
      queue.pop();
      std::size_t last = 0;
      if (!MatchAt(start, patterns_[k], last)) continue;
      const auto edit = Edit(start, last + 1, value);
      if (edit->second.value.empty()) AddMatchesAcross(edit);
      return true;
    }
    return false;
  }

  // The current text, and where inserted text stands in it.
  std::string Text(TRanges* inserted) const {
    std::size_t size = base_.size();
    for (const auto& [start, edit] : edits_) size += edit.value.size() - (edit.end - start);
    std::string out;
    out.reserve(size);
    std::size_t pos = 0;
    for (const auto& [start, edit] : edits_) {
      out.append(base_, pos, start - pos);
      if (inserted && !edit.value.empty())
        inserted->emplace_back(out.size(), out.size() + edit.value.size());
      out += edit.value;
      pos = edit.end;
    }
    out.append(base_, pos, std::string_view::npos);
    return out;
  }

 private:
  // Base bytes [start, end) replaced by value. Neighbouring edits are one:
  // an edit is a whole run of removed base bytes with what now stands there.
  struct TEdit {
    std::size_t end;
    std::string value;
  };
  using TEdits = std::map<std::size_t, TEdit>;
  using TQueue =
      std::priority_queue<std::size_t, std::vector<std::size_t>, std::greater<std::size_t>>;

  void FindAll() {
    // One scan for every pattern (each has two bytes or more): only where a
    // byte begins some pattern are the patterns compared.
    std::array<std::vector<std::size_t>, 256> byFirst;
    for (std::size_t k = 0; k < patterns_.size(); ++k)
      byFirst[static_cast<unsigned char>(patterns_[k][0])].push_back(k);
    std::vector<std::vector<std::size_t>> found(patterns_.size());
    const std::size_t size = base_.size();
    for (std::size_t i = 0; i + 1 < size; ++i) {
      const auto& ks = byFirst[static_cast<unsigned char>(base_[i])];
      if (ks.empty()) continue;
      for (std::size_t k : ks)
        if (base_.compare(i, patterns_[k].size(), patterns_[k]) == 0) found[k].push_back(i);
    }
    for (std::size_t k = 0; k < patterns_.size(); ++k)
      candidates_[k] = TQueue(std::greater<std::size_t>(), std::move(found[k]));
  }

  // Whether pattern p reads from base byte start in the current text, passing
  // over removed bytes but never over inserted ones; last is its last byte.
  bool MatchAt(std::size_t start, std::string_view p, std::size_t& last) const {
    auto next = edits_.upper_bound(start);
    if (next != edits_.begin() && std::prev(next)->second.end > start) return false;
    std::size_t pos = start;
    for (std::size_t j = 0; j < p.size(); ++j) {
      if (j > 0) {
        ++pos;
        if (next != edits_.end() && next->first == pos) {
          if (!next->second.value.empty()) return false;
          pos = next->second.end;
          ++next;
        }
      }
      if (pos >= base_.size() || base_[pos] != p[j]) return false;
    }
    last = pos;
    return true;
  }

  // Records the edit of base bytes [start, end), taking in the edits inside
  // and beside it.
  TEdits::iterator Edit(std::size_t start, std::size_t end, std::string value) {
    auto it = edits_.lower_bound(start);
    // Removed runs inside a match had no text of their own.
    while (it != edits_.end() && it->first < end) it = edits_.erase(it);
    if (it != edits_.end() && it->first == end) {
      end = it->second.end;
      value += it->second.value;
      it = edits_.erase(it);
    }
    if (it != edits_.begin() && std::prev(it)->second.end == start) {
      const auto before = std::prev(it);
      start = before->first;
      value.insert(0, before->second.value);
      edits_.erase(before);
    }
    return edits_.emplace_hint(it, start, TEdit{end, std::move(value)});
  }

  // A removal without text joins the bytes on both sides: the matches that
  // now reach across the join become candidates.
  void AddMatchesAcross(TEdits::iterator edit) {
    const std::size_t reach = longest_ - 1;
    std::vector<std::size_t> left, right;  // base positions, nearest first
    auto before = edit;
    for (std::size_t pos = edit->first; pos > 0 && left.size() < reach;) {
      --pos;
      if (before != edits_.begin() && std::prev(before)->second.end == pos + 1) {
        --before;
        if (!before->second.value.empty()) break;
        pos = before->first;
        continue;
      }
      left.push_back(pos);
    }
    auto after = std::next(edit);
    for (std::size_t pos = edit->second.end; pos < base_.size() && right.size() < reach;) {
      if (after != edits_.end() && after->first == pos) {
        if (!after->second.value.empty()) break;
        pos = after->second.end;
        ++after;
        continue;
      }
      right.push_back(pos++);
    }
    std::reverse(left.begin(), left.end());
    std::string window;
    for (std::size_t pos : left) window += base_[pos];
    for (std::size_t pos : right) window += base_[pos];
    for (std::size_t k = 0; k < patterns_.size(); ++k) {
      const std::string_view p = patterns_[k];
      const std::size_t from = left.size() >= p.size() ? left.size() - p.size() + 1 : 0;
      for (std::size_t i = from; i < left.size() && i + p.size() <= window.size(); ++i)
        if (window.compare(i, p.size(), p) == 0) candidates_[k].push(left[i]);
    }
  }

  std::string_view base_;
  TEdits edits_;
  std::vector<std::string_view> patterns_;
  std::vector<TQueue> candidates_;
  std::size_t longest_ = 1;
};

template <std::size_t N, typename T>
std::vector<std::string_view> Names(const std::array<T, N>& placeholders) {
  std::vector<std::string_view> names;
  for (const T& p : placeholders) names.push_back(p.Name);
  return names;
}

// Makes the row that opens at the minSIncluding-th "\trowd" from the end stand
// `count` times. DuplicateTableRow tells which bytes make the row (on the
// text from the row on, which holds the same rows from the end); further calls
// would copy the same row again in front of itself, so the copies are laid out
// at once. Inserted ranges inside the row are copied with it.
void RepeatRow(std::string& text, TRanges& inserted, int minSIncluding, int count) {
  const std::size_t at =
      FindOccurrence(RowStartMarker, text, minSIncluding, TSearchDirection::FromEnd);
  if (at == 0) return;
  const std::size_t start = at - 1;
  std::string tail = text.substr(start);
  DuplicateTableRow(tail, minSIncluding);
  const std::size_t length = tail.size() - (text.size() - start);
  if (length == 0) return;
  const std::size_t end = start + length;
  const std::size_t added = length * static_cast<std::size_t>(count - 1);

  std::string copies;
  copies.reserve(added);
  for (int i = 1; i < count; ++i) copies.append(text, start, length);
  text.insert(start, copies);

  TRanges moved;
  for (const auto& [from, to] : inserted) {
    if (from < start) moved.emplace_back(from, std::min(to, start));
    if (from < end && to > start)
      for (int i = 0; i < count; ++i)
        moved.emplace_back(std::max(from, start) + i * length, std::min(to, end) + i * length);
    if (to > end) moved.emplace_back(std::max(from, end) + added, to + added);
  }
  std::sort(moved.begin(), moved.end());
  inserted = std::move(moved);
}

}  // namespace

const std::array<THeaderPlaceholder, 61> HeaderPlaceholders = {{
    KADROTCH_CASE_PLACEHOLDERS(Boss, TCase::Genitive, "BOSSGIDENT_HERE", "BOSSGSIDENT_HERE",
                               "BOSSGWORKPLACE_HERE"),
    KADROTCH_CASE_PLACEHOLDERS(Boss, TCase::Dative, "BOSSDIDENT_HERE", "BOSSDSIDENT_HERE",
                               "BOSSDWORKPLACE_HERE"),
    KADROTCH_CASE_PLACEHOLDERS(Boss, TCase::Instrumental, "BOSSIIDENT_HERE", "BOSSISIDENT_HERE",
                               "BOSSIWORKPLACE_HERE"),
    KADROTCH_CASE_PLACEHOLDERS(Boss, TCase::Prepositional, "BOSSPIDENT_HERE", "BOSSPSIDENT_HERE",
                               "BOSSPWORKPLACE_HERE"),
    KADROTCH_CASE_PLACEHOLDERS(Worker, TCase::Genitive, "GENIDENT_HERE", "GENSIDENT_HERE",
                               "GWORKPLACE_HERE"),
    KADROTCH_CASE_PLACEHOLDERS(Worker, TCase::Dative, "DATIDENT_HERE", "DATSIDENT_HERE",
                               "DWORKPLACE_HERE"),
    KADROTCH_CASE_PLACEHOLDERS(Worker, TCase::Instrumental, "INSIDENT_HERE", "INSSIDENT_HERE",
                               "IWORKPLACE_HERE"),
    KADROTCH_CASE_PLACEHOLDERS(Worker, TCase::Prepositional, "PRPIDENT_HERE", "PRPSIDENT_HERE",
                               "PWORKPLACE_HERE"),
    {"CBOSSWORKPLACE_HERE", [](const TReportData& d) { return Capitalised(d.Boss.Position); }},
    {"BOSSNWORKPLACE_HERE", [](const TReportData& d) { return d.Boss.PositionAccusative; }},
    {"BOSSWORKPLACE_HERE", [](const TReportData& d) { return d.Boss.Position; }},
    {"BOSSWORKFNAME_HERE", [](const TReportData& d) { return d.Boss.DepartmentName; }},
    {"BOSSWORKCODE_HERE", [](const TReportData& d) { return d.Boss.DepartmentCode; }},
    {"WORKFULLNAME_HERE", [](const TReportData& d) { return d.Worker.DepartmentName; }},
    {"BOSSNSIDENT_HERE", [](const TReportData& d) { return d.Boss.ShortName; }},
    {"BOSSAIDENT_HERE", [](const TReportData& d) { return Joined(d.Boss.Accusative); }},
    {"BOSSNIDENT_HERE", [](const TReportData& d) { return Joined(d.Boss.Nominative); }},
    {"NWORKPLACE_HERE", [](const TReportData& d) { return d.Worker.PositionAccusative; }},
    {"NOMSIDENT_HERE", [](const TReportData& d) { return d.Worker.ShortName; }},
    {"ACCSIDENT_HERE", [](const TReportData& d) { return d.Worker.ReportName; }},
    {"WORKPLACE_HERE", [](const TReportData& d) { return d.Worker.Position; }},
    {"EVAL_TEXT_HERE", [](const TReportData& d) { return d.Duties.Text; }},
    {"WORKCODE_HERE", [](const TReportData& d) { return d.Worker.DepartmentCode; }},
    {"NOMIDENT_HERE", [](const TReportData& d) { return Joined(d.Worker.Nominative); }},
    {"ACCIDENT_HERE", [](const TReportData& d) { return Joined(d.Worker.Accusative); }},
    {"BOSSNAME_HERE", [](const TReportData& d) { return d.Boss.ReportName; }},
    {"PROGNAME_HERE", [](const TReportData&) { return std::string("kadrotch.exe"); }},
    {"VERSION_HERE", [](const TReportData&) { return std::string("1.1.0.2"); }},
    {"BOSSTN_HERE", [](const TReportData& d) { return d.Boss.PersonnelNumber; }},
    {"AUTHOR_HERE", [](const TReportData& d) { return d.Author; }},
    {"FSDATA_HERE", [](const TReportData& d) { return PartsToLongText(d.PeriodStart); }},
    {"FEDATA_HERE", [](const TReportData& d) { return PartsToLongText(d.PeriodEnd); }},
    {"EVAL1_HERE", [](const TReportData& d) { return Plus(d.Marks && d.Duties.Choice == 1); }},
    {"EVAL2_HERE", [](const TReportData& d) { return Plus(d.Marks && d.Duties.Choice == 2); }},
    {"EVAL3_HERE", [](const TReportData& d) { return Plus(d.Marks && d.Duties.Choice == 3); }},
    {"SDATA_HERE", [](const TReportData& d) { return PartsToText(d.PeriodStart, '/'); }},
    {"EDATA_HERE", [](const TReportData& d) { return PartsToText(d.PeriodEnd, '/'); }},
    {"TEXT_HERE", [](const TReportData& d) { return d.GradeText; }},
    {"TN_HERE", [](const TReportData& d) { return d.Worker.PersonnelNumber; }},
    {"BA_HERE", [](const TReportData& d) { return Feminine(d.Boss.Sex); }},
    {"A_HERE", [](const TReportData& d) { return Feminine(d.Worker.Sex); }},
    {"FCDATA", [](const TReportData& d) { return DateToLongText(d.Today); }},
    {"CDATA", [](const TReportData& d) { return DateToText(d.Today, '/'); }},
    {"FDATA", [](const TReportData& d) { return PartsToLongText(d.CurrentDate); }},
    {"DATA", [](const TReportData& d) { return PartsToText(d.CurrentDate, '/'); }},
}};

const std::array<TRowPlaceholder, 6> RowPlaceholders = {{
    {"CODE_HERE", [](const TStringMatrix& s, int row, bool) { return s.Cell(0, row); }},
    {"PROPERTY_HERE", [](const TStringMatrix& s, int row, bool) { return s.Cell(1, row); }},
    {"FLAG1_HERE", [](const TStringMatrix& s, int row, bool m) { return GradeMark(s, row, 2, m); }},
    {"FLAG2_HERE", [](const TStringMatrix& s, int row, bool m) { return GradeMark(s, row, 3, m); }},
    {"FLAG3_HERE", [](const TStringMatrix& s, int row, bool m) { return GradeMark(s, row, 4, m); }},
    {"FLAG4_HERE", [](const TStringMatrix& s, int row, bool m) { return GradeMark(s, row, 5, m); }},
}};

std::string DutyCaption(int choice) {
  static constexpr std::string_view kCaptions[3] = {"выполнены полностью"_cp,
                                                    "выполнены не полностью"_cp, "не выполнены"_cp};
  return choice >= 1 && choice <= 3 ? std::string(kCaptions[choice - 1]) : std::string();
}

std::string BuildAuthorLine() { return Utf8ToCp1251(KADROTCH_AUTHOR_LINE); }

std::string EncodeRtfText(std::string_view cp1251) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  out.reserve(cp1251.size() * 2);
  for (char ch : cp1251) {
    const unsigned char b = static_cast<unsigned char>(ch);
    if (b >= 0x80) {
      // \u takes a signed 16-bit number; the byte stands as the fallback.
      const long code = static_cast<long>(Cp1251ToUnicode(b));
      out += "\\u" + std::to_string(code > 32767 ? code - 65536 : code);
    } else if (b >= 0x20 && b != 0x7F && b != '\\' && b != '{' && b != '}') {
      out.push_back(ch);
      continue;
    }
    out += "\\'";
    out.push_back(hex[b >> 4]);
    out.push_back(hex[b & 0xF]);
  }
  return out;
}

std::string ChooseSexForms(std::string_view text, std::uint8_t workerSex, std::uint8_t bossSex) {
  std::string out;
  std::size_t at = 0;
  for (std::size_t p; (p = text.find(SexFormMarker, at)) != std::string_view::npos;) {
    const bool boss =
        p >= BossSexFormPrefix.size() &&
        text.substr(p - BossSexFormPrefix.size(), BossSexFormPrefix.size()) == BossSexFormPrefix;
    const std::size_t open = p + SexFormMarker.size();
    const std::size_t bar = text.find_first_of("|[]", open);
    const std::size_t close =
        bar == std::string_view::npos ? bar : text.find_first_of("|[]", bar + 1);
    if (close == std::string_view::npos || text[bar] != '|' || text[close] != ']') {
      out.append(text.substr(at, open - at));  // not a marker: left as written
      at = open;
      continue;
    }
    out.append(text.substr(at, p - at - (boss ? BossSexFormPrefix.size() : 0)));
    const bool female = (boss ? bossSex : workerSex) == 1;
    out.append(female ? text.substr(bar + 1, close - bar - 1) : text.substr(open, bar - open));
    at = close + 1;
  }
  if (at == 0) return std::string(text);
  out.append(text.substr(at));
  return out;
}

std::string AssembleReport(std::string_view templateText, bool evaluationSheet, int minSIncluding,
                           const TReportData& data, const TStringMatrix& sheet, int qualityCount) {
  std::vector<std::string> values;
  for (const THeaderPlaceholder& p : HeaderPlaceholders)
    values.push_back(EncodeRtfText(p.Value(data)));
  std::string chosen;
  if (templateText.find(SexFormMarker) != std::string_view::npos) {
    chosen = ChooseSexForms(templateText, data.Worker.Sex, data.Boss.Sex);
    templateText = chosen;
  }
  TFillText header(templateText, {}, Names(HeaderPlaceholders));
  for (bool replaced = true; replaced;) {
    replaced = false;
    for (std::size_t k = 0; k < values.size(); ++k) replaced |= header.ReplaceFirst(k, values[k]);
  }
  TRanges inserted;
  std::string text = header.Text(&inserted);
  if (!evaluationSheet || qualityCount < 1) return text;

  if (qualityCount >= 2) RepeatRow(text, inserted, minSIncluding, qualityCount);
  TFillText rows(text, inserted, Names(RowPlaceholders));
  for (int row = 1; row <= qualityCount; ++row)
    for (std::size_t k = 0; k < RowPlaceholders.size(); ++k)
      rows.ReplaceFirst(k, EncodeRtfText(RowPlaceholders[k].Value(sheet, row, data.Marks)));
  return rows.Text(nullptr);
}

std::string TemplateName(TDocumentKind kind, bool recommendations, bool participation) {
  std::string name = kind == TDocumentKind::EvaluationSheet ? "lst" : "o";
  if (recommendations && participation) return name + "_full";
  if (recommendations) return name + "_rec";
  if (participation) return name + "_uch";
  return name;
}

TDocumentKind KindOfTemplate(const std::string& templateName) {
  return !templateName.empty() && templateName[0] == 'l' ? TDocumentKind::EvaluationSheet
                                                         : TDocumentKind::Review;
}

std::string GradeText(const TAssessment& assessment) {
  std::string text;
  for (const TGradedQuality& q : assessment.Qualities) {
    const std::string& chosen = q.ChosenText(assessment.Worker.Sex);
    if (chosen.find_first_not_of(" \t") == std::string::npos) continue;
    text += Sentence(chosen);
    text += ' ';
  }
  return text;
}

TStringMatrix SheetOfAssessment(const TAssessment& assessment) {
  const int rows = static_cast<int>(assessment.Qualities.size());
  TStringMatrix sheet(6, rows + 1);
  for (int r = 1; r <= rows; ++r) {
    const TGradedQuality& q = assessment.Qualities[static_cast<std::size_t>(r - 1)];
    sheet.SetCell(0, r, std::to_string(q.Number));
    sheet.SetCell(1, r, q.Name);
    for (int g = 1; g <= 4; ++g) sheet.SetCell(g + 1, r, q.Grade == g ? "Y" : "N");
  }
  return sheet;
}

TReportData ReportDataOf(const TAssessment& assessment, const TCompileOptions& options) {
  TReportData data;
  data.Worker = assessment.Worker;
  data.Boss = assessment.Boss;
  data.Duties = assessment.Duties;
  // A file saved before the document kind dialog was opened keeps the choice only.
  if (data.Duties.Text.empty()) data.Duties.Text = DutyCaption(data.Duties.Choice);
  data.PeriodStart = assessment.PeriodStart;
  data.PeriodEnd = assessment.PeriodEnd;
  data.CurrentDate = assessment.CurrentDate;
  data.Today = options.Today;
  data.GradeText = GradeText(assessment);
  data.Marks = options.Marks;
  data.Author = options.AuthorLine;
  data.Corrections = options.Corrections;
  return data;
}

std::string CompileDocument(std::string_view templateBytes, const TAssessment& assessment,
                            const TCompileOptions& options) {
  const bool evaluationSheet = options.Kind == TDocumentKind::EvaluationSheet;
  const int count = evaluationSheet ? static_cast<int>(assessment.Qualities.size()) : 0;
  return AssembleReport(templateBytes, evaluationSheet, options.MinSIncluding,
                        ReportDataOf(assessment, options), SheetOfAssessment(assessment), count);
}

TMaybeNotice CompileReport(const std::string& templateName, bool marks, const TReportFiles& files,
                           const TAssessment& assessment, std::filesystem::path* opened) {
  const std::filesystem::path templatePath = files.PatternsDir / (templateName + ".rtf");
  std::string templateText;
  if (!ReadFileBytes(templatePath, templateText, kMaxTemplateFileSize))
    return ErrorNotice(std::string("Невозможно прочесть шаблон: "_cp) + PathText(templatePath), 29);

  TCompileOptions options;
  options.Kind = KindOfTemplate(templateName);
  options.Marks = marks;
  options.MinSIncluding = ReadMinSIncluding(files.EditorIniFile);
  options.Today = Today();
  options.AuthorLine = ReadAuthorLine(files.EditorIniFile);
  if (!files.CorrectionsFile.empty()) options.Corrections = LoadCorrections(files.CorrectionsFile);
  const auto cannotWrite = [](const std::filesystem::path& file) {
    return ErrorNotice(std::string("Невозможно создать файл отчёта: "_cp) + PathText(file), 30);
  };
  std::string report;
  try {
    report = CompileDocument(templateText, assessment, options);
  } catch (const std::bad_alloc&) {
    // Memory ran out: nothing was written, the old report stays.
    return cannotWrite(files.ReportFile);
  }

  if (IsReadOnly(files.ReportFile)) ClearAttributes(files.ReportFile);
  if (WriteFileAtomic(files.ReportFile, report) != TWriteResult::Ok)
    return cannotWrite(files.ReportFile);
  std::filesystem::path document = files.ReportFile;
  if (!files.ArchiveDir.empty()) {
    // The same document archived before is opened again, not copied.
    TDocumentFolder archive(files.ArchiveDir);
    const TKeptDocument kept = archive.Keep(
        ArchiveStem(assessment.Worker, options.Kind, marks, options.Today, archive.NameMax()),
        report);
    if (kept.Outcome == TKept::Failed) return cannotWrite(kept.File);
    document = kept.File;
  }
  if (opened) *opened = document;
  return OpenInEditor(document, files.EditorIniFile);
}

}  // namespace kadrotch
