#include <gtest/gtest.h>

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "database/db_config.h"
#include "frame/defines/start_up.h"
#include "frame/defines/translations.h"
#include "frame/widget/app_lifecycle.h"
#include "frame/widget/app_window.h"
#include "frame/widget/feedback.h"
#include "frame/widget/pin_pad.h"
#include "frame/widget/screen_lock_controller.h"
#include "frame/widget/screen_lock_widget.h"
#include "frame/widget/theme.h"
#include "keystore/screen_lock_pin.h"
#include "network/config/config_dir.h"
#include "network/config/configuration.h"
#include "network/config/shared_preferences.h"
#include "services/lock_pin_service.h"
#include "support/app_test_support.h"
#include "support/focus_mark.h"
#include "support/wallet_app.h"

namespace zw::frame {
namespace {

using namespace std::chrono_literals;
using apptest::await;
using keystore::ScreenLockPin;
using apptest::waitUntil;

TEST(ScreenLockDelayTest, WrongPinsAreAnsweredWithAGrowingWait) {
  const std::vector<std::pair<int, std::chrono::milliseconds>> table = {
      {0, 0ms},   {1, 0ms},   {2, 0ms},   {3, 1s},    {4, 2s},     {5, 4s},
      {10, 128s}, {11, 256s}, {12, 300s}, {40, 300s}, {1000, 300s}};
  for (const auto& [failures, wait] : table) {
    EXPECT_EQ(ScreenLockController::delayAfter(failures), wait) << failures;
  }
}

constexpr const char* kPin = "135790";

// A configured application whose preferences hold the lock PIN.
class ScreenLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_.start();
    prefs()->setString(ScreenLockPin::kPrefScreenLock, hashed());
  }
  static std::shared_ptr<config::SharedPreferences> prefs() {
    return config::getSharedPreferences();
  }
  static const std::string& hashed() {
    static const std::string value = ScreenLockPin::hash(kPin);
    return value;
  }
  // Writes an instant value and waits until `controller` has been handed
  // it (the same value written again is handed over again).
  static void arm(ScreenLockController& controller, bool launch) {
    deliver(controller, ScreenLockController::setLaunchState(launch),
            [&] { return controller.isLaunched() == launch; });
  }
  // Locks and waits until the lock has faded in whole.
  static void armFadedIn(ScreenLockWidget& lock) {
    arm(lock.controller(), true);
    auto* fade = static_cast<QGraphicsOpacityEffect*>(
        lock.findChild<QWidget*>("screenLockLayer")->graphicsEffect());
    ASSERT_TRUE(waitUntil([&] { return fade->opacity() == 1.0; }));
  }
  static void pause(ScreenLockController& controller, bool paused) {
    deliver(controller,
            paused ? ScreenLockController::screenLockPause()
                   : ScreenLockController::screenLockUnPause(),
            [&] { return controller.isPaused() == paused; });
  }
  static void deliver(ScreenLockController& controller, QCoro::Task<void> write,
                      const std::function<bool()>& seen) {
    int changes = 0;
    QObject listening;
    QObject::connect(&controller, &ScreenLockController::changed, &listening, [&] { ++changes; });
    await(std::move(write));
    ASSERT_TRUE(waitUntil([&] { return changes > 0 && seen(); }));
  }
  apptest::WalletApp app_;
};

// Leave: the window minimised or hidden, or the session locked (paused);
// Inactive: another program took the focus.
enum class Event { Arm, Disarm, Pause, Unpause, Inactive, Leave, Resume, RightPin, WrongPin };

struct Row {
  const char* name;
  bool pinSet;
  std::vector<Event> events;
  bool locked;
  bool due;
};

