// The splash's steps and decisions against the local test network, in the
// real window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <functional>

#include "database/db_config.h"
#include "frame/defines/translations.h"
#include "frame/defines/web_page_launch.h"
#include "frame/widget/feedback.h"
#include "frame/widget/pinned_notice.h"
#include "frame/widget/ports.h"
#include "frame/widget/screen_lock_widget.h"
#include "frame/widget/theme.h"
#include "keystore/screen_lock_pin.h"
#include "network/config/configuration.h"
#include "network/initialize/init_request.h"
#include "network/updater/coin_list_updater.h"
#include "screens/notification/deep_link_hook.h"
#include "screens/notification/notice_dialog.h"
#include "screens/notification/notice_text.h"
#include "screens/notification/notification_popup_widget.h"
#include "screens/onboarding_test_support.h"
#include "screens/splash/splash.h"
#include "screens/splash/splash_controller.h"
#include "services/app_updaters.h"
#include "support/contrast.h"
#include "support/focus_mark.h"
#include "support/keyboard.h"
#include "support/page_dots.h"
#include "testnet/demo/demo_wallets.h"
#include "testnet/gateway.h"

namespace zw::screens {
namespace {

using namespace std::chrono_literals;
using apptest::waitUntil;
using test::click;

// The steps alone, on a started application whose first route stays put.
class SplashStepsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_.start(QStringLiteral("/coin_list_edit"));
    test::setNotices(app_, {test::localNotice(app_.network(), "Maintenance", "WEB",
                                              "https://wallet.example/notice/7")});
    app_.network().network().clearRequests();
  }
  size_t requests(const std::string& path) {
    return app_.network().network().requestsTo(path).size();
  }
  std::string nodesPath() const { return testnet::Gateway::kNodesPath; }
  apptest::WalletApp app_;
};

TEST_F(SplashStepsTest, TheStepsFetchNodesCoinsAndNoticesInTurn) {
  SplashController steps;
  apptest::await(steps.run());
  EXPECT_FALSE(steps.failedStep().has_value()) << steps.errorKey().toStdString();
  ASSERT_TRUE(steps.nodeList().has_value());
  EXPECT_EQ(steps.nodeList()->size(), 1u);
  ASSERT_TRUE(steps.coinServiceInfoList().has_value());
  EXPECT_FALSE(steps.coinServiceInfoList()->empty()) << "the demo coins";
  ASSERT_TRUE(steps.popupList().has_value());
  ASSERT_EQ(steps.popupList()->size(), 1u);
  EXPECT_EQ(steps.popupList()->front().title(), "Maintenance");
  EXPECT_TRUE(steps.initialized());

  const auto init = app_.network().network().requestsTo(app_.network().appService().initPath());
  ASSERT_EQ(init.size(), 1u);
  const nlohmann::json body = init[0].json();
  EXPECT_EQ(body.size(), 13u);
  EXPECT_EQ(body["v_push_token"], "") << "no push token on a desktop";
  EXPECT_EQ(body["v_zorid"], "");
  EXPECT_EQ(init[0].header("Content-Type").value_or(""), "application/json");
}

