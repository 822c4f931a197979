#include "chain_client/http/http_client.h"

#include <openssl/err.h>
#include <openssl/x509.h>
#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <vector>

#include "chain_client/http/curl_library.h"
#include "chain_client/http/uri.h"
#include "common/ascii_case.h"
#include "common/log.h"
#include "common/utf8_text.h"

namespace zw::chain {
namespace {

// Easy handles each of a client's threads keeps for the next transfers once
// it has rested a while (a handle costs a few buffers; connections live in
// the thread's cache, not in handles). While it is busy it keeps every
// handle a burst used: a refresh's waves of a hundred requests each would
// otherwise free and make again most of their handles on every wave.
constexpr std::size_t kRestingIdleHandles = 4;
// How long the client's thread sleeps at most when nothing happens; a new
// request or a close wakes it at once. A client idle that long is resting.
constexpr auto kPoll = std::chrono::milliseconds(1000);

std::mutex g_defaultsMutex;
HttpClientOptions g_defaults;

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() &&
         (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) {
    s.remove_suffix(1);
  }
  return s;
}

struct SlistDeleter {
  void operator()(curl_slist* list) const { curlLibrary().slist_free_all(list); }
};
using HeaderList = std::unique_ptr<curl_slist, SlistDeleter>;

// A request on its way: what was asked, who hears of the end, and the
// client it keeps alive meanwhile.
struct Job {
  HttpRequest request;
  Uri uri;
  HttpClient::Completion done;
  std::shared_ptr<const HttpClient> client;
};

// One request under way on an easy handle: the callbacks write into it.
struct Transfer {
  explicit Transfer(Job job) : job(std::move(job)) {}
  Job job;
  HeaderList headers;
  std::size_t maxBody = 0;
  bool tooLarge = false;
  HttpResponse response;
  char errorText[CURL_ERROR_SIZE] = {};
};

// Hands the outcome over. The job lets go of its client first: whoever
// waits on the outcome may be waiting for the client to go too. The failure
// is moved, not copied: a copy left on this thread would make it the one to
// free the exception after the receiver read it, ordered only by a reference
// count inside the C++ runtime that the thread sanitizer does not see.
void complete(Job& job, HttpResponse response, std::exception_ptr failure) {
  HttpClient::Completion done = std::move(job.done);
  job.client.reset();
  try {
    done(std::move(response), std::move(failure));
  } catch (...) {
    // A completion's own failure has nowhere to go but the log.
    logCaughtFailure(LogChannel::Main, "[HttpClient] a request's completion failed: ");
  }
}

std::exception_ptr clientClosed(const std::string& url) {
  return std::make_exception_ptr(
      HttpError(HttpError::Kind::ClientClosed, "HTTP request to " + url + " failed: the client was closed"));
}

size_t onBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  if (t->response.body.size() + n > t->maxBody) {
    t->tooLarge = true;
    return 0;  // makes libcurl stop with CURLE_WRITE_ERROR
  }
  t->response.body.append(data, n);
  return n;
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  std::string_view line(data, n);
  if (line.rfind("HTTP/", 0) == 0) {
    // A new status line (after "100 Continue", say): earlier headers belong
    // to an interim response.
    t->response.headers.clear();
    return n;
  }
  const auto colon = line.find(':');
  if (colon != std::string_view::npos && colon > 0) {
    t->response.headers.emplace_back(std::string(trim(line.substr(0, colon))),
                                     std::string(trim(line.substr(colon + 1))));
  }
  return n;
}

// Adds the configured CA file to the store libcurl has already filled with
// the system's certificates, so it is trusted in addition, not instead.
CURLcode addExtraCa(CURL*, void* sslContext, void* user) {
  const auto* path = static_cast<const std::string*>(user);
  X509_STORE* store = curlLibrary().ssl_ctx_get_cert_store(static_cast<SSL_CTX*>(sslContext));
  if (store == nullptr || X509_STORE_load_file(store, path->c_str()) != 1) {
    ERR_clear_error();
    return CURLE_SSL_CACERT_BADFILE;
  }
  return CURLE_OK;
}

