#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/json_reader.h"

namespace zw::net {

// The Ethereum explorer's account-query reply {status, message, result};
// `Entry` is the result element of the query (see ether_scan_response.h and
// erc_scan_response.h).
template <typename Entry>
class ScanReply {
 public:
  ScanReply() = default;
  ScanReply(std::optional<std::string> status, std::optional<std::string> message,
            std::vector<Entry> result)
      : status_(std::move(status)), message_(std::move(message)), result_(std::move(result)) {}

  // Throws JsonTypeError when "result" is not a list (the explorer's error
  // replies put a text there), an entry does not read, or "status" or
  // "message" is not a text.
  static ScanReply fromJson(const Json& json, std::string_view record) {
    const Json& object = json::requireObject(json, record);
    std::vector<Entry> result;
    if (const Json* list = json::readArray(object, "result")) {
      result.reserve(list->size());
      for (const Json& element : *list) result.push_back(Entry::fromJson(element));
    }
    return ScanReply(json::readText(object, "status"), json::readText(object, "message"),
                     std::move(result));
  }

  Json toJson() const {
    Json json = Json::object();
    json["status"] = json::orNull(status_);
    json["message"] = json::orNull(message_);
    Json result = Json::array();
    for (const Entry& entry : result_) result.push_back(entry.toJson());
    json["result"] = std::move(result);
    return json;
  }

  const std::optional<std::string>& status() const { return status_; }
  const std::optional<std::string>& message() const { return message_; }
  const std::vector<Entry>& result() const { return result_; }

 private:
  std::optional<std::string> status_;
  std::optional<std::string> message_;
  std::vector<Entry> result_;
};

}  // namespace zw::net
