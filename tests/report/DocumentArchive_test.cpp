#include "report/DocumentArchive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace kadrotch {
namespace {

namespace fs = std::filesystem;
using test::U;
using test::W;

TIdentFile Worker(const char* shortName, const char* surname = "", const char* first = "",
                  const char* patronymic = "") {
  TIdentFile w;
  w.ShortName = W(shortName);
  w.Nominative = {W(surname), W(first), W(patronymic)};
  return w;
}

TEST(ArchiveStem, NamesWhoWhatAndWhen) {
  struct TCase {
    TIdentFile worker;
    TDocumentKind kind;
    bool marks;
    TDate date;
    const char* stem;
  };
  const std::vector<TCase> cases = {
      {Worker("Смирнова О.В."),
       TDocumentKind::Review,
       true,
       {2026, 12, 15},
       "Смирнова О.В. — Отзыв — 2026-12-15"},
      {Worker("Петров С.И."),
       TDocumentKind::EvaluationSheet,
       true,
       {2027, 1, 5},
       "Петров С.И. — Оценочный лист — 2027-01-05"},
      {Worker("Петров С.И."),
       TDocumentKind::EvaluationSheet,
       false,
       {2027, 1, 5},
       "Петров С.И. — Бланк оценочного листа — 2027-01-05"},
      // No short name: the full name, then a word that says so.
      {Worker("", "Петров", "Сергей", ""),
       TDocumentKind::Review,
       true,
       {2027, 1, 5},
       "Петров Сергей — Отзыв — 2027-01-05"},
      {Worker("  "), TDocumentKind::Review, true, {2027, 1, 5}, "Без имени — Отзыв — 2027-01-05"},
      // What a file name cannot hold never makes a folder or a hidden path.
      {Worker("../../etc/passwd"),
       TDocumentKind::Review,
       true,
       {2027, 1, 5},
       ".._.._etc_passwd — Отзыв — 2027-01-05"},
      {Worker("A:B*C?\"<>|\\\t"),
       TDocumentKind::Review,
       true,
       {2027, 1, 5},
       "A_B_C_______ — Отзыв — 2027-01-05"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(U(ArchiveStem(c.worker, c.kind, c.marks, c.date)), c.stem) << c.stem;
}

TEST(FreeArchivePath, AddsTheNextNumberWhileAnRtfOrAPdfHasTheName) {
  test::TTempDir dir;
  const std::string stem = W("Смирнова О.В. — Отзыв — 2026-12-15");
  const fs::path first = dir / "Смирнова О.В. — Отзыв — 2026-12-15.rtf";
  EXPECT_EQ(FreeArchivePath(dir.path(), stem), first);
  test::WriteBytes(first, "1");
  EXPECT_EQ(FreeArchivePath(dir.path(), stem), dir / "Смирнова О.В. — Отзыв — 2026-12-15 (2).rtf");
  // A PDF left alone (its RTF deleted) still holds its name.
  test::WriteBytes(dir / "Смирнова О.В. — Отзыв — 2026-12-15 (2).pdf", "2");
  EXPECT_EQ(FreeArchivePath(dir.path(), stem), dir / "Смирнова О.В. — Отзыв — 2026-12-15 (3).rtf");
  // A dangling link is a name in use too.
  fs::create_symlink(dir / "nowhere", dir / "Смирнова О.В. — Отзыв — 2026-12-15 (3).rtf");
  EXPECT_EQ(FreeArchivePath(dir.path(), stem), dir / "Смирнова О.В. — Отзыв — 2026-12-15 (4).rtf");

  // A batch starts probing where it left off and learns the number taken; a
  // name taken since by someone else is still skipped.
  int number = 2;
  EXPECT_EQ(FreeArchivePath(dir.path(), stem, &number),
            dir / "Смирнова О.В. — Отзыв — 2026-12-15 (4).rtf");
  EXPECT_EQ(number, 4);
  number = 6;
  EXPECT_EQ(FreeArchivePath(dir.path(), stem, &number),
            dir / "Смирнова О.В. — Отзыв — 2026-12-15 (6).rtf");
  EXPECT_EQ(number, 6);
}

}  // namespace
}  // namespace kadrotch
