/*
 * Shows a password sheet as either a busy notice or an entry form, following the face its
 * controller reports. Controller changes go through showFace, and edits through updateEnter, which
 * decides whether the button may be pressed. A click or the keyboard ends in enter, which hands
 * the typed secret to the controller directly or, for a new authentication, through an
 * asynchronous registration. Both fields are wiped when the controller finishes and when the
 * widget is destroyed.
 */
#include "sheets/password_bottom_widget.h"

#include <QVBoxLayout>

#include "frame/defines/translations.h"
#include "frame/widget/detach.h"

namespace zw::sheets {
namespace {

using Face = PasswordSheetController::Face;

// As many characters as a wallet password needs, none a line break, anywhere
// in the text.
const QString kPasswordPattern =
    QStringLiteral("[^\\n]{%1}").arg(PasswordSheetController::kMinimumLength);

// Builds the options both fields start from. The label is the caller's wording or, without one,
// the translation of the key, and it serves as the hint too.
frame::PasswordFieldEx::Options fieldOptions(const char* key, const std::optional<QString>& label,
                                             int minimumLength) {
  frame::PasswordFieldEx::Options options;
  // The pattern demands kMinimumLength characters, so it is set only when the sheet asks for at
  // least that many. Under a lower minimum it would fault a short password that the sheet's own
  // minimum lets through.
  if (minimumLength >= PasswordSheetController::kMinimumLength) options.pattern = kPasswordPattern;
  options.labelText = label.value_or(frame::tr_(key));
  options.hintText = options.labelText;
  options.errorText = frame::tr_("wallet_send_input_password_error");
  options.showVisibilityToggle = true;
  return options;
}

}  // namespace

// Without special wording, an empty Wording leaves each label and the button text to its
// translated default.
PasswordBottomWidget::PasswordBottomWidget(PasswordSheetController* controller, QWidget* header,
                                           std::optional<QString> message, QWidget* parent)
    : PasswordBottomWidget(controller, header, std::move(message), Wording(), parent) {}

PasswordBottomWidget::PasswordBottomWidget(PasswordSheetController* controller, QWidget* header,
                                           std::optional<QString> message, const Wording& wording,
                                           QWidget* parent)
    : QWidget(parent), controller_(controller), message_(std::move(message)) {
  // The widget takes ownership: the controller is destroyed with it, so the caller must not delete
  // it afterwards or share it with another sheet.
  controller_->setParent(this);
  setMinimumWidth(280);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);

  waiting_ = new QWidget(this);
  auto* waitingColumn = new QVBoxLayout(waiting_);
  waitingColumn->setContentsMargins(0, 8, 0, 8);
  auto* spinner = new QProgressBar(waiting_);
  // An equal minimum and maximum of 0 makes the bar a busy indicator with no measured progress.
  spinner->setRange(0, 0);
  spinner->setTextVisible(false);
  spinner->setFixedHeight(6);
  waitingColumn->addWidget(spinner);
  auto* waitingText =
      new QLabel(frame::tr_("wallet_send_input_checking_device_credential"), waiting_);
  waitingText->setTextFormat(Qt::PlainText);
  waitingText->setAlignment(Qt::AlignCenter);
  waitingText->setWordWrap(true);
  waitingColumn->addWidget(waitingText);
  column->addWidget(waiting_);

  entry_ = new QWidget(this);
  auto* entryColumn = new QVBoxLayout(entry_);
  entryColumn->setContentsMargins(0, 0, 0, 0);
  entryColumn->setSpacing(12);
  // The header is optional; once in the layout it belongs to the entry form and is hidden with it
  // while waiting.
  if (header != nullptr) entryColumn->addWidget(header);
  prompt_ = new QLabel(entry_);
  prompt_->setTextFormat(Qt::PlainText);
  prompt_->setWordWrap(true);
  entryColumn->addWidget(prompt_);
  const int minimumLength = controller_->minimumLength();
  frame::PasswordFieldEx::Options passwordOptions =
      fieldOptions("wallet_send_input_password_subtitle", wording.passwordLabel, minimumLength);
  // A sheet that opens saying the last answer was wrong keeps that line's
  // room once the first key puts it away: the sheet would shrink, and the
  // field move under the caret.
  passwordOptions.reserveErrorLine = wording.wrongAnswer.has_value();
  password_ = new frame::PasswordFieldEx(passwordOptions, entry_);
  password_->setObjectName(QStringLiteral("passwordField"));
  entryColumn->addWidget(password_);
  if (wording.wrongAnswer) password_->showFailure(*wording.wrongAnswer);
  // What fails in the confirmation is its likeness to the first entry,
  // whose length is the first field's to tell: no pattern of its own, and
  // the words for a mismatch.
  frame::PasswordFieldEx::Options verifyOptions = fieldOptions(
      "wallet_send_input_verify_password_subtitle", wording.verifyLabel, minimumLength);
  verifyOptions.pattern.reset();
  verifyOptions.errorText = frame::tr_("settings_password_mismatch");
  verify_ = new frame::PasswordFieldEx(verifyOptions, entry_);
  verify_->setObjectName(QStringLiteral("verifyField"));
  entryColumn->addWidget(verify_);
  enter_ = new QPushButton(wording.enterText.value_or(frame::tr_("enter")), entry_);
  enter_->setObjectName(QStringLiteral("passwordEnter"));
  enter_->setFixedHeight(36);
  enter_->setDefault(true);
  entryColumn->addWidget(enter_);
  column->addWidget(entry_);

