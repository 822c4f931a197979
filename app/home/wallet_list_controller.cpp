#include "home/wallet_list_controller.h"

#include <QPointer>
#include <charconv>

#include "bridge/session.h"
#include "common/app_config.h"
#include "common/log.h"
#include "frame/defines/translations.h"
#include "frame/widget/error_feedback.h"
#include "frame/widget/feedback.h"
#include "network/config/origin_table.h"
#include "services/config_service.h"
#include "services/wallet_data_service.h"

namespace zw::home {
namespace {

int parseIndex(const std::optional<std::string>& value) {
  const std::string text = value.value_or("-1");
  int index = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
  if (error != std::errc() || end != text.data() + text.size()) return -1;
  return index;
}

}  // namespace

WalletListController::WalletListController(QObject* parent) : QObject(parent) {
  connect(&bridge::Session::instance(), &bridge::Session::configurationReset, this,
          &WalletListController::watchSelectedIndex);
}

WalletListController::~WalletListController() = default;

void WalletListController::watchSelectedIndex() {
  selectedWatch_ = services::WalletDataService::watchInstantValue(
      this, kSelectedKey, [this](const std::optional<std::string>& value) {
        selectedIndex_ = parseIndex(value);
        emit selectedIndexChanged(selectedIndex_);
      });
}

QCoro::Task<void> WalletListController::updateListState(int index) {
  const bool deselect = index == selectedIndex_;
  logPrint(LogChannel::Main, (deselect ? "deselect : " : "select : ") + std::to_string(index));
  std::optional<std::string> value;
  if (!deselect) value = std::to_string(index);
  co_await services::WalletDataService::setInstantValue(kSelectedKey, std::move(value));
}

QCoro::Task<bool> WalletListController::updateNotificationCount(bool reportFailure) {
  QPointer<WalletListController> self(this);
  using services::ConfigService;
  std::optional<std::vector<net::Popup>> popups;
  try {
    popups = co_await ConfigService::notices(ConfigService::NoticeAsker::WalletList);
  } catch (const std::exception&) {
    if (self && reportFailure) {
      frame::showFailure("start-up request", std::current_exception(), std::chrono::seconds(2));
    } else {
      logCaughtFailure(LogChannel::Main, "start-up request failed: ");
    }
    co_return false;
  }
  if (!self) co_return false;
  if (!popups) {
    // A reply other than 200: the service answered, with nothing to show.
    if (reportFailure) {
      frame::Feedback::instance().showError(frame::tr_("error_server_reply"),
                                            std::chrono::seconds(2));
    }
    co_return false;
  }
  popups_ = std::move(*popups);
  notificationCount_ = static_cast<int>(popups_.size());
  emit notificationCountChanged(notificationCount_);
  co_return true;
}

QString WalletListController::noticeListUrl() {
  const Network network =
      config::network() == Network::MAIN_NET ? Network::MAIN_NET : Network::TEST_NET;
  return QString::fromStdString(config::origin(config::OriginKey::WalletWeb, network).toString()) +
         QStringLiteral("/mypage/noticeslist.php");
}

QString WalletListController::badgeText(int count) {
  if (count > 99) return QStringLiteral("99+");
  if (count <= 0) return QStringLiteral(" ");
  return QString::number(count);
}

}  // namespace zw::home
