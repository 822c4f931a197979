/*
 * Runs initConfig() against preference and origins files in temporary folders and checks what it
 * leaves in place: the selected network, the log switches, the gateway, the database objects and
 * the calls to reset subscribers. A typical test writes the files, points setConfigDir() at their
 * folder, calls initConfig() and reads the getters. This state belongs to the whole process, so
 * the fixture puts it back around each test. The later tests run initConfig() again with listeners
 * attached, to settle the order, thread and lifetime rules of a subscription.
 */
#include "network/config/configuration.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "network/config/ansi_color.h"
#include "network/config/config_dir.h"
#include "network/config/origin_table.h"
#include "support/temp_dir.h"

namespace zw::config {
namespace {

using zw::testing::TempDir;

// Gives each test its own config folder with all log switches off, and afterwards restores the
// main network and the default origins.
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
    // dir_ is destroyed only after TearDown, so the setting is cleared while the folder object
    // still exists.
    setConfigDir({});
  }
  static void allSwitches(bool on) {
    for (const auto& s : kLogSwitchPreferences) setLogEnabled(s.channel, on);
  }
  void writePreferences(const std::string& json) { dir_.write("preferences.json", json); }

  TempDir dir_;
};

// Only the full text form, such as Network.TEST_NET, selects a network. A bare name, another
// letter case, an empty text, a value of another type or a missing key all end at MAIN_NET.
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
    // Starts from a network other than the expected one, so a run that left the selection alone
    // would fail. A row expecting DEV_NET starts at TEST_NET, the others start at DEV_NET.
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
    // Looks at all the switches, so a key wired to a second channel as well would show.
    for (const auto& t : kLogSwitchPreferences) {
      EXPECT_EQ(isLogEnabled(t.channel), t.channel == s.channel) << t.key;
    }
    // The switch is on from the run before. A stored false must leave it on when the configuration
    // runs again.
    getSharedPreferences()->setBool(s.key, false);
    initConfig();
    EXPECT_TRUE(isLogEnabled(s.channel));
    // Only the settings screen switches it off, by setting the switch itself.
    setLogEnabled(s.channel, false);
    // The stored value is still false here, so the new run has no reason to turn the switch back
    // on.
    initConfig();
    EXPECT_FALSE(isLogEnabled(s.channel));
  }
}

// No initConfig() comes between a write to the store and the next isDebugMode(), so a value cached
// at start would fail here.
TEST_F(ConfigurationTest, DebugModeIsReadFromTheStoreOnEveryCall) {
  initConfig();
  EXPECT_FALSE(isDebugMode());
  getSharedPreferences()->setBool("debug_mode", true);
  EXPECT_TRUE(isDebugMode());
  // Only a stored boolean counts; the text "true" reads as off.
  getSharedPreferences()->setString("debug_mode", "true");
  EXPECT_FALSE(isDebugMode());
}

TEST_F(ConfigurationTest, OriginsFileOfTheConfigFolderPlacesTheGateway) {
  dir_.write("origins.json", R"({"gateway": {"Network.TEST_NET": "http://127.0.0.1:7001"}})");
  writePreferences(R"({"network": "Network.TEST_NET"})");
  initConfig();
  // baseApiUrl() gives host and port without the scheme, which callers get from baseApiScheme().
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
    // In the first row this replaces the good preferences just written. In the second they stay
    // readable beside the broken origins file, and they name DEV_NET and the main log.
    other.write(c.file, c.content);
    setNetwork(Network::MAIN_NET);
    EXPECT_ANY_THROW(initConfig());
    // Neither setting of the readable preferences may have been applied: a failed run leaves the
    // earlier network and switches in place.
    EXPECT_EQ(network(), Network::MAIN_NET);
    EXPECT_FALSE(isLogEnabled(LogChannel::Main));
  }
}

