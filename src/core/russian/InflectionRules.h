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

// The accusative of an animate masculine noun is its genitive: a hard
// consonant takes «а», «й» and «ь» turn into «я».
#define KADROTCH_CONSONANT_RULES                                                                 \
  {"б"_cp, "ба"_cp}, {"в"_cp, "ва"_cp}, {"г"_cp, "га"_cp}, {"д"_cp, "да"_cp}, {"ж"_cp, "жа"_cp}, \
      {"з"_cp, "за"_cp}, {"к"_cp, "ка"_cp}, {"л"_cp, "ла"_cp}, {"м"_cp, "ма"_cp},                \
      {"н"_cp, "на"_cp}, {"п"_cp, "па"_cp}, {"р"_cp, "ра"_cp}, {"с"_cp, "са"_cp},                \
      {"т"_cp, "та"_cp}, {"ф"_cp, "фа"_cp}, {"х"_cp, "ха"_cp}, {"ц"_cp, "ца"_cp},                \
      {"ч"_cp, "ча"_cp}, {"ш"_cp, "ша"_cp}, {"щ"_cp, "ща"_cp}, {"ь"_cp, "я"_cp},                 \
      {"ай"_cp, "ая"_cp}, {"ей"_cp, "ея"_cp}, {"уй"_cp, "уя"_cp}, {"яй"_cp, "яя"_cp},            \
      {"юй"_cp, "юя"_cp}, {                                                                      \
    "ий"_cp, "ия"_cp                                                                           \
  }

// Nouns of the first declension, masculine or feminine: «а» and «я» turn
// into «у» and «ю».
#define KADROTCH_FIRST_DECLENSION_RULES \
  {"а"_cp, "у"_cp}, { "я"_cp, "ю"_cp }

// A man's surname. Adjectival surnames take adjective endings; «-ых», «-их»
// and every vowel but «а», «я» keep the form (Черных, Шевченко, Гёте, Шоу);
// a fleeting «е» after a vowel becomes «й» (Коломиец → Коломийца), after a
// consonant it stays, as surnames keep their letters (Швец → Швеца); the
// surnames from the nouns заяц, соловей, воробей lose theirs as the nouns do.
inline constexpr TEndingRule MaleSurnameRules[] = {
    {"ых"_cp, "ых"_cp},       {"их"_cp, "их"_cp},       {"ский"_cp, "ского"_cp},
    {"цкий"_cp, "цкого"_cp},  {"ской"_cp, "ского"_cp},  {"цкой"_cp, "цкого"_cp},
    {"кий"_cp, "кого"_cp},    {"хий"_cp, "хого"_cp},    {"лгий"_cp, "лгого"_cp},
    {"жий"_cp, "жего"_cp},    {"ший"_cp, "шего"_cp},    {"чий"_cp, "чего"_cp},
    {"щий"_cp, "щего"_cp},    {"ений"_cp, "ения"_cp},   {"ний"_cp, "него"_cp},
    {"ый"_cp, "ого"_cp},      {"ой"_cp, "ого"_cp},      {"иец"_cp, "ийца"_cp},
    {"аец"_cp, "айца"_cp},    {"еец"_cp, "ейца"_cp},    {"оец"_cp, "ойца"_cp},
    {"уец"_cp, "уйца"_cp},    {"аяц"_cp, "айца"_cp},    {"ловей"_cp, "ловья"_cp},
    {"робей"_cp, "робья"_cp}, KADROTCH_CONSONANT_RULES, KADROTCH_FIRST_DECLENSION_RULES,
};

// A man's first name: every «-ий» is a noun ending (Юрий → Юрия).
inline constexpr TEndingRule MaleFirstNameRules[] = {
    KADROTCH_CONSONANT_RULES,
    KADROTCH_FIRST_DECLENSION_RULES,
};

// A man's patronymic: «-ич» and «-ыч» like any consonant; «оглы» keeps its form.
inline constexpr TEndingRule MalePatronymicRules[] = {
    KADROTCH_CONSONANT_RULES,
    KADROTCH_FIRST_DECLENSION_RULES,
};

