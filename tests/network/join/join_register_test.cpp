/*
 * Pins the JSON form of the registration request and of its reply without any network traffic.
 * Bodies are compared as serialized text, so key order and explicit nulls count as much as the
 * values. The address test needs a server list loaded from assets, and it relies on running before
 * anything else in the program has loaded one.
 */
#include <string>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

#include "common/app_config.h"
#include "network/config/asset_bundle.h"
#include "network/config/not_initialized_error.h"
#include "network/initialize/api_list.h"
#include "network/join/join_register_request.h"
#include "network/join/join_register_response.h"

namespace zw::net {
namespace {

using zw::Json;
using zw::JsonTypeError;

TEST(JoinRegisterRequest, BodyHasTheSevenKeysInOrder) {
  const std::string hash = "0x" + std::string("0123456789abcdef0123456789abcdef01234567");
  JoinRegisterRequest request("ko_KR", hash, "홍길동");
  EXPECT_EQ(request.id(), "0000");
  // The caller supplies only country, hash and name. The other four values are constants that the
  // request fills in itself.
  EXPECT_EQ(request.toJson().dump(),
            R"({"id":"0000","email":")" + std::string(JoinRegisterRequest::kPlaceholderEmail) +
                R"(","userNm":"홍길동","mobileNum":"0000","publicKeyHash":")" + hash +
                R"(","verificationType":"CELL_PHONE","country":"ko_KR"})");
  // The placeholder is a well-formed address: one "@", a dotted domain.
  std::string email = JoinRegisterRequest::kPlaceholderEmail;
  auto at = email.find('@');
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(email.find('@', at + 1), std::string::npos);
  // Searching from the "@" keeps a dot in the local part from passing for one in the domain.
  EXPECT_NE(email.find('.', at), std::string::npos);
}

// The address follows the registration entry ("service") of the selected
// network's server list, not the application service ("api").
TEST(JoinRegisterRequest, UrlFollowsTheSelectedNetworksServerList) {
  // Built before any list exists and reused for both networks below, so the address must be looked
  // up in url() and not in the constructor.
  JoinRegisterRequest request("ko_KR", "0x01", "n");
  // Nothing in this program has loaded a server list yet.
  EXPECT_THROW(request.url(), config::NotInitializedError);
  zw::testing::TempDir assets;
  // "api" names a different host, so picking the wrong entry would show in the result.
  assets.write(kMainNetInfoAsset, R"({"zorvane": {"api": "https://app.example", "service": "https://ca.example"}})");
  assets.write(kTestNetInfoAsset, R"({"zorvane": {"service": "http://127.0.0.1:8081"}})");
  config::setAssetRoot(assets.path());
  // DEV_NET has no list of its own here: it takes its address from the test network's file.
  const std::pair<Network, const char*> cases[] = {
      {Network::MAIN_NET, "https://ca.example/ca/v1/citizenInfo"},
      {Network::DEV_NET, "http://127.0.0.1:8081/ca/v1/citizenInfo"},
  };
  for (const auto& [network, url] : cases) {
    config::setNetwork(network);
    loadApiList();
    EXPECT_EQ(request.url(), url);
  }
  // The network and the asset root are global, so both are reset for the tests that follow.
  config::setNetwork(Network::MAIN_NET);
  config::setAssetRoot({});
}

TEST(JoinRegisterResponse, RepliesTable) {
  struct Case {
    Json reply;
    std::string json;
  };
  // An absent key and an explicit null read the same, and both are written back as null. A result
  // holding only zorId is still a result, with its seven other fields null, while a missing result
  // stays null as a whole.
  const Case cases[] = {
      {{{"message", "success"},
        {"result",
         {{"id", 12}, {"zorId", "0x0001000000000001a2b3"}, {"citizenId", "c-1"}, {"caOrgId", 3},
          {"userNm", "n"}, {"email", "e"}, {"mobileNum", "0000"}, {"birthday", "1990-01-01"}}}},
       R"({"message":"success","result":{"id":12,"zorId":"0x0001000000000001a2b3","citizenId":"c-1",)"
       R"("caOrgId":3,"userNm":"n","email":"e","mobileNum":"0000","birthday":"1990-01-01"}})"},
      {{{"message", "duplicated"}}, R"({"message":"duplicated","result":null})"},
      {{{"message", nullptr}, {"result", nullptr}}, R"({"message":null,"result":null})"},
      {{{"result", {{"zorId", "0x01"}}}},
       R"({"message":null,"result":{"id":null,"zorId":"0x01","citizenId":null,"caOrgId":null,)"
       R"("userNm":null,"email":null,"mobileNum":null,"birthday":null}})"},
  };
  for (const auto& c : cases) EXPECT_EQ(JoinRegisterResponse::fromJson(c.reply).toJson().dump(), c.json);

  JoinRegisterResponse registered = JoinRegisterResponse::fromJson(
      {{"message", "success"}, {"result", {{"id", 12}, {"caOrgId", 3}, {"zorId", "0x01"}}}});
  ASSERT_TRUE(registered.result().has_value());
  EXPECT_EQ(registered.result()->id(), 12);
  EXPECT_EQ(registered.result()->zorId(), "0x01");
  EXPECT_EQ(registered.result()->raw().caOrgId, 3);
  EXPECT_FALSE(JoinRegisterResponse::fromJson({{"message", "x"}}).result().has_value());
}

TEST(JoinRegisterResponse, WrongTypesFail) {
  // Values are not coerced: "12" is no id and 19900101 is no birthday. A result that is a plain
  // string fails too and is not taken for an absent one.
  const Json bad[] = {
      {{"result", {{"id", "12"}}}},
      {{"result", {{"caOrgId", "3"}}}},
      {{"result", {{"zorId", 1}}}},
      {{"result", {{"birthday", 19900101}}}},
      {{"result", "0x01"}},
      {{"message", 200}},
      {{"message", Json::array()}},
  };
  for (const Json& reply : bad)
    EXPECT_THROW(JoinRegisterResponse::fromJson(reply), JsonTypeError) << reply.dump();
}

}  // namespace
}  // namespace zw::net
