/*
 * Tests how season papers are made from RTF templates. PaperJobs splits a paper into jobs by its
 * scope: one for the season, one per employee, or one per commission day. CompilePaper fills a
 * template for one job, putting each person in the case each sentence needs and choosing the
 * endings by sex. CompilePapers writes a set into a folder and reports each document as written,
 * unchanged or failed. Other tests cover placeholder listing, the field check before compiling,
 * archive names, help topics and, where soffice is installed, reading the results back as plain
 * text.
 */
#include "season/SeasonPapers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <regex>

#include "report/Report.h"
#include "season/SeasonFixture.h"
#include "season/SeasonPaperCheck.h"
#include "season/SeasonRules.h"
#include "shell/HelpFile.h"

namespace kadrotch {
namespace {

namespace fs = std::filesystem;
using test::SampleSeason;
using test::SeasonPerson;
using test::U;
using test::W;

// The RTF with every \uN\'hh and \'hh turned back into its Windows-1251
// byte: template text and inserted values read alike.
std::string Visible(const std::string& rtf) { return test::VisibleRtf(rtf); }

// These are the templates shipped in the source tree's data folder; every test except the
// hand-written template cases compiles them.
fs::path ShippedTemplates() { return test::SourceDir() / "data/tree/DATA/PATTERNS/KADROTCH"; }

// A paper's template file is its PaperTemplateName with .rtf added, read as raw bytes.
std::string Shipped(TSeasonPaper paper) {
  return test::ReadBytes(ShippedTemplates() / (std::string(PaperTemplateName(paper)) + ".rtf"));
}

// The sample season, the man's superior a woman: the reporter agrees with her.
TSeason MixedSeason() {
  // Only the man's superior changes, to a woman, whose short name is set by hand with both
  // initials.
  TSeason s = SampleSeason();
  s.Employees[1].Superior = SeasonPerson("Кузнецова", "Анна", "Петровна", "Кузнецову Анну Петровну",
                                         "заместитель директора", "заместителя директора", 1);
  s.Employees[1].Superior.ShortName = W("Кузнецова А.П.");
  return s;
}

TPaperOptions Options() {
  // Today is fixed at 20 March 2027, so archive names and any date of compiling do not follow the
  // clock.
  TPaperOptions o;
  o.Today = {2027, 3, 20};
  return o;
}

// Every document of the paper for the season, made visible.
std::vector<std::string> Documents(const TSeason& s, TSeasonPaper paper) {
  std::vector<std::string> docs;
  // There is one document per job, in the order PaperJobs gives.
  for (const TPaperJob& job : PaperJobs(s, paper)) {
    // A signature's name keeps its initials by a non-breaking space; read here as a blank.
    std::string doc = Visible(CompilePaper(Shipped(paper), s, job, Options()));
    // In the single-byte text, 0xA0 is the non-breaking space; turning it into a blank lets
    // phrases written with a plain blank match.
    std::replace(doc.begin(), doc.end(), '\xA0', ' ');
    docs.push_back(std::move(doc));
  }
  return docs;
}

void ExpectHolds(const std::string& doc, const std::vector<const char*>& phrases,
                 const std::vector<const char*>& absent = {}) {
  // Phrases are converted by W before the search because the documents are in that form. The
  // absent phrases catch a form of the wrong sex.
  for (const char* p : phrases) EXPECT_NE(doc.find(W(p)), std::string::npos) << p;
  for (const char* p : absent) EXPECT_EQ(doc.find(W(p)), std::string::npos) << p;
  // Nothing of a placeholder or a marker is left.
  EXPECT_EQ(doc.find("_HERE"), std::string::npos) << U(doc);
  EXPECT_EQ(doc.find("SEX_HERE["), std::string::npos);
  // A short name ends with its own full stop.
  EXPECT_EQ(doc.find(".."), std::string::npos) << U(doc);
}

// Each shipped paper for a woman and a man: the case every sentence needs
// and the endings of the person spoken of.
TEST(SeasonPapers, EveryShippedPaperHasTheCasesAndTheSexOfItsPeople) {
  const TSeason s = MixedSeason();

  // The order is one document for the whole season: its number and date, the department, both
  // employees, both days, and the commission by role in full names.
  const auto order = Documents(s, TSeasonPaper::Order);
  ASSERT_EQ(order.size(), 1u);
  ExpectHolds(order[0], {"№ 17-к", "от 01.02.2027", "подразделения «Бухгалтерия»",
                         "Смирнова Ольга Викторовна", "Соколов Дмитрий Олегович", "15.03.2027",
                         "16.03.2027", "председатель комиссии — Петров Иван Ильич, директор;",
                         "заместитель председателя комиссии — Кузнецова Анна Петровна, "
                         "заместитель директора;",
                         "секретарь комиссии — Орлова Мария Сергеевна, инспектор;",
                         "член комиссии — Волков Олег Игоревич, юрист.",
                         "возложить на председателя аттестационной комиссии Петрова Ивана "
                         "Ильича."});
  // The chair stands first whatever the order of the season's list.
  EXPECT_LT(order[0].find(W("председатель комиссии")), order[0].find(W("член комиссии")));

  const auto schedule = Documents(s, TSeasonPaper::Schedule);
  ASSERT_EQ(schedule.size(), 1u);
  // Each superior appears in the schedule by short name and position: the male superior for the
  // woman and the female deputy for the man.
  ExpectHolds(schedule[0], {"Иванов П.А., главный бухгалтер",
                            "Кузнецова А.П., заместитель "
                            "директора",
                            "Приложение к приказу от 01.02.2027 № 17-к"});
  // Employees stand in the season's order.
  EXPECT_LT(schedule[0].find(W("Смирнова")), schedule[0].find(W("Соколов")));

  const auto list = Documents(s, TSeasonPaper::AttestationList);
  // There is one list per employee. The absent phrases keep masculine forms out of the woman's
  // list and feminine forms out of the man's.
  ASSERT_EQ(list.size(), 2u);
  ExpectHolds(list[0],
              {"Смирнова Ольга Викторовна", "Год рождения: 1985", "бухгалтер, 11.03.2019",
               "Вопросы к аттестуемой",
               "деятельности аттестуемой составлен главным бухгалтером "
               "Ивановым Павлом Андреевичем.",
               "высказанные членами аттестационной комиссии о Смирновой О.В.",
               "соответствует занимаемой должности и рекомендуется к включению в кадровый резерв",
               "Выполнение рекомендаций предыдущей аттестации: выполнены.", "«за» — 4",
               "С аттестационным листом ознакомлена:", "Волков О.И."},
              {"ознакомлен:", "аттестуемого"});
  ExpectHolds(
      list[1],
      {"Соколов Дмитрий Олегович", "Вопросы к аттестуемому",
       "деятельности аттестуемого составлен заместителем директора Кузнецовой Анной Петровной.",
       "членами аттестационной комиссии о Соколове Д.О.",
       "Выполнение рекомендаций предыдущей аттестации: не выполнены.", "«против» — 1",
       "С аттестационным листом ознакомлен:"},
      {"ознакомлена", "аттестуемой"});

  const auto protocol = Documents(s, TSeasonPaper::Protocol);
  ASSERT_EQ(protocol.size(), 2u);  // one commission day each
  // Day one covers only the woman. Her reviewer is a man, so the verb is ДОКЛАДЫВАЛ and the man's
  // name must not appear.
  ExpectHolds(protocol[0],
              {"ПРОТОКОЛ № 1", "15.03.2027", "Председатель комиссии: Петров И.И.",
               "Секретарь комиссии: Орлова М.С.",
               "отзыв о служебной деятельности аттестуемой Смирновой Ольги Викторовны, "
               "бухгалтера, составленный главным бухгалтером Ивановым Павлом Андреевичем.",
               "ДОКЛАДЫВАЛ:", "Иванов П.А., главный бухгалтер",
               "Смирнова Ольга Викторовна соответствует занимаемой должности и рекомендуется"},
              {"Соколов", "ДОКЛАДЫВАЛА"});
  // Day two covers only the man, reported on by the female deputy, so the verb takes its feminine
  // form ДОКЛАДЫВАЛА.
  ExpectHolds(protocol[1],
              {"ПРОТОКОЛ № 2", "16.03.2027",
               "аттестуемого Соколова Дмитрия Олеговича, экономиста, составленный заместителем "
               "директора Кузнецовой Анной Петровной.",
               "ДОКЛАДЫВАЛА:", "Кузнецова А.П., заместитель директора",
               "при условии успешного прохождения обучения"},
              {"Смирнов"});

  const auto extract = Documents(s, TSeasonPaper::ProtocolExtract);
  ASSERT_EQ(extract.size(), 2u);
  // Extracts take the protocols' numbers and list the commission by short name with the quorum.
  // The form of the recipient's name and the verb of receipt follow the employee's sex.
  ExpectHolds(
      extract[0],
      {"из протокола № 1", "от 15.03.2027", "председатель комиссии — Петров И.И., директор;",
       "заместитель председателя комиссии — Кузнецова А.П., заместитель "
       "директора;",
       "секретарь комиссии — Орлова М.С., инспектор;", "член комиссии — Волков О.И., юрист.",
       "Присутствовали 4 из 4 членов комиссии, кворум имеется.",
       "Выписка выдана Смирновой О.В. для", "Выписку получила:"});
  ExpectHolds(extract[1], {"из протокола № 2", "Выписка выдана Соколову Д.О. для",
                           "Выписку получил:", "ДОКЛАДЫВАЛА:"});

  const auto results = Documents(s, TSeasonPaper::ResultsOrder);
  ASSERT_EQ(results.size(), 1u);
  // The results order carries both vote triples and its own number and date, and cites the
  // attestation order.
  ExpectHolds(results[0], {"Смирнова Ольга Викторовна, бухгалтер", "4 / 0 / 0", "3 / 1 / 0",
                           "с приказом о проведении аттестации от 01.02.2027 № 17-к",
                           "от 22.03.2027", "№ 23-к"});

  const auto sheet = Documents(s, TSeasonPaper::AcquaintanceSheet);
  ASSERT_EQ(sheet.size(), 1u);
  // The sheet gives each employee's ResultAcquainted date with the verb in that employee's sex: 17
  // March for her and 16 March for him.
  ExpectHolds(sheet[0], {"ознакомлена 17.03.2027", "ознакомлен 16.03.2027"});
}

// The clerk's hand-made form of a name is used in the papers' cases.
TEST(SeasonPapers, AHandCorrectedNameFormReachesThePaper) {
  TSeason s = SampleSeason();
  // Typed into the season, not taken from a person file: no accusative of his own.
  s.Employees[1].Person.Accusative = {};
  TPaperOptions options = Options();
  // The correction sets the genitive of this surname for a man, and the protocol must print it in
  // place of the regular form.
  options.Corrections.Set(W("Соколов"), TCorrectionOwner::Man, TCase::Genitive, W("Сокола"),
                          W("Соколова"));
  // Protocol job 1 is the second day, the man's.
  const TPaperJob day = PaperJobs(s, TSeasonPaper::Protocol)[1];
  const std::string protocol =
      Visible(CompilePaper(Shipped(TSeasonPaper::Protocol), s, day, options));
  EXPECT_NE(protocol.find(W("аттестуемого Сокола Дмитрия Олеговича")), std::string::npos)
      << U(protocol);
}

// The schedule's last column is the employee's signature with its day: the
// day once it is known, blank for the pen before.
TEST(SeasonPapers, TheScheduleShowsTheDayEachEmployeeSignedIt) {
  TSeason s = SampleSeason();
  // The woman signed on 15 February, while the man's date is cleared, so his cell is left for the
  // pen.
  s.Employees[0].ScheduleAcquainted = TDate{2027, 2, 15};
  s.Employees[1].ScheduleAcquainted.reset();
  const TPaperJob all = PaperJobs(s, TSeasonPaper::Schedule)[0];
  const std::string schedule =
      Visible(CompilePaper(Shipped(TSeasonPaper::Schedule), s, all, Options()));
  // Her date appears and no ATT_ or END_ marker is left, so the empty date also removed its
  // placeholder.
  EXPECT_NE(schedule.find("15.02.2027"), std::string::npos) << U(schedule);
  EXPECT_EQ(schedule.find("ATT_"), std::string::npos) << U(schedule);
  EXPECT_EQ(schedule.find("END_"), std::string::npos) << U(schedule);
}

// A template of the paper about several people, filled block by block.
TEST(SeasonPapers, ABlockStandsOncePerItemOfItsList) {
  const TSeason s = SampleSeason();
  // One schedule job covers both employees, so each employee block is copied twice, the woman's
  // first.
  const TPaperJob all = PaperJobs(s, TSeasonPaper::Schedule)[0];
  struct TCase {
    const char* what;
    std::string templateText;
    std::string expected;
  };
  // ATT_A_HERE is the feminine ending, so it gives а for the woman and nothing for the man.
  // SEX_HERE[он|она] gives the second form for her and the first for him, and the members block
  // holds only the one plain member.
  const std::vector<TCase> cases = {
      {"inline, the blank after each marker dropped",
       "<REPEAT_EMPLOYEES_HERE ATT_NO_HERE:NOMSIDENT_HERE;END_EMPLOYEES_HERE >",
       "<1:Смирнова О.;2:Соколов Д.;>"},
      {"paragraphs: from the opening marker's paragraph to the closing one's",
       "A\\par B REPEAT_EMPLOYEES_HERE X ATT_A_HERE\\par Y\\par END_EMPLOYEES_HERE Z\\par",
       "A\\par B X а\\par Y\\par B X \\par Y\\par Z\\par"},
      {"table rows whole, markers in their cells",
       "\\trowd\\cellx1 h\\cell\\row\n\\trowd\\cellx1 REPEAT_EMPLOYEES_HERE "
       "SEX_HERE[он|она]\\cell\\row\n\\trowd\\cellx1 END_EMPLOYEES_HERE \\cell\\row\nT",
       "\\trowd\\cellx1 h\\cell\\row\n"
       "\\trowd\\cellx1 она\\cell\\row\n\\trowd\\cellx1 \\cell\\row"
       "\\trowd\\cellx1 он\\cell\\row\n\\trowd\\cellx1 \\cell\\row\nT"},
      {"the commission in the order of roles, then the members alone",
       "REPEAT_COMMISSION_HERE ATT_NO_HERE ATT_ROLE_HERE;END_COMMISSION_HERE |"
       "REPEAT_MEMBERS_HERE NOMIDENT_HERE END_MEMBERS_HERE",
       "1 председатель комиссии;2 заместитель председателя комиссии;3 секретарь комиссии;"
       "4 член комиссии;|Волков Олег Игоревич "},
      {"outside the blocks the chair is spoken of; an unclosed marker stays",
       "NOMIDENT_HERE REPEAT_MEMBERS_HERE", "Петров Иван Ильич REPEAT_MEMBERS_HERE"},
  };
  // Each hand-written template is converted by W and the result by U, so the cases are written as
  // plain literals.
  for (const TCase& c : cases)
    EXPECT_EQ(U(Visible(CompilePaper(W(c.templateText), s, all, Options()))), c.expected) << c.what;
}

TEST(SeasonPapers, ATemplateListsItsPlaceholdersOnceEach) {
  const std::string rtf =
      W("{\\b ATT_NO_HERE.} \\'e0ATT_A_HERE \\'C0ATT_NAME_HERE \\u1072\\'e0GENIDENT_HERE "
        "ДокладывалBOSSSEX_HERE[|а] SEX_HERE[он|она] ATT_NO_HERE DATA FDATA HERE _HERE "
        "REPEAT_MEMBERS_HEREATT_ROLE_HERE");
  EXPECT_EQ(TemplatePlaceholders(rtf),
            (std::vector<std::string>{"ATT_NO_HERE", "ATT_A_HERE", "ATT_NAME_HERE", "GENIDENT_HERE",
                                      "BOSSSEX_HERE", "SEX_HERE", "REPEAT_MEMBERS_HERE",
                                      "ATT_ROLE_HERE"}));
}

TEST(SeasonPapers, EachPaperHasItsOwnTemplateKeyTitleAndHelpTopic) {
  THelpFile help;
  // The shipped help file must load, and each paper's help context must lead to a topic in it.
  ASSERT_EQ(help.Load(test::SourceDir() / "data/tree/HELP/kadrotch.hlp"), THelpLoad::Ok);
  std::vector<std::string_view> names, keys;
  for (TSeasonPaper p : AllSeasonPapers) {
    // The topic names the template and the tool's key.
    const THelpTopic* topic = help.Find(PaperHelpContext(p));
    ASSERT_NE(topic, nullptr) << PaperKey(p);
    std::string text;
    // The topic's blocks are joined so the template file name and the --papers key can be found
    // anywhere in it.
    for (const THelpBlock& block : topic->Blocks) text += block.Text + "\n";
    EXPECT_NE(text.find(std::string(PaperTemplateName(p)) + ".rtf"), std::string::npos);
    EXPECT_NE(text.find("--papers " + std::string(PaperKey(p))), std::string::npos);
    // PaperOfKey must undo PaperKey, and each title must be non-empty.
    EXPECT_EQ(PaperOfKey(PaperKey(p)), p);
    EXPECT_FALSE(PaperTitle(p).empty());
    // A template named with "l" first would be taken for an evaluation sheet.
    EXPECT_NE(PaperTemplateName(p)[0], 'l');
    EXPECT_TRUE(fs::exists(ShippedTemplates() / (std::string(PaperTemplateName(p)) + ".rtf")))
        << PaperTemplateName(p);
    names.push_back(PaperTemplateName(p));
    keys.push_back(PaperKey(p));
  }
  // After sorting, unique leaving the end in place means no two papers share a template name or a
  // key.
  std::sort(names.begin(), names.end());
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
  EXPECT_EQ(std::unique(keys.begin(), keys.end()), keys.end());
  // An unknown key gives no paper.
  EXPECT_EQ(PaperOfKey("orders"), std::nullopt);
}

TEST(SeasonPapers, JobsFollowThePapersScope) {
  TSeason s = SampleSeason();
  // Employees 2 and 3 repeat the woman and the man, then employee 3 loses its date. So the woman's
  // day holds 0 and 2, the man's day holds 1, and 3 has no day.
  s.Employees.push_back(s.Employees[0]);  // a third on the woman's day
  s.Employees.push_back(s.Employees[1]);
  s.Employees[3].Scheduled.reset();  // and one without a date
  struct TCase {
    TSeasonPaper paper;
    std::optional<std::size_t> only;
    std::vector<std::vector<std::size_t>> employees;
    std::vector<int> numbers;
  };
  // An order is one job for all employees whatever only says, numbered 0. A list is one job per
  // employee, or just the chosen one. For a protocol, only picks the whole day of that employee.
  const std::vector<TCase> cases = {
      {TSeasonPaper::Order, std::nullopt, {{0, 1, 2, 3}}, {0}},
      {TSeasonPaper::Order, 1, {{0, 1, 2, 3}}, {0}},
      {TSeasonPaper::AttestationList, std::nullopt, {{0}, {1}, {2}, {3}}, {0, 0, 0, 0}},
      {TSeasonPaper::AttestationList, 2, {{2}}, {0}},
      // Undated first, then the days in calendar order, numbered.
      {TSeasonPaper::Protocol, std::nullopt, {{3}, {0, 2}, {1}}, {0, 1, 2}},
      {TSeasonPaper::Protocol, 2, {{0, 2}}, {1}},
  };
  for (const TCase& c : cases) {
    // Each job must carry the paper asked for; its employee indexes and number are gathered for
    // comparison.
    const auto jobs = PaperJobs(s, c.paper, c.only);
    std::vector<std::vector<std::size_t>> employees;
    std::vector<int> numbers;
    for (const TPaperJob& j : jobs) {
      EXPECT_EQ(j.Paper, c.paper);
      employees.push_back(j.Employees);
      numbers.push_back(j.Number);
    }
    EXPECT_EQ(employees, c.employees) << PaperKey(c.paper);
    EXPECT_EQ(numbers, c.numbers) << PaperKey(c.paper);
  }
}

TEST(SeasonPapers, ArchiveNamesSayWhoWhatAndWhen) {
  const TSeason s = SampleSeason();
  const TDate today{2027, 3, 20};
  // A per-employee paper is named by the short name, the title and today. A protocol is named by
  // the department, its title with the number, and the day of its sitting.
  EXPECT_EQ(U(PaperStem(s, PaperJobs(s, TSeasonPaper::AttestationList)[1], today, 255)),
            "Соколов Д. — Аттестационный лист — 2027-03-20");
  EXPECT_EQ(U(PaperStem(s, PaperJobs(s, TSeasonPaper::Protocol)[1], today, 255)),
            "Бухгалтерия — Протокол заседания аттестационной комиссии №2 — 2027-03-16");
  TSeason nameless = s;
  nameless.Department.clear();
  nameless.Organisation.clear();
  // With no department or organisation, the first part of the name falls back to a fixed word.
  EXPECT_EQ(U(PaperStem(nameless, PaperJobs(s, TSeasonPaper::Order)[0], today, 255)),
            "Аттестация — Приказ о проведении аттестации — 2027-03-20");
}

TEST(SeasonPapers, TheCheckKnowsEveryShippedPlaceholderAndNamesWhoLacksAField) {
  const TSeason full = SampleSeason();
  // With the full sample, no placeholder of any shipped template may raise a problem, so the check
  // knows every name those templates use.
  for (TSeasonPaper paper : AllSeasonPapers)
    for (const TPaperJob& job : PaperJobs(full, paper))
      for (const TPaperProblem& p : CheckPaperJob(full, job, TemplatePlaceholders(Shipped(paper))))
        ADD_FAILURE() << PaperKey(paper) << ": " << U(p.Text);

  TSeason s = full;
  // Blanked: the order number, the man's position, his sex flag and patronymic, and the woman's
  // superior's position.
  s.OrderNumber.clear();
  s.Employees[1].Person.Position.clear();
  s.Employees[1].SexKnown = false;
  s.Employees[1].Person.Nominative.Patronymic.clear();  // which would tell the sex
  s.Employees[0].Superior.Position.clear();
  // The review's placeholders stand for the fields they are made of.
  const std::vector<std::string> names = {"GWORKPLACE_HERE",     "REPEAT_EMPLOYEES_HERE",
                                          "BOSSIWORKPLACE_HERE", "SEX_HERE",
                                          "CDATA_HERE",          "ATT_ORDERNUM_HERE"};
  std::vector<std::string> texts;
  // The placeholders are passed as a list rather than read from a template. The unknown CDATA_HERE
  // raises its own problem, which falls between the two employees' problems.
  for (const TPaperProblem& p : CheckPaperJob(s, PaperJobs(s, TSeasonPaper::Order)[0], names))
    texts.push_back(U(p.Text));
  ASSERT_EQ(texts.size(), 5u) << ::testing::PrintToString(texts);
  // The season's field once, then each employee's problems under the employee's name.
  EXPECT_TRUE(texts[0].starts_with("Не указан номер приказа")) << texts[0];
  EXPECT_TRUE(texts[1].starts_with("Смирнова О.: Не указана должность руководителя")) << texts[1];
  EXPECT_TRUE(texts[2].starts_with("В шаблоне есть поле «CDATA_HERE»")) << texts[2];
  EXPECT_TRUE(texts[3].starts_with("Соколов Д.: Не указана должность сотрудника")) << texts[3];
  EXPECT_TRUE(texts[4].starts_with("Соколов Д.: Не указан пол сотрудника")) << texts[4];
}

TEST(SeasonPapers, ASetIsWrittenIntoTheFolderOnceAndAMissingTemplateIsTold) {
  test::TTempDir dir;
  fs::create_directory(dir / "templates");
  fs::create_directory(dir / "out");
  // Only the list and order templates are copied, so the schedule's template is missing.
  for (TSeasonPaper p : {TSeasonPaper::AttestationList, TSeasonPaper::Order})
    fs::copy_file(ShippedTemplates() / (std::string(PaperTemplateName(p)) + ".rtf"),
                  dir / "templates" / (std::string(PaperTemplateName(p)) + ".rtf"));
  const TSeason s = SampleSeason();
  const std::vector<TSeasonPaper> papers = {TSeasonPaper::AttestationList, TSeasonPaper::Schedule,
                                            TSeasonPaper::Order};
  // There are four outcomes in order: the two employees' lists, the failed schedule, and the
  // order.
  const auto first =
      CompilePapers(s, papers, std::nullopt, dir / "templates", dir / "out", Options());
  ASSERT_EQ(first.size(), 4u);
  const std::vector<TKept> kept = {TKept::Written, TKept::Written, TKept::Failed, TKept::Written};
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].Outcome, kept[i]) << i;
  // The archive name is made from the short name, the title and the fixed today.
  EXPECT_EQ(first[0].File.filename(), fs::path(U(W("Смирнова О. — Аттестационный лист — "
                                                   "2027-03-20.rtf"))));
  // The file holds exactly the bytes CompilePaper gives for that job.
  EXPECT_EQ(test::ReadBytes(first[1].File),
            CompilePaper(Shipped(TSeasonPaper::AttestationList), s, first[1].Job, Options()));
  EXPECT_TRUE(U(first[2].Message).starts_with("Невозможно прочесть шаблон: "))
      << U(first[2].Message);
  // A failed outcome's File is the template that could not be read.
  EXPECT_EQ(first[2].File, dir / "templates" / "att_schedule.rtf");