// A woman's surname: only the «-а», «-я» and adjectival endings change; one
// ending in a consonant or «ь» keeps its form (Ковальчук, Гоголь, Швец).
inline constexpr TEndingRule FemaleSurnameRules[] = {
    {"ая"_cp, "ую"_cp},
    {"яя"_cp, "юю"_cp},
    KADROTCH_FIRST_DECLENSION_RULES,
};

// A woman's first name or patronymic: «Любовь», «Нинель», «Кармен» keep their form.
inline constexpr TEndingRule FemaleFirstNameRules[] = {KADROTCH_FIRST_DECLENSION_RULES};
inline constexpr TEndingRule FemalePatronymicRules[] = {KADROTCH_FIRST_DECLENSION_RULES};

// Men's first names with a fleeting vowel.
inline constexpr TEndingRule MaleFirstNameForms[] = {
    {"павел"_cp, "павла"_cp},
    {"пётр"_cp, "петра"_cp},
    {"петр"_cp, "петра"_cp},
    {"лев"_cp, "льва"_cp},
};

// Surnames of foreign origin stressed on the final «а» or «я»: they keep
// their form for both sexes.
inline constexpr std::string_view IndeclinableSurnames[] = {
    "дюма"_cp, "тома"_cp, "дега"_cp, "золя"_cp, "петипа"_cp, "гамарра"_cp, "бенуа"_cp,
};

// Adjectives and participles in the accusative of an animate noun.
inline constexpr TEndingRule AdjectiveAccusativeRules[] = {
    {"ийся"_cp, "егося"_cp}, {"ыйся"_cp, "огося"_cp}, {"аяся"_cp, "уюся"_cp},
    {"яяся"_cp, "ююся"_cp},  {"кий"_cp, "кого"_cp},   {"гий"_cp, "гого"_cp},
    {"хий"_cp, "хого"_cp},   {"ий"_cp, "его"_cp},     {"ый"_cp, "ого"_cp},
    {"ой"_cp, "ого"_cp},     {"ая"_cp, "ую"_cp},      {"яя"_cp, "юю"_cp},
};

// The noun that names a position, in the accusative: a person, so an
// animate noun. «-ец» loses its fleeting «е» (продавец → продавца); nouns
// ending in «о», «е», «и», «у», «ю» keep their form (атташе, маэстро).
inline constexpr TEndingRule PositionNounRules[] = {
    {"иец"_cp, "ийца"_cp}, {"оец"_cp, "ойца"_cp},    {"аец"_cp, "айца"_cp},
    {"ец"_cp, "ца"_cp},    KADROTCH_CONSONANT_RULES, KADROTCH_FIRST_DECLENSION_RULES,
};

// Position nouns that keep their «е» or «о», or lose one the rules above do not know.
inline constexpr TEndingRule PositionNounForms[] = {
    {"кузнец"_cp, "кузнеца"_cp},  {"чтец"_cp, "чтеца"_cp},       {"посол"_cp, "посла"_cp},
    {"стрелок"_cp, "стрелка"_cp}, {"кормчий"_cp, "кормчего"_cp},
};

#undef KADROTCH_CONSONANT_RULES
#undef KADROTCH_FIRST_DECLENSION_RULES

// First parts of a hyphenated title that never decline: шеф-повар → шеф-повара.
inline constexpr std::string_view PositionFixedPrefixes[] = {
    "шеф"_cp, "генерал"_cp, "штаб"_cp,  "обер"_cp,    "унтер"_cp,
    "экс"_cp, "лейб"_cp,    "контр"_cp, "премьер"_cp, "вице"_cp,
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
    {"илен"_cp, "илена"_cp},
    {"лен"_cp, "льна"_cp},
    {"жден"_cp, "ждена"_cp},
    {"веден"_cp, "ведена"_cp},
    {"ден"_cp, "дна"_cp},
    {"речен"_cp, "речна"_cp},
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
    {"тен"_cp, "тна"_cp},
    {"вен"_cp, "вна"_cp},
    {"бен"_cp, "бна"_cp},
    {"ромен"_cp, "ромна"_cp},
    {"мен"_cp, "мна"_cp},
    {"везен"_cp, "везена"_cp},
    {"зен"_cp, "зна"_cp},
    {"несен"_cp, "несена"_cp},
    {"сен"_cp, "сна"_cp},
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
