#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <optional>

#include "common/secure_memory.h"
#include "frame/defines/password_validation.h"
#include "frame/widget/glyph.h"

namespace zw::frame {

// The one-line field in which a person types a password (or, unmasked,
// another short text). What is typed is checked against `pattern` (a regular
// expression that must match somewhere; the empty pattern asks for the
// strength rule) through the field's PasswordBloc, and a failure shows under
// the field. While masked, the text cannot be copied or cut. The reveal
// control shows the text only while it is held down.
class PasswordFieldEx : public QWidget {
  Q_OBJECT

 public:
  struct Options {
    Options() = default;
    std::optional<QString> pattern;    // ".*" when absent
    std::optional<QString> labelText;  // tr_("password_field_label") when absent
    std::optional<QString> hintText;
    std::optional<QString> errorText;  // in place of the failure's own text
    std::optional<int> maxLength;
    bool showVisibilityToggle = false;
    bool isPlainText = false;
    // The error line keeps its room while no error shows, so that the
    // fields below stay where the person aims as the line comes and goes
    // (the field that goes wrong at the first character typed).
    bool reserveErrorLine = false;
    std::function<void(const QString&)> onSubmitted;
    std::function<void(const QString&)> onChanged;
  };

  explicit PasswordFieldEx(Options options, QWidget* parent = nullptr);

  QLineEdit* lineEdit() const { return edit_; }
  PasswordBloc* bloc() const { return bloc_; }
  QString text() const { return edit_->text(); }
  // The text, handed over: the field is emptied (undo history included).
  QString takeText();
  // The text, taken out once into a wiped buffer: the field is emptied as
  // with takeText and the text's own copy is wiped.
  SecretBuffer takeSecret();
  // Empties the field and wipes the text it held.
  void wipe();
  // Shows `text` on the error line, as written, until the next edit (the
  // last answer was wrong): under the field it is about.
  void showFailure(const QString& text);

  bool isObscured() const;
  // The error line as shown; empty when there is none.
  QString errorLine() const;
  bool hasError() const { return !errorLine().isEmpty(); }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void applyMasking();
  void showError(const std::optional<QString>& failure);

  Options options_;
  PasswordBloc* bloc_;
  QLabel* label_;
  QLineEdit* edit_;
  QToolButton* reveal_ = nullptr;
  QLabel* error_;
  bool obscure_ = true;
};

}  // namespace zw::frame
