/*
 * Converts one page of token transfers between JSON and its record. Reading checks the outer
 * object and the paging numbers before it parses the transfers, and the first value of a wrong
 * type ends the read with an exception. Writing gives the clock to each transfer.
 */
#include "network/data/ztk2x_txs_response.h"

namespace zw::net {

namespace {
constexpr std::string_view kRecord = "Ztk2xTxsResponse";
}

Ztk2xTxsResponse Ztk2xTxsResponse::fromJson(const Json& json) {
  using namespace json_fields;
  const Json& object = requireObject(json, kRecord);
  Page page;
  page.totalElements = optInt(object, "totalElements", kRecord);
  page.totalPages = optInt(object, "totalPages", kRecord);
  page.number = optInt(object, "number", kRecord);
  page.size = optInt(object, "size", kRecord);
  page.numberOfElements = optInt(object, "numberOfElements", kRecord);
  std::vector<Ztk2xTxContent> content;
  // No list means no transfers, the same result as an empty list.
  if (const Json* list = optList(object, "content", kRecord)) {
    content.reserve(list->size());
    for (const Json& element : *list) content.push_back(Ztk2xTxContent::fromJson(element));
  }
  return Ztk2xTxsResponse(page, std::move(content));
}

Json Ztk2xTxsResponse::toJson(const Clock& clock) const {
  using json_fields::orNull;
  Json json = Json::object();
  // Absent paging numbers are written as null, which optInt reads back as absent, so a round trip
  // does not turn them into 0.
  json["totalElements"] = orNull(page_.totalElements);
  json["totalPages"] = orNull(page_.totalPages);
  json["number"] = orNull(page_.number);
  json["size"] = orNull(page_.size);
  json["numberOfElements"] = orNull(page_.numberOfElements);
  Json content = Json::array();
  for (const Ztk2xTxContent& transfer : content_) content.push_back(transfer.toJson(clock));
  json["content"] = std::move(content);
  return json;
}

}  // namespace zw::net
