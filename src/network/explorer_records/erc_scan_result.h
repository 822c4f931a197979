#pragma once

#include <string>

#include "network/explorer_records/text_fields.h"

// The Ethereum explorer's token-transfer entry ("tokentx"). Both entry kinds
// are named Result, each in the namespace of its reply.
namespace zw::net::ercscan {

class Result {
 public:
  enum Key : std::size_t {
    kBlockNumber,
    kTimeStamp,
    kHash,
    kNonce,
    kBlockHash,
    kFrom,
    kContractAddress,
    kTo,
    kValue,
    kTokenName,
    kTokenSymbol,
    kTokenDecimal,
    kTransactionIndex,
    kGas,
    kGasPrice,
    kGasUsed,
    kCumulativeGasUsed,
    kInput,
    kConfirmations,
    kKeyCount
  };
  using Fields = TextFields<kKeyCount>;
  static const Fields::Keys kKeys;

  Result() = default;
  explicit Result(Fields fields) : fields_(std::move(fields)) {}

  // Throws JsonTypeError for a non-object or a value that is not a text.
  static Result fromJson(const Json& json);
  // Every key in order, the values as stored (nothing as null).
  Json toJson() const { return fields_.write(kKeys); }

  const Fields& raw() const { return fields_; }

  std::string blockNumber() const { return fields_.valueOr(kBlockNumber, "0"); }
  std::string timeStamp() const { return fields_.valueOr(kTimeStamp, "0"); }
  std::string hash() const { return fields_.valueOr(kHash, "0x"); }
  std::string nonce() const { return fields_.valueOr(kNonce, "0"); }
  std::string from() const { return fields_.valueOr(kFrom, "0x"); }
  std::string to() const { return fields_.valueOr(kTo, "0x"); }
  std::string value() const { return fields_.valueOr(kValue, "0"); }
  std::string tokenName() const { return fields_.valueOr(kTokenName, ""); }
  std::string tokenSymbol() const { return fields_.valueOr(kTokenSymbol, ""); }
  std::string tokenDecimal() const { return fields_.valueOr(kTokenDecimal, "0"); }
  std::string gas() const { return fields_.valueOr(kGas, "0"); }
  std::string gasPrice() const { return fields_.valueOr(kGasPrice, "0"); }
  std::string gasUsed() const { return fields_.valueOr(kGasUsed, "0"); }
  // Unlike a normal transaction's, empty rather than "0x".
  std::string input() const { return fields_.valueOr(kInput, ""); }

 private:
  Fields fields_;
};

}  // namespace zw::net::ercscan
