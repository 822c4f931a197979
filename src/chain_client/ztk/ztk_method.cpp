/*
 * Turns a decoded payload or its JSON form into a method object, and a method object back into
 * JSON. fromJson only fills a ZtkDecodedMap and passes it to fromDecoded, which picks the family
 * by the standard text and leaves the method code to that family's from. Reading and building are
 * separate steps: readZtkParts decodes bytes into typed values, and the constructor checks those
 * against the table row and encodes them again. getParams, toJson and equality therefore work on
 * the re-encoded bytes, not on the bytes received.
 */
#include "chain_client/ztk/ztk_method.h"

#include <stdexcept>

#include "chain_client/utils/rlp.h"
#include "chain_client/ztk/ztk_error.h"
#include "chain_client/ztk/ztk_standard_method.h"

namespace zw::chain {
namespace {

// The result has two digits even for small codes, 7 giving "0x07"; matchZtkMethodCode relies on
// that width when it cuts the text.
std::string codeText(uint8_t code) { return "0x" + hex::encode(&code, 1); }

std::string describe(const ZtkMethodInfo& info) {
  return "ztk payload: " + std::string(info.className);
}

// Exactly one of the two vectors may be filled, and the other must be empty. A list method accepts
// zero elements; any other method needs the exact count and order, so "AN" takes an address and
// then a number. A mismatch is a mistake in building the call, hence std::invalid_argument rather
// than a ZtkError.
void checkParts(const ZtkMethodInfo& info, const ZtkParts& parts) {
  const auto kinds = info.kinds;
  bool fits;
  if (info.list && kinds == "R") {
    fits = parts.values.empty();
    for (const auto& r : parts.records) fits = fits && r.recordType() == info.record;
  } else if (info.list) {
    fits = parts.records.empty();
    for (const auto& v : parts.values) fits = fits && v.kind() == static_cast<ZtkKind>(kinds[0]);
  } else {
    fits = parts.records.empty() && parts.values.size() == kinds.size();
    // With a wrong count fits is already false and the loop never starts, which keeps values[i] in
    // range.
    for (size_t i = 0; fits && i < kinds.size(); ++i) {
      fits = parts.values[i].kind() == static_cast<ZtkKind>(kinds[i]);
    }
  }
  if (!fits) {
    throw std::invalid_argument(std::string(info.className) + " takes the parameters \"" +
                                std::string(kinds) + "\"" + (info.list ? " in any number" : ""));
  }
}

// A byte string of a decoded list; the decoder hands lists and strings alike.
const Bytes& bytesAt(const RlpValue::List& params, size_t i, const std::string& where) {
  if (!params[i].isBytes()) {
    throw ZtkTypeError(where + " parameter " + std::to_string(i) +
                       " is a nested list, not a byte string");
  }
  return params[i].bytes();
}

// JSON nesting beyond what any payload uses is refused rather than followed.
constexpr int kMaxJsonDepth = 16;

// The elements decide the result: [1,255] becomes two bytes, [[1],[2]] a list of two byte strings.
// An empty array leaves both flags true and, as numbers are tested first, becomes an empty byte
// string, never an empty list. The depth test comes before any recursion, so it bounds the stack.
RlpValue jsonToValue(const nlohmann::json& node, int depth) {
  if (!node.is_array()) throw ZtkTypeError("ztk json: a parameter must be an array");
  if (depth > kMaxJsonDepth) throw ZtkTypeError("ztk json: parameters nested too deeply");
  bool allNumbers = true;
  bool allArrays = true;
  for (const auto& e : node) {
    allNumbers = allNumbers && e.is_number_integer();
    allArrays = allArrays && e.is_array();
  }
  if (allNumbers) {
    Bytes bytes;
    bytes.reserve(node.size());
    for (const auto& e : node) {
      // An unsigned value too large for int64_t turns negative here and is refused too.
      const auto v = e.get<int64_t>();
      if (v < 0 || v > 255) throw ZtkTypeError("ztk json: a byte must be 0..255");
      bytes.push_back(static_cast<uint8_t>(v));
    }
    return RlpValue(std::move(bytes));
  }
  if (!allArrays) throw ZtkTypeError("ztk json: a parameter mixes bytes and lists");
  RlpValue::List list;
  for (const auto& e : node) list.push_back(jsonToValue(e, depth + 1));
  return RlpValue(std::move(list));
}

// An absent key and a null value both give nullopt, so a null ztkType gets the same default as a
// missing one.
std::optional<std::string> optionalText(const nlohmann::json& map, const char* key) {
  const auto it = map.find(key);
  if (it == map.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) throw ZtkTypeError(std::string("ztk json: \"") + key + "\" must be text");
  return it->get<std::string>();
}

}  // namespace

// Keeps the address of info, so the row must outlive the method; rows of the constant table do.
// The check reads parts_ because parts has been moved from. Once it passes, at most one vector has
// elements, so params_ keeps the caller's order.
ZtkMethod::ZtkMethod(const ZtkMethodInfo& info, ZtkParts parts)
    : info_(&info), parts_(std::move(parts)) {
  checkParts(info, parts_);
  params_.reserve(parts_.values.size() + parts_.records.size());
  for (const auto& value : parts_.values) params_.emplace_back(value.encode());
  for (const auto& record : parts_.records) params_.push_back(record.toParam());
}

std::string ZtkMethod::methodType() const { return codeText(info_->code); }

BigInt ZtkMethod::getMethodType() const { return HexToDecimals::hexToBigInt(methodType()); }

BigInt ZtkMethod::getZtkType() const { return HexToDecimals::hexToBigInt(ztkType()); }

BigInt ZtkMethod::getDefaultGas() const { return info_->defaultGas; }

nlohmann::ordered_json ZtkMethod::toJson() const {
  auto params = nlohmann::ordered_json::array();
  for (const auto& p : params_) {
    if (p.isBytes()) {
      params.push_back("0x" + hex::encode(p.bytes()));
    } else {
      // A record's fields are wrapped in one RLP list to give a single hex string. Calling bytes()
      // on each field is valid because toParam puts only byte strings in the list.
      RlpItem::List fields;
      for (const auto& f : p.list()) fields.emplace_back(f.bytes());
      params.push_back("0x" + hex::encode(encodeRlp(fields)));
    }
  }
  nlohmann::ordered_json out;
  out["name"] = name();
  out["ztkType"] = ztkType();
  out["methodType"] = methodType();
  out["params"] = std::move(params);
  return out;
}

// Comparing row addresses is enough to tell methods apart while both point into the table. parts_
// is left out since params_ is derived from it.
bool ZtkMethod::operator==(const ZtkMethod& other) const {
  return info_ == other.info_ && params_ == other.params_;
}

const ZtkMethodInfo* matchZtkMethodCode(ZtkStandard standard,
                                        std::optional<std::string_view> methodType) {
  if (!methodType) return nullptr;
  const std::string_view text = *methodType;
  const size_t count = ztkStandardInfo(standard).methodCount;
  for (size_t code = 0; code < count; ++code) {
    const std::string two = codeText(static_cast<uint8_t>(code));
    bool match = text == two;
    // Dropping "0x0" from "0x07" leaves "7", so the short form "0x7" matches as well.
    if (code < 10) match = match || text == "0x" + two.substr(3);
    if (code == 0) match = match || text == "0x";
    if (match) return findZtkMethodInfo(standard, code);
  }
  return nullptr;
}

ZtkParts readZtkParts(const ZtkMethodInfo& info, const RlpValue::List& params) {
  const std::string where = describe(info);
  ZtkParts parts;
  if (info.list && info.kinds == "R") {
    parts.records.reserve(params.size());
    for (size_t i = 0; i < params.size(); ++i) {
      parts.records.push_back(
          ZtkRecord::read(info.record, params[i], where + " record " + std::to_string(i)));
    }
    return parts;
  }
  if (info.list) {
    parts.values.reserve(params.size());
    for (size_t i = 0; i < params.size(); ++i) {
      parts.values.push_back(
          ZtkValue::decode(static_cast<ZtkKind>(info.kinds[0]), bytesAt(params, i, where)));
    }
    return parts;
  }
  // Tested before the loop so that params[i] exists for each kind. "AAN" with two elements throws;
  // with four, the last is dropped and does not reappear in the re-encoded parameters.
  if (params.size() < info.kinds.size()) {
    throw ZtkRangeError(where + " needs " + std::to_string(info.kinds.size()) +
                        " parameters, the payload has " + std::to_string(params.size()));
  }
  parts.values.reserve(info.kinds.size());
  for (size_t i = 0; i < info.kinds.size(); ++i) {
    parts.values.push_back(
        ZtkValue::decode(static_cast<ZtkKind>(info.kinds[i]), bytesAt(params, i, where)));
  }
  return parts;
}

std::unique_ptr<ZtkMethod> ZtkMethod::fromDecoded(const ZtkDecodedMap& map) {
  const std::string standardText = map.ztkType.value_or("0x14");
  const ZtkStandardInfo* standard = nullptr;
  for (const auto& s : kZtkStandardInfos) {
    if (standardText == s.typeText) standard = &s;
  }
  if (standard == nullptr) {
    throw ZtkUnknownMethodError("unknown ztkMethod: no token standard \"" + standardText + "\"");
  }
  // This covers every element, even surplus ones that readZtkParts would skip, and runs before the
  // method code is looked at, so a nested list is reported ahead of an unknown code.
  if (standard->paramsAsBytes) {
    for (size_t i = 0; i < map.params.size(); ++i) {
      if (!map.params[i].isBytes()) {
        throw ZtkTypeError("ztk payload: parameter " + std::to_string(i) + " of a " +
                           std::string(standard->familyName) +
                           " call is a nested list, not a byte string");
      }
    }
  }
  const auto& code = map.methodType;
  // The view points into map, which outlives the calls below. A missing code stays nullopt, which
  // matchZtkMethodCode answers with nullptr.
  const std::optional<std::string_view> codeView =
      code ? std::optional<std::string_view>(*code) : std::nullopt;
  switch (standard->standard) {
    case ZtkStandard::Ztk20:
      return Ztk20Method::from(codeView, map.params);
    case ZtkStandard::Ztk21:
      return Ztk21Method::from(codeView, map.params);
    case ZtkStandard::Ztk22:
      return Ztk22Method::from(codeView, map.params);
    case ZtkStandard::Ztk30:
      return Ztk30Method::from(codeView, map.params);
    case ZtkStandard::Ztk40:
      return Ztk40Method::from(codeView, map.params);
    case ZtkStandard::Ztk50:
      return Ztk50Method::from(codeView, map.params);
    case ZtkStandard::Ztk51:
      return Ztk51Method::from(codeView, map.params);
  }
  throw std::logic_error("unreachable ztk standard");
}

std::unique_ptr<ZtkMethod> ZtkMethod::fromJson(const nlohmann::json& map) {
  if (!map.is_object()) throw ZtkTypeError("ztk json: the decoded map must be an object");
  ZtkDecodedMap decoded;
  decoded.ztkType = optionalText(map, "ztkType");
  decoded.methodType = optionalText(map, "methodType");
  const auto it = map.find("params");
  // Absent or null params leave the list empty, which suits methods without parameters.
  if (it != map.end() && !it->is_null()) {
    if (!it->is_array()) throw ZtkTypeError("ztk json: \"params\" must be an array");
    for (const auto& p : *it) decoded.params.push_back(jsonToValue(p, 1));
  }
  return fromDecoded(decoded);
}

}  // namespace zw::chain
