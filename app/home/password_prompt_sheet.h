#pragma once

#include <qcoro/qcorotask.h>

#include <QWidget>
#include <optional>

namespace zw::frame {
class PasswordFieldEx;
}

namespace zw::home {

// One entry of a keystore's existing password in a bottom sheet: Enter or
// the button hands the text over (the field is emptied), Esc or the close
// control give nothing.
class PasswordPromptSheet : public QWidget {
  Q_OBJECT

 public:
  explicit PasswordPromptSheet(QWidget* parent = nullptr);
  static QCoro::Task<std::optional<QString>> ask();

  frame::PasswordFieldEx* field() const { return field_; }
  void submit();

 private:
  frame::PasswordFieldEx* field_;
};

}  // namespace zw::home
