/*
 * Feeds platform reports to AppLifecycle and checks the states it emits, then runs real screens
 * against a configured application on a local test network. In the screen tests a state delivered
 * through the shared AppLifecycle reaches the live screens, and the effects are read from the
 * recorded coin list requests, the captured log and the shared Feedback. A screen starts only
 * after its constructor has returned, so tests that depend on a started screen wait for
 * isStarted() first. The last two tests resize a window around a screen to check its landscape
 * decision and its orientation refresh.
 */
#include "frame/widget/lifecycle_state.h"

#include <gtest/gtest.h>

#include "common/log.h"
#include "services/app_updaters.h"
#include "support/app_test_support.h"
#include "support/wallet_app.h"
#include "frame/widget/feedback.h"

namespace zw::frame {
namespace {

using namespace std::chrono_literals;
using apptest::waitUntil;
using S = AppLifecycleState;

// Three inputs combine into one state: focus, window visibility and session lock. While the window
// is minimised or the session locked the state stays Paused whatever the focus does, and once both
// clear the latest focus report decides what comes next. Going from active to Paused passes
// through Inactive, and the first activation emits nothing unless a pause came before it.
TEST(AppLifecycleTest, ThePlatformsReportsBecomeTheScreensStates) {
  // What the platform reports: the application's focus state, the main
  // window leaving sight or coming back, the desktop session's lock.
  enum class P { Active, Inactive, Hidden, Suspended, Minimised, Restored, Locked, Unlocked };
  struct Row {
    const char* name;
    std::vector<P> platform;
    std::vector<S> delivered;
  };
  // In the minimise and restore row, losing focus gives Inactive and minimising gives Paused.
  // Restoring gives Inactive again because the focus is still elsewhere, and only the last
  // activation gives Resumed. In the lock row the focus changes made under the lock emit nothing,
  // but the last of them is remembered, so unlocking goes straight to Resumed.
  const std::vector<Row> table = {
      {"the first activation is no resume", {P::Inactive, P::Active}, {}},
      {"focus lost and back", {P::Active, P::Inactive, P::Active}, {S::Inactive, S::Resumed}},
      {"hidden passes through inactive",
       {P::Active, P::Hidden, P::Active},
       {S::Inactive, S::Paused, S::Resumed}},
      {"suspended after inactive",
       {P::Active, P::Inactive, P::Suspended},
       {S::Inactive, S::Paused}},
      {"a repeated state is reported once", {P::Active, P::Inactive, P::Inactive}, {S::Inactive}},
      // A window manager minimises a window after its focus went elsewhere.
      {"minimised and restored",
       {P::Active, P::Inactive, P::Minimised, P::Restored, P::Active},
       {S::Inactive, S::Paused, S::Inactive, S::Resumed}},
      {"minimised while focused",
       {P::Active, P::Minimised, P::Inactive},
       {S::Inactive, S::Paused}},
      {"the focus coming back to a minimised window is no return",
       {P::Active, P::Minimised, P::Active},
       {S::Inactive, S::Paused}},
      {"session locked and unlocked",
       {P::Active, P::Locked, P::Inactive, P::Active, P::Unlocked},
       {S::Inactive, S::Paused, S::Resumed}},
      {"still minimised after the session unlocks",
       {P::Active, P::Minimised, P::Locked, P::Unlocked},
       {S::Inactive, S::Paused}},
      {"a session locked before the first activation",
       {P::Locked, P::Active, P::Unlocked},
       {S::Paused, S::Resumed}},
  };
  for (const Row& row : table) {
    // A fresh object for each row keeps the focus, window and lock reports of one row from leaking
    // into the next.
    AppLifecycle lifecycle;
    std::vector<S> seen;
    QObject::connect(&lifecycle, &AppLifecycle::changed, [&](S state) { seen.push_back(state); });
    for (const P report : row.platform) {
      switch (report) {
        case P::Active:
          lifecycle.onApplicationState(Qt::ApplicationActive);
          break;
        case P::Inactive:
          lifecycle.onApplicationState(Qt::ApplicationInactive);
          break;
        case P::Hidden:
          lifecycle.onApplicationState(Qt::ApplicationHidden);
          break;
        case P::Suspended:
          lifecycle.onApplicationState(Qt::ApplicationSuspended);
          break;
        // Both reports go through one call, whose flag is true only for Restored; the lock pair
        // below works the same way.
        case P::Minimised:
        case P::Restored:
          lifecycle.onWindowShown(report == P::Restored);
          break;
        case P::Locked:
        case P::Unlocked:
          lifecycle.onSessionLocked(report == P::Locked);
          break;
      }
    }
    EXPECT_EQ(seen, row.delivered) << row.name;
  }
  EXPECT_EQ(lifecycleText(S::Resumed), "AppLifecycleState.resumed");
  EXPECT_EQ(lifecycleText(S::Inactive), "AppLifecycleState.inactive");
}

// A screen with a settable landscape width and a count of its resumes; its class name is the tag
// the log checks look for.
class ProbeScreen : public LifecycleState {
 public:
  using LifecycleState::LifecycleState;
  double applyingLandscapeWidth() const override { return width_; }
  double width_ = 480.0;
  int resumes = 0;

