// The help file shipped beside the executable: every window and every message
// box opens a topic by its context number, so each of those numbers needs a
// real topic, reachable from the contents and the index; a message's topic
// quotes the message exactly as the user sees it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <string_view>

#include "russian/Cp1251.h"
#include "shell/HelpFile.h"
#include "support/TestSupport.h"

namespace kadrotch {
namespace {

using test::U;

// Topics opened by windows and menu items; those of the season's papers by
// PaperHelpContext.
const int kWindowContexts[] = {100, 101, 102, 103, 104, 105, 106, 108, 109, 110,
                               111, 112, 113, 120, 121, 122, 123, 124, 125, 126};

// Topics opened by message boxes, with the fixed part of each message.
struct TMessageTopic {
  // Context number a message box opens its help by; it must also be the number of a topic in the
  // help file.
  int context;
  // The _cp literals are compared byte for byte with the topic text, so both must be in the same
  // encoding. Only this fixed part has to appear in the topic, including any trailing blank or
  // bracket.
  std::string_view text;
};
// The entries are not in numeric order (42 and 43 follow 48). Nothing depends on the order,
// because each test looks its topic up by number.
const TMessageTopic kMessageTopics[] = {
    {0, "Невозможно создать каталог: "_cp},
    {1, "Вы действительно хотите сохранить эту таблицу как Главную?"_cp},
    {4, "Вы хотите удалить группу: "_cp},
    {5, "Вы хотите удалить качество: "_cp},
    {8, "Нет доступа к файлу: "_cp},
    {9, "Файл не является файлом таблиц: "_cp},
    {10, "Файл разрушен или повреждён: "_cp},
    {11, "Невозможно записать в файл: "_cp},
    {12, "Файл предназначен только для чтения. Продолжать?"_cp},
    {13, "Запись уже присутствует: "_cp},
    {14, "Таблица была изменена. Сохранить изменения?"_cp},
    {15, "Набор качеств пополнен. Проверьте таблицу тестируемых качеств."_cp},
    {16, "Добавлена группа должностей. Проверьте таблицу тестируемых качеств."_cp},
    {18, "Нельзя оставлять качество или оценки незаполненными"_cp},
    {19, "Нельзя составлять отзыв, не проставив оценки по любому из тестируемых качеств"_cp},
    {20, "Нельзя оставлять часть сведений незаполненными."_cp},
    {21, "Файл не является файлом сведений: "_cp},
    {22,
     "Введена некорректная дата. Проверьте правильность написания или воспользуйтесь для "
     "установки даты календарём."_cp},
    {23, "Период не может начинаться позже своего конца."_cp},
    {24, "Нельзя продлять период дальше сегодняшнего дня."_cp},
    {25, "Внешний редактор не является Win32-приложением: "_cp},
    {26, "Внешний редактор не найден: "_cp},
    {27, "Путь к редактору не найден: "_cp},
    {28, "Невозможно запустить внешний редактор: "_cp},
    {29, "Невозможно прочесть шаблон: "_cp},
    {30, "Невозможно создать файл отчёта: "_cp},
    {31, "Текст характеристики повторяется: "_cp},
    {32, "Нельзя удалить ВСЕ группы должностей."_cp},
    {33, "Нельзя удалить ВСЕ личностные качества."_cp},
    {34, "Файл слишком велик (больше "_cp},
    {35, "Сохранение было прервано, файлы остались в прежнем виде: "_cp},
    {36, "Файл изменён другой программой после того, как был прочитан. Перезаписать его?"_cp},
    {37,
     "Файл принадлежит другому пользователю или имеет другие имена. Заменить его новым файлом?"_cp},
    {38, "Оценки в оценочном листе не сохранены. Сохранить их в файле оценки?"_cp},
    {39, "В таблице нет группы должностей, по которой составлена оценка: "_cp},
    {40, "Этих качеств больше нет в таблице, их описания взяты из файла: "_cp},
    {41, "Проставленные в оценочном листе оценки будут потеряны. Продолжать?"_cp},
    {46, "Не найдена программа для открытия документа ("_cp},
    {47, "Невозможно скопировать файл "_cp},
    {48, "Файл не является таблицей качеств, файлом имён или файлом оценки: "_cp},
    {42, "Составлено документов: "_cp},
    {43, "Для сохранения в PDF нужен LibreOffice (программа soffice), но он не установлен."_cp},
    {49, "Аттестация была изменена. Сохранить изменения?"_cp},
    {50, "Удалить сотрудника из аттестации: "_cp},
    {51, "Файл оценки сотрудника не указан: "_cp},
    {52, "Составлено документов аттестации: "_cp},
};

// Union of the window and message numbers. The window numbers are all 100 or more and the message
// numbers are all below 100, so the two tables cannot collide with each other.
std::set<int> AllContexts() {
  std::set<int> all(std::begin(kWindowContexts), std::end(kWindowContexts));
  for (const auto& m : kMessageTopics) all.insert(m.context);
  return all;
}

// Joins every block's text and puts a newline after each one. Blocks "ab" and "c" give "ab\nc\n",
// 5 bytes. Because of that newline, a quoted message split across two blocks does not match.
std::string TopicText(const THelpTopic& topic) {
  std::string text;
  for (const auto& block : topic.Blocks) text += block.Text + "\n";
  return text;
}

class HelpContentTest : public ::testing::Test {
 protected:
  // The shipped file is read from the source tree named by KADROTCH_SOURCE_DIR. An ASSERT failing
  // in SetUp stops the test before its body when the variable is unset or the file does not load
  // as Ok.
  void SetUp() override {
    const char* source = std::getenv("KADROTCH_SOURCE_DIR");
    ASSERT_NE(source, nullptr) << "KADROTCH_SOURCE_DIR is not set";
    file = std::filesystem::path(source) / "data" / "tree" / "HELP" / "kadrotch.hlp";
    ASSERT_EQ(help.Load(file), THelpLoad::Ok) << file;
  }

