// The program's real window with the real browser engine, in both ways of
// showing pages: where a screen opens one of the wallet's own pages (the
// notice list behind the home's bell), the embedded mode shows it inside
// the wallet and the default mode hands it to the system browser.
#include <gtest/gtest.h>

#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <vector>

#include "common/loopback_http.h"
#include "frame/defines/web_page_launch.h"
#include "frame/widget/ports.h"
#include "home/wallet_list_controller.h"
#include "support/app_test_support.h"
#include "support/wallet_app.h"
#include "testnet/app_service.h"
#include "web/webview/platform_web_browser.h"
#include "web/webview/web_mode.h"
#include "web/webview/web_policy.h"

namespace zw::web {
namespace {

using apptest::waitUntil;
using testnet::Reply;
using namespace std::chrono_literals;

constexpr auto kNoticeList = R"html(<!doctype html>
<html><head><meta charset="utf-8"><title>Notice list</title></head>
<body><h1>Notices</h1></body></html>)html";

// The system browser, replaced: what it was handed.
struct RecordingBrowser : frame::UrlOpener {
  bool open(const QUrl& url) override {
    opened.push_back(url);
    return true;
  }
  std::vector<QUrl> opened;
};

class EmbeddedWebWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The local test network serves plain http on 127.0.0.1.
    loopbackBefore_ = loopbackHttpAllowed();
    setLoopbackHttpAllowed(true);
    app_ = new apptest::WalletApp();
    // No pop-ups, so the bell opens the notice list page.
    nlohmann::json reply = testnet::AppService::defaultInitReply();
    reply["pupup"] = nlohmann::json::array();
    app_->network().appService().setInitReply(reply);
    app_->network().network().route("GET", "/mypage/noticeslist.php", [](const auto&) {
      return Reply::text(200, "text/html; charset=utf-8", kNoticeList);
    });
    app_->storeDemoWallets();
    app_->start("/wallet_main");
  }
  static void TearDownTestSuite() {
    setLoopbackHttpAllowed(loopbackBefore_);
    setWebMode(WebMode::SystemBrowser);
    delete app_;
    app_ = nullptr;
  }

  static QToolButton* bell() {
    QWidget* home = app_->navigator().currentPage();
    return home ? home->findChild<QToolButton*>("noticeButton") : nullptr;
  }

  static apptest::WalletApp* app_;
  static bool loopbackBefore_;
};

bool EmbeddedWebWindowTest::loopbackBefore_ = false;
apptest::WalletApp* EmbeddedWebWindowTest::app_ = nullptr;

TEST_F(EmbeddedWebWindowTest, TheWalletsOwnPageShowsInsideOnlyInTheEmbeddedMode) {
  const QUrl noticeList(home::WalletListController::noticeListUrl());
  for (const WebMode mode : {WebMode::SystemBrowser, WebMode::Embedded}) {
    const bool inside = mode == WebMode::Embedded;
    SCOPED_TRACE(inside ? "embedded" : "system browser");
    setWebMode(mode);
    auto browser = std::make_shared<RecordingBrowser>();
    frame::provide<frame::UrlOpener>(app_->window(), browser);
    ASSERT_TRUE(app_->waitForRoute("/wallet_main"));
    ASSERT_NE(bell(), nullptr);
    QTest::mouseClick(bell(), Qt::LeftButton);

    if (!inside) {
      ASSERT_TRUE(waitUntil([&] { return !browser->opened.empty(); }, 20s));
      EXPECT_EQ(browser->opened, std::vector<QUrl>{noticeList});
      apptest::spin(300ms);
      EXPECT_EQ(app_->navigator().currentName(), "/wallet_main") << "nothing opened inside";
      continue;
    }
    PlatformWebBrowser* page = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
          page = qobject_cast<PlatformWebBrowser*>(app_->navigator().currentPage());
          return page != nullptr;
        },
        20s));
    // The real engine loads the page and its title reaches the header.
    ASSERT_TRUE(waitUntil([&] { return page->title() == QStringLiteral("Notice list"); }, 60s));
    EXPECT_EQ(page->titleLabel()->text(), QStringLiteral("Notice list"));
    EXPECT_TRUE(browser->opened.empty()) << "not handed to the system browser";
    QTest::mouseClick(page->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(app_->waitForRoute("/wallet_main"));
  }
}

}  // namespace
}  // namespace zw::web
