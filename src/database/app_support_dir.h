#pragma once

#include <filesystem>
#include <optional>

namespace zw::db {

// The folder that holds the database files: the one set below when set,
// otherwise $ZW_DATA_DIR, otherwise the XDG data directory ($XDG_DATA_HOME,
// or ~/.local/share) with the application's folder "zorwallet". A missing
// folder is created with mode 0700 (its parents with the usual mode). Fails
// with DatabaseError when no folder can be had.
std::filesystem::path applicationSupportDirectory();

// Points every later opening at another folder (tests, a portable install);
// nullopt goes back to the default.
void setApplicationSupportDirectory(std::optional<std::filesystem::path> dir);

// The local channel store's file, "local_channel.db" in that folder.
std::filesystem::path getLocalStoreFile();

}  // namespace zw::db
