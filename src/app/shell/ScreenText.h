// The one conversion pair between the model's Windows-1251 bytes and the
// screen's QString, plus the check that keeps input inside Windows-1251.
#pragma once

#include <QString>
#include <QValidator>
#include <string>
#include <string_view>

namespace kadrotch::ui {

QString ToScreen(std::string_view cp1251);
// Characters that Windows-1251 cannot hold never reach here: inputs refuse them.
std::string FromScreen(const QString& text);
bool FitsCp1251(const QString& text);

// Validator for line edits: refuses, as typed or pasted, any text with a
// character outside Windows-1251.
class TCp1251Validator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& pos) const override;
};

}  // namespace kadrotch::ui
