/*
 * Converts one token transfer between JSON and its record, with every field optional on reading.
 * Block number, amount and timestamp are kept as text, so a JSON number in their place is refused.
 * The fields are collected in one struct and moved into the record together.
 */
#include "network/data/ztk2x_tx_content.h"

namespace zw::net {

namespace {
constexpr std::string_view kRecord = "Ztk2xTxContent";
}

Ztk2xTxContent Ztk2xTxContent::fromJson(const Json& json) {
  using namespace json_fields;
  const Json& object = requireObject(json, kRecord);
  Fields f;
  f.ztkType = optText(object, "ztkType", kRecord);
  f.ztkMethod = optInt(object, "ztkMethod", kRecord);
  f.txHash = optText(object, "txHash", kRecord);
  f.blockNumber = optText(object, "blockNumber", kRecord);
  f.contract = optText(object, "contract", kRecord);
  f.from = optText(object, "from", kRecord);
  f.status = optInt(object, "status", kRecord);
  f.timestamp = optText(object, "timestamp", kRecord);
  f.amount = optText(object, "amount", kRecord);
  f.to = optText(object, "to", kRecord);
  f.ztkFrom = optText(object, "ztkFrom", kRecord);
  return Ztk2xTxContent(std::move(f));
}

Json Ztk2xTxContent::toJson(const Clock& clock) const {
  Json json = Json::object();
  json["ztkType"] = ztkType();
  json["ztkMethod"] = ztkMethod();
  json["txHash"] = txHash();
  json["blockNumber"] = blockNumber();
  json["contract"] = contract();
  json["from"] = from();
  json["status"] = status();
  // The one field here that needs the clock.
  json["timestamp"] = timestamp(clock);
  json["amount"] = amount();
  json["to"] = to();
  json["ztkFrom"] = ztkFrom();
  return json;
}

// A missing timestamp is replaced by the clock's current time at each call and is not stored, so
// writing the same record twice can give different texts. An empty text counts as present and is
// returned as it is.
std::string Ztk2xTxContent::timestamp(const Clock& clock) const {
  return fields_.timestamp ? *fields_.timestamp : localTimeText(clock());
}

}  // namespace zw::net
