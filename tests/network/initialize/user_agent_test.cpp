/*
 * Follows device files, package fields and stored identifiers on their way into the User-Agent
 * header and the common request body. The first tests take the pieces alone: device info read
 * below a given root, the field filter, and the layout built from a filled-in struct. The fixture
 * tests run the joined path over a preference store in a temporary directory, most of them calling
 * initUserAgent before they read getUserAgent or defaultBody. LC_ALL and the config directory
 * belong to the whole process, so the fixture resets them after each test.
 */
#include "network/initialize/user_agent.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <set>

#include "common/log.h"
#include "network/config/config_dir.h"
#include "network/config/configuration.h"
#include "network/config/origin_table.h"
#include "support/temp_dir.h"

namespace zw::net {
namespace {

using zw::testing::TempDir;

// The cast matters where char is signed: a UTF-8 byte such as 0xed would be negative there,
// compare below 0x20 and count as a control character.
bool hasControlCharacter(std::string_view text) {
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) return true;
  }
  return false;
}

TEST(DeviceInfo, LinuxRowReadsDmiAndOsReleaseWithFallbacks) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> files;
    DeviceInfo expected;
  };
  // The last row holds the subtle cases. A model of blanks counts as missing, the "\r" inside the
  // vendor is dropped so its two halves join, and the escape byte goes while the printable "[31m"
  // stays. PRETTY_NAME_X shares a prefix with the wanted key and must not match it.
  const Case cases[] = {
      {"all present",
       {{"sys/class/dmi/id/product_name", "ThinkPad X1\n"},
        {"sys/class/dmi/id/sys_vendor", "LENOVO\n"},
        {"etc/os-release",
         "NAME=Debian\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n"}},
       {"Linux", "ThinkPad X1", "Debian GNU/Linux 12 (bookworm)", "LENOVO"}},
      {"nothing readable", {}, {"Linux", "Unknown Model", "Unknown Name", "Unknown Manufacturer"}},
      {"os-release only under usr/lib, single quotes",
       {{"usr/lib/os-release", "PRETTY_NAME='Fedora Linux 40'\n"}},
       {"Linux", "Unknown Model", "Fedora Linux 40", "Unknown Manufacturer"}},
      {"escapes, blanks and control characters",
       {{"sys/class/dmi/id/product_name", "  \t \n"},
        {"sys/class/dmi/id/sys_vendor", "Evil\rX-Injected: 1\n"},
        {"etc/os-release", "PRETTY_NAME_X=no\nPRETTY_NAME=\"Say \\\"hi\\\"\x1b[31m\"\n"}},
       {"Linux", "Unknown Model", "Say \"hi\"[31m", "EvilX-Injected: 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new root for each row, so a file written for one row cannot hide a missing one in the
    // next.
    TempDir root;
    for (const auto& [path, content] : c.files) root.write(path, content);
    const DeviceInfo info = readLinuxDeviceInfo(root.path());
    EXPECT_EQ(info.os, c.expected.os);
    EXPECT_EQ(info.model, c.expected.model);
    EXPECT_EQ(info.name, c.expected.name);
    EXPECT_EQ(info.company, c.expected.company);
  }
}

TEST(DeviceInfo, AFolderWhereAFileShouldBeGivesTheFallback) {
  TempDir root;
  // On Linux a directory can be opened for reading and only the read fails, so a successful open
  // does not prove that there is content.
  std::filesystem::create_directories(root / "sys/class/dmi/id/product_name");
  EXPECT_EQ(readLinuxDeviceInfo(root.path()).model, "Unknown Model");
}

TEST(UserAgent, AppFieldsKeepOnlyLettersDigitsUnderscoreDotAndComma) {
  // The filter has no fallback of its own: text without a single allowed character comes out
  // empty.
  const std::pair<const char*, const char*> cases[] = {
      {"My Wallet!", "MyWallet"}, {"1.2.3-beta 4", "1.2.3beta4"},
      {"a_b,c.d", "a_b,c.d"},     {"\xed\x95\x9c\xea\xb8\x80", ""},
      {"x\r\ny", "xy"},           {"", ""}};
  for (const auto& [in, out] : cases) EXPECT_EQ(sanitizeAppField(in), out) << in;
}

TEST(UserAgent, LayoutJoinsThePartsWithItsOwnSeparatorsOnly) {
  UserAgentParts p;
  p.runtime = "glibc/2.36";
  p.osName = "linux";
  p.osVersion = "6.1.0-18-amd64";
  p.localeName = "ko_KR";
  p.cores = 8;
  p.appName = "zorwallet";
  p.appVersion = "1.2.3";
  p.appBuildNumber = "45";
  p.device = {"Linux", "X1", "Debian 12", "LENOVO"};
  p.deviceGenCode = "0b5c6a8e-1f0e-4c4e-9a55-1d2b3c4d5e6f+Ab3dE9xYz";
  // The device is printed as os:company(model-name), which is not the order of the struct's fields
  // (os, model, name, company).
  EXPECT_EQ(buildUserAgent(p),
            "glibc/2.36 (linux; linux 6.1.0-18-amd64; ko_KR; total cores 8;) zorwallet/1.2.3+45 "
            "Linux:LENOVO(X1-Debian 12) (0b5c6a8e-1f0e-4c4e-9a55-1d2b3c4d5e6f+Ab3dE9xYz)");
  // These values never went through sanitizeAppField, so the layout itself has to drop control
  // characters. A CR LF that got through would end the header line and start another.
  p.osVersion = "6.1\r\nX-Evil: 1";
  p.device.name = "name\n";
  EXPECT_FALSE(hasControlCharacter(buildUserAgent(p)));
}

class UserAgentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copied into a string because a later setenv may invalidate the pointer that getenv returns.
    if (const char* old = std::getenv("LC_ALL")) oldLcAll_ = old;
    config::setConfigDir(dir_.path());
    config::initConfig();
  }
  void TearDown() override {
    // An unset variable and an empty one are different states, so a variable that was unset is
    // removed and not set to "".
    if (oldLcAll_) {
      ::setenv("LC_ALL", oldLcAll_->c_str(), 1);
    } else {
      ::unsetenv("LC_ALL");
    }
    config::installOrigins(config::OriginTable::defaults());
    config::setConfigDir({});
  }
  // Destroyed only after TearDown has run, so the config directory is reset while this one still
  // exists.
  TempDir dir_;
  std::optional<std::string> oldLcAll_;
};

