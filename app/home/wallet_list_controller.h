#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <vector>

#include "network/initialize/popup.h"
#include "services/subscription.h"

namespace zw::home {

// The wallet list's own state: which card is expanded (the instant value
// "wallet_list_selected" of the memory database, so it outlives the list
// during a run) and the number of notices of the last start-up reply.
// GUI thread.
class WalletListController : public QObject {
  Q_OBJECT

 public:
  static constexpr const char* kSelectedKey = "wallet_list_selected";

  explicit WalletListController(QObject* parent = nullptr);
  ~WalletListController() override;

  // Follows the stored selection (again after every configuration reset).
  void watchSelectedIndex();
  int selectedIndex() const { return selectedIndex_; }
  // A tap on card `index`: stores it, or clears it when it is the expanded
  // one. The change comes back through the watch.
  QCoro::Task<void> updateListState(int index);

  // Posts the start-up request on a worker and counts its notices. False
  // when no reply with status 200 came (the count stays as it was); with
  // `reportFailure` (the person asked for the notices) an error then says
  // why, else the failure is only logged.
  QCoro::Task<bool> updateNotificationCount(bool reportFailure = false);
  int notificationCount() const { return notificationCount_; }
  // The notices of the last reply.
  const std::vector<net::Popup>& popups() const { return popups_; }
  // The label of the badge: blank for 0, the count, or "99+".
  static QString badgeText(int count);
  // The notice list of the wallet web host: the main network's on
  // MAIN_NET, the test network's on every other.
  static QString noticeListUrl();

 signals:
  void selectedIndexChanged(int index);
  void notificationCountChanged(int count);

 private:
  int selectedIndex_ = -1;
  int notificationCount_ = 0;
  std::vector<net::Popup> popups_;
  services::Subscription selectedWatch_;
};

}  // namespace zw::home