  std::filesystem::path file;
  THelpFile help;
};

TEST_F(HelpContentTest, EveryContextNumberHasARealTopicAndNoOtherNumberIsUsed) {
  const auto all = AllContexts();
  // Guards the tables themselves. The 20 window numbers and the 46 message numbers are all
  // distinct, giving 66. A number entered twice in either table would shrink the set and fail
  // here.
  ASSERT_EQ(all.size(), 66u);
  for (int context : all) {
    const THelpTopic* topic = help.Find(context);
    ASSERT_NE(topic, nullptr) << "no topic " << context;
    EXPECT_FALSE(topic->Title.empty()) << context;
    // Below 200 bytes of joined text, newlines counted, a topic is treated as a stub.
    EXPECT_GE(TopicText(*topic).size(), 200u) << "topic " << context << " is a stub";
    EXPECT_FALSE(topic->Keywords.empty()) << "topic " << context << " is not in the index";
  }
  // The reverse check: a topic whose number no window or message uses fails here.
  for (const auto& topic : help.Topics())
    EXPECT_TRUE(all.count(topic.Context)) << "topic " << topic.Context << " is opened by nothing";
  // Every topic number is in `all`, and every member of `all` was found. So the two sizes can only
  // be equal when no number belongs to two topics.
  EXPECT_EQ(help.Topics().size(), all.size()) << "a context number appears twice";
}

TEST_F(HelpContentTest, MessageTopicsQuoteTheirMessage) {
  for (const auto& m : kMessageTopics) {
    const THelpTopic* topic = help.Find(m.context);
    ASSERT_NE(topic, nullptr) << m.context;
    // Plain substring search over the joined bytes. Letter case, spacing and any trailing blank
    // must match exactly.
    EXPECT_NE(TopicText(*topic).find(m.text), std::string::npos)
        << "topic " << m.context << " does not quote: " << U(std::string(m.text));
  }
}

TEST_F(HelpContentTest, ContentsIndexAndLinksReachEveryTopic) {
  EXPECT_FALSE(help.Introduction().empty());
  std::set<int> inSections;
  for (const auto& section : help.Sections()) {
    EXPECT_FALSE(section.Title.empty()) << "topics outside any section";
    // A number listed under two sections still passes, since only the union of the sections is
    // compared.
    inSections.insert(section.Contexts.begin(), section.Contexts.end());
  }
  // Set equality: every topic sits in some section, and no section lists a number outside the
  // tables.
  EXPECT_EQ(inSections, AllContexts());

  std::set<int> indexed;
  // The same rule for the index: each topic has at least one entry, and no entry points to an
  // unknown number.
  for (const auto& entry : help.Index()) indexed.insert(entry.Context);
  EXPECT_EQ(indexed, AllContexts());

  for (const auto& topic : help.Topics()) {
    // Each topic must offer at least one link. Every link must resolve to a topic, and none may
    // point back to its own topic.
    EXPECT_FALSE(topic.See.empty()) << "topic " << topic.Context << " links nowhere";
    for (int target : topic.See) {
      EXPECT_NE(help.Find(target), nullptr) << topic.Context << " links to missing " << target;
      EXPECT_NE(target, topic.Context) << "topic " << topic.Context << " links to itself";
    }
  }
}

TEST_F(HelpContentTest, SearchFindsTheTopicsAUserWouldLookFor) {
  const struct {
    std::string_view query;
    int context;
  } cases[] = {
      {"с чего начать"_cp, 100},      {"календарь"_cp, 103},      {"report.rtf"_cp, 30},
      {"винительном падеже"_cp, 105}, {"автозаполнение"_cp, 108}, {"повторяемый блок"_cp, 120},
      {"протокол заседания"_cp, 123}, {"пропущен срок"_cp, 112},  {"кадровый резерв"_cp, 113},
  };
  for (const auto& c : cases) {
    // Search returns context numbers. Only the presence of the expected topic is checked here, not
    // its rank; ranking is tested with the sample file.
    const auto found = help.Search(c.query);
    EXPECT_NE(std::find(found.begin(), found.end(), c.context), found.end())
        << U(std::string(c.query)) << " does not find topic " << c.context;
  }
}

}  // namespace
}  // namespace kadrotch
