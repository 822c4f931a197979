/*
 * Reads one page of the transaction list and writes it back, leaving each element to
 * MainTxContent. An element that fails to read throws out of the whole page, so a caller never
 * gets part of one.
 */
#include "network/explorer_records/main_txs_response.h"

namespace zw::net {

namespace {
constexpr std::string_view kMainTxsRecord = "MainTxsResponse";
}

MainTxsResponse MainTxsResponse::fromJson(const Json& json) {
  const Json& object = json::requireObject(json, kMainTxsRecord);
  Page page;
  page.totalElements = json::readInteger(object, "totalElements");
  page.totalPages = json::readInteger(object, "totalPages");
  page.number = json::readInteger(object, "number");
  page.size = json::readInteger(object, "size");
  page.numberOfElements = json::readInteger(object, "numberOfElements");
  std::vector<MainTxContent> content;
  // Without a list the page is simply empty, which is not an error.
  if (const Json* list = json::readArray(object, "content")) {
    content.reserve(list->size());
    for (const Json& element : *list) content.push_back(MainTxContent::fromJson(element));
  }
  return MainTxsResponse(page, std::move(content));
}

Json MainTxsResponse::toJson(const Clock& clock) const {
  Json json = Json::object();
  // Counters go through the accessors, so an absent one is written as 0, not null.
  json["totalElements"] = totalElements();
  json["totalPages"] = totalPages();
  json["number"] = number();
  json["size"] = size();
  json["numberOfElements"] = numberOfElements();
  Json content = Json::array();
  // The caller's clock is passed down to date elements that have no timestamp.
  for (const MainTxContent& tx : content_) content.push_back(tx.toJson(clock));
  json["content"] = std::move(content);
  return json;
}

}  // namespace zw::net
