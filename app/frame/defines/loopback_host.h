#pragma once

#include <QString>

namespace zw::frame {

// True for the names of this machine's own loopback address, the only place
// a plain-http download may come from (the local test network).
bool isLoopbackHost(const QString& host);

}  // namespace zw::frame
