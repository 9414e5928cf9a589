// The season window's side of the papers: every problem of the papers about
// to be compiled (for all employees or one) found at once, each named after
// its document, so the clerk sees them in one list before deciding; and the
// summary after compiling.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "season/SeasonPapers.h"

namespace kadrotch {

// «Аттестационный лист (Смирнова О.В.)», «Протокол ... (15.03.2027)», «График аттестации».
std::string PaperJobName(const TSeason& season, const TPaperJob& job);

struct TPaperIssue {
  std::string Document;  // PaperJobName, Windows-1251
  std::string Text;      // what is wrong and what to fix
  bool operator==(const TPaperIssue&) const = default;
};

// The problems of each document the papers give, in the papers' order; a
// template that cannot be read is one problem of each of its documents.
// Given today, then every rule of the attestation broken by the employees
// the papers are for (SeasonRuleBreaches), under RulesDocumentName.
std::vector<TPaperIssue> CheckSeasonPapers(const TSeason& season,
                                           std::span<const TSeasonPaper> papers,
                                           std::optional<std::size_t> only,
                                           const std::filesystem::path& templatesDir,
                                           std::optional<TDate> today = std::nullopt);
std::string RulesDocumentName();

// What was compiled, for the message after it: how many written, how many
// were in the folder already, and each failure with its reason; and the
// reviews of the employees' assessment files, which kadrotch-compile makes
// with the papers and the window leaves to the batch command.
std::string PapersSummary(const TSeason& season, const std::vector<TPaperOutcome>& outcomes);

}  // namespace kadrotch
