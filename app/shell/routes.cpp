#include "shell/routes.h"

#include "screens/debug/touch_speed_test.h"
#include "screens/intro/intro.h"
#include "screens/join/join.h"
#include "screens/settings/settings_screen.h"
#include "screens/splash/splash.h"
#include "home/wallet_coin_order_edit.h"
#include "home/wallet_main.h"

namespace zw::shell {
namespace {

// One run of the touch-speed test lasts ten seconds, by either name.
constexpr int64_t kTouchSpeedRunMs = 10000;

}  // namespace

frame::RouteTable shellRoutes() {
  // One line per route, sorted by name.
  return {
      {"/", [] { return new screens::Splash; }},
      {"/coin_list_edit", [] { return new home::WalletCoinOrderEdit(); }},
      {"/easteregg", [] { return new screens::TouchSpeedTest(kTouchSpeedRunMs); }},
      {"/easteregg/tps", [] { return new screens::TouchSpeedTest(kTouchSpeedRunMs); }},
      {"/intro", [] { return new screens::Intro; }},
      {"/join", [] { return new screens::Join; }},
      {"/settings", [] { return new settings::SettingsScreen(); }},
      {"/wallet_main", [] { return new home::WalletMain(); }},
  };
}

}  // namespace zw::shell
