// The HTTP client against the local test network: responses come back as
// received, every transport failure is a typed HttpError, and closing a
// client is safe while requests are under way.
#include "chain_client/http/http_client.h"

#include <gtest/gtest.h>

#include <future>

#include "testnet/test_network.h"

namespace zw::chain {
namespace {

using testnet::Fault;
using testnet::RecordedRequest;
using testnet::Reply;
using testnet::TestNetwork;

HttpClientOptions quick(std::chrono::milliseconds total = std::chrono::milliseconds(2000)) {
  HttpClientOptions options;
  options.connectTimeout = std::chrono::milliseconds(2000);
  options.totalTimeout = total;
  return options;
}

TEST(HttpClient, ResponsesComeBackAsReceivedTable) {
  TestNetwork network;
  struct Case {
    int status;
    std::string contentType;
    std::string body;
  };
  const Case cases[] = {
      {200, "application/json", R"({"ok":true})"},
      {201, "text/plain", "created"},
      {404, "text/plain", ""},
      {500, "text/html", "<html><body>500</body></html>"},
      {503, "application/json", R"({"error":"busy"})"},
  };
  const auto client = HttpClient::create(quick());
  for (const auto& c : cases) {
    network.route("GET", "/r" + std::to_string(c.status), [c](const RecordedRequest&) {
      return Reply::text(c.status, c.contentType, c.body);
    });
    const HttpResponse response = client->get(network.url("/r" + std::to_string(c.status)));
    EXPECT_EQ(response.status, c.status);
    EXPECT_EQ(response.body, c.body);
    EXPECT_EQ(response.header("content-type"), c.contentType) << c.status;
  }
}

TEST(HttpClient, SendsMethodHeadersAndBodyAsGiven) {
  TestNetwork network;
  network.route("PUT", "/echo",
                [](const RecordedRequest& r) { return Reply::text(200, "text/plain", r.body); });
  HttpClientOptions options = quick();
  options.userAgent = "zw-test/1.0";
  const auto client = HttpClient::create(options);

  // A body above 1 KiB would make some clients wait for "100 Continue" first.
  const std::string body(4000, 'x');
  const HttpResponse response =
      client->send(HttpRequest{"PUT",
                               network.url("/echo?a=1"),
                               {{"X-Session", "abc"}, {"Content-Type", "text/plain"}},
                               body});
  EXPECT_EQ(response.body, body);
  const RecordedRequest seen = network.requests().back();
  EXPECT_EQ(seen.method, "PUT");
  EXPECT_EQ(seen.header("X-Session"), "abc");
  EXPECT_EQ(seen.header("User-Agent"), "zw-test/1.0");
  EXPECT_EQ(seen.query.find("a")->second, "1");
  EXPECT_FALSE(seen.header("Expect"));

  // A request's own User-Agent wins over the client's.
  client->post(network.url("/echo"), "", {{"User-Agent", "caller/2"}});
  EXPECT_EQ(network.requests().back().header("User-Agent"), "caller/2");
}

TEST(HttpClient, TransportFailuresTable) {
  std::string deadOrigin;
  {
    TestNetwork gone;
    deadOrigin = gone.origin();
  }
  TestNetwork network;
  network.injectFault("/stall", Fault::stall());
  network.route("GET", "/big", [](const RecordedRequest&) {
    return Reply::text(200, "text/plain", std::string(64 * 1024, 'z'));
  });
  struct Case {
    const char* name;
    std::string url;
    HttpClientOptions options;
    HttpError::Kind kind;
  };
  HttpClientOptions small = quick();
  small.maxResponseBytes = 1024;
  const Case cases[] = {
      {"connection refused", deadOrigin + "/x", quick(), HttpError::Kind::ConnectFailed},
      {"no answer", network.url("/stall"), quick(std::chrono::milliseconds(300)),
       HttpError::Kind::Timeout},
      {"body over the limit", network.url("/big"), small, HttpError::Kind::ResponseTooLarge},
      {"not a URL", "no scheme here", quick(), HttpError::Kind::InvalidUrl},
      {"other scheme", "file:///etc/passwd", quick(), HttpError::Kind::InvalidUrl},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto client = HttpClient::create(c.options);
    const auto started = std::chrono::steady_clock::now();
    try {
      client->get(c.url);
      ADD_FAILURE() << "no failure";
    } catch (const HttpError& e) {
      EXPECT_EQ(e.kind(), c.kind) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.url), std::string::npos) << e.what();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  }
  network.releaseStalls();
}

TEST(HttpClient, ReusesItsConnectionForSequentialRequests) {
  TestNetwork network;
  network.route("GET", "/port", [](const RecordedRequest& r) {
    return Reply::text(200, "text/plain", r.header("REMOTE_PORT").value_or("?"));
  });
  const auto client = HttpClient::create(quick());
  const std::string first = client->get(network.url("/port")).body;
  const std::string second = client->get(network.url("/port")).body;
  EXPECT_NE(first, "?");
  EXPECT_EQ(first, second);
  // A separate client has a connection of its own.
  EXPECT_NE(HttpClient::create(quick())->get(network.url("/port")).body, first);
}

TEST(HttpClient, CloseEndsRequestsUnderWayAndRefusesLaterOnes) {
  TestNetwork network;
  network.injectFault("/stall", Fault::stall());
  auto client = HttpClient::create(quick(std::chrono::seconds(30)));
  auto pending = std::async(std::launch::async, [client, url = network.url("/stall")] {
    try {
      client->get(url);
      return HttpError::Kind::Other;
    } catch (const HttpError& e) {
      return e.kind();
    }
  });
  ASSERT_TRUE(network.waitForStall(std::chrono::seconds(10)));
  // The caller may drop its reference: the request keeps the client alive.
  std::weak_ptr<HttpClient> watch = client;
  client->close();
  client.reset();
  ASSERT_EQ(pending.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_EQ(pending.get(), HttpError::Kind::ClientClosed);
  EXPECT_TRUE(watch.expired());

  auto closed = HttpClient::create(quick());
  closed->close();
  try {
    closed->get(network.url("/anything"));
    FAIL() << "no failure";
  } catch (const HttpError& e) {
    EXPECT_EQ(e.kind(), HttpError::Kind::ClientClosed);
  }
  network.releaseStalls();
}

TEST(HttpClient, ProcessDefaultsApplyToNewClients) {
  const HttpClientOptions saved = defaultHttpClientOptions();
  EXPECT_EQ(saved.connectTimeout, std::chrono::seconds(15));
  EXPECT_EQ(saved.totalTimeout, std::chrono::seconds(60));
  EXPECT_TRUE(saved.extraCaFile.empty());

  HttpClientOptions custom = saved;
  custom.userAgent = "zw-default/3";
  setDefaultHttpClientOptions(custom);
  EXPECT_EQ(HttpClient::create()->options().userAgent, "zw-default/3");
  setDefaultHttpClientOptions(saved);
  EXPECT_EQ(HttpClient::create()->options().userAgent, "");
}

}  // namespace
}  // namespace zw::chain