  // For one employee, again: the very same documents are not written twice.
  const auto again = CompilePapers(s, papers, 0u, dir / "templates", dir / "out", Options());
  // For employee 0 alone there are three outcomes. Her list and the order match the files on disk
  // and are kept Unchanged, so the folder still holds the first run's three files.
  ASSERT_EQ(again.size(), 3u);
  EXPECT_EQ(again[0].Outcome, TKept::Unchanged);
  EXPECT_EQ(again[0].File, first[0].File);
  EXPECT_EQ(again[2].Outcome, TKept::Unchanged);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "out"), fs::directory_iterator()), 3);
}

// A season as the season window stores a person typed in its dialogs: the
// nominative, the position and the sex only.
TIdentFile Typed(const char* surname, const char* first, const char* patronymic,
                 const char* position, std::uint8_t sex) {
  // Only the nominative, position and sex are set. Accusative, short name, department and the rest
  // stay empty, so the papers must derive what they need.
  TIdentFile p;
  p.Nominative = {W(surname), W(first), W(patronymic)};
  p.Position = W(position);
  p.Sex = sex;
  return p;
}

TSeason TypedSeason() {
  TSeason s = SampleSeason();
  const TIdentFile members[] = {Typed("Петров", "Иван", "Ильич", "директор", 0),
                                Typed("Кузнецова", "Анна", "Петровна", "заместитель директора", 1),
                                Typed("Орлова", "Мария", "Сергеевна", "инспектор", 1),
                                Typed("Волков", "Олег", "Игоревич", "юрист", 0)};
  // Members are replaced by index, which keeps each member's role and attendance.
  for (std::size_t i = 0; i < s.Commission.size(); ++i) s.Commission[i].Person = members[i];
  // Her record gives sex 0, the value the men carry, and SexKnown is false. The phrase checks
  // below still require her feminine forms.
  s.Employees[0].Person = Typed("Смирнова", "Ольга", "Викторовна", "бухгалтер", 0);
  s.Employees[0].SexKnown = false;  // the patronymic tells
  s.Employees[0].Superior = Typed("Иванов", "Павел", "Андреевич", "главный бухгалтер", 0);
  s.Employees[1].Person = Typed("Соколов", "Дмитрий", "Олегович", "экономист", 0);
  s.Employees[1].Superior = Typed("Кузнецова", "Анна", "Петровна", "заместитель директора", 1);
  // The man has no recommendations and an unknown previous fulfilment, and his list must word both
  // rather than leave them blank.
  s.Employees[1].Recommendations.clear();
  s.Employees[1].PreviousFulfilled = TFulfilled::Unknown;
  return s;
}

