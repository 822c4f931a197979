#pragma once

#include <filesystem>

namespace zw::config {

// The folder holding the preferences and the origin table: $XDG_CONFIG_HOME,
// else $HOME/.config, followed by the application's folder name. A folder set
// with setConfigDir (an empty path clears it) takes its place; tests and the
// local test network point it at a folder of their own. Throws FileError
// when neither variable gives an absolute path.
std::filesystem::path configDir();
void setConfigDir(std::filesystem::path dir);

// configDir(), made a folder only its owner reaches (ensurePrivateFolder:
// created or set to mode 0700; a symbolic link or another user's folder is
// refused with PrivateFolderError). Throws FileError when no folder is named
// or none can be made or opened there.
std::filesystem::path ensureConfigDir();

}  // namespace zw::config
