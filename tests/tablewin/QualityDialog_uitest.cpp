/*
 * UI tests for TQualityForm, which edits one quality: a name memo, EMemo0, and four grade texts
 * each for men (MMemo) and for women (WMemo). When a men's memo with an empty women's pair is
 * entered, auto-fill turns on. It rewrites the women's text through MakeFeminine on each keystroke
 * and shades words the rules kept. Pressing OK checks the texts for blanks, repeats and clashes
 * with the run's table. The fixture records the message boxes, their help numbers and the focus
 * they leave. Other tests pin the layout, the character filter and where the dialog opens over the
 * table window.
 */
#include <QClipboard>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include "russian/Inflection.h"
#include "russian/MorphDictionary.h"
#include "tablewin/QualityDialog.h"
#include "tablewin/TableFixture.h"
#include "tablewin/TextMemo.h"

namespace kadrotch::ui {
namespace {

using test::U;
using test::W;

class QualityForm_ : public test::TableWindowTest {
 protected:
  // The dialog goes before the table window it was opened over.
  void TearDown() override {
    dialog.reset();
    TableWindowTest::TearDown();
  }
  void ShowDialog() {
    // Over the table window when one is open, as the window opens it.
    dialog = std::make_unique<TQualityForm>(
        test::TestRun().Table, test::TestRun().Paths.FormsIniFile, form.data(), dictionary);
    dialog->show();
    ASSERT_TRUE(test::ActivateNow(dialog.get()));
  }
  void Focus(QWidget* w) { ASSERT_TRUE(test::GiveFocus(w, Qt::OtherFocusReason)); }
  // Gives every memo distinct text built from the prefix, such as "Вежливость мужчина 3" for the
  // third men's grade. The OK checks then find nothing empty or repeated.
  void FillAll(const std::string& prefix) {
    dialog->EMemo0->SetText(W(prefix + " имя"));
    for (int g = 1; g <= 4; ++g) {
      dialog->MMemo[g]->SetText(W(prefix + " мужчина " + std::to_string(g)));
      dialog->WMemo[g]->SetText(W(prefix + " женщина " + std::to_string(g)));
    }
  }
  std::unique_ptr<TQualityForm> dialog;
  TLazyMorphDictionary* dictionary = nullptr;  // the rules alone
};

TEST_F(QualityForm_, WomensFieldFollowsEveryKeystrokeOfAnEmptyPair) {
  ShowDialog();
  Focus(dialog->MMemo[1]);
  EXPECT_TRUE(dialog->AutoFillFeminine);
  EXPECT_EQ(dialog->EvalStaticText->text(), QString::fromUtf8("Редактирование -> Автозаполнение"));
  const QString typed = QString::fromUtf8("Замечательно показал себя");
  // Types one character at a time. After each one it compares the women's memo with MakeFeminine
  // of the whole men's text so far, so the fill must follow every partial word.
  for (int n = 1; n <= typed.size(); ++n) {
    test::TypeKeys(dialog->MMemo[1], typed.mid(n - 1, 1));
    const std::string men = dialog->MMemo[1]->Text();
    ASSERT_EQ(men, W(typed.left(n).toStdString()));
    ASSERT_EQ(dialog->WMemo[1]->Text(), MakeFeminine(men)) << n;
  }
  EXPECT_EQ(U(dialog->WMemo[1]->Text()), "Замечательно показала себя");
  // Only the pair being edited is filled.
  EXPECT_EQ(dialog->WMemo[2]->Text(), "");
}

// A word the rules kept in the men's form is shaded in the women's text for
// the clerk to read; words the rules changed are not.
TEST_F(QualityForm_, WordsLeftInTheMensFormAreMarkedInTheWomensText) {
  ShowDialog();
  Focus(dialog->MMemo[1]);
  test::TypeKeys(dialog->MMemo[1], QString::fromUtf8("Он пёк пироги"));
  EXPECT_EQ(U(dialog->WMemo[1]->Text()), "Она пёк пироги");
  const QList<QTextEdit::ExtraSelection> marks = dialog->WMemo[1]->extraSelections();
  // Exactly one extra selection, over "пёк", and a tooltip with it; "Она" and "пироги" carry no
  // mark.
  ASSERT_EQ(marks.size(), 1);
  EXPECT_EQ(marks[0].cursor.selectedText(), QString::fromUtf8("пёк"));
  EXPECT_FALSE(dialog->WMemo[1]->toolTip().isEmpty());
  // Once the text has nothing doubtful, the mark goes.
  test::TypeKeys(dialog->MMemo[1], QString::fromUtf8(", показал себя"));
  // The second pair is typed from empty with words the rules handle, so its women's text gets
  // neither marks nor a tooltip.
  Focus(dialog->MMemo[2]);
  test::TypeKeys(dialog->MMemo[2], QString::fromUtf8("Показал себя"));
  EXPECT_EQ(U(dialog->WMemo[2]->Text()), "Показала себя");
  EXPECT_TRUE(dialog->WMemo[2]->extraSelections().isEmpty());
  EXPECT_TRUE(dialog->WMemo[2]->toolTip().isEmpty());
}

// With the run's dictionary the women's text follows it: another subject
// keeps its verb, and a fronted object the clerk should check is shaded.
TEST_F(QualityForm_, TheRunsDictionaryLeadsTheWomensText) {
#ifndef KADROTCH_TEST_MORPH_FILE
  GTEST_SKIP() << "the build has no morphological dictionary";
#else
  TLazyMorphDictionary morph{std::filesystem::path(KADROTCH_TEST_MORPH_FILE)};
  dictionary = &morph;
  ShowDialog();
  EXPECT_FALSE(morph.Loaded());  // read on the first text, not before
  Focus(dialog->MMemo[1]);
  test::TypeKeys(dialog->MMemo[1], QString::fromUtf8("Участок вышел вперёд, стал лучшим"));
  EXPECT_TRUE(morph.Loaded());
  EXPECT_EQ(U(dialog->WMemo[1]->Text()), "Участок вышел вперёд, стал лучшим");
  Focus(dialog->MMemo[2]);
  test::TypeKeys(dialog->MMemo[2], QString::fromUtf8("Стал лучшим. План выполнил"));
  EXPECT_EQ(U(dialog->WMemo[2]->Text()), "Стала лучшей. План выполнила");
  const QList<QTextEdit::ExtraSelection> marks = dialog->WMemo[2]->extraSelections();
  ASSERT_EQ(marks.size(), 1);
  EXPECT_EQ(marks[0].cursor.selectedText(), QString::fromUtf8("выполнила"));
#endif
}

TEST_F(QualityForm_, FilledWomensFieldIsLeftAlone) {
  ShowDialog();
  // The women's memo is filled before the men's one is entered, so auto-fill stays off and the
  // status text loses its auto-fill part.
  dialog->WMemo[2]->SetText(W("Хорошо показала себя"));
  Focus(dialog->MMemo[2]);
  EXPECT_FALSE(dialog->AutoFillFeminine);
  EXPECT_EQ(dialog->EvalStaticText->text(), QString::fromUtf8("Редактирование"));
  test::TypeKeys(dialog->MMemo[2], QString::fromUtf8("Хорошо показал"));
  EXPECT_EQ(U(dialog->WMemo[2]->Text()), "Хорошо показала себя");
  // Once auto-filled, coming back to the men's field no longer overwrites.
  Focus(dialog->MMemo[3]);
  test::TypeKeys(dialog->MMemo[3], QString::fromUtf8("Средне показал"));
  EXPECT_EQ(U(dialog->WMemo[3]->Text()), "Средне показала");
  Focus(dialog->EMemo0);
  // Leaving for the name memo sets the status text back to the plain editing label.
  EXPECT_EQ(dialog->EvalStaticText->text(), QString::fromUtf8("Редактирование"));
  Focus(dialog->MMemo[3]);
  test::TypeKeys(dialog->MMemo[3], QString::fromUtf8(" себя"));
  EXPECT_EQ(U(dialog->WMemo[3]->Text()), "Средне показала");
}

TEST_F(QualityForm_, FilledMemosDoNotAutoFillBeforeTheyAreEntered) {
  OpenWindow(3, 2);
  ShowDialog();
  // FillMemos(1) loads the table's quality at zero-based index 1, whose texts carry the number 2.
  dialog->FillMemos(1);
  EXPECT_EQ(U(dialog->EMemo0->Text()), "Качество 2");
  EXPECT_EQ(U(dialog->MMemo[4]->Text()), "Описание 2 степень 4 мужчины");
  EXPECT_EQ(U(dialog->WMemo[4]->Text()), "Описание 2 степень 4 женщины");
  EXPECT_FALSE(test::TestRun().Table.Feminine);
  // Setting Feminine to true first checks that FillMemos leaves the flag as it found it, not only
  // when it was false.
  test::TestRun().Table.Feminine = true;
  dialog->FillMemos(0);
  EXPECT_TRUE(test::TestRun().Table.Feminine);  // put back
  // Even with Feminine set, the men's memo gets the men's text.
  EXPECT_EQ(U(dialog->MMemo[1]->Text()), "Описание 1 степень 1 мужчины");
}

TEST_F(QualityForm_, MemoColoursFollowTheFocus) {
  ShowDialog();
  const QColor normal = dialog->palette().color(QPalette::Active, QPalette::Text);
  EXPECT_EQ(dialog->MMemo[1]->palette().color(QPalette::Text), normal);
  Focus(dialog->MMemo[1]);
  // The focused memo draws its text in red. Once focus moves on, its active text colour becomes
  // the dialog's WindowText colour. A memo never entered keeps the normal Text colour.
  EXPECT_EQ(dialog->MMemo[1]->palette().color(QPalette::Text), QColor(Qt::red));
  Focus(dialog->WMemo[1]);
  EXPECT_EQ(dialog->MMemo[1]->palette().color(QPalette::Active, QPalette::Text),
            dialog->palette().color(QPalette::Active, QPalette::WindowText));
  EXPECT_EQ(dialog->WMemo[3]->palette().color(QPalette::Text), normal);
}

TEST_F(QualityForm_, EmptyFieldsAreRefusedFromTheLastMemo) {
  ShowDialog();
  FillAll("Вежливость");
  dialog->WMemo[4]->SetText("");
  dialog->MMemo[1]->SetText("   ");
  // The check reports WMemo[4] before the blank MMemo[1] and moves focus to it. The dialog stays
  // open, not accepted, with the progress bar hidden.
  dialog->OkBtn->click();
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(U(messages.boxes[0].text), "Нельзя оставлять качество или оценки незаполненными");
  EXPECT_EQ(messages.boxes[0].helpContext, 18);
  EXPECT_TRUE(dialog->WMemo[4]->hasFocus());
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->result(), 0);
  EXPECT_FALSE(dialog->ProgressBar->isVisible());
  // Blanks alone are no text either.
  dialog->WMemo[4]->SetText(W("Вежливость женщина 4"));
  dialog->OkBtn->click();
  ASSERT_EQ(messages.boxes.size(), 2u);
  EXPECT_EQ(messages.boxes[1].helpContext, 18);
  EXPECT_TRUE(dialog->MMemo[1]->hasFocus());
  // Changed while another memo had the focus: its women's text stays.
  EXPECT_EQ(U(dialog->WMemo[1]->Text()), "Вежливость женщина 1");
}

TEST_F(QualityForm_, RepeatedTextsInsideTheDialog) {
  ShowDialog();
  FillAll("Вежливость");
  // Equal to its own counterpart: accepted.
  dialog->WMemo[2]->SetText(dialog->MMemo[2]->Text());
  // Equal to another grade apart from case and punctuation: refused.
  dialog->WMemo[3]->SetText(W("ВЕЖЛИВОСТЬ, мужчина 1!"));
  dialog->OkBtn->click();
  ASSERT_EQ(messages.boxes.size(), 1u);
  // The message quotes the repeated text as typed, with the other help number, and focus goes to
  // the memo holding it.
  EXPECT_EQ(U(messages.boxes[0].text), "Текст характеристики повторяется: ВЕЖЛИВОСТЬ, мужчина 1!");
  EXPECT_EQ(messages.boxes[0].helpContext, 31);
  EXPECT_TRUE(dialog->WMemo[3]->hasFocus());
  EXPECT_EQ(dialog->result(), 0);

  dialog->WMemo[3]->SetText(W("Вежливость женщина 3"));
  dialog->OkBtn->click();
  EXPECT_EQ(messages.boxes.size(), 1u);
  // With the repeat gone, OK accepts and shows no new box. WFeature keeps the women's grade that
  // was set equal to its men's text.
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(U(dialog->MFeature().Grades[2]), "Вежливость мужчина 2");
  EXPECT_EQ(U(dialog->WFeature().Grades[2]), "Вежливость мужчина 2");
  EXPECT_EQ(U(dialog->WFeature().Name), "Вежливость имя");
}

TEST_F(QualityForm_, TextsOfTheTableAreAcceptedOnlyAtTheirOwnPlace) {
  OpenWindow(3, 2);
  // Editing quality 2 (grid row 2) without changes passes.
  const QPoint click = grid->CellRect(1, 2).center();
  form->SetClickPoint(click);
  ShowDialog();
  dialog->FillMemos(1);
  dialog->OkBtn->click();
  EXPECT_TRUE(messages.boxes.empty());
  EXPECT_EQ(dialog->result(), QDialog::Accepted);

  // A grade text moved to another grade, or another quality's text, is refused.
  ShowDialog();
  dialog->FillMemos(1);
  dialog->MMemo[1]->SetText(W("Описание 2 степень 2 мужчины x"));
  dialog->MMemo[2]->SetText(W("Описание 2 степень 1 мужчины"));
  dialog->OkBtn->click();
  ASSERT_EQ(messages.boxes.size(), 1u);
  // Grade 1's own text placed in grade 2 is refused, and focus goes to MMemo[2]. MMemo[1]'s text
  // with the added " x" is not in the table and is not reported.
  EXPECT_EQ(U(messages.boxes[0].text), "Запись уже присутствует: Описание 2 степень 1 мужчины");
  EXPECT_EQ(messages.boxes[0].helpContext, 13);
  EXPECT_TRUE(dialog->MMemo[2]->hasFocus());

  ShowDialog();
  dialog->FillMemos(1);
  // Another quality's name put in EMemo0 is refused the same way.
  dialog->EMemo0->SetText(W("Качество 3"));
  dialog->OkBtn->click();
  ASSERT_EQ(messages.boxes.size(), 2u);
  EXPECT_EQ(U(messages.boxes[1].text), "Запись уже присутствует: Качество 3");
}

TEST_F(QualityForm_, MemosHoldOneParagraphOfWindows1251Text) {
  ShowDialog();
  Focus(dialog->EMemo0);
  // "€" belongs to Windows-1251 and is kept, while "漢" does not and is dropped as it is typed.
  test::TypeKeys(dialog->EMemo0, QString::fromUtf8("Такт€"));
  test::TypeKeys(dialog->EMemo0, QString::fromUtf8("漢"));  // refused as typed
  EXPECT_EQ(dialog->EMemo0->toPlainText(), QString::fromUtf8("Такт€"));
  QTest::keyClick(dialog->EMemo0, Qt::Key_Return);  // not a new line: OK is pressed
  EXPECT_EQ(dialog->EMemo0->toPlainText(), QString::fromUtf8("Такт€"));
  EXPECT_EQ(messages.boxes.size(), 1u);  // the OK check ran: the other fields are empty

  QApplication::clipboard()->setText(QString::fromUtf8("и\r\nвежливость\nвсегда"));
  dialog->EMemo0->paste();
  // Each pasted line break, "\r\n" or "\n", becomes one space, so the memo stays a single
  // paragraph.
  EXPECT_EQ(dialog->EMemo0->toPlainText(), QString::fromUtf8("Такт€и вежливость всегда"));
  QApplication::clipboard()->setText(QString::fromUtf8("чужой 漢 знак"));
  // A pasted text with any character outside Windows-1251 is refused whole, not filtered.
  dialog->EMemo0->paste();
  EXPECT_EQ(dialog->EMemo0->toPlainText(), QString::fromUtf8("Такт€и вежливость всегда"));
}

TEST_F(QualityForm_, LayoutKeepsItsRules) {
  ShowDialog();
  dialog->resize(100, 300);
  QApplication::processEvents();
  // The dialog keeps a minimum width of at least 200 px.
  EXPECT_GE(dialog->width(), 200);
  dialog->resize(600, 400);
  QApplication::processEvents();
  const int h = dialog->width() / 2;
  // The columns 6 px off the middle, or as far as the grade digits need.
  const int gap = dialog->WMemo[4]->x() - h;
  EXPECT_GE(gap, 6);
  // The men's memos end gap pixels left of the middle. The grade labels start 3 px after them and
  // are at least as wide as a digit.
  EXPECT_EQ(dialog->MMemo[1]->width(), h - gap);
  EXPECT_EQ(dialog->Label[2]->x(), h - gap + 3);
  EXPECT_GE(dialog->Label[2]->width(), dialog->Label[2]->fontMetrics().horizontalAdvance("2"));
  EXPECT_EQ(dialog->MMemo[2]->y(), dialog->MMemo[1]->y() + dialog->MMemo[1]->height());
  const int panel = dialog->ButtonsPanel->height();
  EXPECT_GE(panel, 25);
  EXPECT_EQ(dialog->ButtonsPanel->y() + panel, dialog->height());
  EXPECT_LE(dialog->MMemo[4]->y() + dialog->MMemo[4]->height(), dialog->ButtonsPanel->y());
  // OK is an eighth of the panel width or its size hint, whichever is larger. Close sits 4 px to
  // its right.
  EXPECT_EQ(dialog->OkBtn->width(),
            std::max(dialog->ButtonsPanel->width() / 8, dialog->OkBtn->sizeHint().width()));
  EXPECT_EQ(dialog->CloseBtn->x(), dialog->OkBtn->x() + dialog->OkBtn->width() + 4);
  // A very small window gives no negative size.
  dialog->resize(200, 20);
  QApplication::processEvents();
  for (TTextMemo* m : {dialog->EMemo0, dialog->MMemo[1], dialog->WMemo[4]})
    EXPECT_GE(m->height(), 0);
}

TEST_F(QualityForm_, SizeIsKeptAndEscapeCancels) {
  ShowDialog();
  dialog->resize(720, 360);
  QApplication::processEvents();
  Focus(dialog->MMemo[2]);
  QTest::keyClick(dialog->MMemo[2], Qt::Key_F1);
  EXPECT_EQ(help.commands, std::vector<std::string>{"topic 108"});
  EXPECT_TRUE(dialog->isVisible());
  QTest::keyClick(dialog->MMemo[2], Qt::Key_Escape);
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
  EXPECT_FALSE(dialog->isVisible());
  dialog.reset();
  ShowDialog();
  // The new instance reopens at the size set before Escape, so the size is kept even when the
  // dialog is cancelled.
  EXPECT_EQ(dialog->size(), QSize(720, 360));
}

TEST_F(QualityForm_, PlacedAtTheClickInsideTheTableWindow) {
  OpenWindow(20, 2, QSize(600, 400));
  const QPoint click = grid->CellRect(1, 3).center();
  form->SetClickPoint(click);
  ShowDialog();
  const QPoint global = grid->viewport()->mapToGlobal(click);
  // The left edge is at the click's screen position. The top is at least 40, and the bottom stays
  // within the table window unless the dialog needs more room than that.
  EXPECT_EQ(dialog->x(), global.x());
  const QRect table = TableWindowRect(dialog.get());
  EXPECT_LE(dialog->y() + dialog->height(), std::max(table.bottom() + 1, 40 + dialog->height()));
  EXPECT_GE(dialog->y(), 40);
}

TEST_F(QualityForm_, OpensWholeOnTheScreenAtItsFinalWidthTheFirstTime) {
  OpenWindow(20, 2, QSize(600, 400));
  // Clicked near the screen's right edge, the dialog never saved its size.
  const QRect screen = grid->screen()->availableGeometry();
  const QPoint click =
      grid->viewport()->mapFromGlobal(QPoint(screen.right() - 40, screen.top() + 100));
  form->SetClickPoint(click);
  // It is built without a dictionary argument and not yet shown, so the geometry read next is the
  // one the constructor chose.
  dialog = std::make_unique<TQualityForm>(test::TestRun().Table, test::TestRun().Paths.FormsIniFile,
                                          form.data());
  const QRect placed = dialog->geometry();
  EXPECT_GT(placed.width(), 470) << "wider than the default: the labels need it";
  dialog->show();
  ASSERT_TRUE(test::ActivateNow(dialog.get()));
  QApplication::processEvents();
  // Placed at the width it keeps (a frame's pixels aside).
  EXPECT_LE(std::abs(dialog->width() - placed.width()), 4);
  EXPECT_LE(std::abs(dialog->x() - placed.x()), 4);
  EXPECT_TRUE(screen.contains(dialog->geometry()))
      << dialog->geometry().x() << " " << dialog->geometry().width();
}

}  // namespace
}  // namespace kadrotch::ui
