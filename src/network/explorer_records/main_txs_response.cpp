#include "network/explorer_records/main_txs_response.h"

namespace zw::net {

namespace {
constexpr std::string_view kRecord = "MainTxsResponse";
}

MainTxsResponse MainTxsResponse::fromJson(const data::Json& json) {
  const data::Json& object = data::requireObject(json, kRecord);
  Page page;
  page.totalElements = data::readInteger(object, "totalElements");
  page.totalPages = data::readInteger(object, "totalPages");
  page.number = data::readInteger(object, "number");
  page.size = data::readInteger(object, "size");
  page.numberOfElements = data::readInteger(object, "numberOfElements");
  std::vector<MainTxContent> content;
  if (const data::Json* list = data::readArray(object, "content")) {
    content.reserve(list->size());
    for (const data::Json& element : *list) content.push_back(MainTxContent::fromJson(element));
  }
  return MainTxsResponse(page, std::move(content));
}

data::Json MainTxsResponse::toJson(const Clock& clock) const {
  data::Json json = data::Json::object();
  json["totalElements"] = totalElements();
  json["totalPages"] = totalPages();
  json["number"] = number();
  json["size"] = size();
  json["numberOfElements"] = numberOfElements();
  data::Json content = data::Json::array();
  for (const MainTxContent& tx : content_) content.push_back(tx.toJson(clock));
  json["content"] = std::move(content);
  return json;
}

}  // namespace zw::net
