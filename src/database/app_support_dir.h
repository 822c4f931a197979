#pragma once

#include <filesystem>
#include <optional>

namespace zw::db {

// The folder that holds the database files: the one set below when set,
// otherwise $ZW_DATA_DIR, otherwise the XDG data directory ($XDG_DATA_HOME,
// or ~/.local/share) with the application's folder "zorwallet", made a
// folder only its owner reaches (ensurePrivateFolder: created or set to mode
// 0700; a symbolic link or another user's folder is refused with
// PrivateFolderError). Fails with DatabaseError when no folder is named or
// none can be made or opened there.
std::filesystem::path applicationSupportDirectory();

// Points every later opening at another folder (tests, a portable install);
// nullopt goes back to the default.
void setApplicationSupportDirectory(std::optional<std::filesystem::path> dir);

// The local channel store's file, "local_channel.db" in that folder.
std::filesystem::path getLocalStoreFile();

}  // namespace zw::db
