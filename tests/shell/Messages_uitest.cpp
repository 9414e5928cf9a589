/*
 * Runs the same message checks in the ui namespace and adds the notice helpers. ShowNotices and
 * ShowNotice present each notice as a box of its kind and skip an empty one. AskThenSave asks its
 * questions in order and stops at the first no. It calls the save step only after every question
 * has been answered yes, and it shows the notice the save returns.
 */
#include <gtest/gtest.h>

#include "shell/Messages.h"
#include "support/FakeMessages.h"

namespace kadrotch::ui {
namespace {

TEST(Messages, OperationsReachThePresenterWithKindTextAndContext) {
  test::TFakeMessages fake;
  fake.Answer(false);
  ShowWarning("w", 15);
  ShowError("e", 8);
  EXPECT_FALSE(AskQuestion("q", 14));
  EXPECT_TRUE(AskQuestion("q2", 12));  // script empty: yes
  ASSERT_EQ(fake.boxes.size(), 4u);
  EXPECT_EQ(fake.boxes[0].kind, TBoxKind::Warning);
  EXPECT_EQ(fake.boxes[1].kind, TBoxKind::Error);
  EXPECT_EQ(fake.boxes[1].text, "e");
  EXPECT_EQ(fake.boxes[1].helpContext, 8);
  EXPECT_EQ(fake.boxes[2].kind, TBoxKind::Question);
}

// The notices of the core in their boxes: in order, the questions up to the
// first no, and a save only after every yes.
TEST(Messages, NoticesAreShownInOrderAndQuestionsStopAtTheFirstNo) {
  test::TFakeMessages fake;
  ShowNotices({WarningNotice("w", 16), ErrorNotice("e", 13)});
  ShowNotice(std::nullopt);
  ASSERT_EQ(fake.boxes.size(), 2u);
  EXPECT_EQ(fake.boxes[0].kind, TBoxKind::Warning);
  EXPECT_EQ(fake.boxes[0].helpContext, 16);
  EXPECT_EQ(fake.boxes[1].kind, TBoxKind::Error);
  EXPECT_EQ(fake.boxes[1].text, "e");

  const TNotices questions = {QuestionNotice("changed", 36), QuestionNotice("read-only", 12),
                              QuestionNotice("other names", 37)};
  int saves = 0;
  // Counts its calls and returns no error, so the only trace of a save is the value of saves.
  const auto save = [&]() -> TMaybeNotice {
    ++saves;
    return std::nullopt;
  };
  fake.boxes.clear();
  // Scripted yes then no: the second question, with help context 12, is the last one asked, and
  // the third never shows.
  fake.Answer(true);
  fake.Answer(false);
  EXPECT_FALSE(AskThenSave(questions, save));
  ASSERT_EQ(fake.boxes.size(), 2u) << "nothing asked after the no";
  EXPECT_EQ(fake.boxes[1].helpContext, 12);
  EXPECT_EQ(saves, 0);

  fake.boxes.clear();
  EXPECT_TRUE(AskThenSave(questions, save));  // script empty: yes
  EXPECT_EQ(fake.boxes.size(), 3u);
  EXPECT_EQ(saves, 1);

  fake.boxes.clear();
  // With no questions the save runs at once; its error notice is shown as the only box and the
  // result is false.
  EXPECT_FALSE(AskThenSave({}, [] { return TMaybeNotice(ErrorNotice("cannot write", 11)); }));
  ASSERT_EQ(fake.boxes.size(), 1u);
  EXPECT_EQ(fake.boxes[0].kind, TBoxKind::Error);
  EXPECT_EQ(fake.boxes[0].helpContext, 11);
}

TEST(Messages, WithoutPresenterAQuestionAnswersNoAndTheSaveQuestionCancel) {
  TMessagePresenter* previous = SetMessagePresenter(nullptr);
  EXPECT_FALSE(AskQuestion("q", 1));
  EXPECT_EQ(AskSaveQuestion("s", 38), TSaveAnswer::Cancel);
  SetMessagePresenter(previous);
}

TEST(Messages, APresenterThatCannotAskTheSaveQuestionCancels) {
  // Overrides only Present, so the save question falls back to Cancel even though any plain
  // question would get yes.
  struct TYesOnly : TMessagePresenter {
    bool Present(TBoxKind, const std::string&, int) override { return true; }
  } yesOnly;
  TMessagePresenter* previous = SetMessagePresenter(&yesOnly);
  EXPECT_EQ(AskSaveQuestion("s", 38), TSaveAnswer::Cancel);
  SetMessagePresenter(previous);
}

}  // namespace
}  // namespace kadrotch::ui
