#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>

#include "chain_client/core/request/rpc_answer.h"

namespace zw::chain::testing {

// Starts a call with `start(done)` and waits for its answer on the test's
// thread: the reply, or the failure rethrown as the waiting form throws it.
template <class Reply, class Start>
Reply replyOfStarted(Start&& start) {
  auto answered = std::make_shared<std::promise<RpcAnswer<Reply>>>();
  std::future<RpcAnswer<Reply>> answer = answered->get_future();
  start(RpcDone<Reply>([answered](RpcAnswer<Reply> a) { answered->set_value(std::move(a)); }));
  if (answer.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
    throw std::runtime_error("a started call never answered");
  }
  return answer.get().get();
}

}  // namespace zw::chain::testing