TEST_F(SplashStepsTest, AFailedStepStopsTheRestShowsWhyAndRetriesFromThere) {
  struct Row {
    const char* name;
    std::string path;
    SplashStep failed;
    size_t nodeRequestsAfterRetry;  // the retry asks again only from the failed step
  };
  const Row table[] = {
      {"node list", nodesPath(), SplashStep::PullNodes, 2},
      {"coin list", app_.network().appService().coinListPath(), SplashStep::UpdateCoins, 1},
      {"notices", app_.network().appService().initPath(), SplashStep::UpdateNotifications, 1},
  };
  for (const Row& row : table) {
    app_.network().network().clearRequests();
    app_.network().network().injectFault(row.path, testnet::Fault::rawBody("not json"));
    SplashController steps;
    apptest::await(steps.run());
    ASSERT_EQ(steps.failedStep(), row.failed) << row.name;
    EXPECT_FALSE(steps.errorKey().isEmpty()) << row.name;
    EXPECT_FALSE(steps.running());
    EXPECT_EQ(steps.initialized(), row.failed == SplashStep::UpdateNotifications) << row.name;
    // No later step ran: none left its result. (The started window reloads
    // the coin list on its own, so the requests on the wire do not tell.)
    EXPECT_EQ(steps.coinServiceInfoList().has_value(),
              row.failed == SplashStep::UpdateNotifications)
        << row.name;
    EXPECT_FALSE(steps.popupList().has_value()) << row.name;

    app_.network().network().clearFaults();
    apptest::await(steps.retry());
    EXPECT_FALSE(steps.failedStep().has_value()) << row.name;
    EXPECT_TRUE(steps.initialized()) << row.name;
    ASSERT_TRUE(steps.popupList().has_value()) << row.name;
    EXPECT_EQ(requests(nodesPath()), row.nodeRequestsAfterRetry) << row.name;
  }
}

// The splash may go while a step waits on its server: the answer that
// comes after it changes nothing and touches no freed controller (the
// address sanitizer build tells a write into one).
TEST_F(SplashStepsTest, AStepWhoseSplashWentLeavesNothing) {
  // The started window asks for the coin list on its own too, at moments of
  // its own: a request on the wire does not tell that the splash reached
  // its step, the step before it having its result does.
  using Reached = std::function<bool(const SplashController&)>;
  const struct {
    const char* name;
    std::string path;
    Reached reached;
  } steps[] = {
      {"node list", nodesPath(), [](const SplashController&) { return true; }},
      {"coin list", app_.network().appService().coinListPath(),
       [](const SplashController& s) { return s.nodeList().has_value(); }},
      {"notices", app_.network().appService().initPath(),
       [](const SplashController& s) { return s.coinServiceInfoList().has_value(); }},
  };
  const std::string coinsPath = app_.network().appService().coinListPath();
  for (const auto& [name, path, reached] : steps) {
    SCOPED_TRACE(name);
    // Cleared once the fault is in place: a request to the path seen from
    // here on is held.
    app_.network().network().injectFault(path, testnet::Fault::stall());
    app_.network().network().clearRequests();
    // The splash's coin-list step joins a coin-list update of the window
    // under way, and one whose request was answered before the fault never
    // holds it: the splash starts once none runs, or once the one that runs
    // is held.
    ASSERT_TRUE(waitUntil([&] {
      return !services::AppUpdaters::coinLists()->updatingCoinList() ||
             (path == coinsPath && requests(path) >= 1);
    }));
    QPointer<SplashController> splash = new SplashController;
    auto done = std::make_shared<apptest::detail::Finished<void>>();
    auto watch = apptest::detail::finish(splash->run(), done);
    ASSERT_TRUE(waitUntil([&] { return reached(*splash) && requests(path) >= 1; }));
    apptest::spin(50ms);  // the splash's own request on its way
    EXPECT_TRUE(splash->running()) << "the step waits on its server";
    delete splash;
    app_.network().network().clearFaults();
    app_.network().network().releaseStalls();
    EXPECT_TRUE(waitUntil([&] { return done->done; })) << "the run ended quietly";
    apptest::spin(100ms);
  }
}

TEST_F(SplashStepsTest, ANoticeReplyOtherThan200MeansNoNotices) {
  app_.network().network().injectFault(app_.network().appService().initPath(),
                                       testnet::Fault::httpStatus(503));
  SplashController steps;
  apptest::await(steps.run());
  EXPECT_FALSE(steps.failedStep().has_value());
  ASSERT_TRUE(steps.popupList().has_value());
  EXPECT_TRUE(steps.popupList()->empty());
}

