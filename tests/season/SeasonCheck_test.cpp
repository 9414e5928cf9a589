/*
 * Checks CheckPaper, which takes a season, the index of an employee and the placeholder names
 * found in a template, and returns TPaperProblem entries, each with a kind and a text for the
 * clerk. An empty field is reported only when the template asks for it, together with its fix and
 * the placeholder's name. Unknown placeholders are named once, and an unknown sex counts only for
 * wording that must agree with it. Dates out of order are reported whatever the template holds.
 * AllPlaceholders stands for a template that uses every field, and Kinds lets a whole list of
 * problems be compared in one assertion.
 */
#include "season/SeasonCheck.h"

#include <gtest/gtest.h>

#include <functional>

#include "season/SeasonFixture.h"

namespace kadrotch {
namespace {

using test::SampleSeason;
using test::U;
using test::W;

// The name of every entry of SeasonPlaceholders, in table order, as if one template used all of
// them.
std::vector<std::string> AllPlaceholders() {
  std::vector<std::string> names;
  for (const TSeasonPlaceholder& p : SeasonPlaceholders) names.emplace_back(p.Name);
  return names;
}

// Keeps only the kind of each problem, in order, so a test can assert both how many problems there
// are and what they are.
std::vector<TPaperProblemKind> Kinds(const std::vector<TPaperProblem>& problems) {
  std::vector<TPaperProblemKind> kinds;
  for (const TPaperProblem& p : problems) kinds.push_back(p.Kind);
  return kinds;
}

// Every employee of the sample is checked against every placeholder; the sample must be complete
// for all of them.
TEST(SeasonCheck, AFilledSeasonHasNoProblemForEitherEmployee) {
  const TSeason s = SampleSeason();
  for (size_t i = 0; i < s.Employees.size(); ++i)
    EXPECT_TRUE(CheckPaper(s, i, AllPlaceholders()).empty()) << i;
}

// A template is filled by replacing names in its text: no name may stand
// inside another, or the shorter would eat a piece of the longer.
TEST(SeasonCheck, NoPlaceholderNameHoldsAnother) {
  // Entries are compared by address, so an entry is never tested against itself. Two entries with
  // the same name would still fail, because find would return 0.
  for (const TSeasonPlaceholder& a : SeasonPlaceholders)
    for (const TSeasonPlaceholder& b : SeasonPlaceholders)
      if (&a != &b) {
        EXPECT_EQ(a.Name.find(b.Name), std::string_view::npos) << a.Name << " " << b.Name;
      }
}

// Each case empties one field and names the placeholder that needs it. `fix` is the start of the
// text the clerk must see.
TEST(SeasonCheck, AnEmptyFieldTheTemplateNeedsIsNamedWithWhatToFill) {
  using TChange = std::function<void(TSeason&, TSeasonEmployee&)>;
  struct TCase {
    const char* placeholder;
    TChange change;
    const char* fix;  // the start of the text
  };
  // Makes a change that removes every commission member with the given role.
  const auto withoutRole = [](TCommissionRole role) {
    return [role](TSeason& s, TSeasonEmployee&) {
      std::erase_if(s.Commission, [role](const TCommissionMember& m) { return m.Role == role; });
    };
  };
  const std::vector<TCase> cases = {
      {"ATT_ORG_HERE", [](auto& s, auto&) { s.Organisation.clear(); }, "Не указана организация"},
      {"ATT_DEPT_HERE", [](auto& s, auto&) { s.Department.clear(); }, "Не указано подразделение"},
      {"ATT_ORDERNUM_HERE", [](auto& s, auto&) { s.OrderNumber.clear(); },
       "Не указан номер приказа"},
      {"ATT_ORDERDATE_HERE", [](auto& s, auto&) { s.OrderDate.reset(); },
       "Не указана дата приказа"},
      {"ATT_CHAIR_HERE", withoutRole(TCommissionRole::Chair), "Не назначен председатель"},
      {"ATT_CHAIR_HERE", [](auto& s, auto&) { s.Commission[0].Person.Nominative.Surname.clear(); },
       "Не назначен председатель"},
      {"ATT_DEPUTY_HERE", withoutRole(TCommissionRole::Deputy), "Не назначен заместитель"},
      {"ATT_SECRETARY_HERE", withoutRole(TCommissionRole::Secretary), "Не назначен секретарь"},
      {"ATT_MEMBERS_HERE", withoutRole(TCommissionRole::Member), "В комиссии нет ни одного члена"},
      {"ATT_NAME_HERE", [](auto&, auto& e) { e.Person.Nominative.FirstName.clear(); },
       "Не указаны фамилия и имя сотрудника"},
      {"ATT_POSITION_HERE", [](auto&, auto& e) { e.Person.Position.clear(); },
       "Не указана должность сотрудника"},
      {"ATT_BIRTHYEAR_HERE", [](auto&, auto& e) { e.BirthYear = 0; }, "Не указан год рождения"},
      {"ATT_EDUCATION_HERE", [](auto&, auto& e) { e.Education.clear(); }, "Не указано образование"},
      {"ATT_TRAINING_HERE", [](auto&, auto& e) { e.FurtherTraining.clear(); },
       "Не указано повышение квалификации"},
      {"ATT_APPOINTED_HERE", [](auto&, auto& e) { e.Appointed.reset(); },
       "Не указана дата назначения"},
      {"ATT_TOTALSERVICE_HERE", [](auto&, auto& e) { e.TotalService.clear(); },
       "Не указан общий трудовой стаж"},
      {"ATT_POSTSERVICE_HERE", [](auto&, auto& e) { e.PostService.clear(); },
       "Не указан стаж в должности"},
      {"ATT_SCHEDULED_HERE", [](auto&, auto& e) { e.Scheduled.reset(); },
       "Сотруднику не назначена дата"},
      {"ATT_SUPERIOR_HERE", [](auto&, auto& e) { e.Superior.Nominative.Surname.clear(); },
       "Не указан непосредственный руководитель"},
      {"ATT_SUPERIOR_POSITION_HERE", [](auto&, auto& e) { e.Superior.Position.clear(); },
       "Не указана должность руководителя"},
      {"ATT_ATTESTED_HERE", [](auto&, auto& e) { e.Attested.reset(); },
       "Не указана дата аттестации"},
      {"ATT_DECISION_HERE", [](auto&, auto& e) { e.Decision = TDecision::None; },
       "Не записано решение"},
      {"ATT_PREVIOUS_HERE", [](auto&, auto& e) { e.PreviousFulfilled = TFulfilled::Unknown; },
       "Не указано, выполнены ли рекомендации"},
      {"ATT_VOTEFOR_HERE", [](auto&, auto& e) { e.Vote = {}; }, "Не записаны итоги голосования"},
      {"ATT_VOTEAGAINST_HERE", [](auto&, auto& e) { e.Vote = {}; },
       "Не записаны итоги голосования"},
      {"ATT_VOTEABSTAINED_HERE", [](auto&, auto& e) { e.Vote = {}; },
       "Не записаны итоги голосования"},
      {"ATT_RESULTDATE_HERE", [](auto&, auto& e) { e.ResultAcquainted.reset(); },
       "Не указана дата ознакомления с результатами"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.placeholder);
    TSeason s = SampleSeason();
    // The change is made on the second employee, so a field of the employee is left empty for that
    // employee only.
    c.change(s, s.Employees[1]);
    const std::vector<TPaperProblem> problems = CheckPaper(s, 1, AllPlaceholders());
    // Exactly one problem must come back, and it must be of the EmptyField kind. The failure
    // message shows its text, if there is one.
    ASSERT_EQ(Kinds(problems), (std::vector{TPaperProblemKind::EmptyField}))
        << (problems.empty() ? "" : U(problems[0].Text));
    EXPECT_TRUE(U(problems[0].Text).starts_with(c.fix)) << U(problems[0].Text);
    // The counts of the vote are one field: the first of them is named.
    const bool vote = std::string_view(c.placeholder).starts_with("ATT_VOTE");
    // All three vote placeholders report ATT_VOTEFOR_HERE, because a cleared Vote is one missing
    // field.
    const std::string named = vote ? "ATT_VOTEFOR_HERE" : c.placeholder;
    EXPECT_TRUE(problems[0].Text.ends_with(std::string("(поле шаблона "_cp) + named + ")"))
        << U(problems[0].Text);
    // The three counts of the vote are one field, named once; so are the
    // schedule's date and the protocol's day and number made from it.
    const auto fixOf = [](std::string_view name) {
      for (const TSeasonPlaceholder& p : SeasonPlaceholders)
        if (p.Name == name) return p.Fix;
      return std::string_view();
    };
    std::vector<std::string> others = AllPlaceholders();
    // Removes every placeholder that shares the case's fix. For example, it drops all three
    // ATT_VOTE names together. What is left must raise no problem, which shows that the one field
    // was the only thing missing.
    std::erase_if(others, [&](const std::string& n) { return fixOf(n) == fixOf(c.placeholder); });
    EXPECT_TRUE(CheckPaper(s, 1, others).empty());
    // The other employee is asked only for what the whole season lacks.
    TSeason seasonPart = s;
    seasonPart.Employees.clear();
    TSeason samplePart = SampleSeason();
    samplePart.Employees.clear();
    const std::vector<TPaperProblem> none;
    // Comparing the two seasons with their employees removed tells whether the change touched data
    // of the season itself. Clearing Organisation makes them differ, so employee 0 must get the
    // very same problems. Clearing BirthYear leaves them equal, so employee 0 must get none.
    EXPECT_EQ(CheckPaper(s, 0, AllPlaceholders()), seasonPart == samplePart ? none : problems);
  }
}

// Recommendations are optional: emptying them is not an EmptyField.
TEST(SeasonCheck, EmptyRecommendationsAreNoProblem) {
  TSeason s = SampleSeason();
  s.Employees[0].Recommendations.clear();
  EXPECT_TRUE(CheckPaper(s, 0, AllPlaceholders()).empty());
}

// ATT_NAME_GEN_HERE is listed twice and is not in SeasonPlaceholders. It must be reported exactly
// once, with the full text given below, while the known ATT_NAME_HERE raises nothing.
TEST(SeasonCheck, AnUnknownPlaceholderWouldStayInTheTextAndIsNamedOnce) {
  const std::vector<std::string> names = {"ATT_NAME_HERE", "ATT_NAME_GEN_HERE", "ATT_NAME_HERE",
                                          "ATT_NAME_GEN_HERE"};
  const std::vector<TPaperProblem> problems = CheckPaper(SampleSeason(), 0, names);
  ASSERT_EQ(Kinds(problems), (std::vector{TPaperProblemKind::UnknownPlaceholder}));
  EXPECT_EQ(U(problems[0].Text),
            "В шаблоне есть поле «ATT_NAME_GEN_HERE», которое программа не заполняет: оно "
            "останется в тексте. Исправьте или удалите его в шаблоне.");
}

// Each row is a template, whether the sex is known, and whether one SexUnknown problem is
// expected. ATT_NAME_HERE or ATT_A_HERE, alone or together, give a single problem. A template
// without them gives none, and so does a known sex.
TEST(SeasonCheck, AnUnknownSexMattersOnlyWhereTheWordingAgreesWithIt) {
  struct TCase {
    std::vector<std::string> names;
    bool sexKnown;
    bool problem;
  };
  const std::vector<TCase> cases = {
      {{"ATT_NAME_HERE"}, false, true},
      {{"ATT_A_HERE"}, false, true},
      {{"ATT_ORG_HERE", "ATT_A_HERE", "ATT_NAME_HERE"}, false, true},
      {{"ATT_ORG_HERE", "ATT_POSITION_HERE", "ATT_DECISION_HERE"}, false, false},
      {{"ATT_NAME_HERE", "ATT_A_HERE"}, true, false},
  };
  for (const TCase& c : cases) {
    TSeason s = SampleSeason();
    s.Employees[0].SexKnown = c.sexKnown;
    // A patronymic that tells no sex; one that does is enough (below).
    s.Employees[0].Person.Nominative.Patronymic.clear();
    const std::vector<TPaperProblem> problems = CheckPaper(s, 0, c.names);
    EXPECT_EQ(problems.size(), c.problem ? 1u : 0u) << c.names.size();
    if (c.problem) {
      EXPECT_EQ(problems[0].Kind, TPaperProblemKind::SexUnknown);
      EXPECT_TRUE(U(problems[0].Text).starts_with("Не указан пол сотрудника: укажите его"));
    }
  }
  // The sample's own patronymic is left in place here, so the sex is worked out from it even
  // though SexKnown is false.
  TSeason s = SampleSeason();
  s.Employees[0].SexKnown = false;
  EXPECT_TRUE(CheckPaper(s, 0, {{"ATT_NAME_HERE"}}).empty()) << "«Викторовна» tells";
}

// The template names are empty, so only the order of the dates can raise a problem. Each case
// moves one sample date past its neighbour. The text names the step that is out of place first,
// with both dates. For example, setting OrderDate to 04.02.2027 puts the sample's acquaintance
// with the schedule on 03.02.2027 too early.
TEST(SeasonCheck, DatesOutOfTheSequenceAreNamedWhateverTheTemplate) {
  using TChange = std::function<void(TSeason&, TSeasonEmployee&)>;
  struct TCase {
    const char* what;
    TChange change;
    const char* text;
  };
  const std::vector<TCase> cases = {
      {"scheduled before the order",
       [](auto&, auto& e) {
         e.Scheduled = TDate{2027, 1, 31};
       },
       "«дата по графику» (31.01.2027) раньше, чем «дата приказа» (01.02.2027)"},
      {"the schedule acquainted before the order",
       [](auto& s, auto&) {
         s.OrderDate = TDate{2027, 2, 4};
       },
       "«ознакомление с графиком» (03.02.2027) раньше, чем «дата приказа» (04.02.2027)"},
      {"handed before written",
       [](auto&, auto& e) {
         e.ReviewHanded = TDate{2027, 2, 19};
       },
       "«отзыв передан в комиссию» (19.02.2027) раньше, чем «отзыв написан» (20.02.2027)"},
      {"acquainted before written",
       [](auto&, auto& e) {
         e.ReviewAcquainted = TDate{2027, 2, 10};
       },
       "«ознакомление с отзывом» (10.02.2027) раньше, чем «отзыв написан» (20.02.2027)"},
      {"the review handed after the attestation",
       [](auto&, auto& e) {
         e.ReviewHanded = TDate{2027, 3, 16};
       },
       "«аттестация» (15.03.2027) раньше, чем «отзыв передан в комиссию» (16.03.2027)"},
      {"the result acquainted before the attestation",
       [](auto&, auto& e) {
         e.ResultAcquainted = TDate{2027, 3, 14};
       },
       "«ознакомление с результатами» (14.03.2027) раньше, чем «аттестация» (15.03.2027)"},
      {"appointed after the attestation",
       [](auto&, auto& e) {
         e.Appointed = TDate{2027, 4, 1};
       },
       "«аттестация» (15.03.2027) раньше, чем «назначение на должность» (01.04.2027)"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TSeason s = SampleSeason();
    c.change(s, s.Employees[0]);
    const std::vector<TPaperProblem> problems = CheckPaper(s, 0, {});
    // Exactly one DatesOutOfSequence problem is expected for each change.
    ASSERT_EQ(Kinds(problems), (std::vector{TPaperProblemKind::DatesOutOfSequence}))
        << U(problems.back().Text);
    EXPECT_EQ(U(problems[0].Text),
              std::string("Даты не по порядку: ") + c.text + ". Исправьте одну из дат.");
  }
  // Dates on the same day, or a step not yet dated, are in sequence.
  TSeason s = SampleSeason();
  // The chained assignment gives all three review dates the value of ReviewAcquainted. Equal dates
  // count as in order.
  s.Employees[0].ReviewWritten = s.Employees[0].ReviewHanded = s.Employees[0].ReviewAcquainted;
  // With no attestation date, the checks against the attestation are skipped, even though the
  // sample still has dates after it.
  s.Employees[0].Attested.reset();
  EXPECT_TRUE(CheckPaper(s, 0, {}).empty());
}

}  // namespace
}  // namespace kadrotch
