// The register window's rows: the people filtered by department and state,
// ordered by a column, each row's cells as shown. No window needed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "register/AttestationRegister.h"

namespace kadrotch {

enum class TRegisterColumn : std::uint8_t {
  Name,
  Number,
  Department,
  Position,
  Last,
  Decision,
  Next,
  State,
};
constexpr std::size_t kRegisterColumnCount = 8;

std::string_view RegisterColumnCaption(TRegisterColumn column);

struct TRegisterRow {
  std::size_t Person = 0;  // in the register
  std::array<std::string, kRegisterColumnCount> Cells;
};

struct TRegisterFilter {
  std::string Department;               // empty: every department
  std::optional<TRegisterState> State;  // none: every state
};

std::vector<TRegisterRow> RegisterView(const std::vector<TRegisterPerson>& people,
                                       const TRegisterFilter& filter, TRegisterColumn sortBy,
                                       bool descending);

// The departments met, in the order of the alphabet's letters as bytes.
std::vector<std::string> RegisterDepartments(const std::vector<TRegisterPerson>& people);

}  // namespace kadrotch
