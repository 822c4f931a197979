#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QString>
#include <optional>
#include <vector>

#include "data/coin_service_info.h"
#include "data/node_info.h"
#include "network/initialize/popup.h"
#include "screens/splash/splash_decision.h"

namespace zw::screens {

// The start-up steps of the splash, in order, with the names they print.
enum class SplashStep { CheckCa, PullNodes, UpdateCoins, UpdateNotifications, Complete };
const char* splashStepName(SplashStep step);

// The splash screen's state and its start-up steps: the node list, the coin
// list and the start-up request with its notices, one after the other on
// workers. A step that fails stops the sequence there, as the steps are not
// retried on their own; the screen then shows the step's translated error
// and may start the sequence again from that step (retry). GUI thread.
class SplashController : public QObject {
  Q_OBJECT
 public:
  explicit SplashController(QObject* parent = nullptr);
  ~SplashController() override;

  // Starts the steps without waiting for them; the returned task ends when
  // they end (done, failed or the controller gone).
  QCoro::Task<void> run();
  // After a failure: the steps again, from the one that failed.
  QCoro::Task<void> retry();

  bool running() const { return running_; }
  bool stepsBegun() const { return stepsBegun_; }
  const std::optional<std::vector<data::NodeInfo>>& nodeList() const { return nodeList_; }
  const std::optional<std::vector<data::CoinServiceInfo>>& coinServiceInfoList() const {
    return coinList_;
  }
  const std::optional<std::vector<net::Popup>>& popupList() const { return popups_; }
  // True once the node list and the coin list are in ("initialize_complete").
  bool initialized() const { return stepsBegun_ && nodeList_ && coinList_; }
  // The step that failed, the translation key of why and the text a person
  // reads (frame::errorText); nothing while all went well.
  std::optional<SplashStep> failedStep() const { return failedStep_; }
  const QString& errorKey() const { return errorKey_; }
  const QString& errorText() const { return errorText_; }

  // The pop-ups were dealt with (shown, or hidden for the day).
  void dropPopups() { popups_.reset(); }
  // The facts a decision is taken on, with today's date and the stored
  // "do_not_show_me_today" read now.
  SplashFacts facts(bool popupShowing) const;

 signals:
  // After each step's result, a failure, and the end of the steps.
  void changed();

 private:
  QCoro::Task<void> runFrom(SplashStep first);
  QCoro::Task<void> pullNodes();
  QCoro::Task<void> updateCoins();
  QCoro::Task<void> updateNotifications();

  bool running_ = false;
  bool stepsBegun_ = false;
  std::optional<std::vector<data::NodeInfo>> nodeList_;
  std::optional<std::vector<data::CoinServiceInfo>> coinList_;
  std::optional<std::vector<net::Popup>> popups_;
  std::optional<SplashStep> failedStep_;
  QString errorKey_;
  QString errorText_;
};

}  // namespace zw::screens
