/*
 * Turns a typed method into the bytes of a transaction payload and back. Encoding builds a list of
 * standard number, code and parameters and RLP-encodes it. Decoding checks the outer list item by
 * item, leaves the choice of method to ZtkMethod::fromDecoded, and wraps the result in the struct
 * of the standard that the method itself reports.
 */
#include "chain_client/ztk/ztk_struct.h"

#include <stdexcept>

#include "chain_client/utils/rlp.h"
#include "chain_client/ztk/ztk_error.h"
#include "chain_client/ztk/ztk_standard_struct.h"

namespace zw::chain {
namespace {

// Copies a parameter tree into encoder items. It recurses because a record parameter is itself a
// list inside the parameter list.
RlpItem toItem(const RlpValue& value) {
  if (value.isBytes()) return RlpItem(value.bytes());
  RlpItem::List list;
  list.reserve(value.list().size());
  for (const auto& v : value.list()) list.push_back(toItem(v));
  return RlpItem(std::move(list));
}

// Turns the untyped method into one of standard S. The cast pointer shares ownership with
// `shared`, so the method outlives this function; a null cast means the method's class does not
// derive from the standard it reported.
template <ZtkStandard S>
std::unique_ptr<ZtkStruct> wrap(std::unique_ptr<ZtkMethod> method) {
  std::shared_ptr<const ZtkMethod> shared = std::move(method);
  auto typed = std::dynamic_pointer_cast<const ZtkStandardMethod<S>>(shared);
  if (!typed) throw std::logic_error("ztk method of another standard");
  return std::make_unique<ZtkStandardStruct<S>>(std::move(typed));
}

}  // namespace

// Stores without checking: init and ZtkStandardStruct both test for null before they get here, and
// method() relies on it.
ZtkStruct::ZtkStruct(std::string type, std::shared_ptr<const ZtkMethod> method)
    : type_(std::move(type)), method_(std::move(method)) {}

ZtkStruct ZtkStruct::init(const BigInt& standard, std::shared_ptr<const ZtkMethod> method) {
  if (!method) throw std::invalid_argument("a ztk payload needs a method");
  if (standard != static_cast<unsigned>(method->standard())) {
    throw std::invalid_argument("a " + method->ztkType() + " method cannot travel as standard " +
                                standard.str());
  }
  return ZtkStruct("0x" + hex::encode(BigIntExtension::bytes(standard)), std::move(method));
}

RlpItem::List ZtkStruct::getParameters() const {
  RlpItem::List params;
  params.reserve(method_->getParams().size());
  // A method without parameters still contributes an empty list, so the payload keeps its three
  // items.
  for (const auto& p : method_->getParams()) params.push_back(toItem(p));
  return {RlpItem(RLPString::toRlp(type_)),
          RlpItem(HexToDecimals::hexToBinary(method_->methodType())), RlpItem(std::move(params))};
}

Bytes ZtkStruct::encodeParameters() const { return encodeRlp(getParameters()); }

nlohmann::ordered_json ZtkStruct::toJson() const {
  nlohmann::ordered_json out;
  out["type"] = type_;
  out["method"] = method_->toJson();
  return out;
}

std::unique_ptr<ZtkStruct> ZtkStruct::fromRawData(std::span<const uint8_t> data) {
  RlpValue decoded;
  try {
    decoded = decodeRlp(data);
  } catch (const RlpError& e) {
    // Translated so that callers meet bad RLP as the same error family as a misshapen payload.
    throw ZtkRangeError(std::string("ztk payload is not valid RLP: ") + e.what());
  }
  if (!decoded.isList()) throw ZtkTypeError("ztk payload: not an RLP list");
  const RlpValue::List& items = decoded.list();
  // The standard and the code are each checked as they are read, as a list
  // with a misshapen first item is wrong before it is short.
  if (items.empty()) throw ZtkRangeError("ztk payload: item 0 (standard number) is missing");
  if (!items[0].isBytes()) throw ZtkTypeError("ztk payload: item 0 (standard number) is a list");
  if (items.size() < 2) throw ZtkRangeError("ztk payload: item 1 (method code) is missing");
  if (!items[1].isBytes()) throw ZtkTypeError("ztk payload: item 1 (method code) is a list");

  ZtkDecodedMap map;
  map.ztkType = "0x" + hex::encode(items[0].bytes());
  // RLP writes zero as an empty byte string, so an empty code is read as code zero, "0x0"; a
  // single byte 10 gives "0x10".
  map.methodType = items[1].bytes().empty() ? "0x0" : "0x" + hex::encode(items[1].bytes());
  // With no third item the parameters stay empty, and it is left to fromDecoded whether the method
  // can do without them. Items after the third are ignored.
  if (items.size() > 2) {
    // An empty list inside a list decodes as an empty byte string.
    if (items[2].isList()) {
      map.params = items[2].list();
    } else if (!items[2].bytes().empty()) {
      throw ZtkTypeError("ztk payload: item 2 (parameter list) is a byte string, not a list");
    }
  }

  std::unique_ptr<ZtkMethod> method = ZtkMethod::fromDecoded(map);
  // wrap needs the standard as a template argument, so the switch turns the runtime value into
  // one. A new standard needs its own case here, or its payloads end in the logic_error below.
  switch (method->standard()) {
    case ZtkStandard::Ztk20:
      return wrap<ZtkStandard::Ztk20>(std::move(method));
    case ZtkStandard::Ztk21:
      return wrap<ZtkStandard::Ztk21>(std::move(method));
    case ZtkStandard::Ztk22:
      return wrap<ZtkStandard::Ztk22>(std::move(method));
    case ZtkStandard::Ztk30:
      return wrap<ZtkStandard::Ztk30>(std::move(method));
    case ZtkStandard::Ztk40:
      return wrap<ZtkStandard::Ztk40>(std::move(method));
    case ZtkStandard::Ztk50:
      return wrap<ZtkStandard::Ztk50>(std::move(method));
    case ZtkStandard::Ztk51:
      return wrap<ZtkStandard::Ztk51>(std::move(method));
  }
  throw std::logic_error("unreachable ztk standard");
}

}  // namespace zw::chain