// The splash as the first route of the real window.
class SplashRouteTest : public ::testing::Test {
 protected:
  SplashRouteTest() : app_(apptest::WalletAppOptions::withSplash()) {}
  NotificationPopupWidget* popup() {
    auto* dialog = qobject_cast<NoticeDialog*>(app_.navigator().currentWidget());
    return dialog ? qobject_cast<NotificationPopupWidget*>(dialog->content()) : nullptr;
  }
  // A key pressed as a person would over the screen beneath: that screen
  // loads behind a masked progress, which takes every key, and may start it
  // again while a pop-up is up, so the key comes once the veil is gone.
  static void pressUnveiled(QWidget* at, Qt::Key key) {
    ASSERT_NO_FATAL_FAILURE(apptest::waitUnveiled());
    QTest::keyClick(at, key);
  }
  apptest::WalletApp app_;
};

TEST_F(SplashRouteTest, NoWalletLeadsToTheIntroductionAfterTheNoticesUnlessHiddenToday) {
  test::setNotices(app_, {test::localNotice(app_.network(), "First", "WEB", "https://a.example/1"),
                          test::localNotice(app_.network(), "Second", "IN", "zorvane://x")});
  app_.start();
  ASSERT_TRUE(waitUntil([&] { return popup() != nullptr; })) << "the notices show";
  EXPECT_EQ(popup()->pages()->count(), 2);
  ASSERT_NE(popup()->doNotShowTodayButton(), nullptr);
  EXPECT_EQ(app_.navigator().routeNames().first(), "/") << "the launch waits for the notices";
  frame::Feedback::instance().dismiss();
  click(popup()->doNotShowTodayButton());
  ASSERT_TRUE(app_.waitForRoute("/intro"));
  EXPECT_EQ(app_.navigator().routeNames(), QStringList({"/intro"}));
  EXPECT_EQ(config::getSharedPreferences()->getString(kPrefDoNotShowMeToday),
            todayStamp().toStdString());
  // The day was kept: nothing says otherwise.
  const auto& shown = frame::Feedback::instance().current();
  EXPECT_FALSE(shown && shown->kind == frame::Feedback::Kind::Error) << shown->text.toStdString();

  // Back at "/" the same day: the notices stay hidden.
  app_.navigator().reset("/");
  ASSERT_TRUE(app_.waitForRoute("/intro"));
  EXPECT_EQ(popup(), nullptr);
}

// "Do not show me today" whose day cannot be written (the preferences
// file's place taken by a folder) used to close the notices as if it had
// been kept: the person now reads that it was not saved, and the launch
// goes on.
TEST_F(SplashRouteTest, HidingTheNoticesForTodayThatCannotBeSavedSaysSo) {
  namespace fs = std::filesystem;
  test::setNotices(app_,
                   {test::localNotice(app_.network(), "First", "WEB", "https://a.example/1")});
  app_.start();
  ASSERT_TRUE(waitUntil([&] { return popup() != nullptr; })) << "the notices show";
  ASSERT_NE(popup()->doNotShowTodayButton(), nullptr);
  const fs::path file = config::getSharedPreferences()->file();
  const fs::path kept = file.string() + ".kept";
  const bool existed = fs::exists(file);
  if (existed) fs::rename(file, kept);
  fs::create_directories(file / "taken");
  click(popup()->doNotShowTodayButton());
  const auto& shown = frame::Feedback::instance().current();
  ASSERT_TRUE(waitUntil([&] { return shown && shown->kind == frame::Feedback::Kind::Error; }))
      << "the day that was not saved says nothing";
  EXPECT_EQ(shown->text, frame::tr_("preference_store_failed"));
  ASSERT_TRUE(app_.waitForRoute("/intro"));
  EXPECT_FALSE(config::getSharedPreferences()->getString(kPrefDoNotShowMeToday));
  fs::remove_all(file);
  if (existed) fs::rename(kept, file);
}

TEST_F(SplashRouteTest, StoredWalletsLeadToTheHomeScreen) {
  app_.storeDemoWallets();
  config::getSharedPreferences()->setString(kPrefDoNotShowMeToday, todayStamp().toStdString());
  app_.start();
  ASSERT_TRUE(app_.waitForRoute("/wallet_main"));
  EXPECT_EQ(app_.navigator().routeNames(), QStringList({"/wallet_main"}));
}

