#include "screens/settings/settings_controller.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QThread>
#include <atomic>
#include <filesystem>
#include <functional>

#include "bridge/tasks.h"
#include "common/log.h"
#include "database/app_support_dir.h"
#include "database/db_config.h"
#include "frame/defines/background_support.h"
#include "frame/defines/display_metric_utils.h"
#include "frame/defines/translations.h"
#include "keystore/screen_lock_pin.h"
#include "network/config/configuration.h"
#include "screens/settings/scripted_settings_ports.h"
#include "services/app_updaters.h"
#include "services/lock_pin_service.h"
#include "support/app_test_support.h"
#include "support/wallet_app.h"

namespace zw::settings {
namespace {

using namespace std::chrono_literals;
using apptest::await;
using keystore::ScreenLockPin;
using Kind = SettingsController::MessageKind;

// A configured application on the local test network with the demo
// wallets, and a controller on scripted ports.
class SettingsControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_.storeDemoWallets();
    app_.start();
    ports_->window = &app_.window();
    controller_ = std::make_unique<SettingsController>(ports_);
  }
  static std::shared_ptr<config::SharedPreferences> prefs() {
    return config::getSharedPreferences();
  }
  std::vector<QString> messages(QSignalSpy& spy) {
    std::vector<QString> out;
    for (const auto& args : spy) out.push_back(args.at(0).toString());
    return out;
  }

  apptest::WalletApp app_;
  std::shared_ptr<ScriptedPorts> ports_ = std::make_shared<ScriptedPorts>();
  std::unique_ptr<SettingsController> controller_;
};

TEST_F(SettingsControllerTest, ThePinIsSetTwiceTypedChangedAndRemovedAsItsHash) {
  SettingsController& c = *controller_;
  ASSERT_FALSE(c.isScreenLockOn());
  prefs()->setString(ScreenLockPin::kPrefScreenLock, "");
  c.readScreenLockHash();
  EXPECT_FALSE(c.isScreenLockOn()) << "an empty stored text is no lock";
  prefs()->remove(ScreenLockPin::kPrefScreenLock);
  c.readScreenLockHash();

  // Cancelled: nothing stored, the switch stays off.
  ports_->pads.push_back({.tries = {}, .cancel = true});
  await(c.changeScreenLock(true));
  EXPECT_FALSE(prefs()->containsKey(ScreenLockPin::kPrefScreenLock));
  EXPECT_FALSE(c.isScreenLockOn());
  ASSERT_EQ(ports_->asked.size(), 1u);
  EXPECT_EQ(ports_->asked[0].digits, 6);
  EXPECT_FALSE(ports_->asked[0].confirmTitle.isEmpty()) << "a new PIN is typed twice";

  // Leading zeros are kept; the preference holds the salted hash only.
  ports_->pads.push_back({.tries = {"004217"}});
  await(c.changeScreenLock(true));
  const std::string stored = *prefs()->getString(ScreenLockPin::kPrefScreenLock);
  EXPECT_TRUE(ScreenLockPin::isHashed(stored));
  EXPECT_EQ(stored.find("004217"), std::string::npos);
  EXPECT_TRUE(ScreenLockPin::verify(stored, "004217"));
  EXPECT_FALSE(ScreenLockPin::verify(stored, "4217"));
  EXPECT_TRUE(c.isScreenLockOn());

  // Asking for the state shown opens nothing.
  await(c.changeScreenLock(true));
  EXPECT_EQ(ports_->asked.size(), 2u);

  // Off needs the stored PIN: a wrong one is refused by the pad's check.
  ports_->pads.push_back({.tries = {"111111", "004217"}});
  await(c.changeScreenLock(false));
  EXPECT_EQ(ports_->rejected, std::vector<QString>{"111111"});
  EXPECT_TRUE(ports_->asked.back().confirmTitle.isEmpty()) << "unlock mode";
  EXPECT_FALSE(prefs()->containsKey(ScreenLockPin::kPrefScreenLock)) << "removed, not emptied";
  EXPECT_FALSE(c.isScreenLockOn());

  // A new PIN replaces nothing but itself: set again, then only the new one opens.
  ports_->pads.push_back({.tries = {"880088"}});
  await(c.changeScreenLock(true));
  ports_->pads.push_back({.tries = {"004217"}});
  await(c.changeScreenLock(false));
  EXPECT_TRUE(c.isScreenLockOn()) << "the old PIN no longer removes the lock";
}

