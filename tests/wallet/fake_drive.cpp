/*
 * Runs an HTTP server on its own thread that answers Drive requests from a list of files in
 * memory. A handler first logs the request, then checks the token, then the query or body, and
 * last reads or extends the list, so a refused request is still seen by requests(). The handlers
 * run on the server's threads while a test calls addFile(), files() and requests() from its own,
 * and mutex_ guards the list, the log and the id counter between them.
 */
#include "fake_drive.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace zw::wallet::testing {
namespace {

using json = nlohmann::json;

void sendError(httplib::Response& response, int status, const std::string& message) {
  json body = {{"error", {{"code", status}, {"message", message}}}};
  response.status = status;
  response.set_content(body.dump(), "application/json");
}

json resourceOf(const FakeDrive::File& file) {
  return {{"kind", "drive#file"}, {"id", file.id}, {"name", file.name},
          {"mimeType", file.mimeType}};
}

// "name='<text>' and trashed=false", where the text escapes "'" and "\"
// with a backslash. Anything else is an invalid query.
std::optional<std::string> parseNameQuery(const std::string& query) {
  const std::string head = "name='";
  const std::string tail = "' and trashed=false";
  if (query.rfind(head, 0) != 0) return std::nullopt;
  std::string name;
  size_t i = head.size();
  // The loop ends at the closing quote or gives up when the text runs out before it.
  for (;; ++i) {
    if (i >= query.size()) return std::nullopt;
    char c = query[i];
    if (c == '\\') {
      if (i + 1 >= query.size()) return std::nullopt;
      // The escaped character is taken as it is and the backslash dropped: it\'s in the query
      // gives the name it's.
      char next = query[++i];
      if (next != '\\' && next != '\'') return std::nullopt;
      name += next;
      continue;
    }
    if (c == '\'') break;
    name += c;
  }
  // The tail begins with the quote at i, so the comparison starts there, and npos makes it cover
  // the whole rest. For an unescaped name='it's' the name stops after "it" and the rest, "'s' and
  // ...", does not match.
  if (query.compare(i, std::string::npos, tail) != 0) return std::nullopt;
  return name;
}

// The parts of a multipart/related body: (headers, content) pairs.
std::vector<std::pair<std::string, std::string>> splitMultipart(const std::string& body,
                                                                const std::string& boundary) {
  std::vector<std::pair<std::string, std::string>> parts;
  const std::string delimiter = "--" + boundary;
  size_t position = body.find(delimiter);
  // Nothing may come before the first boundary, not even an empty line.
  if (position != 0) throw std::runtime_error("body does not start with the boundary");
  for (;;) {
    // Each round begins with position on the first dash of a delimiter. What follows tells its
    // kind: "--" ends the body, a line break opens another part.
    position += delimiter.size();
    if (body.compare(position, 2, "--") == 0) break;
    if (body.compare(position, 2, "\r\n") != 0) throw std::runtime_error("bad delimiter line");
    position += 2;
    size_t headersEnd = body.find("\r\n\r\n", position);
    if (headersEnd == std::string::npos) throw std::runtime_error("part without headers");
    std::string headers = body.substr(position, headersEnd - position);
    size_t contentStart = headersEnd + 4;
    // The line break before a delimiter belongs to the delimiter, so it is searched for together
    // with it and stays out of the content. Line breaks inside the media are kept.
    size_t next = body.find("\r\n" + delimiter, contentStart);
    if (next == std::string::npos) throw std::runtime_error("unterminated part");
    parts.emplace_back(headers, body.substr(contentStart, next - contentStart));
    // Skips that line break only, which puts position back on the delimiter's first dash.
    position = next + 2;
  }
  return parts;
}

}  // namespace

FakeDrive::FakeDrive(std::string accessToken) : accessToken_(std::move(accessToken)) {
  // The routes and the port must be in place before the thread starts to listen. The wait at the
  // end lets baseUrl() be used as soon as the constructor returns.
  installRoutes();
  port_ = server_.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("fake drive cannot bind");
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  while (!server_.is_running()) std::this_thread::yield();
}

FakeDrive::~FakeDrive() {
  // Makes listen_after_bind() return; without it the join would wait forever.
  server_.stop();
  if (thread_.joinable()) thread_.join();
}

std::string FakeDrive::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

// Takes no lock itself: the callers already hold mutex_, which is not recursive.
std::string FakeDrive::newId() { return "drive-id-" + std::to_string(nextId_++); }

