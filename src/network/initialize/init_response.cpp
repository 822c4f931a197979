#include "network/initialize/init_response.h"

namespace zw::net {

namespace {

constexpr std::string_view kRecord = "InitResponse";

template <typename Record>
std::optional<Record> optRecord(const data::Json& object, std::string_view key) {
  if (const data::Json* value = data::readObject(object, key))
    return Record::fromJson(*value);
  return std::nullopt;
}

template <typename Record>
data::Json recordOrNull(const std::optional<Record>& record) {
  return record ? record->toJson() : data::Json(nullptr);
}

}  // namespace

InitResponse InitResponse::fromJson(const data::Json& json) {
  const data::Json& object = data::requireObject(json, kRecord);
  std::vector<Popup> popup;
  if (const data::Json* list = data::readArray(object, "pupup")) {
    popup.reserve(list->size());
    for (const data::Json& element : *list) popup.push_back(Popup::fromJson(element));
  }
  return InitResponse(std::move(popup), optRecord<Version>(object, "version"),
                      optRecord<APIDevice>(object, "APIDevice"), optRecord<Notice>(object, "notice"));
}

data::Json InitResponse::toJson() const {
  data::Json json = data::Json::object();
  data::Json popup = data::Json::array();
  for (const Popup& entry : popup_) popup.push_back(entry.toJson());
  json["pupup"] = std::move(popup);
  json["version"] = recordOrNull(version_);
  json["APIDevice"] = recordOrNull(apiDevice_);
  json["notice"] = recordOrNull(notice_);
  return json;
}

}  // namespace zw::net
