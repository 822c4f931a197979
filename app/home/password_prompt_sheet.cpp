/*
 * Asks for a password with one field and an OK button: Enter and the button both end in submit(),
 * which closes the sheet with the text, and the ask() that opened it gets that text as its result.
 */
#include "home/password_prompt_sheet.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "frame/defines/translations.h"
#include "frame/widget/password_field_ex.h"
#include "frame/widget/sheet_host.h"

namespace zw::home {

PasswordPromptSheet::PasswordPromptSheet(QWidget* parent) : QWidget(parent) {
  setObjectName("passwordPromptSheet");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 8, 16, 16);
  auto* message = new QLabel(frame::tr_("wallet_send_input_password_direct_input_message"), this);
  message->setWordWrap(true);
  layout->addWidget(message);
  frame::PasswordFieldEx::Options options;
  options.labelText = frame::tr_("wallet_send_input_password_subtitle");
  options.showVisibilityToggle = true;
  options.onSubmitted = [this](const QString&) { submit(); };
  field_ = new frame::PasswordFieldEx(options, this);
  layout->addWidget(field_);
  auto* ok = new QPushButton(frame::tr_("ok"), this);
  ok->setObjectName("passwordPromptOk");
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &PasswordPromptSheet::submit);
  layout->addWidget(ok);
  field_->lineEdit()->setFocus();
}

// The text travels only as the sheet's result, so ask() is the one place here that reads it.
void PasswordPromptSheet::submit() { frame::SheetHost::close(this, QVariant(field_->takeText())); }

QCoro::Task<std::optional<QString>> PasswordPromptSheet::ask() {
  frame::SheetOptions options(frame::tr_("wallet_send_input_password_title"));
  auto* sheet = new PasswordPromptSheet();
  const frame::RouteResult result = co_await frame::SheetHost::open(sheet, options);
  // A sheet closed without text ends as nothing. Submitting an empty field still gives text, so
  // the caller gets an empty string, not nothing.
  if (!result || !result->canConvert<QString>()) co_return std::nullopt;
  co_return result->toString();
}

}  // namespace zw::home
