/*
 * Looks up, creates and uploads Drive files by building an HTTP request, passing it through send
 * for the access token, and reading the answer with parseReply and idOf. Because parseReply throws
 * on an error status or a reply that is not an object, the code after it can look up keys
 * directly. No result is kept between calls, so an id from createFolder reaches uploadFile only
 * through the caller's parents list.
 */
#include "wallet/cloud_drive/google_drive_client.h"

#include <nlohmann/json.hpp>

#include "chain_client/crypto/secp256k1_context.h"
#include "common/json_reader.h"
#include "common/utf8_text.h"

namespace zw::wallet {
namespace {

using Reply = nlohmann::json;

std::string percentEncode(std::string_view text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kDigits[c >> 4];
      out += kDigits[c & 0x0F];
    }
  }
  return out;
}

// A boundary must not occur inside the content it separates. Random bytes make that unlikely, and
// uploadFile draws again when it happens.
std::string newBoundary() {
  unsigned char random[16];
  chain::secureRandomBytes(random, sizeof random);
  return "zw_part_" + chain::hex::encode(random, sizeof random);
}

Reply parseReply(const chain::HttpResponse& response) {
  // A failed request may answer with any page; only its status then counts.
  Reply reply;
  try {
    reply = json::parse(response.body);
  } catch (const nlohmann::json::parse_error&) {
    // A discarded value is neither object nor array, so the checks below pass over it without
    // another flag: an HTML page with status 502 ends as the status message alone.
    reply = Reply::value_t::discarded;
  }
  if (response.status < 200 || response.status >= 300) {
    std::string message = "Drive request failed with status " + std::to_string(response.status);
    if (reply.is_object() && reply.contains("error") && reply["error"].is_object() &&
        reply["error"].contains("message") && reply["error"]["message"].is_string()) {
      message += ": " + reply["error"]["message"].get<std::string>();
    }
    throw DriveError(response.status, message);
  }
  // Reached with a 2xx status only; an empty or unparsable body, an array or a bare value fails
  // here.
  if (!reply.is_object()) {
    throw DriveError(response.status, "Drive reply is not a JSON object");
  }
  return reply;
}

std::optional<std::string> idOf(const Reply& file) {
  // Presence is tested before indexing, as operator[] on a const JSON object requires the key to
  // exist. An absent or null id gives nullopt, not an error.
  if (!file.is_object() || !file.contains("id") || file["id"].is_null()) return std::nullopt;
  if (!file["id"].is_string()) throw DriveError(200, "Drive reply has an id that is not a text");
  return file["id"].get<std::string>();
}

}  // namespace

// Trailing slashes are cut from the base because the paths appended later start with one: "host/"
// would otherwise give "host//drive/v3/files".
GoogleDriveClient::GoogleDriveClient(AccessTokenProvider accessToken, std::string baseUrl,
                                     std::shared_ptr<chain::HttpClient> http)
    : accessToken_(std::move(accessToken)), baseUrl_(std::move(baseUrl)),
      http_(http ? std::move(http) : chain::HttpClient::create()) {
  while (!baseUrl_.empty() && baseUrl_.back() == '/') baseUrl_.pop_back();
}

std::string GoogleDriveClient::nameQuery(std::string_view name) {
  std::string escaped;
  for (char c : name) {
    // An unescaped quote would end the query's string early; "it's" is written as name='it\'s'.
    if (c == '\\' || c == '\'') escaped += '\\';
    escaped += c;
  }
  return "name='" + escaped + "' and trashed=false";
}

GoogleDriveClient::Encoder<std::string> GoogleDriveClient::utf8Encoder() {
  return [](const std::string& text) {
    if (!Utf8Text::isValid(text)) throw std::invalid_argument("malformed UTF-8 text");
    return chain::Bytes(text.begin(), text.end());
  };
}

chain::HttpResponse GoogleDriveClient::send(chain::HttpRequest request) const {
  // The provider is asked again for each request, so a renewed token is picked up; when it throws,
  // nothing has been sent.
  request.headers.emplace_back("Authorization", "Bearer " + accessToken_());
  return http_->send(request);
}

std::vector<std::optional<std::string>> GoogleDriveClient::getFileIDWithScope(
    const std::string& name) const {
  chain::HttpRequest request{"GET", baseUrl_ + "/drive/v3/files?q=" + percentEncode(nameQuery(name)),
                       {}, {}};
  const Reply reply = parseReply(send(std::move(request)));
  if (!reply.contains("files") || !reply["files"].is_array() || reply["files"].empty()) {
    throw DriveFileNotFound();
  }
  std::vector<std::optional<std::string>> ids;
  for (const Reply& file : reply["files"]) ids.push_back(idOf(file));
  return ids;
}

std::optional<std::string> GoogleDriveClient::createFolder(const std::string& name) const {
  Reply metadata = {{"name", name}, {"mimeType", kFolderMimeType}};
  // dump throws on a name that is not valid UTF-8, before any request goes out.
  chain::HttpRequest request{"POST",
                       baseUrl_ + "/drive/v3/files",
                       {{"Content-Type", "application/json; charset=UTF-8"}},
                       metadata.dump()};
  return idOf(parseReply(send(std::move(request))));
}

std::optional<std::string> GoogleDriveClient::uploadFile(
    const std::string& name, const std::optional<std::vector<std::string>>& parents,
    const chain::Bytes& content) const {
  Reply metadata = {{"name", name}, {"mimeType", kFileMimeType}};
  // nullopt leaves the key out altogether, while an empty list is still sent as an empty array.
  if (parents) metadata["parents"] = *parents;
  const std::string media(content.begin(), content.end());
  std::string boundary = newBoundary();
  while (media.find(boundary) != std::string::npos) boundary = newBoundary();

  // Each part is a "--" boundary line, its headers, a blank line and its data; the closing
  // boundary has a further "--" at its end. The metadata goes first and the file's bytes second.
  std::string body;
  body += "--" + boundary + "\r\n";
  body += "Content-Type: application/json; charset=UTF-8\r\n\r\n";
  body += metadata.dump() + "\r\n";
  body += "--" + boundary + "\r\n";
  body += "Content-Type: application/octet-stream\r\n";
  // Counts the content bytes only; the line break after them belongs to the next boundary.
  body += "Content-Length: " + std::to_string(media.size()) + "\r\n\r\n";
  body += media + "\r\n";
  body += "--" + boundary + "--\r\n";

  chain::HttpRequest request{"POST",
                       baseUrl_ + "/upload/drive/v3/files?uploadType=multipart",
                       {{"Content-Type", "multipart/related; boundary=" + boundary}},
                       std::move(body)};
  return idOf(parseReply(send(std::move(request))));
}

}  // namespace zw::wallet
