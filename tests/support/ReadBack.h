// Reading compiled reports back: a fake editor that keeps a copy of every
// file it is given, and the word processor run headless to turn the copies
// into text.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <chrono>
#include <filesystem>
#include <vector>

namespace kadrotch::test {

// A shell script in dir standing in for the editor: it copies the file it
// is given to the path last named by CopyNextTo, whole or not at all.
class TFakeEditor {
 public:
  explicit TFakeEditor(const std::filesystem::path& dir);
  const std::filesystem::path& Script() const { return script_; }
  void CopyNextTo(const std::filesystem::path& copy) const;

 private:
  std::filesystem::path script_, next_;
};

// The word processor's program, or empty when it is not installed.
QString WordProcessor();

// Converts files into outDir ("txt:Text", "rtf", ...). The word processor
// gets its own profile under profileDir, so that parallel runs do not meet.
testing::AssertionResult ConvertWithWordProcessor(
    const QString& program, const std::filesystem::path& profileDir, const QString& format,
    const std::vector<std::filesystem::path>& files, const std::filesystem::path& outDir,
    std::chrono::milliseconds bound = std::chrono::minutes(4));

}  // namespace kadrotch::test
