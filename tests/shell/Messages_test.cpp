/*
 * Checks the free message functions against the presenter they go through. A TFakeMessages records
 * each box with its kind, text and help context, and answers questions from a script fed by
 * Answer. When their switch is off, the switch variants are expected to show nothing and count as
 * yes. With no presenter, or with one that only overrides Present, the save question is expected
 * to come back as Cancel.
 */
#include "shell/Messages.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace kadrotch {
namespace {

TEST(Messages, OperationsReachThePresenterWithKindTextAndContext) {
  test::TFakeMessages fake;
  // One scripted no: the first question gets it, and the second question finds the script empty.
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

TEST(Messages, SwitchVariantsShowNothingWhenOffAndCountAsYes) {
  test::TFakeMessages fake;
  fake.Answer(false);
  ShowWarningIf("w", 1, false);
  ShowErrorIf("e", 1, false);
  EXPECT_TRUE(AskQuestionIf("q", 1, false));
  EXPECT_TRUE(fake.boxes.empty());
  EXPECT_FALSE(AskQuestionIf("q", 1, true));
  ShowErrorIf("e", 2, true);
  EXPECT_EQ(fake.boxes.size(), 2u);
}

TEST(Messages, WithoutPresenterAQuestionAnswersNoAndTheSaveQuestionCancel) {
  TMessagePresenter* previous = SetMessagePresenter(nullptr);
  EXPECT_FALSE(AskQuestion("q", 1));
  EXPECT_EQ(AskSaveQuestion("s", 38), TSaveAnswer::Cancel);
  SetMessagePresenter(previous);
}

TEST(Messages, APresenterThatCannotAskTheSaveQuestionCancels) {
  struct TYesOnly : TMessagePresenter {
    bool Present(TBoxKind, const std::string&, int) override { return true; }
  } yesOnly;
  TMessagePresenter* previous = SetMessagePresenter(&yesOnly);
  EXPECT_EQ(AskSaveQuestion("s", 38), TSaveAnswer::Cancel);
  SetMessagePresenter(previous);
}

}  // namespace
}  // namespace kadrotch
