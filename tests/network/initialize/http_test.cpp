/*
 * Sends requests with post and get to a local test server and checks what came back, what the
 * server recorded and what reached the log. The fixture must name the server as the gateway before
 * the requests start, and gives the path /echo one route per method. The tests cover the headers
 * the two calls set, the masking of tokens in the log, and how failures surface: a status of any
 * kind checked here is returned, while a missing reply throws chain::HttpError. The last test
 * changes the trusted CA file and reloads the configuration around it.
 */
#include "network/initialize/http.h"

#include <gtest/gtest.h>

#include "chain_client/http/http_error.h"
#include "support/services_fixture.h"
#include "testnet/scoped_http_client_options.h"
#include "testnet/test_certificate_authority.h"
#include "testnet/test_network.h"

namespace zw::net {
namespace {

using testnet::Fault;
using testnet::RecordedRequest;
using testnet::Reply;
using testnet::TestNetwork;

class HttpTest : public zw::testing::ServicesFixture {
 protected:
  void SetUp() override {
    configure({{"gateway", server_.origin()}});
    server_.route("POST", "/echo", [](const RecordedRequest& r) {
      return Reply::json({{"got", r.body}});
    });
    server_.route("GET", "/echo", [](const RecordedRequest&) {
      return Reply::json({{"ok", true}});
    });
  }
  TestNetwork server_;
};

TEST_F(HttpTest, PostSetsItsOwnHeadersOverTheCallersAndLogsTheRequest) {
  // The first two names differ in case from the ones post sets, so a case-sensitive match would
  // leave duplicates beside post's own entries. The list is a named variable because post also
  // writes its result back into it.
  HttpHeaders headers{
      {"user-agent", "spoofed/1.0"}, {"CONTENT-TYPE", "text/plain"}, {"X-Trace", "7"}};
  ScopedLogCapture log(LogChannel::Main);
  const HttpResponse response = post(server_.url("/echo"), R"({"a":1})", headers);
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(nlohmann::json::parse(response.body)["got"], R"({"a":1})");

  const std::string ua = getUserAgent();
  const RecordedRequest sent = server_.requestsTo("/echo").at(0);
  EXPECT_EQ(sent.header("User-Agent"), ua);
  EXPECT_EQ(sent.header("Content-Type"), "application/json");
  EXPECT_EQ(sent.header("X-Trace"), "7");
  EXPECT_EQ(sent.body, R"({"a":1})");
  // The caller's list now holds what was sent.
  EXPECT_EQ(
      headers,
      (HttpHeaders{{"X-Trace", "7"}, {"Content-Type", "application/json"}, {"User-Agent", ua}}));
  // The log holds a line break as a backslash and an n, and puts two backslashes before each quote
  // inside the body, so {"a":1} is expected as {\\"a\\":1}.
  const std::string expectedLine =
      "[POST] url : " + server_.url("/echo") +
      "\\nheaders : {\"X-Trace\":\"7\",\"Content-Type\":\"application/json\","
      "\"User-Agent\":" +
      nlohmann::json(ua).dump() + "}" + R"(\nbody : "{\\"a\\":1}")";
  EXPECT_TRUE(log.contains(expectedLine)) << log.text();
}

// The start-up's push token and a header's credential go to the server as
// given and reach the log masked.
TEST_F(HttpTest, TokensReachTheServerButNotTheLog) {
  HttpHeaders headers{{"Authorization", "Bearer tk-1"}};
  ScopedLogCapture log(LogChannel::Main);
  const std::string body = R"({"v_push_token":"pt-1","a":1})";
  EXPECT_EQ(post(server_.url("/echo"), body, headers).status, 200);
  const RecordedRequest sent = server_.requestsTo("/echo").at(0);
  EXPECT_EQ(sent.body, body);
  EXPECT_EQ(sent.header("Authorization"), "Bearer tk-1");
  // Finding the request line first shows that the capture worked; the two absence checks below
  // would also pass on an empty log.
  EXPECT_TRUE(log.contains("[POST] url : " + server_.url("/echo"))) << log.text();
  EXPECT_FALSE(log.contains("pt-1")) << log.text();
  EXPECT_FALSE(log.contains("tk-1")) << log.text();
  // The member beside the token must stay readable: masking replaces a value, not the whole body.
  EXPECT_TRUE(log.contains(R"(\\"a\\":1)")) << log.text();
}

TEST_F(HttpTest, GetCarriesTheSameHeadersAndLogsWithoutABody) {
  ScopedLogCapture log(LogChannel::Main);
  EXPECT_EQ(get(server_.url("/echo")).status, 200);
  const RecordedRequest sent = server_.requestsTo("/echo").at(0);
  EXPECT_EQ(sent.method, "GET");
  EXPECT_EQ(sent.header("Content-Type"), "application/json");
  EXPECT_EQ(sent.header("User-Agent"), getUserAgent());
  EXPECT_TRUE(
      log.contains("[GET] url : " + server_.url("/echo") + "\\nheaders : {\"Content-Type\""));
  EXPECT_FALSE(log.contains("body : "));
}

TEST_F(HttpTest, EveryStatusIsAResponseAndNoResponseIsAnError) {
  struct Case {
    const char* name;
    int status;  // 0: no response
    testnet::Fault fault;
  };
  const Case cases[] = {
      {"500 with a page", 500, Fault::httpStatus(500)},
      {"404", 404, Fault::httpStatus(404)},
      {"200 with garbage", 200, Fault::rawBody("<<not json>>")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fault is good for one request, so no case leaks into the next.
    server_.injectFault("/echo", c.fault, 1);
    const HttpResponse response = post(server_.url("/echo"), "{}");
    EXPECT_EQ(response.status, c.status);
    EXPECT_EQ(response.body, c.fault.reply.body);
  }
  EXPECT_THROW(get("not a url"), chain::HttpError);
  std::string gone;
  {
    // This server is destroyed at the end of the block, which leaves an address where it no longer
    // answers.
    TestNetwork closed;
    gone = closed.url("/echo");
  }
  EXPECT_THROW(post(gone, "{}"), chain::HttpError);
}

TEST_F(HttpTest, ASilentServerEndsInTheTotalTimeout) {
  // Both limits are well below the five seconds allowed at the end, which leaves slack for a slow
  // machine.
  testnet::ScopedHttpClientOptions quick(testnet::ScopedHttpClientOptions::withTimeouts(
      std::chrono::seconds(2), std::chrono::milliseconds(300)));
  server_.injectFault("/echo", Fault::stall());
  const auto started = std::chrono::steady_clock::now();
  try {
    post(server_.url("/echo"), "{}");
    ADD_FAILURE() << "a stalled request returned";
  } catch (const chain::HttpError& e) {
    // A refused connection throws the same type, so only the kind tells a timeout from it.
    EXPECT_EQ(e.kind(), chain::HttpError::Kind::Timeout) << e.what();
  }
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  server_.releaseStalls();
}

TEST_F(HttpTest, AHeaderThatWouldSplitIsRefusedBeforeSending) {
  const HttpHeaders bad[] = {
      {{"X-A", "1\r\nX-Injected: 2"}}, {{"X-A\n", "1"}}, {{"X A", "1"}}, {{"", "1"}}};
  // The copy is needed because post takes a list it can modify and these entries are const.
  for (HttpHeaders headers : bad) {
    EXPECT_THROW(post(server_.url("/echo"), "{}", headers), std::invalid_argument);
  }
  // Throwing is not enough: no part of a refused request may have reached the server.
  EXPECT_TRUE(server_.requests().empty());
}

// Certificates themselves are covered with the HTTP client; here: the CA file
// of the configuration folder is what the application's requests trust.
TEST_F(HttpTest, ExtraCaOfTheConfigFolderIsTrustedAndNothingElse) {
  testnet::TestCertificateAuthority ca;
  TestNetwork secure(ca.issue());
  secure.route("GET", "/hello",
               [](const RecordedRequest&) { return Reply::text(200, "text/plain", "hi"); });

  std::string lines;
  setLogSink([&](LogChannel, std::string_view line) { lines.append(line).push_back('\n'); });
  try {
    get(secure.url("/hello"));
    ADD_FAILURE() << "an unknown CA was trusted";
  } catch (const chain::HttpError& e) {
    EXPECT_EQ(e.kind(), chain::HttpError::Kind::BadCertificate);
  }
  // The sink refers to the local string, so it is removed before the string is read and well
  // before it goes out of scope.
  setLogSink(nullptr);
  EXPECT_NE(lines.find("[BadCertificate] " + secure.hostPort()), std::string::npos) << lines;

  std::filesystem::copy_file(ca.caFile(), config::configDir() / config::kExtraCaFileName);
  config::initConfig();
  EXPECT_EQ(get(secure.url("/hello")).body, "hi");

  // The success above must not outlive the file, whether through remembered trust or a connection
  // kept open.
  std::filesystem::remove(config::configDir() / config::kExtraCaFileName);
  config::initConfig();
  EXPECT_THROW(get(secure.url("/hello")), chain::HttpError);
}

}  // namespace
}  // namespace zw::net