// With a PIN set, the home opens only under a lock that has faded in: no
// frame of it, with its balances and addresses, shows before the PIN.
TEST_F(SplashRouteTest, WithAPinTheHomeNeverShowsUncovered) {
  app_.storeDemoWallets();
  config::getSharedPreferences()->setString(kPrefDoNotShowMeToday, todayStamp().toStdString());
  config::getSharedPreferences()->setString(keystore::ScreenLockPin::kPrefScreenLock,
                                            keystore::ScreenLockPin::hash("135790"));
  app_.start();
  frame::ScreenLockWidget& lock = app_.window().screenLock();
  auto* fade = static_cast<QGraphicsOpacityEffect*>(
      lock.findChild<QWidget*>("screenLockLayer")->graphicsEffect());
  bool homeUncovered = false;
  ASSERT_TRUE(waitUntil([&] {
    if (app_.navigator().currentName() != "/wallet_main") return false;
    if (!lock.isLockShown() || fade->opacity() < 1.0) homeUncovered = true;
    return lock.pinPad() != nullptr && fade->opacity() == 1.0;
  })) << "the home opens under the PIN pad";
  EXPECT_FALSE(homeUncovered) << "the home showed before the lock covered it";
}

TEST_F(SplashRouteTest, AFailedStepShowsItsErrorAndTryAgainGoesOn) {
  app_.network().network().injectFault(testnet::Gateway::kNodesPath,
                                       testnet::Fault::httpStatus(500));
  app_.start();
  auto* splash = test::top<Splash>(app_);
  ASSERT_NE(splash, nullptr);
  ASSERT_TRUE(waitUntil([&] { return splash->retryButton()->isVisible(); }));
  EXPECT_FALSE(splash->errorLabel()->text().isEmpty());
  EXPECT_EQ(splash->statusLabel()->text(), frame::tr_("initializing"));
  EXPECT_EQ(app_.navigator().currentName(), "/") << "no launch without the node list";
  app_.network().network().clearFaults();
  test::setNotices(app_, nlohmann::json::array());
  click(splash->retryButton());
  ASSERT_TRUE(app_.waitForRoute("/intro"));
}

// A database the start could not open, mended while the splash shows why:
// "Try again" opens it, where the database object kept the first failure
// until the program was started again.
TEST_F(SplashRouteTest, ADatabaseMendedAfterItFailedOpensOnTryAgain) {
  const std::filesystem::path file = app_.appDir() / "Network.MAIN_NET_sdb.db";
  std::filesystem::create_directories(file);  // a folder where the file belongs
  app_.start();
  auto* splash = test::top<Splash>(app_);
  ASSERT_NE(splash, nullptr);
  ASSERT_TRUE(waitUntil([&] { return splash->retryButton()->isVisible(); }));
  EXPECT_EQ(splash->errorLabel()->text(), frame::tr_("error_database"));
  std::filesystem::remove(file);
  test::setNotices(app_, nlohmann::json::array());
  click(splash->retryButton());
  ASSERT_TRUE(app_.waitForRoute("/intro"));
  EXPECT_TRUE(std::filesystem::is_regular_file(file));
}

// A fake browser: remembers what it was asked to open.
class RecordingOpener : public frame::UrlOpener {
 public:
  bool open(const QUrl& url) override {
    opened.push_back(url.toString());
    return true;
  }
  std::vector<QString> opened;
};

