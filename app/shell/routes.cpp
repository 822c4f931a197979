#include "shell/routes.h"

#include "screen/settings/settings_screen.h"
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
      {"/coin_list_edit", placeholder("/coin_list_edit", "shell_screen_coin_order_edit", names)},
      {"/easteregg", placeholder("/easteregg", "shell_screen_touch_speed_test", names)},
      {"/easteregg/tps", placeholder("/easteregg/tps", "shell_screen_touch_speed_test", names)},
      {"/intro", placeholder("/intro", "shell_screen_intro", names)},
      {"/join", placeholder("/join", "shell_screen_join", names)},
      {"/settings", [] { return new settings::SettingsScreen(); }},
      {"/wallet_main", placeholder("/wallet_main", "shell_screen_wallet_main", names)},
  };
}

}  // namespace zw::shell
