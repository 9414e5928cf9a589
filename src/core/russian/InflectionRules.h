// The data of the word forms: ending rules for names, positions and the
// women's wording, and the small word lists where an ending does not tell
// enough. Every rule and list entry is in small letters; a word is matched in
// small letters and keeps the letter case it was typed in.
#pragma once

#include <array>
#include <string_view>

#include "russian/Cp1251.h"

namespace kadrotch {

// One rule: a word ending and what takes its place. In a word table the
// first rule whose ending ends the word is the one that applies, and a
// replacement equal to its ending marks a word class that keeps its form.
struct TEndingRule {
  std::string_view Ending;
  std::string_view Replacement;
};

// One declension class: a word ending and what takes its place in the
// genitive, dative, accusative, instrumental and prepositional. In a word
// table the first rule whose ending ends the word applies; a rule whose forms
// all equal its ending marks a class that keeps its form.
struct TCaseRule {
  std::string_view Ending;
  std::array<std::string_view, 5> Forms;
};

// Nouns of the second declension: a hard consonant, the sibilants and «ц»
// (an unstressed «-ем» in the instrumental), «ь» and «й».
#define KADROTCH_HARD(c)                                           \
  {                                                                \
    c ""_cp, { c "а"_cp, c "у"_cp, c "а"_cp, c "ом"_cp, c "е"_cp } \
  }
#define KADROTCH_HUSH(c)                                           \
  {                                                                \
    c ""_cp, { c "а"_cp, c "у"_cp, c "а"_cp, c "ем"_cp, c "е"_cp } \
  }
#define KADROTCH_SOFT(c)                                            \
  {                                                                 \
    c "й"_cp, { c "я"_cp, c "ю"_cp, c "я"_cp, c "ем"_cp, c "е"_cp } \
  }
#define KADROTCH_CONSONANT_RULES                                                                   \
  KADROTCH_HARD("б"), KADROTCH_HARD("в"), KADROTCH_HARD("г"), KADROTCH_HARD("д"),                  \
      KADROTCH_HUSH("ж"), KADROTCH_HARD("з"), KADROTCH_HARD("к"), KADROTCH_HARD("л"),              \
      KADROTCH_HARD("м"), KADROTCH_HARD("н"), KADROTCH_HARD("п"), KADROTCH_HARD("р"),              \
      KADROTCH_HARD("с"), KADROTCH_HARD("т"), KADROTCH_HARD("ф"), KADROTCH_HARD("х"),              \
      KADROTCH_HUSH("ц"), KADROTCH_HUSH("ч"), KADROTCH_HUSH("ш"), KADROTCH_HUSH("щ"),              \
      {"ь"_cp, {"я"_cp, "ю"_cp, "я"_cp, "ем"_cp, "е"_cp}}, KADROTCH_SOFT("а"), KADROTCH_SOFT("е"), \
      KADROTCH_SOFT("у"), KADROTCH_SOFT("э"), KADROTCH_SOFT("я"), KADROTCH_SOFT("ю"), {            \
    "ий"_cp, { "ия"_cp, "ию"_cp, "ия"_cp, "ием"_cp, "ии"_cp }                                      \
  }

// Nouns of the first declension, masculine or feminine: «-ы» after a hard
// consonant, «-и» after «г», «к», «х» and the sibilants, an unstressed «-ей»
// after the sibilants and «ц».
#define KADROTCH_FIRST_A(c, gen, ins)                                    \
  {                                                                      \
    c "а"_cp, { c gen ""_cp, c "е"_cp, c "у"_cp, c ins ""_cp, c "е"_cp } \
  }
#define KADROTCH_FIRST_DECLENSION_RULES                                                            \
  {"ия"_cp, {"ии"_cp, "ии"_cp, "ию"_cp, "ией"_cp, "ии"_cp}},                                       \
      {"ья"_cp, {"ьи"_cp, "ье"_cp, "ью"_cp, "ьей"_cp, "ье"_cp}}, KADROTCH_FIRST_A("г", "и", "ой"), \
      KADROTCH_FIRST_A("к", "и", "ой"), KADROTCH_FIRST_A("х", "и", "ой"),                          \
      KADROTCH_FIRST_A("ж", "и", "ей"), KADROTCH_FIRST_A("ш", "и", "ей"),                          \
      KADROTCH_FIRST_A("ч", "и", "ей"), KADROTCH_FIRST_A("щ", "и", "ей"),                          \
      KADROTCH_FIRST_A("ц", "ы", "ей"), {"а"_cp, {"ы"_cp, "е"_cp, "у"_cp, "ой"_cp, "е"_cp}}, {     \
    "я"_cp, { "и"_cp, "е"_cp, "ю"_cp, "ей"_cp, "е"_cp }                                            \
  }

// Feminine adjectives: an unstressed «-ей» after the sibilants.
#define KADROTCH_FEMININE_ADJECTIVE_RULES                             \
  {"жая"_cp, {"жей"_cp, "жей"_cp, "жую"_cp, "жей"_cp, "жей"_cp}},     \
      {"шая"_cp, {"шей"_cp, "шей"_cp, "шую"_cp, "шей"_cp, "шей"_cp}}, \
      {"чая"_cp, {"чей"_cp, "чей"_cp, "чую"_cp, "чей"_cp, "чей"_cp}}, \
      {"щая"_cp, {"щей"_cp, "щей"_cp, "щую"_cp, "щей"_cp, "щей"_cp}}, \
      {"ая"_cp, {"ой"_cp, "ой"_cp, "ую"_cp, "ой"_cp, "ой"_cp}}, {     \
    "яя"_cp, { "ей"_cp, "ей"_cp, "юю"_cp, "ей"_cp, "ей"_cp }          \
  }

#define KADROTCH_KEEP(e)                                     \
  {                                                          \
    e ""_cp, { e ""_cp, e ""_cp, e ""_cp, e ""_cp, e ""_cp } \
  }
#define KADROTCH_ADJ(e, g, d, i, p)                          \
  {                                                          \
    e ""_cp, { g ""_cp, d ""_cp, g ""_cp, i ""_cp, p ""_cp } \
  }
// Masculine adjectives stressed on «-ой»: «-им» after «г», «к», «х» and the
// sibilants (Глухой → Глухим, городской → городским), «-ым» elsewhere.
#define KADROTCH_STRESSED_ADJECTIVE_RULES                \
  KADROTCH_ADJ("гой", "гого", "гому", "гим", "гом"),     \
      KADROTCH_ADJ("кой", "кого", "кому", "ким", "ком"), \
      KADROTCH_ADJ("хой", "хого", "хому", "хим", "хом"), \
      KADROTCH_ADJ("жой", "жого", "жому", "жим", "жом"), \
      KADROTCH_ADJ("шой", "шого", "шому", "шим", "шом"), \
      KADROTCH_ADJ("ой", "ого", "ому", "ым", "ом")

#define KADROTCH_POSSESSIVE(e)                                     \
  {                                                                \
    e ""_cp, { e "а"_cp, e "у"_cp, e "а"_cp, e "ым"_cp, e "е"_cp } \
  }
#define KADROTCH_FLEETING(e, s)                                    \
  {                                                                \
    e ""_cp, { s "а"_cp, s "у"_cp, s "а"_cp, s "ем"_cp, s "е"_cp } \
  }

// Surnames stressed on a final vowel after a vowel (Гулиа, Моруа, Делакруа)
// keep their form for both sexes.
#define KADROTCH_VOWEL_A_SURNAMES                                                     \
  KADROTCH_KEEP("иа"), KADROTCH_KEEP("уа"), KADROTCH_KEEP("оа"), KADROTCH_KEEP("еа"), \
      KADROTCH_KEEP("эа"), KADROTCH_KEEP("юа")

// A man's surname. Adjectival surnames take adjective endings; «-ых» and
// «-их» after a letter that ends a Russian adjective stem keep the form
// (Черных, Долгих, Синих), after any other letter the surname is foreign and
// a noun (Рерих, Фрейндлих); every vowel but «а», «я» keeps the form; a
// fleeting «е» after a vowel becomes «й» (Коломиец → Коломийца), after a
// consonant it stays, as surnames keep their letters (Швец → Швеца), but the
// «о» of «-ёнок», «-енок», «-онок» goes (Коваленок → Коваленка); the
// surnames from the nouns заяц, соловей, воробей lose theirs as the nouns do.
inline constexpr TCaseRule MaleSurnameRules[] = {
    KADROTCH_KEEP("ых"),
    KADROTCH_HARD("бих"),
    KADROTCH_HARD("вих"),
    KADROTCH_HARD("дих"),
    KADROTCH_HARD("зих"),
    KADROTCH_HARD("лих"),
    KADROTCH_HARD("мих"),
    KADROTCH_HARD("пих"),
    KADROTCH_HARD("рих"),
    KADROTCH_HARD("сих"),
    KADROTCH_HARD("тих"),
    KADROTCH_HARD("фих"),
    KADROTCH_KEEP("их"),
    KADROTCH_VOWEL_A_SURNAMES,
    KADROTCH_ADJ("ский", "ского", "скому", "ским", "ском"),
    KADROTCH_ADJ("цкий", "цкого", "цкому", "цким", "цком"),
    KADROTCH_ADJ("кий", "кого", "кому", "ким", "ком"),
    KADROTCH_ADJ("хий", "хого", "хому", "хим", "хом"),
    KADROTCH_ADJ("лгий", "лгого", "лгому", "лгим", "лгом"),
    KADROTCH_ADJ("жий", "жего", "жему", "жим", "жем"),
    KADROTCH_ADJ("ший", "шего", "шему", "шим", "шем"),
    KADROTCH_ADJ("чий", "чего", "чему", "чим", "чем"),
    KADROTCH_ADJ("щий", "щего", "щему", "щим", "щем"),
    {"ений"_cp, {"ения"_cp, "ению"_cp, "ения"_cp, "ением"_cp, "ении"_cp}},
    KADROTCH_ADJ("ний", "него", "нему", "ним", "нем"),
    KADROTCH_ADJ("ый", "ого", "ому", "ым", "ом"),
    KADROTCH_STRESSED_ADJECTIVE_RULES,
    KADROTCH_FLEETING("иец", "ийц"),
    KADROTCH_FLEETING("аец", "айц"),
    KADROTCH_FLEETING("еец", "ейц"),
    KADROTCH_FLEETING("оец", "ойц"),
    KADROTCH_FLEETING("уец", "уйц"),
    KADROTCH_FLEETING("аяц", "айц"),
    {"ловей"_cp, {"ловья"_cp, "ловью"_cp, "ловья"_cp, "ловьём"_cp, "ловье"_cp}},
    {"робей"_cp, {"робья"_cp, "робью"_cp, "робья"_cp, "робьём"_cp, "робье"_cp}},
    {"ёнок"_cp, {"ёнка"_cp, "ёнку"_cp, "ёнка"_cp, "ёнком"_cp, "ёнке"_cp}},
    {"енок"_cp, {"енка"_cp, "енку"_cp, "енка"_cp, "енком"_cp, "енке"_cp}},
    {"онок"_cp, {"онка"_cp, "онку"_cp, "онка"_cp, "онком"_cp, "онке"_cp}},
    KADROTCH_HARD("ач"),  // stressed: Ткачом, Кумачом
    KADROTCH_POSSESSIVE("ов"),
    KADROTCH_POSSESSIVE("ев"),
    KADROTCH_POSSESSIVE("ёв"),
    KADROTCH_POSSESSIVE("ин"),
    KADROTCH_POSSESSIVE("ын"),
    KADROTCH_CONSONANT_RULES,
    KADROTCH_FIRST_DECLENSION_RULES,
};

// A man's first name: every «-ий» is a noun ending (Юрий → Юрия).
inline constexpr TCaseRule MaleFirstNameRules[] = {
    KADROTCH_CONSONANT_RULES,
    KADROTCH_FIRST_DECLENSION_RULES,
};

// A man's patronymic: «-ич» and «-ыч» like any consonant; «оглы» keeps its
// form. The short patronymics from Илья, Кузьма, Фома, Лука are stressed on
// the ending (Ильичом).
inline constexpr TCaseRule MalePatronymicRules[] = {
    {"ьич"_cp, {"ьича"_cp, "ьичу"_cp, "ьича"_cp, "ьичом"_cp, "ьиче"_cp}},
    {"зьмич"_cp, {"зьмича"_cp, "зьмичу"_cp, "зьмича"_cp, "зьмичом"_cp, "зьмиче"_cp}},
    {"омич"_cp, {"омича"_cp, "омичу"_cp, "омича"_cp, "омичом"_cp, "омиче"_cp}},
    {"укич"_cp, {"укича"_cp, "укичу"_cp, "укича"_cp, "укичом"_cp, "укиче"_cp}},
    KADROTCH_CONSONANT_RULES,
    KADROTCH_FIRST_DECLENSION_RULES,
};

// A woman's surname: only the «-а», «-я» and adjectival endings change; one
// ending in a consonant or «ь» keeps its form (Ковальчук, Гоголь, Швец).
inline constexpr TCaseRule FemaleSurnameRules[] = {
    KADROTCH_VOWEL_A_SURNAMES,
    KADROTCH_FEMININE_ADJECTIVE_RULES,
    {"ова"_cp, {"овой"_cp, "овой"_cp, "ову"_cp, "овой"_cp, "овой"_cp}},
    {"ева"_cp, {"евой"_cp, "евой"_cp, "еву"_cp, "евой"_cp, "евой"_cp}},
    {"ёва"_cp, {"ёвой"_cp, "ёвой"_cp, "ёву"_cp, "ёвой"_cp, "ёвой"_cp}},
    {"ина"_cp, {"иной"_cp, "иной"_cp, "ину"_cp, "иной"_cp, "иной"_cp}},
    {"ына"_cp, {"ыной"_cp, "ыной"_cp, "ыну"_cp, "ыной"_cp, "ыной"_cp}},
    KADROTCH_FIRST_DECLENSION_RULES,
};

// The women's form of a Georgian surname in «-ая» is a noun (Цхакая →
// Цхакаю): the letters that mark one in the stem.
inline constexpr std::string_view GeorgianClusters[] = {
    "цх"_cp, "кв"_cp, "гв"_cp, "шв"_cp, "чх"_cp, "хв"_cp, "дз"_cp, "тх"_cp, "джв"_cp, "ркв"_cp,
};
// Adjectival suffixes of Russian surnames in «-ая» that no Georgian one has
// (Квашнинская, Хвостовая). A Georgian one has a vowel and one consonant
// before «-ая», so «-ская», «-цкая», «-дкая» are Russian too.
inline constexpr std::string_view AdjectivalFemaleSurnameEndings[] = {
    "ная"_cp, "вая"_cp, "жая"_cp, "шая"_cp, "чая"_cp, "щая"_cp,
};

// Nouns in «-ец» stressed on the ending (швец, мудрец, кузнец): a surname
// that is one of them takes «-цом» (Певцом). Nouns of one syllable and those
// with two consonants before «-ец» need no entry: their ending is always
// stressed.
inline constexpr std::string_view EndStressedEtsNouns[] = {
    "боец"_cp,   "борец"_cp,   "бубенец"_cp,  "венец"_cp,   "глупец"_cp, "голубец"_cp, "гонец"_cp,
    "гребец"_cp, "дворец"_cp,  "делец"_cp,    "жеребец"_cp, "жилец"_cp,  "зубец"_cp,   "истец"_cp,
    "конец"_cp,  "косец"_cp,   "кравец"_cp,   "купец"_cp,   "ларец"_cp,  "леденец"_cp, "ловец"_cp,
    "малец"_cp,  "молодец"_cp, "образец"_cp,  "огурец"_cp,  "отец"_cp,   "певец"_cp,   "песец"_cp,
    "писец"_cp,  "пловец"_cp,  "продавец"_cp, "резец"_cp,   "рубец"_cp,  "самец"_cp,   "скворец"_cp,
    "скупец"_cp, "слепец"_cp,  "сорванец"_cp, "стрелец"_cp, "удалец"_cp, "юнец"_cp,
};

// Foreign surnames in «-ин» that are no Russian possessives: nouns, so
// «-ом» (Франклином). Most are told by their letters instead: «-вин» after
// a consonant (Гершвин), «-уин» (Болдуин), «э» inside, «дж» at the start.
inline constexpr std::string_view ForeignInSurnames[] = {
    "берлин"_cp, "гриффин"_cp, "кардин"_cp, "ламартин"_cp, "маклин"_cp,   "мартин"_cp,
    "мерлин"_cp, "остин"_cp,   "расин"_cp,  "робин"_cp,    "франклин"_cp, "чаплин"_cp,
};

// A woman's first name: «Любовь», «Нинель» take the third declension;
// «Кармен» keeps its form.
inline constexpr TCaseRule FemaleFirstNameRules[] = {
    KADROTCH_FIRST_DECLENSION_RULES,
    {"ь"_cp, {"и"_cp, "и"_cp, "ь"_cp, "ью"_cp, "и"_cp}},
};
inline constexpr TCaseRule FemalePatronymicRules[] = {KADROTCH_FIRST_DECLENSION_RULES};

// Men's first names with a fleeting vowel or a stressed ending.
inline constexpr TCaseRule MaleFirstNameForms[] = {
    {"павел"_cp, {"павла"_cp, "павлу"_cp, "павла"_cp, "павлом"_cp, "павле"_cp}},
    {"пётр"_cp, {"петра"_cp, "петру"_cp, "петра"_cp, "петром"_cp, "петре"_cp}},
    {"петр"_cp, {"петра"_cp, "петру"_cp, "петра"_cp, "петром"_cp, "петре"_cp}},
    {"лев"_cp, {"льва"_cp, "льву"_cp, "льва"_cp, "львом"_cp, "льве"_cp}},
    {"илья"_cp, {"ильи"_cp, "илье"_cp, "илью"_cp, "ильёй"_cp, "илье"_cp}},
};

// Surnames of foreign origin stressed on the final «а» or «я»: they keep
// their form for both sexes.
inline constexpr std::string_view IndeclinableSurnames[] = {
    "дюма"_cp, "тома"_cp, "дега"_cp, "золя"_cp, "петипа"_cp, "гамарра"_cp, "бенуа"_cp,
};

// Particles of a surname of several words that never decline (фон Бок, де Голль).
inline constexpr std::string_view SurnameParticles[] = {
    "фон"_cp, "де"_cp,  "ван"_cp, "дер"_cp, "ди"_cp,  "да"_cp,   "дю"_cp,   "ле"_cp,
    "ла"_cp,  "эль"_cp, "аль"_cp, "ибн"_cp, "бен"_cp, "оглы"_cp, "кызы"_cp, "мак"_cp,
};

// The suffixes of Russian possessive surnames (instrumental «-ым»).
inline constexpr std::string_view PossessiveSuffixes[] = {"ов"_cp, "ев"_cp, "ёв"_cp, "ин"_cp,
                                                          "ын"_cp};

// First parts of a double surname that never decline (Тер-Петросян →
// Тер-Петросяна): a first part declines only when it ends like a surname.
inline constexpr std::string_view DeclinableSurnameParts[] = {
    "ов"_cp, "ев"_cp, "ёв"_cp,  "ин"_cp,  "ын"_cp,  "ий"_cp,  "ый"_cp,
    "ой"_cp, "ич"_cp, "ова"_cp, "ева"_cp, "ёва"_cp, "ина"_cp, "ына"_cp,
    "ая"_cp, "яя"_cp, "ец"_cp,  "ук"_cp,  "юк"_cp,  "ак"_cp,  "як"_cp,
};

// Nouns in «-ой» that may end a double surname: they decline as nouns
// (Новиков-Прибой → Новикова-Прибоя).
inline constexpr std::string_view NounSurnameEndings[] = {
    "бой"_cp, "строй"_cp, "герой"_cp, "слой"_cp, "зной"_cp, "покой"_cp, "конвой"_cp, "рой"_cp,
};

// Adjectives and participles of a person: the accusative is the genitive.
inline constexpr TCaseRule AdjectiveCaseRules[] = {
    {"ийся"_cp, {"егося"_cp, "емуся"_cp, "егося"_cp, "имся"_cp, "емся"_cp}},
    {"ыйся"_cp, {"огося"_cp, "омуся"_cp, "огося"_cp, "ымся"_cp, "омся"_cp}},
    {"аяся"_cp, {"ейся"_cp, "ейся"_cp, "уюся"_cp, "ейся"_cp, "ейся"_cp}},
    {"яяся"_cp, {"ейся"_cp, "ейся"_cp, "ююся"_cp, "ейся"_cp, "ейся"_cp}},
    KADROTCH_ADJ("кий", "кого", "кому", "ким", "ком"),
    KADROTCH_ADJ("гий", "гого", "гому", "гим", "гом"),
    KADROTCH_ADJ("хий", "хого", "хому", "хим", "хом"),
    KADROTCH_ADJ("ий", "его", "ему", "им", "ем"),
    KADROTCH_ADJ("ый", "ого", "ому", "ым", "ом"),
    KADROTCH_STRESSED_ADJECTIVE_RULES,
    KADROTCH_FEMININE_ADJECTIVE_RULES,
    // neuter, for the names of departments
    {"ое"_cp, {"ого"_cp, "ому"_cp, "ое"_cp, "ым"_cp, "ом"_cp}},
    {"ее"_cp, {"его"_cp, "ему"_cp, "ее"_cp, "им"_cp, "ем"_cp}},
};

// The noun that names a position: a person, so an animate noun. «-ец» loses
// its fleeting «е» (продавец → продавца) and is stressed (продавцом), as
// «-ач» is (врачом); nouns ending in «о», «е», «и», «у», «ю» keep their form
// (атташе, маэстро).
inline constexpr TCaseRule PositionNounRules[] = {
    {"иец"_cp, {"ийца"_cp, "ийцу"_cp, "ийца"_cp, "ийцом"_cp, "ийце"_cp}},
    {"оец"_cp, {"ойца"_cp, "ойцу"_cp, "ойца"_cp, "ойцом"_cp, "ойце"_cp}},
    {"аец"_cp, {"айца"_cp, "айцу"_cp, "айца"_cp, "айцом"_cp, "айце"_cp}},
    {"ец"_cp, {"ца"_cp, "цу"_cp, "ца"_cp, "цом"_cp, "це"_cp}},
    KADROTCH_HARD("ач"),
    KADROTCH_CONSONANT_RULES,
    KADROTCH_FIRST_DECLENSION_RULES,
};

// Neuter nouns of a department's name (управление, производство); a
// position has none.
inline constexpr TCaseRule DepartmentNounRules[] = {
    {"ие"_cp, {"ия"_cp, "ию"_cp, "ие"_cp, "ием"_cp, "ии"_cp}},
    {"ство"_cp, {"ства"_cp, "ству"_cp, "ство"_cp, "ством"_cp, "стве"_cp}},
};

// Position nouns that keep their «е» or «о», lose one the rules above do not
// know, or are stressed on the ending.
inline constexpr TCaseRule PositionNounForms[] = {
    {"кузнец"_cp, {"кузнеца"_cp, "кузнецу"_cp, "кузнеца"_cp, "кузнецом"_cp, "кузнеце"_cp}},
    {"чтец"_cp, {"чтеца"_cp, "чтецу"_cp, "чтеца"_cp, "чтецом"_cp, "чтеце"_cp}},
    {"посол"_cp, {"посла"_cp, "послу"_cp, "посла"_cp, "послом"_cp, "после"_cp}},
    {"стрелок"_cp, {"стрелка"_cp, "стрелку"_cp, "стрелка"_cp, "стрелком"_cp, "стрелке"_cp}},
    {"кормчий"_cp, {"кормчего"_cp, "кормчему"_cp, "кормчего"_cp, "кормчим"_cp, "кормчем"_cp}},
    {"судья"_cp, {"судьи"_cp, "судье"_cp, "судью"_cp, "судьёй"_cp, "судье"_cp}},
    {"секретарь"_cp,
     {"секретаря"_cp, "секретарю"_cp, "секретаря"_cp, "секретарём"_cp, "секретаре"_cp}},
    {"вратарь"_cp, {"вратаря"_cp, "вратарю"_cp, "вратаря"_cp, "вратарём"_cp, "вратаре"_cp}},
};

#undef KADROTCH_HARD
#undef KADROTCH_HUSH
#undef KADROTCH_SOFT
#undef KADROTCH_CONSONANT_RULES
#undef KADROTCH_FIRST_A
#undef KADROTCH_FIRST_DECLENSION_RULES
#undef KADROTCH_KEEP
#undef KADROTCH_FEMININE_ADJECTIVE_RULES
#undef KADROTCH_ADJ
#undef KADROTCH_POSSESSIVE
#undef KADROTCH_STRESSED_ADJECTIVE_RULES
#undef KADROTCH_FLEETING
#undef KADROTCH_VOWEL_A_SURNAMES

// First parts of a hyphenated title that never decline: шеф-повар →
// шеф-повара, офис-менеджер → офис-менеджера. A part in Latin letters or
// an abbreviation in capitals never declines either.
inline constexpr std::string_view PositionFixedPrefixes[] = {
    "шеф"_cp,    "генерал"_cp, "штаб"_cp,     "обер"_cp,    "унтер"_cp,    "экс"_cp,
    "лейб"_cp,   "контр"_cp,   "премьер"_cp,  "вице"_cp,    "офис"_cp,     "бизнес"_cp,
    "веб"_cp,    "контент"_cp, "арт"_cp,      "пресс"_cp,   "фитнес"_cp,   "интернет"_cp,
    "бренд"_cp,  "продакт"_cp, "проджект"_cp, "аккаунт"_cp, "ивент"_cp,    "топ"_cp,
    "медиа"_cp,  "промо"_cp,   "шоу"_cp,      "скрам"_cp,   "диджитал"_cp, "фронтенд"_cp,
    "бэкенд"_cp, "ит"_cp,      "пиар"_cp,     "эйчар"_cp,   "тим"_cp,
};

// Words that end a position's head phrase: what follows them is a complement.
inline constexpr std::string_view PositionStopWords[] = {
    "по"_cp,  "в"_cp,  "во"_cp,  "на"_cp,  "с"_cp,  "со"_cp, "и"_cp,   "или"_cp,
    "к"_cp,   "ко"_cp, "у"_cp,   "за"_cp,  "из"_cp, "от"_cp, "для"_cp, "при"_cp,
    "без"_cp, "до"_cp, "над"_cp, "под"_cp, "о"_cp,  "об"_cp, "а"_cp,   "между"_cp,
};

// Women's wording. The pronouns and the short forms whose ending tells too
// little: «готов» but not «специалистов», «прав» but not «состав».
inline constexpr TEndingRule FeminineWordForms[] = {
    {"он"_cp, "она"_cp},
    {"его"_cp, "её"_cp},
    {"него"_cp, "неё"_cp},
    {"ему"_cp, "ей"_cp},
    {"нему"_cp, "ней"_cp},
    {"им"_cp, "ею"_cp},
    {"нём"_cp, "ней"_cp},
    {"нем"_cp, "ней"_cp},
    {"сам"_cp, "сама"_cp},
    {"готов"_cp, "готова"_cp},
    {"здоров"_cp, "здорова"_cp},
    {"суров"_cp, "сурова"_cp},
    {"толков"_cp, "толкова"_cp},
    {"прав"_cp, "права"_cp},
    {"хорош"_cp, "хороша"_cp},
    {"похож"_cp, "похожа"_cp},
    {"рад"_cp, "рада"_cp},
    {"горд"_cp, "горда"_cp},
    {"твёрд"_cp, "тверда"_cp},
    {"тверд"_cp, "тверда"_cp},
    {"молод"_cp, "молода"_cp},
    {"груб"_cp, "груба"_cp},
    {"слаб"_cp, "слаба"_cp},
    {"глуп"_cp, "глупа"_cp},
    {"скуп"_cp, "скупа"_cp},
    {"добр"_cp, "добра"_cp},
    {"мудр"_cp, "мудра"_cp},
    {"храбр"_cp, "храбра"_cp},
    {"бодр"_cp, "бодра"_cp},
    {"быстр"_cp, "быстра"_cp},
    {"хитёр"_cp, "хитра"_cp},
    {"хитер"_cp, "хитра"_cp},
    {"зол"_cp, "зла"_cp},
    {"жив"_cp, "жива"_cp},
    {"прост"_cp, "проста"_cp},
    {"чист"_cp, "чиста"_cp},
    {"строг"_cp, "строга"_cp},
    {"тих"_cp, "тиха"_cp},
    {"упрям"_cp, "упряма"_cp},
    {"прям"_cp, "пряма"_cp},
    {"умён"_cp, "умна"_cp},
    {"умен"_cp, "умна"_cp},
    {"силён"_cp, "сильна"_cp},
    {"полон"_cp, "полна"_cp},
    {"болен"_cp, "больна"_cp},
    {"должен"_cp, "должна"_cp},
    {"нужен"_cp, "нужна"_cp},
    {"беспечен"_cp, "беспечна"_cp},
    {"знаком"_cp, "знакома"_cp},
    {"незнаком"_cp, "незнакома"_cp},
    {"учтив"_cp, "учтива"_cp},
    {"правдив"_cp, "правдива"_cp},
    {"высок"_cp, "высока"_cp},
    {"жесток"_cp, "жестока"_cp},
    {"одинок"_cp, "одинока"_cp},
    {"близок"_cp, "близка"_cp},
    {"мягок"_cp, "мягка"_cp},
    {"гибок"_cp, "гибка"_cp},
    {"чуток"_cp, "чутка"_cp},
    {"ловок"_cp, "ловка"_cp},
    {"робок"_cp, "робка"_cp},
    {"краток"_cp, "кратка"_cp},
    {"необходим"_cp, "необходима"_cp},
    {"незаменим"_cp, "незаменима"_cp},
    {"неутомим"_cp, "неутомима"_cp},
    {"невозмутим"_cp, "невозмутима"_cp},
    {"уязвим"_cp, "уязвима"_cp},
    {"терпим"_cp, "терпима"_cp},
    {"нетерпим"_cp, "нетерпима"_cp},
    {"любим"_cp, "любима"_cp},
    {"уважаем"_cp, "уважаема"_cp},
    {"открыт"_cp, "открыта"_cp},
    {"закрыт"_cp, "закрыта"_cp},
    {"одет"_cp, "одета"_cp},
    {"взят"_cp, "взята"_cp},
    {"уволен"_cp, "уволена"_cp},
    {"достоин"_cp, "достойна"_cp},
    {"недостоин"_cp, "недостойна"_cp},
    {"женат"_cp, "замужем"_cp},
    {"холост"_cp, "не замужем"_cp},
    {"ретив"_cp, "ретива"_cp},
    {"игрив"_cp, "игрива"_cp},
};

// Short forms that name a trait of character, not an action done to the
// employee: without a complement they are short adjectives and keep «-нн»
// (дисциплинированна); with one they are participles (сосредоточена на
// результате).
inline constexpr std::string_view TraitShortForms[] = {
    "дисциплинирован"_cp, "организован"_cp, "эрудирован"_cp,  "уравновешен"_cp, "целеустремлён"_cp,
    "целеустремлен"_cp,   "сдержан"_cp,     "воспитан"_cp,    "образован"_cp,   "собран"_cp,
    "сосредоточен"_cp,    "рассеян"_cp,     "выдержан"_cp,    "начитан"_cp,     "мотивирован"_cp,
    "квалифицирован"_cp,  "утончён"_cp,     "просвещён"_cp,   "избалован"_cp,   "самоуверен"_cp,
    "ограничен"_cp,       "изыскан"_cp,     "воодушевлён"_cp,
};

// Endings of nouns that name a person or a body of people: before a past
// verb such a noun is its subject (Отдел выполнил, Руководитель отметил).
inline constexpr std::string_view SubjectNounEndings[] = {
    "тель"_cp,    "ник"_cp, "чик"_cp,  "щик"_cp,      "ер"_cp,          "ор"_cp,        "ист"_cp,
    "ог"_cp,      "ант"_cp, "ент"_cp,  "ик"_cp,       "отдел"_cp,       "коллектив"_cp, "совет"_cp,
    "комитет"_cp, "цех"_cp, "штаб"_cp, "профсоюз"_cp, "департамент"_cp, "коллега"_cp,
};

// Nouns that end like a past verb or a short adjective; they keep their form.
inline constexpr std::string_view FeminineKeptNouns[] = {
    "персонал"_cp,   "материал"_cp,    "потенциал"_cp, "капитал"_cp,   "сигнал"_cp,
    "интервал"_cp,   "канал"_cp,       "журнал"_cp,    "финал"_cp,     "идеал"_cp,
    "оригинал"_cp,   "арсенал"_cp,     "генерал"_cp,   "адмирал"_cp,   "маршал"_cp,
    "ритуал"_cp,     "бал"_cp,         "зал"_cp,       "вал"_cp,       "накал"_cp,
    "запал"_cp,      "квартал"_cp,     "вокзал"_cp,    "подвал"_cp,    "провал"_cp,
    "завал"_cp,      "перевал"_cp,     "скандал"_cp,   "минимал"_cp,   "штурвал"_cp,
    "пыл"_cp,        "тыл"_cp,         "отдел"_cp,     "раздел"_cp,    "предел"_cp,
    "удел"_cp,       "надел"_cp,       "передел"_cp,   "пробел"_cp,    "задел"_cp,
    "прицел"_cp,     "обстрел"_cp,     "ангел"_cp,     "пепел"_cp,     "дятел"_cp,
    "узел"_cp,       "козел"_cp,       "орел"_cp,      "котел"_cp,     "стул"_cp,
    "аул"_cp,        "караул"_cp,      "гул"_cp,       "крокодил"_cp,  "член"_cp,
    "обмен"_cp,      "феномен"_cp,     "спортсмен"_cp, "бизнесмен"_cp, "джентльмен"_cp,
    "рекордсмен"_cp, "смен"_cp,        "перемен"_cp,   "замен"_cp,     "измен"_cp,
    "цен"_cp,        "сцен"_cp,        "стен"_cp,      "арен"_cp,      "вен"_cp,
    "ген"_cp,        "рентген"_cp,     "капитан"_cp,   "гений"_cp,     "критерий"_cp,
    "сценарий"_cp,   "комментарий"_cp, "который"_cp,   "коллектив"_cp, "архив"_cp,
    "актив"_cp,      "мотив"_cp,       "норматив"_cp,  "директив"_cp,  "перспектив"_cp,
    "инициатив"_cp,  "альтернатив"_cp, "позитив"_cp,   "негатив"_cp,   "детектив"_cp,
    "кооператив"_cp, "залив"_cp,       "пролив"_cp,    "разлив"_cp,    "слив"_cp,
    "отлив"_cp,      "герой"_cp,       "настрой"_cp,   "строй"_cp,     "покой"_cp,
    "бой"_cp,        "слой"_cp,        "сбой"_cp,      "отбой"_cp,     "перебой"_cp,
    "застой"_cp,     "зной"_cp,        "конвой"_cp,
};

// Past verbs and short adjectives or participles of the employee, first match
// wins. «-ён» is always a stressed ending; «-ен» loses its fleeting «е» in an
// adjective (способен → способна) but keeps it in a participle (назначен →
// назначена, уравновешен → уравновешена).
inline constexpr TEndingRule FeminineEndingRules[] = {
    // past verbs
    {"шёлся"_cp, "шлась"_cp},
    {"шелся"_cp, "шлась"_cp},
    {"лся"_cp, "лась"_cp},
    {"шёл"_cp, "шла"_cp},
    {"шел"_cp, "шла"_cp},
    {"ёл"_cp, "ела"_cp},
    {"ел"_cp, "ела"_cp},
    {"ал"_cp, "ала"_cp},
    {"ял"_cp, "яла"_cp},
    {"ил"_cp, "ила"_cp},
    {"ыл"_cp, "ыла"_cp},
    {"ул"_cp, "ула"_cp},
    {"нёс"_cp, "несла"_cp},
    {"инес"_cp, "инесла"_cp},
    {"внес"_cp, "внесла"_cp},
    {"анес"_cp, "анесла"_cp},
    {"енес"_cp, "енесла"_cp},
    {"ынес"_cp, "ынесла"_cp},
    {"тнес"_cp, "тнесла"_cp},
    {"днес"_cp, "днесла"_cp},
    {"онес"_cp, "онесла"_cp},
    {"унес"_cp, "унесла"_cp},
    {"вёз"_cp, "везла"_cp},
    {"вез"_cp, "везла"_cp},
    {"мог"_cp, "могла"_cp},
    {"стиг"_cp, "стигла"_cp},
    {"ивык"_cp, "ивыкла"_cp},
    {"влёк"_cp, "влекла"_cp},
    {"влек"_cp, "влекла"_cp},
    {"ырос"_cp, "ыросла"_cp},
    {"дрос"_cp, "дросла"_cp},
    {"зрос"_cp, "зросла"_cp},
    {"орос"_cp, "оросла"_cp},
    {"ерос"_cp, "еросла"_cp},
    {"прос"_cp, "прос"_cp},  // вопрос, спрос, запрос
    {"рос"_cp, "росла"_cp},
    {"берёг"_cp, "берегла"_cp},
    {"лёг"_cp, "легла"_cp},
    // short forms in «-ён» and «-ен»
    {"ён"_cp, "ена"_cp},
    {"ственен"_cp, "ственна"_cp},
    {"овенен"_cp, "овенна"_cp},
    {"енен"_cp, "енена"_cp},
    {"лнен"_cp, "лнена"_cp},
    {"нен"_cp, "нна"_cp},
    {"ствен"_cp, "ственна"_cp},
    {"телен"_cp, "тельна"_cp},
    {"белен"_cp, "бельна"_cp},
    {"ален"_cp, "альна"_cp},
    {"олен"_cp, "ольна"_cp},
    {"влен"_cp, "влена"_cp},
    {"млен"_cp, "млена"_cp},
    {"плен"_cp, "плена"_cp},
    {"блен"_cp, "блена"_cp},
    {"елен"_cp, "елена"_cp},
    {"усилен"_cp, "усилена"_cp},
    {"илен"_cp, "ильна"_cp},
    {"лен"_cp, "льна"_cp},
    {"жден"_cp, "ждена"_cp},
    {"веден"_cp, "ведена"_cp},
    {"ден"_cp, "дна"_cp},
    {"речен"_cp, "речна"_cp},
    {"дечен"_cp, "дечна"_cp},
    {"оточен"_cp, "оточена"_cp},
    {"точен"_cp, "точна"_cp},
    {"прочен"_cp, "прочна"_cp},
    {"мрачен"_cp, "мрачна"_cp},
    {"зрачен"_cp, "зрачна"_cp},
    {"конечен"_cp, "конечна"_cp},
    {"вечен"_cp, "вечна"_cp},
    {"граничен"_cp, "граничена"_cp},
    {"ичен"_cp, "ична"_cp},
    {"назначен"_cp, "назначена"_cp},
    {"значен"_cp, "значна"_cp},
    {"удачен"_cp, "удачна"_cp},
    {"чен"_cp, "чена"_cp},
    {"ружен"_cp, "ружена"_cp},
    {"ражен"_cp, "ражена"_cp},
    {"ложен"_cp, "ложена"_cp},
    {"ряжен"_cp, "ряжена"_cp},
    {"ужен"_cp, "ужна"_cp},
    {"ажен"_cp, "ажна"_cp},
    {"ёжен"_cp, "ёжна"_cp},
    {"ежен"_cp, "ежна"_cp},
    {"ожен"_cp, "ожна"_cp},
    {"жен"_cp, "жена"_cp},
    {"шен"_cp, "шена"_cp},
    {"щен"_cp, "щена"_cp},
    {"покоен"_cp, "покойна"_cp},
    {"строен"_cp, "стройна"_cp},
    {"тен"_cp, "тна"_cp},
    {"вен"_cp, "вна"_cp},
    {"бен"_cp, "бна"_cp},
    {"ромен"_cp, "ромна"_cp},
    {"мен"_cp, "мна"_cp},
    {"везен"_cp, "везена"_cp},
    {"зен"_cp, "зна"_cp},
    {"несен"_cp, "несена"_cp},
    {"сен"_cp, "сна"_cp},
    {"уверен"_cp, "уверена"_cp},
    {"стоверен"_cp, "стоверна"_cp},
    {"оверен"_cp, "оверена"_cp},
    {"заверен"_cp, "заверена"_cp},
    {"верен"_cp, "верна"_cp},
    {"рен"_cp, "рена"_cp},
    // short participles in «-ан», «-ян», «-ят»
    {"ован"_cp, "ована"_cp},
    {"еван"_cp, "евана"_cp},
    {"сан"_cp, "сана"_cp},
    {"бран"_cp, "брана"_cp},
    {"жан"_cp, "жана"_cp},
    {"зан"_cp, "зана"_cp},
    {"дан"_cp, "дана"_cp},
    {"питан"_cp, "питана"_cp},
    {"ытан"_cp, "ытана"_cp},
    {"знан"_cp, "знана"_cp},
    {"инят"_cp, "инята"_cp},
    {"анят"_cp, "анята"_cp},
    {"снят"_cp, "снята"_cp},
    {"днят"_cp, "днята"_cp},
    {"тнят"_cp, "тнята"_cp},
    // short forms in «-ут», «-ит», «-ыт»
    {"янут"_cp, "янута"_cp},
    {"тронут"_cp, "тронута"_cp},
    {"обут"_cp, "обута"_cp},
    {"овит"_cp, "овита"_cp},
    {"менит"_cp, "менита"_cp},
    {"сердит"_cp, "сердита"_cp},
    {"крыт"_cp, "крыта"_cp},
    // short adjectives in «-ив», «-ел»
    {"лив"_cp, "лива"_cp},
    {"юбив"_cp, "юбива"_cp},
    {"чив"_cp, "чива"_cp},
    {"нив"_cp, "нива"_cp},
    {"сив"_cp, "сива"_cp},
};

// Full adjectives and participles of the employee: masculine to feminine.
inline constexpr TEndingRule FeminineAdjectiveRules[] = {
    {"ийся"_cp, "аяся"_cp}, {"ыйся"_cp, "аяся"_cp}, {"ний"_cp, "няя"_cp},
    {"ий"_cp, "ая"_cp},     {"ый"_cp, "ая"_cp},     {"ой"_cp, "ая"_cp},
};

// Words that never take the women's wording: prepositions, after which a
// word is a noun, and the particles and conjunctions that may stand between
// an adjective and its noun.
inline constexpr std::string_view Prepositions[] = {
    "в"_cp,     "во"_cp,    "на"_cp,     "с"_cp,     "со"_cp,     "по"_cp,    "о"_cp,
    "об"_cp,    "обо"_cp,   "к"_cp,      "ко"_cp,    "у"_cp,      "за"_cp,    "из"_cp,
    "от"_cp,    "для"_cp,   "при"_cp,    "без"_cp,   "до"_cp,     "через"_cp, "над"_cp,
    "под"_cp,   "перед"_cp, "про"_cp,    "между"_cp, "среди"_cp,  "после"_cp, "около"_cp,
    "кроме"_cp, "ради"_cp,  "вокруг"_cp, "вне"_cp,   "против"_cp,
};

}  // namespace kadrotch
