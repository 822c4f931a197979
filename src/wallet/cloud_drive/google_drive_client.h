#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "chain_client/http/http_client.h"
#include "chain_client/utils/hex.h"
#include "wallet/wallet_error.h"

namespace zw::wallet {

// The Drive service answered with an error status.
class DriveError : public WalletError {
 public:
  DriveError(long status, const std::string& message)
      : WalletError(Kind::DriveRequestFailed, message), status_(status) {}
  long status() const { return status_; }

 private:
  long status_;
};

// No file or folder of that name.
class DriveFileNotFound : public WalletError {
 public:
  DriveFileNotFound() : WalletError(Kind::DriveFileNotFound, "File not found") {}
};

// The three Google Drive v3 requests that put keystore files into the
// user's drive. Signing in belongs to the platform: the access token comes
// from the provider given here, which fails when nobody is signed in.
// Transport failures are chain::HttpError; nothing is retried.
class GoogleDriveClient {
 public:
  static constexpr std::string_view kDefaultBaseUrl = "https://www.googleapis.com";
  static constexpr std::string_view kFolderMimeType = "application/vnd.google-apps.folder";
  static constexpr std::string_view kFileMimeType = "application/json";

  using AccessTokenProvider = std::function<std::string()>;
  template <typename T>
  using Encoder = std::function<chain::Bytes(const T&)>;

  // baseUrl: scheme://host[:port] of the Drive API. Requests go out through
  // the given HTTP client (a new one when none is given).
  explicit GoogleDriveClient(AccessTokenProvider accessToken,
                             std::string baseUrl = std::string(kDefaultBaseUrl),
                             std::shared_ptr<chain::HttpClient> http = nullptr);

  // Ids of every file and folder named exactly `name` and not in the trash,
  // in the order of the reply. DriveFileNotFound when there is none.
  std::vector<std::optional<std::string>> getFileIDWithScope(const std::string& name) const;

  // Creates a folder; its id.
  std::optional<std::string> createFolder(const std::string& name) const;

  // Uploads encoder(data) as a file of mime type "application/json" into the
  // given folders; its id.
  template <typename T>
  std::optional<std::string> createFileWithCoder(
      const std::string& name, const std::optional<std::vector<std::string>>& parents,
      const T& data, const Encoder<T>& encoder) const {
    return uploadFile(name, parents, encoder(data));
  }

  std::optional<std::string> uploadFile(const std::string& name,
                                        const std::optional<std::vector<std::string>>& parents,
                                        const chain::Bytes& content) const;

  // The files.list query for an exact name: "name='<name>' and
  // trashed=false", with "\" and "'" in the name escaped by a backslash.
  static std::string nameQuery(std::string_view name);

  // The UTF-8 bytes of a text; malformed UTF-8 fails with
  // std::invalid_argument.
  static Encoder<std::string> utf8Encoder();

 private:
  chain::HttpResponse send(chain::HttpRequest request) const;

  AccessTokenProvider accessToken_;
  std::string baseUrl_;
  std::shared_ptr<chain::HttpClient> http_;
};

}  // namespace zw::wallet