std::string FakeDrive::addFile(const std::string& name, const std::string& mimeType,
                               bool trashed) {
  std::lock_guard lock(mutex_);
  File file{newId(), name, mimeType, {}, {}, trashed};
  files_.push_back(file);
  return file.id;
}

std::vector<FakeDrive::File> FakeDrive::files() const {
  // The caller gets a copy made under the lock, so later uploads do not change what it looks at.
  std::lock_guard lock(mutex_);
  return files_;
}

std::vector<FakeDrive::Request> FakeDrive::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

// On false the 401 reply is already filled in and the handler has only to return. A request
// without the header gives an empty value, which does not match.
bool FakeDrive::authorized(const httplib::Request& request, httplib::Response& response) const {
  if (request.get_header_value("Authorization") == "Bearer " + accessToken_) return true;
  sendError(response, 401, "Request had invalid authentication credentials.");
  return false;
}

void FakeDrive::installRoutes() {
  server_.Get("/drive/v3/files", [this](const httplib::Request& request,
                                        httplib::Response& response) {
    std::string q = request.has_param("q") ? request.get_param_value("q") : "";
    {
      // The inner block releases the lock before the file list is locked further down; taking the
      // mutex twice on one thread is not allowed.
      std::lock_guard lock(mutex_);
      requests_.push_back({"GET", request.path, q});
    }
    if (!authorized(request, response)) return;
    auto name = parseNameQuery(q);
    if (!name) return sendError(response, 400, "Invalid Value");
    json files = json::array();
    std::lock_guard lock(mutex_);
    for (const File& file : files_) {
      // The match is exact, case included, and several files of one name are all listed.
      if (!file.trashed && file.name == *name) files.push_back(resourceOf(file));
    }
    json body = {{"kind", "drive#fileList"}, {"incompleteSearch", false}, {"files", files}};
    response.set_content(body.dump(), "application/json");
  });

  server_.Post("/drive/v3/files", [this](const httplib::Request& request,
                                         httplib::Response& response) {
    {
      std::lock_guard lock(mutex_);
      requests_.push_back({"POST", request.path, ""});
    }
    if (!authorized(request, response)) return;
    // With exceptions turned off, text that is not JSON gives a discarded value, which is no
    // object and so ends in the 400 below.
    json metadata = json::parse(request.body, nullptr, false);
    if (!metadata.is_object() || !metadata.contains("name")) {
      return sendError(response, 400, "Invalid metadata");
    }
    std::lock_guard lock(mutex_);
    File file{newId(), metadata["name"].get<std::string>(),
              metadata.value("mimeType", "application/octet-stream"), {}, {}, false};
    if (metadata.contains("parents")) file.parents = metadata["parents"];
    files_.push_back(file);
    response.set_content(resourceOf(file).dump(), "application/json");
  });

  server_.Post("/upload/drive/v3/files", [this](const httplib::Request& request,
                                                httplib::Response& response) {
    {
      std::lock_guard lock(mutex_);
      requests_.push_back({"POST", request.path, ""});
    }
    if (!authorized(request, response)) return;
    if (request.get_param_value("uploadType") != "multipart") {
      return sendError(response, 400, "Unsupported upload type");
    }
    const std::string type = request.get_header_value("Content-Type");
    const std::string marker = "multipart/related; boundary=";
    // Everything after the marker is used as the boundary, so it must be the last parameter and
    // stand without quotes.
    if (type.rfind(marker, 0) != 0) return sendError(response, 400, "Not multipart/related");
    std::vector<std::pair<std::string, std::string>> parts;
    try {
      parts = splitMultipart(request.body, type.substr(marker.size()));
    } catch (const std::exception& error) {
      return sendError(response, 400, error.what());
    }
    // The order counts: the metadata comes first and the media second. The parts' own headers are
    // not looked at.
    if (parts.size() != 2) return sendError(response, 400, "Expected metadata and media");
    json metadata = json::parse(parts[0].second, nullptr, false);
    if (!metadata.is_object() || !metadata.contains("name")) {
      return sendError(response, 400, "Invalid metadata");
    }
    std::lock_guard lock(mutex_);
    // The type is the one named in the metadata, or the generic binary type when it names none,
    // and the media bytes are stored unchanged.
    File file{newId(), metadata["name"].get<std::string>(),
              metadata.value("mimeType", "application/octet-stream"), {}, parts[1].second, false};
    if (metadata.contains("parents")) file.parents = metadata["parents"];
    files_.push_back(file);
    response.set_content(resourceOf(file).dump(), "application/json");
  });
}

}  // namespace zw::wallet::testing