HttpError::Kind kindOf(CURLcode code) {
  switch (code) {
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
      return HttpError::Kind::InvalidUrl;
    case CURLE_COULDNT_RESOLVE_HOST:
      return HttpError::Kind::HostNotFound;
    case CURLE_COULDNT_CONNECT:
      return HttpError::Kind::ConnectFailed;
    case CURLE_OPERATION_TIMEDOUT:
      return HttpError::Kind::Timeout;
    case CURLE_PEER_FAILED_VERIFICATION:
      return HttpError::Kind::BadCertificate;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
      return HttpError::Kind::Tls;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
      return HttpError::Kind::ConnectionClosed;
    default:
      return HttpError::Kind::Other;
  }
}

// The request's headers as libcurl's list. "Name;" is libcurl's spelling of
// a header sent with an empty value.
HeaderList headerListOf(const HttpHeaders& headers) {
  const CurlLibrary& curl = curlLibrary();
  HeaderList list;
  const auto add = [&](const std::string& line) {
    curl_slist* next = curl.slist_append(list.get(), line.c_str());
    if (next == nullptr) throw std::bad_alloc();
    list.release();
    list.reset(next);
  };
  for (const auto& [name, value] : headers) add(value.empty() ? name + ";" : name + ": " + value);
  // No "Expect: 100-continue" round trip before larger bodies.
  if (!findHeader(headers, "Expect")) add("Expect:");
  return list;
}

// Where and how to connect: the URL, the client's timeouts and TLS rules,
// its shared DNS and TLS-session cache, and its User-Agent unless the
// request names one.
void setConnection(CURL* easy, const HttpRequest& request, const HttpClientOptions& options,
                   CURLSH* share, char* errorText) {
  const CurlLibrary& curl = curlLibrary();
  curl.easy_setopt(easy, CURLOPT_URL, request.url.c_str());
  curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl.easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl.easy_setopt(easy, CURLOPT_SHARE, share);
  curl.easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
  curl.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                   static_cast<long>(options.connectTimeout.count()));
  curl.easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(options.totalTimeout.count()));
  curl.easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl.easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl.easy_setopt(easy, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  if (!options.extraCaFile.empty()) {
    curl.easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &addExtraCa);
    curl.easy_setopt(easy, CURLOPT_SSL_CTX_DATA, &options.extraCaFile);
    // A cached store would carry the extra CA into handles that never asked
    // for it; load it fresh for each connection instead.
    curl.easy_setopt(easy, CURLOPT_CA_CACHE_TIMEOUT, 0L);
  }
  if (request.atMostOnce) {
    curl.easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
    curl.easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
  }
  if (!options.userAgent.empty() && !findHeader(request.headers, "User-Agent")) {
    curl.easy_setopt(easy, CURLOPT_USERAGENT, options.userAgent.c_str());
  }
}

// The method, and the body of every method that carries one.
void setMethodAndBody(CURL* easy, const HttpRequest& request) {
  const CurlLibrary& curl = curlLibrary();
  if (request.method == "GET") {
    curl.easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    return;
  }
  if (request.method == "HEAD") {
    curl.easy_setopt(easy, CURLOPT_NOBODY, 1L);
    return;
  }
  if (request.method != "POST") {
    curl.easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  }
  if (request.method == "POST" || !request.body.empty()) {
    curl.easy_setopt(easy, CURLOPT_POST, 1L);
    curl.easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(request.body.size()));
    curl.easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
  }
}

// The callbacks that fill the transfer.
void setCallbacks(CURL* easy, Transfer& transfer) {
  const CurlLibrary& curl = curlLibrary();
  curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, &onBody);
  curl.easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
  curl.easy_setopt(easy, CURLOPT_HEADERFUNCTION, &onHeader);
  curl.easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
  curl.easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
}

