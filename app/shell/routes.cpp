#include "shell/routes.h"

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
      {"/", placeholder("/", "shell_screen_splash", names)},
      {"/coin_list_edit", [] { return new home::WalletCoinOrderEdit(); }},
      {"/easteregg", placeholder("/easteregg", "shell_screen_touch_speed_test", names)},
      {"/easteregg/tps", placeholder("/easteregg/tps", "shell_screen_touch_speed_test", names)},
      {"/intro", placeholder("/intro", "shell_screen_intro", names)},
      {"/join", placeholder("/join", "shell_screen_join", names)},
      {"/settings", placeholder("/settings", "shell_screen_settings", names)},
      {"/wallet_main", [] { return new home::WalletMain(); }},
  };
}

}  // namespace zw::shell
