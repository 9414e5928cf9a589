// What a reader of a user's file found: success, or the kind of failure with
// the system's own message and its help topic. Readers return it; whoever has
// a window shows it, a command-line tool prints it.
#pragma once

#include <string>

#include "shell/Notice.h"

namespace kadrotch {

enum class TReadFailure {
  None,      // read
  NoAccess,  // missing or cannot be opened: "Нет доступа к файлу: " (8)
  TooLarge,  // refused for its size (34)
  Damaged,  // not a file of this kind, or cut short: "Файл разрушен или повреждён: " (10)
};

struct TReadOutcome {
  TReadFailure Failure = TReadFailure::None;
  std::string Message;  // Windows-1251, with the file's path; empty on success
  int HelpContext = 0;

  bool Ok() const { return Failure == TReadFailure::None; }
  // The failure as the error a window shows; nothing on success.
  TMaybeNotice Notice() const {
    if (Ok()) return std::nullopt;
    return ErrorNotice(Message, HelpContext);
  }
};

}  // namespace kadrotch
