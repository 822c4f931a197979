#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "chain_client/core/request/post_request.h"

namespace zw::chain {

// What a call started without waiting hands its completion: the reply, or
// the failure the waiting form would have thrown.
template <class Reply>
class RpcAnswer {
 public:
  static RpcAnswer of(Reply reply) {
    RpcAnswer answer;
    answer.reply_.emplace(std::move(reply));
    return answer;
  }
  static RpcAnswer failed(std::exception_ptr failure) {
    RpcAnswer answer;
    answer.failure_ = std::move(failure);
    return answer;
  }

  // The reply; the failure is rethrown.
  const Reply& get() const {
    if (failure_) std::rethrow_exception(failure_);
    return *reply_;
  }

 private:
  RpcAnswer() = default;
  std::optional<Reply> reply_;
  std::exception_ptr failure_;
};

template <class Reply>
using RpcDone = std::function<void(RpcAnswer<Reply>)>;

// A body completion that reads the reply (Reply::fromJsonString) and hands
// the answer on; a body that does not read is the answer's failure.
template <class Reply>
RpcBodyDone readInto(RpcDone<Reply> done) {
  return [done = std::move(done)](std::string body, std::exception_ptr failure) {
    std::optional<RpcAnswer<Reply>> answer;
    if (failure) {
      answer.emplace(RpcAnswer<Reply>::failed(std::move(failure)));
    } else {
      try {
        answer.emplace(RpcAnswer<Reply>::of(Reply::fromJsonString(body)));
      } catch (...) {
        answer.emplace(RpcAnswer<Reply>::failed(std::current_exception()));
      }
    }
    done(std::move(*answer));
  };
}

}  // namespace zw::chain