TEST_F(UserAgentTest, PackageFieldsAreSanitisedInTheHeaderAndInTheBody) {
  ::setenv("LC_ALL", "en_GB.UTF-8", 1);
  // No character of "%%% ###" survives the filter, which leaves the name empty and brings in the
  // fallback "app". The version loses its hyphen and blank, and "7 7" becomes "77".
  initUserAgent({"%%% ###", "2.0.1-rc 3", "7 7"});
  EXPECT_EQ(appName(), "app");
  const std::string ua = getUserAgent();
  EXPECT_NE(ua.find(") app/2.0.1rc3+77 Linux:"), std::string::npos) << ua;
  EXPECT_NE(ua.find("; en_GB; total cores "), std::string::npos) << ua;
  EXPECT_FALSE(hasControlCharacter(ua));
  EXPECT_EQ(defaultBody()["v_app_version"], "2.0.1rc3");
  EXPECT_EQ(defaultBody()["v_app_code"], "77");
}

TEST_F(UserAgentTest, IdentifiersAreCreatedOnceAndEndTheUserAgent) {
  const auto preferences = config::getSharedPreferences();
  // An identifier already in the store would make the rest pass without one ever being created.
  ASSERT_FALSE(preferences->containsKey("uuid"));
  initUserAgent({"zorwallet", "1.0.0", "1"});
  const std::optional<std::string> id = preferences->getString("uuid");
  const std::optional<std::string> code = preferences->getString("generate_code");
  ASSERT_TRUE(id && code);
  EXPECT_TRUE(std::regex_match(
      *id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
      << *id;
  const std::string first = getUserAgent();
  EXPECT_TRUE(first.ends_with(" (" + *id + "+" + *code + ")")) << first;

  // The second call finds both identifiers in the store. New ones would change the end of the
  // string.
  initUserAgent({"zorwallet", "1.0.0", "1"});
  EXPECT_EQ(getUserAgent(), first);
  // The same values after a restart: a new store reads them from the file.
  EXPECT_EQ(config::SharedPreferences(preferences->file()).getString("uuid"), id);
  EXPECT_EQ(defaultBody()["v_device_code"], *code);
}

TEST_F(UserAgentTest, AStoredIdentifierOfTheWrongFormIsReplaced) {
  const auto preferences = config::getSharedPreferences();
  // Stored values are checked when they are read: this one would carry a line break into the
  // header, and "short" has five characters where a code has nine. A replacement is also written
  // back, so the store and the returned value agree.
  preferences->setString("uuid", "x\r\nX-Evil: 1");
  preferences->setString("generate_code", "short");
  const std::string id = uuid();
  EXPECT_EQ(id.size(), 36u);
  EXPECT_EQ(preferences->getString("uuid"), id);
  EXPECT_EQ(generateCode().size(), 9u);
}

TEST(DeviceIdentifiers, DeviceCodeIsNineOfTheSixtyTwoCharacters) {
  std::set<char> seen;
  // With even draws a given character is absent with probability (61/62)^2700, about 1 in 10^19,
  // so the final count does not fail by chance.
  for (int i = 0; i < 300; ++i) {
    const std::string code = newDeviceCode();
    ASSERT_EQ(code.size(), 9u);
    for (const char c : code) {
      ASSERT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << code;
      seen.insert(c);
    }
  }
  // 2700 draws over 62 characters: every one of them shows up.
  EXPECT_EQ(seen.size(), 62u);
}

TEST(DeviceIdentifiers, UuidsAreVersionFourAndDistinct) {
  const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    const std::string id = newUuid();
    ASSERT_TRUE(std::regex_match(id, form)) << id;
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 100u);
}

TEST_F(UserAgentTest, CommonBodyHasItsKeysInOrderAndTheLocaleCountry) {
  initUserAgent({"zorwallet", "1.4.0", "12"});
  // Only an underscore introduces the country. "ko" and "C" have none, and the hyphen in "ko-KR"
  // does not count, so all three give US.
  const std::pair<const char*, const char*> cases[] = {
      {"ko", "US"}, {"ko_KR.UTF-8", "KR"}, {"C", "US"}, {"ko-KR", "US"}};
  for (const auto& [locale, country] : cases) {
    SCOPED_TRACE(locale);
    ::setenv("LC_ALL", locale, 1);
    // LC_ALL changes after initUserAgent has run, so the country has to be worked out when the
    // body is built.
    const nlohmann::ordered_json body = defaultBody();
    // ordered_json iterates in insertion order, which lets the keys be compared as a sequence.
    std::vector<std::string> keys;
    for (const auto& [key, value] : body.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"v_app_os", "v_app_version", "v_app_code",
                                              "v_country_code", "v_device_code", "check_token"}));
    EXPECT_EQ(body["v_app_os"], "Linux");
    EXPECT_EQ(body["v_country_code"], country);
    EXPECT_TRUE(std::regex_match(body["check_token"].get<std::string>(), std::regex("[0-9]{4}")));
  }
}

TEST_F(UserAgentTest, GetUserAgentLogsWhatItReturns) {
  initUserAgent({"zorwallet", "1.0.0", "1"});
  // Capture starts after initUserAgent, so the exact comparison covers the output of the one
  // getUserAgent call.
  ScopedLogCapture log(LogChannel::Main);
  const std::string ua = getUserAgent();
  EXPECT_EQ(log.text(), "CustomUserAgent : " + ua + "\n");
}

}  // namespace
}  // namespace zw::net
