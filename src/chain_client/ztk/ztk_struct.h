#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <string>

#include "chain_client/utils/rlp_item.h"
#include "chain_client/ztk/ztk_method.h"

namespace zw::chain {

// The payload of one token-contract call, the data of a chain transaction:
// the RLP list of the standard number, the method code and the parameters.
// Immutable once built.
class ZtkStruct {
 public:
  virtual ~ZtkStruct() = default;

  // A payload of the given standard number around a method of that standard.
  // std::invalid_argument when the number is not the method's standard, which
  // would make a payload that names one standard and carries another's code.
  static ZtkStruct init(const BigInt& standard, std::shared_ptr<const ZtkMethod> method);

  // Decodes the data of a transaction into the payload of its standard
  // (a Ztk20Struct, Ztk21Struct, ...) with its typed method. Bytes after the
  // first RLP item are ignored. Every malformed payload fails with a ZtkError:
  // ZtkRangeError for bad RLP or missing items, parameters or fields,
  // ZtkTypeError for an item of the wrong shape, ZtkUnknownMethodError for an
  // unknown standard ("ztkMethod") or code ("ztk20method", ...).
  static std::unique_ptr<ZtkStruct> fromRawData(std::span<const uint8_t> data);

  // The standard number as "0x" and two lower-case digits ("0x14").
  const std::string& type() const { return type_; }
  const ZtkMethod& method() const { return *method_; }
  const std::shared_ptr<const ZtkMethod>& methodPtr() const { return method_; }

  // [standard number, method code, [parameters...]] as encoder items.
  RlpItem::List getParameters() const;
  // The payload bytes: the RLP encoding of getParameters().
  Bytes encodeParameters() const;
  // {"type": type, "method": the method's JSON form}.
  nlohmann::ordered_json toJson() const;

 protected:
  ZtkStruct(std::string type, std::shared_ptr<const ZtkMethod> method);

 private:
  std::string type_;
  std::shared_ptr<const ZtkMethod> method_;
};

}  // namespace zw::chain
