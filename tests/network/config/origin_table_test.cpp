/*
 * Checks the table that gives each service its origin on each network, from the parsing of one
 * origin text to the gateway that the getters report. Overrides arrive as a JSON object whose
 * values are either one origin for all networks or an object keyed by network. A refused override
 * must leave the table as it was. The tests that touch the installed table, the selected network
 * or the loopback switch change state of the whole process and put it back at their end.
 */
#include "network/config/origin_table.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/app_config.h"
#include "common/loopback_http.h"

namespace zw::config {
namespace {

TEST(Origin, ParsesOnlySchemeHostAndPort) {
  struct Case {
    const char* text;
    const char* scheme;  // nullptr: rejected
    const char* hostPort;
  };
  // Only a lower-case http or https scheme, a host and an optional port from 1 to 65535 are taken,
  // so 0 and 65536 both fail. One closing slash is dropped, while a port that is written out
  // stays, even 443 for https.
  const Case cases[] = {
      {"https://gateway.example.org", "https", "gateway.example.org"},
      {"http://127.0.0.1:8080", "http", "127.0.0.1:8080"},
      {"https://node-1.example.org:443/", "https", "node-1.example.org:443"},
      {"ftp://example.org", nullptr, nullptr},
      {"example.org", nullptr, nullptr},
      {"https://", nullptr, nullptr},
      {"https://example.org/v1", nullptr, nullptr},
      {"https://example.org?x=1", nullptr, nullptr},
      {"https://user@example.org", nullptr, nullptr},
      {"https://example.org:", nullptr, nullptr},
      {"https://example.org:0", nullptr, nullptr},
      {"https://example.org:65536", nullptr, nullptr},
      {"https://example.org:80x", nullptr, nullptr},
      {"https://exa mple.org", nullptr, nullptr},
      {"https://example.org\r\nX-Injected: 1", nullptr, nullptr},
      {"HTTPS://example.org", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    if (c.scheme == nullptr) {
      EXPECT_THROW(Origin::parse(c.text), OriginError);
      continue;
    }
    const Origin origin = Origin::parse(c.text);
    EXPECT_EQ(origin.scheme, c.scheme);
    EXPECT_EQ(origin.hostPort(), c.hostPort);
    EXPECT_EQ(origin.toString(), std::string(c.scheme) + "://" + c.hostPort);
  }
  // The WebSocket scheme follows the security of the origin: http gives ws and https gives wss.
  EXPECT_EQ(Origin::parse("http://h:1").webSocketScheme(), "ws");
  EXPECT_EQ(Origin::parse("https://h").webSocketScheme(), "wss");
}

TEST(OriginTable, DefaultsAreSecurePlaceholdersThatNeverResolve) {
  const OriginTable table = OriginTable::defaults();
  for (const OriginKey key : kAllOriginKeys) {
    // Each key must survive the way to its text and back, as an override names keys by that text.
    EXPECT_EQ(findOriginKey(toString(key)), key);
    for (const Network network : kAllNetworks) {
      const Origin& origin = table.get(key, network);
      SCOPED_TRACE(std::string(toString(key)) + " " + toString(network));
      EXPECT_EQ(origin.scheme, "https");
      // The top-level domain .invalid is reserved, so a default host cannot reach a real server.
      EXPECT_TRUE(origin.host.ends_with(".invalid"));
    }
  }
  EXPECT_NE(table.get(OriginKey::Gateway, Network::MAIN_NET),
            table.get(OriginKey::Gateway, Network::DEV_NET));
}

TEST(OriginTable, OverridesApplyToAllNetworksOrToTheNamedOnes) {
  OriginTable table = OriginTable::defaults();
  table.applyOverrides(nlohmann::json::parse(R"({
    "gateway": "http://127.0.0.1:4000",
    "walletWeb": {"Network.TEST_NET": "http://127.0.0.1:4001"}
  })"));
  for (const Network network : kAllNetworks) {
    EXPECT_EQ(table.get(OriginKey::Gateway, network).toString(), "http://127.0.0.1:4000");
  }
  // An override for one network changes that network alone; MAIN_NET keeps its default below.
  EXPECT_EQ(table.get(OriginKey::WalletWeb, Network::TEST_NET).toString(), "http://127.0.0.1:4001");
  EXPECT_EQ(table.get(OriginKey::WalletWeb, Network::MAIN_NET),
            OriginTable::defaults().get(OriginKey::WalletWeb, Network::MAIN_NET));
}

TEST(OriginTable, ABrokenOverrideChangesNothing) {
  // The second row pairs a good entry with a misspelled key. JSON objects here are ordered by key,
  // so "gateway" comes before "gatway", and applying entries as they are read would already have
  // changed the gateway.
  const char* docs[] = {
      R"([])",
      R"({"gateway": "http://127.0.0.1:1", "gatway": "http://127.0.0.1:2"})",
      R"({"gateway": {"TEST_NET": "http://127.0.0.1:1"}})",
      R"({"gateway": {"Network.TEST_NET": "http://127.0.0.1:1/path"}})",
      R"({"gateway": 8080})",
      R"({"gateway": {"Network.TEST_NET": null}})",
  };
  for (const char* doc : docs) {
    SCOPED_TRACE(doc);
    // A fresh table for each row, so that one row's change could not hide in the next.
    OriginTable table = OriginTable::defaults();
    EXPECT_THROW(table.applyOverrides(nlohmann::json::parse(doc)), OriginError);
    for (const Network network : kAllNetworks) {
      EXPECT_EQ(table.get(OriginKey::Gateway, network),
                OriginTable::defaults().get(OriginKey::Gateway, network));
    }
  }
}

// Plain http is for the local test network alone: the loopback host, while
// the developer test switch is on; https is taken from anywhere.
TEST(OriginTable, PlainHttpOnlyOnTheLoopbackHostUnderTheTestSwitch) {
  struct Case {
    const char* origin;
    bool withSwitch;
    bool withoutSwitch;
  };
  const Case cases[] = {
      {"https://gateway.example", true, true},    {"https://203.0.113.7:8443", true, true},
      {"https://127.0.0.1:8600", true, true},     {"http://127.0.0.1:8600", true, false},
      {"http://127.1.2.3", false, false},         {"http://localhost:8600", true, false},
      {"http://LOCALHOST", true, false},          {"http://gateway.example", false, false},
      {"http://203.0.113.7:8080", false, false},  {"http://10.0.0.1", false, false},
      {"http://127.0.0.1.example", false, false}, {"http://localhost.example", false, false},
      {"http://128.0.0.1", false, false},         {"http://127.0.0.256", false, false},
      {"http://127.0.0", false, false},
  };
  // Remembered because the switch is global and the loop leaves it off.
  const bool before = loopbackHttpAllowed();
  for (const Case& c : cases) {
    for (const bool on : {true, false}) {
      setLoopbackHttpAllowed(on);
      const bool allowed = on ? c.withSwitch : c.withoutSwitch;
      SCOPED_TRACE(std::string(c.origin) + (on ? " with the switch" : " without it"));
      // Given for every network and for one alone.
      for (const auto& doc : {nlohmann::json{{"gateway", c.origin}},
                              nlohmann::json{{"marketData", {{"Network.TEST_NET", c.origin}}}}}) {
        OriginTable table = OriginTable::defaults();
        if (allowed) {
          EXPECT_NO_THROW(table.applyOverrides(doc));
        } else {
          EXPECT_THROW(table.applyOverrides(doc), OriginError);
          EXPECT_EQ(table.get(OriginKey::Gateway, Network::TEST_NET),
                    OriginTable::defaults().get(OriginKey::Gateway, Network::TEST_NET));
        }
      }
    }
  }
  setLoopbackHttpAllowed(before);
}

TEST(OriginTable, InstalledTableIsTheGatewayOfTheSelectedNetwork) {
  OriginTable table = OriginTable::defaults();
  table.set(OriginKey::Gateway, Network::MAIN_NET, Origin::parse("http://127.0.0.1:5001"));
  table.set(OriginKey::Gateway, Network::DEV_NET, Origin::parse("https://dev.example.org"));
  // Installed once. The getters below then follow setNetwork() alone, with no second installation.
  installOrigins(table);
  setNetwork(Network::MAIN_NET);
  EXPECT_EQ(baseApiUrl(), "127.0.0.1:5001");
  EXPECT_EQ(baseApiScheme(), "http");
  EXPECT_EQ(origin(OriginKey::Gateway).toString(), "http://127.0.0.1:5001");
  setNetwork(Network::DEV_NET);
  EXPECT_EQ(baseApiUrl(), "dev.example.org");
  EXPECT_EQ(baseApiScheme(), "https");
  setNetwork(Network::MAIN_NET);
  // There is no fixture here, so the test itself restores the defaults for those that run after
  // it.
  installOrigins(OriginTable::defaults());
}

}  // namespace
}  // namespace zw::config
