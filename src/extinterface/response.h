#pragma once

#include <optional>
#include <string>

#include "extinterface/nonce_result.h"
#include "extinterface/pull_result.h"
#include "extinterface/send_sign_result.h"

namespace zw::extinterface {

// Where the status of a partner's answer comes from when "httpStatus" is
// missing: nowhere, or the text form of "code" ("null" when that is missing
// too), which is how the send-sign answer reports it.
enum class StatusSource { HttpStatusOnly, HttpStatusOrCode };

// The envelope every partner answer shares: {"httpStatus", "message", "result"}.
template <class Result, StatusSource Source>
class Response {
 public:
  Response() = default;
  Response(std::optional<std::string> httpStatus, std::optional<std::string> message,
           Result result)
      : httpStatus_(std::move(httpStatus)), message_(std::move(message)), result_(std::move(result)) {}

  static Response fromJson(const Json& json) {
    json::requireObject(json, "response");
    auto status = json::readText(json, "httpStatus");
    if (!status && Source == StatusSource::HttpStatusOrCode)
      status = json::textFormAt(json, "code");
    auto message = json::readText(json, "message");
    auto result = Result::fromJson(json::readNested(json, "result"));
    return Response(std::move(status), std::move(message), std::move(result));
  }

  Json toJson() const {
    Json out = Json::object();
    out["httpStatus"] = json::orNull(httpStatus_);
    out["message"] = json::orNull(message_);
    out["result"] = result_.toJson();
    return out;
  }

  const std::optional<std::string>& httpStatus() const { return httpStatus_; }
  const std::optional<std::string>& message() const { return message_; }
  const Result& result() const { return result_; }

 private:
  std::optional<std::string> httpStatus_;
  std::optional<std::string> message_;
  Result result_;
};

using NonceResponse = Response<NonceResult, StatusSource::HttpStatusOnly>;
using SendSignResponse = Response<SendSignResult, StatusSource::HttpStatusOrCode>;
using PullResponse = Response<PullResult, StatusSource::HttpStatusOnly>;

}  // namespace zw::extinterface
