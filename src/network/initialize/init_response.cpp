/*
 * Reads the start-up reply into a list of popups and three optional records, and writes it back.
 * Each nested record converts itself, and an exception from one of them ends the whole reading.
 */
#include "network/initialize/init_response.h"

namespace zw::net {

namespace {

constexpr std::string_view kInitRecord = "InitResponse";

template <typename Record>
std::optional<Record> optRecord(const Json& object, std::string_view key) {
  // A null pointer means there is no record to parse and gives an empty optional.
  if (const Json* value = json::readObject(object, key)) return Record::fromJson(*value);
  return std::nullopt;
}

template <typename Record>
Json recordOrNull(const std::optional<Record>& record) {
  // The explicit Json gives both branches one type; an empty record is written as null, so its key
  // stays in the output.
  return record ? record->toJson() : Json(nullptr);
}

}  // namespace

InitResponse InitResponse::fromJson(const Json& json) {
  const Json& object = json::requireObject(json, kInitRecord);
  std::vector<Popup> popup;
  // This key and the one in toJson must stay spelled alike, or a written reply would lose its
  // popups when read again.
  if (const Json* list = json::readArray(object, "pupup")) {
    popup.reserve(list->size());
    for (const Json& element : *list) popup.push_back(Popup::fromJson(element));
  }
  return InitResponse(std::move(popup), optRecord<Version>(object, "version"),
                      optRecord<APIDevice>(object, "APIDevice"),
                      optRecord<Notice>(object, "notice"));
}

Json InitResponse::toJson() const {
  Json json = Json::object();
  Json popup = Json::array();
  for (const Popup& entry : popup_) popup.push_back(entry.toJson());
  json["pupup"] = std::move(popup);
  json["version"] = recordOrNull(version_);
  json["APIDevice"] = recordOrNull(apiDevice_);
  json["notice"] = recordOrNull(notice_);
  return json;
}

}  // namespace zw::net
