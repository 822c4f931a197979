#include "screens/settings/window_settings_ports.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "frame/defines/translations.h"
#include "screens/settings/pin_pad_overlay.h"
#include "frame/widget/file_drop_widget_window.h"
#include "frame/widget/navigator.h"
#include "frame/widget/password_field_ex.h"
#include "frame/widget/sheet_host.h"

namespace zw::settings {

QCoro::Task<std::optional<PinAnswer>> WindowSettingsPorts::askPin(PinRequest request) {
  frame::Navigator* navigator = frame::Navigator::of(anchor_);
  if (!navigator) co_return std::nullopt;
  auto* overlay = new PinPadOverlay(std::move(request));
  const frame::RouteResult result =
      co_await navigator->pushOverlay(overlay, QStringLiteral("/settings/pin"));
  if (!result) co_return std::nullopt;
  co_return PinPadOverlay::answerOf(*result);
}

QString WindowSettingsPorts::passwordTitle(wallet::PasswordQuestion::Purpose purpose) {
  using Purpose = wallet::PasswordQuestion::Purpose;
  switch (purpose) {
    case Purpose::ExportWalletPassword:
      return frame::tr_("exporting_keystores_input_verify_password");
    case Purpose::ExportNewPassword:
      return frame::tr_("exporting_keystores_input_new_password");
    case Purpose::ImportFilePassword:
      return frame::tr_("importing_keystores_input_password");
    case Purpose::ImportNewWalletPassword:
      return frame::tr_("importing_keystores_input_new_password");
    case Purpose::ImportWalletPassword:
      return frame::tr_("importing_keystores_input_verify_password");
  }
  return QString();
}

QCoro::Task<std::optional<QString>> WindowSettingsPorts::askPassword(
    wallet::PasswordQuestion question) {
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("settingsPassword"));
  auto* column = new QVBoxLayout(content);
  auto* first = new frame::PasswordFieldEx(frame::PasswordFieldEx::Options(), content);
  first->setObjectName(QStringLiteral("passwordFirst"));
  column->addWidget(first);
  frame::PasswordFieldEx* second = nullptr;
  if (question.typedTwice) {
    second = new frame::PasswordFieldEx(frame::PasswordFieldEx::Options(), content);
    second->setObjectName(QStringLiteral("passwordSecond"));
    column->addWidget(second);
  }
  auto* mismatch = new QLabel(content);
  mismatch->setTextFormat(Qt::PlainText);
  column->addWidget(mismatch);
  auto* done = new QPushButton(frame::tr_("ok"), content);
  done->setObjectName(QStringLiteral("passwordDone"));
  done->setDefault(true);
  column->addWidget(done);
  QObject::connect(done, &QPushButton::clicked, content, [content, first, second, mismatch] {
    if (second && first->text() != second->text()) {
      mismatch->setText(frame::tr_("settings_password_mismatch"));
      return;
    }
    if (second) second->takeText().fill(QChar(u'0'));
    frame::SheetHost::close(content, QVariant(first->takeText()));
  });
  frame::SheetOptions options(passwordTitle(question.purpose));
  options.name = QStringLiteral("/settings/password");
  frame::RouteResult result =
      co_await frame::SheetHost::open(content, options, frame::Navigator::of(anchor_));
  if (!result) co_return std::nullopt;
  QString text = result->toString();
  result.reset();
  co_return text;
}

QCoro::Task<std::optional<QString>> WindowSettingsPorts::chooseKeystoreFile() {
  co_return co_await frame::pickKeystoreFile(anchor_, frame::tr_("file_picker_title"));
}

QCoro::Task<bool> WindowSettingsPorts::confirm(QString title, QString message) {
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("settingsConfirm"));
  auto* column = new QVBoxLayout(content);
  auto* text = new QLabel(message, content);
  text->setTextFormat(Qt::PlainText);
  text->setWordWrap(true);
  column->addWidget(text);
  auto* buttons = new QDialogButtonBox(content);
  auto* cancel = buttons->addButton(frame::tr_("cancel"), QDialogButtonBox::RejectRole);
  auto* agree =
      buttons->addButton(frame::tr_("settings_confirm_delete"), QDialogButtonBox::DestructiveRole);
  cancel->setObjectName(QStringLiteral("confirmCancel"));
  agree->setObjectName(QStringLiteral("confirmAgree"));
  // Enter must not delete anything by accident: the default is to keep.
  cancel->setDefault(true);
  column->addWidget(buttons);
  QObject::connect(cancel, &QPushButton::clicked, content,
                   [content] { frame::SheetHost::close(content, QVariant(false)); });
  QObject::connect(agree, &QPushButton::clicked, content,
                   [content] { frame::SheetHost::close(content, QVariant(true)); });
  frame::SheetOptions options(title);
  options.name = QStringLiteral("/settings/confirm");
  const frame::RouteResult result =
      co_await frame::SheetHost::open(content, options, frame::Navigator::of(anchor_));
  co_return result && result->toBool();
}

QCoro::Task<void> WindowSettingsPorts::launchSpeedTouch() {
  frame::Navigator* navigator = frame::Navigator::of(anchor_);
  if (!navigator) co_return;
  co_await navigator->push(QStringLiteral("/easteregg/tps"));
}

void WindowSettingsPorts::restartAtSplash() {
  if (frame::Navigator* navigator = frame::Navigator::of(anchor_)) {
    navigator->reset(QStringLiteral("/"));
  }
}

}  // namespace zw::settings
