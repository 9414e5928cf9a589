// A template that uses every placeholder of a case and both sex markers,
// compiled for a man and for a woman and read back by the word processor:
// the forms must reach the reader as text, not as RTF escapes or leftovers.
#include <gtest/gtest.h>

#include <string>

#include "report/Report.h"
#include "support/ReadBack.h"
#include "support/TestSupport.h"

namespace kadrotch::ui {
namespace {

namespace fs = std::filesystem;
using test::W;

using test::PersonNamed;

// Each person is compiled once as worker and once as boss, so every case placeholder of both
// people is checked as the word processor reads it, not only as RTF text.
TEST(CaseDocumentLibreOffice, EveryCaseReadsBackForAManAndAWoman) {
  const QString soffice = test::WordProcessor();
  // An empty path means soffice was not found; skipping instead of failing lets builds without the
  // word processor pass.
  if (soffice.isEmpty()) GTEST_SKIP() << "the word processor (soffice) is not installed";
  // As an editor writes it: Cyrillic as \'hh escapes under code page 1251.
  const std::string templateText =
      "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}}\\f0 "
      "G: GENIDENT_HERE / GENSIDENT_HERE / GWORKPLACE_HERE\\par "
      "D: DATIDENT_HERE / DATSIDENT_HERE / DWORKPLACE_HERE\\par "
      "I: INSIDENT_HERE / INSSIDENT_HERE / IWORKPLACE_HERE\\par "
      "P: PRPIDENT_HERE / PRPSIDENT_HERE / PWORKPLACE_HERE\\par "
      "BG: BOSSGIDENT_HERE / BOSSGSIDENT_HERE / BOSSGWORKPLACE_HERE\\par "
      "BD: BOSSDIDENT_HERE / BOSSDSIDENT_HERE / BOSSDWORKPLACE_HERE\\par "
      "BI: BOSSIIDENT_HERE / BOSSISIDENT_HERE / BOSSIWORKPLACE_HERE\\par "
      "BP: BOSSPIDENT_HERE / BOSSPSIDENT_HERE / BOSSPWORKPLACE_HERE\\par "
      "S: SEX_HERE[\\'e2\\'b8\\'eb|\\'e2\\'e5\\'eb\\'e0] "
      "BOSSSEX_HERE[\\'ee\\'ed|\\'ee\\'ed\\'e0]\\par }";
  // The last argument is 0 for one person and 1 for the other. The expected lines below show each
  // marker taking its first form for the man and its second for the woman, for the worker and the
  // boss alike.
  const TIdentFile man = PersonNamed("Новиков-Прибой", "Илья", "Кузьмич", "офис-менеджер", 0);
  const TIdentFile woman = PersonNamed("Цхакая", "Любовь", "Петровна", "медицинская сестра", 1);

  test::TTempDir dir;
  std::vector<fs::path> files;
  for (const char* who : {"man", "woman"}) {
    TReportData data;
    // Because the roles are swapped between the files, each file's boss lines are the other file's
    // worker lines with a B prefix, which the boss lambda builds.
    data.Worker = std::string(who) == "man" ? man : woman;
    data.Boss = std::string(who) == "man" ? woman : man;
    const fs::path file = dir / (std::string(who) + ".rtf");
    test::WriteBytes(file, AssembleReport(templateText, false, 4, data, TStringMatrix(6, 1), 0));
    files.push_back(file);
  }
  // Both files go to plain text in one call, with the profile folder inside the temporary
  // directory.
  ASSERT_TRUE(
      test::ConvertWithWordProcessor(soffice, dir / "profile", "txt:Text", files, dir / "text"));

  const std::string manLines =
      "G: Новикова-Прибоя Ильи Кузьмича / Новикова-Прибоя И.К. / офис-менеджера|"
      "D: Новикову-Прибою Илье Кузьмичу / Новикову-Прибою И.К. / офис-менеджеру|"
      "I: Новиковым-Прибоем Ильёй Кузьмичом / Новиковым-Прибоем И.К. / офис-менеджером|"
      "P: Новикове-Прибое Илье Кузьмиче / Новикове-Прибое И.К. / офис-менеджере|";
  const std::string womanLines =
      "G: Цхакаи Любови Петровны / Цхакаи Л.П. / медицинской сестры|"
      "D: Цхакае Любови Петровне / Цхакае Л.П. / медицинской сестре|"
      "I: Цхакаей Любовью Петровной / Цхакаей Л.П. / медицинской сестрой|"
      "P: Цхакае Любови Петровне / Цхакае Л.П. / медицинской сестре|";
  // Puts B before the first line and after every '|' but the last, so "G: x|D: y|" becomes "BG:
  // x|BD: y|". After each insert, p steps onto the new B, so the next search starts past it.
  auto boss = [](std::string lines) {
    for (std::size_t p = 0; (p = lines.find('|', p)) != std::string::npos; ++p)
      if (p + 1 < lines.size()) lines.insert(p + 1, "B");
    return "B" + lines;
  };
  const std::string expected[] = {
      manLines + boss(womanLines) + "S: вёл она|",
      womanLines + boss(manLines) + "S: вела он|",
  };
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::string text =
        test::ReadBytes(dir / "text" / files[i].filename().replace_extension(".txt"));
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    std::string lines;
    // Line ends become '|' and CR is dropped, so CR LF and LF output both match the one-string
    // expected lines.
    for (char c : text)
      if (c == '\n')
        lines += '|';
      else if (c != '\r')
        lines += c;
    EXPECT_EQ(lines, expected[i]) << files[i].filename();
  }
}

}  // namespace
}  // namespace kadrotch::ui
