#include "report/Report.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <queue>
#include <vector>

#include "meritsheet/Sheet.h"
#include "period/Dates.h"
#include "report/Editor.h"
#include "report/RtfPrimitives.h"
#include "russian/Cp1251.h"
#include "shell/Clock.h"
#include "shell/FileUtil.h"
#include "shell/Globals.h"
#include "shell/boxes.h"

#ifndef KADROTCH_AUTHOR_LINE
#define KADROTCH_AUTHOR_LINE ""
#endif

namespace kadrotch {

namespace {

std::string Joined(const TIdent& name) {
  return name.Surname + " " + name.FirstName + " " + name.Patronymic;
}

std::string Plus(bool set) { return set ? "+" : ""; }

std::string Feminine(std::uint8_t sex) { return sex == 1 ? std::string("а"_cp) : std::string(); }

std::string GradeMark(const TStringMatrix& sheet, int row, int col, bool marks) {
  return Plus(marks && sheet.Cell(col, row) == "Y");
}

// A text being filled: the text a pass starts from (`base_`) with the
// replacements made so far kept aside as edits, so that finding the first
// occurrence of a placeholder never rescans the text. Each placeholder keeps
// the positions where it may still match, in document order; a position is
// checked against the current text when it comes up, and the few new
// occurrences that removing a placeholder can create where its neighbours now
// meet are added at once. Inserted text is opaque: a match never includes it.
class TFillText {
 public:
  // opaque (empty, or one flag per byte of base): characters that no match may include.
  TFillText(std::string base, const std::vector<char>& opaque,
            const std::vector<std::string_view>& patterns)
      : base_(std::move(base)),
        deleted_(base_.size(), 0),
        patterns_(patterns),
        candidates_(patterns.size()) {
    for (std::string_view p : patterns_) longest_ = std::max(longest_, p.size());
    for (std::size_t i = 0; i < opaque.size() && i < base_.size();) {
      if (!opaque[i]) {
        ++i;
        continue;
      }
      std::size_t end = i;
      while (end < opaque.size() && end < base_.size() && opaque[end]) ++end;
      Edit(i, end, base_.substr(i, end - i));
      i = end;
    }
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
      const std::size_t editStart = Edit(start, last + 1, value);
      if (edits_.at(editStart).value.empty()) AddMatchesAcross(editStart);
      return true;
    }
    return false;
  }

  // The current text, and for each of its bytes whether it was inserted.
  std::string Text(std::vector<char>* inserted) const {
    std::string out;
    out.reserve(base_.size());
    std::size_t pos = 0;
    for (const auto& [start, edit] : edits_) {
      out.append(base_, pos, start - pos);
      if (inserted) inserted->insert(inserted->end(), start - pos, 0);
      out += edit.value;
      if (inserted) inserted->insert(inserted->end(), edit.value.size(), 1);
      pos = edit.end;
    }
    out.append(base_, pos, std::string::npos);
    if (inserted) inserted->insert(inserted->end(), base_.size() - pos, 0);
    return out;
  }

 private:
  // Base bytes [start, end) replaced by value. Neighbouring edits are one:
  // an edit is a run of removed base bytes with what now stands there.
  struct TEdit {
    std::size_t end;
    std::string value;
  };

  void FindAll() {
    // One scan for every pattern: the byte pairs that begin a pattern are
    // marked, and only there are the patterns compared (each has two bytes or more).
    std::vector<std::vector<std::size_t>> byFirst(256);
    std::vector<bool> pairs(65536, false);
    for (std::size_t k = 0; k < patterns_.size(); ++k) {
      const std::string_view p = patterns_[k];
      const unsigned char first = static_cast<unsigned char>(p[0]);
      byFirst[first].push_back(k);
      pairs[first << 8 | static_cast<unsigned char>(p[1])] = true;
    }
    std::vector<std::vector<std::size_t>> found(patterns_.size());
    const unsigned char* text = reinterpret_cast<const unsigned char*>(base_.data());
    for (std::size_t i = 0; i + 1 < base_.size(); ++i) {
      if (!pairs[text[i] << 8 | text[i + 1]]) continue;
      for (std::size_t k : byFirst[text[i]]) {
        const std::string_view p = patterns_[k];
        if (base_.size() - i >= p.size() && std::memcmp(text + i, p.data(), p.size()) == 0)
          found[k].push_back(i);
      }
    }
    for (std::size_t k = 0; k < patterns_.size(); ++k)
      candidates_[k] = TQueue(std::greater<std::size_t>(), std::move(found[k]));
  }

