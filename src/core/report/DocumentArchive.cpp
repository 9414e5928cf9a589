#include "report/DocumentArchive.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "report/Editor.h"
#include "russian/Cp1251.h"

namespace kadrotch {

namespace {

std::string SafeForFileName(std::string text) {
  static constexpr std::string_view refused = "/\\:*?\"<>|";
  for (char& c : text) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F || refused.find(c) != std::string_view::npos) c = '_';
  }
  // A leading dot would hide the file, and a name of dots alone would be a
  // folder of its own.
  for (char& c : text) {
    if (c != '.') break;
    c = '_';
  }
  return text;
}

// ".rtf" or ".pdf".
constexpr std::size_t kExtensionRoom = 4;

std::string IsoDate(TDate date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.Year, date.Month, date.Day);
  return text;
}

std::uint64_t Mixed(std::uint64_t lane, std::uint64_t word) {
  lane = (lane ^ word) * 0x9E3779B97F4A7C15ull;
  return lane ^ (lane >> 29);
}

std::uint64_t Word(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// Tells documents of one size apart without reading them back. Equal hashes
// are still compared byte for byte, so it need only be quick and spread well:
// four independent lanes of eight bytes, about three times std::hash's speed.
std::size_t BytesHash(std::string_view bytes) {
  std::uint64_t a = 1, b = 2, c = 3, d = 4;
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  for (; left >= 32; p += 32, left -= 32) {
    a = Mixed(a, Word(p));
    b = Mixed(b, Word(p + 8));
    c = Mixed(c, Word(p + 16));
    d = Mixed(d, Word(p + 24));
  }
  std::uint64_t tail[4] = {};
  if (left > 0) std::memcpy(tail, p, left);
  a = Mixed(a, tail[0]);
  b = Mixed(b, tail[1]);
  c = Mixed(c, tail[2]);
  d = Mixed(d, tail[3]);
  std::uint64_t h = bytes.size();
  for (const std::uint64_t lane : {a, b, c, d}) h = Mixed(h, lane);
  return std::size_t(h);
}

}  // namespace

std::string DocumentTitle(TDocumentKind kind, bool marks) {
  if (kind == TDocumentKind::Review) return std::string("Отзыв"_cp);
  return std::string(marks ? "Оценочный лист"_cp : "Бланк оценочного листа"_cp);
}

std::string ArchiveWho(const TIdentFile& worker) {
  std::string who = worker.ShortName;
  if (who.find_first_not_of(' ') == std::string::npos) {
    who.clear();
    for (const std::string* part :
         {&worker.Nominative.Surname, &worker.Nominative.FirstName, &worker.Nominative.Patronymic})
      if (!part->empty()) who += (who.empty() ? "" : " ") + *part;
  }
  if (who.empty()) who = std::string("Без имени"_cp);
  return who;
}

std::string ArchiveStem(const std::string& who, const std::string& title, TDate date,
                        std::size_t nameMax) {
  const std::string dash(" \x97 ");  // an em dash in Windows-1251
  const std::string safeWho = SafeForFileName(who);
  const std::string rest = SafeForFileName(dash + title + dash + IsoDate(date));
  // Measured as the name is stored on disk.
  return Utf8ToCp1251(FittedName(Cp1251ToUtf8(safeWho), Cp1251ToUtf8(rest),
                                 kNameNumberRoom + kExtensionRoom, nameMax));
}

std::string ArchiveStem(const TIdentFile& worker, TDocumentKind kind, bool marks, TDate date,
                        std::size_t nameMax) {
  return ArchiveStem(ArchiveWho(worker), DocumentTitle(kind, marks), date, nameMax);
}

TDocumentFolder::TDocumentFolder(std::filesystem::path folder)
    : folder_(std::move(folder)), nameMax_(NameMaxOf(folder_)) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.size() < 4) continue;
    const std::string ext = name.substr(name.size() - 4);
    if (ext != ".rtf" && ext != ".pdf") continue;
    name.resize(name.size() - 4);
    // "stem (n)" with n from 2 on, as NumberedName makes them.
    int number = 1;
    const std::size_t open = name.rfind(" (");
    if (open != std::string::npos && name.back() == ')' && name.size() - open > 3 &&
        name.size() - open <= kNameNumberRoom && name[open + 2] != '0' &&
        name.find_first_not_of("0123456789", open + 2) == name.size() - 1) {
      number = std::stoi(name.substr(open + 2));
      if (number > 1)
        name.resize(open);
      else
        number = 1;
    }
    TTaken& taken = taken_[name][number];
    taken.Rtf = taken.Rtf || ext == ".rtf";
  }
}

bool TDocumentFolder::Holds(const std::filesystem::path& file, TTaken& name, std::string_view bytes,
                            std::optional<std::size_t>& hash) {
  if (!name.Size) {
    std::error_code ec;
    name.Size = std::filesystem::file_size(file, ec);
    if (ec) name.Size = std::uintmax_t(-1);
  }
  if (*name.Size != bytes.size()) return false;
  if (!name.Hash) {
    std::string old;
    if (!ReadFileBytes(file, old, bytes.size())) return false;
    name.Hash = BytesHash(old);
    if (old.size() != bytes.size()) name.Size = old.size();
    return old == bytes;
  }
  if (!hash) hash = BytesHash(bytes);
  // The same hash: then the bytes are compared on disk.
  return *name.Hash == *hash && FileHasBytes(file, bytes);
}

TKeptDocument TDocumentFolder::Keep(const std::string& stem, std::string_view bytes,
                                    TFileBatch* batch) {
  const std::string onDisk = Cp1251ToUtf8(stem);
  std::map<int, TTaken>& taken = taken_[onDisk];
  auto file = [&](int number) { return folder_ / NumberedName(onDisk, number, ".rtf"); };
  // Made on the first comparison with a file of the same size, else on writing.
  std::optional<std::size_t> hash;
  for (auto& [number, name] : taken) {
    // Known to differ in size: not even its name is made.
    if (!name.Rtf || (name.Size && *name.Size != bytes.size())) continue;
    std::filesystem::path held = file(number);
    if (Holds(held, name, bytes, hash)) return {TKept::Unchanged, std::move(held)};
  }
  for (int number = taken.empty() ? 1 : taken.rbegin()->first + 1;; ++number) {
    std::filesystem::path target = file(number);
    TTaken& name = taken[number];
    name.Rtf = true;
    switch (WriteNewFile(target, bytes, batch)) {
      case TNewFile::Written:
        name.Size = bytes.size();
        // Made while the bytes are at hand: a later document of the same name
        // and size compares with it without reading it back.
        if (!hash) hash = BytesHash(bytes);
        name.Hash = hash;
        return {TKept::Written, std::move(target)};
      case TNewFile::NameTaken:
        // Written since the folder was read: by another run, perhaps the same document.
        if (Holds(target, name, bytes, hash)) return {TKept::Unchanged, std::move(target)};
        break;
      case TNewFile::Failed:
        taken.erase(number);
        return {TKept::Failed, std::move(target)};
    }
  }
}

}  // namespace kadrotch
