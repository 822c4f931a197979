#pragma once

#include <httplib.h>

#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zw::wallet::testing {

// A Google Drive v3 endpoint on 127.0.0.1 with an ephemeral port, enough
// for the wallet's three requests: files.list with an exact-name query,
// files.create of a folder, and a multipart upload. It checks the bearer
// token and parses the query as the service does, so an unescaped quote
// in a name is refused as the real one refuses it.
class FakeDrive {
 public:
  struct File {
    std::string id;
    std::string name;
    std::string mimeType;
    std::vector<std::string> parents;
    std::string content;
    bool trashed = false;
  };
  struct Request {
    std::string method;
    std::string path;
    std::string query;  // the decoded "q" parameter, if any
  };

  explicit FakeDrive(std::string accessToken);
  ~FakeDrive();
  FakeDrive(const FakeDrive&) = delete;
  FakeDrive& operator=(const FakeDrive&) = delete;

  // "http://127.0.0.1:<port>"
  std::string baseUrl() const;

  // Puts a file in place as another device would have; its id.
  std::string addFile(const std::string& name, const std::string& mimeType, bool trashed = false);
  std::vector<File> files() const;
  std::vector<Request> requests() const;

 private:
  void installRoutes();
  bool authorized(const httplib::Request& request, httplib::Response& response) const;
  std::string newId();

  std::string accessToken_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<File> files_;
  std::vector<Request> requests_;
  int nextId_ = 1;
};

}  // namespace zw::wallet::testing
