/*
 * Reads one explorer transaction into optional fields and writes it back with defaults filled in.
 * Reading keeps absence distinct from a value; the fallback is chosen only when an accessor or
 * toJson asks for it. Writing is therefore lossy: a field that was missing comes back from the
 * stored JSON as its default, and a reward's marker hash and sender come back as the texts that
 * replaced them.
 */
#include "network/explorer_records/main_tx_content.h"

#include <cstdio>

namespace zw::net {

namespace {

constexpr std::string_view kMainTxContentRecord = "MainTxContent";
constexpr std::string_view kRewardMarker = "REWARD";

// Matches by prefix and by case: "REWARD_1" counts, "reward" does not, and an absent text is no
// reward.
bool isReward(const std::optional<std::string>& text) {
  return text && text->starts_with(kRewardMarker);
}

std::string orText(const std::optional<std::string>& value, const char* fallback) {
  return value ? *value : std::string(fallback);
}

// Lower-case hexadecimal, at least two digits.
std::string indexHex(std::int64_t index) {
  // Negated as unsigned because negating the lowest 64-bit value as signed would overflow.
  unsigned long long magnitude = index < 0 ? 0ULL - static_cast<unsigned long long>(index)
                                           : static_cast<unsigned long long>(index);
  // Room for the 16 digits a 64-bit value can need, plus the terminator.
  char digits[24];
  std::snprintf(digits, sizeof digits, "%llx", magnitude);
  std::string text = index < 0 ? std::string("-") + digits : std::string(digits);
  // Padding counts the sign as a character: 10 gives "a" and becomes "0a", 256 stays "100", and -1
  // stays "-1".
  if (text.size() < 2) text.insert(0, 2 - text.size(), '0');
  return text;
}

// Each element must be a text, like every other field of the record.
std::optional<std::vector<std::string>> readTextList(const Json& object, std::string_view key) {
  const Json* list = json::readArray(object, key);
  // Keeps an absent list distinct from an empty one in raw(), although workNodes() returns an
  // empty vector for both.
  if (!list) return std::nullopt;
  std::vector<std::string> texts;
  texts.reserve(list->size());
  for (const Json& element : *list) {
    if (!element.is_string())
      throw JsonTypeError("type error: \"" + std::string(key) + "\" must hold only strings, not " +
                          element.type_name());
    texts.push_back(element.get<std::string>());
  }
  return texts;
}

}  // namespace

MainTxContent MainTxContent::fromJson(const Json& json) {
  const Json& object = json::requireObject(json, kMainTxContentRecord);
  Fields f;
  f.blockNumber = json::readText(object, "blockNumber");
  f.blockHash = json::readText(object, "blockHash");
  f.transactionIndex = json::readInteger(object, "transactionIndex");
  f.hash = json::readText(object, "hash");
  f.from = json::readText(object, "from");
  f.to = json::readText(object, "to");
  f.value = json::readText(object, "value");
  f.gas = json::readText(object, "gas");
  f.gasUsed = json::readText(object, "gasUsed");
  f.gasPrice = json::readText(object, "gasPrice");
  f.errCode = json::readText(object, "errCode");
  f.input = json::readText(object, "input");
  f.ztkType = json::readText(object, "ztkType");
  f.ztkMethod = json::readInteger(object, "ztkMethod");
  f.nonce = json::readText(object, "nonce");
  f.type = json::readText(object, "type");
  f.status = json::readInteger(object, "status");
  f.timestamp = json::readText(object, "timestamp");
  f.workNodes = readTextList(object, "workNodes");
  f.extraData = json::readText(object, "extraData");
  f.v = json::readText(object, "v");
  f.r = json::readText(object, "r");
  f.s = json::readText(object, "s");
  return MainTxContent(std::move(f));
}

Json MainTxContent::toJson(const Clock& clock) const {
  const Fields& f = fields_;
  Json json = Json::object();
  json["blockNumber"] = blockNumber();
  json["blockHash"] = blockHash();
  json["transactionIndex"] = transactionIndex();
  json["hash"] = hash();
  json["from"] = from();
  // This field, gasUsed, gasPrice, input and status have no accessor, so their defaults are set
  // here.
  json["to"] = orText(f.to, "0x");
  json["value"] = value();
  json["gas"] = gas();
  json["gasUsed"] = orText(f.gasUsed, "0");
  json["gasPrice"] = orText(f.gasPrice, "0");
  json["errCode"] = errCode();
  json["input"] = orText(f.input, "0x");
  json["ztkType"] = ztkType();
  json["ztkMethod"] = ztkMethod();
  json["nonce"] = nonce();
  json["type"] = type();
  json["status"] = f.status.value_or(0);
  // A transaction without a timestamp gets the clock's time written into its record, and reading
  // that record back then yields this fixed text instead of a later time.
  json["timestamp"] = timestamp(clock);
  json["workNodes"] = workNodes();
  json["extraData"] = extraData();
  json["v"] = v();
  json["r"] = r();
  json["s"] = s();
  return json;
}

std::string MainTxContent::blockNumber() const { return orText(fields_.blockNumber, "0"); }
std::string MainTxContent::blockHash() const { return orText(fields_.blockHash, "0x"); }
std::int64_t MainTxContent::transactionIndex() const {
  return fields_.transactionIndex.value_or(0);
}

std::string MainTxContent::hash() const {
  if (!fields_.hash) return "0x";
  // Block hash "0xab" with index 10 gives "0xab0a". Absent parts take their defaults first, so a
  // missing index adds "00".
  if (isReward(fields_.hash)) return blockHash() + indexHex(transactionIndex());
  return *fields_.hash;
}

std::string MainTxContent::from() const {
  if (!fields_.from) return "0x";
  // Decided by the sender's own text, independently of whether the hash is a marker.
  if (isReward(fields_.from)) return kRewardSender;
  return *fields_.from;
}

std::string MainTxContent::value() const { return orText(fields_.value, "0"); }
std::string MainTxContent::gas() const { return orText(fields_.gas, "0"); }
std::string MainTxContent::errCode() const { return orText(fields_.errCode, ""); }
std::string MainTxContent::ztkType() const { return orText(fields_.ztkType, ""); }
std::int64_t MainTxContent::ztkMethod() const { return fields_.ztkMethod.value_or(0); }
std::string MainTxContent::nonce() const { return orText(fields_.nonce, "0"); }
std::string MainTxContent::type() const { return orText(fields_.type, ""); }

int MainTxContent::typeValue() const {
  // An empty optional never equals a text, so a missing type falls through to 0, as does "ztk" in
  // lower case.
  if (fields_.type == "ZTK") return 1;
  if (fields_.type == "DEPOSIT") return 2;
  return 0;
}

std::string MainTxContent::timestamp(const Clock& clock) const {
  // The clock is asked on each call, so without a stored text two calls can return different
  // times.
  return fields_.timestamp ? *fields_.timestamp : localTimeText(clock());
}

std::vector<std::string> MainTxContent::workNodes() const {
  return fields_.workNodes.value_or(std::vector<std::string>{});
}

std::string MainTxContent::extraData() const { return orText(fields_.extraData, "0x"); }
std::string MainTxContent::v() const { return orText(fields_.v, "0x"); }
std::string MainTxContent::r() const { return orText(fields_.r, "0x"); }
std::string MainTxContent::s() const { return orText(fields_.s, "0x"); }

}  // namespace zw::net
