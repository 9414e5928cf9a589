// A start-up clean-up of another copy running at the worst moment of a save:
// after the temporary file is written, before it is renamed over the target.
// This binary's own rename() stands before the C library's (the core is
// linked statically into it), so the clean-up runs exactly there, every time.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "shell/FileUtil.h"
#include "support/TestSupport.h"

namespace {

// Set by the test below only: the folder to clean before the next rename.
const std::filesystem::path* cleanBeforeRename = nullptr;

}  // namespace

extern "C" int rename(const char* from, const char* to) noexcept {
  using TRename = int (*)(const char*, const char*);
  static const auto real = reinterpret_cast<TRename>(::dlsym(RTLD_NEXT, "rename"));
  if (const std::filesystem::path* folder = cleanBeforeRename) {
    cleanBeforeRename = nullptr;
    kadrotch::RemoveLeftoverTempFiles(*folder);
  }
  return real(from, to);
}

namespace kadrotch {
namespace {

namespace fs = std::filesystem;

TEST(SaveBesideCleanUp, ACleanUpBeforeTheRenameLeavesTheSaveAlone) {
  test::TTempDir dir;
  const fs::path target = dir / "t.tbl";
  test::WriteBytes(target, "old");
  for (const bool batched : {false, true}) {
    const std::string bytes = batched ? "batched" : "alone";
    TFileBatch batch;
    const fs::path folder = dir.path();
    cleanBeforeRename = &folder;
    EXPECT_EQ(WriteFileAtomic(target, bytes, batched ? &batch : nullptr), TWriteResult::Ok)
        << (batched ? "in a batch" : "alone");
    EXPECT_EQ(cleanBeforeRename, nullptr) << "the save made no rename";
    cleanBeforeRename = nullptr;
    EXPECT_TRUE(batch.Flush());
    EXPECT_EQ(test::ReadBytes(target), bytes);
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace kadrotch
