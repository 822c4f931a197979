#pragma once

#include <exception>

namespace zw::wallet {

// Whether a failed hand-over of a signed transaction (to a node, or to a
// partner that sends it on) cannot have reached the peer: no connection to
// send it over was ever made. Anything that failed later may have been
// taken, and must never be reported as "not sent", which invites paying
// twice.
bool broadcastNeverLeft(const std::exception_ptr& failure);

}  // namespace zw::wallet
