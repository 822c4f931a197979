#pragma once

#include <string>
#include <string_view>

#include "common/json_reader.h"

namespace zw::net {

// The start-up request to the application service: which installation and
// device is asking. It has its own thirteen keys rather than the common
// request body.
class InitRequest {
 public:
  static constexpr const char* kPath = "/init";

  // What the request says about the installation, as the configuration
  // reset found it.
  struct Installation {
    std::string appOs;             // "Linux", "Windows", "MacOS", ...
    std::string appVersion;        // sanitised package version
    std::string appBuildNumber;    // sanitised build number
    std::string formedLocaleName;  // "ko_KR"
    std::string deviceCode;        // the persistent 9-character code
    std::string checkToken;        // the fixed four digits of every request
    std::string osVersion;         // as the operating system reports it
    std::string deviceModel;
    std::string deviceName;
    std::string deviceCompany;

    // The process-wide values of the last configuration reset. Throws
    // NotInitializedError before the User-Agent has been built.
    static Installation current();
  };

  // From the current installation. The splash screen passes the push token
  // it has stored; the wallet list passes none.
  explicit InitRequest(std::string pushToken = "");
  InitRequest(const Installation& installation, std::string pushToken);

  // The country part of a formed locale name, lower case: "kr" for ko_KR;
  // empty when the name has no "_".
  static std::string countryCode(std::string_view formedLocaleName);

  // The application service of the selected network's server list followed
  // by the path. Throws NotInitializedError before the list is loaded.
  std::string url() const;

  // The thirteen keys in wire order.
  Json toJson() const;

  const std::string& appOs() const { return appOs_; }
  const std::string& countryCodeValue() const { return countryCode_; }
  const std::string& pushToken() const { return pushToken_; }

 private:
  std::string appOs_;
  std::string appVersion_;
  std::string appCode_;
  std::string countryCode_;
  std::string deviceCode_;
  std::string checkToken_;
  std::string deviceOs_;
  std::string deviceOsVersion_;
  std::string deviceModel_;
  std::string deviceName_;
  std::string deviceCompany_;
  std::string zorId_;  // always empty: the installation is not tied to one wallet
  std::string pushToken_;
};

}  // namespace zw::net