TEST_F(ScreenLockTest, FollowsItsStateTable) {
  const std::vector<Row> table = {
      {"no PIN: arming shows nothing", false, {Event::Arm}, false, true},
      {"no PIN: leaving and returning shows nothing",
       false,
       {Event::Arm, Event::Leave, Event::Resume},
       false,
       true},
      {"before the wallet opens nothing shows", true, {Event::Resume}, false, true},
      {"a PIN meets the user when the wallet opens", true, {Event::Arm}, true, true},
      {"the right PIN unlocks", true, {Event::Arm, Event::RightPin}, false, false},
      {"a wrong PIN keeps the lock", true, {Event::Arm, Event::WrongPin}, true, true},
      {"leaving locks at once", true, {Event::Arm, Event::RightPin, Event::Leave}, true, true},
      {"leaving and returning keeps the lock",
       true,
       {Event::Arm, Event::RightPin, Event::Leave, Event::Inactive, Event::Resume},
       true,
       true},
      {"switching to another program and back shows nothing",
       true,
       {Event::Arm, Event::RightPin, Event::Inactive, Event::Resume, Event::Inactive},
       false,
       false},
      {"returning from a system dialog shows no lock",
       true,
       {Event::Arm, Event::RightPin, Event::Pause, Event::Leave, Event::Resume},
       false,
       false},
      {"after the dialog leaving locks again",
       true,
       {Event::Arm, Event::RightPin, Event::Pause, Event::Leave, Event::Resume, Event::Unpause,
        Event::Leave, Event::Resume},
       true,
       true},
      {"arming while a dialog is open shows nothing",
       true,
       {Event::Pause, Event::Arm},
       false,
       true},
      {"disarming leaves a shown pad", true, {Event::Arm, Event::Disarm}, true, true},
      {"disarmed: returning shows nothing",
       true,
       {Event::Arm, Event::RightPin, Event::Disarm, Event::Leave, Event::Resume},
       false,
       true},
      {"arming again shows a due lock",
       true,
       {Event::Arm, Event::RightPin, Event::Disarm, Event::Leave, Event::Arm},
       true,
       true},
  };
  for (const Row& row : table) {
    // A fresh memory database (the instant values start absent) for each row.
    await(resetMainConfigs(nullptr));
    if (row.pinSet) {
      prefs()->setString(ScreenLockPin::kPrefScreenLock, hashed());
    } else {
      prefs()->remove(ScreenLockPin::kPrefScreenLock);
    }
    ScreenLockController controller;
    controller.start();
    for (const Event event : row.events) {
      switch (event) {
        case Event::Arm:
          arm(controller, true);
          break;
        case Event::Disarm:
          arm(controller, false);
          break;
        case Event::Pause:
          pause(controller, true);
          break;
        case Event::Unpause:
          pause(controller, false);
          break;
        case Event::Inactive:
          controller.onLifecycle(AppLifecycleState::Inactive);
          break;
        case Event::Leave:
          controller.onLifecycle(AppLifecycleState::Paused);
          break;
        case Event::Resume:
          controller.onLifecycle(AppLifecycleState::Resumed);
          break;
        case Event::RightPin:
          EXPECT_TRUE(await(controller.submit(SecretBuffer(kPin)))) << row.name;
          break;
        case Event::WrongPin:
          EXPECT_FALSE(await(controller.submit(SecretBuffer("000000")))) << row.name;
          break;
      }
    }
    EXPECT_EQ(controller.isLocked(), row.locked) << row.name;
    EXPECT_EQ(controller.needLock(), row.due) << row.name;
  }
}

TEST_F(ScreenLockTest, WrongPinsMakeThePadWaitLongerEachTime) {
  auto now = std::chrono::system_clock::now();
  ScreenLockController controller;
  controller.setClock([&] { return now; });
  controller.start();
  arm(controller, true);
  ASSERT_TRUE(controller.isLocked());
  EXPECT_EQ(controller.pinLength(), 6);

  EXPECT_FALSE(await(controller.submit(SecretBuffer("111111"))));
  EXPECT_FALSE(await(controller.submit(SecretBuffer("222222"))));
  EXPECT_EQ(controller.remainingDelay(), 0ms) << "two slips cost nothing";
  EXPECT_FALSE(await(controller.submit(SecretBuffer("333333"))));
  EXPECT_EQ(controller.failures(), 3);
  EXPECT_EQ(controller.remainingDelay(), 1s);

  EXPECT_FALSE(await(controller.submit(SecretBuffer(kPin)))) << "refused while the wait runs, even if right";
  EXPECT_EQ(controller.failures(), 3) << "a refused try does not count";
  now += 600ms;
  EXPECT_EQ(controller.remainingDelay(), 400ms);
  now += 400ms;
  EXPECT_FALSE(await(controller.submit(SecretBuffer("444444"))));
  EXPECT_EQ(controller.remainingDelay(), 2s);
  now += 2s;
  EXPECT_TRUE(await(controller.submit(SecretBuffer(kPin))));
  EXPECT_FALSE(controller.isLocked());
  EXPECT_EQ(controller.failures(), 0);
  EXPECT_EQ(controller.remainingDelay(), 0ms);
}

