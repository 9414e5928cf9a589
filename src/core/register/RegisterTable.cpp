/*
 * Builds the rows of the register table from the people BuildRegister made. RegisterView drops
 * people who fail the department or state filter and fills each row's eight cells in column order.
 * It then sorts the rows by a key that SortKey derives from the chosen column, with empty keys
 * kept last in either direction. RegisterDepartments lists the distinct departments for the
 * filter.
 */
#include "register/RegisterTable.h"

#include <algorithm>
#include <set>

#include "period/DateText.h"
#include "russian/Cp1251.h"
#include "russian/CyrillicText.h"
#include "staff/StaffImport.h"

namespace kadrotch {

namespace {

std::string DateCell(const std::optional<TDate>& date) {
  return date ? DateToText(*date, '.') : std::string();
}

// Dates order by their value, texts by their letters; an empty cell last.
std::string SortKey(const TRegisterPerson& p, const TRegisterRow& row, TRegisterColumn column) {
  auto dateKey = [](const std::optional<TDate>& d) {
    // Dates become YYYYMMDD digits, so for four-digit years text order is date order; e.g. 5 March
    // 2024 gives "20240305".
    return d ? std::to_string(d->Year * 10000 + d->Month * 100 + d->Day) : std::string();
  };
  switch (column) {
    case TRegisterColumn::Last:
      return dateKey(p.Last);
    case TRegisterColumn::Next:
      return dateKey(p.Next);
    case TRegisterColumn::State:
      // The state sorts by its enum order: Overdue, DueSoon, Current, Unknown.
      return std::to_string(static_cast<int>(p.State));
    default:
      // The column value indexes Cells, which works because RegisterView fills the cells in the
      // enum's order.
      return RusCompareKey(row.Cells[static_cast<std::size_t>(column)]);
  }
}

}  // namespace

std::string_view RegisterColumnCaption(TRegisterColumn column) {
  switch (column) {
    case TRegisterColumn::Name:
      return "Сотрудник"_cp;
    case TRegisterColumn::Number:
      return "Таб. №"_cp;
    case TRegisterColumn::Department:
      return "Подразделение"_cp;
    case TRegisterColumn::Position:
      return "Должность"_cp;
    case TRegisterColumn::Last:
      return "Последняя"_cp;
    case TRegisterColumn::Decision:
      return "Решение"_cp;
    case TRegisterColumn::Next:
      return "Следующая"_cp;
    case TRegisterColumn::State:
      return "Состояние"_cp;
  }
  // A value outside the enum gives an empty caption.
  return {};
}

std::vector<TRegisterRow> RegisterView(const std::vector<TRegisterPerson>& people,
                                       const TRegisterFilter& filter, TRegisterColumn sortBy,
                                       bool descending) {
  std::vector<TRegisterRow> rows;
  for (std::size_t i = 0; i < people.size(); ++i) {
    const TRegisterPerson& p = people[i];
    if (!filter.Department.empty() && p.Department != filter.Department) continue;
    if (filter.State && p.State != *filter.State) continue;
    TRegisterRow row;
    row.Person = i;
    TDecision decision = TDecision::None;
    // The decision shown is that of the last held attestation in the person's date-sorted list.
    for (const TRegisterAttestation& a : p.Attestations)
      if (a.Held) decision = a.Decision;
    row.Cells = {FullNameOf(p.Name), p.PersonnelNumber,
                 p.Department,       p.Position,
                 DateCell(p.Last),   std::string(DecisionText(decision)),
                 DateCell(p.Next),   std::string(RegisterStateCaption(p.State))};
    rows.push_back(std::move(row));
  }
  // Keys are recomputed on every comparison; stable_sort keeps register order among rows with
  // equal keys.
  std::stable_sort(rows.begin(), rows.end(), [&](const TRegisterRow& a, const TRegisterRow& b) {
    const std::string ka = SortKey(people[a.Person], a, sortBy);
    const std::string kb = SortKey(people[b.Person], b, sortBy);
    if (ka.empty() != kb.empty()) return kb.empty();  // the empty last either way
    return descending ? kb < ka : ka < kb;
  });
  return rows;
}

std::vector<std::string> RegisterDepartments(const std::vector<TRegisterPerson>& people) {
  std::set<std::string> departments;
  for (const TRegisterPerson& p : people)
    if (!p.Department.empty()) departments.insert(p.Department);
  // std::set removes duplicates and orders by byte value; empty departments are never listed.
  return {departments.begin(), departments.end()};
}

}  // namespace kadrotch