// Why a transfer that ended with `rc` gave no response. A certificate that
// did not verify is logged even with every log switch off.
HttpError failureOf(CURLcode rc, const Transfer& transfer, const HttpClientOptions& options) {
  const std::string prefix = "HTTP request to " + transfer.job.request.url + " failed: ";
  if (rc == CURLE_WRITE_ERROR && transfer.tooLarge) {
    return HttpError(HttpError::Kind::ResponseTooLarge,
                     prefix + "response body larger than " +
                         std::to_string(options.maxResponseBytes) + " bytes");
  }
  if (rc == CURLE_SSL_CACERT_BADFILE && !options.extraCaFile.empty()) {
    return HttpError(HttpError::Kind::Tls,
                     prefix + "cannot load the CA file " + options.extraCaFile);
  }
  const HttpError::Kind kind = kindOf(rc);
  if (kind == HttpError::Kind::BadCertificate) {
    logAlways(LogChannel::Main, "[BadCertificate] " + transfer.job.uri.hostPort());
  }
  std::string message = prefix + curlLibrary().easy_strerror(rc);
  const std::string_view detail = trim(transfer.errorText);
  if (!detail.empty()) message += " (" + std::string(detail) + ")";
  return HttpError(kind, message);
}

Uri parsedUrl(const std::string& url) {
  try {
    return Uri::parse(url);
  } catch (const UriFormatError& e) {
    throw HttpError(HttpError::Kind::InvalidUrl, e.what());
  }
}

// libcurl writes the head's lines as given: a line break in a header's name
// or value (a session id a link carried, say), in the method or in the user
// agent would add headers of the sender's choosing, or end the head early,
// and a NUL would cut the line short. Such a request is never sent.
void requireHeaderLines(const HttpRequest& request, const std::string& userAgent) {
  const auto breaks = [](const std::string& text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos;
  };
  const auto refuse = [&request](const std::string& what) {
    throw HttpError(HttpError::Kind::InvalidUrl, "HTTP request to " + request.url + " not sent: " +
                                                     what + " holds a line break or a NUL");
  };
  if (breaks(request.method)) refuse("its method");
  if (breaks(userAgent)) refuse("the client's user agent");
  for (const auto& [name, value] : request.headers) {
    if (breaks(name) || breaks(value)) refuse("its header \"" + Utf8Text::escaped(name) + "\"");
  }
}

}  // namespace

std::optional<std::string> findHeader(const HttpHeaders& headers, std::string_view name) {
  for (const auto& [key, value] : headers) {
    if (equalsIgnoringAsciiCase(key, name)) return value;
  }
  return std::nullopt;
}

HttpClientOptions defaultHttpClientOptions() {
  std::lock_guard lock(g_defaultsMutex);
  return g_defaults;
}

void setDefaultHttpClientOptions(HttpClientOptions options) {
  std::lock_guard lock(g_defaultsMutex);
  g_defaults = std::move(options);
}

// One of the client's threads and what only that thread touches: one
// libcurl multi handle, whose cache keeps the open connections of the
// requests it carries, the easy handles of the transfers under way, and the
// requests waiting for room. Other threads only hand requests in and ask it
// to close, through the queue under `mutex_`, and wake it.
//
// The thread holds the engine while it runs, so a client dropped from one of
// its own completions (on this thread) lets the thread finish and free the
// engine itself.
class HttpClient::Engine : public std::enable_shared_from_this<Engine> {
 public:
  explicit Engine(const HttpClientOptions& options)
      : options_(options),
        maxInMulti_(2 * std::max<std::size_t>(1, options.maxConnectionsPerHost)) {}

  ~Engine() { release(); }

