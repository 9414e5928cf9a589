// The warm converter's management, on a fake word processor: one instance
// serves a session, a crashed one is started again, a silent one is ended
// within its limit, a cancel ends every process and leaves nothing behind.
#include "report/PdfConversion.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <set>
#include <thread>

#include "russian/Cp1251.h"
#include "support/FakePdfConverter.h"
#include "support/TestSupport.h"

namespace kadrotch {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::W;

class PdfConverterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
    fs::create_directories(tmp);
    fs::create_directories(out);
    setenv("TMPDIR", tmp.c_str(), 1);
    setenv("FAKE_PDF_LOG", fake.Log().c_str(), 1);
    unsetenv("FAKE_PDF_MODE");
  }
  void TearDown() override {
    if (saved_.empty())
      unsetenv("TMPDIR");
    else
      setenv("TMPDIR", saved_.c_str(), 1);
    unsetenv("FAKE_PDF_MODE");
  }

  fs::path Document(const std::string& name) {
    test::WriteBytes(dir / name, "{\\rtf1 x}");
    return dir / name;
  }
  // What the converters keep in the temporary folder: their profiles, with
  // their own temporary files inside.
  std::size_t Profiles() const {
    std::size_t count = 0;
    for (const auto& entry : fs::directory_iterator(tmp)) {
      EXPECT_EQ(entry.path().filename().string().rfind("kadrotch-pdf-", 0), 0u) << entry.path();
      ++count;
    }
    return count;
  }

  test::TTempDir dir;
  const fs::path tmp = dir / "tmp";
  const fs::path out = dir / "out";
  test::TFakePdfConverter fake{dir.path()};
  std::string saved_;
};

TEST_F(PdfConverterTest, OneInstanceServesTheSessionIsStartedAgainAfterACrashAndEndsWithIt) {
  {
    TPdfConverter converter(fake.Office(), fake.Client());
    const TPdfOutcome first = converter.Convert({Document("a.rtf")}, out);
    ASSERT_TRUE(first.Ok()) << first.Error;
    EXPECT_EQ(first.Pdfs, std::vector<fs::path>{out / "a.pdf"});
    EXPECT_EQ(test::ReadBytes(out / "a.pdf"), "%PDF-fake");
    const TPdfOutcome second = converter.Convert({Document("b.rtf"), Document("c.rtf")}, out);
    ASSERT_TRUE(second.Ok()) << second.Error;
    EXPECT_EQ(second.Pdfs, (std::vector<fs::path>{out / "b.pdf", out / "c.pdf"}));
    ASSERT_EQ(fake.Starts().size(), 1u);
    const std::string pid = fake.Starts()[0];
    EXPECT_EQ(fake.Events(),
              (std::vector<std::string>{"start " + pid, "convert " + pid + " a.rtf",
                                        "convert " + pid + " b.rtf", "convert " + pid + " c.rtf"}));
    EXPECT_EQ(Profiles(), 1u);

    // The instance dies between two requests; its working part stays behind.
    ::kill(std::stoi(pid), SIGKILL);
    // Its pipe goes with it, as a real one's does; a client must not reach it.
    for (const fs::directory_entry& entry : fs::directory_iterator(fake.Log()))
      if (entry.path().filename() != "events" && entry.path().filename() != "children")
        fs::remove(entry.path());
    const TPdfOutcome third = converter.Convert({Document("d.rtf")}, out);
    ASSERT_TRUE(third.Ok()) << third.Error;
    ASSERT_EQ(fake.Starts().size(), 2u);
    const std::string again = fake.Starts()[1];
    EXPECT_EQ(fake.Events().back(), "convert " + again + " d.rtf");
    EXPECT_FALSE(test::TFakePdfConverter::ProcessLives(pid));
    EXPECT_EQ(Profiles(), 1u);
    EXPECT_TRUE(test::TFakePdfConverter::ProcessLives(again));
  }
  // Gone with the converter: every process of every group, every profile.
  EXPECT_FALSE(fake.AnyChildLives());
  EXPECT_FALSE(test::TFakePdfConverter::ProcessLives(fake.Starts()[1]));
  EXPECT_EQ(Profiles(), 0u);
}

