#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <QThread>
#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "bridge/tasks.h"
#include "screens/settings/settings_ports.h"

namespace zw::settings {

// Answers the settings' questions from a script and records what was asked.
class ScriptedPorts final : public SettingsPorts {
 public:
  // Each PIN pad asked for takes the next answer (nothing: cancelled). For
  // a pad that checks its PIN, every text in `tries` is offered in turn
  // until one is accepted; none accepted counts as cancelled.
  struct PadAnswer {
    std::vector<QString> tries;
    int extraKeyPresses = 0;
    bool cancel = false;
  };
  std::deque<PadAnswer> pads;
  std::vector<PinRequest> asked;
  std::vector<QString> rejected;
  // What the pad said of each refused PIN ("": its own wrong-PIN line).
  std::vector<QString> refusals;
  // The wait each refusal put the pad's keys off for.
  std::vector<std::chrono::milliseconds> waits;
  // Each password sheet takes the next answer; none left: dismissed.
  std::deque<std::optional<QString>> passwords;
  std::vector<wallet::PasswordQuestion::Purpose> passwordsAsked;
  // Whether each question was asked again after a wrong answer.
  std::vector<bool> passwordsAskedAgain;
  // When set, each password question first checks that the keystore lane
  // is free: a job queued on it must run while the question waits.
  bool probeKeystoreLane = false;
  std::vector<bool> keystoreLaneFreeWhileAsked;
  std::optional<QString> chosenFile;
  bool agree = false;
  int confirms = 0;
  int speedTouches = 0;
  // Touch-speed screens opened while their pad was still up.
  int speedTouchesAbovePad = 0;
  bool padOpenDuringFollowUp = false;
  int restarts = 0;

  QCoro::Task<std::optional<PinAnswer>> askPin(PinRequest request) override {
    asked.push_back(request);
    if (pads.empty()) co_return std::nullopt;
    PadAnswer answer = pads.front();
    pads.pop_front();
    if (answer.cancel) co_return std::nullopt;
    for (const QString& typed : answer.tries) {
      if (request.accepts) {
        auto accepts = request.accepts;
        SecretBuffer offered(typed.toStdString());
        const PinCheck check = co_await accepts(std::move(offered));
        if (!check.accepted) {
          rejected.push_back(typed);
          refusals.push_back(check.refusal);
          waits.push_back(check.wait);
          continue;
        }
      }
      PinAnswer accepted{SecretBuffer(typed.toStdString()), answer.extraKeyPresses};
      if (request.whileOpen) {
        auto follow = request.whileOpen;
        padOpenDuringFollowUp = true;
        PinAnswer shown = accepted.clone();
        co_await follow(std::move(shown));
        padOpenDuringFollowUp = false;
      }
      co_return accepted;
    }
    co_return std::nullopt;
  }
  QCoro::Task<std::optional<SecretBuffer>> askPassword(
      wallet::PasswordQuestion question) override {
    passwordsAsked.push_back(question.purpose);
    passwordsAskedAgain.push_back(question.askedAgain);
    if (probeKeystoreLane) keystoreLaneFreeWhileAsked.push_back(keystoreLaneRuns());
    if (passwords.empty()) co_return std::nullopt;
    std::optional<QString> answer = passwords.front();
    passwords.pop_front();
    if (!answer) co_return std::nullopt;
    co_return SecretBuffer(answer->toStdString());
  }
  QCoro::Task<std::optional<QString>> chooseKeystoreFile() override {
    // A copy: a member handed to co_return may be moved from.
    std::optional<QString> chosen = chosenFile;
    co_return chosen;
  }
  QCoro::Task<bool> confirm(QString, QString) override {
    ++confirms;
    co_return agree;
  }
  QCoro::Task<void> launchSpeedTouch() override {
    ++speedTouches;
    if (padOpenDuringFollowUp) ++speedTouchesAbovePad;
    co_return;
  }
  void restartAtSplash() override { ++restarts; }
  frame::WindowControl* windowControl() override { return window; }
  frame::WindowControl* window = nullptr;

 private:
  // A lane held by the flow that asks would keep the job queued until the
  // answer; the wait is long enough for a busy machine and then gives up.
  static bool keystoreLaneRuns() {
    auto ran = std::make_shared<std::atomic<bool>>(false);
    bridge::Tasks::post(bridge::Lane::Keystore, [ran] { ran->store(true); });
    QElapsedTimer waited;
    waited.start();
    while (!ran->load() && waited.elapsed() < 20000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      QThread::msleep(5);
    }
    return ran->load();
  }
};

}  // namespace zw::settings