// What a restart leaves behind: the preferences read afresh from their
// file, and a new memory database without the lock's flags.
void restart() {
  const std::filesystem::path dir = config::configDir();
  config::setConfigDir(dir.parent_path() / (dir.filename().string() + "-away"));
  (void)config::SharedPreferences::getInstance();  // lets go of the one held
  config::setConfigDir(dir);
  await(resetMainConfigs(nullptr));
}

// Ending the program, even while the pad waits, gives no fresh guesses: the
// count and the end of the wait come back with the next run's pad, and the
// wait runs on the wall clock meanwhile.
TEST_F(ScreenLockTest, WrongAttemptsAndTheirWaitOutliveARestart) {
  // Whole milliseconds, as the stored end of a wait is.
  std::chrono::system_clock::time_point now =
      std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
  const auto run = [&](const std::function<void(ScreenLockController&)>& body) {
    restart();
    ScreenLockController controller;
    controller.setClock([&] { return now; });
    controller.start();
    arm(controller, true);
    ASSERT_TRUE(controller.isLocked());
    body(controller);
  };
  run([&](ScreenLockController& lock) {
    for (const char* wrong : {"111111", "222222", "333333"}) {
      EXPECT_FALSE(await(lock.submit(SecretBuffer(wrong))));
    }
    EXPECT_EQ(lock.failures(), 3);
    EXPECT_EQ(lock.remainingDelay(), 1s);
  });
  now += 400ms;
  run([&](ScreenLockController& lock) {
    EXPECT_EQ(lock.failures(), 3) << "the count came back";
    EXPECT_EQ(lock.remainingDelay(), 600ms) << "the wait ran on while the program was gone";
    EXPECT_FALSE(await(lock.submit(SecretBuffer(kPin)))) << "refused while the wait runs";
    now += 600ms;
    EXPECT_FALSE(await(lock.submit(SecretBuffer("444444"))));
    EXPECT_EQ(lock.remainingDelay(), 2s);
  });
  // The clock set back an hour: the stored end is more than the longest
  // wait away, and the pad waits what four wrong PINs earn from now.
  now -= 1h;
  run([&](ScreenLockController& lock) {
    EXPECT_EQ(lock.failures(), 4);
    EXPECT_EQ(lock.remainingDelay(), 2s);
    now += 2s;
    EXPECT_TRUE(await(lock.submit(SecretBuffer(kPin))));
  });
  run([&](ScreenLockController& lock) {
    EXPECT_EQ(lock.failures(), 0) << "the right PIN cleared the count for good";
    EXPECT_EQ(lock.remainingDelay(), 0ms);
    EXPECT_FALSE(await(lock.submit(SecretBuffer("555555"))));
    EXPECT_EQ(lock.failures(), 1);
  });
  // A new PIN starts a new count.
  await(services::LockPinService::store(SecretBuffer(kPin)));
  EXPECT_EQ(services::LockPinService::attempts(), services::LockPinService::Attempts{});
  run([&](ScreenLockController& lock) { EXPECT_EQ(lock.failures(), 0); });
}

// Before the start-up has made a configuration there is no memory database
// to hold the flags: the lock stays down, the writes fail with the
// configuration's "not initialized.", and once the start-up has run the
// lock watches the new database and works.
class ScreenLockBeforeConfigurationTest : public ScreenLockTest {
 protected:
  void SetUp() override { db::setMemoryDb(nullptr); }  // the start-up has not run
};