 protected:
  void onResume() override {
    // The base handler still runs, so counting adds to a screen's normal resume work instead of
    // replacing it.
    LifecycleState::onResume();
    ++resumes;
  }
};

// A configured application on the local test network.
class LifecycleStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_.start();
    // Starting the application may already have made requests; clearing them lets the tests count
    // from zero.
    app_.network().network().clearRequests();
  }
  size_t coinListRequests() {
    return app_.network().network().requestsTo(app_.network().appService().coinListPath()).size();
  }
  apptest::WalletApp app_;
};

TEST_F(LifecycleStateTest, EachScreenStartLoadsTheCoinListOnceAndLogsItsLife) {
  // The capture opens before the screen exists, so the initState line cannot be missed.
  ScopedLogCapture log(LogChannel::Main);
  auto* screen = new ProbeScreen;
  EXPECT_FALSE(screen->isStarted()) << "initState runs once construction is over";
  ASSERT_TRUE(waitUntil([&] { return screen->isStarted(); }));
  ASSERT_TRUE(waitUntil([&] { return coinListRequests() == 1; }));
  EXPECT_TRUE(log.contains("[ProbeScreen] initState"));
  // The wait above ends at the first request; this pause gives a second, unwanted one time to
  // arrive before the count is checked again.
  apptest::spin(100ms);
  EXPECT_EQ(coinListRequests(), 1u);
  delete screen;
  EXPECT_TRUE(log.contains("[ProbeScreen] dispose"));
}

TEST_F(LifecycleStateTest, AResumeReloadsOncePerLiveScreen) {
  auto* home = new ProbeScreen;
  auto* detail = new ProbeScreen;
  ASSERT_TRUE(waitUntil([&] { return home->isStarted() && detail->isStarted(); }));
  ASSERT_TRUE(waitUntil([&] { return coinListRequests() >= 1; }));
  // A reload still running would take the resume's reloads in: join it, so
  // that what follows counts only the requests the resume makes.
  apptest::await(services::updateCoinList());
  apptest::spin(100ms);
  ScopedLogCapture log(LogChannel::Main);
  const size_t before = coinListRequests();
  // Delivery is synchronous: both resume counters are checked right after these calls, without
  // running the event loop.
  AppLifecycle::instance().deliver(S::Inactive);
  AppLifecycle::instance().deliver(S::Resumed);
  EXPECT_EQ(home->resumes, 1);
  EXPECT_EQ(detail->resumes, 1);
  EXPECT_TRUE(
      log.contains("[ProbeScreen] didChangeAppLifecycleState : AppLifecycleState.inactive"));
  EXPECT_TRUE(log.contains("[ProbeScreen] didChangeAppLifecycleState : AppLifecycleState.resumed"));
  // Reloads asked for at the same time share one request (the updater is
  // single-flight), so two screens make one or two.
  ASSERT_TRUE(waitUntil([&] { return coinListRequests() > before; }));
  apptest::spin(100ms);
  EXPECT_LE(coinListRequests(), before + 2);

  // A deleted screen must drop out of the delivery. The next resume reaches only the remaining
  // one, whose count goes from 1 to 2.
  delete detail;
  AppLifecycle::instance().deliver(S::Inactive);
  AppLifecycle::instance().deliver(S::Resumed);
  EXPECT_EQ(home->resumes, 2);
  delete home;
  const size_t afterAll = coinListRequests();
  AppLifecycle::instance().deliver(S::Inactive);
  AppLifecycle::instance().deliver(S::Resumed);
  apptest::spin(150ms);
  EXPECT_EQ(coinListRequests(), afterAll) << "with no screen left nothing reloads";
}