  // The confirmation is compared literally with the first entry, and follows
  // it when the first entry changes.
  connect(password_->lineEdit(), &QLineEdit::textChanged, this, [this] {
    // An empty confirmation is left alone, so nobody is told of a mismatch before starting to type
    // the second entry.
    if (face_ == Face::InputWithVerify && !verify_->text().isEmpty()) {
      verify_->bloc()->onConfirmationChanged(password_->text(), verify_->text());
    }
    updateEnter();
  });
  connect(verify_->lineEdit(), &QLineEdit::textChanged, this, [this](const QString& text) {
    verify_->bloc()->onConfirmationChanged(password_->text(), text);
    updateEnter();
  });
  connect(enter_, &QPushButton::clicked, this, &PasswordBottomWidget::enter);
  connect(controller_, &PasswordSheetController::changed, this, &PasswordBottomWidget::showFace);
  // The fields are wiped before the signal goes on, since a receiver may close the sheet in answer
  // to it.
  connect(controller_, &PasswordSheetController::finished, this, [this] {
    clearFields();
    emit finished();
  });

  // The present face is drawn first, and the controller starts last, when every connection is in
  // place, so that no change or finish it signals while starting is missed.
  showFace();
  controller_->start();
}

// The fields are child widgets, which QWidget deletes only after this body has run, so they can
// still be wiped here.
PasswordBottomWidget::~PasswordBottomWidget() { clearFields(); }

void PasswordBottomWidget::clearFields() {
  // Drops the undo history too and wipes the text the fields held.
  for (frame::PasswordFieldEx* field : {password_, verify_}) field->wipe();
}

void PasswordBottomWidget::showFace() {
  const Face face = controller_->face();
  // The controller may signal a change that leaves the face as it was; focus moves only on a real
  // change, so the caret is not pulled out of the confirmation field.
  const bool changedFace = face != face_;
  face_ = face;
  waiting_->setVisible(face == Face::Waiting);
  entry_->setVisible(face != Face::Waiting);
  verify_->setVisible(face == Face::InputWithVerify);
  // The caller's message, when there is one, replaces the default prompt on every face.
  const char* defaultKey = face == Face::NewAuthentication
                               ? "wallet_send_input_new_auth_password_input_message"
                               : "wallet_send_input_password_direct_input_message";
  prompt_->setText(message_.value_or(frame::tr_(defaultKey)));
  updateEnter();
  if (changedFace && face != Face::Waiting) password_->setFocus();
}

// Each face has its own rule: waiting never enables the button, a single entry must pass canEnter,
// and a verified one must pass verifyPassword with both texts.
void PasswordBottomWidget::updateEnter() {
  bool enabled = false;
  switch (face_) {
    case Face::Waiting:
      break;
    case Face::DirectInput:
    case Face::NewAuthentication:
      enabled = PasswordSheetController::canEnter(password_->text(), controller_->minimumLength());
      break;
    case Face::InputWithVerify:
      enabled = PasswordSheetController::verifyPassword(password_->text(), verify_->text(),
                                                        controller_->minimumLength());
      break;
  }
  // A running registration overrides the rule, so typing during it cannot bring the button back.
  enter_->setEnabled(enabled && !registering_);
}

void PasswordBottomWidget::enter() {
  // The keyboard path gets here without a click, so the state is worked out afresh and a disabled
  // button stops it too.
  updateEnter();
  if (!enter_->isEnabled()) return;
  if (face_ == Face::NewAuthentication) {
    frame::detach(registerPassword(), "password_bottom_widget: registerPassword");
    return;
  }
  // The confirmation has served its purpose; only the first entry travels.
  verify_->wipe();
  controller_->deliver(password_->takeSecret());
}

// Registers the typed password and delivers it, keeping the button disabled until the controller
// answers.
QCoro::Task<void> PasswordBottomWidget::registerPassword() {
  // The flag goes up before the first suspension, so a second Enter finds the button disabled and
  // starts no second registration.
  registering_ = true;
  updateEnter();
  // The sheet may be destroyed while the registration is awaited; the weak pointer tells, and then
  // no member may be touched after the co_await.
  QPointer<PasswordBottomWidget> self(this);
  SecretBuffer typed = password_->takeSecret();
  const bool done = co_await controller_->registerAndDeliver(std::move(typed));
  if (!self) co_return;
  registering_ = false;
  // After a failed registration the form starts empty, and the password has to be typed again.
  if (!done) clearFields();
  updateEnter();
}

// Enter in the first of two fields moves on to the confirmation instead of submitting. Anywhere
// else it acts as the button does.
void PasswordBottomWidget::submitFromKeyboard() {
  if (face_ == Face::InputWithVerify && password_->lineEdit()->hasFocus()) {
    // A confirmation already typed is compared again before it gets the focus, so its error state
    // fits the present first entry.
    if (!verify_->text().isEmpty()) {
      verify_->bloc()->onConfirmationChanged(password_->text(), verify_->text());
    }
    verify_->setFocus();
    return;
  }
  enter();
}

}  // namespace zw::sheets
