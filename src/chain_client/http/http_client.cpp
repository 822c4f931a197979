#include "chain_client/http/http_client.h"

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <array>
#include <cctype>
#include <cstring>

#include "chain_client/http/uri.h"
#include "common/log.h"

namespace zw::chain {
namespace {

// Idle handles kept per client; each may hold one open connection.
constexpr std::size_t kMaxIdleHandles = 8;

std::once_flag g_curlGlobalInit;
std::mutex g_defaultsMutex;
HttpClientOptions g_defaults;

void ensureCurlGlobalInit() {
  std::call_once(g_curlGlobalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() &&
         (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) {
    s.remove_suffix(1);
  }
  return s;
}

// What the callbacks of one transfer write into.
struct Transfer {
  const std::atomic<bool>* closed = nullptr;
  std::size_t maxBody = 0;
  bool tooLarge = false;
  HttpResponse response;
};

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

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  return t->closed->load() ? 1 : 0;  // non-zero aborts the transfer
}

// Adds the configured CA file to the store libcurl has already filled with
// the system's certificates, so it is trusted in addition, not instead.
CURLcode addExtraCa(CURL*, void* sslContext, void* user) {
  const auto* path = static_cast<const std::string*>(user);
  X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
  if (store == nullptr || X509_STORE_load_file(store, path->c_str()) != 1) {
    ERR_clear_error();
    return CURLE_SSL_CACERT_BADFILE;
  }
  return CURLE_OK;
}

struct SlistDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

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

using HeaderList = std::unique_ptr<curl_slist, SlistDeleter>;

// The request's headers as libcurl's list. "Name;" is libcurl's spelling of
// a header sent with an empty value.
HeaderList headerListOf(const HttpHeaders& headers) {
  HeaderList list;
  const auto add = [&](const std::string& line) {
    curl_slist* next = curl_slist_append(list.get(), line.c_str());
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
  curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_SHARE, share);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                   static_cast<long>(options.connectTimeout.count()));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(options.totalTimeout.count()));
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  if (!options.extraCaFile.empty()) {
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &addExtraCa);
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, &options.extraCaFile);
    // A cached store would carry the extra CA into handles that never asked
    // for it; load it fresh for each connection instead.
    curl_easy_setopt(easy, CURLOPT_CA_CACHE_TIMEOUT, 0L);
  }
  if (!options.userAgent.empty() && !findHeader(request.headers, "User-Agent")) {
    curl_easy_setopt(easy, CURLOPT_USERAGENT, options.userAgent.c_str());
  }
}

// The method, and the body of every method that carries one.
void setMethodAndBody(CURL* easy, const HttpRequest& request) {
  if (request.method == "GET") {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    return;
  }
  if (request.method == "HEAD") {
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    return;
  }
  if (request.method != "POST") {
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  }
  if (request.method == "POST" || !request.body.empty()) {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
  }
}

// The callbacks that fill the transfer and stop it when its client closes.
void setCallbacks(CURL* easy, Transfer& transfer) {
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &onBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &onHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &onProgress);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
}

// Why a transfer that ended with `rc` gave no response. A certificate that
// did not verify is logged even with every log switch off.
HttpError failureOf(CURLcode rc, const HttpRequest& request, const Uri& uri,
                    const Transfer& transfer, const HttpClientOptions& options, bool closed,
                    const std::string& detail) {
  const std::string prefix = "HTTP request to " + request.url + " failed: ";
  if (rc == CURLE_ABORTED_BY_CALLBACK && closed) {
    return HttpError(HttpError::Kind::ClientClosed, prefix + "the client was closed");
  }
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
    logAlways(LogChannel::Main, "[BadCertificate] " + uri.hostPort());
  }
  std::string message = prefix + curl_easy_strerror(rc);
  if (!detail.empty()) message += " (" + std::string(trim(detail)) + ")";
  return HttpError(kind, message);
}

Uri parsedUrl(const std::string& url) {
  try {
    return Uri::parse(url);
  } catch (const UriFormatError& e) {
    throw HttpError(HttpError::Kind::InvalidUrl, e.what());
  }
}

}  // namespace

