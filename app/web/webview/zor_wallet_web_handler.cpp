#include "web/webview/zor_wallet_web_handler.h"

#include "common/app_config.h"
#include "common/log.h"
#include "frame/defines/translations.h"
#include "chain_client/utils/whole_coins.h"
#include "keystore/bitcoin_address.h"
#include "services/web_page_service.h"
#include "sheets/send_rules.h"
#include "web/scheme/deep_link_dispatcher.h"
#include "web/webview/alert_sheet.h"
#include "web/webview/web_mode.h"
#include "web/webview/web_policy.h"
#include "web/webview/web_ports.h"

namespace zw::web {
namespace {

using nlohmann::json;

QCoro::Task<void> done() { co_return; }

// The body of a coin row the send sheet needs: a coin the list does not
// hold cannot be sent.
std::string coinBody(const std::optional<db::CoinInfoData>& row) {
  if (!row) throw FlowError("deep_link_unknown_coin");
  return row->body;
}

}  // namespace

ZorWalletWebViewHandler::ZorWalletWebViewHandler(LoadStop loadStop,
                                                 PlatformWebViewController* controller,
                                                 QObject* parent)
    : QObject(parent), controller_(controller), loadStop_(std::move(loadStop)) {
  QPointer<ZorWalletWebViewHandler> self(this);
  PlatformWebViewHandler::PageCallback stop = loadStop_;
  if (!stop) {
    stop = [self](const QString& url, const QString& title) {
      if (self) self->onLoadStop(url, title);
    };
  }
  platformWebViewHandler_ = new PlatformWebViewHandler(
      DeepLinkDispatcher::urlOverride(qobject_cast<const QWidget*>(parent)),
      [self](const QString& url, const QString& title) {
        if (self) self->onLoadStart(url, title);
      },
      std::move(stop),
      [self](const QString& url, int code, const QString& message) {
        if (self) self->onLoadError(url, code, message);
      },
      [self](double progress) {
        if (self) self->onProgressChange(progress);
      },
      handlerMap(), this);
}

JavaScriptHandlers ZorWalletWebViewHandler::handlerMap() {
  QPointer<ZorWalletWebViewHandler> self(this);
  auto notSupported = [self](const json&) {
    notSupportedFunction(self ? self->host() : nullptr);
    return done();
  };
  auto reload = [self](const json&) {
    if (self) self->platformWebViewHandler().reload();
    return done();
  };
  JavaScriptHandlers map;
  map.emplace_back(QStringLiteral("loadUrl"), [self](const json& arguments) {
    auto request = LoadUrlRequest::fromArguments(arguments);
    return self ? self->loadUrl(std::move(request)) : done();
  });
  map.emplace_back(QStringLiteral("close"), [self](const json&) {
    webShell(self ? self->host() : nullptr)->popTop();
    return done();
  });
  map.emplace_back(QStringLiteral("toast"), [self](const json& arguments) {
    const QString text = toastText(arguments);
    webShell(self ? self->host() : nullptr)->toast(text, ToastKind::Plain, kToastDuration);
    return done();
  });
  map.emplace_back(QStringLiteral("expandNavigation"), notSupported);
  map.emplace_back(QStringLiteral("collapseNavigation"), notSupported);
  map.emplace_back(QStringLiteral("showNavigation"), notSupported);
  map.emplace_back(QStringLiteral("hideNavigation"), notSupported);
  map.emplace_back(QStringLiteral("clearHistory"), [self](const json&) {
    if (self) self->platformWebViewHandler().clearHistory();
    return done();
  });
  map.emplace_back(QStringLiteral("reset"), reload);
  map.emplace_back(QStringLiteral("reload"), reload);
  map.emplace_back(QStringLiteral("alert"), [self](const json& arguments) {
    auto request = AlertRequest::fromArguments(arguments);
    return self ? self->alert(std::move(request)) : done();
  });
  map.emplace_back(QStringLiteral("showProgressIndicator"), [self](const json& arguments) {
    const auto status = progressStatus(arguments);
    // The handler goes with its page's view.
    webShell(self ? self->host() : nullptr)->showProgress(status, self.data());
    return done();
  });
  map.emplace_back(QStringLiteral("dismissProgressIndicator"), [self](const json&) {
    webShell(self ? self->host() : nullptr)->dismissProgress();
    return done();
  });
  map.emplace_back(QStringLiteral("sendTransaction"), [self](const json& arguments) {
    auto request = SendTransactionRequest::fromArguments(arguments);
    return sendTransaction(self ? self->host() : nullptr, std::move(request));
  });
  map.emplace_back(QStringLiteral("selectKeystore"), [self](const json& arguments) {
    auto request = SelectKeystoreRequest::fromArguments(arguments);
    return self ? self->answerSelectKeystore(std::move(request)) : done();
  });
  return map;
}

QCoro::Task<void> ZorWalletWebViewHandler::openSendBottomSheet(const QWidget* from,
                                                               QString currencyId, QString to,
                                                               std::optional<chain::BigInt> value) {
  // The window may go while the rows load.
  const QPointer<const QWidget> window(from);
  std::optional<std::string> networkCoinId;
  std::string recipient = to.toStdString();
  unsigned exponent = 0;
  const QString chain = currencyId.left(2);
  // The checks below look past blanks around an address, as a person's
  // entry may have them; a link's or a page's may not: the sheet would draw
  // what follows a line break.
  if (to != to.trimmed()) throw FlowError("deep_link_bad_recipient");
  if (chain == u"00" || chain == u"01") {
    // Exactly one address of the coin's chain, or no sheet at all: a sheet
    // would draw what the link holds, and the send must go where the link
    // said, not to an address padded, cut or read out of other text.
    // A page or a link may leave out the "0x"; nothing else of it is tidied.
    const QString address = to.startsWith(u"0x") ? to : QStringLiteral("0x") + to;
    const sheets::SendRules::RecipientVerdict verdict =
        sheets::SendRules::checkRecipient(currencyId.toStdString(), address);
    if (verdict.kind != sheets::SendRules::Recipient::Valid) {
      throw FlowError("deep_link_bad_recipient");
    }
    networkCoinId = chain == u"00" ? "000000000001" : "010000000002";
    if (recipient.starts_with("0x")) recipient.erase(0, 2);
    recipient = "0x" + recipient;
    exponent = 18;
  } else if (chain == u"02") {
    // The same for Bitcoin, though the sheet cannot send it: opened, it
    // would draw whatever text the link holds, line breaks and all. The link
    // reader puts "0x" in front of every recipient; no Bitcoin address has it.
    const QString address = to.startsWith(u"0x") ? to.mid(2) : to;
    if (!zw::keystore::BitcoinAddress::isAddress(address.toStdString())) {
      throw FlowError("deep_link_bad_recipient");
    }
    recipient = address.toStdString();
    networkCoinId = "020000000003";
    exponent = 8;
  }
  const services::WebPageService::SendRows rows =
      co_await services::WebPageService::sendRows(networkCoinId, currencyId.toStdString());
  const std::string coinText = coinBody(rows.coin);
  // A listed coin of no chain the wallet knows: nothing tells an address of
  // it from any other text.
  if (!networkCoinId) throw FlowError("deep_link_bad_recipient");
  const std::string networkCoinText = coinBody(rows.networkCoin);
  if (!rows.keystore) throw FlowError("deep_link_no_keystore");
  const auto networkCoin = data::CoinServiceInfo::fromJson(json::parse(networkCoinText));
  const auto coin = data::CoinServiceInfo::fromJson(json::parse(coinText));
  const auto keystore = keystore::Keystore::fromJson(json::parse(rows.keystore->body));
  const double whole = value ? chain::wholeCoins(*value, exponent) : 0.0;
  SendSheetRequest request(networkCoin, coin, keystore, recipient, whole, std::move(value),
                           exponent);
  auto opener = sheetOpener(window);
  co_await opener->openSendSheet(std::move(request));
}

QCoro::Task<void> ZorWalletWebViewHandler::sendTransaction(const QWidget* from,
                                                           SendTransactionRequest request) {
  // As for a link's: an amount the page gave but that cannot be read opens
  // nothing, rather than a sheet with an amount the page never gave.
  if (request.unreadableValue) throw FlowError("deep_link_bad_amount");
  co_await openSendBottomSheet(from, std::move(request.currencyId), std::move(request.to),
                               std::move(request.value));
}

QCoro::Task<std::optional<keystore::Keystore>> ZorWalletWebViewHandler::selectKeystore(
    const QWidget* from) {
  auto opener = sheetOpener(from);
  co_return co_await opener->selectKeystore();
}

void ZorWalletWebViewHandler::notSupportedFunction(const QWidget* from) {
  webShell(from)->toast(frame::tr_("not_supported"), ToastKind::Plain, kToastDuration);
}

QCoro::Task<void> ZorWalletWebViewHandler::loadUrl(LoadUrlRequest request) {
  if (!request.newWindow) {
    if (controller_) controller_->loadUrl(request.url);
    co_return;
  }
  // A new window is the in-app browser for the wallet's own pages and the
  // system browser for any other.
  std::optional<QString> url = request.url;
  co_await openWebPage(host(), std::move(url));
}

QCoro::Task<void> ZorWalletWebViewHandler::answerSelectKeystore(SelectKeystoreRequest request) {
  QPointer<ZorWalletWebViewHandler> self(this);
  const QUrl asker = controller_ ? controller_->currentUrl() : QUrl();
  const auto chosen = co_await selectKeystore(host());
  if (!self || !request.callbackFunctionName) co_return;
  const bool mainNet = config::network() == Network::MAIN_NET;
  evaluateFor(asker, selectKeystoreReplyScript(*request.callbackFunctionName, chosen, mainNet));
}

QCoro::Task<void> ZorWalletWebViewHandler::alert(AlertRequest request) {
  const QUrl asker = controller_ ? controller_->currentUrl() : QUrl();
  auto* sheet = new AlertSheet(request);
  QPointer<ZorWalletWebViewHandler> self(this);
  auto shell = webShell(host());
  // The sheet closes once, whichever control is pressed first (a second
  // press before it has gone would pop the route beneath it).
  auto answered = std::make_shared<bool>(false);
  auto press = [self, shell, asker, answered](const std::optional<QString>& callback) {
    if (*answered) return;
    *answered = true;
    if (self && callback) self->evaluateFor(asker, alertCallbackScript(*callback));
    shell->popTop();
  };
  connect(sheet, &AlertSheet::positivePressed, sheet,
          [press, name = request.positiveCallback] { press(name); });
  connect(sheet, &AlertSheet::negativePressed, sheet,
          [press, name = request.negativeCallback] { press(name); });
  connect(sheet, &AlertSheet::closePressed, sheet, [press] { press(std::nullopt); });
  co_await shell->openSheet(sheet);
}

void ZorWalletWebViewHandler::evaluateFor(const QUrl& asker, const QString& script) {
  if (!controller_ || !controller_->attached()) return;
  // An answer belongs to the page that asked: after a navigation elsewhere
  // it would tell another site which wallet the person chose.
  if (WebPolicy::originOf(controller_->currentUrl()) != WebPolicy::originOf(asker)) {
    logPrint(LogChannel::Main, "bridge answer dropped: the page has changed");
    return;
  }
  controller_->evaluateJs(script);
}

}  // namespace zw::web
