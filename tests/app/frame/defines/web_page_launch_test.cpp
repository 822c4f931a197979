/*
 * Checks which addresses are handed to a browser, which window's opener gets them and what the
 * person is shown when none takes them. In the fixture's tests no browser starts: a recording
 * opener is provided to the window, webPageLaunch reaches it through that window, and the explorer
 * origins are replaced by test hosts so the built addresses are known. The last test runs the
 * system opener against a script named xdg-open in a folder of its own. Notices, origins, the
 * selected network and PATH are shared by the process, so they are reset or put back.
 */
#include "frame/defines/web_page_launch.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <nlohmann/json.hpp>
#include <vector>

#include "common/app_config.h"
#include "frame/defines/translations.h"
#include "frame/widget/feedback.h"
#include "frame/widget/pinned_notice.h"
#include "frame/widget/ports.h"
#include "network/config/origin_table.h"
#include "support/app_test_support.h"

namespace zw::frame {
namespace {

// The browser launcher as a test sees it: what was opened, and its answer.
class RecordingOpener : public UrlOpener {
 public:
  bool open(const QUrl& url) override {
    // Kept fully encoded, so a comparison sees the escapes that were handed over, such as %3Cb%3E,
    // and not their decoded form. The address is recorded whatever the answer is.
    opened.push_back(url.toString(QUrl::FullyEncoded));
    return answer;
  }
  std::vector<QString> opened;
  bool answer = true;
};

class WebPageLaunchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The opener is tied to this window, not to the process, which is what lets two windows have
    // different browsers.
    provide<UrlOpener>(window_, opener_);
    // Starts from the defaults, so origins that are not overridden keep their usual values.
    auto table = config::OriginTable::defaults();
    table.applyOverrides(nlohmann::json::parse(R"({
      "zorExplorerWeb": {"Network.MAIN_NET": "https://scan.zor.test",
                         "Network.TEST_NET": "https://test.scan.zor.test",
                         "Network.DEV_NET": "http://127.0.0.1:8600"},
      "ethExplorerWeb": {"Network.MAIN_NET": "https://eth.test",
                         "Network.TEST_NET": "https://ropsten.eth.test",
                         "Network.DEV_NET": "https://rinkeby.eth.test"}
    })"));
    config::installOrigins(table);
  }
  void TearDown() override {
    Feedback::instance().dismiss();
    config::installOrigins(config::OriginTable::defaults());
    config::setNetwork(Network::MAIN_NET);
  }
  // The test keeps its own share to read what was opened. It is declared before the window, so the
  // window is destroyed first.
  std::shared_ptr<RecordingOpener> opener_ = std::make_shared<RecordingOpener>();
  QWidget window_;
};

TEST_F(WebPageLaunchTest, OnlyHttpAndHttpsPagesWithAHostAreOpened) {
  const std::pair<const char*, bool> cases[] = {
      {"https://example.org/notice?id=3", true},
      {"http://example.org", true},
      {"HTTPS://Example.org/", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"zorvane://transaction?wid=000000000001", false},
      {"ftp://example.org/x", false},
      {"https://", false},
      {"https:///path-only", false},
      {"not a url at all", false},
      {"//example.org/relative", false},
      {"", false},
  };
  for (const auto& [url, opens] : cases) {
    opener_->opened.clear();
    EXPECT_EQ(webPageLaunch(&window_, QString::fromUtf8(url)), opens) << url;
    // A refused address must not reach the opener at all; a false result alone would not show
    // that.
    EXPECT_EQ(opener_->opened.size(), opens ? 1u : 0u) << url;
  }
  EXPECT_FALSE(webPageLaunch(&window_, std::nullopt));
  EXPECT_TRUE(opener_->opened.empty());
}

// A browser that cannot be started leaves a notice that stays, with the
// address to copy (a click on a link did nothing at all); one that took
// the page says nothing.
TEST_F(WebPageLaunchTest, TheBrowsersAnswerIsTheResultAndAMissingOneIsSaid) {
  const QString page = QStringLiteral("https://example.org/notice?id=3&x=%3Cb%3E");
  for (const bool starts : {true, false}) {
    SCOPED_TRACE(starts ? "a browser" : "no browser");
    // The notice stays until dismissed, so one left from an earlier round or test would be taken
    // for this round's.
    PinnedNotice::instance().dismiss();
    opener_->opened.clear();
    opener_->answer = starts;
    EXPECT_EQ(webPageLaunch(&window_, page), starts);
    // The opener is asked exactly once in both rounds; a refusal is not tried again.
    EXPECT_EQ(opener_->opened, std::vector<QString>{page});
    const auto& notice = PinnedNotice::instance().current();
    ASSERT_EQ(notice.has_value(), !starts);
    if (notice) {
      EXPECT_EQ(notice->text, tr_("browser_not_opened"));
      EXPECT_EQ(notice->detail, page);
    }
  }
  PinnedNotice::instance().dismiss();
}

