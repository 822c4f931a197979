/*
 * Reads and writes one page of token transfers: five page numbers and a list of records that
 * Ztk2xTxContent converts one by one. List order is kept both ways, and an element that throws
 * ends the reading of the whole page.
 */
#include "network/explorer_records/ztk2x_txs_response.h"

namespace zw::net {

namespace {
constexpr std::string_view kZtk2xTxsRecord = "Ztk2xTxsResponse";
}

Ztk2xTxsResponse Ztk2xTxsResponse::fromJson(const Json& json) {
  const Json& object = json::requireObject(json, kZtk2xTxsRecord);
  Page page;
  page.totalElements = json::readInteger(object, "totalElements");
  page.totalPages = json::readInteger(object, "totalPages");
  page.number = json::readInteger(object, "number");
  page.size = json::readInteger(object, "size");
  page.numberOfElements = json::readInteger(object, "numberOfElements");
  std::vector<Ztk2xTxContent> content;
  // A null pointer skips the loop and leaves the list empty; toJson then writes [] rather than
  // null.
  if (const Json* list = json::readArray(object, "content")) {
    content.reserve(list->size());
    for (const Json& element : *list) content.push_back(Ztk2xTxContent::fromJson(element));
  }
  return Ztk2xTxsResponse(page, std::move(content));
}

Json Ztk2xTxsResponse::toJson(const Clock& clock) const {
  Json json = Json::object();
  // The page numbers keep a gap visible as null, unlike the fields of a transfer, which are
  // written with defaults.
  json["totalElements"] = json::orNull(page_.totalElements);
  json["totalPages"] = json::orNull(page_.totalPages);
  json["number"] = json::orNull(page_.number);
  json["size"] = json::orNull(page_.size);
  json["numberOfElements"] = json::orNull(page_.numberOfElements);
  Json content = Json::array();
  for (const Ztk2xTxContent& transfer : content_) content.push_back(transfer.toJson(clock));
  json["content"] = std::move(content);
  return json;
}

}  // namespace zw::net