TEST_F(ScreenLockBeforeConfigurationTest, StaysDownFailsClearlyAndWorksOnceConfigured) {
  ScreenLockController controller;
  controller.start();
  EXPECT_FALSE(controller.isLocked());
  for (auto write :
       {&ScreenLockController::screenLockPause, &ScreenLockController::screenLockUnPause}) {
    try {
      await(write());
      ADD_FAILURE() << "a write without a database succeeded";
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(), "not initialized.");
    }
  }
  EXPECT_THROW(await(ScreenLockController::setLaunchState(true)), std::exception);
  controller.onLifecycle(AppLifecycleState::Inactive);
  controller.onLifecycle(AppLifecycleState::Resumed);
  EXPECT_FALSE(controller.isLocked());
  EXPECT_FALSE(await(controller.submit(SecretBuffer(kPin)))) << "no pad, nothing to unlock";

  app_.start();
  prefs()->setString(ScreenLockPin::kPrefScreenLock, hashed());
  arm(controller, true);
  EXPECT_TRUE(controller.isLocked());
  EXPECT_TRUE(await(controller.submit(SecretBuffer(kPin))));
  await(ScreenLockController::setLaunchState(false));
}

TEST_F(ScreenLockTest, EachConfigurationResetIsWatchedAgain) {
  ScreenLockController controller;
  controller.start();
  // The reset replaces the memory database: the flags written afterwards go
  // to the new one, and the lock must hear of them.
  await(resetMainConfigs(nullptr));
  arm(controller, true);
  EXPECT_TRUE(controller.isLocked());
  EXPECT_TRUE(await(controller.submit(SecretBuffer(kPin))));
  await(resetMainConfigs(nullptr));
  pause(controller, true);
  controller.onLifecycle(AppLifecycleState::Paused);
  EXPECT_FALSE(controller.needLock()) << "left while the new database says paused";
  EXPECT_FALSE(controller.isLocked());
}

TEST_F(ScreenLockTest, AClearPinGivesWayToItsHashOnTheFirstUnlock) {
  prefs()->setString(ScreenLockPin::kPrefScreenLock, "4321");
  ScreenLockController controller;
  controller.start();
  arm(controller, true);
  EXPECT_EQ(controller.pinLength(), 4);
  EXPECT_FALSE(await(controller.submit(SecretBuffer("1111"))));
  EXPECT_EQ(prefs()->getString(ScreenLockPin::kPrefScreenLock), "4321") << "no unlock, no change";
  EXPECT_TRUE(await(controller.submit(SecretBuffer("4321"))));
  const std::string stored = *prefs()->getString(ScreenLockPin::kPrefScreenLock);
  EXPECT_TRUE(ScreenLockPin::isHashed(stored));
  EXPECT_TRUE(ScreenLockPin::verify(stored, "4321"));
}

TEST_F(ScreenLockTest, TheLockCoversTheRoutesFadesAndGivesTheFocusBack) {
  ScreenLockWidget& lock = app_.window().screenLock();
  auto* field = new QLineEdit;
  app_.navigator().pushPage(field, "field");
  field->setFocus();
  ASSERT_TRUE(waitUntil([&] { return field->hasFocus(); }));

  arm(lock.controller(), true);
  ASSERT_TRUE(lock.isLockShown());
  auto* fade = static_cast<QGraphicsOpacityEffect*>(
      lock.findChild<QWidget*>("screenLockLayer")->graphicsEffect());
  EXPECT_LT(fade->opacity(), 1.0) << "it fades in";
  EXPECT_FALSE(field->hasFocus()) << "nothing beneath keeps the focus";
  EXPECT_FALSE(field->isEnabled());
  ASSERT_TRUE(waitUntil([&] { return fade->opacity() == 1.0; }));

  PinPad* pad = lock.pinPad();
  ASSERT_NE(pad, nullptr);
  QTest::keyClicks(pad, "000000");
  ASSERT_TRUE(waitUntil([&] { return pad->message() == tr_("screen_lock_wrong_pin"); }));
  EXPECT_TRUE(lock.isLockShown());
  QTest::keyClicks(pad, kPin);
  ASSERT_TRUE(waitUntil([&] { return !lock.controller().isLocked(); }));
  EXPECT_TRUE(lock.isLockShown()) << "it fades out";
  ASSERT_TRUE(waitUntil([&] { return !lock.isLockShown(); }));
  EXPECT_EQ(lock.pinPad(), nullptr);
  EXPECT_TRUE(field->isEnabled());
  EXPECT_TRUE(field->hasFocus()) << "the focus goes back where it was";
}

