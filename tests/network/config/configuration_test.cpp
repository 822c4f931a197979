#include "network/config/configuration.h"

#include <gtest/gtest.h>

#include "network/config/ansi_color.h"
#include "network/config/config_dir.h"
#include "network/config/origin_table.h"
#include "support/temp_dir.h"

namespace zw::config {
namespace {

using zw::testing::TempDir;

class ConfigurationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setConfigDir(dir_.path());
    allSwitches(false);
  }
  void TearDown() override {
    allSwitches(false);
    setNetwork(Network::MAIN_NET);
    installOrigins(OriginTable::defaults());
    setConfigDir({});
  }
  static void allSwitches(bool on) {
    for (const auto& s : kLogSwitchPreferences) setLogEnabled(s.channel, on);
  }
  void writePreferences(const std::string& json) { dir_.write("preferences.json", json); }

  TempDir dir_;
};

TEST_F(ConfigurationTest, StoredNetworkTextSelectsOnlyAnExactTextForm) {
  struct Case {
    const char* preferences;
    Network expected;
  };
  const Case cases[] = {
      {R"({"network": "Network.TEST_NET"})", Network::TEST_NET},
      {R"({"network": "Network.DEV_NET"})", Network::DEV_NET},
      {R"({"network": "Network.MAIN_NET"})", Network::MAIN_NET},
      {R"({"network": "TEST_NET"})", Network::MAIN_NET},
      {R"({"network": "network.test_net"})", Network::MAIN_NET},
      {R"({"network": ""})", Network::MAIN_NET},
      {R"({"network": true})", Network::MAIN_NET},
      {R"({})", Network::MAIN_NET},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.preferences);
    setNetwork(c.expected == Network::DEV_NET ? Network::TEST_NET : Network::DEV_NET);
    // A new folder each time makes the store read its file afresh.
    TempDir other;
    setConfigDir(other.path());
    other.write("preferences.json", c.preferences);
    initConfig();
    EXPECT_EQ(network(), c.expected);
  }
}

TEST_F(ConfigurationTest, EachLogPreferenceTurnsOnItsOwnSwitchAndNeverOff) {
  for (const auto& s : kLogSwitchPreferences) {
    SCOPED_TRACE(std::string(s.key));
    allSwitches(false);
    TempDir other;
    setConfigDir(other.path());
    other.write("preferences.json", "{\"" + std::string(s.key) + "\": true}");
    initConfig();
    for (const auto& t : kLogSwitchPreferences) {
      EXPECT_EQ(isLogEnabled(t.channel), t.channel == s.channel) << t.key;
    }
    getSharedPreferences()->setBool(s.key, false);
    initConfig();
    EXPECT_TRUE(isLogEnabled(s.channel));
    // Only the settings screen switches it off, by setting the switch itself.
    setLogEnabled(s.channel, false);
    initConfig();
    EXPECT_FALSE(isLogEnabled(s.channel));
  }
}

TEST_F(ConfigurationTest, DebugModeIsReadFromTheStoreOnEveryCall) {
  initConfig();
  EXPECT_FALSE(isDebugMode());
  getSharedPreferences()->setBool("debug_mode", true);
  EXPECT_TRUE(isDebugMode());
  getSharedPreferences()->setString("debug_mode", "true");
  EXPECT_FALSE(isDebugMode());
}

TEST_F(ConfigurationTest, OriginsFileOfTheConfigFolderPlacesTheGateway) {
  dir_.write("origins.json", R"({"gateway": {"Network.TEST_NET": "http://127.0.0.1:7001"}})");
  writePreferences(R"({"network": "Network.TEST_NET"})");
  initConfig();
  EXPECT_EQ(baseApiUrl(), "127.0.0.1:7001");
  EXPECT_EQ(baseApiScheme(), "http");
}

TEST_F(ConfigurationTest, ABrokenFileEndsTheConfigurationBeforeTheNetworkIsRead) {
  struct Case {
    const char* file;
    const char* content;
  };
  const Case cases[] = {
      {"preferences.json", "not json"},
      {"origins.json", R"({"gateway": "gopher://x"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TempDir other;
    setConfigDir(other.path());
    other.write("preferences.json", R"({"network": "Network.DEV_NET", "log_print_main": true})");
    other.write(c.file, c.content);
    setNetwork(Network::MAIN_NET);
    EXPECT_ANY_THROW(initConfig());
    EXPECT_EQ(network(), Network::MAIN_NET);
    EXPECT_FALSE(isLogEnabled(LogChannel::Main));
  }
}

TEST_F(ConfigurationTest, MissingConfigFolderIsCreatedPrivately) {
  setConfigDir(dir_ / "nested/zorwallet");
  initConfig();
  getSharedPreferences()->setString("uuid", "u");
  EXPECT_TRUE(std::filesystem::exists(dir_ / "nested/zorwallet/preferences.json"));
  const auto perms = std::filesystem::status(dir_ / "nested/zorwallet").permissions();
  EXPECT_EQ(perms & std::filesystem::perms::all, std::filesystem::perms::owner_all);
}

TEST_F(ConfigurationTest, EachRunMakesNewDatabaseObjectsAndEarlierHoldersKeepTheirs) {
  initConfig();
  const auto first = db::memoryDb();
  first->nodes().insertOrUpdate(db::Node("0x01", 1, "{}"));
  const auto firstServices = db::serviceDb();
  initConfig();
  EXPECT_NE(db::memoryDb(), first);
  EXPECT_NE(db::serviceDb(), firstServices);
  EXPECT_TRUE(db::memoryDb()->allNodes().get().empty());
  EXPECT_EQ(first->allNodes().get().size(), 1u);
}

TEST(AnsiColor, WrapsTheTextInTheEscapeSequences) {
  EXPECT_EQ(AnsiColor::consoleGreen("1.2.3"), std::string("\x1b[32m1.2.3\x1b[0m"));
  EXPECT_EQ(AnsiColor::consoleGreen("v"),
            std::string({'\x1b', '[', '3', '2', 'm', 'v', '\x1b', '[', '0', 'm'}));
  EXPECT_EQ(AnsiColor::consoleYellow(""), std::string("\x1b[33m\x1b[0m"));
}

}  // namespace
}  // namespace zw::config
