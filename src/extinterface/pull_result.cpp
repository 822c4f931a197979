/*
 * Converts the pull answer between JSON and a value; the payload passes through as the text
 * received, still enciphered.
 */
#include "extinterface/pull_result.h"

namespace zw::extinterface {

PullResult::PullResult(std::optional<std::string> rawData, Certificate sign)
    : rawData_(std::move(rawData)), sign_(std::move(sign)) {}

PullResult PullResult::fromJson(const Json& json) {
  json::requireObject(json, "pull result");
  auto rawData = json::readText(json, "rawdata");
  auto sign = Certificate::fromJson(json::readNested(json, "sign"));
  return PullResult(std::move(rawData), std::move(sign));
}

Json PullResult::toJson() const {
  Json out = Json::object();
  // Must keep the lower-case spelling fromJson looks up, since JSON keys are case-sensitive.
  out["rawdata"] = json::orNull(rawData_);
  out["sign"] = sign_.toJson();
  return out;
}

}  // namespace zw::extinterface
