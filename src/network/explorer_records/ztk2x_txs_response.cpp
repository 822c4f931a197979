#include "network/explorer_records/ztk2x_txs_response.h"

namespace zw::net {

namespace {
constexpr std::string_view kRecord = "Ztk2xTxsResponse";
}

Ztk2xTxsResponse Ztk2xTxsResponse::fromJson(const data::Json& json) {
  const data::Json& object = data::requireObject(json, kRecord);
  Page page;
  page.totalElements = data::readInteger(object, "totalElements");
  page.totalPages = data::readInteger(object, "totalPages");
  page.number = data::readInteger(object, "number");
  page.size = data::readInteger(object, "size");
  page.numberOfElements = data::readInteger(object, "numberOfElements");
  std::vector<Ztk2xTxContent> content;
  if (const data::Json* list = data::readArray(object, "content")) {
    content.reserve(list->size());
    for (const data::Json& element : *list) content.push_back(Ztk2xTxContent::fromJson(element));
  }
  return Ztk2xTxsResponse(page, std::move(content));
}

data::Json Ztk2xTxsResponse::toJson(const Clock& clock) const {
  using data::orNull;
  data::Json json = data::Json::object();
  json["totalElements"] = orNull(page_.totalElements);
  json["totalPages"] = orNull(page_.totalPages);
  json["number"] = orNull(page_.number);
  json["size"] = orNull(page_.size);
  json["numberOfElements"] = orNull(page_.numberOfElements);
  data::Json content = data::Json::array();
  for (const Ztk2xTxContent& transfer : content_) content.push_back(transfer.toJson(clock));
  json["content"] = std::move(content);
  return json;
}

}  // namespace zw::net
