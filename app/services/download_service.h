#pragma once

#include <cstddef>
#include <string>

namespace zw::services {

// Files fetched by address for the caches of documents and pictures. The
// caches keep what they fetch on disk and decode it in the same job, so they
// call this from their own job on the pool lane rather than awaiting it.
class DownloadService {
 public:
  struct Reply {
    Reply() = default;
    long status = 0;
    std::string body;
  };

  // GET `url` (fully encoded) with the program's usual HTTP options and at
  // most `maxBytes` of body. Every status is a reply; a failed transport or
  // a longer body is thrown. Blocks: call it on a worker.
  static Reply fetchNow(const std::string& url, std::size_t maxBytes);
};

}  // namespace zw::services
