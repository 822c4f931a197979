/*
 * Picks the folder for the database files and has it made private before handing out its path. An
 * override, guarded by a mutex, wins over three environment variables tried in turn. No choice is
 * remembered between calls, so a changed override or variable counts from the next call on.
 */
#include "database/app_support_dir.h"

#include <cstdlib>
#include <mutex>
#include <string>

#include "common/private_folder.h"
#include "database/database_error.h"

namespace zw::db {
namespace {

std::mutex g_supportDirMutex;
std::optional<std::filesystem::path> g_override;

std::optional<std::filesystem::path> absoluteEnv(const char* name) {
  const char* value = std::getenv(name);
  // An empty variable counts as unset, so the caller moves on to its next choice.
  if (!value || !*value) return std::nullopt;
  std::filesystem::path p(value);
  if (!p.is_absolute()) return std::nullopt;  // XDG: relative paths are to be ignored
  return p;
}

std::filesystem::path chooseDirectory() {
  {
    // Copied out under the lock, since setApplicationSupportDirectory may replace it from another
    // thread.
    std::lock_guard lock(g_supportDirMutex);
    if (g_override) return *g_override;
  }
  if (auto dir = absoluteEnv("ZW_DATA_DIR")) return *dir;
  // ZW_DATA_DIR is used as given, but the others get a subfolder: /data here becomes
  // /data/zorwallet.
  if (auto dir = absoluteEnv("XDG_DATA_HOME")) return *dir / "zorwallet";
  if (auto home = absoluteEnv("HOME")) return *home / ".local" / "share" / "zorwallet";
  throw DatabaseError("application-support directory is not available.");
}

}  // namespace

std::filesystem::path applicationSupportDirectory() {
  const std::filesystem::path dir = chooseDirectory();
  try {
    ensurePrivateFolder(dir);
  } catch (const PrivateFolderError& e) {
    // A refusal stays what it is; a folder that cannot be had at all is
    // the database's failure like any other.
    using Kind = PrivateFolderError::Kind;
    if (e.kind() == Kind::SymbolicLink || e.kind() == Kind::NotOwned) throw;
    throw DatabaseError(std::string("application-support directory: ") + e.what());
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
