/*
 * Checks passwords with stateless rules that return an error text or nothing, and PasswordBloc
 * turns each result into one signal. An empty pattern selects the built-in strength rule, and a
 * confirmation is compared with the first entry alone.
 */
#include "frame/defines/password_validation.h"

#include <QRegularExpression>

namespace zw::frame {
namespace {

constexpr qsizetype kMinStrongLength = 9;

bool containsAny(const QString& text, QStringView chars) {
  for (QChar c : text) {
    if (chars.contains(c)) return true;
  }
  return false;
}

// Compares UTF-16 units, so accented letters such as "É" are outside A to Z.
bool containsRange(const QString& text, char16_t first, char16_t last) {
  for (QChar c : text) {
    if (c.unicode() >= first && c.unicode() <= last) return true;
  }
  return false;
}

}  // namespace

// "Abcdef1!" has 8 characters and fails; "Abcdefg1!" has 9 and passes.
bool Validation::meetsStrengthRule(const QString& text) {
  return text.size() >= kMinStrongLength && containsRange(text, u'A', u'Z') &&
         containsRange(text, u'0', u'9') && containsRange(text, u'a', u'z') &&
         containsAny(text, u"!@#$%^&*(),.?\":{}|<>");
}

std::optional<QString> Validation::validate(const QString& pattern, const QString& text) {
  // Handled apart because an empty regular expression would match every text.
  if (pattern.isEmpty()) {
    if (meetsStrengthRule(text)) return std::nullopt;
    return QString::fromUtf8(kInvalidFormat);
  }
  const QRegularExpression regex(pattern);
  // An invalid expression never matches, so without this check a broken pattern would be reported
  // as a bad password.
  if (!regex.isValid()) return regex.errorString();
  if (regex.match(text).hasMatch()) return std::nullopt;
  return QString::fromUtf8(kInvalidFormat);
}

std::optional<QString> Validation::validateConfirmation(const QString& first,
                                                        const QString& confirmation) {
  // Two empty entries are equal and pass.
  if (first == confirmation) return std::nullopt;
  return QString::fromUtf8(kInvalidFormat);
}

void PasswordBloc::onPasswordChanged(const QString& pattern, const QString& text) {
  report(text, Validation::validate(pattern, text));
}

void PasswordBloc::onConfirmationChanged(const QString& first, const QString& confirmation) {
  report(confirmation, Validation::validateConfirmation(first, confirmation));
}

void PasswordBloc::report(const QString& text, const std::optional<QString>& error) {
  if (error) {
    emit failed(*error);
  } else {
    emit passed(text);
  }
}

}  // namespace zw::frame
