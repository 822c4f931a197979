/*
 * Puts the settings' questions to the person as overlays and sheets, and hands each answer back to
 * the coroutine that awaits it. The navigator is looked up from `anchor_` at each call, so none is
 * kept between questions. A question that ends without an answer comes back as an empty optional
 * or as false, and callers need no separate path for a dismissal.
 */
#include "screens/settings/window_settings_ports.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "frame/defines/display_metric_utils.h"
#include "frame/defines/translations.h"
#include "frame/widget/file_drop_widget_window.h"
#include "frame/widget/navigator.h"
#include "frame/widget/sheet_host.h"
#include "screens/settings/keystore_file_sheet.h"
#include "screens/settings/pin_pad_overlay.h"
#include "sheets/sheets.h"

namespace zw::settings {

QCoro::Task<std::optional<PinAnswer>> WindowSettingsPorts::askPin(PinRequest request) {
  frame::Navigator* navigator = frame::Navigator::of(anchor_);
  if (!navigator) co_return std::nullopt;
  auto* overlay = new PinPadOverlay(std::move(request));
  // The slot is fetched before the push and read after the await, so the answer is reached without
  // touching `overlay`, which may be gone once its route has ended.
  const PinPadOverlay::AnswerSlot answer = overlay->answerSlot();
  const frame::RouteResult result =
      co_await navigator->pushOverlay(overlay, QStringLiteral("/settings/pin"));
  // The route must end with a result and the slot must hold an answer; if either is missing, the
  // PIN counts as not given.
  if (!result || !*answer) co_return std::nullopt;
  std::optional<PinAnswer> taken = std::move(*answer);
  // Moving out of an optional leaves it engaged with a moved-from value, so the slot is emptied
  // explicitly.
  answer->reset();
  co_return taken;
}

QCoro::Task<std::optional<SecretBuffer>> WindowSettingsPorts::askPassword(
    wallet::PasswordQuestion question) {
  sheets::PasswordSheetOptions options = keystoreFileSheet(question);
  options.name = QStringLiteral("/settings/password");
  co_return co_await sheets::askPassword(options, frame::Navigator::of(anchor_));
}

QCoro::Task<std::optional<QString>> WindowSettingsPorts::chooseKeystoreFile() {
  co_return co_await frame::pickKeystoreFile(anchor_, frame::tr_("file_picker_title"));
}

QCoro::Task<bool> WindowSettingsPorts::confirm(QString title, QString message) {
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("settingsConfirm"));
  auto* column = new QVBoxLayout(content);
  auto* text = new QLabel(message, content);
  // A QLabel guesses the format by default and would render a message that looks like HTML as
  // markup; here it appears letter for letter.
  text->setTextFormat(Qt::PlainText);
  text->setWordWrap(true);
  column->addWidget(text);
  // Cancel comes first, in the row and for the keyboard: the sheet opens
  // with it marked, so an Enter keeps everything and only a deliberate Tab
  // reaches the button that deletes.
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* cancel = new QPushButton(frame::tr_("cancel"), content);
  auto* agree = new QPushButton(frame::tr_("settings_confirm_delete"), content);
  cancel->setObjectName(QStringLiteral("confirmCancel"));
  agree->setObjectName(QStringLiteral("confirmAgree"));
  cancel->setDefault(true);
  // Grey, as a button that turns the request down: drawn alike, the two
  // read as one choice.
  cancel->setProperty("negative", true);
  buttons->addWidget(cancel);
  buttons->addWidget(agree);
  column->addLayout(buttons);
  // `content` is also the context object, so the connection ends with the sheet. The QVariant
  // given to close is the result that the await on SheetHost::open receives.
  QObject::connect(cancel, &QPushButton::clicked, content,
                   [content] { frame::SheetHost::close(content, QVariant(false)); });
  QObject::connect(agree, &QPushButton::clicked, content,
                   [content] { frame::SheetHost::close(content, QVariant(true)); });
  frame::SheetOptions options(title);
  options.name = QStringLiteral("/settings/confirm");
  const frame::RouteResult result =
      co_await frame::SheetHost::open(content, options, frame::Navigator::of(anchor_));
  // A sheet closed without a value counts as a refusal, the same as Cancel.
  co_return result && result->toBool();
}

QCoro::Task<void> WindowSettingsPorts::launchSpeedTouch() {
  frame::Navigator* navigator = frame::Navigator::of(anchor_);
  if (!navigator) co_return;
  co_await navigator->push(QStringLiteral("/easteregg/tps"));
}

frame::WindowControl* WindowSettingsPorts::windowControl() {
  return frame::DisplayMetricUtils::windowControlOf(anchor_);
}

// Sends the navigator back to "/", the route of the splash; without a navigator nothing happens.
void WindowSettingsPorts::restartAtSplash() {
  if (frame::Navigator* navigator = frame::Navigator::of(anchor_)) {
    navigator->reset(QStringLiteral("/"));
  }
}

}  // namespace zw::settings
