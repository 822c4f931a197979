/*
 * Keeps the data behind a coin detail view: watched queries replace the cached rows and emit
 * signals, and the text methods format whatever is cached when they are called. Construction only
 * parses the keystore and hooks up the configuration reset, so no row arrives until subscribe()
 * runs. update() and refresh() start the same two service updates, and only refresh() waits for
 * them and reports to the person. Both go through loadHistories(), which alone moves the history
 * state.
 */
#include "home/wallet_detail_controller.h"

#include <QPointer>

#include "bridge/session.h"
#include "bridge/tasks.h"
#include "common/log.h"
#include "common/log_redaction.h"
#include "frame/defines/date_time_text.h"
#include "frame/defines/decimal_pattern.h"
#include "frame/defines/display_currency.h"
#include "frame/defines/translations.h"
#include "frame/defines/web_page_launch.h"
#include "frame/widget/detach.h"
#include "frame/widget/error_feedback.h"
#include "frame/widget/feedback.h"
#include "home/coin_text.h"
#include "keystore/key_export.h"
#include "services/app_updaters.h"
#include "services/wallet_data_service.h"

namespace zw::home {
namespace {

QString text(const std::optional<std::string>& value) {
  return QString::fromStdString(value.value_or(""));
}

// An empty string counts as missing, so a link with a blank address is not offered.
bool present(const std::optional<std::string>& value) { return value && !value->empty(); }

}  // namespace

// The keystore is parsed from the member, not from the parameter, which has been moved from by
// then. This relies on keystoreData_ being declared before keystore_.
WalletDetailController::WalletDetailController(db::KeystoreData keystoreData,
                                               data::CoinServiceInfo coin, bool withHistory,
                                               QObject* parent)
    : QObject(parent),
      keystoreData_(std::move(keystoreData)),
      coin_(std::move(coin)),
      keystore_(keystore::Keystore::fromJson(json::parse<Json>(keystoreData_.body))),
      withHistory_(withHistory) {
  log("init key : " + viewKey().toStdString());
  connect(&bridge::Session::instance(), &bridge::Session::configurationReset, this,
          &WalletDetailController::subscribe);
}

WalletDetailController::~WalletDetailController() = default;

// A currency id "01ab" and a hash "f3" give "01ab-f3"; without a currency id the key is "-f3".
QString WalletDetailController::viewKey() const {
  return QString::fromStdString(coin_.currencyId.value_or("") + "-" + keystoreData_.pubHash);
}

LogChannel WalletDetailController::logChannel() const {
  return coin_.currencyId.value_or("").starts_with("02") ? LogChannel::Btc : LogChannel::Main;
}

void WalletDetailController::log(std::string_view text) const { logPrint(logChannel(), text); }

// Running this again replaces the subscriptions held from before. The display currency is read
// here, so the price watch asks for the currency in use at the time of the call.
void WalletDetailController::subscribe() {
  using services::WalletDataService;
  const std::string id = coin_.currencyId.value_or("");
  balanceWatch_ = WalletDataService::watchBalance(
      this, keystoreData_.pubHash, id, [this](const std::optional<db::BalanceData>& row) {
        // An equal row emits nothing. That includes a first answer of "no row", since balance_
        // starts out empty too.
        if (row == balance_) return;
        balance_ = row;
        emit balanceChanged();
      });
  ratioWatch_ = WalletDataService::watchExchangeRatio(
      this, coin_.marketCapId.value_or(""), frame::DisplayCurrency::code(),
      [this](const std::optional<db::ExchangeRatioData>& row) {
        if (row == ratio_) return;
        ratio_ = row;
        // The price shares the balance's signal because the fiat value is computed from both rows.
        emit balanceChanged();
      });
  if (!withHistory_) return;
  historyWatch_ = WalletDataService::watchHistories(
      this, keystoreData_.pubHash, id, kHistoryLimit,
      [this](const std::vector<db::HistoryData>& rows) {
        // Taken without comparing: even an empty list must set historyArrived_ and be announced.
        histories_ = rows;
        historyArrived_ = true;
        emit historyChanged();
      });
}

std::vector<db::CoinInfoData> WalletDetailController::coinRows() const {
  return {coin_text::rowOf(coin_, std::nullopt)};
}

// Neither task is awaited, so the history one may still be running when the controller is gone;
// loadHistories() guards itself against that.
void WalletDetailController::update() {
  log("reloadBalance");
  frame::detach(services::updateBalance({keystoreData_}, coinRows()),
                "wallet_detail_controller: updateBalance");
  log("reloadHistory");
  frame::detach(loadHistories(), "wallet_detail_controller: updateHistories");
}

QCoro::Task<bool> WalletDetailController::loadHistories() {
  // Made before it is awaited: GCC 12 cannot keep a braced list alive
  // across a suspension.
  QCoro::Task<bool> update = services::updateHistories({keystoreData_}, coinRows());
  // Without history there is no state to keep, so the update's answer is passed straight on.
  if (!withHistory_) co_return co_await std::move(update);
  QPointer<WalletDetailController> self(this);
  // Only a retry after a failure goes back to Loading. An earlier Answered stays, so a list
  // already known does not turn into a waiting view.
  setHistoryState(historyState_ == HistoryState::Failed ? HistoryState::Loading : historyState_);
  bool answered = false;
  // True once the cached list can be believed, even when it is empty; `answered` alone only tells
  // how the update went.
  bool known = false;
  std::exception_ptr failure;
  try {
    answered = co_await std::move(update);
    if (answered && self && !histories_.empty()) {
      // Rows on screen already: the watch brings whatever was written.
      known = true;
    } else if (answered && self) {
      std::vector<db::HistoryData> rows = co_await services::WalletDataService::histories(
          keystoreData_.pubHash, coin_.currencyId.value_or(""), kHistoryLimit);
      // Checked again because the controller may have been destroyed while the rows were being
      // read.
      if (self) {
        known = true;
        historyArrived_ = true;
        // Unless the watch brought them meanwhile.
        if (!rows.empty() && histories_.empty()) {
          histories_ = std::move(rows);
          emit historyChanged();
        }
      }
    }
  } catch (...) {
    // Held back rather than passed on at once, so that the state can still leave Loading below.
    failure = std::current_exception();
  }
  if (self) {
    // A later failure leaves the answer that came before on screen.
    if (known) {
      // Example: a first update that answers false moves Loading to Failed; a retry that answers
      // moves it through Loading to Answered, and a later false changes nothing.
      setHistoryState(HistoryState::Answered);
    } else if (historyState_ == HistoryState::Loading) {
      setHistoryState(HistoryState::Failed);
    }
  }
  // Outside the check on `self`: whoever awaits the task learns of the failure even when the
  // controller is gone.
  if (failure) std::rethrow_exception(failure);
  co_return answered;
}

void WalletDetailController::setHistoryState(HistoryState state) {
  if (state == historyState_) return;
  historyState_ = state;
  emit historyStateChanged();
}

QCoro::Task<void> WalletDetailController::refresh() {
  QPointer<WalletDetailController> self(this);
  log("reloadBalance");
  // The task is started here and awaited further down, so the history update begins without
  // waiting for the balance.
  QCoro::Task<net::BalanceMap> balances = services::updateBalance({keystoreData_}, coinRows());
  log("reloadHistory");
  QCoro::Task<bool> histories = loadHistories();
  // Both run at once; each is awaited to its end, whatever the other did.
  std::exception_ptr failure;
  bool balanceMissing = false;
  try {
    const net::BalanceMap stored = co_await std::move(balances);
    balanceMissing = services::missesAskedBalance(stored, {keystoreData_}, coinRows());
  } catch (...) {
    failure = std::current_exception();
  }
  // Starts as true so that a throwing history update is reported through `failure` alone.
  bool historyAnswered = true;
  try {
    historyAnswered = co_await std::move(histories);
  } catch (...) {
    // The first failure wins: a history error does not replace the balance's.
    if (!failure) failure = std::current_exception();
  }
  if (!self) co_return;
  if (failure) {
    // A thrown failure goes before the general network message, so at most one message is shown
    // for a refresh.
    frame::showFailure("refresh", failure, std::chrono::seconds(2));
  } else if (balanceMissing || !historyAnswered) {
    // The updaters keep what a node or an explorer failed with to
    // themselves: the person hears that the refresh did not go through,
    // not why.
    frame::Feedback::instance().showError(frame::tr_("error_network"), std::chrono::seconds(2));
  }
}

QCoro::Task<SecretBuffer> WalletDetailController::bitcoinKey(SecretBuffer password) const {
  // Shared with the worker, so the password is wiped on whichever side
  // lets go of it last, also when the view goes while it works.
  auto secret = std::make_shared<SecretBuffer>(std::move(password));
  // The worker gets its own copy of the keystore and the network choice, so it never reaches back
  // into the controller.
  auto derive = [secret, keystore = keystore_, mainNet = coin_text::isMainNet()] {
    std::string text = secret->withString([&](const std::string& typed) {
      return keystore::KeyExport::wif(keystore, typed, mainNet);
    });
    secret->clear();
    // The key is copied into a wiped buffer first, then the plain string it came in is
    // overwritten.
    SecretBuffer wif(text);
    secureWipe(text);
    return wif;
  };
  co_return co_await bridge::Tasks::run(bridge::Lane::Keystore, derive);
}

QCoro::Task<void> WalletDetailController::checkGrant() {
  const std::string plain = coin_.hasContract() ? *coin_.contract : std::string();
  if (plain.empty()) co_return;
  QPointer<WalletDetailController> self(this);
  bool granted = false;
  try {
    granted = co_await services::WalletDataService::ownsTokenContract(plain, keystore_.getZorId());
  } catch (const std::exception&) {
    logCaughtFailure(logChannel(), "contract check failed: ");
  }
  if (!self || !granted) co_return;
  // Nothing here sets it back to false: a grant once found lasts as long as the controller.
  granted_ = true;
  log("current keystore is owner or creator.");
  emit grantChanged();
}

// A missing row and a row without an amount both show as zero.
QString WalletDetailController::balanceText() const {
  return frame::DecimalPattern::balance(balance_ ? balance_->balance.value_or(0) : 0);
}

QStringList WalletDetailController::infoRows() const {
  QStringList rows;
  if (!balance_) return rows;
  const auto add = [&rows](const char* key, const std::optional<double>& amount) {
    // Also guards the dereference below, since a missing amount counts as 0. With 1.5 unconfirmed,
    // 0 deposited and no locked amount, only the unconfirmed row is added.
    if (amount.value_or(0) > 0) {
      rows << frame::tr_(key) + QStringLiteral(" : ") + frame::DecimalPattern::balance(*amount);
    }
  };
  add("wallet_detail_info_unconfirmed", balance_->unconfirmedBalance);
  add("wallet_detail_info_deposited", balance_->chargeBalance);
  add("wallet_detail_info_locked", balance_->lockBalance);
  return rows;
}

// A balance of 2 at a price of 3.5 is formatted as 7. A balance row without an amount still gives
// a text, for 0.
QString WalletDetailController::fiatValueText() const {
  if (!ratio_ || !balance_) return {};
  return frame::DisplayCurrency::valueText(balance_->balance.value_or(0) *
                                           frame::DisplayCurrency::priceOf(ratio_));
}

QString WalletDetailController::priceLine() const {
  if (!ratio_) return {};
  return frame::DisplayCurrency::priceLine(text(coin_.dappSymbol),
                                           frame::DisplayCurrency::priceOf(ratio_));
}

QString WalletDetailController::alias() const { return QString::fromStdString(keystore_.name); }

// Empty when no address comes back for the coin's chain.
QString WalletDetailController::address() const {
  return QString::fromStdString(
      coin_text::chainAddress(keystore_, coin_.currencyId.value_or("")).value_or(""));
}

QString WalletDetailController::priceTimeText() const {
  if (!ratio_) return {};
  return frame::DateTimeText::iso(coin_text::priceTimeOf(ratio_));
}

std::vector<WalletDetailController::Link> WalletDetailController::links(bool withTokenPanel) const {
  std::vector<Link> out;
  if (withTokenPanel && granted_) {
    out.push_back({Link::Kind::TokenPanel, frame::tr_("wallet_detail_ztk_panel")});
  }
  if (present(coin_.homepageUrl)) {
    out.push_back({Link::Kind::Homepage, frame::tr_("wallet_detail_homepage")});
  }
  if (present(coin_.shopUrl)) out.push_back({Link::Kind::DApp, frame::tr_("wallet_detail_dapp")});
  if (coin_.hasContract()) {
    const std::string id = coin_.currencyId.value_or("");
    QString label;
    // The start of the currency id picks the label, and openLink() picks the explorer by the same
    // prefixes, so the two must change together.
    if (id.starts_with("00")) label = frame::tr_("wallet_detail_ztk_scan_info");
    if (id.starts_with("01")) label = frame::tr_("wallet_detail_erc_scan_info");
    out.push_back({Link::Kind::Explorer, label});
  }
  return out;
}

void WalletDetailController::openLink(Link::Kind kind, const QWidget* from) const {
  const std::string contract = coin_.hasContract() ? *coin_.contract : std::string();
  const std::string id = coin_.currencyId.value_or("");
  // "onClick : " and the link's label as the person read it.
  const auto logTap = [this](const char* key, const QString& target) {
    // The key is translated again here, so the log holds the label in the language in use at the
    // tap.
    log("onClick : " + frame::tr_(key).toStdString() + " : " + target.toStdString());
  };
  switch (kind) {
    case Link::Kind::TokenPanel:
      // The tap is only logged here and no page opens. "0x" is put in front here and for the
      // explorers, so the coin's contract is expected without it.
      logTap("wallet_detail_ztk_panel", QString::fromStdString("0x" + contract));
      break;
    case Link::Kind::Homepage:
      logTap("wallet_detail_homepage",
             QString::fromStdString(redactForLog(text(coin_.homepageUrl).toStdString())));
      // The browser gets the full address; only the logged one is redacted.
      frame::webPageLaunch(from, text(coin_.homepageUrl));
      break;
    case Link::Kind::DApp:
      // The web application's page opens like the homepage.
      logTap("wallet_detail_dapp",
             QString::fromStdString(redactForLog(text(coin_.shopUrl).toStdString())));
      frame::webPageLaunch(from, text(coin_.shopUrl));
      break;
    case Link::Kind::Explorer:
      if (id.starts_with("00")) frame::launchZorScanWithZtk(from, "0x" + contract);
      if (id.starts_with("01")) frame::launchEthScanWithToken(from, "0x" + contract);
      break;
  }
}

}  // namespace zw::home