// The start's refusal sends the person to the log, which must say which
// file to open and which entry in it to change.
TEST_F(ConfigurationTest, AnOriginsFileItRefusesIsNamedWithTheEntryAtFault) {
  struct Case {
    const char* content;
    const char* entry;
  };
  const Case cases[] = {
      {R"({"gateway": "http://gateway.example"})", "\"gateway\""},
      {R"({"marketData": {"Network.TEST_NET": "ftp://x"}})", "ftp://x"},
      {R"({"gatway": "https://gateway.example"})", "\"gatway\""},
      {"{not json", "not JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    dir_.write("origins.json", c.content);
    try {
      loadOrigins();
      ADD_FAILURE() << "taken";
    } catch (const OriginError& e) {
      const std::string said = e.what();
      // The message must hold the full path of the file, not just its name, because the folder can
      // be changed.
      EXPECT_NE(said.find((dir_ / "origins.json").string()), std::string::npos) << said;
      EXPECT_NE(said.find(c.entry), std::string::npos) << said;
    }
  }
}

TEST_F(ConfigurationTest, MissingConfigFolderIsCreatedPrivately) {
  // Two levels are missing here, so the parent folder has to be made as well.
  setConfigDir(dir_ / "nested/zorwallet");
  initConfig();
  getSharedPreferences()->setString("uuid", "u");
  EXPECT_TRUE(std::filesystem::exists(dir_ / "nested/zorwallet/preferences.json"));
  const auto perms = std::filesystem::status(dir_ / "nested/zorwallet").permissions();
  // The mask drops the set-id and sticky bits. What remains must be exactly 0700: everything for
  // the owner, nothing for group or others.
  EXPECT_EQ(perms & std::filesystem::perms::all, std::filesystem::perms::owner_all);
}

TEST_F(ConfigurationTest, EachRunMakesNewDatabaseObjectsAndEarlierHoldersKeepTheirs) {
  initConfig();
  const auto first = db::memoryDb();
  // The node goes into the first database only, so it can tell the two objects apart after the
  // second run.
  first->nodes().insertOrUpdate(db::Node("0x01", 1, "{}"));
  const auto firstServices = db::serviceDb();
  initConfig();
  EXPECT_NE(db::memoryDb(), first);
  EXPECT_NE(db::serviceDb(), firstServices);
  EXPECT_TRUE(db::memoryDb()->allNodes().get().empty());
  // The shared pointer keeps the replaced database alive and readable, with its one node.
  EXPECT_EQ(first->allNodes().get().size(), 1u);
}

// What one listener saw each time it was told.
struct ResetSeen {
  std::thread::id thread;
  std::shared_ptr<db::MemoryDb> memory;
  std::shared_ptr<db::ServicesDb> services;
  std::shared_ptr<db::PersonalizeDb> personal;
};

// Listeners run inside initConfig(), on the calling thread and in the order they subscribed. By
// then the getters already return the new objects.
TEST_F(ConfigurationTest, ResetTellsEachSubscriberInOrderOnItsThreadWithTheNewObjectsInPlace) {
  initConfig();
  const auto oldMemory = db::memoryDb();
  std::vector<std::pair<char, ResetSeen>> seen;
  const auto listener = [&](char name) {
    // `name` is copied because it is a parameter of the outer lambda and is gone once that
    // returns; `seen` lives in the test and is taken by reference.
    return [&, name] {
      seen.push_back(
          {name,
           {std::this_thread::get_id(), db::memoryDb(), db::serviceDb(), db::personalizeDb()}});
    };
  };
  db::Subscription a = subscribeConfigReset(listener('a'));
  db::Subscription b = subscribeConfigReset(listener('b'));
  // Subscribing does not itself call the listener; only a later reset does.
  EXPECT_TRUE(seen.empty());

  initConfig();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].first, 'a');
  EXPECT_EQ(seen[1].first, 'b');
  for (const auto& [name, what] : seen) {
    SCOPED_TRACE(name);
    EXPECT_EQ(what.thread, std::this_thread::get_id());
    EXPECT_NE(what.memory, oldMemory);
    EXPECT_EQ(what.memory, db::memoryDb());
    EXPECT_EQ(what.services, db::serviceDb());
    EXPECT_EQ(what.personal, db::personalizeDb());
  }

  // A screen that subscribes again on the news watches the new objects.
  std::atomic<int> delivered = -1;
  db::Subscription watch;
  // `watch` is declared before this subscription and so is destroyed after it: the listener that
  // assigns it has ended by then.
  db::Subscription again = subscribeConfigReset([&] {
    watch = db::memoryDb()->allNodes().watch(
        db::inlineExecutor(),
        [&](const std::vector<db::Node>& nodes) { delivered = static_cast<int>(nodes.size()); });
  });
  initConfig();
  db::memoryDb()->nodes().insertOrUpdate(db::Node("0x01", 1, "{}"));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  // An empty list may be delivered first and gives 0, so the loop waits for the one node. The
  // minute only bounds a run that fails.
  while (delivered != 1 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(delivered, 1);
  watch.cancel();
}

TEST_F(ConfigurationTest, EndedSubscriptionsHearNoMoreResetsAndAListenerMayEndItsOwn) {
  int kept = 0;
  int dropped = 0;
  int selfEnding = 0;
  db::Subscription keep = subscribeConfigReset([&] { ++kept; });
  std::optional<db::Subscription> drop(subscribeConfigReset([&] { ++dropped; }));
  db::Subscription own;
  // `own` has to exist before the lambda that captures it, hence the separate declaration and
  // assignment.
  own = subscribeConfigReset([&] {
    ++selfEnding;
    // This cancel comes from within the running listener, so it must return at once: waiting for
    // the listener to finish would wait for itself.
    own.cancel();
  });

  initConfig();
  drop.reset();
  initConfig();
  // Of the two resets, the kept listener hears both. The dropped one hears only the first, and so
  // does the one that ended itself during it.
  EXPECT_EQ(kept, 2);
  EXPECT_EQ(dropped, 1);
  EXPECT_EQ(selfEnding, 1);
  EXPECT_FALSE(own.active());
}

// The failing listener subscribes first, so the second is reached only if the exception is caught
// between the two calls.
TEST_F(ConfigurationTest, AListenerThatThrowsStopsNeitherTheOthersNorTheReset) {
  int after = 0;
  db::Subscription failing =
      subscribeConfigReset([] { throw std::runtime_error("listener down"); });
  db::Subscription next = subscribeConfigReset([&] { ++after; });
  EXPECT_NO_THROW(initConfig());
  EXPECT_EQ(after, 1);
}

// Once a subscription has ended, its owner may destroy what the listener uses. Ending it from
// another thread must therefore block until a call in progress has returned.
TEST_F(ConfigurationTest, EndingASubscriptionWaitsForItsListenerRunningOnTheResettingThread) {
  std::promise<void> entered;
  std::atomic<bool> finished = false;
  // The listener reports that it is inside, then lingers for 150 ms, so that the reset() below
  // falls in the middle of the call.
  std::optional<db::Subscription> subscription(subscribeConfigReset([&] {
    entered.set_value();
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    finished = true;
  }));
  std::thread resetting([] { initConfig(); });
  const bool told =
      entered.get_future().wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  subscription.reset();
  // Read before join(), which would itself wait for the listener and make the flag true in any
  // case.
  const bool finishedWhenEnded = finished;
  resetting.join();
  // Asserted only after join(): leaving the test with a joinable thread would terminate the
  // program.
  ASSERT_TRUE(told);
  EXPECT_TRUE(finishedWhenEnded);
}

TEST(AnsiColor, WrapsTheTextInTheEscapeSequences) {
  EXPECT_EQ(AnsiColor::consoleGreen("1.2.3"), std::string("\x1b[32m1.2.3\x1b[0m"));
  EXPECT_EQ(AnsiColor::consoleGreen("v"),
            std::string({'\x1b', '[', '3', '2', 'm', 'v', '\x1b', '[', '0', 'm'}));
  // An empty text still gets both the colour sequence and the reset.
  EXPECT_EQ(AnsiColor::consoleYellow(""), std::string("\x1b[33m\x1b[0m"));
}

}  // namespace
}  // namespace zw::config
