#pragma once

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>
#include <optional>

#include "sheets/password_sheet_controller.h"
#include "frame/widget/password_field_ex.h"

namespace zw::sheets {

// The password sheet's content: the waiting face (a spinner while the device
// is checked) and the entry faces (one field, two fields that must match,
// or one field that registers the password for device unlock). It draws the
// controller's face and hands what is typed to it; the fields are emptied
// whenever a password leaves them and when the sheet goes.
class PasswordBottomWidget : public QWidget {
  Q_OBJECT

 public:
  // What a flow words its own way; each absent one keeps the sheet's text.
  struct Wording {
    Wording() = default;
    std::optional<QString> passwordLabel;
    std::optional<QString> verifyLabel;
    std::optional<QString> enterText;
    // Under the password field as the sheet opens, until the next key: the
    // last answer was wrong.
    std::optional<QString> wrongAnswer;
  };

  // Takes `controller` (and `header`, when given) as children.
  PasswordBottomWidget(PasswordSheetController* controller, QWidget* header,
                       std::optional<QString> message, QWidget* parent = nullptr);
  PasswordBottomWidget(PasswordSheetController* controller, QWidget* header,
                       std::optional<QString> message, const Wording& wording,
                       QWidget* parent = nullptr);
  ~PasswordBottomWidget() override;

  PasswordSheetController* controller() const { return controller_; }
  frame::PasswordFieldEx* passwordField() const { return password_; }
  frame::PasswordFieldEx* verifyField() const { return verify_; }
  QPushButton* enterButton() const { return enter_; }
  QLabel* promptLabel() const { return prompt_; }
  QWidget* waitingFace() const { return waiting_; }
  QWidget* entryFace() const { return entry_; }
  PasswordSheetController::Face shownFace() const { return face_; }

  // Enter on the keyboard: the same rules as the enter button, from
  // whichever field has the focus.
  void submitFromKeyboard();

 signals:
  // The sheet is done with the delivered password.
  void finished();

 private:
  void showFace();
  void updateEnter();
  void enter();
  QCoro::Task<void> registerPassword();
  void clearFields();

  PasswordSheetController* controller_;
  std::optional<QString> message_;
  QWidget* waiting_;
  QWidget* entry_;
  QLabel* prompt_;
  frame::PasswordFieldEx* password_;
  frame::PasswordFieldEx* verify_;
  QPushButton* enter_;
  PasswordSheetController::Face face_ = PasswordSheetController::Face::Waiting;
  bool registering_ = false;
};

}  // namespace zw::sheets
