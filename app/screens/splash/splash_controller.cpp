/*
 * Runs the start-up steps in one coroutine and keeps their results for the splash. runFrom enters
 * at a given step and goes on through those after it; each request stores its list and emits
 * `changed`. An exception ends the run and is kept with the step it came from, so retry can enter
 * there while earlier lists stay in place. facts reduces this state to what decideSplash needs.
 */
#include "screens/splash/splash_controller.h"

#include <QPointer>
#include <iostream>

#include "bridge/error_key.h"
#include "frame/defines/error_text.h"
#include "common/json_reader.h"
#include "common/log.h"
#include "services/app_updaters.h"
#include "network/config/configuration.h"
#include "services/config_service.h"
#include "screens/notification/notice_text.h"

namespace zw::screens {
namespace {

using services::ConfigService;

// Written whatever the log switches say: the console shows how far the
// start-up came.
void printStep(SplashStep step) {
  // The escape codes turn the text grey-white and back, and std::endl flushes, so the name is
  // visible even while the step hangs.
  std::cout << "\x1b[37m" << splashStepName(step) << "\x1b[0m" << std::endl;
}

}  // namespace

// The numbers are fixed labels and not the enum's values: UpdateNotifications is 3 in the enum and
// prints as STEP_4.
const char* splashStepName(SplashStep step) {
  switch (step) {
    case SplashStep::CheckCa:
      return "STEP_0_CHECK_CA";
    case SplashStep::PullNodes:
      return "STEP_1_PULL_NODES";
    case SplashStep::UpdateCoins:
      return "STEP_2_UPDATE_COINS";
    case SplashStep::UpdateNotifications:
      return "STEP_4_UPDATE_NOTIFICATIONS";
    case SplashStep::Complete:
      return "STEP_5_COMPLETE";
  }
  return "";
}

SplashController::SplashController(QObject* parent) : QObject(parent) {}

SplashController::~SplashController() = default;

QCoro::Task<void> SplashController::run() { return runFrom(SplashStep::CheckCa); }

QCoro::Task<void> SplashController::retry() {
  const SplashStep from = failedStep_.value_or(SplashStep::CheckCa);
  return runFrom(from);
}

QCoro::Task<void> SplashController::runFrom(SplashStep first) {
  // A second call during a run ends at once, so two sequences never write the same lists.
  if (running_) co_return;
  QPointer<SplashController> self(this);
  running_ = true;
  failedStep_.reset();
  errorKey_.clear();
  errorText_.clear();
  // The old failure is cleared and `running_` set before this signal, so the splash hides its
  // error and takes no decision yet.
  emit changed();
  SplashStep step = first;
  try {
    // `step` moves on only after its work succeeded, so the catch below knows which one threw.
    // Entering with UpdateCoins skips the first two blocks and continues from the third.
    if (step == SplashStep::CheckCa) {
      printStep(step);
      stepsBegun_ = true;
      step = SplashStep::PullNodes;
    }
    if (step == SplashStep::PullNodes) {
      printStep(step);
      co_await pullNodes();
      // The step returns normally even when the controller is gone, so this has to be asked again
      // here before any member is touched.
      if (!self) co_return;
      step = SplashStep::UpdateCoins;
    }
    if (step == SplashStep::UpdateCoins) {
      printStep(step);
      co_await updateCoins();
      if (!self) co_return;
      step = SplashStep::UpdateNotifications;
    }
    if (step == SplashStep::UpdateNotifications) {
      printStep(step);
      co_await updateNotifications();
      if (!self) co_return;
      step = SplashStep::Complete;
    }
    printStep(SplashStep::Complete);
    logPrint(LogChannel::Main, "isCaLive : " + std::string(stepsBegun_ ? "true" : "false"));
    Json nodes = Json::array();
    // Both lists are set by now: a run that starts later than PullNodes follows one in which the
    // skipped steps succeeded.
    for (const auto& node : *nodeList_) nodes.push_back(node.toJson());
    logPrint(LogChannel::Main, "nodeList : " + nodes.dump());
    Json coins = Json::array();
    for (const auto& coin : *coinList_) coins.push_back(coin.toJson());
    logPrint(LogChannel::Main, "coinServiceInfoList : " + coins.dump());
  } catch (...) {
    if (!self) co_return;
    logCaughtFailure(LogChannel::Main,
                     std::string("[Splash] ") + splashStepName(step) + " failed: ");
    failedStep_ = step;
    errorKey_ = QString::fromUtf8(bridge::errorKey(std::current_exception()).data());
    errorText_ = frame::errorText(std::current_exception());
  }
  // Cleared before the last signal, because the splash decides nothing while running() is true.
  running_ = false;
  emit changed();
}

// Each step may outlive its splash while it waits on the server; what comes
// after that is dropped.
QCoro::Task<void> SplashController::pullNodes() {
  QPointer<SplashController> self(this);
  auto nodes = co_await ConfigService::pullNodes();
  if (!self) co_return;
  nodeList_ = std::move(nodes);
  emit changed();
}

QCoro::Task<void> SplashController::updateCoins() {
  QPointer<SplashController> self(this);
  auto coins = co_await services::updateCoinList();
  if (!self) co_return;
  coinList_ = std::move(coins);
  // With both lists in, initialized() turns true, so the status text changes while the notices are
  // still loading.
  emit changed();
}

QCoro::Task<void> SplashController::updateNotifications() {
  // A reply other than 200 holds no notices; the start-up goes on.
  QPointer<SplashController> self(this);
  auto popups = co_await ConfigService::notices(ConfigService::NoticeAsker::Splash);
  if (!self) co_return;
  popups_ = std::move(popups).value_or(std::vector<net::Popup>());
  emit changed();
}

SplashFacts SplashController::facts(bool popupShowing) const {
  SplashFacts facts;
  facts.stepsBegun = stepsBegun_;
  facts.nodesLoaded = nodeList_.has_value();
  facts.coinsLoaded = coinList_.has_value();
  // Dropped or never loaded notices leave the count empty, which differs from a count of 0 but
  // leads to the same decision.
  if (popups_) facts.popupCount = static_cast<int>(popups_->size());
  facts.popupShowing = popupShowing;
  // The day only matters while there are notices to show.
  if (facts.popupCount.value_or(0) > 0) {
    facts.today = dateNumber(todayStamp().toStdString());
    facts.hiddenUntil = config::getSharedPreferences()->getString(kPrefDoNotShowMeToday);
  }
  return facts;
}

}  // namespace zw::screens
