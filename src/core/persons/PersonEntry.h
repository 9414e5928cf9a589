// The rules of the person entry dialog that need no window: which field
// proposes which, the proposed accusative forms and surname with initials,
// the completeness check, and the record built from the twelve texts.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "persons/PersonFile.h"
#include "russian/Corrections.h"
#include "shell/Records.h"

namespace kadrotch {

// The twelve texts of the dialog in file order (TPersonText).
using TPersonTexts = std::array<std::string, PersonTextCount>;

// The seven name fields, capitalised when the user leaves them.
bool IsNameField(TPersonText field);

// The accusative field that typing in a nominative field (surname, first
// name, patronymic, position) fills in; nothing for every other field.
std::optional<TPersonText> AccusativePartner(TPersonText field);

// Whether typing may rewrite accusative fields after the user entered field:
// not when it is a nominative field whose partner already holds text, so that
// a form made by hand is never overwritten.
bool AutoFillOnEnter(TPersonText field, std::string_view partnerText);

// Status line after entering a field.
std::string EnterStatusText(TPersonText field, bool autoFill);

// The accusative proposed for a name field (surname, first name or
// patronymic), capitalised, for sex item 0 (a man) or 1 (a woman); nothing
// when no sex is chosen or the field is no nominative name field.
std::optional<std::string> ProposedAccusativeName(TPersonText field, std::string_view nominative,
                                                  int sex);

// The accusative proposed for a position, as typed apart from the endings.
std::string ProposedPositionAccusative(std::string_view position);

// The fields whose forms the dialog shows in every case, and those cases.
inline constexpr TPersonText DeclinedFields[] = {ptSurname, ptFirstName, ptPatronymic, ptPosition};
inline constexpr TCase TableCases[] = {TCase::Genitive, TCase::Dative, TCase::Accusative,
                                       TCase::Instrumental, TCase::Prepositional};
using TCaseForms = std::array<std::string, 6>;  // indexed by TCase

// The forms proposed for a declined field with the corrections applied: a
// name's capitalised for sex item 0 or 1 (nothing for no sex), a position's
// as typed apart from the endings. Without corrections the accusative is the
// one proposed above.
std::optional<TCaseForms> ProposedForms(TPersonText field, std::string_view nominative, int sex,
                                        const TCorrections& corrections);

// The forms shown after the proposal changed from previous to next: a form
// that is empty or still the previous proposal takes the next one, one typed
// by hand stays.
TCaseForms FollowedForms(const TCaseForms& shown, const TCaseForms& previous,
                         const TCaseForms& next);

// Remembers every shown form of the table's cases that differs from what
// would be proposed as the clerk's correction of the nominative for that sex
// (a position's for either); a form put back to the rules' one forgets the
// correction. False when nothing changed.
bool RememberHandForms(TCorrections& corrections, TPersonText field, std::string_view nominative,
                       int sex, const TCaseForms& shown);

// Which accusative fields still hold the dialog's own proposal. Such a field
// follows every change of its nominative field and of the sex; a field the
// user typed into keeps its text, until the user empties it.
class TAccusativeProposals {
 public:
  struct TChange {
    TPersonText Field;
    std::string Text;
  };
  // The texts as shown: an accusative field counts as a proposal when it is
  // empty or equal to what would be proposed for its nominative.
  void Reset(const TPersonTexts& texts, int sex, const TCorrections& corrections = {});
  // After a nominative field or the sex changed: the accusative fields to
  // rewrite and their new texts.
  std::vector<TChange> Update(const TPersonTexts& texts, int sex,
                              const TCorrections& corrections = {});
  // Whether the field, holding that text, may still be rewritten.
  bool Follows(TPersonText accusative, std::string_view text) const;

 private:
  std::array<std::string, PersonTextCount> proposed_;
};

// «Иванов И.П.»: the surname capitalised, a blank, the two initials.
std::string ReportNameFor(std::string_view surname, std::string_view firstName,
                          std::string_view patronymic);

// The first text, in file order, that is empty as typed. A text of blanks
// counts as filled: it is how a user states that a person has no such data,
// and it is stored empty.
std::optional<TPersonText> FirstEmptyText(const TPersonTexts& texts);

// The record the dialog confirms: every text without trailing blanks and the
// short name built from the nominative name.
TIdentFile IdentFromEntry(const TPersonFileData& entry);

// What the dialog shows for a record.
TPersonFileData EntryFromIdent(const TIdentFile& ident);

// The file name proposed when saving: the surname without trailing blanks,
// and without characters that would make it a path or an invalid name.
std::string ProposedPersonFileName(std::string_view surname);

// The sex a patronymic's ending tells: 0 a man (-ович, -евич, -ич, оглы, улы),
// 1 a woman (-овна, -евна, -ична, -инична, кызы, гызы); nothing for any other
// ending. Letter case
// and trailing blanks do not matter.
std::optional<int> SexOfPatronymic(std::string_view patronymic);

// The patronymic speaks of the other sex than the one chosen (0 or 1).
bool PatronymicContradictsSex(std::string_view patronymic, int sex);

}  // namespace kadrotch
