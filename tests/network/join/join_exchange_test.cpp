/*
 * Sends registration requests over HTTP to a simulated service and reads the replies with the
 * production response type. The fixture writes a server list that points at the service, so the
 * address is resolved through the loaded list as well. One test follows a key through a first and
 * a repeated registration, the other replaces the reply with malformed bodies.
 */
#include <string>

#include <gtest/gtest.h>

#include "network/initialize/http.h"
#include "network/join/join_register_request.h"
#include "network/join/join_register_response.h"
#include "support/services_fixture.h"
#include "testnet/citizen_registration.h"

namespace zw::net {
namespace {

using testnet::CitizenRegistration;
using testnet::Fault;
using zw::Json;

const std::string kPublicKeyHash = "0x0123456789abcdef0123456789abcdef01234567";

// The registration service on a test network, at the address the selected
// network's server list gives it.
class JoinExchangeTest : public zw::testing::ServicesFixture {
 protected:
  void SetUp() override {
    configure(nlohmann::json::object(), "Network.TEST_NET");
    dir_.write("assets/resources/raws/testnet_info.json",
               nlohmann::json{{"zorvane", {{"service", network_.url("/ca")}}}}.dump());
    // Comes last: the network must be selected and the asset written before the list is loaded.
    loadApiList();
  }

  // What key creation does: send, then read the reply.
  JoinRegisterResponse registerCitizen(const JoinRegisterRequest& request) {
    HttpResponse response = post(request.url(), request.toJson().dump());
    EXPECT_EQ(response.status, 200);
    return JoinRegisterResponse::fromJson(Json::parse(response.body));
  }

  testnet::TestNetwork network_;
  // Declared after network_ because its initializer calls mount on it, and members are initialized
  // in declaration order.
  CitizenRegistration& registration_ = network_.mount<CitizenRegistration>("/ca");
};

TEST_F(JoinExchangeTest, ANewKeyBecomesACitizenOnce) {
  registration_.setZorId(kPublicKeyHash, "0x0001000000000001a2b3");
  JoinRegisterRequest request("ko_KR", kPublicKeyHash, "tester");

  JoinRegisterResponse first = registerCitizen(request);
  EXPECT_EQ(first.message(), "success");
  ASSERT_TRUE(first.result().has_value());
  EXPECT_EQ(first.result()->zorId(), "0x0001000000000001a2b3");
  EXPECT_EQ(first.result()->id(), 1);
  EXPECT_EQ(first.result()->raw().userNm, "tester");

  auto received = network_.requestsTo(registration_.path());
  // Checked before the repeat below, which would add a second request.
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].body, request.toJson().dump());
  EXPECT_EQ(received[0].header("Content-Type"), "application/json");

  // The service keeps one citizen per key: a repeat has no result to read.
  JoinRegisterResponse again = registerCitizen(request);
  EXPECT_EQ(again.message(), "already registered");
  EXPECT_FALSE(again.result().has_value());
  EXPECT_EQ(registration_.citizens().size(), 1u);
}

TEST_F(JoinExchangeTest, ARepliedCitizenOfTheWrongShapeDoesNotRead) {
  // Each body is valid JSON with one field of the wrong type, so parsing succeeds and fromJson is
  // what throws. A string "12" is not converted to a number.
  const std::string bodies[] = {
      R"({"message": "success", "result": {"id": "12", "zorId": "0x01"}})",
      R"({"message": "success", "result": {"id": 12, "caOrgId": "3"}})",
      R"({"message": "success", "result": {"zorId": 1}})",
      R"({"message": 0})",
  };
  for (const std::string& body : bodies) {
    SCOPED_TRACE(body);
    network_.injectFault(registration_.path(), Fault::rawBody(body), 1);
    EXPECT_THROW(registerCitizen(JoinRegisterRequest("ko_KR", kPublicKeyHash, "tester")),
                 zw::JsonTypeError);
  }
  // The injected body stands in for the service's own handling, so no citizen was stored.
  EXPECT_TRUE(registration_.citizens().empty());
}

}  // namespace
}  // namespace zw::net
