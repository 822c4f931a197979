// The program's window as a person meets it: the real start-up and the
// route table, on the local test network.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <map>

#include "database/db_config.h"
#include "frame/defines/display_metric_utils.h"
#include "frame/defines/license_registry.h"
#include "frame/defines/translations.h"
#include "home/wallet_coin_order_edit.h"
#include "home/wallet_main.h"
#include "network/config/configuration.h"
#include "screens/debug/touch_speed_test.h"
#include "screens/intro/intro.h"
#include "screens/join/join.h"
#include "screens/settings/settings_screen.h"
#include "screens/splash/splash.h"
#include "shell/routes.h"
#include "support/app_test_support.h"
#include "support/start_stand_in.h"
#include "support/wallet_app.h"
#include "testnet/demo/demo_wallets.h"

namespace zw::shell {
namespace {

using apptest::waitUntil;

// Each instantiation is a plain function, so a table can hold one check per screen class. A null
// widget gives false.
template <class Screen>
bool isA(QWidget* widget) {
  return qobject_cast<Screen*>(widget) != nullptr;
}

class AppWindowTest : public ::testing::Test {
 protected:
  // A new WalletApp for each test, not yet started, so that a test can store wallets or
  // preferences before it calls start().
  apptest::WalletApp app_;
};

TEST_F(AppWindowTest, StartsOnTheFirstRouteInAWindowOfAtLeast400By600) {
  // Stored ahead of the start, so the count of keystores below shows that the program opened the
  // same databases.
  app_.storeDemoWallets();
  app_.start();
  EXPECT_EQ(app_.window().windowTitle(), "Kesto");
  EXPECT_EQ(app_.window().minimumSize(), QSize(400, 600));
  EXPECT_TRUE(app_.window().isVisible());
  EXPECT_EQ(app_.navigator().routeNames(), QStringList({"/"}));
  EXPECT_NE(qobject_cast<apptest::StartStandIn*>(app_.navigator().currentWidget()), nullptr)
      << "the tests' stand-in for the splash screen";
  EXPECT_EQ(frame::appGlobalKey(), &app_.navigator());
  EXPECT_EQ(db::serviceDb()->allKeystoreList().get().size(), testnet::DemoData::wallets().size())
      << "the configuration opened the databases the demo wallets went into";

  const auto licences = frame::LicenseRegistry::entries();
  ASSERT_EQ(licences.size(), 1u) << "the font's licence is registered";
  EXPECT_EQ(licences[0].package, frame::kFontPackage);
  EXPECT_TRUE(licences[0].text().contains("SIL")) << "its text is read when collected";
}

TEST_F(AppWindowTest, APersonGoesToAnotherScreenAndBack) {
  app_.start();
  auto* go = app_.navigator().currentWidget()->findChild<QPushButton*>("goTo/settings");
  ASSERT_NE(go, nullptr);
  // The button exists on the first route too, only hidden, so the check is on its visibility and
  // not on its presence.
  EXPECT_FALSE(
      app_.navigator().currentWidget()->findChild<QPushButton*>("standInBack")->isVisible())
      << "the first route has nowhere to go back to";
  QTest::mouseClick(go, Qt::LeftButton);
  ASSERT_TRUE(app_.waitForRoute("/settings"));
  auto* back = app_.navigator().currentWidget()->findChild<QToolButton*>("settingsClose");
  ASSERT_TRUE(back && back->isVisible());
  QTest::mouseClick(back, Qt::LeftButton);
  ASSERT_TRUE(app_.waitForRoute("/"));
  EXPECT_EQ(app_.navigator().routeNames(), QStringList({"/"}));
  // A name the table lacks throws instead of showing some fallback screen.
  EXPECT_THROW(app_.navigator().push("/no_such_screen"), frame::UnknownRouteError);
}

// Every name of the table stands for a screen of its own: no route shows
// something in its place.
TEST_F(AppWindowTest, EveryRouteBuildsItsOwnScreen) {
  app_.storeDemoWallets();
  app_.start();
  // Names each route's class. The two "/easteregg" routes share one class, so this table cannot
  // tell them apart.
  const std::map<QString, bool (*)(QWidget*)> expected = {
      {"/", isA<screens::Splash>},
      {"/coin_list_edit", isA<home::WalletCoinOrderEdit>},
      {"/easteregg", isA<screens::TouchSpeedTest>},
      {"/easteregg/tps", isA<screens::TouchSpeedTest>},
      {"/intro", isA<screens::Intro>},
      {"/join", isA<screens::Join>},
      {"/settings", isA<settings::SettingsScreen>},
      {"/wallet_main", isA<home::WalletMain>},
  };
  const frame::RouteTable routes = shellRoutes();
  // Equal sizes, together with the lookup of every name below, mean that a route added on one side
  // alone fails the test. A new route therefore needs its line in expected.
  ASSERT_EQ(routes.size(), expected.size());
  for (const auto& [name, build] : routes) {
    SCOPED_TRACE(name.toStdString());
    ASSERT_TRUE(expected.count(name));
    // The screen is built without a parent, so the unique_ptr owns it and destroys it before the
    // next one is built.
    std::unique_ptr<QWidget> screen(build());
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(expected.at(name)(screen.get())) << screen->metaObject()->className();
  }
}

TEST_F(AppWindowTest, TheStoredAlwaysOnTopStateComesBackAtStart) {
  // The preference has to be stored before start() for the window to come up with it, so the test
  // opens the configuration itself first.
  config::initConfig();
  config::getSharedPreferences()->setBool(frame::DisplayMetricUtils::kPrefAlwaysOnTop, true);
  app_.start();
  EXPECT_TRUE(app_.window().isAlwaysOnTop());
  EXPECT_TRUE(app_.window().isVisible());
  app_.window().setAlwaysOnTop(false);
  // These are the widget's own flags; they must follow the switch too, not only those of the
  // native window that the next test reads.
  EXPECT_FALSE(app_.window().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

// A shown window turns the switch in place. Through the widget's flags Qt
// hid it and made its native window anew, twice for every link brought to
// the front (which turns the switch on and back): the desktop lost track of
// the window's keyboard, and no mark or caret showed any more.
TEST_F(AppWindowTest, TheAlwaysOnTopSwitchKeepsTheShownWindowAndItsKeyboard) {
  app_.start();
  frame::AppWindow& window = app_.window();
  // The native window is recorded only once it is really on the screen, since the test is about
  // switching a window that is already shown.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // The QWindow and its id are both kept: a window made anew would differ in at least one of them,
  // even if it looked the same.
  QWindow* const native = window.windowHandle();
  const WId id = window.winId();
  // May be null when no widget has the focus; the comparison below then says only that the switch
  // gave it to none.
  QWidget* const focused = QApplication::focusWidget();
  // On and then off, the same pair of switches that bringing a link to the front makes, with every
  // check repeated after each.
  for (const bool onTop : {true, false}) {
    SCOPED_TRACE(onTop);
    window.setAlwaysOnTop(onTop);
    EXPECT_EQ(window.isAlwaysOnTop(), onTop);
    // Read from the QWindow, because isAlwaysOnTop() alone would not show that the flag got as far
    // as the native window.
    EXPECT_EQ(window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint), onTop)
        << "told to the window system";
    EXPECT_EQ(window.windowHandle(), native);
    EXPECT_EQ(window.winId(), id);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), focused);
  }
}

}  // namespace
}  // namespace zw::shell
