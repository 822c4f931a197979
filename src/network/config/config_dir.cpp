/*
 * Works out where the configuration folder is and, on request, makes it private. A folder given to
 * setConfigDir wins; otherwise the environment is read again on each call, so nothing is cached.
 */
#include "network/config/config_dir.h"

#include <cstdlib>
#include <mutex>

#include "common/private_folder.h"
#include "network/config/atomic_file.h"

namespace zw::config {
namespace {

constexpr const char* kAppFolder = "zorwallet";

std::mutex g_configDirMutex;
std::filesystem::path g_override;

std::filesystem::path xdgConfigHome() {
  // The XDG rules ignore a relative path in the variable.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') return xdg;
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
    return std::filesystem::path(home) / ".config";
  }
  // A shared fallback such as /tmp would expose the preferences to others.
  throw FileError("no configuration folder: neither XDG_CONFIG_HOME nor HOME is set");
}

}  // namespace

std::filesystem::path configDir() {
  {
    // The lock guards only the override and is released before the environment is looked at.
    std::lock_guard lock(g_configDirMutex);
    if (!g_override.empty()) return g_override;
  }
  return xdgConfigHome() / kAppFolder;
}

void setConfigDir(std::filesystem::path dir) {
  std::lock_guard lock(g_configDirMutex);
  g_override = std::move(dir);
}

std::filesystem::path ensureConfigDir() {
  const std::filesystem::path dir = configDir();
  try {
    ensurePrivateFolder(dir);
  } catch (const PrivateFolderError& e) {
    using Kind = PrivateFolderError::Kind;
    // These two kinds keep their own type, so a caller can tell a folder that may belong to
    // somebody else from an ordinary failure, which becomes FileError.
    if (e.kind() == Kind::SymbolicLink || e.kind() == Kind::NotOwned) throw;
    throw FileError(e.what());
  }
  return dir;
}

}  // namespace zw::config
