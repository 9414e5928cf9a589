// What a core operation has to tell the user: a warning, an error, or a
// question to put before the operation goes on, with the system's own text and
// its help topic. The core returns notices; whoever has a window shows them, a
// command-line tool prints them.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kadrotch {

enum class TBoxKind { Warning, Error, Question, SaveQuestion };

struct TNotice {
  TBoxKind Kind = TBoxKind::Error;
  std::string Text;  // Windows-1251
  int HelpContext = 0;

  bool operator==(const TNotice&) const = default;
};

inline TNotice ErrorNotice(std::string text, int helpContext) {
  return {TBoxKind::Error, std::move(text), helpContext};
}
inline TNotice WarningNotice(std::string text, int helpContext) {
  return {TBoxKind::Warning, std::move(text), helpContext};
}
inline TNotice QuestionNotice(std::string text, int helpContext) {
  return {TBoxKind::Question, std::move(text), helpContext};
}

// An operation that either went through (empty) or ended with one notice.
using TMaybeNotice = std::optional<TNotice>;
// Notices in the order they are to be shown; questions in the order they are asked.
using TNotices = std::vector<TNotice>;

}  // namespace kadrotch