  // From any thread. False when the engine is closed: nothing was taken.
  // std::bad_alloc when libcurl cannot make the engine's handles.
  bool submit(Job& job) {
    bool wake = false;
    {
      std::lock_guard lock(mutex_);
      if (closed_) return false;
      openHandles();
      ++load_;
      // Only the first of a burst wakes the thread; it takes the whole queue.
      wake = incoming_.empty();
      incoming_.push_back(std::move(job));
      if (!thread_.joinable()) {
        thread_ = std::thread([self = shared_from_this()] { self->run(); });
      }
    }
    if (wake) curl_.multi_wakeup(multi_);
    return true;
  }

  // Every request under way or waiting fails with ClientClosed, on this
  // engine's thread; later ones are refused.
  void close() {
    CURLM* multi = nullptr;
    {
      std::lock_guard lock(mutex_);
      closed_ = true;
      multi = multi_;
    }
    // No handles yet: no thread to wake either.
    if (multi != nullptr) curl_.multi_wakeup(multi);
  }

  // Closes and waits for the thread, unless this is that thread: then it is
  // left to finish on its own.
  void shutdown() {
    close();
    std::thread thread;
    {
      std::lock_guard lock(mutex_);
      thread.swap(thread_);
    }
    if (!thread.joinable()) return;
    if (thread.get_id() == std::this_thread::get_id()) {
      thread.detach();
    } else {
      thread.join();
    }
  }

  bool onOwnThread() const { return ownThread_.load() == std::this_thread::get_id(); }

  // Requests handed in and not yet ended.
  std::size_t load() const { return load_.load(); }

 private:
  void run() {
    ownThread_.store(std::this_thread::get_id());
    pthread_setname_np(pthread_self(), "zw-http");
    for (;;) {
      std::deque<Job> arrived;
      bool closing = false;
      {
        std::lock_guard lock(mutex_);
        arrived.swap(incoming_);
        closing = closed_;
      }
      for (Job& job : arrived) waiting_.push_back(std::move(job));
      if (closing) {
        failEverything();
        return;
      }
      while (active_.size() < maxInMulti_ && !waiting_.empty()) {
        Job job = std::move(waiting_.front());
        waiting_.pop_front();
        begin(std::move(job));
      }
      int running = 0;
      curl_.multi_perform(multi_, &running);
      const bool finished = collectFinished();
      // A finished transfer may have made room for a waiting one, or its
      // completion may have started another: look again before sleeping.
      if (finished) continue;
      const bool busy = !active_.empty();
      curl_.multi_poll(multi_, nullptr, 0, static_cast<int>(kPoll.count()), nullptr);
      const auto now = std::chrono::steady_clock::now();
      if (busy) {
        lastBusy_ = now;
      } else if (now - lastBusy_ >= kPoll) {
        restIdleHandles();
      }
    }
  }

  // Hands a request's outcome over. It no longer counts as this engine's
  // load by then: a request its completion starts may come back here, to
  // the connection just freed.
  void endJob(Job& job, HttpResponse response, std::exception_ptr failure) {
    --load_;
    complete(job, std::move(response), std::move(failure));
  }

