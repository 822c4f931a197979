#include "network/explorer_records/ztk2x_tx_content.h"

namespace zw::net {

namespace {
constexpr std::string_view kRecord = "Ztk2xTxContent";
}

Ztk2xTxContent Ztk2xTxContent::fromJson(const data::Json& json) {
  const data::Json& object = data::requireObject(json, kRecord);
  Fields f;
  f.ztkType = data::readText(object, "ztkType");
  f.ztkMethod = data::readInteger(object, "ztkMethod");
  f.txHash = data::readText(object, "txHash");
  f.blockNumber = data::readText(object, "blockNumber");
  f.contract = data::readText(object, "contract");
  f.from = data::readText(object, "from");
  f.status = data::readInteger(object, "status");
  f.timestamp = data::readText(object, "timestamp");
  f.amount = data::readText(object, "amount");
  f.to = data::readText(object, "to");
  f.ztkFrom = data::readText(object, "ztkFrom");
  return Ztk2xTxContent(std::move(f));
}

data::Json Ztk2xTxContent::toJson(const Clock& clock) const {
  data::Json json = data::Json::object();
  json["ztkType"] = ztkType();
  json["ztkMethod"] = ztkMethod();
  json["txHash"] = txHash();
  json["blockNumber"] = blockNumber();
  json["contract"] = contract();
  json["from"] = from();
  json["status"] = status();
  json["timestamp"] = timestamp(clock);
  json["amount"] = amount();
  json["to"] = to();
  json["ztkFrom"] = ztkFrom();
  return json;
}

std::string Ztk2xTxContent::timestamp(const Clock& clock) const {
  return fields_.timestamp ? *fields_.timestamp : localTimeText(clock());
}

}  // namespace zw::net
