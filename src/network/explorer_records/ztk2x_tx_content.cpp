/*
 * Converts one token transfer between the explorer's JSON and a record of optional fields. Reading
 * fills Fields key by key, while writing goes through the accessors, so a field that is empty in
 * Fields is written as its default, for example "0x" for txHash or 0 for status.
 */
#include "network/explorer_records/ztk2x_tx_content.h"

namespace zw::net {

namespace {
constexpr std::string_view kZtk2xTxContentRecord = "Ztk2xTxContent";
}

Ztk2xTxContent Ztk2xTxContent::fromJson(const Json& json) {
  const Json& object = json::requireObject(json, kZtk2xTxContentRecord);
  Fields f;
  f.ztkType = json::readText(object, "ztkType");
  f.ztkMethod = json::readInteger(object, "ztkMethod");
  f.txHash = json::readText(object, "txHash");
  f.blockNumber = json::readText(object, "blockNumber");
  f.contract = json::readText(object, "contract");
  f.from = json::readText(object, "from");
  f.status = json::readInteger(object, "status");
  f.timestamp = json::readText(object, "timestamp");
  f.amount = json::readText(object, "amount");
  f.to = json::readText(object, "to");
  f.ztkFrom = json::readText(object, "ztkFrom");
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
  // A record without a stored timestamp asks the clock on each call, so writing it twice can give
  // two different texts.
  json["timestamp"] = timestamp(clock);
  json["amount"] = amount();
  json["to"] = to();
  json["ztkFrom"] = ztkFrom();
  return json;
}

std::string Ztk2xTxContent::timestamp(const Clock& clock) const {
  // A stored empty text counts as present and is returned as it is.
  return fields_.timestamp ? *fields_.timestamp : localTimeText(clock());
}

}  // namespace zw::net
