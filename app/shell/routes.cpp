#include "shell/routes.h"

#include "screen/debug/touch_speed_test.h"
#include "screen/intro/intro.h"
#include "screen/join/join.h"
#include "screen/settings/settings_screen.h"
#include "screen/splash/splash.h"
#include "screen/wallet/wallet_coin_order_edit.h"
#include "screen/wallet/wallet_main.h"
#include "shell/placeholder_screen.h"

namespace zw::shell {

frame::RouteTable shellRoutes() {
  const QStringList names = {
      "/",         "/intro",     "/join",         "/wallet_main", "/coin_list_edit",
      "/settings", "/easteregg", "/easteregg/tps"};
  // One line per route, sorted by name. A screen that is built takes the
  // place of its placeholder on its line.
  return {
      {"/", [] { return new screens::Splash; }},
      {"/coin_list_edit", [] { return new home::WalletCoinOrderEdit(); }},
      {"/easteregg", placeholder("/easteregg", "shell_screen_touch_speed_test", names)},
      {"/easteregg/tps", [] { return new screens::TouchSpeedTest(10000); }},
      {"/intro", [] { return new screens::Intro; }},
      {"/join", [] { return new screens::Join; }},
      {"/settings", [] { return new settings::SettingsScreen(); }},
      {"/wallet_main", [] { return new home::WalletMain(); }},
  };
}

}  // namespace zw::shell
