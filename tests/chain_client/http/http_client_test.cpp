// The HTTP client against the local test network: responses come back as
// received, every transport failure is a typed HttpError, and closing a
// client is safe while requests are under way.
#include "chain_client/http/http_client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <future>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "chain_client/core/request/post_request.h"
#include "testnet/dropping_server.h"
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

// A header line holding a line break would send headers of whoever wrote
// its value (a session id from a link): such a request fails as one that
// never left, and the server sees nothing of it.
TEST(HttpClient, AHeaderWithALineBreakIsNeverSent) {
  TestNetwork network;
  network.route("POST", "/auth", [](const RecordedRequest&) { return Reply::text(200, "", ""); });
  const struct {
    const char* name;
    HttpHeaders headers;
    std::string method = "POST";
    std::string userAgent;
  } cases[] = {
      {"CR LF in a value", {{"session", "s-1\r\nX-Injected: yes"}}},
      {"LF alone", {{"session", "s-1\nX-Injected: yes"}}},
      {"CR alone", {{"session", "s-1\rX-Injected: yes"}}},
      {"NUL in a value", {{"session", std::string("s-1\0X", 5)}}},
      {"a line break in a name", {{"X-A\r\nX-Injected", "yes"}}},
      {"a line break in the method", {}, "POST /auth HTTP/1.1\r\nX-Injected: yes\r\nX"},
      {"a line break in the client's user agent", {}, "POST", "zw/1\r\nX-Injected: yes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HttpClientOptions options = quick();
    options.userAgent = c.userAgent;
    const auto client = HttpClient::create(options);
    try {
      client->send(HttpRequest{c.method, network.url("/auth"), c.headers, "{}"});
      ADD_FAILURE() << "sent";
    } catch (const HttpError& e) {
      EXPECT_EQ(e.kind(), HttpError::Kind::InvalidUrl) << e.what();
      EXPECT_EQ(std::string(e.what()).find("X-Injected: yes"), std::string::npos) << e.what();
    }
  }
  EXPECT_TRUE(network.requests().empty());
  // A value with a tab or any other text is a value as before.
  const auto client = HttpClient::create(quick());
  client->post(network.url("/auth"), "{}", {{"session", "s-1\tx \xc3\xa9"}});
  ASSERT_EQ(network.requests().size(), 1u);
  EXPECT_EQ(network.requests().back().header("session"), "s-1\tx \xc3\xa9");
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

// A route that holds the first requests until `gathered` of them are in it
// at once (or a generous time has passed), lets every later one through, and
// records how many were ever in at once and on which connections they came.
class GatheringRoute {
 public:
  GatheringRoute(TestNetwork& network, const std::string& path, std::size_t gathered)
      : gathered_(gathered) {
    network.route("GET", path, [this](const RecordedRequest& r) {
      std::unique_lock lock(mutex_);
      ports_.insert(r.header("REMOTE_PORT").value_or("?"));
      peak_ = std::max(peak_, ++inside_);
      if (inside_ >= gathered_) released_ = true;
      changed_.notify_all();
      changed_.wait_for(lock, std::chrono::seconds(20), [this] { return released_; });
      --inside_;
      return Reply::text(200, "text/plain", "ok");
    });
  }
  std::size_t peak() {
    std::lock_guard lock(mutex_);
    return peak_;
  }
  std::set<std::string> ports() {
    std::lock_guard lock(mutex_);
    return ports_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  const std::size_t gathered_;
  bool released_ = false;
  std::size_t inside_ = 0;
  std::size_t peak_ = 0;
  std::set<std::string> ports_;
};

// Collects the outcomes of started requests.
class Outcomes {
 public:
  HttpClient::Completion completion() {
    return [this](HttpResponse response, std::exception_ptr failure) {
      std::lock_guard lock(mutex_);
      if (failure) {
        try {
          std::rethrow_exception(failure);
        } catch (const HttpError& e) {
          kinds_.push_back(e.kind());
        } catch (...) {
          kinds_.push_back(HttpError::Kind::Other);
        }
      } else {
        statuses_.push_back(response.status);
      }
      changed_.notify_all();
    };
  }
  // Waits until `count` outcomes are in; false after a generous time.
  bool waitFor(std::size_t count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(60),
                             [&] { return statuses_.size() + kinds_.size() >= count; });
  }
  std::vector<long> statuses() {
    std::lock_guard lock(mutex_);
    return statuses_;
  }
  std::vector<HttpError::Kind> kinds() {
    std::lock_guard lock(mutex_);
    return kinds_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<long> statuses_;
  std::vector<HttpError::Kind> kinds_;
};

TEST(HttpClient, RequestsOfOneClientAreInFlightTogetherWithinTheBoundPerHost) {
  struct Case {
    std::size_t bound;
    std::size_t requests;
  };
  // Every request at once below the bound; never more than the bound, on
  // as many connections, above it.
  for (const Case c : {Case{64, 40}, Case{3, 12}}) {
    SCOPED_TRACE(c.bound);
    TestNetwork network;
    const std::size_t wave = std::min(c.bound, c.requests);
    GatheringRoute route(network, "/gather", wave);
    HttpClientOptions options = quick(std::chrono::seconds(60));
    options.maxConnectionsPerHost = c.bound;
    const auto client = HttpClient::create(options);
    Outcomes outcomes;
    for (std::size_t i = 0; i < c.requests; ++i) {
      client->start(HttpRequest{"GET", network.url("/gather"), {}, {}}, outcomes.completion());
    }
    ASSERT_TRUE(outcomes.waitFor(c.requests));
    EXPECT_EQ(outcomes.statuses(), std::vector<long>(c.requests, 200));
    EXPECT_EQ(route.peak(), wave);
    EXPECT_EQ(route.ports().size(), wave);
    // The connections stay open for the next requests.
    for (std::size_t i = 0; i < wave; ++i) {
      client->start(HttpRequest{"GET", network.url("/gather"), {}, {}}, outcomes.completion());
    }
    ASSERT_TRUE(outcomes.waitFor(c.requests + wave));
    EXPECT_EQ(route.ports().size(), wave);
  }
}

TEST(HttpClient, CloseFailsEveryRequestUnderWayOrWaiting) {
  TestNetwork network;
  network.injectFault("/stall", Fault::stall(), 100);
  HttpClientOptions options = quick(std::chrono::seconds(60));
  options.maxConnectionsPerHost = 2;
  auto client = HttpClient::create(options);
  Outcomes outcomes;
  // Two stall on the wire, four wait for a connection.
  for (int i = 0; i < 6; ++i) {
    client->start(HttpRequest{"GET", network.url("/stall"), {}, {}}, outcomes.completion());
  }
  ASSERT_TRUE(network.waitForStall(std::chrono::seconds(10)));
  client->close();
  ASSERT_TRUE(outcomes.waitFor(6));
  EXPECT_EQ(outcomes.kinds(), std::vector<HttpError::Kind>(6, HttpError::Kind::ClientClosed));
  network.releaseStalls();
}

TEST(HttpClient, RequestsThatCannotStartAnswerAtOnceOnTheCallersThread) {
  TestNetwork network;
  const auto client = HttpClient::create(quick());
  struct Case {
    const char* name;
    std::string url;
    bool closeFirst;
    HttpError::Kind kind;
  };
  const Case cases[] = {
      {"not a URL", "no scheme here", false, HttpError::Kind::InvalidUrl},
      {"closed client", network.url("/x"), true, HttpError::Kind::ClientClosed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.closeFirst) client->close();
    Outcomes outcomes;
    const auto caller = std::this_thread::get_id();
    std::thread::id answeredOn;
    auto completion = outcomes.completion();
    client->start(HttpRequest{"GET", c.url, {}, {}},
                  [&](HttpResponse response, std::exception_ptr failure) {
                    answeredOn = std::this_thread::get_id();
                    completion(std::move(response), failure);
                  });
    EXPECT_EQ(answeredOn, caller);
    EXPECT_EQ(outcomes.kinds(), std::vector<HttpError::Kind>{c.kind});
  }
  EXPECT_TRUE(network.requests().empty());
}

TEST(HttpClient, ACompletionMayStartRequestsButNeverWaitOnItsClient) {
  TestNetwork network;
  network.route("GET", "/n", [](const RecordedRequest& r) {
    return Reply::text(200, "text/plain", r.queryValue("i"));
  });
  auto client = HttpClient::create(quick());
  std::promise<std::vector<std::string>> chained;
  std::vector<std::string> bodies;
  std::string refusal;
  // Three requests, each started from the completion of the one before;
  // the last one also tries to wait on the client, which must refuse.
  std::function<void(int)> next = [&](int i) {
    client->start(HttpRequest{"GET", network.url("/n?i=" + std::to_string(i)), {}, {}},
                  [&, i](HttpResponse response, std::exception_ptr failure) {
                    bodies.push_back(failure ? "failed" : response.body);
                    if (i < 3) return next(i + 1);
                    try {
                      client->get(network.url("/n?i=4"));
                    } catch (const std::logic_error& e) {
                      refusal = e.what();
                    }
                    chained.set_value(bodies);
                  });
  };
  next(1);
  auto done = chained.get_future();
  ASSERT_EQ(done.wait_for(std::chrono::seconds(30)), std::future_status::ready);
  EXPECT_EQ(done.get(), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_FALSE(refusal.empty());
  // Waiting from any other thread still works.
  EXPECT_EQ(client->get(network.url("/n?i=5")).body, "5");
  // One request at a time, chained or not, keeps to one open connection.
  std::set<int> ports;
  for (const auto& request : network.requests()) ports.insert(request.remotePort);
  EXPECT_EQ(ports.size(), 1u);
}

// A completion must return quickly, but one that is slow (a large reply to
// read) holds back only the replies of its own thread: the rest of its
// burst is read on the client's other threads meanwhile. With one thread,
// every reply waits behind it.
TEST(HttpClient, ASlowCompletionHoldsBackOnlyTheRepliesOfItsThread) {
  struct Case {
    std::size_t threads;
    std::chrono::milliseconds patience;
    bool othersArrive;
  };
  for (const Case c :
       {Case{4, std::chrono::seconds(20), true}, Case{1, std::chrono::milliseconds(300), false}}) {
    SCOPED_TRACE(c.threads);
    TestNetwork network;
    network.route("GET", "/x",
                  [](const RecordedRequest&) { return Reply::text(200, "text/plain", "x"); });
    HttpClientOptions options = quick(std::chrono::seconds(60));
    options.threads = c.threads;
    const auto client = HttpClient::create(options);
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t answered = 0;
    bool slowTaken = false;
    std::optional<bool> othersArrived;
    constexpr std::size_t kBurst = 8;
    for (std::size_t i = 0; i < kBurst; ++i) {
      client->start(
          HttpRequest{"GET", network.url("/x"), {}, {}}, [&](HttpResponse, std::exception_ptr) {
            std::unique_lock lock(mutex);
            if (!slowTaken) {
              // The first reply read is the slow one: it waits for
              // another reply of the burst to be read.
              slowTaken = true;
              othersArrived = changed.wait_for(lock, c.patience, [&] { return answered > 0; });
            }
            ++answered;
            changed.notify_all();
          });
    }
    std::unique_lock lock(mutex);
    ASSERT_TRUE(
        changed.wait_for(lock, std::chrono::seconds(60), [&] { return answered == kBurst; }));
    EXPECT_EQ(othersArrived, c.othersArrive);
  }
}

TEST(HttpClient, AClientDroppedInItsOwnCompletionEndsCleanly) {
  TestNetwork network;
  network.route("GET", "/x", [](const RecordedRequest&) { return Reply::text(200, "text/plain", "x"); });
  std::weak_ptr<HttpClient> watch;
  std::promise<long> answered;
  {
    auto client = HttpClient::create(quick());
    watch = client;
    // The completion holds the last reference and lets it go on the
    // client's own thread.
    client->start(HttpRequest{"GET", network.url("/x"), {}, {}},
                  [held = client, &answered](HttpResponse response, std::exception_ptr) mutable {
                    held.reset();
                    answered.set_value(response.status);
                  });
  }
  auto status = answered.get_future();
  ASSERT_EQ(status.wait_for(std::chrono::seconds(30)), std::future_status::ready);
  EXPECT_EQ(status.get(), 200);
  EXPECT_TRUE(watch.expired());
}

// libcurl sends a request again on a new connection when a kept-alive one
// turns out dead before any reply. A transaction's broadcast is never sent
// that way, on either chain: the first may have arrived, and the node then
// refuses the second as a repeat, which would read as "not sent".
TEST(HttpClient, ABroadcastGoesOutOnceWhenAKeptConnectionDies) {
  for (const char* method : {"zor_sendRawTransaction", "eth_sendRawTransaction"}) {
    SCOPED_TRACE(method);
    testnet::DroppingServer server;
    const auto client = HttpClient::create(quick());
    const Uri uri = Uri::parse(server.url());
    postJsonRpc(LogChannel::Main, uri, "zor_getBalance", nlohmann::ordered_json::array(), client);
    try {
      postJsonRpc(LogChannel::Main, uri, method, nlohmann::ordered_json::array({"0xf8"}), client);
    } catch (const HttpError&) {
      // Not answered is fine; sent twice is not.
    }
    client->close();
    EXPECT_EQ(server.arrivals(method), 1);
  }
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