TEST_F(SplashRouteTest, ATappedNoticeFollowsItsLinkByType) {
  app_.start(QStringLiteral("/coin_list_edit"));
  auto opener = std::make_shared<RecordingOpener>();
  frame::provide<frame::UrlOpener>(app_.window(), opener);
  std::vector<QString> dispatched;
  bool failDispatch = false;
  auto hook = std::make_shared<DeepLinkHook>();
  hook->dispatch = [&](QString link) -> QCoro::Task<bool> {
    dispatched.push_back(link);
    if (failDispatch) throw std::runtime_error("Exception: no such wallet");
    co_return true;
  };
  frame::provide<DeepLinkHook>(app_.window(), hook);
  std::vector<net::Popup> notices;
  for (const auto& json :
       {test::localNotice(app_.network(), "web", "WEB", "https://wallet.example/n"),
        test::localNotice(app_.network(), "in", "IN", "zorvane://transaction?wid=1"),
        test::localNotice(app_.network(), "doc", "in", "ignored")}) {
    notices.push_back(net::Popup::fromJson(json));
  }
  auto* widget = new NotificationPopupWidget(notices, false);
  NoticeDialog::open(widget, 16, &app_.navigator());
  ASSERT_TRUE(waitUntil([&] { return popup() == widget; }));
  EXPECT_EQ(widget->doNotShowTodayButton(), nullptr) << "the bar holds only close";

  apptest::await(widget->followLink(0));
  EXPECT_EQ(opener->opened, std::vector<QString>({"https://wallet.example/n"}));
  apptest::await(widget->followLink(1));
  EXPECT_EQ(dispatched, std::vector<QString>({"zorvane://transaction?wid=1"}));
  // A failed link reads as the wallet's own sentence in each language; the
  // failure's message (which may carry the link) never shows.
  failDispatch = true;
  std::vector<QString> shownPerLocale;
  for (auto locale : {frame::Translations::kEnglish, frame::Translations::kKorean}) {
    SCOPED_TRACE(locale);
    frame::Translations::setLocale(locale);
    frame::Feedback::instance().dismiss();
    apptest::await(widget->followLink(1));
    ASSERT_TRUE(frame::Feedback::instance().current().has_value());
    EXPECT_EQ(frame::Feedback::instance().current()->kind, frame::Feedback::Kind::Error);
    const QString shown = frame::Feedback::instance().current()->text;
    EXPECT_EQ(shown, frame::tr_("unknown_error"));
    EXPECT_FALSE(shown.contains(QStringLiteral("no such wallet")));
    EXPECT_FALSE(shown.contains(QStringLiteral("Exception")));
    shownPerLocale.push_back(shown);
  }
  frame::Translations::setLocale(frame::Translations::kEnglish);
  ASSERT_EQ(shownPerLocale.size(), 2u);
  EXPECT_NE(shownPerLocale[0], shownPerLocale[1]) << "the Korean notice is Korean";
  EXPECT_EQ(popup(), widget) << "the pop-up stays open";

  // A link type that is neither: the notice as a document, over the pop-up.
  auto document = widget->followLink(2);
  NoticeHtmlViewer* viewer = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    auto* dialog = qobject_cast<NoticeDialog*>(app_.navigator().currentWidget());
    viewer = dialog ? qobject_cast<NoticeHtmlViewer*>(dialog->content()) : nullptr;
    return viewer != nullptr;
  }));
  EXPECT_TRUE(viewer->documentText().contains("<p>Hello<br>there</p>"));
  click(viewer->closeButton());
  apptest::await(std::move(document));
  EXPECT_EQ(popup(), widget);
  EXPECT_EQ(qobject_cast<QLabel*>(widget->pages()->findChild<QLabel*>("noticeContents"))->text(),
            "Hellothere");
  click(widget->closeButton());
  ASSERT_TRUE(waitUntil([&] { return popup() == nullptr; }));
  EXPECT_FALSE(config::getSharedPreferences()->getString(kPrefDoNotShowMeToday).has_value())
      << "close stores nothing";
}