// Removing the PIN asks for it on a pad of its own, which gives no fresh
// guesses: its wrong PINs count with the lock's, and while the wait they
// earned runs a PIN is refused unchecked, the right one too.
TEST_F(SettingsControllerTest, WrongPinsBesideTheLockCountWithItsAndWait) {
  using services::LockPinService;
  SettingsController& c = *controller_;
  ports_->pads.push_back({.tries = {"135790"}});
  await(c.changeScreenLock(true));
  ASSERT_TRUE(c.isScreenLockOn());

  // Two wrong PINs at the lock already: this third one is answered as
  // wrong and earns a wait of a second (the pad's keys go off for it), in
  // which the next is refused.
  await(LockPinService::storeAttempts({.failures = 2, .retryAt = std::nullopt}));
  ports_->pads.push_back({.tries = {"000000", "135790"}});
  await(c.changeScreenLock(false));
  EXPECT_EQ(ports_->rejected, (std::vector<QString>{"000000", "135790"}));
  ASSERT_EQ(ports_->waits.size(), 2u);
  EXPECT_GT(ports_->waits[0], 900ms) << "the wait the third wrong PIN earned";
  EXPECT_LE(ports_->waits[0], 1s);
  EXPECT_GT(ports_->waits[1], 0ms) << "the right PIN during the wait is not even checked";
  EXPECT_LE(ports_->waits[1], ports_->waits[0]);
  EXPECT_TRUE(c.isScreenLockOn());
  LockPinService::Attempts kept = LockPinService::attempts();
  EXPECT_EQ(kept.failures, 3) << "kept where the lock reads them";
  ASSERT_TRUE(kept.retryAt.has_value());

  // Once the wait is over the right PIN removes the lock and the count.
  await(LockPinService::storeAttempts({.failures = 3, .retryAt = std::nullopt}));
  ports_->pads.push_back({.tries = {"135790"}});
  await(c.changeScreenLock(false));
  EXPECT_FALSE(c.isScreenLockOn());
  EXPECT_EQ(LockPinService::attempts(), LockPinService::Attempts{});
}

TEST_F(SettingsControllerTest, EachSwitchIsWrittenAndReadBack) {
  SettingsController& c = *controller_;
  for (const auto& s : config::kLogSwitchPreferences) {
    SCOPED_TRACE(std::string(s.key));
    await(c.setLogSwitch(s.key, true));
    EXPECT_EQ(prefs()->getBool(s.key), true);
    EXPECT_TRUE(isLogEnabled(s.channel));
    EXPECT_TRUE(c.isLogSwitchOn(s.key));
    await(c.setLogSwitch(s.key, false));
    EXPECT_FALSE(prefs()->containsKey(s.key)) << "off removes it rather than storing false";
    EXPECT_FALSE(isLogEnabled(s.channel));
    EXPECT_FALSE(c.isLogSwitchOn(s.key));
  }

  await(c.setAlwaysOnTop(true));
  EXPECT_TRUE(c.isAlwaysOnTop());
  EXPECT_EQ(prefs()->getBool(frame::DisplayMetricUtils::kPrefAlwaysOnTop), true);
  EXPECT_TRUE(app_.window().isAlwaysOnTop());
  await(c.toggleAlwaysOnTop());
  EXPECT_FALSE(c.isAlwaysOnTop());
  EXPECT_EQ(prefs()->getBool(frame::DisplayMetricUtils::kPrefAlwaysOnTop), false);

  QSignalSpy spy(&c, &SettingsController::message);
  using S = SettingsSection;
  EXPECT_EQ(c.sections(), (std::vector<S>{S::Manage, S::Desktop, S::Service}));
  await(c.switchDebugMode(true));
  EXPECT_EQ(prefs()->getBool(config::kPrefDebugMode), true);
  EXPECT_EQ(c.sections(), (std::vector<S>{S::Manage, S::Desktop, S::Service, S::Developer}));
  await(c.switchDebugMode(true));
  await(c.switchDebugMode(false));
  EXPECT_EQ(prefs()->getBool(config::kPrefDebugMode), false) << "stored false, not removed";
  EXPECT_EQ(c.sections().size(), 3u);
  EXPECT_EQ(messages(spy), (std::vector<QString>{"settings_dev_debug_mode_activate",
                                                 "settings_dev_debug_mode_deactivate"}));
}

