#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "testnet/test_network.h"

namespace zw::testnet {

// The Google Drive v3 API as far as the wallet uses it: files.list with an
// exact-name query, files.create of metadata (a folder), and a multipart
// upload. It checks the bearer token and reads the query as the service
// does, so a name whose quote is not escaped is refused ("Invalid Value")
// as the real service refuses it. Mount it on a network of its own: it
// answers at the Drive API's own paths.
class DriveEndpoint : public RouteModule {
 public:
  struct File {
    std::string id;
    std::string name;
    std::string mimeType;
    std::vector<std::string> parents;
    std::string content;  // the uploaded bytes
    bool trashed = false;
  };

  DriveEndpoint(TestNetwork& network, std::string accessToken);

  // What a client uses as its base URL: the network's origin.
  std::string baseUrl() const { return network_.origin(); }

  // A file put in place as another device would have; its id.
  std::string addFile(const std::string& name, const std::string& mimeType, bool trashed = false);
  std::vector<File> files() const;
  // The "q" parameter of every listing, in order.
  std::vector<std::string> queries() const;

 private:
  bool authorized(const RecordedRequest& request) const;
  Reply list(const RecordedRequest& request);
  Reply create(const RecordedRequest& request);
  Reply upload(const RecordedRequest& request);
  Reply store(File file);

  TestNetwork& network_;
  const std::string accessToken_;
  mutable std::mutex mutex_;
  std::vector<File> files_;
  std::vector<std::string> queries_;
  int nextId_ = 1;
};

}  // namespace zw::testnet