// The pop-up in each look: its button bar on the look's own window (it
// stayed white in the dark look), its close mark readable on the picture
// (dark on the purple ground, 1.7 to 1), and its dots marking the notice
// shown as the arrows turn the pages (they marked the other pages).
TEST_F(SplashRouteTest, TheNoticesSitInTheLookWithAReadableCloseAndDotsOnTheNoticeShown) {
  app_.start(QStringLiteral("/coin_list_edit"));
  std::vector<net::Popup> notices;
  for (const char* title : {"First", "Second", "Third"}) {
    notices.push_back(net::Popup::fromJson(
        test::localNotice(app_.network(), title, "WEB", "https://wallet.example/n")));
  }
  const frame::Brightness before = frame::SystemColorScheme::instance().brightness();
  for (const frame::Brightness look : {frame::Brightness::Light, frame::Brightness::Dark}) {
    SCOPED_TRACE(look == frame::Brightness::Light ? "light" : "dark");
    frame::Theme::apply(look);
    auto* widget = new NotificationPopupWidget(notices, true);
    auto closed = NoticeDialog::open(widget, 16, &app_.navigator());
    ASSERT_TRUE(waitUntil([&] { return popup() == widget && widget->isVisible(); }));
    apptest::spin(50ms);
    const QImage panel = widget->grab().toImage();
    const QRgb window = frame::Theme::colors(look).window;
    // Beside the buttons, and between them.
    EXPECT_EQ(panel.pixel(2, panel.height() - 2), window);
    const QPoint between = widget->closeButton()->geometry().topLeft() +
                           widget->closeButton()->parentWidget()->pos() + QPoint(-8, 18);
    EXPECT_EQ(panel.pixel(between), window);
    // The ground the mark is drawn on, inside its corner and clear of it.
    const QRect mark = widget->closeIcon()->geometry();
    const QRgb ground = panel.pixel(mark.left() + 5, mark.center().y());
    EXPECT_GE(apptest::strongestContrast(panel, mark, ground), 4.5) << "the close mark";
    for (int page = 0; page < 3; ++page) {
      if (page > 0) QTest::mouseClick(widget->pages()->forwardButton(), Qt::LeftButton);
      ASSERT_TRUE(waitUntil([&] { return widget->pages()->position() == page; }));
      EXPECT_EQ(apptest::markedDot(widget->pages()->grab().toImage(), widget->pages()->dotRects()),
                page);
    }
    click(widget->closeButton());
    apptest::await(std::move(closed));
  }
  frame::Theme::apply(before);
}

// After a new wallet the splash shows the notices while the card saying
// where the backup went is still pinned above every route: the notices
// open below the card, their title and close mark in sight, and take the
// middle of the window again once the card is put away. The card in sight
// keeps the keyboard, so Enter puts it away, and the next Enter closes the
// notices.
TEST_F(SplashRouteTest, TheNoticesOpenBelowAPinnedNoticesCard) {
  app_.start(QStringLiteral("/coin_list_edit"));
  // The window's least size, where the notices fill most of its height.
  app_.window().resize(400, 600);
  ASSERT_TRUE(waitUntil([&] { return app_.window().size() == QSize(400, 600); }));
  frame::PinnedNoticeLayer* card = app_.window().screenLock().noticeLayer();
  // The card a new wallet leaves.
  frame::PinnedNotice::instance().show(
      frame::tr_("join_backup_written", {{"file", "backup_20261215_140712.json"}}),
      "/home/person/Documents/Kesto Exports/backup_20261215_140712.json");
  ASSERT_TRUE(waitUntil([&] { return card->isVisible(); }));
  auto* widget = new NotificationPopupWidget(
      {net::Popup::fromJson(
          test::localNotice(app_.network(), "Maintenance", "WEB", "https://wallet.example/n"))},
      true);
  auto closed = NoticeDialog::open(widget, 16, &app_.navigator());
  ASSERT_TRUE(waitUntil([&] { return popup() == widget && widget->isVisible(); }));
  const auto shown = [&] {
    return QRect(widget->mapTo(card->parentWidget(), QPoint(0, 0)), widget->size());
  };
  EXPECT_FALSE(shown().intersects(card->geometry()))
      << "the card hid the notice's top: " << shown().top() << " over "
      << card->geometry().bottom();
  EXPECT_FALSE(QRect(widget->closeIcon()->mapTo(card->parentWidget(), QPoint(0, 0)),
                     widget->closeIcon()->size())
                   .intersects(card->geometry()));

  ASSERT_EQ(QApplication::focusWidget(), card->okButton()) << "the notices took the keyboard";
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  ASSERT_FALSE(card->isVisible());
  auto* dialog = qobject_cast<NoticeDialog*>(app_.navigator().currentWidget());
  ASSERT_NE(dialog, nullptr) << "the Enter meant for the card closed the notices";
  const QRect backdrop(dialog->mapTo(card->parentWidget(), QPoint(0, 0)), dialog->size());
  EXPECT_LE(std::abs(shown().center().y() - backdrop.center().y()), 1) << "back in the middle";
  ASSERT_TRUE(widget->isAncestorOf(QApplication::focusWidget()));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  apptest::await(std::move(closed));
  EXPECT_EQ(popup(), nullptr);
}