  // Whether pattern p reads from base byte start in the current text, passing
  // over removed bytes but never over inserted ones; last is its last byte.
  bool MatchAt(std::size_t start, std::string_view p, std::size_t& last) const {
    if (start >= base_.size() || deleted_[start]) return false;
    std::size_t pos = start;
    for (std::size_t j = 0; j < p.size(); ++j) {
      if (j > 0) {
        ++pos;
        if (pos < base_.size() && deleted_[pos]) {
          const TEdit& edit = edits_.at(pos);
          if (!edit.value.empty()) return false;
          pos = edit.end;
        }
      }
      if (pos >= base_.size() || base_[pos] != p[j]) return false;
    }
    last = pos;
    return true;
  }

  // Records the edit of base bytes [start, end), taking in the edits inside
  // and beside it. Returns where the resulting edit starts.
  std::size_t Edit(std::size_t start, std::size_t end, std::string value) {
    std::fill(deleted_.begin() + start, deleted_.begin() + end, 1);
    auto it = edits_.lower_bound(start);
    // Removed runs inside the match had no text of their own.
    while (it != edits_.end() && it->first < end) it = edits_.erase(it);
    if (it != edits_.end() && it->first == end) {
      end = it->second.end;
      value += it->second.value;
      edits_.erase(it);
    }
    it = edits_.lower_bound(start);
    if (it != edits_.begin()) {
      auto before = std::prev(it);
      if (before->second.end == start) {
        start = before->first;
        value.insert(0, before->second.value);
        edits_.erase(before);
      }
    }
    edits_.emplace(start, TEdit{end, std::move(value)});
    return start;
  }

