#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "testnet/tls_identity.h"

namespace httplib {
class Server;
}

namespace zw::testnet {

// One request as the server received it.
struct RecordedRequest {
  std::string method;
  // Decoded; `target` is the request line's path and query as sent.
  std::string path;
  std::string target;
  std::multimap<std::string, std::string> query;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  // The client's end of the connection: requests sent over one kept-alive
  // connection share it.
  int remotePort = 0;

  // First value of a header, letter case ignored.
  std::optional<std::string> header(const std::string& name) const;
  // First value of a query parameter, or the empty text.
  std::string queryValue(const std::string& key) const;
  // The body decoded as JSON (throws when it is not).
  nlohmann::json json() const { return nlohmann::json::parse(body); }
};

// ASCII letters in lower case (addresses and currency codes of queries).
std::string asciiLower(std::string text);

// What the server answers.
struct Reply {
  int status = 200;
  std::string contentType = "application/json";
  std::string body;

  static Reply json(const nlohmann::json& value, int status = 200);
  static Reply text(int status, std::string contentType, std::string body);
};

// An answer put in place of a route's own, for failure tests.
struct Fault {
  enum class Kind { Answer, Stall };
  Kind kind = Kind::Answer;
  Reply reply;

  // An HTTP error status with an HTML page, as a proxy in front of a node sends.
  static Fault httpStatus(int status);
  // Status 200 with this body exactly (malformed JSON, wrong types, ...).
  static Fault rawBody(std::string body, std::string contentType = "application/json");
  // No answer at all until the network stops or releaseStalls() is called.
  static Fault stall();
};

class TestNetwork;

// A set of routes plugged into a TestNetwork (a chain node, later a gateway,
// an explorer, a partner service, ...). The network owns its modules and
// destroys them after its server has stopped.
class RouteModule {
 public:
  virtual ~RouteModule() = default;
};

// An HTTP (or HTTPS) server on 127.0.0.1 with a port chosen by the system,
// serving on its own threads for as long as the object lives. Every request
// is recorded. Thread-safe.
class TestNetwork {
 public:
  using Handler = std::function<Reply(const RecordedRequest&)>;
  static constexpr int kAlways = -1;

  // Plain HTTP.
  TestNetwork();
  // Plain HTTP on this port of 127.0.0.1 (0: one chosen by the system), for
  // the standalone test network; throws when the port is taken.
  explicit TestNetwork(int port);
  // HTTPS with this certificate and key.
  explicit TestNetwork(const TlsIdentity& identity);
  ~TestNetwork();
  TestNetwork(const TestNetwork&) = delete;
  TestNetwork& operator=(const TestNetwork&) = delete;

  int port() const { return port_; }
  bool isTls() const { return tls_; }
  // "http://127.0.0.1:<port>" (or https).
  std::string origin() const;
  std::string url(const std::string& path) const { return origin() + path; }
  // "127.0.0.1:<port>", what a gateway origin names.
  std::string hostPort() const;

  // Answers `method` requests to exactly `path`. A later route for the same
  // method and path replaces the earlier one.
  void route(const std::string& method, const std::string& path, Handler handler);

  // Makes a module of type M with (*this, args...) and keeps it.
  template <class M, class... Args>
  M& mount(Args&&... args) {
    auto module = std::make_unique<M>(*this, std::forward<Args>(args)...);
    M& ref = *module;
    std::lock_guard lock(mutex_);
    modules_.push_back(std::move(module));
    return ref;
  }

  // Answers every request to `path` with the fault instead, `times` times
  // (kAlways: until cleared).
  void injectFault(const std::string& path, Fault fault, int times = kAlways);
  void clearFaults();

  // Holds every reply this long before it goes out, as a distant server
  // would; zero (the default) answers at once.
  void setReplyDelay(std::chrono::milliseconds delay);

  // Lets every stalled request finish (with status 503).
  void releaseStalls();
  // Waits until a stalled request (a Fault::stall of the network or of a
  // module) is being held, up to `timeout`; true when one is.
  bool waitForStall(std::chrono::milliseconds timeout) const;
  // Releases so far. A module that may stall a request reads it before it
  // decides to, and holds with it, so a release in between still lets the
  // request go.
  uint64_t stallGeneration() const;
  // Holds the calling server thread like Fault::stall does, until a release
  // after `generation` (or the limit). For modules.
  void holdStalled(uint64_t generation) const;

  // Recording is on from the start; a long-running network turns it off so
  // its memory does not grow with every request, and a benchmark so that
  // keeping its requests costs the server nothing. The JSON-RPC endpoints'
  // calls follow it.
  void setRecording(bool on);
  bool isRecording() const;

  std::vector<RecordedRequest> requests() const;
  std::vector<RecordedRequest> requestsTo(const std::string& path) const;
  void clearRequests();

 private:
  struct InjectedFault {
    Fault fault;
    int remaining;
  };

  void start(int port = 0);
  Reply dispatch(const RecordedRequest& request);

  bool tls_ = false;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;

  mutable std::mutex mutex_;
  mutable std::condition_variable stallChanged_;
  mutable int stalled_ = 0;
  uint64_t stallGeneration_ = 0;
  bool stopping_ = false;
  std::chrono::milliseconds replyDelay_{0};
  bool recording_ = true;
  std::map<std::pair<std::string, std::string>, Handler> routes_;
  std::map<std::string, InjectedFault> faults_;
  std::vector<RecordedRequest> requests_;
  std::vector<std::unique_ptr<RouteModule>> modules_;
};

}  // namespace zw::testnet