// A progress overlay or a toast that shows while the lock is up (work that
// started before it still runs) stays beneath the lock: the veil takes
// neither the pad's clicks nor its keys, and the message shows nothing over
// the lock.
TEST_F(ScreenLockTest, WhatTheFeedbackLayerShowsStaysBeneathTheLock) {
  ScreenLockWidget& lock = app_.window().screenLock();
  arm(lock.controller(), true);
  ASSERT_TRUE(lock.isLockShown());
  PinPad* pad = lock.pinPad();
  ASSERT_NE(pad, nullptr);
  const QPoint middle = pad->mapTo(&lock, pad->rect().center());
  for (const bool masked : {true, false}) {
    SCOPED_TRACE(masked ? "a masked progress" : "a toast");
    if (masked) {
      Feedback::instance().showProgress("working", true);
    } else {
      Feedback::instance().showToast("done", 10s);
    }
    ASSERT_TRUE(lock.feedbackLayer()->isVisible());
    const QWidget* hit = lock.childAt(middle);
    EXPECT_TRUE(hit && lock.findChild<QWidget*>("screenLockLayer")->isAncestorOf(hit))
        << "the lock is on top";
    const QPoint bubble = lock.feedbackLayer()->bubbleRect().center();
    EXPECT_NE(lock.childAt(bubble), lock.feedbackLayer()) << "the message is beneath";
  }
  Feedback::instance().showProgress("working", true);
  ASSERT_TRUE(waitUntil([&] { return pad->hasFocus(); }));
  QTest::keyClicks(pad, kPin);
  EXPECT_TRUE(waitUntil([&] { return !lock.controller().isLocked(); }))
      << "the PIN typed under a masked progress unlocks";
  Feedback::instance().dismiss();
}

// The lock comes back when the window was out of sight, and only then:
// switching to another program and back asks for nothing.
TEST_F(ScreenLockTest, TheLockReturnsAfterTheWindowWasMinimisedNotAfterAWindowSwitch) {
  AppWindow& window = app_.window();
  ScreenLockWidget& lock = window.screenLock();
  const auto unlock = [&] {
    ASSERT_TRUE(waitUntil([&] { return lock.pinPad() != nullptr; }));
    QTest::keyClicks(lock.pinPad(), kPin);
    ASSERT_TRUE(waitUntil([&] { return !lock.isLockShown(); }));
  };
  arm(lock.controller(), true);
  unlock();
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  ASSERT_TRUE(waitUntil([&] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }));

  // Another program takes the focus and gives it back, twice.
  for (int i = 0; i < 2; ++i) {
    emit app->applicationStateChanged(Qt::ApplicationInactive);
    emit app->applicationStateChanged(Qt::ApplicationActive);
  }
  apptest::spin(300ms);
  EXPECT_FALSE(lock.isLockShown());
  EXPECT_FALSE(lock.controller().needLock());

  // Minimised: the lock is up before the window shows again.
  window.showMinimized();
  ASSERT_TRUE(waitUntil([&] { return lock.isLockShown(); }));
  window.showNormal();
  ASSERT_TRUE(waitUntil([&] { return window.isVisible() && !window.isMinimized(); }));
  EXPECT_TRUE(lock.isLockShown());
  EXPECT_TRUE(lock.controller().isLocked());
  unlock();

  // The desktop session locked and unlocked.
  AppLifecycle::instance().onSessionLocked(true);
  EXPECT_TRUE(lock.isLockShown());
  AppLifecycle::instance().onSessionLocked(false);
  EXPECT_TRUE(lock.controller().isLocked());
  unlock();
}

TEST_F(ScreenLockTest, OnceFadedInNothingOfTheRoutesShowsThrough) {
  ScreenLockWidget& lock = app_.window().screenLock();
  auto* page = new QWidget;
  page->setAutoFillBackground(true);
  const auto paintPage = [&](Qt::GlobalColor colour) {
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, colour);
    page->setPalette(palette);
  };
  paintPage(Qt::red);
  app_.navigator().pushPage(page, "colour");
  ASSERT_NO_FATAL_FAILURE(armFadedIn(lock));

  // The same lock over routes of two colours looks the same, pixel by pixel.
  const QImage overRed = lock.grab().toImage();
  paintPage(Qt::blue);
  const QImage overBlue = lock.grab().toImage();
  ASSERT_EQ(overRed.size(), overBlue.size());
  EXPECT_TRUE(overRed == overBlue) << "the route shows through the lock";
}

