/*
 * Carries a Drive request over plain HTTP with cpp-httplib and returns the reply's status and
 * body, throwing when no reply came.
 */
#include "drive_test_transport.h"

#include <httplib.h>

#include <stdexcept>

namespace zw::wallet::testing {

DriveTransport driveTestTransport() {
  return [](const DriveRequest& request) {
    const std::string prefix = "http://";
    if (request.url.rfind(prefix, 0) != 0) throw std::runtime_error("test transport: http only");
    const size_t pathStart = request.url.find('/', prefix.size());
    httplib::Client client(request.url.substr(0, pathStart));
    const std::string target = request.url.substr(pathStart);
    httplib::Headers headers;
    std::string contentType;
    for (const auto& [name, value] : request.headers) {
      // Post takes the content type as its own argument, so it is kept out of the headers.
      if (name == "Content-Type") {
        contentType = value;
      } else {
        headers.emplace(name, value);
      }
    }
    httplib::Result result = request.method == "GET"
                                 ? client.Get(target, headers)
                                 : client.Post(target, headers, request.body, contentType);
    if (!result) throw std::runtime_error("test transport: " + httplib::to_string(result.error()));
    return DriveResponse{result->status, result->body};
  };
}

}  // namespace zw::wallet::testing
