#pragma once

#include <QObject>
#include <QString>
#include <optional>

namespace zw::frame {

// The rules a password field checks what is typed against.
class Validation {
 public:
  // The failure every rule reports.
  static constexpr const char* kInvalidFormat = "Invalid password format :(";

  // Nothing when `text` passes, else the failure's text. The empty pattern
  // asks for the strength rule; any other pattern must match somewhere in
  // the text (it carries its own anchors). A pattern that is not a valid
  // regular expression fails with its syntax error.
  static std::optional<QString> validate(const QString& pattern, const QString& text);

  // At least 9 characters with an upper-case letter, a lower-case letter, a
  // digit and one of ! @ # $ % ^ & * ( ) , . ? " : { } | < >.
  static bool meetsStrengthRule(const QString& text);

  // A confirmation passes when it equals the first entry exactly, whatever
  // characters the password holds.
  static std::optional<QString> validateConfirmation(const QString& first,
                                                     const QString& confirmation);
};

// Feeds a field's text through a rule and reports each outcome, so that a
// field can show or clear its error line and other screens can check a
// confirmation against the first entry.
class PasswordBloc : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  void onPasswordChanged(const QString& pattern, const QString& text);
  void onConfirmationChanged(const QString& first, const QString& confirmation);

 signals:
  void passed(const QString& text);
  void failed(const QString& error);

 private:
  void report(const QString& text, const std::optional<QString>& error);
};

}  // namespace zw::frame
