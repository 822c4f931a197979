#include "frame/defines/find_scheme.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/app_config.h"
#include "common/log.h"
#include "network/config/origin_table.h"

namespace zw::frame {
namespace {

const SchemeHosts kHosts{QStringLiteral("wallet.example.com"),
                         QStringLiteral("link.example.com:8443")};

struct SchemeCase {
  QStringList args;
  std::optional<const char*> link;
};

TEST(FindSchemeTest, OnlyTheFirstArgumentAndOnlyTheWalletsOwnLinks) {
  const SchemeCase cases[] = {
      {{}, std::nullopt},
      {{""}, std::nullopt},
      {{"", "zorvane://transaction?wid=1"}, std::nullopt},
      {{"notes.txt", "zorvane://transaction?wid=1"}, std::nullopt},
      {{"zorvane://transaction?wid=000000000001&t=ab&v=1", "x"},
       "zorvane://transaction?wid=000000000001&t=ab&v=1"},
      {{"zorvane://extinterface?payload=type%3Dcc"}, "zorvane://extinterface?payload=type%3Dcc"},
      {{"type=cc;{\"session\":\"s\"}"}, "type=cc;{\"session\":\"s\"}"},
      {{"type="}, "type="},
      {{"https://wallet.example.com/share?wid=000000000001&t=ab&v=1"},
       "https://wallet.example.com/share?wid=000000000001&t=ab&v=1"},
      {{"http://wallet.example.com"}, "http://wallet.example.com"},
      {{"https://WALLET.Example.com/share"}, "https://WALLET.Example.com/share"},
      {{"https://wallet.example.com:8080/share"}, "https://wallet.example.com:8080/share"},
      {{"https://wallet.example.com#top"}, "https://wallet.example.com#top"},
      {{"https://link.example.com:8443/r?scheme=zorvane%3A%2F%2Fx"},
       "https://link.example.com:8443/r?scheme=zorvane%3A%2F%2Fx"},
      // Dots are dots, and the host ends where it should.
      {{"https://walletXexample.com/share"}, std::nullopt},
      {{"https://wallet.example.com.evil.test/share"}, std::nullopt},
      {{"https://wallet.example.comevil.test/"}, std::nullopt},
      {{"https://wallet.example.com@evil.test/share"}, std::nullopt},
      {{"https://wallet.example.com:8080@evil.test/"}, std::nullopt},
      {{"https://wallet.example.com:/share"}, std::nullopt},
      {{"https://link.example.com/r"}, std::nullopt},
      {{"https://link.example.com:84430/r"}, std::nullopt},
      {{"https://link.example.com:8443:1/r"}, std::nullopt},
      {{"https://evil.test/?u=https://wallet.example.com/"}, std::nullopt},
      {{"ftp://wallet.example.com/share"}, std::nullopt},
      {{"Type=cc"}, std::nullopt},
      {{" zorvane://transaction"}, std::nullopt},
      // A control character anywhere: handed to a running wallet, what
      // follows a line break would be read as a link of its own.
      {{"zorvane://transaction?wid=000000000001&t=ab&v=1\n"
        "zorvane://transaction?wid=000000000001&t=cd&v=ffff"},
       std::nullopt},
      {{"https://wallet.example.com/share?wid=000000000001&t=ab\r"}, std::nullopt},
      {{"type=cc;{\"session\":\t\"s\"}"}, std::nullopt},
      {{"zorvane://transaction?wid=000000000001&t=ab\x7f"}, std::nullopt},
      {{"zorvane://transaction?wid=000000000001&t=ab\u0085"}, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto link = findScheme(c.args, kHosts);
    EXPECT_EQ(link.has_value(), c.link.has_value()) << c.args.join(u' ').toStdString();
    if (link && c.link) {
      EXPECT_EQ(link->toStdString(), *c.link);
    }
  }
}

TEST(FindSchemeTest, AnAcceptedLinkIsLoggedARefusedOneIsNot) {
  ScopedLogCapture log(LogChannel::Main);
  EXPECT_FALSE(findScheme({QStringLiteral("https://other.test/")}, kHosts));
  EXPECT_FALSE(findScheme({}, kHosts));
  EXPECT_FALSE(log.contains("firstArg : "));
  EXPECT_TRUE(findScheme({QStringLiteral("type=vesk")}, kHosts));
  EXPECT_TRUE(log.contains("firstArg : type=vesk"));
}

// A link given on the command line with control characters in it is
// refused, and its refusal logged on one line of its own, even with the log
// switched off: it can neither forge the next line nor drive the terminal,
// and its session stays out of the log.
TEST(FindSchemeTest, AHostileLinkIsRefusedAndCannotForgeALogLine) {
  const QString hostile = QStringLiteral(
      "zorvane://extinterface?payload=type%3Dcc%3B%7B%22session%22%3A%22s-1%22%7D"
      "\r\n[main] [FileWatcher] receive scheme : [forged]\x1b[2J\u202e");
  ScopedLogCapture log(LogChannel::Main);
  setLogEnabled(LogChannel::Main, false);
  EXPECT_EQ(findScheme({hostile}, kHosts), std::nullopt);
  setLogEnabled(LogChannel::Main, true);
  EXPECT_EQ(log.text(),
            "link refused, it holds a control character: "
            "zorvane://extinterface?payload=type%3Dcc%3B%7B%22session%22%3A***%7D"
            "\\r\\n[main] [FileWatcher] receive scheme : [forged]\\x1b[2J\\u202e\n");
}

TEST(FindSchemeTest, TheHostsAreThoseOfTheSelectedNetwork) {
  auto table = config::OriginTable::defaults();
  table.applyOverrides(nlohmann::json::parse(R"({
    "walletWeb": {"Network.MAIN_NET": "https://wallet.main.test",
                  "Network.TEST_NET": "http://127.0.0.1:8600"},
    "deepLink": "https://go.test"
  })"));
  config::installOrigins(table);
  config::setNetwork(Network::TEST_NET);
  const SchemeHosts test = SchemeHosts::current();
  EXPECT_EQ(test.walletWeb, QStringLiteral("127.0.0.1:8600"));
  EXPECT_EQ(test.deepLink, QStringLiteral("go.test"));
  EXPECT_TRUE(findScheme({QStringLiteral("http://127.0.0.1:8600/share?wid=1")}));
  EXPECT_FALSE(findScheme({QStringLiteral("https://wallet.main.test/share?wid=1")}));
  config::setNetwork(Network::MAIN_NET);
  EXPECT_TRUE(findScheme({QStringLiteral("https://wallet.main.test/share?wid=1")}));
  config::installOrigins(config::OriginTable::defaults());
}

}  // namespace
}  // namespace zw::frame