  void begin(Job job) {
    auto transfer = std::make_unique<Transfer>(std::move(job));
    transfer->maxBody = options_.maxResponseBytes;
    CURL* easy = nullptr;
    try {
      transfer->headers = headerListOf(transfer->job.request.headers);
      easy = takeEasy();
    } catch (...) {
      endJob(transfer->job, {}, std::current_exception());
      return;
    }
    const HttpRequest& request = transfer->job.request;
    setConnection(easy, request, options_, share_, transfer->errorText);
    setMethodAndBody(easy, request);
    curl_.easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers.get());
    setCallbacks(easy, *transfer);
    if (curl_.multi_add_handle(multi_, easy) != CURLM_OK) {
      giveBack(easy);
      endJob(
          transfer->job, {},
          std::make_exception_ptr(HttpError(
              HttpError::Kind::Other, "HTTP request to " + request.url + " failed: cannot start")));
      return;
    }
    active_.emplace(easy, std::move(transfer));
  }

  // Hands over every transfer that ended; true when there was one.
  bool collectFinished() {
    bool any = false;
    int left = 0;
    while (CURLMsg* message = curl_.multi_info_read(multi_, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      CURL* easy = message->easy_handle;
      const CURLcode rc = message->data.result;
      long status = 0;
      curl_.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
      curl_.multi_remove_handle(multi_, easy);
      const auto found = active_.find(easy);
      if (found == active_.end()) continue;
      std::unique_ptr<Transfer> transfer = std::move(found->second);
      active_.erase(found);
      std::exception_ptr failure;
      if (rc != CURLE_OK) failure = std::make_exception_ptr(failureOf(rc, *transfer, options_));
      giveBack(easy);
      transfer->response.status = status;
      endJob(transfer->job, rc == CURLE_OK ? std::move(transfer->response) : HttpResponse{},
             std::move(failure));
      any = true;
    }
    return any;
  }

  void failEverything() {
    for (auto& [easy, transfer] : active_) {
      curl_.multi_remove_handle(multi_, easy);
      giveBack(easy);
      endJob(transfer->job, {}, clientClosed(transfer->job.request.url));
    }
    active_.clear();
    for (Job& job : waiting_) endJob(job, {}, clientClosed(job.request.url));
    waiting_.clear();
  }

  CURL* takeEasy() {
    if (!idle_.empty()) {
      CURL* easy = idle_.back();
      idle_.pop_back();
      return easy;
    }
    CURL* easy = curl_.easy_init();
    if (easy == nullptr) throw std::bad_alloc();
    return easy;
  }

  // The handle forgets the transfer (its header list and buffers go with
  // it) and waits for the next one, or goes.
  void giveBack(CURL* easy) {
    curl_.easy_reset(easy);
    if (idle_.size() < maxInMulti_) {
      idle_.push_back(easy);
    } else {
      curl_.easy_cleanup(easy);
    }
  }

  void restIdleHandles() {
    while (idle_.size() > kRestingIdleHandles) {
      curl_.easy_cleanup(idle_.back());
      idle_.pop_back();
    }
  }

  // Made with the engine's first request, under `mutex_`, before its
  // thread starts: a client made for one request, or one that never sends
  // a burst, does not pay for engines it does not use.
  void openHandles() {
    if (multi_ != nullptr) return;
    share_ = curl_.share_init();
    multi_ = curl_.multi_init();
    if (share_ == nullptr || multi_ == nullptr) {
      release();
      throw std::bad_alloc();
    }
    // One thread drives every handle, so the share object needs no locks.
    curl_.share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    curl_.share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    curl_.multi_setopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS,
                       static_cast<long>(std::max<std::size_t>(1, options_.maxConnectionsPerHost)));
    curl_.multi_setopt(multi_, CURLMOPT_MAXCONNECTS, static_cast<long>(maxInMulti_));
  }

  // Handles go before the multi and the share object they used.
  void release() {
    for (CURL* easy : idle_) curl_.easy_cleanup(easy);
    idle_.clear();
    if (multi_ != nullptr) curl_.multi_cleanup(multi_);
    if (share_ != nullptr) curl_.share_cleanup(share_);
    multi_ = nullptr;
    share_ = nullptr;
  }

  const CurlLibrary& curl_ = curlLibrary();
  const HttpClientOptions options_;
  const std::size_t maxInMulti_;
  CURLM* multi_ = nullptr;
  CURLSH* share_ = nullptr;
  std::atomic<std::thread::id> ownThread_{};

  std::atomic<std::size_t> load_{0};

  std::mutex mutex_;
  std::deque<Job> incoming_;
  bool closed_ = false;
  std::thread thread_;

  // The engine's thread only.
  std::deque<Job> waiting_;
  std::unordered_map<CURL*, std::unique_ptr<Transfer>> active_;
  std::vector<CURL*> idle_;
  std::chrono::steady_clock::time_point lastBusy_ = std::chrono::steady_clock::now();
};

std::shared_ptr<HttpClient> HttpClient::create() { return create(defaultHttpClientOptions()); }

