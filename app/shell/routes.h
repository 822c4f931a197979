#pragma once

#include "frame/widget/navigator.h"

namespace zw::shell {

// The application's routes; the first is "/".
frame::RouteTable shellRoutes();

}  // namespace zw::shell