// The text a reader sees, roughly: control words, groups' braces and the
// table's structure dropped, a paragraph or cell a line.
std::string Text(const std::string& rtf) {
  std::string visible = Visible(rtf);
  std::replace(visible.begin(), visible.end(), '\xA0', ' ');
  // The break pattern runs first, so \par, \cell, \row and \line, each with its optional trailing
  // blank, become line breaks before the general pattern could drop them.
  static const std::regex par(R"(\\(par|cell|row|line)\b ?)");
  // Any other control word, with an optional sign, a number and a trailing blank, is removed, and
  // so is every brace.
  static const std::regex control(R"(\\[a-z]+-?[0-9]* ?|[{}])");
  return std::regex_replace(std::regex_replace(visible, par, "\n"), control, "");
}

TEST(SeasonPapers, ASeasonTypedInTheNominativeGivesPapersWithoutAnEmptySlot) {
  const TSeason s = TypedSeason();
  const std::vector<TSeasonPaper> papers(std::begin(AllSeasonPapers), std::end(AllSeasonPapers));
  // The check before compiling finds nothing to fill.
  for (const TPaperIssue& issue : CheckSeasonPapers(s, papers, std::nullopt, ShippedTemplates()))
    if (issue.Text.find("ATT_PREVIOUS_HERE") == std::string::npos)
      ADD_FAILURE() << U(issue.Document) << ": " << U(issue.Text);
  for (TSeasonPaper paper : papers)
    for (const TPaperJob& job : PaperJobs(s, paper)) {
      const std::string rtf = Visible(CompilePaper(Shipped(paper), s, job, Options()));
      const std::string text = Text(rtf);
      SCOPED_TRACE(U(PaperJobName(s, job)));
      // Each fragment marks an empty value: punctuation after a blank or colon, empty guillemets,
      // a number sign at a line end, two blanks, or a dash before a comma.
      for (const char* empty : {": .", " .", " ,", ": ;", "«»", "№ \n", "  ", ": \n", "— ,"})
        EXPECT_EQ(text.find(W(empty)), std::string::npos) << "«" << empty << "»\n" << U(text);
      // A signature line always ends with its name.
      EXPECT_EQ(std::regex_search(rtf, std::regex(R"(_{12}\\tab *\\par)")), false) << U(text);
      // A paper about one person speaks of that person's sex.
      if (IsPerEmployee(paper)) {
        // (а) is the ending that fits either sex, so a paper about one person must not contain it.
        EXPECT_EQ(text.find(W("(а)")), std::string::npos) << U(text);
      }
    }
  // The forms made from the nominative, in both sexes.
  const std::string order = Text(CompilePaper(Shipped(TSeasonPaper::Order), s,
                                              PaperJobs(s, TSeasonPaper::Order)[0], Options()));
  // The chair's form after на is built from his nominative alone.
  EXPECT_NE(
      order.find(W("возложить на председателя аттестационной комиссии Петрова Ивана Ильича.")),
      std::string::npos)
      << U(order);
  const std::string list =
      Text(CompilePaper(Shipped(TSeasonPaper::AttestationList), s,
                        PaperJobs(s, TSeasonPaper::AttestationList)[0], Options()));
  // The woman's forms must follow from her patronymic and the male superior's from his nominative.
  for (const char* phrase :
       {"Решение аттестационной комиссии: Смирнова О.В. соответствует",
        "о Смирновой О.В.:", "С аттестационным листом ознакомлена:", "Волков О.И.",
        "составлен главным бухгалтером Ивановым Павлом Андреевичем."})
    EXPECT_NE(list.find(W(phrase)), std::string::npos) << phrase << "\n" << U(list);
  // Extract job 1 is the man's day; his decision sentence must end the line.
  const std::string extract =
      Text(CompilePaper(Shipped(TSeasonPaper::ProtocolExtract), s,
                        PaperJobs(s, TSeasonPaper::ProtocolExtract)[1], Options()));
  for (const char* phrase :
       {"Выписку получил:", "Соколов Д.О.", "Выписка выдана Соколову Д.О.",
        "РЕШИЛИ: Соколов Дмитрий Олегович соответствует занимаемой должности при условии "
        "успешного прохождения обучения (повышения квалификации).\n"})
    EXPECT_NE(extract.find(W(phrase)), std::string::npos) << phrase << "\n" << U(extract);
  // No recommendations, no previous ones known: worded, not left blank.
  const std::string manList =
      Text(CompilePaper(Shipped(TSeasonPaper::AttestationList), s,
                        PaperJobs(s, TSeasonPaper::AttestationList)[1], Options()));
  // Both of the man's empty fields come out worded.
  for (const char* phrase :
       {"Выполнение рекомендаций предыдущей аттестации: сведений нет.", "о Соколове Д.О.: нет."})
    EXPECT_NE(manList.find(W(phrase)), std::string::npos) << phrase << "\n" << U(manList);
}

