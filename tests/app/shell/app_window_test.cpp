// The program's window as a person meets it: the real start-up, the route
// table and the placeholders, on the local test network.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QToolButton>
#include <map>

#include "database/db_config.h"
#include "defines/display_metric_utils.h"
#include "defines/license_registry.h"
#include "defines/translations.h"
#include "network/config/configuration.h"
#include "shell/placeholder_screen.h"
#include "shell/routes.h"
#include "support/app_test_support.h"
#include "support/wallet_app.h"
#include "testnet/demo/demo_wallets.h"

namespace zw::shell {
namespace {

using apptest::waitUntil;

QString titleOf(QWidget* screen) {
  auto* title = screen ? screen->findChild<QLabel*>("placeholderTitle") : nullptr;
  return title ? title->text() : QString();
}

TEST(ShellRoutesTest, EveryRouteBuildsAndEachPlaceholderSaysWhichScreenInBothLanguages) {
  const frame::RouteTable routes = shellRoutes();
  const QStringList expected = {"/",      "/coin_list_edit", "/easteregg", "/easteregg/tps",
                                "/intro", "/join",           "/settings",  "/wallet_main"};
  QStringList names;
  for (const auto& [name, build] : routes) names << name;
  EXPECT_EQ(names, expected);

  // Routes whose screen is built need a configured application: the
  // end-to-end tests of each screen build them.
  const QSet<QString> built = {"/settings"};
  const auto folder = apptest::sourceDir() / "resources/languages";
  for (const char* locale : {"en_US", "ko_KR"}) {
    frame::Translations::initialize(folder, locale);
    // Routes whose screen is built show it; the others say which screen
    // will stand there.
    std::map<QString, QString> titles;
    for (const auto& [name, build] : routes) {
      if (built.contains(name)) continue;
      std::unique_ptr<QWidget> screen(build());
      ASSERT_NE(screen, nullptr) << name.toStdString();
      if (!qobject_cast<PlaceholderScreen*>(screen.get())) continue;
      const QString title = titleOf(screen.get());
      EXPECT_FALSE(title.isEmpty()) << name.toStdString();
      EXPECT_FALSE(title.startsWith("shell_")) << locale << ": " << title.toStdString();
      titles[name] = title;
    }
    if (titles.count("/easteregg") && titles.count("/easteregg/tps")) {
      EXPECT_EQ(titles["/easteregg"], titles["/easteregg/tps"])
          << "/easteregg and /easteregg/tps are the same screen";
    }
    QSet<QString> distinct;
    for (const auto& [name, title] : titles) distinct.insert(title);
    const size_t shared = titles.count("/easteregg") && titles.count("/easteregg/tps") ? 1 : 0;
    EXPECT_EQ(static_cast<size_t>(distinct.size()), titles.size() - shared)
        << "one title for each other screen";
  }
  frame::Translations::initialize(folder, "en_US");
}

class AppWindowTest : public ::testing::Test {
 protected:
  apptest::WalletApp app_;
};

TEST_F(AppWindowTest, StartsOnTheFirstRouteInAWindowOfAtLeast400By600) {
  app_.storeDemoWallets();
  app_.start();
  EXPECT_EQ(app_.window().windowTitle(), "Kesto");
  EXPECT_EQ(app_.window().minimumSize(), QSize(400, 600));
  EXPECT_TRUE(app_.window().isVisible());
  EXPECT_EQ(app_.navigator().routeNames(), QStringList({"/"}));
  EXPECT_EQ(titleOf(app_.navigator().currentWidget()), frame::tr_("shell_screen_splash"));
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
  EXPECT_EQ(
      app_.navigator().currentWidget()->findChild<QPushButton*>("placeholderBack")->isVisible(),
      false)
      << "the first route has nowhere to go back to";
  QTest::mouseClick(go, Qt::LeftButton);
  ASSERT_TRUE(app_.waitForRoute("/settings"));
  auto* back = app_.navigator().currentWidget()->findChild<QToolButton*>("settingsClose");
  ASSERT_TRUE(back && back->isVisible());
  QTest::mouseClick(back, Qt::LeftButton);
  ASSERT_TRUE(app_.waitForRoute("/"));
  EXPECT_EQ(app_.navigator().routeNames(), QStringList({"/"}));
  EXPECT_THROW(app_.navigator().push("/no_such_screen"), frame::UnknownRouteError);
}

TEST_F(AppWindowTest, TheStoredAlwaysOnTopStateComesBackAtStart) {
  config::initConfig();
  config::getSharedPreferences()->setBool(frame::DisplayMetricUtils::kPrefAlwaysOnTop, true);
  app_.start();
  EXPECT_TRUE(app_.window().isAlwaysOnTop());
  EXPECT_TRUE(app_.window().isVisible());
  app_.window().setAlwaysOnTop(false);
  EXPECT_FALSE(app_.window().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

}  // namespace
}  // namespace zw::shell
