/*
 * Finds the documents directory by trying sources in order: the environment, then the
 * user-dirs.dirs file, then a default under home. Variables come through the caller's Environment
 * function, so only the passwd lookup and the file read touch the system directly. The one shared
 * state is a mutex-guarded override, which exportFolder consults before any lookup.
 */
#include "common/documents_directory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <vector>

namespace zw {
namespace {

std::mutex overrideMutex;
std::optional<std::filesystem::path> exportFolderOverride;

std::filesystem::path homeDir(const DocumentsDirectory::Environment& environment) {
  if (auto home = environment("HOME"); home && !home->empty()) return *home;
  std::vector<char> buffer(16384);
  struct passwd entry{};
  struct passwd* found = nullptr;
  // getpwuid_r also returns 0 when the user has no entry, so found must be checked too. Its
  // strings live in buffer; the returned path copies them before buffer goes.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir) {
    return found->pw_dir;
  }
  throw std::runtime_error("no home directory");
}

// One value of user-dirs.dirs: "$HOME/Documents" or "/abs/path", quoted,
// with backslash escapes.
std::optional<std::filesystem::path> readUserDirValue(const std::string& raw,
                                                      const std::filesystem::path& home) {
  if (raw.size() < 2 || raw.front() != '"' || raw.back() != '"') return std::nullopt;
  std::string value;
  for (size_t i = 1; i + 1 < raw.size(); ++i) {
    // An escaped character is taken literally. The bound keeps a backslash just before the closing
    // quote from pulling that quote into the value.
    if (raw[i] == '\\' && i + 2 < raw.size()) ++i;
    value += raw[i];
  }
  if (value.rfind("$HOME", 0) == 0) {
    std::string rest = value.substr(5);
    // "$HOMEX/a" names another variable and is refused. Leading slashes are then stripped, because
    // home / "/Documents" would discard home and give "/Documents".
    if (!rest.empty() && rest.front() != '/') return std::nullopt;
    while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
    return rest.empty() ? home : home / rest;
  }
  if (!value.empty() && value.front() == '/') return std::filesystem::path(value);
  return std::nullopt;
}

std::optional<std::filesystem::path> fromUserDirsFile(const std::filesystem::path& file,
                                                      const std::filesystem::path& home) {
  std::ifstream in(file);
  if (!in) return std::nullopt;
  std::optional<std::filesystem::path> found;
  std::string line;
  const std::string key = "XDG_DOCUMENTS_DIR=";
  while (std::getline(in, line)) {
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    if (line.compare(start, key.size(), key) != 0) continue;
    std::string raw = line.substr(start + key.size());
    // The closing quote must come last for readUserDirValue, so blanks and the "\r" of a CRLF file
    // go first.
    while (!raw.empty() && (raw.back() == ' ' || raw.back() == '\t' || raw.back() == '\r')) {
      raw.pop_back();
    }
    if (auto value = readUserDirValue(raw, home)) found = value;  // the last one counts
  }
  return found;
}

}  // namespace

DocumentsDirectory::Environment DocumentsDirectory::processEnvironment() {
  return [](const std::string& name) -> std::optional<std::string> {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  };
}

std::filesystem::path DocumentsDirectory::documentsDir(const Environment& environment) {
  if (auto direct = environment("XDG_DOCUMENTS_DIR");
      direct && !direct->empty() && direct->front() == '/') {
    return *direct;
  }
  // Looked up only now, so an absolute XDG_DOCUMENTS_DIR works even where homeDir would throw.
  const std::filesystem::path home = homeDir(environment);
  std::filesystem::path config = home / ".config";
  if (auto configHome = environment("XDG_CONFIG_HOME");
      configHome && !configHome->empty() && configHome->front() == '/') {
    config = *configHome;
  }
  if (auto fromFile = fromUserDirsFile(config / "user-dirs.dirs", home)) return *fromFile;
  return home / "Documents";
}

// An override is returned as it is, without kExportFolderName appended. The lock is released
// before the environment and file are read.
std::filesystem::path DocumentsDirectory::exportFolder(const Environment& environment) {
  {
    std::lock_guard lock(overrideMutex);
    if (exportFolderOverride) return *exportFolderOverride;
  }
  return documentsDir(environment) / kExportFolderName;
}

// Passing nullopt brings back the computed folder.
void DocumentsDirectory::setExportFolderOverride(std::optional<std::filesystem::path> folder) {
  std::lock_guard lock(overrideMutex);
  exportFolderOverride = std::move(folder);
}

}  // namespace zw
