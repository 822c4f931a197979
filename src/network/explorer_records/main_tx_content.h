#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/json_reader.h"
#include "network/explorer_records/local_time.h"

namespace zw::net {

// One main-chain transaction as the zorvane explorer lists it. Its JSON form
// is kept as the body of a history row and read back by the detail sheet, so
// `toJson` is a stored format: every key, always, in this order.
class MainTxContent {
 public:
  // The raw values; nothing where the reply had no key or null.
  struct Fields {
    std::optional<std::string> blockNumber;
    std::optional<std::string> blockHash;
    std::optional<std::int64_t> transactionIndex;
    std::optional<std::string> hash;
    std::optional<std::string> from;
    std::optional<std::string> to;
    std::optional<std::string> value;  // decimal amount in whole coins
    std::optional<std::string> gas;
    std::optional<std::string> gasUsed;
    std::optional<std::string> gasPrice;
    std::optional<std::string> errCode;
    std::optional<std::string> input;  // hexadecimal call data
    std::optional<std::string> ztkType;
    std::optional<std::int64_t> ztkMethod;
    std::optional<std::string> nonce;
    std::optional<std::string> type;
    std::optional<std::int64_t> status;
    std::optional<std::string> timestamp;
    std::optional<std::vector<std::string>> workNodes;
    std::optional<std::string> extraData;
    std::optional<std::string> v;
    std::optional<std::string> r;
    std::optional<std::string> s;
  };

  // Sender shown for reward transactions, whose own sender field is a marker.
  static constexpr const char* kRewardSender = "0x00010000000000030002";

  MainTxContent() = default;
  explicit MainTxContent(Fields fields) : fields_(std::move(fields)) {}

  // Throws JsonTypeError when `json` is not an object or a value has the
  // wrong type.
  static MainTxContent fromJson(const Json& json);
  Json toJson(const Clock& clock = systemClock()) const;

  const Fields& raw() const { return fields_; }

  std::string blockNumber() const;
  std::string blockHash() const;
  std::int64_t transactionIndex() const;
  // Reward transactions share one marker hash, so theirs is made unique from
  // the block hash and the transaction index.
  std::string hash() const;
  std::string from() const;
  std::string value() const;
  std::string gas() const;
  std::string errCode() const;
  std::string ztkType() const;
  std::int64_t ztkMethod() const;
  std::string nonce() const;
  std::string type() const;
  // 1 for "ZTK", 2 for "DEPOSIT", 0 for anything else.
  int typeValue() const;
  // The stored text, or the current local time when there is none.
  std::string timestamp(const Clock& clock = systemClock()) const;
  std::vector<std::string> workNodes() const;
  std::string extraData() const;
  std::string v() const;
  std::string r() const;
  std::string s() const;

 private:
  Fields fields_;
};

}  // namespace zw::net
