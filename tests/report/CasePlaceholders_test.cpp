// The placeholders of names and positions in every case and the markers of
// both forms of a word, compiled for a man and for a woman.
#include <gtest/gtest.h>

#include <string>

#include "report/Report.h"
#include "support/TestSupport.h"

namespace kadrotch {
namespace {

using test::W;

using test::PersonNamed;

// Compiles a template with only Worker and Boss filled. The other arguments stay the same in every
// test of this file.
std::string Compiled(const std::string& templateText, const TIdentFile& worker,
                     const TIdentFile& boss) {
  TReportData data;
  data.Worker = worker;
  data.Boss = boss;
  return AssembleReport(templateText, false, 4, data, TStringMatrix(6, 1), 0);
}

// Every new placeholder once, in a line of RTF, then the two markers.
const std::string kTemplate =
    "{\\rtf1\\ansi\\ansicpg1251 GENIDENT_HERE|DATIDENT_HERE|INSIDENT_HERE|PRPIDENT_HERE|"
    "GENSIDENT_HERE|DATSIDENT_HERE|INSSIDENT_HERE|PRPSIDENT_HERE|GWORKPLACE_HERE|"
    "DWORKPLACE_HERE|IWORKPLACE_HERE|PWORKPLACE_HERE\\par "
    "BOSSGIDENT_HERE|BOSSDIDENT_HERE|BOSSIIDENT_HERE|BOSSPIDENT_HERE|BOSSGSIDENT_HERE|"
    "BOSSDSIDENT_HERE|BOSSISIDENT_HERE|BOSSPSIDENT_HERE|BOSSGWORKPLACE_HERE|"
    "BOSSDWORKPLACE_HERE|BOSSIWORKPLACE_HERE|BOSSPWORKPLACE_HERE\\par "
    "SEX_HERE[\\'e2\\'b8\\'eb|\\'e2\\'e5\\'eb\\'e0] BOSSSEX_HERE[\\'ee\\'ed|\\'ee\\'ed\\'e0]}";

// Builds the expected RTF for one template line. Each value goes through EncodeRtfText, and the
// values are joined by a plain '|', because the template's separators pass through the compile
// unchanged.
std::string Line(std::initializer_list<const char*> values) {
  std::string line;
  for (const char* v : values) line += (line.empty() ? "" : "|") + EncodeRtfText(W(v));
  return line;
}

// The same template is compiled twice with the roles swapped. The worker and boss lines must
// follow the person, and each sex marker must choose by the sex of its own role's person.
TEST(CasePlaceholders, EveryCaseOfAManAndAWoman) {
  const TIdentFile man = PersonNamed("Петров", "Сергей", "Иванович", "главный инженер", 0);
  const TIdentFile woman =
      PersonNamed("Цхакая", "Нино", "Михайловна", "старшая медицинская сестра", 1);
  // The RTF header and the \par separators come out as written; only placeholders and markers are
  // replaced.
  EXPECT_EQ(
      Compiled(kTemplate, man, woman),
      "{\\rtf1\\ansi\\ansicpg1251 " +
          Line({"Петрова Сергея Ивановича", "Петрову Сергею Ивановичу",
                "Петровым Сергеем Ивановичем", "Петрове Сергее Ивановиче", "Петрова С.И.",
                "Петрову С.И.", "Петровым С.И.", "Петрове С.И.", "главного инженера",
                "главному инженеру", "главным инженером", "главном инженере"}) +
          "\\par " +
          Line({"Цхакаи Нино Михайловны", "Цхакае Нино Михайловне", "Цхакаей Нино Михайловной",
                "Цхакае Нино Михайловне", "Цхакаи Н.М.", "Цхакае Н.М.", "Цхакаей Н.М.",
                "Цхакае Н.М.", "старшей медицинской сестры", "старшей медицинской сестре",
                "старшей медицинской сестрой", "старшей медицинской сестре"}) +
          "\\par \\'e2\\'b8\\'eb \\'ee\\'ed\\'e0}");
  EXPECT_EQ(
      Compiled(kTemplate, woman, man),
      "{\\rtf1\\ansi\\ansicpg1251 " +
          Line({"Цхакаи Нино Михайловны", "Цхакае Нино Михайловне", "Цхакаей Нино Михайловной",
                "Цхакае Нино Михайловне", "Цхакаи Н.М.", "Цхакае Н.М.", "Цхакаей Н.М.",
                "Цхакае Н.М.", "старшей медицинской сестры", "старшей медицинской сестре",
                "старшей медицинской сестрой", "старшей медицинской сестре"}) +
          "\\par " +
          Line({"Петрова Сергея Ивановича", "Петрову Сергею Ивановичу",
                "Петровым Сергеем Ивановичем", "Петрове Сергее Ивановиче", "Петрова С.И.",
                "Петрову С.И.", "Петровым С.И.", "Петрове С.И.", "главного инженера",
                "главному инженеру", "главным инженером", "главном инженере"}) +
          "\\par \\'e2\\'e5\\'eb\\'e0 \\'ee\\'ed}");
}

TEST(CasePlaceholders, AHandMadeAccusativeIsAlsoTheGenitiveOfAMan) {
  // The rules give «Дубока» and «технолога»; the person dialog holds the forms
  // the clerk typed.
  TIdentFile man = PersonNamed("Дубок", "Давид", "Георгиевич", "технолог", 0);
  man.Accusative = {W("Дубка"), W("Давида"), W("Георгиевича")};
  man.PositionAccusative = W("Технолога цеха");
  // For a man, the typed accusative forms fill the genitive placeholders. This includes the short
  // form built from the typed surname, and the position as typed, capital letter and all.
  EXPECT_EQ(Compiled("GENIDENT_HERE|GENSIDENT_HERE|GWORKPLACE_HERE", man, {}),
            EncodeRtfText(W("Дубка Давида Георгиевича|Дубка Д.Г.|Технолога цеха")));
  // A woman's accusative is not her genitive.
  TIdentFile woman = PersonNamed("Иванова", "Анна", "Петровна", "уборщица", 1);
  woman.Accusative = {W("Иванову"), W("Анну"), W("Петровну")};
  woman.PositionAccusative = W("Уборщицу");
  // For a woman, the typed forms are not used: the genitive comes from the rules, with the
  // position in lower case.
  EXPECT_EQ(Compiled("GENIDENT_HERE|GWORKPLACE_HERE", woman, {}),
            EncodeRtfText(W("Ивановой Анны Петровны|уборщицы")));
}

// A marker is replaced only when it holds exactly one '|' before a closing ']', and either form
// may be empty. A missing ']', a missing '|', a second '|' or a doubled '[' leaves that text as
// written, while a later whole marker is still replaced. A placeholder running straight into a
// marker does not hide the marker.
TEST(CasePlaceholders, SexMarkersThatAreNotWholeStayAsWritten) {
  const TIdentFile woman = PersonNamed("Иванова", "Анна", "Петровна", "", 1);
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"SEX_HERE[a|b]", "b"},
      {"SEX_HERE[|b]SEX_HERE[a|]", "b"},
      {"x SEX_HERE[a|b", "x SEX_HERE[a|b"},
      {"SEX_HERE[a]", "SEX_HERE[a]"},
      {"SEX_HERE[a|b|c] SEX_HERE[d|e]", "SEX_HERE[a|b|c] e"},
      {"SEX_HERE[[a|b]", "SEX_HERE[[a|b]"},
      {"A_HERESEX_HERE[a|b]", "\\u1072\\'e0b"},
  };
  // The boss is a default TIdentFile, since none of these templates uses a boss placeholder.
  for (const auto& c : cases) EXPECT_EQ(Compiled(c.in, woman, {}), c.out) << c.in;
}

}  // namespace
}  // namespace kadrotch
