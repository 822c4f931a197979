#include "sheets/sheets.h"

#include <qcoro/qcorosignal.h>

#include "common/secure_memory.h"
#include "frame/defines/translations.h"
#include "frame/widget/detach.h"
#include "frame/widget/feedback.h"
#include "frame/widget/sheet_host.h"
#include "network/config/origin_table.h"
#include "services/app_updaters.h"
#include "services/history_service.h"
#include "sheets/gas_display_bottom_widget.h"
#include "sheets/history_detail_opener.h"
#include "sheets/keystore_selector_bottom_widget.h"
#include "sheets/password_bottom_widget.h"
#include "sheets/receive_bottom_widget.h"
#include "sheets/send_bottom_widget.h"
#include "sheets/send_turns.h"
#include "sheets/text_edit_bottom_widget.h"

namespace zw::sheets {
namespace {

// What a sheet whose result is not a plain value closes with; the value
// itself is read from the sheet's controller.
const QString kChosen = QStringLiteral("chosen");
constexpr const char* kOnClose = "onClose";

// The send process's sheets: the real summary and password sheets, on the
// navigator the send sheet is on.
class SheetSendPorts : public SendSheetPorts {
 public:
  explicit SheetSendPorts(frame::Navigator* navigator) : navigator_(navigator) {}

  QCoro::Task<bool> showSummary(SendSummary summary) override {
    auto* content = new GasDisplayBottomWidget(summary);
    frame::SheetOptions sheet(frame::tr_("wallet_send_summary_title"));
    sheet.icon = frame::Glyph::Info;
    sheet.name = QStringLiteral("send_summary");
    sheet.inputGuard = frame::kConfirmationGuard;
    // Only "ok" confirms; the close control, Esc and the backdrop end with
    // nothing, and nothing is signed.
    QObject::connect(content, &GasDisplayBottomWidget::confirmed, content,
                     [content] { frame::SheetHost::close(content, kChosen); });
    const frame::RouteResult result = co_await frame::SheetHost::open(content, sheet, navigator_);
    co_return result.has_value();
  }

  QCoro::Task<std::optional<SecretBuffer>> askPassword() override {
    PasswordSheetOptions options;
    options.useDeviceAuthentication = true;
    co_return co_await sheets::askPassword(options, navigator_);
  }

