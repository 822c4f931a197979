#pragma once

#include <qcoro/qcorotask.h>

#include <QPushButton>
#include <QToolButton>
#include <QWidget>

#include "screens/join/key_creation_controller.h"
#include "frame/widget/password_field_ex.h"

namespace zw::screens {

// Page 2 of "/join": the wallet's name, its password and the password again;
// "create" makes the wallet (KeyCreationController) under a progress
// overlay, then stores and backs it up. A failed creation says why and
// keeps what was typed but the passwords.
class JoinCreateKeyWidget : public QWidget {
  Q_OBJECT
 public:
  explicit JoinCreateKeyWidget(QWidget* parent = nullptr);

  frame::PasswordFieldEx* nameField() const { return name_; }
  frame::PasswordFieldEx* passwordField() const { return password_; }
  frame::PasswordFieldEx* confirmationField() const { return confirmation_; }
  QPushButton* createButton() const { return create_; }
  QToolButton* closeButton() const { return close_; }
  KeyCreationController& controller() { return *controller_; }

  bool canCreate() const;
  // What "create" does; resolves when the creation and its storing end.
  QCoro::Task<void> create();

 private:
  void refresh();

  KeyCreationController* controller_;
  frame::PasswordFieldEx* name_;
  frame::PasswordFieldEx* password_;
  frame::PasswordFieldEx* confirmation_;
  QPushButton* create_;
  QToolButton* close_;
  bool creating_ = false;
};

}  // namespace zw::screens
