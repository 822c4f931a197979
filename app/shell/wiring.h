#pragma once

#include "frame/widget/app_window.h"

namespace zw::shell {

// Connects the screens' services to the window at start-up (a deep-link
// handler, a sheet a lower library opens through a port, ...), before the
// first route shows.
void wireScreens(frame::AppWindow& window);

}  // namespace zw::shell