std::shared_ptr<HttpClient> HttpClient::create(HttpClientOptions options) {
  curlLibrary();  // a client that cannot work is not made
  return std::shared_ptr<HttpClient>(new HttpClient(std::move(options)));
}

HttpClient::HttpClient(HttpClientOptions options) : options_(std::move(options)) {
  // The bound per host is shared out, so the threads together never pass
  // it; a bound below the thread count makes only as many threads.
  const std::size_t bound = std::max<std::size_t>(1, options_.maxConnectionsPerHost);
  const std::size_t threads = std::clamp<std::size_t>(options_.threads, 1, bound);
  for (std::size_t i = 0; i < threads; ++i) {
    HttpClientOptions share = options_;
    share.maxConnectionsPerHost = bound / threads + (i < bound % threads ? 1 : 0);
    engines_.push_back(std::make_shared<Engine>(share));
  }
}

HttpClient::~HttpClient() {
  for (const auto& engine : engines_) engine->shutdown();
}

void HttpClient::close() {
  closed_.store(true);
  for (const auto& engine : engines_) engine->close();
}

HttpClient::Engine& HttpClient::engineForNext() const {
  Engine* best = engines_.front().get();
  std::size_t least = best->load();
  for (std::size_t i = 1; i < engines_.size() && least > 0; ++i) {
    const std::size_t load = engines_[i]->load();
    if (load < least) {
      best = engines_[i].get();
      least = load;
    }
  }
  return *best;
}

bool HttpClient::onOwnThread() const {
  return std::any_of(engines_.begin(), engines_.end(),
                     [](const auto& engine) { return engine->onOwnThread(); });
}

HttpResponse HttpClient::post(const std::string& url, std::string body, HttpHeaders headers) {
  return send(HttpRequest{"POST", url, std::move(headers), std::move(body)});
}

HttpResponse HttpClient::get(const std::string& url, HttpHeaders headers) {
  return send(HttpRequest{"GET", url, std::move(headers), {}});
}

void HttpClient::start(HttpRequest request, Completion done) {
  std::optional<Uri> uri;
  try {
    uri = parsedUrl(request.url);
    requireHeaderLines(request, options_.userAgent);
  } catch (...) {
    done({}, std::current_exception());
    return;
  }
  Job job{std::move(request), std::move(*uri), std::move(done), shared_from_this()};
  std::exception_ptr refused;
  try {
    if (closed_.load() || !engineForNext().submit(job)) {
      refused = std::make_exception_ptr(
          HttpError(HttpError::Kind::ClientClosed,
                    "HTTP request to " + job.request.url + " failed: the client is closed"));
    }
  } catch (...) {
    refused = std::current_exception();
  }
  if (refused) {
    job.client.reset();
    done = std::move(job.done);
    done({}, std::move(refused));
  }
}

HttpResponse HttpClient::send(const HttpRequest& request) {
  if (onOwnThread()) {
    throw std::logic_error("HttpClient::send called from one of the client's own completions");
  }
  // Shared with the completion, which may still be returning when the wait
  // ends. The failure is moved out here, so the exception is freed on this
  // thread, after it was read, and never on the engine's.
  struct Answer {
    std::mutex mutex;
    std::condition_variable arrived;
    bool done = false;
    HttpResponse response;
    std::exception_ptr failure;
  };
  auto answer = std::make_shared<Answer>();
  start(request, [answer](HttpResponse response, std::exception_ptr failure) {
    std::lock_guard lock(answer->mutex);
    answer->response = std::move(response);
    answer->failure = std::move(failure);
    answer->done = true;
    answer->arrived.notify_one();
  });
  std::unique_lock lock(answer->mutex);
  answer->arrived.wait(lock, [&] { return answer->done; });
  if (std::exception_ptr failure = std::move(answer->failure)) std::rethrow_exception(failure);
  return std::move(answer->response);
}

}  // namespace zw::chain
