#include "frame/defines/display_metric_utils.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <tuple>
#include <vector>

#include "common/log.h"
#include "frame/widget/ports.h"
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
    prefs()->remove(DisplayMetricUtils::kPrefAlwaysOnTop);
  }
  static std::shared_ptr<config::SharedPreferences> prefs() {
    return config::getSharedPreferences();
  }
  FakeWindow window_;
};

TEST_F(DisplayMetricUtilsTest, RestoreAppliesTheStoredStateAbsentMeaningOff) {
  window_.onTop = true;
  EXPECT_FALSE(await(DisplayMetricUtils::restoreAlwaysOnTop(&window_)));
  EXPECT_FALSE(window_.onTop);
  prefs()->setBool(DisplayMetricUtils::kPrefAlwaysOnTop, true);
  EXPECT_TRUE(await(DisplayMetricUtils::restoreAlwaysOnTop(&window_)));
  EXPECT_TRUE(window_.onTop);
}

TEST_F(DisplayMetricUtilsTest, ToggleFlipsTheStoredStateAndTheWindow) {
  EXPECT_TRUE(await(DisplayMetricUtils::toggleAlwaysOnTop(&window_)));
  EXPECT_TRUE(window_.onTop);
  EXPECT_EQ(prefs()->getBool(DisplayMetricUtils::kPrefAlwaysOnTop), true);
  EXPECT_FALSE(await(DisplayMetricUtils::toggleAlwaysOnTop(&window_)));
  EXPECT_FALSE(window_.onTop);
  EXPECT_EQ(prefs()->getBool(DisplayMetricUtils::kPrefAlwaysOnTop), false);
}

TEST_F(DisplayMetricUtilsTest, TheWindowControlIsTheOneProvidedOnTheWidgetsOwnWindow) {
  QWidget window;
  QWidget other;
  auto* inside = new QWidget(&window);
  FakeWindow otherControl;
  provide<WindowControl>(window, std::shared_ptr<WindowControl>(&window_, [](WindowControl*) {}));
  provide<WindowControl>(other,
                         std::shared_ptr<WindowControl>(&otherControl, [](WindowControl*) {}));
  QWidget bare;
  const std::tuple<const char*, const QWidget*, WindowControl*> cases[] = {
      {"the window", &window, &window_},
      {"a widget inside it", inside, &window_},
      {"another window", &other, &otherControl},
      {"a window without one", &bare, nullptr},
      {"no widget", nullptr, nullptr},
  };
  for (const auto& [what, from, expected] : cases) {
    EXPECT_EQ(DisplayMetricUtils::windowControlOf(from), expected) << what;
  }
  // What the switch sets reaches that window and no other.
  EXPECT_TRUE(await(DisplayMetricUtils::setAlwaysOnTop(DisplayMetricUtils::windowControlOf(inside),
                                                       true)));
  EXPECT_TRUE(window_.onTop);
  EXPECT_FALSE(otherControl.onTop);
}

TEST_F(DisplayMetricUtilsTest, GetStoresWhatTheWindowSays) {
  window_.onTop = true;
  EXPECT_TRUE(await(DisplayMetricUtils::getAlwaysOnTop(&window_)));
  EXPECT_EQ(prefs()->getBool(DisplayMetricUtils::kPrefAlwaysOnTop), true);
  EXPECT_FALSE(await(DisplayMetricUtils::getAlwaysOnTop(nullptr)));
}

TEST_F(DisplayMetricUtilsTest, ASetWhosePreferenceCannotBeWrittenFailsAfterTheWindowCall) {
  // With its folder gone, the preferences file cannot be written.
  std::filesystem::rename(config::configDir(), config::configDir().string() + ".moved");
  EXPECT_ANY_THROW(await(DisplayMetricUtils::setAlwaysOnTop(&window_, true)));
  EXPECT_TRUE(window_.onTop);
  EXPECT_EQ(prefs()->getBool(DisplayMetricUtils::kPrefAlwaysOnTop), std::nullopt);
  std::filesystem::rename(config::configDir().string() + ".moved", config::configDir());
}

TEST_F(DisplayMetricUtilsTest, ADesktopHasNoStatusBar) {
  ScopedLogCapture log(LogChannel::Main);
  await(DisplayMetricUtils::initDeviceStatusBarHeight());
  EXPECT_EQ(DisplayMetricUtils::deviceStatusBarHeight(), 0.0);
  EXPECT_TRUE(log.contains("DeviceStatusBarHeight : 0.0")) << log.text();
}

TEST(DisplayMetricSizesTest, SizesScaleWithTheShorterSideOfTheWindow) {
  QWidget window;
  window.resize(400, 600);
  QWidget* inside = new QWidget(&window);
  EXPECT_DOUBLE_EQ(DisplayMetricUtils::getShorterDisplayMetric(*inside), 400.0);
  const std::vector<std::tuple<double, double, double>> table = {
      {10, 1.0, 4000.0}, {10, 375.0, 400.0 / 375.0 * 10}, {2.5, 400.0, 2.5}};
  for (const auto& [size, target, scaled] : table) {
    EXPECT_DOUBLE_EQ(DisplayMetricUtils::getScaledSize(*inside, size, target), scaled) << target;
  }
  window.resize(700, 450);
  EXPECT_DOUBLE_EQ(DisplayMetricUtils::getShorterDisplayMetric(*inside), 450.0);
  // A desktop has no status bar: the content is the whole window.
  await(DisplayMetricUtils::initDeviceStatusBarHeight());
  EXPECT_EQ(DisplayMetricUtils::deviceContentSize(*inside), QSizeF(700, 450));
}

}  // namespace
}  // namespace zw::frame
