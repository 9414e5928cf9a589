// The papers of an attestation season, each compiled from an RTF template in
// the templates folder the way the review is: the placeholders of the review
// (the person's name and position in every case, SEX_HERE[..|..], A_HERE ...)
// and the ATT_*_HERE ones of the season are replaced, and a repeated block
// stands once per item of its list.
//
// A repeated block: the text from REPEAT_<LIST>_HERE to END_<LIST>_HERE
// stands once per item, the markers themselves are dropped. A marker inside a
// table row takes in the whole row, so a block of rows is written by putting
// the opening marker in the first row's first cell and the closing one in the
// last row. Blocks do not nest. Lists:
//   EMPLOYEES  the employees of the paper (all, or those of the commission
//              day for a protocol): inside, the review's person
//              placeholders speak of the employee and BOSS... of the
//              employee's superior;
//   COMMISSION every member of the commission, the chair first: inside, the
//              person placeholders speak of the member;
//   MEMBERS    the ordinary members only (for their signatures);
//   PRESENT    the members present on the paper's day (the whole commission
//              while no one is marked present), the chair first.
// ATT_NO_HERE is the item's number (1, 2 ...) inside a block, ATT_SEP_HERE
// «;» after every item but the last and «.» after that, and
// ATT_KEEPN_LAST_HERE makes the last item's paragraph keep with the next
// (the signatures after the last vote); elsewhere it is dropped.
// Every form of a name or position a paper needs and the season does not
// store is made from the nominative as the person dialog proposes it, with
// the clerk's corrections (WithProposedForms). Outside the
// blocks of a paper about one employee the person placeholders speak of that
// employee; outside the blocks of the other papers of the chair of the
// commission.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "report/DocumentArchive.h"
#include "russian/Corrections.h"
#include "season/Season.h"
#include "season/SeasonCheck.h"
#include "shell/FileUtil.h"

