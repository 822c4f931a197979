/*
 * Finds the asset folder and reads assets from it as text. A folder that was set wins; otherwise
 * it is worked out from the running executable on each call. Names are checked before any file is
 * opened.
 */
#include "network/config/asset_bundle.h"

#include <mutex>

#include "network/config/atomic_file.h"

namespace zw::config {
namespace {

std::mutex g_assetRootMutex;
std::filesystem::path g_root;

std::filesystem::path executableFolder() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) throw AssetError("cannot locate the program: " + ec.message());
  return exe.parent_path();
}

std::filesystem::path defaultRoot() {
  const std::filesystem::path folder = executableFolder();
  std::error_code ec;
  // With an error code this returns false instead of throwing, so an unreadable folder leads to
  // the installed one.
  if (std::filesystem::is_directory(folder / "resources", ec)) return folder;
  return (folder / ZW_INSTALLED_ASSET_DIR).lexically_normal();
}

}  // namespace

std::filesystem::path assetRoot() {
  {
    // The inner block releases the lock before defaultRoot goes to the disk.
    std::lock_guard lock(g_assetRootMutex);
    if (!g_root.empty()) return g_root;
  }
  return defaultRoot();
}

void setAssetRoot(std::filesystem::path root) {
  std::lock_guard lock(g_assetRootMutex);
  g_root = std::move(root);
}

std::string loadAssetString(std::string_view name) {
  const std::filesystem::path relative(name);
  if (relative.empty() || relative.is_absolute()) {
    throw AssetError("asset name \"" + std::string(name) + "\" is not a relative path");
  }
  for (const auto& part : relative) {
    // Whole path parts are compared: "a..b" passes, while "a/../b" is refused although it would
    // stay inside.
    if (part == "..")
      throw AssetError("asset name \"" + std::string(name) + "\" leaves the asset folder");
  }
  const std::filesystem::path file = assetRoot() / relative;
  std::string text;
  try {
    if (readWholeFile(file, text)) return text;
  } catch (const FileError& e) {
    throw AssetError(e.what());
  }
  throw AssetError("asset not found: " + std::string(name) + " (" + file.string() + ")");
}

}  // namespace zw::config
