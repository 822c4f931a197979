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

// configDir(), created with mode 0700 when missing. Throws FileError.
std::filesystem::path ensureConfigDir();

}  // namespace zw::config
