#pragma once

#include <exception>
#include <stdexcept>

#include "chain_client/core/response/json_rpc_error.h"

namespace zw::wallet {

// Whether a failed hand-over of a signed transaction (to a node, or to a
// partner that sends it on) cannot have reached the peer: no connection to
// send it over was ever made. Anything that failed later may have been
// taken, and must never be reported as "not sent", which invites paying
// twice.
bool broadcastNeverLeft(const std::exception_ptr& failure);

// A node's reply to a hand-over that names neither a result nor an error
// answers nothing: the transaction went out and may have been taken, never
// refused. Thrown as any other unusable answer, to be caught with it.
template <class Reply>
void requireAnswer(const Reply& reply) {
  if (reply.hasError() && *reply.error() == chain::JsonRpcError::emptyResult()) {
    throw std::runtime_error("the node answered neither a result nor an error");
  }
}

}  // namespace zw::wallet