// Always-on-top, set or toggled, that cannot be stored (the preferences
// file's place taken by a folder): the window, the controller and the next
// start stay with what is stored, and the person is told.
TEST_F(SettingsControllerTest, AnAlwaysOnTopChangeThatCannotBeStoredGoesBackAndSaysSo) {
  namespace fs = std::filesystem;
  SettingsController& c = *controller_;
  struct Case {
    const char* what;
    std::function<QCoro::Task<void>()> change;
  };
  const Case cases[] = {
      {"set", [&c] { return c.setAlwaysOnTop(true); }},
      {"toggled", [&c] { return c.toggleAlwaysOnTop(); }},
  };
  await(c.setAlwaysOnTop(false));
  ASSERT_FALSE(app_.window().isAlwaysOnTop());
  const fs::path file = prefs()->file();
  const fs::path kept = file.string() + ".kept";
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    fs::rename(file, kept);
    fs::create_directories(file / "taken");
    QSignalSpy spy(&c, &SettingsController::message);
    await(k.change());
    fs::remove_all(file);
    fs::rename(kept, file);
    EXPECT_EQ(messages(spy), std::vector<QString>{"preference_store_failed"});
    EXPECT_FALSE(c.isAlwaysOnTop());
    EXPECT_FALSE(app_.window().isAlwaysOnTop());
    EXPECT_EQ(prefs()->getBool(frame::DisplayMetricUtils::kPrefAlwaysOnTop), false);
  }
}