namespace kadrotch {

enum class TSeasonPaper : std::uint8_t {
  Order,  // «Приказ о проведении аттестации», with the schedule and the commission
  Schedule,         // «График аттестации»
  AttestationList,  // «Аттестационный лист», per employee
  Protocol,  // «Протокол заседания аттестационной комиссии», per commission day
  ProtocolExtract,    // «Выписка из протокола», per employee
  ResultsOrder,       // «Приказ по итогам аттестации»
  AcquaintanceSheet,  // «Лист ознакомления»
};
inline constexpr TSeasonPaper AllSeasonPapers[] = {TSeasonPaper::Order,
                                                   TSeasonPaper::Schedule,
                                                   TSeasonPaper::AttestationList,
                                                   TSeasonPaper::Protocol,
                                                   TSeasonPaper::ProtocolExtract,
                                                   TSeasonPaper::ResultsOrder,
                                                   TSeasonPaper::AcquaintanceSheet};

// What one document of a paper is about.
enum class TPaperScope : std::uint8_t {
  Season,         // one for the whole season
  CommissionDay,  // one per date of the schedule
  Employee,       // one per employee
};
TPaperScope ScopeOf(TSeasonPaper paper);
inline bool IsPerEmployee(TSeasonPaper paper) { return ScopeOf(paper) == TPaperScope::Employee; }

// The template's file name without ".rtf" in the templates folder
// ("att_order", "att_list" ...).
std::string_view PaperTemplateName(TSeasonPaper paper);
// The paper's title as the archive names it, Windows-1251.
std::string PaperTitle(TSeasonPaper paper);
// The name of the paper on the command line ("order", "schedule", "list",
// "protocol", "extract", "results", "acquaintance"), and back.
std::string_view PaperKey(TSeasonPaper paper);
std::optional<TSeasonPaper> PaperOfKey(std::string_view key);
// The help topic of the paper and its template's placeholders.
int PaperHelpContext(TSeasonPaper paper);

inline constexpr std::string_view RepeatPrefix = "REPEAT_";
inline constexpr std::string_view RepeatEndPrefix = "END_";
inline constexpr std::string_view NumberPlaceholder = "ATT_NO_HERE";

// Every placeholder and block marker the template uses (names ending in
// "_HERE", and SEX_HERE / BOSSSEX_HERE for the sex markers), each once, in
// the order of first use. CheckPaper takes this list.
std::vector<std::string> TemplatePlaceholders(std::string_view templateBytes);

// One document of a paper: the employees it covers (indices into
// season.Employees, in the season's order) and, for a protocol, its day.
struct TPaperJob {
  TSeasonPaper Paper = TSeasonPaper::Order;
  std::vector<std::size_t> Employees;
  std::optional<TDate> Day;
  int Number = 0;  // the protocol's number: its day's place among the season's days, from 1
};

// The documents of a paper: for all employees, or for one (its own paper, its
// day's protocol, and the season-wide paper whole).
std::vector<TPaperJob> PaperJobs(const TSeason& season, TSeasonPaper paper,
                                 std::optional<std::size_t> only = std::nullopt);

// What a season gives, the same in the window and in kadrotch-compile: the
// documents of the papers chosen (for all employees or one) and the
// employees' assessment files, whose reviews go with them, each once,
// resolved against the season file (ResolveAssessmentPath).
struct TSeasonPack {
  std::vector<TPaperJob> Jobs;
  std::vector<std::filesystem::path> Assessments;
};
TSeasonPack SeasonPack(const TSeason& season, const std::filesystem::path& seasonFile,
                       std::span<const TSeasonPaper> papers,
                       std::optional<std::size_t> only = std::nullopt);

struct TPaperOptions {
  TDate Today;
  std::string AuthorLine;  // Windows-1251
  TCorrections Corrections{};
};

// The person with every stored form that is empty made from the nominative
// as the person dialog proposes it (accusative name and position, short
// names), the clerk's corrections applied; a stored form wins. The other
// cases the review's placeholders make from the nominative themselves.
TIdentFile WithProposedForms(const TIdentFile& person, const TCorrections& corrections);
// Every person of the season so; an employee whose sex is not known takes
// the one the patronymic tells.
TSeason WithProposedForms(const TSeason& season, const TCorrections& corrections);

// The document: the template filled for the job. Reads and writes nothing.
std::string CompilePaper(std::string_view templateBytes, const TSeason& season,
                         const TPaperJob& job, const TPaperOptions& options);

// The archive's file name of the job's document without extension: the
// employee's short name, or for the season's papers the department, then the
// title and the date (a protocol's day, otherwise options' Today).
std::string PaperStem(const TSeason& season, const TPaperJob& job, const TDate& today,
                      std::size_t nameMax);

// The problems of the job's document found before it is compiled: those of
// CheckPaper for each employee it covers, each text once.
std::vector<TPaperProblem> CheckPaperJob(const TSeason& season, const TPaperJob& job,
                                         std::span<const std::string> placeholders);

struct TPaperOutcome {
  TPaperJob Job;
  TKept Outcome = TKept::Failed;
  std::filesystem::path File;           // the document, or for Failed the file that failed
  std::string Message;                  // for Failed: why, Windows-1251
  std::vector<TPaperProblem> Problems;  // compiled anyway
};

// Compiles the papers chosen (for all employees or one, the documents of
// SeasonPack) into the folder,
// which must exist, by the rules of TDocumentFolder: a template read once, a
// paper that fails is told and the rest go on.
std::vector<TPaperOutcome> CompilePapers(const TSeason& season,
                                         std::span<const TSeasonPaper> papers,
                                         std::optional<std::size_t> only,
                                         const std::filesystem::path& templatesDir,
                                         const std::filesystem::path& outputDir,
                                         const TPaperOptions& options, TFileBatch* batch = nullptr);

}  // namespace kadrotch
