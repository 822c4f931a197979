#include <string>

#include <gtest/gtest.h>

#include "network/initialize/http.h"
#include "network/initialize/init_request.h"
#include "network/initialize/init_response.h"
#include "support/services_fixture.h"
#include "testnet/app_service.h"

namespace zw::net {
namespace {

using testnet::AppService;
using testnet::Fault;
using zw::Json;

// The application service on a test network, at the address the selected
// network's server list gives it.
class InitExchangeTest : public zw::testing::ServicesFixture {
 protected:
  void SetUp() override {
    configure(nlohmann::json::object(), "Network.TEST_NET");
    dir_.write("assets/resources/raws/testnet_info.json",
               nlohmann::json{{"zorvane", {{"api", network_.url("/app")}}}}.dump());
    loadApiList();
  }

  // What the splash screen does: send, and read the reply of a 200.
  HttpResponse send(const InitRequest& request) { return post(request.url(), request.toJson().dump()); }

  testnet::TestNetwork network_;
  AppService& service_ = network_.mount<AppService>("/app");
};

TEST_F(InitExchangeTest, TheServiceReceivesTheThirteenKeysAndItsReplyReads) {
  InitRequest request("push-1");
  HttpResponse response = send(request);
  ASSERT_EQ(response.status, 200);

  auto received = network_.requestsTo(service_.initPath());
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].method, "POST");
  EXPECT_EQ(received[0].body, request.toJson().dump());  // in order, unchanged
  EXPECT_EQ(received[0].header("Content-Type"), "application/json");
  EXPECT_EQ(received[0].json()["v_push_token"], "push-1");

  InitResponse reply = InitResponse::fromJson(Json::parse(response.body));
  ASSERT_EQ(reply.popup().size(), 1u);
  EXPECT_EQ(reply.popup()[0].title(), "Maintenance");
  EXPECT_EQ(reply.popup()[0].linkType(), "WEB");
  EXPECT_EQ(reply.popup()[0].seq(), "7");
  // Same content (the service built it without caring for key order).
  EXPECT_EQ(nlohmann::json::parse(reply.toJson().dump()), AppService::defaultInitReply());
}

TEST_F(InitExchangeTest, RepliesAsTheServiceMaySendThem) {
  struct Case {
    nlohmann::json reply;
    std::size_t popups;  // SIZE_MAX: the reply does not read
  };
  const Case cases[] = {
      {nlohmann::json::object(), 0},
      {{{"pupup", nullptr}, {"version", nullptr}}, 0},
      {{{"popup", {{{"title", "misspelt the other way"}}}}}, 0},
      {{{"pupup", {{{"title", "a"}}, {{"title", "b"}}, {{"title", "c"}}}}}, 3},
      {{{"pupup", {{{"seq", 7}}}}}, SIZE_MAX},
      {{{"notice", {{"seq", 1}}}}, SIZE_MAX},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply.dump());
    service_.setInitReply(c.reply);
    HttpResponse response = send(InitRequest());
    ASSERT_EQ(response.status, 200);
    const Json body = Json::parse(response.body);
    if (c.popups == SIZE_MAX) {
      EXPECT_THROW(InitResponse::fromJson(body), zw::JsonTypeError);
    } else {
      EXPECT_EQ(InitResponse::fromJson(body).popup().size(), c.popups);
    }
  }
}

// A reply set for a country answers the requests from it; setting the one
// reply for every request takes the country's away again.
TEST_F(InitExchangeTest, TheServiceAnswersACountryWithItsOwnReply) {
  const auto titleFor = [this](const char* locale) {
    InitRequest::Installation installation;
    installation.formedLocaleName = locale;
    const HttpResponse response = send(InitRequest(installation, ""));
    const InitResponse reply = InitResponse::fromJson(Json::parse(response.body));
    return reply.popup().empty() ? std::string() : reply.popup()[0].title().value_or("");
  };
  service_.setInitReplyFor("kr", {{"pupup", {{{"title", "공지"}}}}});
  EXPECT_EQ(titleFor("ko_KR"), "공지");
  EXPECT_EQ(titleFor("en_US"), "Maintenance");
  EXPECT_EQ(titleFor("ko"), "Maintenance") << "no country named";
  service_.setInitReply({{"pupup", {{{"title", "everyone"}}}}});
  EXPECT_EQ(titleFor("ko_KR"), "everyone");
}

TEST_F(InitExchangeTest, AFailingServiceAnswersWithItsStatus) {
  network_.injectFault(service_.initPath(), Fault::httpStatus(500), 1);
  EXPECT_EQ(send(InitRequest()).status, 500);
  EXPECT_EQ(send(InitRequest()).status, 200);
}

}  // namespace
}  // namespace zw::net
