/*
 * Lays out the form that names a new wallet and sets its password, and drives the creation. Each
 * edit runs refresh(), which compares the two passwords and enables the button from canCreate();
 * the button and Enter in the confirmation both lead to create(). That coroutine takes the
 * passwords out of the fields, awaits generateKey() and passes the keystore straight to
 * postCreate(). The creating_ flag keeps a second run out while a key is being made.
 */
#include "screens/join/join_create_key_widget.h"

#include <QPointer>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <chrono>

#include "frame/defines/translations.h"
#include "frame/widget/detach.h"
#include "frame/widget/feedback.h"
#include "keystore/password_rule.h"
#include "screens/join/join_style.h"

namespace zw::screens {
namespace {

using namespace std::chrono_literals;

// Borrows the UTF-16 units without copying, so the result holds only while that QString lives
// unchanged. In canCreate() even a temporary lasts until the call it is passed to returns.
std::u16string_view view(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())};
}

}  // namespace

JoinCreateKeyWidget::JoinCreateKeyWidget(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("joinCreateKey"));
  controller_ = new KeyCreationController(this);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(join_style::header(this, &close_));

  auto* content = new QVBoxLayout;
  content->setContentsMargins(24, 0, 24, 24);
  content->addWidget(join_style::title(frame::tr_("new_create"), this));
  content->addWidget(join_style::body(frame::tr_("sm10_a20_text_01"), this));
  content->addSpacing(16);
  content->addWidget(join_style::stepBadge(QStringLiteral("2"), this));
  content->addWidget(join_style::body(frame::tr_("sm10_a20_text_02"), this));

  frame::PasswordFieldEx::Options name;
  name.pattern = QString::fromLatin1(services::KeyCreationService::kNamePattern);
  name.labelText = frame::tr_("sm10_a20_text_03");
  name.hintText = name.labelText;
  name.errorText = frame::tr_("sm10_a20_text_03_1");
  name.isPlainText = true;
  // The callbacks read the members when they run, not when they are made, so they may name fields
  // built further down. None may fire before the constructor has set the three fields and create_.
  name.onChanged = [this](const QString&) { refresh(); };
  name.onSubmitted = [this](const QString&) { password_->lineEdit()->setFocus(); };
  name_ = new frame::PasswordFieldEx(name, this);
  name_->setObjectName(QStringLiteral("walletName"));

  frame::PasswordFieldEx::Options password;
  // The minimum length goes into the pattern: a minimum of 8 would give ".{8,}", eight or more
  // characters of any kind.
  password.pattern = QStringLiteral(".{%1,}").arg(keystore::kMinimumPasswordLength);
  password.labelText = frame::tr_("sm10_a20_text_04");
  password.hintText = password.labelText;
  password.errorText = frame::tr_("wallet_send_input_password_error");
  password.showVisibilityToggle = true;
  password.reserveErrorLine = true;
  password.onChanged = [this](const QString&) { refresh(); };
  password.onSubmitted = [this](const QString&) { confirmation_->lineEdit()->setFocus(); };
  password_ = new frame::PasswordFieldEx(password, this);
  password_->setObjectName(QStringLiteral("walletPassword"));

  // The confirmation is the same text typed again, checked against the
  // first entry as it stands, never as a pattern made from it.
  frame::PasswordFieldEx::Options confirmation;
  confirmation.labelText = frame::tr_("sm10_a20_text_05");
  confirmation.hintText = confirmation.labelText;
  // What fails here is the likeness to the first entry; its length is the
  // first field's to tell.
  confirmation.errorText = frame::tr_("settings_password_mismatch");
  confirmation.showVisibilityToggle = true;
  confirmation.reserveErrorLine = true;
  confirmation.onChanged = [this](const QString&) { refresh(); };
  confirmation.onSubmitted = [this](const QString&) {
    refresh();
    // Enter arrives here even while the button is disabled, so validity is asked again.
    if (canCreate()) frame::detach(create(), "join_create_key_widget: create");
  };
  confirmation_ = new frame::PasswordFieldEx(confirmation, this);
  confirmation_->setObjectName(QStringLiteral("verify_input"));

  content->addWidget(name_);
  content->addWidget(password_);
  content->addWidget(confirmation_);
  content->addStretch(1);
  create_ = join_style::bottomButton(frame::tr_("create"), this);
  create_->setObjectName(QStringLiteral("createWallet"));
  connect(create_, &QPushButton::clicked, this,
          [this] { frame::detach(create(), "join_create_key_widget: create"); });
  content->addWidget(create_);
  join_style::addContent(column, content);
  // Comes last because it reads all three fields and the button.
  refresh();
}

bool JoinCreateKeyWidget::canCreate() const {
  return services::KeyCreationService::canCreate(view(name_->text()), view(password_->text()),
                                 view(confirmation_->text()));
}

void JoinCreateKeyWidget::refresh() {
  // An empty confirmation is not compared, so no mismatch is raised before it is typed. Editing
  // the first password also comes through here and renews the verdict on a confirmation already
  // entered.
  if (!confirmation_->text().isEmpty()) {
    confirmation_->bloc()->onConfirmationChanged(password_->text(), confirmation_->text());
  }
  create_->setEnabled(canCreate() && !creating_);
}

QCoro::Task<void> JoinCreateKeyWidget::create() {
  if (creating_ || !canCreate()) co_return;
  // The page can be destroyed while the coroutine is suspended; after each wait, members may be
  // touched only once this pointer is checked.
  QPointer<JoinCreateKeyWidget> self(this);
  creating_ = true;
  // Whichever way the creation ends, even by an exception, the form takes
  // a new attempt once valid passwords are typed again.
  const auto done = qScopeGuard([self] {
    if (!self) return;
    self->creating_ = false;
    self->refresh();
  });
  // With creating_ set, this disables the button before the first suspension.
  refresh();
  setFocus();
  const QString name = name_->text();
  // The passwords leave the fields here; the controller wipes its copy.
  QString password = password_->takeText();
  // The name field is left alone, so a retry needs only the passwords.
  confirmation_->wipe();
  std::optional<keystore::Keystore> keystore;
  {
    frame::ProgressScope progress(frame::tr_("processing"));
    keystore = co_await controller_->generateKey(name, std::move(password));
  }
  // The controller is a child of this page and went with it, so not even its error text can be
  // read.
  if (!self) co_return;
  creating_ = false;
  refresh();
  if (!keystore) {
    frame::Feedback::instance().showError(controller_->lastErrorText(), 2s);
    co_return;
  }
  // No wait or nested event loop may come between generateKey() and this call: the first one's
  // hold on the window has ended, and the key is not stored until postCreate() has done it. The
  // result is dropped because postCreate() shows its own failures.
  co_await controller_->postCreate(std::move(*keystore));
}

}  // namespace zw::screens
