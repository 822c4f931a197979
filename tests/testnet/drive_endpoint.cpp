/*
 * Imitates the file listing, creation and multipart upload of the Google Drive v3 API over a list
 * of files in memory. Each handler checks the bearer token first, then the shape of the request,
 * and answers a refusal with a JSON error. create and upload both end in store, which gives the
 * file its id, and list finds it by name from then on. One mutex guards the files, the recorded
 * queries and the id counter, because tests read and add to them beside the handlers.
 */
#include "testnet/drive_endpoint.h"

#include <optional>
#include <stdexcept>

namespace zw::testnet {
namespace {

using json = nlohmann::json;

Reply driveError(int status, const std::string& message) {
  return Reply::json({{"error", {{"code", status}, {"message", message}}}}, status);
}

// What a client gets to see of a file; its parents and content show only through files().
json resourceOf(const DriveEndpoint::File& file) {
  return {{"kind", "drive#file"}, {"id", file.id}, {"name", file.name},
          {"mimeType", file.mimeType}};
}

// "name='<text>' and trashed=false" where the text escapes "'" and "\" with
// a backslash. Anything else is an invalid query.
std::optional<std::string> parseNameQuery(const std::string& query) {
  const std::string head = "name='";
  const std::string tail = "' and trashed=false";
  if (query.rfind(head, 0) != 0) return std::nullopt;
  std::string name;
  size_t i = head.size();
  for (;; ++i) {
    // The query ended before a closing quote.
    if (i >= query.size()) return std::nullopt;
    const char c = query[i];
    if (c == '\\') {
      if (i + 1 >= query.size()) return std::nullopt;
      const char next = query[++i];
      // Just the two escapes are known. In name='it\'s' the backslash is dropped and the quote
      // after it joins the name, so the loop goes on and the name becomes it's.
      if (next != '\\' && next != '\'') return std::nullopt;
      name += next;
      continue;
    }
    if (c == '\'') break;
    name += c;
  }
  // i stands on the closing quote, which is also the first character of tail. Comparing to the end
  // of the query refuses anything that follows it.
  if (query.compare(i, std::string::npos, tail) != 0) return std::nullopt;
  return name;
}

// The (headers, content) parts of a multipart/related body.
std::vector<std::pair<std::string, std::string>> splitMultipart(const std::string& body,
                                                                const std::string& boundary) {
  std::vector<std::pair<std::string, std::string>> parts;
  const std::string delimiter = "--" + boundary;
  // No preamble is accepted, so the first delimiter is at 0 and each round of the loop starts with
  // position on a delimiter.
  if (body.rfind(delimiter, 0) != 0) throw std::runtime_error("body does not open with the boundary");
  size_t position = 0;
  for (;;) {
    position += delimiter.size();
    // Two dashes right after the delimiter close the body.
    if (body.compare(position, 2, "--") == 0) break;
    if (body.compare(position, 2, "\r\n") != 0) throw std::runtime_error("bad delimiter line");
    position += 2;
    const size_t headersEnd = body.find("\r\n\r\n", position);
    if (headersEnd == std::string::npos) throw std::runtime_error("part without headers");
    const size_t contentStart = headersEnd + 4;
    // The line break before a delimiter belongs to the delimiter, so the content ends ahead of it.
    // With boundary b, the body "--b\r\nH\r\n\r\nhi\r\n--b--" has its headers at 5, its content at
    // 10 and next at 12, which gives "hi"; position moves to 14, the closing delimiter.
    const size_t next = body.find("\r\n" + delimiter, contentStart);
    if (next == std::string::npos) throw std::runtime_error("unterminated part");
    parts.emplace_back(body.substr(position, headersEnd - position),
                       body.substr(contentStart, next - contentStart));
    position = next + 2;
  }
  return parts;
}

}  // namespace

DriveEndpoint::DriveEndpoint(TestNetwork& network, std::string accessToken)
    : network_(network), accessToken_(std::move(accessToken)) {
  network_.route("GET", "/drive/v3/files", [this](const RecordedRequest& r) { return list(r); });
  network_.route("POST", "/drive/v3/files", [this](const RecordedRequest& r) { return create(r); });
  network_.route("POST", "/upload/drive/v3/files",
                 [this](const RecordedRequest& r) { return upload(r); });
}

std::string DriveEndpoint::addFile(const std::string& name, const std::string& mimeType,
                                   bool trashed) {
  std::lock_guard lock(mutex_);
  // Shares the counter with store, so ids stay distinct however a file came in. A trashed file
  // appears in files() but not in a listing.
  files_.push_back({"drive-id-" + std::to_string(nextId_++), name, mimeType, {}, {}, trashed});
  return files_.back().id;
}

std::vector<DriveEndpoint::File> DriveEndpoint::files() const {
  std::lock_guard lock(mutex_);
  return files_;
}

std::vector<std::string> DriveEndpoint::queries() const {
  std::lock_guard lock(mutex_);
  return queries_;
}

bool DriveEndpoint::authorized(const RecordedRequest& request) const {
  // A missing header compares unequal to the text, so it is refused like a wrong token.
  return request.header("Authorization") == "Bearer " + accessToken_;
}

Reply DriveEndpoint::list(const RecordedRequest& request) {
  if (!authorized(request)) return driveError(401, "Request had invalid authentication credentials.");
  auto q = request.query.find("q");
  const std::string query = q == request.query.end() ? "" : q->second;
  std::lock_guard lock(mutex_);
  // Recorded before it is parsed, so queries() also shows the ones answered with 400; unauthorized
  // requests leave no trace.
  queries_.push_back(query);
  const auto name = parseNameQuery(query);
  if (!name) return driveError(400, "Invalid Value");
  json files = json::array();
  for (const File& file : files_) {
    if (!file.trashed && file.name == *name) files.push_back(resourceOf(file));
  }
  return Reply::json({{"kind", "drive#fileList"}, {"incompleteSearch", false}, {"files", files}});
}

Reply DriveEndpoint::create(const RecordedRequest& request) {
  if (!authorized(request)) return driveError(401, "Request had invalid authentication credentials.");
  const json metadata = json::parse(request.body, nullptr, false);
  if (!metadata.is_object() || !metadata.contains("name")) return driveError(400, "Invalid metadata");
  // The id stays empty until store fills it in.
  File file{"", metadata["name"].get<std::string>(),
            metadata.value("mimeType", "application/octet-stream"), {}, {}, false};
  if (metadata.contains("parents")) file.parents = metadata["parents"];
  return store(std::move(file));
}

Reply DriveEndpoint::upload(const RecordedRequest& request) {
  if (!authorized(request)) return driveError(401, "Request had invalid authentication credentials.");
  auto type = request.query.find("uploadType");
  if (type == request.query.end() || type->second != "multipart") {
    return driveError(400, "Unsupported upload type");
  }
  const std::string contentType = request.header("Content-Type").value_or("");
  // Everything after this prefix is taken as the boundary, so it has to come unquoted and as the
  // last parameter.
  const std::string marker = "multipart/related; boundary=";
  if (contentType.rfind(marker, 0) != 0) return driveError(400, "Not multipart/related");
  std::vector<std::pair<std::string, std::string>> parts;
  try {
    parts = splitMultipart(request.body, contentType.substr(marker.size()));
  } catch (const std::exception& error) {
    // The splitter's message goes to the client, which tells a test what was wrong with the body.
    return driveError(400, error.what());
  }
  if (parts.size() != 2) return driveError(400, "Expected metadata and media");
  const json metadata = json::parse(parts[0].second, nullptr, false);
  if (!metadata.is_object() || !metadata.contains("name")) return driveError(400, "Invalid metadata");
  // The file's type comes from the metadata; the media part's own headers are not read.
  File file{"", metadata["name"].get<std::string>(),
            metadata.value("mimeType", "application/octet-stream"), {}, parts[1].second, false};
  if (metadata.contains("parents")) file.parents = metadata["parents"];
  return store(std::move(file));
}

// Takes the lock itself, so create and upload call it without holding it. Id and insertion share
// one locked section, which keeps the files in the order of their ids.
Reply DriveEndpoint::store(File file) {
  std::lock_guard lock(mutex_);
  file.id = "drive-id-" + std::to_string(nextId_++);
  files_.push_back(file);
  return Reply::json(resourceOf(file));
}

}  // namespace zw::testnet
