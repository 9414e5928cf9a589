/*
 * Holds the person entry dialog's rules, with no window involved. It covers field roles,
 * accusative and case-form proposals made through the inflection helpers, remembering hand-made
 * forms as corrections, and the mapping between the dialog's twelve texts and a TIdentFile. It
 * also proposes a file name and reads the sex from a patronymic's ending. TAccusativeProposals
 * stores the last proposal for each accusative field, so that Update rewrites only fields that are
 * empty or still show that proposal. Reset is meant to run on the loaded texts before Update.
 */
#include "persons/PersonEntry.h"

#include "russian/CyrillicText.h"
#include "russian/Inflection.h"

namespace kadrotch {

namespace {
constexpr std::string_view kEditing = "Редактирование"_cp;
constexpr std::string_view kEditingAutoFill = "Редактирование -> Автозаполнение"_cp;
}  // namespace

// Position and the other non-name fields return false.
bool IsNameField(TPersonText field) {
  switch (field) {
    case ptSurname:
    case ptFirstName:
    case ptPatronymic:
    case ptSurnameAcc:
    case ptFirstNameAcc:
    case ptPatronymicAcc:
    case ptReportName:
      return true;
    default:
      return false;
  }
}

std::optional<TPersonText> AccusativePartner(TPersonText field) {
  switch (field) {
    case ptSurname:
      return ptSurnameAcc;
    case ptFirstName:
      return ptFirstNameAcc;
    case ptPatronymic:
      return ptPatronymicAcc;
    case ptPosition:
      return ptPositionAccusative;
    default:
      return std::nullopt;
  }
}

bool AutoFillOnEnter(TPersonText field, std::string_view partnerText) {
  // False only for a field that has a partner whose text is non-empty. A field with no partner
  // always allows auto-fill.
  return !(AccusativePartner(field) && !partnerText.empty());
}

std::string EnterStatusText(TPersonText field, bool autoFill) {
  // The auto-fill wording appears only for the four fields that have a partner, and only when
  // auto-fill is on.
  return std::string(AccusativePartner(field) && autoFill ? kEditingAutoFill : kEditing);
}

namespace {

std::optional<TNamePart> NamePartOf(TPersonText field) {
  switch (field) {
    case ptSurname:
      return TNamePart::Surname;
    case ptFirstName:
      return TNamePart::FirstName;
    case ptPatronymic:
      return TNamePart::Patronymic;
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<std::string> ProposedAccusativeName(TPersonText field, std::string_view nominative,
                                                  int sex) {
  const auto part = NamePartOf(field);
  // Sex outside 0 and 1 means none is chosen. Sex 1 is passed on as the feminine flag.
  if ((sex != 0 && sex != 1) || !part) return std::nullopt;
  return CapitalizeWords(AccusativeName(nominative, *part, sex == 1));
}

namespace {

// Each of these four has a partner, so the dereferences of AccusativePartner below hold.
constexpr TPersonText kProposingFields[] = {ptSurname, ptFirstName, ptPatronymic, ptPosition};

// What the dialog proposes for the accusative partner of a nominative field.
std::optional<std::string> Proposal(TPersonText nominative, const TPersonTexts& texts, int sex,
                                    const TCorrections& corrections) {
  // Without corrections the same functions are used as elsewhere, so the result matches
  // ProposedAccusativeName and ProposedPositionAccusative. With corrections it is the accusative
  // from ProposedForms.
  if (corrections.Empty()) {
    if (nominative == ptPosition) return ProposedPositionAccusative(texts[ptPosition]);
    return ProposedAccusativeName(nominative, texts[nominative], sex);
  }
  const auto forms = ProposedForms(nominative, texts[nominative], sex, corrections);
  if (!forms) return std::nullopt;
  return (*forms)[static_cast<std::size_t>(TCase::Accusative)];
}

}  // namespace

void TAccusativeProposals::Reset(const TPersonTexts& texts, int sex,
                                 const TCorrections& corrections) {
  for (TPersonText field : kProposingFields) {
    const TPersonText partner = *AccusativePartner(field);
    const auto proposal = Proposal(field, texts, sex, corrections);
    // Only a partner showing exactly the proposal records it. Otherwise an empty string is stored,
    // and Follows then depends on the field being empty.
    proposed_[partner] = proposal && *proposal == texts[partner] ? *proposal : std::string();
  }
}

std::vector<TAccusativeProposals::TChange> TAccusativeProposals::Update(
    const TPersonTexts& texts, int sex, const TCorrections& corrections) {
  std::vector<TChange> changes;
  for (TPersonText field : kProposingFields) {
    const TPersonText partner = *AccusativePartner(field);
    // A field typed by hand is left alone.
    if (!Follows(partner, texts[partner])) continue;
    const auto proposal = Proposal(field, texts, sex, corrections);
    // With no proposal, as when no sex is chosen, both the field and its stored proposal stay as
    // they are.
    if (!proposal) continue;
    proposed_[partner] = *proposal;
    // The stored proposal is refreshed even when the field already shows it; only real differences
    // are reported.
    if (*proposal != texts[partner]) changes.push_back({partner, *proposal});
  }
  return changes;
}

bool TAccusativeProposals::Follows(TPersonText accusative, std::string_view text) const {
  return text.empty() || text == proposed_[accusative];
}

std::string ProposedPositionAccusative(std::string_view position) {
  return RusStrip(AccusativePosition(position));
}

std::optional<TCaseForms> ProposedForms(TPersonText field, std::string_view nominative, int sex,
                                        const TCorrections& corrections) {
  TCaseForms forms;
  if (field == ptPosition) {
    forms = CorrectedPositionForms(nominative, corrections);
    // Position forms lose their trailing blanks; names are capitalised instead.
    for (std::string& form : forms) form = RusStrip(form);
    return forms;
  }
  const auto part = NamePartOf(field);
  // A position needs no sex, but a name needs 0 or 1.
  if (!part || (sex != 0 && sex != 1)) return std::nullopt;
  forms = CorrectedNameForms(nominative, *part, sex == 1, corrections);
  for (std::string& form : forms) form = CapitalizeWords(form);
  return forms;
}

TCaseForms FollowedForms(const TCaseForms& shown, const TCaseForms& previous,
                         const TCaseForms& next) {
  TCaseForms forms = shown;
  for (std::size_t c = 0; c < forms.size(); ++c)
    if (forms[c].empty() || forms[c] == previous[c]) forms[c] = next[c];
  return forms;
}

bool RememberHandForms(TCorrections& corrections, TPersonText field, std::string_view nominative,
                       int sex, const TCaseForms& shown) {
  const std::string stripped = RusStrip(nominative);
  // The proposal with the current corrections shows what the clerk changed. The rules' proposal
  // without corrections is passed to Set with each form.
  const auto proposed = ProposedForms(field, stripped, sex, corrections);
  const auto rules = ProposedForms(field, stripped, sex, TCorrections());
  // An empty nominative, or fields for which no forms can be proposed, leave the corrections
  // untouched.
  if (!proposed || !rules || stripped.empty()) return false;
  // Position corrections are shared by both sexes; name corrections are kept apart by sex.
  const TCorrectionOwner owner = field == ptPosition ? TCorrectionOwner::Position
                                 : sex == 1          ? TCorrectionOwner::Woman
                                                     : TCorrectionOwner::Man;
  bool changed = false;
  // Only the five table cases are stored; the nominative never is.
  for (TCase c : TableCases) {
    const auto i = static_cast<std::size_t>(c);
    const std::string form = RusStrip(shown[i]);
    // An emptied form or one still equal to the proposal is skipped, so emptying a form does not
    // remove a correction.
    if (form.empty() || form == (*proposed)[i]) continue;
    corrections.Set(stripped, owner, c, form, (*rules)[i]);
    changed = true;
  }
  return changed;
}

std::string ReportNameFor(std::string_view surname, std::string_view firstName,
                          std::string_view patronymic) {
  // The first name and patronymic go through NameInitial; only the surname is capitalised.
  return CapitalizeWords(surname) + " " + NameInitial(firstName) + NameInitial(patronymic);
}

std::optional<TPersonText> FirstEmptyText(const TPersonTexts& texts) {
  // A text of blanks is not empty here.
  for (int i = 0; i < PersonTextCount; ++i)
    if (texts[size_t(i)].empty()) return TPersonText(i);
  return std::nullopt;
}

TIdentFile IdentFromEntry(const TPersonFileData& entry) {
  // Each text is stored without trailing blanks.
  auto text = [&entry](TPersonText field) { return RusStrip(entry.Texts[field]); };
  TIdentFile ident;
  ident.Nominative = {text(ptSurname), text(ptFirstName), text(ptPatronymic)};
  // Unlike ReportNameFor, the surname keeps its letter case as typed.
  ident.ShortName = ident.Nominative.Surname + " " + NameInitial(ident.Nominative.FirstName) +
                    NameInitial(ident.Nominative.Patronymic);
  ident.Accusative = {text(ptSurnameAcc), text(ptFirstNameAcc), text(ptPatronymicAcc)};
  ident.ReportName = text(ptReportName);
  ident.PersonnelNumber = text(ptPersonnelNumber);
  ident.DepartmentCode = text(ptDepartmentCode);
  ident.Position = text(ptPosition);
  ident.PositionAccusative = text(ptPositionAccusative);
  ident.DepartmentName = text(ptDepartmentName);
  ident.JobGroup = entry.JobGroup;
  ident.Sex = static_cast<std::uint8_t>(entry.Sex);
  return ident;
}

// ShortName is not carried over; IdentFromEntry rebuilds it.
TPersonFileData EntryFromIdent(const TIdentFile& ident) {
  TPersonFileData entry;
  entry.JobGroup = ident.JobGroup;
  entry.Sex = ident.Sex;
  auto& t = entry.Texts;
  t[ptSurname] = ident.Nominative.Surname;
  t[ptFirstName] = ident.Nominative.FirstName;
  t[ptPatronymic] = ident.Nominative.Patronymic;
  t[ptSurnameAcc] = ident.Accusative.Surname;
  t[ptFirstNameAcc] = ident.Accusative.FirstName;
  t[ptPatronymicAcc] = ident.Accusative.Patronymic;
  t[ptDepartmentCode] = ident.DepartmentCode;
  t[ptPersonnelNumber] = ident.PersonnelNumber;
  t[ptReportName] = ident.ReportName;
  t[ptPosition] = ident.Position;
  t[ptDepartmentName] = ident.DepartmentName;
  t[ptPositionAccusative] = ident.PositionAccusative;
  return entry;
}

std::string ProposedPersonFileName(std::string_view surname) {
  std::string name;
  for (char c : RusStrip(surname)) {
    const auto u = static_cast<unsigned char>(c);
    // Drops control characters and the characters Windows forbids in file names.
    if (u < 0x20 || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' ||
        c == '<' || c == '>' || c == '|')
      continue;
    name += c;
  }
  // "." and ".." name folders, not files.
  if (name.find_first_not_of('.') == std::string::npos) name.clear();
  return name;
}

std::optional<int> SexOfPatronymic(std::string_view patronymic) {
  std::string upper = RusStrip(patronymic);
  // Upper-casing every character lets the ending checks ignore letter case.
  for (char& c : upper) c = RusUpCase(c);
  // -ИЧНА and -ИНИЧНА end in -НА, -ИЧ is checked after the women's endings.
  for (std::string_view ending : {"ОВНА"_cp, "ЕВНА"_cp, "ИЧНА"_cp})
    if (upper.ends_with(ending)) return 1;
  if (upper.ends_with("ИЧ"_cp)) return 0;
  // Turkic patronymics: the father's name, then «оглы», «улы» (son) or
  // «кызы», «гызы» (daughter), as one word or two; the bare word tells nothing.
  const auto turkic = [&upper](std::string_view word) {
    return upper.size() > word.size() && upper.ends_with(word);
  };
  for (std::string_view son : {"ОГЛЫ"_cp, "УЛЫ"_cp})
    if (turkic(son)) return 0;
  for (std::string_view daughter : {"КЫЗЫ"_cp, "ГЫЗЫ"_cp})
    if (turkic(daughter)) return 1;
  return std::nullopt;
}

bool PatronymicContradictsSex(std::string_view patronymic, int sex) {
  const std::optional<int> told = SexOfPatronymic(patronymic);
  // False when the ending tells nothing or no sex is chosen.
  return told && (sex == 0 || sex == 1) && *told != sex;
}

}  // namespace kadrotch
