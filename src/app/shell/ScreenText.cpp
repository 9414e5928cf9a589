/*
 * Converts between Windows-1251 bytes and QString with Qt's named codec, and checks that a text
 * holds only characters the model's encoding can store.
 */
#include "shell/ScreenText.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include "russian/Cp1251.h"

namespace kadrotch::ui {

QString ToScreen(std::string_view cp1251) {
  QStringDecoder decoder("windows-1251");
  return decoder(QByteArrayView(cp1251.data(), qsizetype(cp1251.size())));
}

std::string FromScreen(const QString& text) {
  QStringEncoder encoder("windows-1251");
  QByteArray bytes = encoder(text);
  return std::string(bytes.constData(), size_t(bytes.size()));
}

bool FitsCp1251(const QString& text) {
  for (QChar ch : text) {
    // A surrogate is half of a character outside the basic plane, which no single Windows-1251
    // byte can hold.
    if (ch.isSurrogate() || UnicodeToCp1251(ch.unicode()) < 0) return false;
  }
  return true;
}

QValidator::State TCp1251Validator::validate(QString& input, int&) const {
  // Invalid rather than Intermediate, so the edit refuses the change; an empty text is Acceptable.
  return FitsCp1251(input) ? Acceptable : Invalid;
}

}  // namespace kadrotch::ui
