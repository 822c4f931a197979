#include "frame/defines/start_up.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <fstream>

#include "bridge/session.h"
#include "common/app_config.h"
#include "frame/defines/background_support.h"
#include "frame/defines/display_metric_utils.h"
#include "network/config/config_dir.h"
#include "network/config/configuration.h"
#include "network/config/shared_preferences.h"
#include "network/initialize/api_list.h"
#include "network/initialize/user_agent.h"
#include "support/app_test_support.h"

namespace zw::frame {
namespace {

using apptest::await;

class AlwaysOnTopWindow : public WindowControl {
 public:
  bool isAlwaysOnTop() const override { return onTop; }
  void setAlwaysOnTop(bool value) override { onTop = value; }
  void setMinimumSize(int, int) override {}
  void showWhenReady() override {}
  void focus() override {}
  bool onTop = false;
};

class ResetMainConfigsTest : public ::testing::Test {
 protected:
  // A configuration folder of this test's own, so the preferences are read afresh.
  void SetUp() override {
    BackgroundSupport::initializeLocalStoreDb();
    shared_ = config::configDir();
    own_ =
        shared_.parent_path() /
        ("config-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(own_);
    config::setConfigDir(own_);
  }
  void TearDown() override {
    config::setConfigDir(shared_);
    std::filesystem::remove_all(own_);
    config::setNetwork(Network::MAIN_NET);
  }
  void writePreferences(const std::string& json) {
    std::ofstream(own_ / config::SharedPreferences::kFileName) << json;
  }
  AlwaysOnTopWindow window_;
  std::filesystem::path shared_;
  std::filesystem::path own_;
};

TEST_F(ResetMainConfigsTest, RunsEveryStepAndThenAnnouncesTheReset) {
  writePreferences(R"({"network": "Network.TEST_NET", "desktop_always_on_top": true})");
  await(BackgroundSupport::instance().watchDeliverScheme([](const QString&) {}));
  await(BackgroundSupport::instance().startDeliverWatch());
  QSignalSpy announced(&bridge::Session::instance(), &bridge::Session::configurationReset);

  await(resetMainConfigs(&window_));

  EXPECT_EQ(config::network(), Network::TEST_NET);
  EXPECT_EQ(config::getSharedPreferences()->getString("network"), "Network.TEST_NET");
  EXPECT_NO_THROW(net::getUserAgent());
  EXPECT_NO_THROW(net::zorVaneApi());
  EXPECT_FALSE(BackgroundSupport::instance().isDeliverWatch());
  EXPECT_TRUE(window_.onTop);
  EXPECT_EQ(announced.count(), 1);
  await(BackgroundSupport::instance().watchDeliverScheme({}));
}

TEST_F(ResetMainConfigsTest, TheFirstFailureEndsItAndNothingIsAnnounced) {
  writePreferences("{ this is not json");
  await(BackgroundSupport::instance().watchDeliverScheme([](const QString&) {}));
  await(BackgroundSupport::instance().startDeliverWatch());
  QSignalSpy announced(&bridge::Session::instance(), &bridge::Session::configurationReset);

  EXPECT_THROW(await(resetMainConfigs(&window_)), config::PreferencesError);

  EXPECT_TRUE(BackgroundSupport::instance().isDeliverWatch());  // later steps did not run
  EXPECT_FALSE(window_.onTop);
  EXPECT_EQ(announced.count(), 0);
  await(BackgroundSupport::instance().stopDeliverWatch());
  await(BackgroundSupport::instance().watchDeliverScheme({}));
}

}  // namespace
}  // namespace zw::frame
