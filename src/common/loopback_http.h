#pragma once

#include <string_view>

namespace zw {

// Plain http can be read and changed by anyone on the way, so the wallet
// reaches its services and shows pages over https. The one exception is the
// local test network, which serves plain http on this machine's loopback
// interface: http is allowed there, and only while the developer test
// switch is on. The web view, the service origins ("origins.json") and the
// server lists follow this same rule.

// The names the local test network is reached by: "localhost" (letter
// case ignored), 127.0.0.1 and ::1 (with or without its brackets). Other
// addresses of 127.0.0.0/8 are no test network's and are not taken.
bool isLoopbackHost(std::string_view host);

// The developer test switch. Off, unless the environment holds
// ZW_LOOPBACK_HTTP=1 when it is first read (make run, the test programs,
// the scripts that start the program against the test network); tests turn
// it on and off themselves.
void setLoopbackHttpAllowed(bool allowed);
bool loopbackHttpAllowed();

// Whether a service or page at `scheme`://`host` may be reached: https
// always, http on the loopback host while the switch is on, nothing else.
// `scheme` is compared as written: callers pass it in lower case.
bool isAllowedWebScheme(std::string_view scheme, std::string_view host);

}  // namespace zw