std::optional<std::string> findHeader(const HttpHeaders& headers, std::string_view name) {
  for (const auto& [key, value] : headers) {
    if (equalsIgnoreCase(key, name)) return value;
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

// DNS answers and TLS sessions shared by every handle of one client. The
// connection cache itself is not shared through this object: libcurl does not
// support sharing connections between threads, so connections are reused by
// recycling idle handles instead.
struct HttpClient::Shared {
  CURLSH* share = nullptr;
  std::array<std::mutex, CURL_LOCK_DATA_LAST> locks;

  Shared() {
    share = curl_share_init();
    if (share == nullptr) throw std::bad_alloc();
    curl_share_setopt(share, CURLSHOPT_LOCKFUNC, &Shared::lock);
    curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, &Shared::unlock);
    curl_share_setopt(share, CURLSHOPT_USERDATA, this);
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
  }
  ~Shared() { curl_share_cleanup(share); }

  static void lock(CURL*, curl_lock_data data, curl_lock_access, void* user) {
    static_cast<Shared*>(user)->locks[static_cast<size_t>(data)].lock();
  }
  static void unlock(CURL*, curl_lock_data data, void* user) {
    static_cast<Shared*>(user)->locks[static_cast<size_t>(data)].unlock();
  }
};

struct HttpClient::Handle {
  CURL* easy = nullptr;
  char errorText[CURL_ERROR_SIZE] = {};

  Handle() {
    easy = curl_easy_init();
    if (easy == nullptr) throw std::bad_alloc();
  }
  ~Handle() { curl_easy_cleanup(easy); }
};

std::shared_ptr<HttpClient> HttpClient::create() { return create(defaultHttpClientOptions()); }

std::shared_ptr<HttpClient> HttpClient::create(HttpClientOptions options) {
  ensureCurlGlobalInit();
  return std::shared_ptr<HttpClient>(new HttpClient(std::move(options)));
}

HttpClient::HttpClient(HttpClientOptions options)
    : options_(std::move(options)), shared_(std::make_unique<Shared>()) {}

HttpClient::~HttpClient() {
  // Every handle is back here by now (a request holds the client alive), and
  // handles must go before the share object they use.
  idle_.clear();
  shared_.reset();
}

void HttpClient::close() {
  closed_.store(true);
  std::vector<std::unique_ptr<Handle>> dropped;
  {
    std::lock_guard lock(idleMutex_);
    dropped.swap(idle_);
  }
}

std::unique_ptr<HttpClient::Handle> HttpClient::takeHandle() {
  {
    std::lock_guard lock(idleMutex_);
    if (!idle_.empty()) {
      auto handle = std::move(idle_.back());
      idle_.pop_back();
      return handle;
    }
  }
  return std::make_unique<Handle>();
}

void HttpClient::returnHandle(std::unique_ptr<Handle> handle) {
  if (closed_.load()) return;
  std::lock_guard lock(idleMutex_);
  if (idle_.size() < kMaxIdleHandles && !closed_.load()) idle_.push_back(std::move(handle));
}

HttpResponse HttpClient::post(const std::string& url, std::string body, HttpHeaders headers) {
  return send(HttpRequest{"POST", url, std::move(headers), std::move(body)});
}

HttpResponse HttpClient::get(const std::string& url, HttpHeaders headers) {
  return send(HttpRequest{"GET", url, std::move(headers), {}});
}

HttpResponse HttpClient::send(const HttpRequest& request) {
  const auto self = shared_from_this();  // alive until this request is over
  if (closed_.load()) {
    throw HttpError(HttpError::Kind::ClientClosed,
                    "HTTP request to " + request.url + " failed: the client is closed");
  }
  const Uri uri = parsedUrl(request.url);
  const HeaderList headers = headerListOf(request.headers);
  Transfer transfer;
  transfer.closed = &closed_;
  transfer.maxBody = options_.maxResponseBytes;

  std::unique_ptr<Handle> handle = takeHandle();
  CURL* easy = handle->easy;
  curl_easy_reset(easy);  // keeps the handle's open connections
  handle->errorText[0] = '\0';
  setConnection(easy, request, options_, shared_->share, handle->errorText);
  setMethodAndBody(easy, request);
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers.get());
  setCallbacks(easy, transfer);

  const CURLcode rc = curl_easy_perform(easy);
  long status = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  const std::string detail = handle->errorText;
  // The handle must not point at this frame's header list once we return.
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, nullptr);
  returnHandle(std::move(handle));

  if (rc != CURLE_OK) {
    throw failureOf(rc, request, uri, transfer, options_, closed_.load(), detail);
  }
  transfer.response.status = status;
  return std::move(transfer.response);
}

}  // namespace zw::chain
