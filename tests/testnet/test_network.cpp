#include "testnet/test_network.h"

#include <httplib.h>

#include <cctype>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>
#include <stdexcept>

namespace zw::testnet {
namespace {

// The library serves a connection on one thread for as long as the client
// keeps it open. Clients keep dozens of connections to one host open at
// once, so the server makes a thread for every connection that finds none
// idle, up to this many.
constexpr std::size_t kMaxServerThreads = 1024;

// A stalled request never holds a server thread longer than this.
constexpr auto kStallLimit = std::chrono::seconds(120);

bool sameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// The server's threads, made as connections arrive and kept until the
// server stops.
class ConnectionThreads : public httplib::TaskQueue {
 public:
  void enqueue(std::function<void()> job) override {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    if (jobs_.size() > idle_ && threads_.size() < kMaxServerThreads) {
      threads_.emplace_back([this] { work(); });
    }
    wake_.notify_one();
  }

  void shutdown() override {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (auto& thread : threads_) thread.join();
  }

 private:
  void work() {
    std::unique_lock lock(mutex_);
    for (;;) {
      if (!jobs_.empty()) {
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        job();
        job = nullptr;
        lock.lock();
        continue;
      }
      if (stopping_) return;
      ++idle_;
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      --idle_;
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> threads_;
  std::size_t idle_ = 0;
  bool stopping_ = false;
};

// The library sets up three tables of its own the first time it needs
// them (the server's for a request line, the client's for a response line
// and for an address), behind guards it checks in code built without the
// thread sanitizer. A connection thread that came to a table after another
// one had set it up would read it with no order the sanitizer can see. So
// they are set up once, by one request to a server of their own, on the
// thread that makes the first network and before any of its connection
// threads exist: every thread that reads them later comes after.
void setUpLibraryTables() {
  static std::once_flag once;
  std::call_once(once, [] {
    httplib::Server server;
    server.Get("/", [](const httplib::Request&, httplib::Response& out) {
      out.set_content("ok", "text/plain");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0) throw std::runtime_error("TestNetwork: cannot bind 127.0.0.1");
    std::thread listening([&server] { server.listen_after_bind(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!server.is_running() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    bool answered = false;
    {
      httplib::Client client("http://127.0.0.1:" + std::to_string(port));
      const httplib::Result result = client.Get("/");
      answered = result && result->status == 200;
    }
    server.stop();
    listening.join();
    if (!answered) throw std::runtime_error("TestNetwork: the library's set-up request failed");
  });
}

}  // namespace

std::optional<std::string> RecordedRequest::header(const std::string& name) const {
  for (const auto& [key, value] : headers) {
    if (sameName(key, name)) return value;
  }
  return std::nullopt;
}

std::string RecordedRequest::queryValue(const std::string& key) const {
  const auto it = query.find(key);
  return it == query.end() ? std::string() : it->second;
}

std::string asciiLower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

Reply Reply::json(const nlohmann::json& value, int status) {
  return Reply{status, "application/json", value.dump()};
}

Reply Reply::text(int status, std::string contentType, std::string body) {
  return Reply{status, std::move(contentType), std::move(body)};
}

Fault Fault::httpStatus(int status) {
  return Fault{Kind::Answer, Reply::text(status, "text/html",
                                         "<html><head><title>" + std::to_string(status) +
                                             " Internal Server Error</title></head><body><h1>" +
                                             std::to_string(status) + "</h1></body></html>")};
}

Fault Fault::rawBody(std::string body, std::string contentType) {
  return Fault{Kind::Answer, Reply::text(200, std::move(contentType), std::move(body))};
}

Fault Fault::stall() { return Fault{Kind::Stall, {}}; }

TestNetwork::TestNetwork() : server_(std::make_unique<httplib::Server>()) { start(); }

TestNetwork::TestNetwork(int port) : server_(std::make_unique<httplib::Server>()) { start(port); }

TestNetwork::TestNetwork(const TlsIdentity& identity) : tls_(true) {
  server_ = std::make_unique<httplib::SSLServer>(identity.certificate.get(), identity.key.get());
  if (!server_->is_valid()) throw std::runtime_error("TestNetwork: TLS set-up failed");
  start();
}

void TestNetwork::start(int port) {
  setUpLibraryTables();
  auto handler = [this](const httplib::Request& in, httplib::Response& out) {
    RecordedRequest request;
    request.method = in.method;
    request.path = in.path;
    request.target = in.target;
    request.query.insert(in.params.begin(), in.params.end());
    for (const auto& [name, value] : in.headers) request.headers.emplace_back(name, value);
    request.body = in.body;
    request.remotePort = in.remote_port;
    const Reply reply = dispatch(request);
    std::chrono::milliseconds delay;
    {
      std::lock_guard lock(mutex_);
      delay = replyDelay_;
    }
    if (delay.count() > 0) std::this_thread::sleep_for(delay);
    out.status = reply.status;
    out.set_content(reply.body, reply.contentType.c_str());
  };
  server_->new_task_queue = [] { return new ConnectionThreads; };
  // Small replies go out at once instead of waiting for the client's ACK.
  server_->set_tcp_nodelay(true);
  // The library's default also sets SO_REUSEPORT, which would let a second
  // server share a fixed port silently; a taken port must fail instead.
  socket_t listening = INVALID_SOCKET;
  server_->set_socket_options([&listening](socket_t sock) {
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    listening = sock;
  });
  // Like a real node behind a proxy: a connection serves many requests.
  server_->set_keep_alive_max_count(1000);
  server_->Get(".*", handler);
  server_->Post(".*", handler);
  server_->Put(".*", handler);
  server_->Delete(".*", handler);
  server_->Patch(".*", handler);
  if (port > 0) {
    if (!server_->bind_to_port("127.0.0.1", port)) {
      throw std::runtime_error("TestNetwork: cannot bind 127.0.0.1:" + std::to_string(port));
    }
    port_ = port;
  } else {
    port_ = server_->bind_to_any_port("127.0.0.1");
  }
  if (port_ <= 0) throw std::runtime_error("TestNetwork: cannot bind 127.0.0.1");
  // The library listens with a backlog of 5: a burst of new connections from
  // concurrent callers overflows it, and each dropped connection attempt
  // costs its caller a second before it is tried again. Listening again on
  // the same socket raises the backlog to the system's maximum.
  if (listening == INVALID_SOCKET || ::listen(listening, SOMAXCONN) != 0) {
    throw std::runtime_error("TestNetwork: cannot raise the listen backlog");
  }
  server_->set_socket_options([](socket_t) {});
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // A busy machine may take a while to schedule the new thread.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!server_->is_running() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (!server_->is_running()) {
    server_->stop();
    thread_.join();
    throw std::runtime_error("TestNetwork: server did not start");
  }
}

TestNetwork::~TestNetwork() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stallChanged_.notify_all();
  server_->stop();
  if (thread_.joinable()) thread_.join();
  // Modules go last: no server thread can reach them any more.
  modules_.clear();
}

std::string TestNetwork::origin() const {
  return std::string(tls_ ? "https" : "http") + "://" + hostPort();
}

std::string TestNetwork::hostPort() const { return "127.0.0.1:" + std::to_string(port_); }

void TestNetwork::route(const std::string& method, const std::string& path, Handler handler) {
  std::lock_guard lock(mutex_);
  routes_[{method, path}] = std::move(handler);
}

void TestNetwork::injectFault(const std::string& path, Fault fault, int times) {
  std::lock_guard lock(mutex_);
  faults_[path] = InjectedFault{std::move(fault), times};
}

void TestNetwork::clearFaults() {
  std::lock_guard lock(mutex_);
  faults_.clear();
}

void TestNetwork::setReplyDelay(std::chrono::milliseconds delay) {
  std::lock_guard lock(mutex_);
  replyDelay_ = delay;
}

void TestNetwork::releaseStalls() {
  {
    std::lock_guard lock(mutex_);
    ++stallGeneration_;
  }
  stallChanged_.notify_all();
}

bool TestNetwork::waitForStall(std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return stallChanged_.wait_for(lock, timeout, [this] { return stalled_ > 0; });
}

uint64_t TestNetwork::stallGeneration() const {
  std::lock_guard lock(mutex_);
  return stallGeneration_;
}

void TestNetwork::holdStalled(uint64_t generation) const {
  std::unique_lock lock(mutex_);
  ++stalled_;
  stallChanged_.notify_all();
  stallChanged_.wait_for(lock, kStallLimit,
                         [&] { return stopping_ || stallGeneration_ != generation; });
  --stalled_;
}

Reply TestNetwork::dispatch(const RecordedRequest& request) {
  Handler handler;
  std::optional<Fault> fault;
  // Taken with the fault: a release between here and the hold still lets
  // this request go.
  uint64_t stallGeneration = 0;
  {
    std::lock_guard lock(mutex_);
    if (recording_) requests_.push_back(request);
    stallGeneration = stallGeneration_;
    if (auto it = faults_.find(request.path); it != faults_.end()) {
      fault = it->second.fault;
      if (it->second.remaining != kAlways && --it->second.remaining <= 0) faults_.erase(it);
    }
    if (auto it = routes_.find({request.method, request.path}); it != routes_.end()) {
      handler = it->second;
    }
  }
  if (fault) {
    if (fault->kind == Fault::Kind::Stall) {
      holdStalled(stallGeneration);
      return Reply::text(503, "text/plain", "released");
    }
    return fault->reply;
  }
  if (!handler) return Reply::text(404, "text/plain", "no route for " + request.path);
  try {
    return handler(request);
  } catch (const std::exception& e) {
    return Reply::text(500, "text/plain", std::string("handler failed: ") + e.what());
  }
}

void TestNetwork::setRecording(bool on) {
  std::lock_guard lock(mutex_);
  recording_ = on;
}

bool TestNetwork::isRecording() const {
  std::lock_guard lock(mutex_);
  return recording_;
}

std::vector<RecordedRequest> TestNetwork::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::vector<RecordedRequest> TestNetwork::requestsTo(const std::string& path) const {
  std::lock_guard lock(mutex_);
  std::vector<RecordedRequest> out;
  for (const auto& r : requests_) {
    if (r.path == path) out.push_back(r);
  }
  return out;
}

void TestNetwork::clearRequests() {
  std::lock_guard lock(mutex_);
  requests_.clear();
}

}  // namespace zw::testnet
