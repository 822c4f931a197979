#pragma once

#include "database/watch.h"

namespace zw::services {

// What a service's watch returns: destroying it (or cancel) ends the watch,
// and waits for a delivery being handed over. Keep it as a member of the
// context the watch delivers to, after whatever its callback touches.
using Subscription = db::Subscription;

}  // namespace zw::services