TEST_F(ScreenLockTest, ThePadsTextsAreLightOnTheVeilInBothLooks) {
  ScreenLockWidget& lock = app_.window().screenLock();
  ASSERT_NO_FATAL_FAILURE(armFadedIn(lock));
  PinPad* pad = lock.pinPad();
  ASSERT_NE(pad, nullptr);
  pad->setMessage(tr_("screen_lock_wrong_pin"));
  for (const Brightness look : {Brightness::Light, Brightness::Dark}) {
    Theme::apply(look);
    for (const char* name : {"pinPadTitle", "pinPadMessage"}) {
      auto* label = pad->findChild<QLabel*>(name);
      ASSERT_NE(label, nullptr) << name;
      // The lightest pixel of the label as drawn over the veil is its text.
      const QImage drawn =
          lock.grab(QRect(label->mapTo(&lock, QPoint(0, 0)), label->size())).toImage();
      int lightest = 0;
      for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
          lightest = std::max(lightest, qGray(drawn.pixel(x, y)));
        }
      }
      EXPECT_GT(lightest, 200) << name << (look == Brightness::Light ? " light" : " dark");
    }
  }
}

// The pad takes the digits typed while it holds the keyboard, and shows that
// it does: Tab once reached it with nothing marked.
TEST_F(ScreenLockTest, ThePadShowsThatItHoldsTheKeyboardInBothLooks) {
  ScreenLockWidget& lock = app_.window().screenLock();
  ASSERT_NO_FATAL_FAILURE(armFadedIn(lock));
  PinPad* pad = lock.pinPad();
  ASSERT_NE(pad, nullptr);
  QApplication::setActiveWindow(&app_.window());
  ASSERT_TRUE(QTest::qWaitForWindowActive(&app_.window()));
  for (const Brightness look : {Brightness::Light, Brightness::Dark}) {
    SCOPED_TRACE(look == Brightness::Light ? "light" : "dark");
    Theme::apply(look);
    pad->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return pad->hasFocus(); }));
    const auto seen = [&] {
      return lock.grab(QRect(pad->mapTo(&lock, QPoint()), pad->size())).toImage();
    };
    apptest::settleEvents();
    const QImage marked = seen();
    pad->clearFocus();
    apptest::settleEvents();
    // At least a line under the marks of the digits, as wide as they are.
    EXPECT_GE(apptest::markPixels(seen(), marked), 6 * 14);
  }
  pad->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(pad, kPin);
  ASSERT_TRUE(waitUntil([&] { return !lock.controller().isLocked(); }));
}

// While the pad waits out its delay every key looks as unusable as it is:
// the back key stayed bright white among the dimmed digits.
TEST(PinPadTest, TheBackKeyDimsWithTheDigitsWhileThePadWaits) {
  // In the look the program gives its buttons, over the lock's dark ground.
  const Brightness before = SystemColorScheme::instance().brightness();
  Theme::apply(Brightness::Dark);
  PinPad pad(QStringLiteral("Enter your PIN"), 6);
  QPalette ground = pad.palette();
  ground.setColor(QPalette::Window, QColor(0x3a, 0x3a, 0x3a));
  pad.setPalette(ground);
  pad.setAutoFillBackground(true);
  pad.resize(360, 640);
  pad.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&pad));
  auto* back = pad.findChild<QToolButton*>(QStringLiteral("pinKeyBack"));
  auto* seven = pad.findChild<QPushButton*>(QStringLiteral("pinKey7"));
  ASSERT_NE(back, nullptr);
  ASSERT_NE(seven, nullptr);
  const auto brightest = [](QWidget* key) {
    const QImage image = key->grab().toImage();
    int most = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) most = std::max(most, qGray(image.pixel(x, y)));
    }
    return most;
  };
  const int backShown = brightest(back);
  pad.showWait(59s);
  const int backWaiting = brightest(back);
  const int digitWaiting = brightest(seven);
  EXPECT_LT(backWaiting, backShown - 60) << "the back key dims";
  EXPECT_LE(std::abs(backWaiting - digitWaiting), 40) << "as far as the digits do";
  Theme::apply(before);
}

}  // namespace
}  // namespace zw::frame