 private:
  QPointer<frame::Navigator> navigator_;
};

}  // namespace

QCoro::Task<std::optional<SecretBuffer>> askPassword(PasswordSheetOptions options,
                                                     frame::Navigator* navigator) {
  PasswordSheetController::Setup setup;
  setup.useDeviceAuthentication = options.useDeviceAuthentication;
  setup.inputWithVerify = options.inputWithVerify;
  setup.minimumLength = options.minimumLength;
  setup.platformOffersDeviceUnlock = DeviceServices::platformOffersDeviceUnlock();
  setup.unlock = DeviceServices::deviceUnlock();
  setup.remembered = DeviceServices::rememberedPassword();
  auto* owner = new PasswordSheetController(std::move(setup));
  PasswordBottomWidget::Wording wording;
  wording.passwordLabel = options.passwordLabel;
  wording.verifyLabel = options.verifyLabel;
  wording.enterText = options.enterText;
  wording.wrongAnswer = options.wrongAnswer;
  auto* content = new PasswordBottomWidget(owner, options.header.data(), options.message, wording);
  frame::SheetOptions sheet(options.title.value_or(frame::tr_("wallet_send_input_password_title")));
  sheet.icon = frame::Glyph::Lock;
  sheet.name = options.name;
  sheet.inputGuard = frame::kConfirmationGuard;
  QPointer<PasswordBottomWidget> view(content);
  sheet.defaultAction = [view] {
    if (view) view->submitFromKeyboard();
  };
  // The password is taken before the sheet goes away, so it never sits in
  // a route's result.
  auto taken = std::make_shared<std::optional<SecretBuffer>>();
  QObject::connect(content, &PasswordBottomWidget::finished, content, [content, taken] {
    *taken = content->controller()->takePassword();
    frame::SheetHost::close(content, kChosen);
  });
  const frame::RouteResult result = co_await frame::SheetHost::open(content, sheet, navigator);
  if (!result || !*taken) co_return std::nullopt;
  std::optional<SecretBuffer> password = std::move(*taken);
  taken->reset();
  co_return password;
}

QCoro::Task<std::optional<keystore::Keystore>> chooseKeystore(frame::Navigator* navigator,
                                                              std::optional<QString> asker) {
  auto* content = new KeystoreSelectorBottomWidget(new KeystoreSelectorController, asker);
  frame::SheetOptions sheet(frame::tr_("wallet_select_keystore_title"));
  sheet.icon = frame::Glyph::Wallet;
  sheet.name = QStringLiteral("keystore_selector");
  // Which wallet a page or a partner learns is the person's choice, not that
  // of a stray Enter or of the second click of what opened the sheet. The
  // first card takes the keyboard when the wallets show, so the guard runs
  // from then.
  sheet.inputGuard = frame::kConfirmationGuard;
  sheet.guardWhenAsked = true;
  QObject::connect(content->controller(), &KeystoreSelectorController::loaded, content,
                   [content] { frame::SheetHost::guardInput(content); });
  auto chosen = std::make_shared<std::optional<keystore::Keystore>>();
  QObject::connect(content, &KeystoreSelectorBottomWidget::chosen, content,
                   [content, chosen](int index) {
                     const auto& keystores = content->controller()->keystores();
                     if (index < 0 || index >= static_cast<int>(keystores.size())) return;
                     *chosen = keystores[static_cast<size_t>(index)];
                     frame::SheetHost::close(content, kChosen);
                   });
  const frame::RouteResult result = co_await frame::SheetHost::open(content, sheet, navigator);
  if (!result) co_return std::nullopt;
  co_return std::move(*chosen);
}

QCoro::Task<std::optional<QString>> editText(std::optional<QString> initial,
                                             frame::Navigator* navigator) {
  auto* content = new TextEditBottomWidget(std::move(initial));
  frame::SheetOptions sheet(frame::tr_("wallet_send_address_book_edit_name_title"));
  sheet.icon = frame::Glyph::Edit;
  sheet.name = QStringLiteral("text_edit");
  QObject::connect(content, &TextEditBottomWidget::saved, content,
                   [content](const QString& text) { frame::SheetHost::close(content, text); });
  const frame::RouteResult result = co_await frame::SheetHost::open(content, sheet, navigator);
  if (!result) co_return std::nullopt;
  co_return result->toString();
}

QCoro::Task<std::optional<QString>> openReceiveSheet(data::CoinServiceInfo coin,
                                                     keystore::Keystore keystore,
                                                     frame::Navigator* navigator) {
  const QString host =
      QString::fromStdString(config::origin(config::OriginKey::WalletWeb).hostPort());
  auto* content = new ReceiveBottomWidget(new ReceiveController(coin, keystore, host));
  frame::SheetOptions sheet(frame::tr_("wallet_receive_title"));
  sheet.icon = frame::Glyph::Wallet;
  sheet.name = QStringLiteral("receive");
  sheet.closeResult = QString::fromLatin1(kOnClose);
  const frame::RouteResult result = co_await frame::SheetHost::open(content, sheet, navigator);
  if (!result) co_return std::nullopt;
  co_return result->toString();
}

QCoro::Task<std::optional<QString>> openSendSheet(SendTarget target, frame::Navigator* navigator) {
  if (!navigator) navigator = frame::appGlobalKey();
  QPointer<frame::Navigator> host(navigator);
  // A sheet that waited opens as the one before it closes, under keys and
  // clicks meant for that one (as one a link or a page opens comes at a
  // moment not of the person's choosing).
  const bool waited = SendTurns::instance().taken();
  if (waited) {
    co_await waitForSendTurn(frame::tr_("wallet_send_other_link_waiting"));
    if (!host) co_return std::nullopt;
  }
  const SendTurn turn;
  // The network coin of the coin's chain pays the fee.
  const std::string currencyId = target.coin.currencyId.value_or("");
  data::CoinServiceInfo networkCoin;
  try {
    networkCoin = co_await services::HistoryService::networkCoin(currencyId);
  } catch (const std::exception&) {
    networkCoin.currencyId = services::HistoryService::networkCoinId(currencyId);
  }
  // The window may have gone while the coin was read.
  if (!host) co_return std::nullopt;
  auto ports = std::make_shared<SheetSendPorts>(navigator);
  // No amount given: the field starts empty (it shows a grey "0"), so what
  // the person types is the whole amount rather than digits after a zero.
  const QString amountText =
      target.units ? SendController::initialAmountText(*target.units, target.unitDecimals)
      : target.value != 0.0 ? SendController::initialAmountText(target.value)
                            : QString();
  auto* controller =
      new SendController(std::move(networkCoin), std::move(target.coin), std::move(target.keystore),
                         std::move(target.recipient), amountText, std::move(ports));
  auto* content = new SendBottomWidget(controller);
  frame::SheetOptions sheet(frame::tr_("wallet_send_title"));
  sheet.icon = frame::Glyph::Wallet;
  sheet.name = QStringLiteral("send");
  sheet.closeResult = QString::fromLatin1(kOnClose);
  if (waited || target.fromOutside) {
    // Guarded from the moment it could send: while its fees load its Send
    // is off anyway, and a guard run out by then would not stop a second
    // Enter that comes as they arrive.
    sheet.inputGuard = frame::kConfirmationGuard;
    sheet.guardWhenAsked = true;
    // What covers it is mostly its own summary and password, and the
    // outcome's button must answer once they have gone; its Send only
    // opens the summary, which is guarded itself.
    sheet.guardWhenUncovered = false;
    auto asked = std::make_shared<bool>(false);
    QObject::connect(controller, &SendController::changed, content, [content, controller, asked] {
      if (*asked || controller->isBusy() || controller->fees().options.empty()) return;
      *asked = true;
      frame::SheetHost::guardInput(content);
    });
  }
  // Closed mid-send, the sheet would take the outcome with it while the
  // transaction still went out, and hand the turn to the next link's sheet
  // before this send had ended.
  sheet.holdOpen = [watched = QPointer<SendController>(controller)] {
    return watched && watched->isSending();
  };
  QObject::connect(controller, &SendController::closeRequested, content,
                   [content](const std::optional<QString>& result) {
                     frame::SheetHost::close(
                         content, result ? frame::RouteResult(*result) : frame::RouteResult());
                   });
  // Once the transaction went out the sheet's result is its hash, however
  // the person then leaves the outcome.
  auto sentHash = std::make_shared<std::optional<QString>>();
  // What the send moved, for the balances refreshed once the sheet closes.
  struct Moved {
    std::string sender, recipient, currencyId, feeCurrencyId;
  };
  auto moved = std::make_shared<std::optional<Moved>>();
  QObject::connect(controller, &SendController::sent, content,
                   [sentHash, moved, controller](const QString& hash) {
                     *sentHash = hash;
                     *moved = Moved{controller->selectedKeystore().pubHash,
                                    controller->recipient().toStdString(),
                                    controller->coin().currencyId.value_or(""),
                                    controller->networkCoin().currencyId.value_or("")};
                   });
  QObject::connect(content, &SendBottomWidget::finished, content, [content, sentHash] {
    if (*sentHash) frame::SheetHost::close(content, **sentHash);
  });
  const frame::RouteResult result = co_await frame::SheetHost::open(content, sheet, navigator);
  if (*moved) {
    // The coin's detail refreshes only its own wallet's row: without this
    // the home would add the sender's new balance to the old one of an own
    // wallet it paid, and keep the fee coin's figure from before.
    const Moved& send = **moved;
    frame::detach(
        services::updateAfterSend(send.sender, send.recipient, send.currencyId, send.feeCurrencyId),
        "sheets: updateAfterSend");
  }
  if (*sentHash) co_return **sentHash;
  if (!result) co_return std::nullopt;
  co_return result->toString();
}

}  // namespace zw::sheets