// The word processor reads the papers as the clerk will see them.
TEST(SeasonPapers, LibreOfficeReadsEveryPaperBack) {
  // command -v fails when soffice is not found, and the test is then skipped.
  if (std::system("command -v soffice >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "the word processor (soffice) is not installed";
  test::TTempDir dir;
  fs::create_directory(dir / "out");
  TSeason s = MixedSeason();
  // The member absent on the man's day, who had the votes of the three present.
  SetSat(s.Commission[3], {2027, 3, 16}, false);
  s.Employees[1].Vote = {2, 1, 0};
  const std::vector<TSeasonPaper> papers(std::begin(AllSeasonPapers), std::end(AllSeasonPapers));
  std::string files;
  for (const TPaperOutcome& o :
       CompilePapers(s, papers, std::nullopt, ShippedTemplates(), dir / "out", Options())) {
    // Every paper must be written fresh into the empty folder, and each file is quoted into one
    // command line.
    ASSERT_EQ(o.Outcome, TKept::Written) << o.File;
    files += " '" + o.File.string() + "'";
  }
  // A profile folder inside the temporary folder is used, and every RTF is converted in one run to
  // plain text under dir/text.
  const std::string command = "soffice -env:UserInstallation=file://" + (dir / "profile").string() +
                              " --headless --convert-to txt:Text --outdir '" +
                              (dir / "text").string() + "'" + files + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::string all;
  for (const auto& entry : fs::directory_iterator(dir / "text"))
    all += test::ReadBytes(entry.path()) + "\n";
  // A signature's name holds its initials by a non-breaking space; the rest reads it as a blank.
  EXPECT_NE(all.find("Кузнецова\u00a0А.П."), std::string::npos);
  // In UTF-8 the non-breaking space is two bytes, so both are replaced by one blank and the search
  // starts again.
  for (std::size_t at; (at = all.find("\u00a0")) != std::string::npos;) all.replace(at, 2, " ");
  // Each paper's title, a name in each case and the endings of both sexes.
  for (const char* line :
       {"ПРИКАЗ", "ГРАФИК", "АТТЕСТАЦИОННЫЙ ЛИСТ", "ПРОТОКОЛ № 1", "ПРОТОКОЛ № 2", "ВЫПИСКА",
        "ЛИСТ ОЗНАКОМЛЕНИЯ", "Об итогах аттестации",
        "возложить на председателя аттестационной комиссии Петрова Ивана Ильича.",
        "аттестуемой Смирновой Ольги Викторовны, бухгалтера, составленный главным бухгалтером "
        "Ивановым Павлом Андреевичем.",
        "ДОКЛАДЫВАЛА: Кузнецова А.П., заместитель директора.", "Выписка выдана Соколову Д.О. для",
        "С аттестационным листом ознакомлена:", "С аттестационным листом ознакомлен:",
        "ознакомлена 17.03.2027",
        // Who sat and the quorum, in the protocols and the extracts.
        "Присутствовали 4 из 4 членов комиссии, кворум имеется.",
        "Присутствовали 3 из 4 членов комиссии, кворум имеется.",
        "председатель комиссии — Петров И.И., директор;",
        // The extract's whole commission, the deputy chair included.
        "заместитель председателя комиссии — Кузнецова А.П., заместитель директора;",
        "член комиссии — Волков О.И., юрист.",
        // The order's periods, the results order's own number and date and the order it cites.
        "не менее чем за две недели до начала аттестации", "№ 23-к", "от 22.03.2027",
        "в соответствии с приказом о проведении аттестации от 01.02.2027 № 17-к,"})
    EXPECT_NE(all.find(line), std::string::npos) << line;
  // (The lists' «ознакомлен(а)» columns speak of many people.)
  for (const char* line : {": .", " .", "Рекомендации комиссии: нет"})
    EXPECT_EQ(all.find(line), std::string::npos)
        << line << ": " << all.substr(std::min(all.size(), all.find(line) - 60), 120);
  // No placeholder name survives into any paper's text.
  EXPECT_EQ(all.find("_HERE"), std::string::npos);
  // The folder must hold ten text files, one per compiled document of this two-employee, two-day
  // season.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "text"), fs::directory_iterator()), 10);
}

}  // namespace
}  // namespace kadrotch
