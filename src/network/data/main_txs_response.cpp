/*
 * Converts one page of transactions between JSON and its record. The paging numbers are read
 * first, then each element of "content" goes through MainTxContent, and writing follows the same
 * key order. The clock given to toJson is only passed on to the elements.
 */
#include "network/data/main_txs_response.h"

namespace zw::net {

namespace {
constexpr std::string_view kRecord = "MainTxsResponse";
}

MainTxsResponse MainTxsResponse::fromJson(const Json& json) {
  using namespace json_fields;
  const Json& object = requireObject(json, kRecord);
  Page page;
  page.totalElements = optInt(object, "totalElements", kRecord);
  page.totalPages = optInt(object, "totalPages", kRecord);
  page.number = optInt(object, "number", kRecord);
  page.size = optInt(object, "size", kRecord);
  page.numberOfElements = optInt(object, "numberOfElements", kRecord);
  std::vector<MainTxContent> content;
  // A missing or null "content" gives an empty page. An element that fails to parse throws out of
  // the loop, so no partial page is returned.
  if (const Json* list = optList(object, "content", kRecord)) {
    content.reserve(list->size());
    for (const Json& element : *list) content.push_back(MainTxContent::fromJson(element));
  }
  return MainTxsResponse(page, std::move(content));
}

Json MainTxsResponse::toJson(const Clock& clock) const {
  Json json = Json::object();
  json["totalElements"] = totalElements();
  json["totalPages"] = totalPages();
  json["number"] = number();
  json["size"] = size();
  json["numberOfElements"] = numberOfElements();
  // Created as an array so that a page without transactions writes [] and not null.
  Json content = Json::array();
  for (const MainTxContent& tx : content_) content.push_back(tx.toJson(clock));
  json["content"] = std::move(content);
  return json;
}

}  // namespace zw::net