  // A removal without text joins the bytes on both sides: the matches that
  // now reach across the join become candidates.
  void AddMatchesAcross(std::size_t editStart) {
    const std::size_t reach = longest_ - 1;
    std::vector<std::size_t> left, right;  // base positions, nearest first
    for (std::size_t pos = editStart; pos > 0 && left.size() < reach;) {
      --pos;
      if (deleted_[pos]) {
        const auto edit = std::prev(edits_.upper_bound(pos));
        if (!edit->second.value.empty()) break;
        pos = edit->first;
        continue;
      }
      left.push_back(pos);
    }
    for (std::size_t pos = edits_.at(editStart).end; pos < base_.size() && right.size() < reach;) {
      if (deleted_[pos]) {
        const TEdit& edit = edits_.at(pos);
        if (!edit.value.empty()) break;
        pos = edit.end;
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

  using TQueue =
      std::priority_queue<std::size_t, std::vector<std::size_t>, std::greater<std::size_t>>;

  std::string base_;
  std::vector<char> deleted_;
  std::map<std::size_t, TEdit> edits_;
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

// The text with the row that opens at `start` (0-based) standing `count`
// times. DuplicateTableRow tells which bytes make the row; further calls would
// copy the same row again in front of itself, so the copies are laid out at once.
void RepeatRow(std::string& text, std::vector<char>& inserted, int minSIncluding, int count) {
  const std::size_t at =
      FindOccurrence(RowStartMarker, text, minSIncluding, TSearchDirection::FromEnd);
  if (at == 0) return;
  std::string once = text;
  DuplicateTableRow(once, minSIncluding);
  const std::size_t length = once.size() - text.size();
  if (length == 0) return;
  const std::size_t start = at - 1;
  std::string out;
  out.reserve(text.size() + length * (count - 1));
  out.append(text, 0, start);
  std::vector<char> flags(inserted.begin(), inserted.begin() + start);
  for (int i = 0; i < count; ++i) {
    out.append(text, start, length);
    flags.insert(flags.end(), inserted.begin() + start, inserted.begin() + start + length);
  }
  out.append(text, start + length, std::string::npos);
  flags.insert(flags.end(), inserted.begin() + start + length, inserted.end());
  text = std::move(out);
  inserted = std::move(flags);
}

}  // namespace

const std::array<THeaderPlaceholder, 36> HeaderPlaceholders = {{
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
    {"AUTHOR_HERE", [](const TReportData&) { return AuthorLine(); }},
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

std::string AuthorLine() { return Utf8ToCp1251(KADROTCH_AUTHOR_LINE); }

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

std::string AssembleReport(std::string_view templateText, bool evaluationSheet, int minSIncluding,
                           const TReportData& data, const TStringMatrix& sheet, int qualityCount) {
  std::vector<std::string> values;
  for (const THeaderPlaceholder& p : HeaderPlaceholders)
    values.push_back(EncodeRtfText(p.Value(data)));
  TFillText header(std::string(templateText), {}, Names(HeaderPlaceholders));
  for (bool replaced = true; replaced;) {
    replaced = false;
    for (std::size_t k = 0; k < values.size(); ++k) replaced |= header.ReplaceFirst(k, values[k]);
  }
  std::vector<char> inserted;
  std::string text = header.Text(&inserted);
  if (!evaluationSheet || qualityCount < 1) return text;

  if (qualityCount >= 2) RepeatRow(text, inserted, minSIncluding, qualityCount);
  TFillText rows(std::move(text), inserted, Names(RowPlaceholders));
  for (int row = 1; row <= qualityCount; ++row)
    for (std::size_t k = 0; k < RowPlaceholders.size(); ++k)
      rows.ReplaceFirst(k, EncodeRtfText(RowPlaceholders[k].Value(sheet, row, data.Marks)));
  return rows.Text(nullptr);
}

bool CompileReport(const std::string& templateName, bool marks, const TReportFiles& files,
                   TReportData data, TPropertiesTable& table, const TStringMatrix& sheet) {
  const bool evaluationSheet = !templateName.empty() && templateName[0] == 'l';
  const std::filesystem::path templatePath = files.PatternsDir / (templateName + ".rtf");
  const int minSIncluding = ReadMinSIncluding(files.EditorIniFile);
  std::string templateText;
  if (!ReadFileBytes(templatePath, templateText)) {
    ShowError(std::string("Невозможно прочесть шаблон: "_cp) + PathText(templatePath), 29);
    return false;
  }

  data.Marks = marks;
  data.Today = Today();
  data.GradeText = GradeDescriptions(sheet, table, data.Worker.Sex);
  const int qualityCount = evaluationSheet ? table.AssessedCount(data.Worker.JobGroup) : 0;
  const std::string report =
      AssembleReport(templateText, evaluationSheet, minSIncluding, data, sheet, qualityCount);

  if (IsReadOnly(files.ReportFile)) ClearAttributes(files.ReportFile);
  if (WriteFileAtomic(files.ReportFile, report) != TWriteResult::Ok) {
    ShowError(std::string("Невозможно создать файл отчёта: "_cp) + PathText(files.ReportFile), 30);
    return false;
  }
  return OpenInEditor(files.ReportFile, files.EditorIniFile);
}

bool CompileReport(const std::string& templateName, bool marks, const TStringMatrix& sheet) {
  TReportData data;
  data.Worker = WorkerIdent;
  data.Boss = BossIdent;
  data.Duties = Duties;
  data.PeriodStart = PeriodStart;
  data.PeriodEnd = PeriodEnd;
  data.CurrentDate = CurrentDate;
  return CompileReport(templateName, marks, {PatternsDir, ReportFile, EditorIniFile}, data,
                       PropTable, sheet);
}

}  // namespace kadrotch
