#include "shell/routes.h"

#include "screen/debug/touch_speed_test.h"
#include "screen/intro/intro.h"
#include "screen/join/join.h"
#include "screen/settings/settings_screen.h"
#include "screen/splash/splash.h"
#include "screen/wallet/wallet_coin_order_edit.h"
#include "screen/wallet/wallet_main.h"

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
