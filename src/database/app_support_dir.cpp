#include "database/app_support_dir.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "database/database_error.h"

namespace zw::db {
namespace {

std::mutex g_supportDirMutex;
std::optional<std::filesystem::path> g_override;

std::optional<std::filesystem::path> absoluteEnv(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return std::nullopt;
  std::filesystem::path p(value);
  if (!p.is_absolute()) return std::nullopt;  // XDG: relative paths are to be ignored
  return p;
}

std::filesystem::path chooseDirectory() {
  {
    std::lock_guard lock(g_supportDirMutex);
    if (g_override) return *g_override;
  }
  if (auto dir = absoluteEnv("ZW_DATA_DIR")) return *dir;
  if (auto dir = absoluteEnv("XDG_DATA_HOME")) return *dir / "zorwallet";
  if (auto home = absoluteEnv("HOME")) return *home / ".local" / "share" / "zorwallet";
  throw DatabaseError("application-support directory is not available.");
}

}  // namespace

std::filesystem::path applicationSupportDirectory() {
  const std::filesystem::path dir = chooseDirectory();
  std::error_code ec;
  if (dir.has_parent_path()) std::filesystem::create_directories(dir.parent_path(), ec);
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    throw DatabaseError("cannot create " + dir.string() + ": " + std::strerror(errno));
  }
  if (!std::filesystem::is_directory(dir, ec)) {
    throw DatabaseError("application-support directory " + dir.string() + " is not a folder");
  }
  return dir;
}

void setApplicationSupportDirectory(std::optional<std::filesystem::path> dir) {
  std::lock_guard lock(g_supportDirMutex);
  g_override = std::move(dir);
}

std::filesystem::path getLocalStoreFile() {
  return applicationSupportDirectory() / "local_channel.db";
}

}  // namespace zw::db