TEST_F(SettingsControllerTest, PreferenceWritesWaitOnTheirLaneWhileTheGuiThreadGoesOn) {
  // Each write fsyncs the file and its folder. With the preferences' lane
  // held, a switch flipped on the GUI thread must come back unwritten and
  // be written once the lane is free: a write made in place would show at once.
  SettingsController& c = *controller_;
  const std::string_view logKey = config::kLogSwitchPreferences[0].key;
  struct Change {
    const char* name;
    std::function<QCoro::Task<void>()> start;
    std::function<bool()> written;
  };
  const std::vector<Change> changes = {
      {"a log switch", [&] { return c.setLogSwitch(logKey, true); },
       [&] { return prefs()->getBool(logKey) == true; }},
      {"debug mode", [&] { return c.switchDebugMode(true); },
       [&] { return prefs()->getBool(config::kPrefDebugMode) == true; }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    std::atomic<bool> release{false};
    auto hold = [&release] {
      while (!release.load()) QThread::msleep(1);
    };
    QCoro::Task<void> held = bridge::Tasks::run(bridge::Lane::Preferences, hold);
    QCoro::Task<void> flipped = change.start();
    QCoreApplication::processEvents();
    EXPECT_FALSE(change.written());
    release = true;
    await(std::move(held));
    await(std::move(flipped));
    EXPECT_TRUE(change.written());
  }
}

TEST_F(SettingsControllerTest, TheHiddenEntryOpensOnTheTenthTapAndTakesTheAccessCode) {
  SettingsController& c = *controller_;
  for (int tap = 1; tap < 10; ++tap) await(c.debugSwitchCounter());
  EXPECT_TRUE(ports_->asked.empty()) << "nine taps open nothing";
  ports_->pads.push_back({.tries = {"0000", "7310"}, .extraKeyPresses = 3});
  await(c.debugSwitchCounter());
  ASSERT_EQ(ports_->asked.size(), 1u);
  EXPECT_EQ(ports_->asked[0].digits, 4);
  EXPECT_TRUE(ports_->asked[0].extraKey);
  EXPECT_EQ(ports_->rejected, std::vector<QString>{"0000"});
  EXPECT_EQ(ports_->speedTouches, 1) << "three extra-key presses lead to the touch-speed screen";
  EXPECT_EQ(ports_->speedTouchesAbovePad, 1) << "opened while the pad was still up";
  EXPECT_FALSE(config::isDebugMode());

  // The count starts again: the twentieth tap opens the pad again.
  const std::vector<std::pair<int, bool>> presses = {{2, true}, {4, true}};
  for (const auto& [extra, debug] : presses) {
    SCOPED_TRACE(extra);
    prefs()->setBool(config::kPrefDebugMode, false);
    ports_->pads.push_back({.tries = {"7310"}, .extraKeyPresses = extra});
    for (int tap = 0; tap < 10; ++tap) await(c.debugSwitchCounter());
    EXPECT_EQ(config::isDebugMode(), debug);
  }
  EXPECT_EQ(ports_->speedTouches, 1);

  // With debug mode on, taps are not even counted.
  const size_t asked = ports_->asked.size();
  for (int tap = 0; tap < 25; ++tap) await(c.debugSwitchCounter());
  EXPECT_EQ(ports_->asked.size(), asked);
  EXPECT_EQ(c.versionTapCount(), 0);

  // The code is a preference with the built-in default.
  const std::vector<std::tuple<std::optional<std::string>, QString, bool>> codes = {
      {std::nullopt, "7310", true}, {std::nullopt, "7311", false}, {std::nullopt, "731", false},
      {"2580", "2580", true},       {"2580", "7310", false},       {std::nullopt, "", false},
  };
  for (const auto& [stored, typed, right] : codes) {
    if (stored) {
      prefs()->setString(SettingsController::kPrefDeveloperAccessCode, *stored);
    } else {
      prefs()->remove(SettingsController::kPrefDeveloperAccessCode);
    }
    EXPECT_EQ(SettingsController::isDeveloperAccessCode(SecretBuffer(typed.toStdString())), right)
        << typed.toStdString();
  }
}

TEST_F(SettingsControllerTest, TheNetworkSwitchesWithItsDatabasesAndAFailureKeepsThePrevious) {
  SettingsController& c = *controller_;
  QSignalSpy spy(&c, &SettingsController::message);
  const size_t mainWallets = db::serviceDb()->allKeystoreList().get().size();
  const std::optional<std::string> selected = prefs()->getString(config::kPrefNetwork);
  ASSERT_GT(mainWallets, 0u);

  // A test network whose services database cannot be opened.
  const auto blocker = db::applicationSupportDirectory() / "Network.TEST_NET_sdb.db";
  std::filesystem::create_directories(blocker / "in-the-way");
  // The home underneath took links before; it still does after a failure.
  await(frame::BackgroundSupport::instance().startDeliverWatch());
  EXPECT_FALSE(await(c.switchNetwork(true)));
  EXPECT_TRUE(frame::BackgroundSupport::instance().isDeliverWatch()) << "links no longer delivered";
  EXPECT_EQ(config::network(), Network::MAIN_NET);
  EXPECT_EQ(prefs()->getString(config::kPrefNetwork), selected) << "the previous selection";
  EXPECT_EQ(db::serviceDb()->allKeystoreList().get().size(), mainWallets) << "still working";
  EXPECT_EQ(ports_->restarts, 0);
  EXPECT_EQ(messages(spy), std::vector<QString>{"settings_dev_network_switch_failed"});
  std::filesystem::remove_all(blocker);

  EXPECT_TRUE(await(c.switchNetwork(true)));
  EXPECT_EQ(config::network(), Network::TEST_NET);
  EXPECT_EQ(prefs()->getString(config::kPrefNetwork), "Network.TEST_NET");
  EXPECT_TRUE(db::serviceDb()->allKeystoreList().get().empty()) << "the test network's own";
  EXPECT_TRUE(db::memoryDb()->allNodes().get().empty());
  EXPECT_EQ(ports_->restarts, 1);
  EXPECT_FALSE(await(c.switchNetwork(true))) << "already in effect";
  EXPECT_EQ(ports_->restarts, 1);

  EXPECT_TRUE(await(c.switchNetwork(false)));
  EXPECT_EQ(config::network(), Network::MAIN_NET);
  EXPECT_EQ(prefs()->getString(config::kPrefNetwork), "Network.MAIN_NET");
  EXPECT_EQ(db::serviceDb()->allKeystoreList().get().size(), mainWallets);
  EXPECT_EQ(ports_->restarts, 2);
}

// The reset of a switch makes the new network's databases first and reads
// its server lists after: updaters asked for in between (a refresh at that
// moment) took the old network's service addresses, and were kept for the
// rest of the run, storing the main network's coin list in the test
// network's database.
TEST_F(SettingsControllerTest, UpdatersAskedForDuringASwitchAreNotKept) {
  services::AppUpdaters::coinLists();  // its own watch on the resets comes first
  std::shared_ptr<net::CoinListUpdater> madeInTheGap;
  const db::Subscription gap = config::subscribeConfigReset([&madeInTheGap] {
    if (!madeInTheGap) madeInTheGap = services::AppUpdaters::coinLists();
  });
  ASSERT_TRUE(await(controller_->switchNetwork(true)));
  ASSERT_NE(madeInTheGap, nullptr);
  EXPECT_NE(services::AppUpdaters::coinLists(), madeInTheGap);
}

// The settings screen closed (Esc) while work that replaces the databases
// was under way: the work goes on without the controller it started in, and
// the application still starts again at the splash on what it left.
TEST_F(SettingsControllerTest, WorkThatReplacesTheDatabasesOutlivesItsScreen) {
  const struct {
    const char* work;
    std::function<QCoro::Task<bool>(SettingsController&)> start;
  } cases[] = {
      {"switching the network", [](SettingsController& c) { return c.switchNetwork(true); }},
      {"clearing the databases", [](SettingsController& c) { return c.clearDatabases(); }},
  };
  ports_->agree = true;
  int restarts = 0;
  for (const auto& row : cases) {
    SCOPED_TRACE(row.work);
    auto controller = std::make_unique<SettingsController>(ports_);
    QCoro::Task<bool> working = row.start(*controller);
    controller.reset();
    EXPECT_TRUE(await(std::move(working)));
    EXPECT_EQ(ports_->restarts, ++restarts);
  }
  EXPECT_EQ(config::network(), Network::TEST_NET);
  EXPECT_TRUE(db::serviceDb()->allKeystoreList().get().empty());
}

TEST_F(SettingsControllerTest, ClearingAsksFirstAndKeepsOnlyTheNetwork) {
  SettingsController& c = *controller_;
  prefs()->setString(config::kPrefNetwork, "Network.DEV_NET");
  prefs()->setString(ScreenLockPin::kPrefScreenLock, ScreenLockPin::hash("123456"));
  prefs()->setBool("log_print_btc", true);
  const size_t wallets = db::serviceDb()->allKeystoreList().get().size();
  ASSERT_GT(wallets, 0u);

  ports_->agree = false;
  EXPECT_FALSE(await(c.clearDatabases()));
  EXPECT_EQ(ports_->confirms, 1);
  EXPECT_EQ(db::serviceDb()->allKeystoreList().get().size(), wallets) << "refused: nothing lost";
  EXPECT_TRUE(prefs()->containsKey(ScreenLockPin::kPrefScreenLock));

  ports_->agree = true;
  EXPECT_TRUE(await(c.clearDatabases()));
  EXPECT_TRUE(db::serviceDb()->allKeystoreList().get().empty());
  EXPECT_TRUE(db::personalizeDb()->allBalance().get().empty());
  EXPECT_EQ(prefs()->getString(config::kPrefNetwork), "Network.DEV_NET");
  EXPECT_FALSE(prefs()->containsKey(ScreenLockPin::kPrefScreenLock));
  EXPECT_FALSE(prefs()->containsKey("log_print_btc"));
  EXPECT_FALSE(c.isScreenLockOn());
  EXPECT_EQ(ports_->restarts, 1);
}

}  // namespace
}  // namespace zw::settings