// Tab stops on the pages (their arrow keys) and on the close mark, both
// over the notice's picture: each is marked so as to be seen on it in both
// looks (the look's focus colour drew the marks purple on the purple
// picture, and Tab seemed to stop on nothing).
TEST_F(SplashRouteTest, TheKeyboardsMarkOnTheNoticesPictureStandsOut) {
  app_.start(QStringLiteral("/coin_list_edit"));
  const std::vector<net::Popup> notices = {
      net::Popup::fromJson(test::localNotice(app_.network(), "First", "WEB", "https://a.example/")),
      net::Popup::fromJson(test::localNotice(app_.network(), "Second", "WEB", "https://b.example/"))};
  // The pixels of `area` that changed to a colour of contrast 3 or more
  // against what was there without the mark.
  const auto marked = [](const QImage& before, const QImage& after, const QRect& area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
      for (int x = area.left(); x <= area.right(); ++x) {
        if (apptest::contrastRatio(before.pixel(x, y), after.pixel(x, y)) >= 3.0) ++count;
      }
    }
    return count;
  };
  const frame::Brightness before = frame::SystemColorScheme::instance().brightness();
  for (const frame::Brightness look : {frame::Brightness::Light, frame::Brightness::Dark}) {
    SCOPED_TRACE(look == frame::Brightness::Light ? "light" : "dark");
    frame::Theme::apply(look);
    auto* widget = new NotificationPopupWidget(notices, true);
    auto closed = NoticeDialog::open(widget, 16, &app_.navigator());
    ASSERT_TRUE(waitUntil([&] { return popup() == widget && widget->isVisible(); }));
    auto* dialog = qobject_cast<NoticeDialog*>(app_.navigator().currentWidget());
    ASSERT_NE(dialog, nullptr);
    app_.window().activateWindow();
    widget->closeButton()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return widget->closeButton()->hasFocus(); }));
    apptest::spin(50ms);
    const QImage unmarked = widget->grab().toImage();
    const QRectF dots = widget->pages()->dotRects().front().united(widget->pages()->dotRects().back());
    struct Stop {
      const char* name;
      QWidget* control;
      QRect area;  // in the pop-up
    };
    const std::vector<Stop> stops = {
        {"the pages", widget->pages(),
         dots.toAlignedRect().adjusted(-30, -20, 30, 20).translated(widget->pages()->pos())},
        {"the close mark", widget->closeIcon(),
         widget->closeIcon()->geometry().adjusted(-2, -2, 2, 2)},
    };
    for (const Stop& stop : stops) {
      SCOPED_TRACE(stop.name);
      for (int press = 0; press < 10 && QApplication::focusWidget() != stop.control; ++press)
        pressUnveiled(QApplication::focusWidget(), Qt::Key_Tab);
      ASSERT_EQ(QApplication::focusWidget(), stop.control) << "Tab stops on it";
      apptest::spin(50ms);
      EXPECT_GT(marked(unmarked, widget->grab().toImage(), stop.area), 40);
    }
    click(widget->closeButton());
    apptest::await(std::move(closed));
  }
  frame::Theme::apply(before);
}