// The window's in-app opener sees every page first; what it declines goes
// to that window's browser, and a window without one shows why nothing
// opened instead of failing its slot.
TEST_F(WebPageLaunchTest, EachWindowsOwnOpenersTakeThePage) {
  const QString page = QStringLiteral("https://example.org/a");
  auto inApp = std::make_shared<InAppPageOpener>();
  std::vector<QUrl> shownInApp;
  bool takes = true;
  // The function holds "takes" by reference, so changing the variable further down changes the
  // answer without providing a new opener.
  inApp->open = [&](const QUrl& url) {
    shownInApp.push_back(url);
    return takes;
  };
  provide<InAppPageOpener>(window_, inApp);
  EXPECT_TRUE(webPageLaunch(&window_, page));
  EXPECT_EQ(shownInApp.size(), 1u);
  EXPECT_TRUE(opener_->opened.empty());
  // Now the in-app opener declines. It is still asked first, making two pages seen there, and the
  // browser gets its first.
  takes = false;
  EXPECT_TRUE(webPageLaunch(&window_, page));
  EXPECT_EQ(shownInApp.size(), 2u);
  EXPECT_EQ(opener_->opened, std::vector<QString>{page});

  QWidget other;
  auto otherOpener = std::make_shared<RecordingOpener>();
  provide<UrlOpener>(other, otherOpener);
  // The second window has a browser but no in-app opener, so the page goes straight to its browser
  // and the first window's counts stay at two and one.
  EXPECT_TRUE(webPageLaunch(&other, page));
  EXPECT_EQ(otherOpener->opened, std::vector<QString>{page});
  EXPECT_EQ(opener_->opened.size(), 1u) << "the first window's browser saw nothing more";
  EXPECT_EQ(shownInApp.size(), 2u);

  QWidget bare;
  // Dismissed first, so the error found below can only come from this call.
  Feedback::instance().dismiss();
  EXPECT_FALSE(webPageLaunch(&bare, page));
  const auto& shown = Feedback::instance().current();
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(shown->kind, Feedback::Kind::Error);
}

TEST_F(WebPageLaunchTest, ExplorerPagesPutTheirValueInOnePathSegment) {
  struct Case {
    // The builders are given the network as an argument, so these rows do not depend on the
    // selected one.
    QString (*build)(std::string_view, Network);
    const char* value;
    Network network;
    const char* url;
  };
  const Case cases[] = {
      {zorScanTxUrl, "0xab12", Network::MAIN_NET, "https://scan.zor.test/v2/main_tx_detail/0xab12"},
      {zorScanBlockUrl, "1024", Network::TEST_NET,
       "https://test.scan.zor.test/v2/main_detail/1024"},
      {zorScanZtkUrl, "0xc0ffee", Network::DEV_NET,
       "http://127.0.0.1:8600/v2/ztk_token/ZTK21/0xc0ffee"},
      {ethScanTxUrl, "0xdead", Network::TEST_NET, "https://ropsten.eth.test/tx/0xdead"},
      {ethScanBlockUrl, "7", Network::DEV_NET, "https://rinkeby.eth.test/block/7"},
      {ethScanTokenUrl, "0xbeef", Network::MAIN_NET, "https://eth.test/token/0xbeef"},
      // Values from replies cannot leave their segment.
      {ethScanTxUrl, "../../admin", Network::MAIN_NET, "https://eth.test/tx/..%2F..%2Fadmin"},
      {zorScanTxUrl, "x?redirect=https://evil.test#frag", Network::MAIN_NET,
       "https://scan.zor.test/v2/main_tx_detail/x%3Fredirect%3Dhttps%3A%2F%2Fevil.test%23frag"},
      {ethScanTokenUrl, "a b\r\nc", Network::MAIN_NET, "https://eth.test/token/a%20b%0D%0Ac"},
      {zorScanBlockUrl, "블록", Network::MAIN_NET,
       "https://scan.zor.test/v2/main_detail/%EB%B8%94%EB%A1%9D"},
      {zorScanBlockUrl, "", Network::MAIN_NET, "https://scan.zor.test/v2/main_detail/"},
  };
  for (const auto& c : cases) {
    // Each value is percent-encoded as one segment: "../../admin" keeps its dots but its slashes
    // become %2F, a line break becomes %0D%0A, and the two Korean syllables become six UTF-8
    // bytes. An empty value leaves the address ending in the slash.
    EXPECT_EQ(c.build(c.value, c.network).toStdString(), c.url) << c.value;
  }
}