TEST_F(LifecycleStateTest, AClosingScreenTakesDownAProgressButNotAToast) {
  auto* screen = new ProbeScreen;
  ASSERT_TRUE(waitUntil([&] { return screen->isStarted(); }));
  Feedback::instance().showProgress("left up");
  delete screen;
  EXPECT_FALSE(Feedback::instance().isShow());

  screen = new ProbeScreen;
  ASSERT_TRUE(waitUntil([&] { return screen->isStarted(); }));
  // Ten seconds keeps the toast from expiring by itself before the check, so the result depends
  // only on the screen's closing.
  Feedback::instance().showSuccess("sent", 10s);
  delete screen;
  EXPECT_TRUE(Feedback::instance().isShow());
  // Feedback is shared by the process, so the toast is taken down here rather than left for a
  // later test.
  Feedback::instance().dismiss();
}

TEST_F(LifecycleStateTest, TheLandscapeLayoutNeedsTheWidthAndARatioOfThreeToFour) {
  struct Row {
    int width, height;
    double least;
    bool landscape;
  };
  // Both conditions must hold: the width reaches the screen's own minimum, and width divided by
  // height is at least 0.75. 480/641 is about 0.749 and fails, while 664/885 is about 0.7503 and
  // passes.
  const std::vector<Row> table = {
      {480, 640, 480.0, true},   // ratio exactly 0.75
      {479, 640, 480.0, false},  // too narrow
      {480, 641, 480.0, false},  // ratio under 0.75
      {480, 640, 664.0, false},  // the home screen's width
      {664, 885, 664.0, true},  {900, 600, 480.0, true},
  };
  QWidget window;
  auto* screen = new ProbeScreen(&window);
  window.show();
  for (const Row& row : table) {
    // Only the window is resized; the screen is its child and no layout ties the two sizes
    // together.
    window.resize(row.width, row.height);
    screen->width_ = row.least;
    EXPECT_EQ(screen->needLandscapeLayout(), row.landscape)
        << row.width << "x" << row.height << " from " << row.least;
  }
}

TEST_F(LifecycleStateTest, TheStatusBarIsReadOnceAndAgainWhenTheOrientationTurns) {
  QWidget window;
  auto* screen = new ProbeScreen(&window);
  window.resize(400, 700);
  window.show();
  ScopedLogCapture log(LogChannel::Main);
  // Counts refreshes by the log line each one writes, moving one character past a match so that
  // none is counted twice.
  auto refreshes = [&] {
    const std::string text = log.text();
    size_t count = 0;
    for (size_t at = text.find("deviceOrientation["); at != std::string::npos;
         at = text.find("deviceOrientation[", at + 1)) {
      ++count;
    }
    return count;
  };
  screen->needLandscapeLayout();
  // The second call finds the same portrait orientation, 400 x 700, and must not cause another
  // refresh.
  screen->needLandscapeLayout();
  ASSERT_TRUE(waitUntil([&] { return refreshes() == 1; }));
  // 800 x 500 turns the window to landscape, so the next call refreshes once more and logs the
  // ratio 800 / 500 = 1.6.
  window.resize(800, 500);
  screen->needLandscapeLayout();
  ASSERT_TRUE(waitUntil([&] { return refreshes() == 2; }));
  EXPECT_TRUE(log.contains("deviceOrientation[Orientation.landscape] statusBar height : 0.0"));
  EXPECT_TRUE(log.contains("display information => size : Size(800.0, 500.0) ratio : 1.6"));
}

}  // namespace
}  // namespace zw::frame