TEST_F(PdfConverterTest, TwoLanesShareABatchEachWithItsOwnInstance) {
  setenv("FAKE_PDF_MODE", "slow", 1);
  TPdfConverter converter(fake.Office(), fake.Client(), 2);
  std::vector<fs::path> files;
  for (const char* name : {"a.rtf", "b.rtf", "c.rtf", "d.rtf", "e.rtf"})
    files.push_back(Document(name));
  const TPdfOutcome outcome = converter.Convert(files, out);
  ASSERT_TRUE(outcome.Ok()) << outcome.Error;
  ASSERT_EQ(outcome.Pdfs.size(), files.size());
  for (std::size_t i = 0; i < files.size(); ++i) EXPECT_EQ(outcome.Pdfs[i], PdfOf(files[i], out));
  ASSERT_EQ(fake.Starts().size(), 2u);
  std::set<std::string> used;
  for (const std::string& line : fake.Events())
    if (line.rfind("convert ", 0) == 0) used.insert(line.substr(8, line.find(' ', 8) - 8));
  EXPECT_EQ(used, (std::set<std::string>{fake.Starts()[0], fake.Starts()[1]}));
  EXPECT_EQ(Profiles(), 2u);
  converter.Stop();
  EXPECT_FALSE(fake.AnyChildLives());
  EXPECT_EQ(Profiles(), 0u);
}

// Each document goes to the first instance free: one that never comes up
// delays nothing and, given nothing, is no failure. A second instance is
// started for a request only when none runs or the documents are many.
TEST_F(PdfConverterTest, TheFirstInstanceFreeTakesTheNextDocument) {
  setenv("FAKE_PDF_MODE", "first-hangs", 1);
  TPdfConverter converter(fake.Office(), fake.Client(), 2, {3s, 3s});
  std::vector<fs::path> files;
  for (int i = 0; i < 6; ++i) files.push_back(Document("d" + std::to_string(i) + ".rtf"));
  const auto began = std::chrono::steady_clock::now();
  const TPdfOutcome outcome = converter.Convert(files, out);
  EXPECT_LT(std::chrono::steady_clock::now() - began, 3s) << "waited for the hanging instance";
  ASSERT_TRUE(outcome.Ok()) << outcome.Error;
  EXPECT_EQ(outcome.Pdfs.size(), files.size());
  ASSERT_EQ(fake.Starts().size(), 2u);
  std::set<std::string> used;
  for (const std::string& line : fake.Events())
    if (line.rfind("convert ", 0) == 0) used.insert(line.substr(8, line.find(' ', 8) - 8));
  EXPECT_EQ(used.size(), 1u) << "the hanging instance took a document";
  converter.Stop();
  EXPECT_FALSE(fake.AnyChildLives());

  unsetenv("FAKE_PDF_MODE");
  TPdfConverter session(fake.Office(), fake.Client(), 2);
  session.StartFor(1);
  // A few documents more: the running instance alone.
  EXPECT_TRUE(session.Convert({files[0], files[1], files[2]}, out).Ok());
  EXPECT_EQ(fake.Starts().size(), 3u);
  // Many: the second is worth its start.
  std::vector<fs::path> many;
  for (int i = 0; i < 40; ++i) many.push_back(Document("m" + std::to_string(i) + ".rtf"));
  const TPdfOutcome manyOutcome = session.Convert(many, out);
  EXPECT_TRUE(manyOutcome.Ok()) << manyOutcome.Error;
  EXPECT_EQ(manyOutcome.Pdfs.size(), many.size());
  EXPECT_EQ(fake.Starts().size(), 4u);
}

// A converter that never answers, kept warm or started for one request
// (without a client), ends with its message within its limit.
TEST_F(PdfConverterTest, ASilentConverterIsEndedWithAMessageWithinItsLimit) {
  setenv("FAKE_PDF_MODE", "hang", 1);
  for (const bool warm : {true, false}) {
    SCOPED_TRACE(warm ? "warm" : "one-shot");
    TPdfConverter converter(fake.Office(), warm ? fake.Client() : fs::path(), 1, {1s, 1s});
    const auto began = std::chrono::steady_clock::now();
    const TPdfOutcome outcome = converter.Convert({Document("a.rtf")}, out);
    const auto took = std::chrono::steady_clock::now() - began;
    EXPECT_FALSE(outcome.Ok());
    EXPECT_FALSE(outcome.Cancelled);
    EXPECT_EQ(outcome.Error.rfind(W("LibreOffice не ответил за 1 с")), 0u) << outcome.Error;
    EXPECT_LT(took, 5s);
    EXPECT_FALSE(fake.AnyChildLives());
    EXPECT_FALSE(fs::exists(out / "a.pdf"));
    EXPECT_EQ(Profiles(), 0u);
    for (const fs::path& socket : fake.Sockets()) EXPECT_FALSE(fs::exists(socket)) << socket;
  }
}

