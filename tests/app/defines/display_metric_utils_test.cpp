/*
 * Runs the always-on-top operations of DisplayMetricUtils against a fake window and the process's
 * preferences, and checks that the window and the stored flag end up as each operation promises.
 * The fixture registers its fake window before each test and unregisters it afterwards, because
 * the registration is shared by the whole process. The operations return awaitable tasks, so each
 * test drives them to the end with await before it looks at either side.
 */
#include "defines/display_metric_utils.h"

#include <gtest/gtest.h>

#include "common/log.h"
#include "network/config/config_dir.h"
#include "network/config/configuration.h"
#include "support/app_test_support.h"

namespace zw::frame {
namespace {

using apptest::await;

// The main window as the window-state operations see it.
class FakeWindow : public WindowControl {
 public:
  bool isAlwaysOnTop() const override { return onTop; }
  void setAlwaysOnTop(bool value) override {
    onTop = value;
    ++applied;
  }
  void setMinimumSize(int, int) override {}
  void showWhenReady() override {}
  void focus() override {}
  bool onTop = false;
  int applied = 0;
};

class DisplayMetricUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    config::initConfig();
    // The preferences outlive a single test, so a flag left by an earlier one would change what
    // restore and toggle start from.
    prefs()->remove(DisplayMetricUtils::kPrefAlwaysOnTop);
    DisplayMetricUtils::setWindowControl(&window_);
  }
  // The registered pointer leads into this fixture, so it is cleared before window_ is destroyed.
  void TearDown() override { DisplayMetricUtils::setWindowControl(nullptr); }
  static std::shared_ptr<config::SharedPreferences> prefs() {
    return config::getSharedPreferences();
  }
  FakeWindow window_;
};

TEST_F(DisplayMetricUtilsTest, RestoreAppliesTheStoredStateAbsentMeaningOff) {
  // The window starts on, so finding it off afterwards proves that restore applied the absent flag
  // as off.
  window_.onTop = true;
  EXPECT_FALSE(await(DisplayMetricUtils::restoreAlwaysOnTop()));
  EXPECT_FALSE(window_.onTop);
  prefs()->setBool(DisplayMetricUtils::kPrefAlwaysOnTop, true);
  EXPECT_TRUE(await(DisplayMetricUtils::restoreAlwaysOnTop()));
  EXPECT_TRUE(window_.onTop);
}

TEST_F(DisplayMetricUtilsTest, ToggleFlipsTheStoredStateAndTheWindow) {
  EXPECT_TRUE(await(DisplayMetricUtils::toggleAlwaysOnTop()));
  EXPECT_TRUE(window_.onTop);
  EXPECT_EQ(prefs()->getBool(DisplayMetricUtils::kPrefAlwaysOnTop), true);
  // Switching off stores an explicit false; the key is not removed.
  EXPECT_FALSE(await(DisplayMetricUtils::toggleAlwaysOnTop()));
  EXPECT_FALSE(window_.onTop);
  EXPECT_EQ(prefs()->getBool(DisplayMetricUtils::kPrefAlwaysOnTop), false);
}

TEST_F(DisplayMetricUtilsTest, GetStoresWhatTheWindowSays) {
  // Set on the window alone: the stored true can only come from the getter's own write.
  window_.onTop = true;
  EXPECT_TRUE(await(DisplayMetricUtils::getAlwaysOnTop()));
  EXPECT_EQ(prefs()->getBool(DisplayMetricUtils::kPrefAlwaysOnTop), true);
  DisplayMetricUtils::setWindowControl(nullptr);
  // With no window registered the answer is false, although the stored flag was just true.
  EXPECT_FALSE(await(DisplayMetricUtils::getAlwaysOnTop()));
}

TEST_F(DisplayMetricUtilsTest, ASetWhosePreferenceCannotBeWrittenFailsAfterTheWindowCall) {
  // With its folder gone, the preferences file cannot be written.
  std::filesystem::rename(config::configDir(), config::configDir().string() + ".moved");
  EXPECT_ANY_THROW(await(DisplayMetricUtils::setAlwaysOnTop(true)));
  // The window is switched before the write is tried, so the failed write leaves it on with
  // nothing stored.
  EXPECT_TRUE(window_.onTop);
  EXPECT_EQ(prefs()->getBool(DisplayMetricUtils::kPrefAlwaysOnTop), std::nullopt);
  // Later tests need the folder back. The checks above do not end the test when they fail, so this
  // line is still reached.
  std::filesystem::rename(config::configDir().string() + ".moved", config::configDir());
}

TEST_F(DisplayMetricUtilsTest, ADesktopHasNoStatusBar) {
  ScopedLogCapture log(LogChannel::Main);
  await(DisplayMetricUtils::initDeviceStatusBarHeight());
  EXPECT_EQ(DisplayMetricUtils::deviceStatusBarHeight(), 0.0);
  EXPECT_TRUE(log.contains("DeviceStatusBarHeight : 0.0")) << log.text();
}

}  // namespace
}  // namespace zw::frame