TEST_F(WebPageLaunchTest, LaunchersOpenThePageOfTheSelectedNetwork) {
  // The launchers take no network; they use the one selected at the moment of the call, so
  // switching between calls changes the host.
  config::setNetwork(Network::TEST_NET);
  EXPECT_TRUE(launchEthScanWithTxHash(&window_, "0x01"));
  EXPECT_TRUE(launchZorScanWithBlock(&window_, "9"));
  config::setNetwork(Network::DEV_NET);
  EXPECT_TRUE(launchZorScanWithTxHash(&window_, "0x02"));
  EXPECT_TRUE(launchEthScanWithToken(&window_, "0x03"));
  config::setNetwork(Network::MAIN_NET);
  EXPECT_TRUE(launchZorScanWithZtk(&window_, "0x04"));
  EXPECT_TRUE(launchEthScanWithBlock(&window_, "5"));
  // Compared in the order of the calls, two for each network, so a launcher that used the wrong
  // host or page shows up at its place in the list.
  EXPECT_EQ(opener_->opened,
            (std::vector<QString>{QStringLiteral("https://ropsten.eth.test/tx/0x01"),
                                  QStringLiteral("https://test.scan.zor.test/v2/main_detail/9"),
                                  QStringLiteral("http://127.0.0.1:8600/v2/main_tx_detail/0x02"),
                                  QStringLiteral("https://rinkeby.eth.test/token/0x03"),
                                  QStringLiteral("https://scan.zor.test/v2/ztk_token/ZTK21/0x04"),
                                  QStringLiteral("https://eth.test/block/5")}));
}

// The desktop's opener is heard out: one that finds no browser (xdg-open
// exits with 3), is missing or dies leaves the notice with the address; one
// that opened the page, or ends only after the verdict (the browser it
// waited for was closed), leaves nothing. A script stands in for it.
TEST(SystemUrlOpenerTest, AnOpenerThatTakesNoPageIsSaidAndOneThatDoesIsNot) {
  QTemporaryDir bin;
  ASSERT_TRUE(bin.isValid());
  // The first script writes its argument count, a bar and its first argument here.
  const QString args = bin.filePath(QStringLiteral("args"));
  // The scripts create this file to tell the test how far they have come; it is removed before
  // each row.
  const QString done = bin.filePath(QStringLiteral("done"));
  // Characters a shell would act on stay inside the one argument.
  const QString page = QStringLiteral("https://example.org/notice?id=3&x=%3Cb%3E&y=$(id)");
  struct Row {
    const char* name;
    const char* script;  // none: no xdg-open at all
    bool said;
  };
  const Row rows[] = {
      {"opens the page", "printf '%s|%s' \"$#\" \"$1\" > \"$ARGS\"; touch \"$DONE\"", false},
      {"finds no browser", "touch \"$DONE\"; exit 3", true},
      {"missing", nullptr, true},
      {"dies", "touch \"$DONE\"; kill -9 $$", true},
      {"fails after the verdict", "sleep 1; touch \"$DONE\"; exit 1", false},
  };
  // Kept so that PATH can be put back after each start; the test's other children and later tests
  // need the real one.
  const QByteArray path = qgetenv("PATH");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PinnedNotice::instance().dismiss();
    QFile::remove(done);
    // Removes the script of the row before, so that the row without one really finds no xdg-open.
    QFile::remove(bin.filePath(QStringLiteral("xdg-open")));
    if (row.script) {
      QFile script(bin.filePath(QStringLiteral("xdg-open")));
      ASSERT_TRUE(script.open(QIODevice::WriteOnly));
      // Its PATH is the test's folder alone; touch and sleep live elsewhere.
      script.write(QByteArray("#!/bin/sh\nPATH=/usr/bin:/bin\nARGS='") + args.toUtf8() +
                   "'\nDONE='" + done.toUtf8() + "'\n" + row.script + "\n");
      // Closed before it is run, so that the whole script is on disk and not partly in the buffer.
      script.close();
      script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // PATH holds the test's folder alone, so an xdg-open installed on the machine cannot be picked
    // up.
    qputenv("PATH", bin.path().toUtf8());
    // True even when the program is absent or fails: the outcome comes later, through the notice.
    // The 500 milliseconds are the time in which a bad end counts, so the last row, which sleeps
    // for a second before exiting with 1, is past it.
    EXPECT_TRUE(systemUrlOpener(std::chrono::milliseconds(500))->open(QUrl(page, QUrl::StrictMode)))
        << "handed on once started";
    qputenv("PATH", path);
    if (row.said) {
      ASSERT_TRUE(
          apptest::waitUntil([] { return PinnedNotice::instance().current().has_value(); }));
      EXPECT_EQ(PinnedNotice::instance().current()->text, tr_("browser_not_opened"));
      EXPECT_EQ(PinnedNotice::instance().current()->detail, page);
      // Rows that expect the notice end here. The one without a script could not create the marker
      // waited for below.
      continue;
    }
    // The limit is well above the one second that the slowest script sleeps.
    ASSERT_TRUE(apptest::waitUntil([&] { return QFile::exists(done); }, std::chrono::seconds(5)));
    apptest::spin(std::chrono::milliseconds(300));  // its end heard, were it taken for a failure
    EXPECT_FALSE(PinnedNotice::instance().current().has_value());
  }
  QFile given(args);
  ASSERT_TRUE(given.open(QIODevice::ReadOnly));
  // Only the first row writes this file, so it can be read after the loop. The "1|" shows that the
  // page arrived as one argument, with "&" and "$(id)" unchanged.
  EXPECT_EQ(QString::fromUtf8(given.readAll()), QStringLiteral("1|") + page);
  PinnedNotice::instance().dismiss();
}

}  // namespace
}  // namespace zw::frame