// Enter in the pop-up, as in a sheet: the button the keyboard's focus is
// on acts, and with the focus on none of them Close does (Enter did
// nothing at all).
TEST_F(SplashRouteTest, EnterInTheNoticesPressesTheMarkedButtonOrElseClose) {
  app_.start(QStringLiteral("/coin_list_edit"));
  const std::vector<net::Popup> notices = {net::Popup::fromJson(
      test::localNotice(app_.network(), "First", "WEB", "https://wallet.example/n"))};
  struct Case {
    const char* name;
    bool tabToHideToday;
    Qt::Key key;
    bool hiddenForToday;
  };
  const std::vector<Case> cases = {
      {"Close marked as it opens, Return", false, Qt::Key_Return, false},
      {"Close marked as it opens, the keypad's Enter", false, Qt::Key_Enter, false},
      {"hide-for-today marked, Return", true, Qt::Key_Return, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    config::getSharedPreferences()->remove(kPrefDoNotShowMeToday);
    auto* widget = new NotificationPopupWidget(notices, true);
    auto closed = NoticeDialog::open(widget, 16, &app_.navigator());
    ASSERT_TRUE(waitUntil([&] { return popup() == widget && widget->isVisible(); }));
    auto* dialog = qobject_cast<NoticeDialog*>(app_.navigator().currentWidget());
    ASSERT_NE(dialog, nullptr);
    app_.window().activateWindow();
    QWidget* hideToday = widget->doNotShowTodayButton();
    if (c.tabToHideToday) {
      for (int press = 0; press < 20 && QApplication::focusWidget() != hideToday; ++press) {
        QWidget* at = QApplication::focusWidget();
        pressUnveiled(at ? at : dialog, Qt::Key_Tab);
      }
      ASSERT_TRUE(hideToday->hasFocus());
    }
    QWidget* at = QApplication::focusWidget();
    pressUnveiled(at && dialog->isAncestorOf(at) ? at : dialog, c.key);
    ASSERT_TRUE(waitUntil([&] { return popup() == nullptr; })) << "Enter closes the pop-up";
    apptest::await(std::move(closed));
    EXPECT_EQ(config::getSharedPreferences()->getString(kPrefDoNotShowMeToday).has_value(),
              c.hiddenForToday);
  }
}

// The pop-up opens with the keyboard on Close, the button Enter presses,
// and its ring shows it in both looks (the pop-up itself held the keyboard,
// and nothing was marked).
TEST_F(SplashRouteTest, TheNoticesOpenWithTheKeyboardOnCloseMarked) {
  app_.start(QStringLiteral("/coin_list_edit"));
  const std::vector<net::Popup> notices = {net::Popup::fromJson(
      test::localNotice(app_.network(), "First", "WEB", "https://wallet.example/n"))};
  const frame::Brightness before = frame::SystemColorScheme::instance().brightness();
  for (const frame::Brightness look : {frame::Brightness::Light, frame::Brightness::Dark}) {
    SCOPED_TRACE(look == frame::Brightness::Light ? "light" : "dark");
    frame::Theme::apply(look);
    app_.window().activateWindow();
    auto* widget = new NotificationPopupWidget(notices, true);
    auto closed = NoticeDialog::open(widget, 16, &app_.navigator());
    ASSERT_TRUE(waitUntil([&] { return popup() == widget && widget->isVisible(); }));
    QPushButton* close = widget->closeButton();
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == close; }));
    apptest::spin(50ms);
    const QRect area(close->mapTo(widget, QPoint(0, 0)), close->size());
    const QImage marked = widget->grab(area).toImage();
    close->clearFocus();
    apptest::spin(50ms);
    EXPECT_GE(apptest::markPixels(widget->grab(area).toImage(), marked),
              area.width() + area.height());
    close->setFocus(Qt::OtherFocusReason);
    pressUnveiled(close, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return popup() == nullptr; })) << "Enter closes the pop-up";
    apptest::await(std::move(closed));
  }
  frame::Theme::apply(before);
}

}  // namespace
}  // namespace zw::screens