TEST_F(PdfConverterTest, CancelEndsTheWholeGroupAndLeavesNoPdfNorProfile) {
  setenv("FAKE_PDF_MODE", "stuck", 1);
  TPdfConverter converter(fake.Office(), fake.Client());
  bool halfWritten = false;
  const TPdfOutcome outcome = converter.Convert({Document("a.rtf")}, out, [&] {
    halfWritten = halfWritten || fs::exists(out / "a.pdf");
    return halfWritten;
  });
  EXPECT_TRUE(halfWritten);
  EXPECT_TRUE(outcome.Cancelled);
  EXPECT_TRUE(outcome.Pdfs.empty());
  EXPECT_FALSE(fs::exists(out / "a.pdf"));
  EXPECT_FALSE(fake.AnyChildLives());
  ASSERT_EQ(fake.Starts().size(), 1u);
  EXPECT_FALSE(test::TFakePdfConverter::ProcessLives(fake.Starts()[0]));
  EXPECT_EQ(Profiles(), 0u);

  // The next request starts a fresh instance.
  unsetenv("FAKE_PDF_MODE");
  const TPdfOutcome next = converter.Convert({Document("b.rtf")}, out);
  EXPECT_TRUE(next.Ok()) << next.Error;
  EXPECT_EQ(fake.Starts().size(), 2u);
}

// The program is killed (or crashes) with a converter running: nothing of
// it outlives the program for long, be it the warm instance between
// requests or a one-shot converter in the middle of one.
TEST_F(PdfConverterTest, AConverterDoesNotOutliveAKilledProgram) {
  struct TCase {
    const char* name;
    bool warm;
    const char* mode;      // the fake's fault, if any
    const char* runsWhen;  // the event that says the converter is running
  };
  for (const TCase& c : {TCase{"warm, idle", true, "", "convert "},
                         TCase{"one-shot, hanging", false, "hang", "oneshot "}}) {
    SCOPED_TRACE(c.name);
    fs::remove_all(fake.Log() / "events");
    setenv("FAKE_PDF_MODE", c.mode, 1);
    const pid_t program = ::fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
      TPdfConverter converter(fake.Office(), c.warm ? fake.Client() : fs::path(), 1, {60s, 60s});
      converter.Convert({Document("a.rtf")}, out);
      for (;;) ::pause();
    }
    std::string leader;
    for (int i = 0; i < 1000 && leader.empty(); ++i) {
      for (const std::string& line : fake.Events())
        if (line.rfind(c.runsWhen, 0) == 0) leader = line.substr(line.find(' ') + 1);
      if (leader.empty()) std::this_thread::sleep_for(10ms);
    }
    ::kill(program, SIGKILL);
    ::waitpid(program, nullptr, 0);
    ASSERT_FALSE(leader.empty()) << "the converter never ran";
    leader = leader.substr(0, leader.find(' '));
    const std::vector<fs::path> sockets = fake.Sockets();
    const auto socketsGone = [&] {
      return std::none_of(sockets.begin(), sockets.end(),
                          [](const fs::path& socket) { return fs::exists(socket); });
    };
    bool gone = false;
    for (int i = 0; i < 1000 && !gone; ++i) {
      gone = !fake.AnyChildLives() && !test::TFakePdfConverter::ProcessLives(leader) &&
             Profiles() == 0 && socketsGone();
      if (!gone) std::this_thread::sleep_for(10ms);
    }
    EXPECT_FALSE(fake.AnyChildLives());
    EXPECT_FALSE(test::TFakePdfConverter::ProcessLives(leader));
    EXPECT_EQ(Profiles(), 0u);
    // The one-shot's socket in /tmp goes too.
    EXPECT_EQ(sockets.size(), c.warm ? 0u : 1u);
    EXPECT_TRUE(socketsGone());
  }
}

}  // namespace
}  // namespace kadrotch
