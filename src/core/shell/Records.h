// Plain records of one assessment: person names, dates as text parts, and the
// fulfilment of duties. All texts are Windows-1251 bytes.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kadrotch {

// A calendar date. Whether it exists is checked where a date comes from text.
struct TDate {
  int Year = 1;
  int Month = 1;
  int Day = 1;
  bool operator==(const TDate&) const = default;
};

// A text that holds at most N characters: a longer text assigned is cut.
template <std::size_t N>
class TBoundedText {
 public:
  static constexpr std::size_t Capacity = N;

  TBoundedText() = default;
  template <typename T>
  requires std::convertible_to<const T&, std::string_view> TBoundedText(const T& text)
      : text_(std::string_view(text).substr(0, N)) {}

  template <typename T>
  requires std::convertible_to<const T&, std::string_view> TBoundedText& operator=(const T& text) {
    text_.assign(std::string_view(text).substr(0, N));
    return *this;
  }

  const std::string& str() const { return text_; }
  operator const std::string&() const { return text_; }
  operator std::string_view() const { return text_; }
  std::size_t size() const { return text_.size(); }
  bool empty() const { return text_.empty(); }
  void clear() { text_.clear(); }

  bool operator==(const TBoundedText&) const = default;
  template <typename T>
  requires(std::convertible_to<const T&, std::string_view> &&
           !std::same_as<T, TBoundedText>) friend bool
  operator==(const TBoundedText& a, const T& b) {
    return a.text_ == std::string_view(b);
  }

 private:
  std::string text_;
};

// A name in one grammatical case.
struct TIdent {
  std::string Surname;
  std::string FirstName;
  std::string Patronymic;
  bool operator==(const TIdent&) const = default;
};

// One person: the employee or the superior.
struct TIdentFile {
  TIdent Nominative;
  TIdent Accusative;
  std::string ShortName;  // built by the entry dialog, never stored in a person file
  std::string ReportName;
  std::string PersonnelNumber;
  std::string DepartmentCode;
  std::string DepartmentName;
  std::string Position;
  std::string PositionAccusative;
  std::int32_t JobGroup = 0;  // 0-based job group column of the table in use
  std::uint8_t Sex = 0;       // 0 man, 1 woman
  bool operator==(const TIdentFile&) const = default;
};

// A date as zero-padded texts: day and month of 2 characters, year of 4.
// A cleared value has three empty texts.
struct TDateParts {
  TBoundedText<2> Day;
  TBoundedText<2> Month;
  TBoundedText<4> Year;
  bool operator==(const TDateParts&) const = default;
};

// Fulfilment of duties chosen for the last document.
struct TDuties {
  std::int32_t Choice = 1;  // 1..3, the item of the document kind dialog
  std::string Text;         // that item's caption
  bool operator==(const TDuties&) const = default;
};

TDateParts DateToParts(const TDate& date);

}  // namespace kadrotch
