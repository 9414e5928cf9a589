// Russian word forms by ending replacement: accusative case of names and
// position titles, the women's form of a description, initials and
// capitalised words. Texts are Windows-1251 bytes; matching is byte-exact.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "russian/Cp1251.h"

namespace kadrotch {

// One rule: a word ending (at most 4 characters) and what takes its place
// (at most 5 characters).
struct TEndingRule {
  std::string_view Ending;
  std::string_view Replacement;
};

// Characters that may follow a word end, in the order the rules try them.
// Colon, semicolon, digits, tab and line breaks are deliberately absent.
inline constexpr std::string_view WordDelimiters = " .,?!/\\-()~<>\"'";

// A description about a man turned into one about a woman.
inline constexpr std::array<TEndingRule, 25> FeminineRules = {{
    {" он"_cp, " она"_cp}, {"ав"_cp, "ава"_cp},    {"ал"_cp, "ала"_cp},   {"ан"_cp, "ана"_cp},
    {"вен"_cp, "вна"_cp},  {"ден"_cp, "дна"_cp},   {"еий"_cp, "еяя"_cp},  {"ел"_cp, "ела"_cp},
    {"ён"_cp, "ена"_cp},   {"жен"_cp, "жна"_cp},   {"ив"_cp, "ива"_cp},   {"ий"_cp, "ая"_cp},
    {"ил"_cp, "ила"_cp},   {"ийся"_cp, "аяся"_cp}, {"лен"_cp, "льна"_cp}, {"нен"_cp, "нна"_cp},
    {"ом"_cp, "ома"_cp},   {"ош"_cp, "оша"_cp},    {"тен"_cp, "тна"_cp},  {"ул"_cp, "ула"_cp},
    {"уп"_cp, "упа"_cp},   {"ый"_cp, "ая"_cp},     {"ыл"_cp, "ыла"_cp},   {"ял"_cp, "яла"_cp},
    {"ян"_cp, "яна"_cp},
}};

// Surname, first name or patronymic of a man.
inline constexpr std::array<TEndingRule, 28> MaleAccusativeRules = {{
    {"я"_cp, "и"_cp},    {"аб"_cp, "аба"_cp}, {"ав"_cp, "ава"_cp}, {"ай"_cp, "ая"_cp},
    {"ан"_cp, "ана"_cp}, {"ат"_cp, "ата"_cp}, {"др"_cp, "дра"_cp}, {"ис"_cp, "иса"_cp},
    {"ев"_cp, "ева"_cp}, {"ег"_cp, "ега"_cp}, {"ей"_cp, "ея"_cp},  {"ен"_cp, "ена"_cp},
    {"ёв"_cp, "ёва"_cp}, {"ён"_cp, "ёна"_cp}, {"ий"_cp, "ого"_cp}, {"иль"_cp, "иля"_cp},
    {"им"_cp, "има"_cp}, {"ин"_cp, "ина"_cp}, {"ир"_cp, "ира"_cp}, {"ич"_cp, "ича"_cp},
    {"кл"_cp, "кла"_cp}, {"кт"_cp, "кта"_cp}, {"ма"_cp, "му"_cp},  {"ов"_cp, "ова"_cp},
    {"он"_cp, "она"_cp}, {"ор"_cp, "ора"_cp}, {"от"_cp, "ота"_cp}, {"рь"_cp, "ря"_cp},
}};

// Surname, first name or patronymic of a woman.
inline constexpr std::array<TEndingRule, 2> FemaleAccusativeRules = {{
    {"а"_cp, "у"_cp},
    {"я"_cp, "ю"_cp},
}};

// A position title, for either sex.
inline constexpr std::array<TEndingRule, 41> PositionAccusativeRules = {{
    {"аб"_cp, "аба"_cp},   {"ай"_cp, "ая"_cp},    {"ак"_cp, "ака"_cp},     {"ан"_cp, "ана"_cp},
    {"арь"_cp, "аря"_cp},  {"ас"_cp, "аса"_cp},   {"аш"_cp, "аша"_cp},     {"ой"_cp, "ого"_cp},
    {"ая"_cp, "ую"_cp},    {"бач"_cp, "бача"_cp}, {"вт"_cp, "вта"_cp},     {"ел"_cp, "ла"_cp},
    {"ель"_cp, "ля"_cp},   {"ер"_cp, "ера"_cp},   {"ерь"_cp, "еря"_cp},    {"ца"_cp, "цу"_cp},
    {"ец"_cp, "йца"_cp},   {"ёл"_cp, "ла"_cp},    {"ёр"_cp, "ёра"_cp},     {"ший"_cp, "шего"_cp},
    {"щий"_cp, "щего"_cp}, {"ий"_cp, "ого"_cp},   {"ийся"_cp, "егося"_cp}, {"ка"_cp, "ку"_cp},
    {"ик"_cp, "ика"_cp},   {"им"_cp, "има"_cp},   {"ин"_cp, "ина"_cp},     {"ист"_cp, "иста"_cp},
    {"нг"_cp, "нга"_cp},   {"нт"_cp, "нта"_cp},   {"нь"_cp, "ня"_cp},      {"ня"_cp, "ню"_cp},
    {"ог"_cp, "ога"_cp},   {"ож"_cp, "ожа"_cp},   {"ок"_cp, "ка"_cp},      {"ор"_cp, "ора"_cp},
    {"рач"_cp, "рача"_cp}, {"ус"_cp, "уса"_cp},   {"ут"_cp, "ута"_cp},     {"ый"_cp, "ого"_cp},
    {"яр"_cp, "яра"_cp},
}};

// Applies the rules of a table in order. Each rule replaces its ending
// wherever it is directly followed by a word delimiter (overlapping matches
// included), then once more at the very end of the text. Later rules see the
// text as the earlier ones left it.
std::string ApplyEndingRules(std::string_view text, std::span<const TEndingRule> table);

std::string MakeFeminine(std::string_view text);
std::string AccusativeMale(std::string_view text);
std::string AccusativeFemale(std::string_view text);
std::string AccusativePosition(std::string_view text);

// The first letter of a name, as typed, followed by "."; empty when the text
// has no letter.
std::string NameInitial(std::string_view text);

// Trailing blanks removed and the first character of every word upper-cased.
std::string CapitalizeWords(std::string_view text);

}  // namespace kadrotch
