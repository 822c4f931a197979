/*
 * Checks the body and address of the start-up request. Most cases build it from a fixed,
 * hand-filled installation, so the expected text can be written out in full. The last test builds
 * it from the running program instead, which needs the folders, configuration, network, server
 * list and User-Agent set up in that order, and puts the process-wide settings back afterwards.
 */
#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "common/app_config.h"
#include "database/app_support_dir.h"
#include "network/config/asset_bundle.h"
#include "network/config/config_dir.h"
#include "network/config/configuration.h"
#include "network/config/not_initialized_error.h"
#include "network/initialize/api_list.h"
#include "network/initialize/init_request.h"
#include "network/initialize/user_agent.h"
#include "support/temp_dir.h"

namespace zw::net {
namespace {

using zw::Json;
using zw::JsonTypeError;

InitRequest::Installation linuxDesktop() {
  InitRequest::Installation installation;
  installation.appOs = "Linux";
  installation.appVersion = "1.2.0";
  installation.appBuildNumber = "120";
  installation.formedLocaleName = "ko_KR";
  installation.deviceCode = "aZ09bY18c";
  installation.checkToken = "4820";
  installation.osVersion = "6.1.0-18-amd64";
  installation.deviceModel = "ThinkPad X1";
  installation.deviceName = "Debian GNU/Linux 12 (bookworm)";
  installation.deviceCompany = "LENOVO";
  return installation;
}

TEST(InitRequest, BodyHasTheThirteenKeysInOrder) {
  // Comparing the dumped text fixes the order of the keys as well as their values. One piece uses
  // the json delimiter because the device name ends in a parenthesis followed by a quote, which
  // would close a plain raw string early.
  EXPECT_EQ(InitRequest(linuxDesktop(), "").toJson().dump(),
            R"({"v_app_os":"Linux","v_app_version":"1.2.0","v_app_code":"120","v_country_code":"kr",)"
            R"("v_device_code":"aZ09bY18c","check_token":"4820","v_device_os":"Linux",)"
            R"("v_device_os_version":"6.1.0-18-amd64","v_device_model":"ThinkPad X1",)"
            R"json("v_device_name":"Debian GNU/Linux 12 (bookworm)","v_device_company":"LENOVO",)json"
            R"("v_zorid":"","v_push_token":""})");
  Json withToken = InitRequest(linuxDesktop(), "push-token-1").toJson();
  EXPECT_EQ(withToken["v_push_token"], "push-token-1");
  EXPECT_EQ(withToken["v_zorid"], "");
}

TEST(InitRequest, CountryCodeTable) {
  struct Case {
    const char* locale;
    const char* country;
  };
  // The country is the lower-cased part after the underscore, whatever the language: ko_US gives
  // us. With no underscore, or nothing after it, the code is empty.
  const Case cases[] = {
      {"ko_KR", "kr"}, {"en_US", "us"}, {"ko_US", "us"}, {"en_", ""}, {"en", ""}, {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(InitRequest::countryCode(c.locale), c.country) << c.locale;
    InitRequest::Installation installation = linuxDesktop();
    installation.formedLocaleName = c.locale;
    EXPECT_EQ(InitRequest(installation, "").toJson()["v_country_code"], c.country) << c.locale;
  }
}

// The request describes this installation as the last configuration reset
// found it, and goes to the application service of the selected network.
TEST(InitRequest, FromTheCurrentInstallation) {
  // Nothing in this program has built the User-Agent or loaded a server list.
  EXPECT_THROW(InitRequest(), config::NotInitializedError);
  // A given installation can be turned into a body without any set-up, as the tests above do, but
  // its address needs the server list.
  EXPECT_THROW(InitRequest(linuxDesktop(), "").url(), config::NotInitializedError);

  zw::testing::TempDir dir;
  std::optional<std::string> oldLcAll;
  // The value is copied because setenv may invalidate the pointer from getenv. The optional keeps
  // an unset variable apart from an empty one.
  if (const char* old = std::getenv("LC_ALL")) oldLcAll = old;
  ::setenv("LC_ALL", "ko_KR.UTF-8", 1);
  config::setConfigDir(dir / "config");
  config::setAssetRoot(dir.path());
  db::setApplicationSupportDirectory(dir / "data");
  dir.write(kTestNetInfoAsset, R"({"zorvane": {"api": "http://127.0.0.1:8082", "service": "https://ca.example"}})");
  // The folders and the asset file must be in place before this call and the ones after it. The
  // network is chosen before loadApiList, because the selection decides which server list is read.
  config::initConfig();
  config::setNetwork(Network::DEV_NET);
  loadApiList();
  // The spaces and the hyphen are deliberate: 1.2.0-beta 1 is expected in the body as 1.2.0beta1,
  // and 12 0 as 120.
  initUserAgent({"zorwallet", "1.2.0-beta 1", "12 0"});

  const AppInfo app = appInfo();
  InitRequest request;
  EXPECT_EQ(request.url(), "http://127.0.0.1:8082/init");
  Json body = request.toJson();
  EXPECT_EQ(body["v_app_os"], "Linux");
  EXPECT_EQ(body["v_device_os"], "Linux");
  EXPECT_EQ(body["v_app_version"], "1.2.0beta1");
  EXPECT_EQ(body["v_app_code"], "120");
  EXPECT_EQ(body["v_country_code"], "kr");
  // Calling generateCode again must give the code already in the body, so it has to be stable for
  // one installation.
  EXPECT_EQ(body["v_device_code"], generateCode());
  EXPECT_EQ(body["check_token"], defaultBody()["check_token"]);
  EXPECT_EQ(body["v_device_os_version"], app.osVersion);
  // Without this, the comparison above would also hold for two empty strings.
  EXPECT_FALSE(app.osVersion.empty());
  EXPECT_EQ(body["v_device_model"], app.device.model);
  EXPECT_EQ(body["v_device_name"], app.device.name);
  EXPECT_EQ(body["v_device_company"], app.device.company);
  EXPECT_EQ(body["v_zorid"], "");
  EXPECT_EQ(body["v_push_token"], "");
  EXPECT_EQ(InitRequest("stored-push-token").toJson()["v_push_token"], "stored-push-token");

  // These settings outlive the test, so they are reset while the temporary folder they point into
  // still exists.
  config::setNetwork(Network::MAIN_NET);
  config::setAssetRoot({});
  config::setConfigDir({});
  db::setApplicationSupportDirectory(std::nullopt);
  if (oldLcAll) ::setenv("LC_ALL", oldLcAll->c_str(), 1); else ::unsetenv("LC_ALL");
}

}  // namespace
}  // namespace zw::net
