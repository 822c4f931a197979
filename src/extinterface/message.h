#pragma once

#include <optional>
#include <string>

#include "common/json_reader.h"

namespace zw::extinterface {

using Json = Json;

// The nonce message that both sides of the mutual authentication sign.
class Message {
 public:
  Message() = default;
  Message(std::optional<std::string> zorId, std::optional<std::string> timestamp,
          std::optional<std::string> nonce);

  static Message fromJson(const Json& json);
  // {"zorId", "timestamp", "nonce"} as stored; absent members as null.
  Json toJson() const;

  // "0x" and "0" stand in for absent values when read, never when written
  // or signed.
  std::string zorId() const { return zorId_.value_or("0x"); }
  std::string timestamp() const { return timestamp_.value_or("0"); }
  const std::optional<std::string>& nonce() const { return nonce_; }
  void setNonce(std::optional<std::string> nonce) { nonce_ = std::move(nonce); }

  // The signed text: stored zorId, timestamp and nonce joined with nothing
  // between, an absent one as "null".
  std::string serializeValue() const;
  // Same zorId and timestamp, no nonce.
  Message returnMessage() const;

  bool operator==(const Message&) const = default;

 private:
  std::optional<std::string> zorId_;
  std::optional<std::string> timestamp_;
  std::optional<std::string> nonce_;
};

}  // namespace zw::extinterface
