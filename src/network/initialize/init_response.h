#pragma once

#include <optional>
#include <vector>

#include "common/json_reader.h"
#include "network/initialize/api_device.h"
#include "network/initialize/notice.h"
#include "network/initialize/popup.h"
#include "network/initialize/version.h"

namespace zw::net {

// The application service's reply to the start-up request.
class InitResponse {
 public:
  InitResponse() = default;
  InitResponse(std::vector<Popup> popup, std::optional<Version> version,
               std::optional<APIDevice> apiDevice, std::optional<Notice> notice)
      : popup_(std::move(popup)),
        version_(std::move(version)),
        apiDevice_(std::move(apiDevice)),
        notice_(std::move(notice)) {}

  // The pop-ups are read from "pupup" only, the key as the service spells
  // it. Throws JsonTypeError for a value of the wrong type anywhere.
  static InitResponse fromJson(const Json& json);
  // "pupup", "version", "APIDevice", "notice"; a missing record as null.
  Json toJson() const;

  const std::vector<Popup>& popup() const { return popup_; }
  const std::optional<Version>& version() const { return version_; }
  const std::optional<APIDevice>& apiDevice() const { return apiDevice_; }
  const std::optional<Notice>& notice() const { return notice_; }

 private:
  std::vector<Popup> popup_;
  std::optional<Version> version_;
  std::optional<APIDevice> apiDevice_;
  std::optional<Notice> notice_;
};

}  // namespace zw::net
