#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zw::config {

class AssetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The folder the program's assets ("resources/...") ship in: the folder of
// the running executable when they lie beside it (the build tree, `make
// run`), else the installed data folder (<prefix>/share/zorwallet beside
// <prefix>/bin), unless another one is set (an empty path restores that
// default).
std::filesystem::path assetRoot();
void setAssetRoot(std::filesystem::path root);

// The asset `name` ("resources/raws/mainnet_info.json") as text. Throws
// AssetError when it is missing or unreadable, or when the name would leave
// the asset folder.
std::string loadAssetString(std::string_view name);

}  // namespace zw::config
