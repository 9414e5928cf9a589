/*
 * Checks the conversion between one-byte code-page text and the QString shown on screen, and the
 * input validator built on that code page. ToScreen and FromScreen must undo each other across the
 * byte range. The validator and FitsCp1251 must agree on which Unicode text can be stored.
 */
#include <gtest/gtest.h>

#include "russian/Cp1251.h"
#include "shell/ScreenText.h"

namespace kadrotch::ui {
namespace {

TEST(ScreenText, ConversionPairRoundTripsEveryAssignedByte) {
  std::string all;
  // Bytes 1 to 255 are all included except the single value skipped here. Byte 0 is left out, and
  // the round trip through ToScreen and FromScreen must give back the same bytes.
  for (int b = 1; b < 256; ++b)
    if (b != 0x98) all.push_back(static_cast<char>(b));
  EXPECT_EQ(FromScreen(ToScreen(all)), all);
  EXPECT_EQ(ToScreen(std::string("Иванов"_cp)), QString::fromUtf8("Иванов"));
}

TEST(ScreenText, ValidatorRefusesCharactersOutsideTheCodePage) {
  TCp1251Validator validator;
  struct Case {
    const char* utf8;
    QValidator::State state;
  };
  const Case cases[] = {
      {"Иванов Ёж №5 «тест»", QValidator::Acceptable},
      {"", QValidator::Acceptable},
      {"中文", QValidator::Invalid},
      {"Ω", QValidator::Invalid},
      {"emoji 😀", QValidator::Invalid},
  };
  for (const auto& c : cases) {
    QString text = QString::fromUtf8(c.utf8);
    int pos = 0;
    EXPECT_EQ(validator.validate(text, pos), c.state) << c.utf8;
    // FitsCp1251 is true exactly when the validator answers Acceptable. The empty string counts as
    // acceptable.
    EXPECT_EQ(FitsCp1251(text), c.state == QValidator::Acceptable) << c.utf8;
  }
}

}  // namespace
}  // namespace kadrotch::ui
