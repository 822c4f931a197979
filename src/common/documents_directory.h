#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace zw {

// Where export and backup files go on this desktop: the user's documents
// directory and its "Kesto Exports" folder.
class DocumentsDirectory {
 public:
  static constexpr const char* kExportFolderName = "Kesto Exports";

  // Reads an environment variable; tests pass their own.
  using Environment = std::function<std::optional<std::string>(const std::string&)>;
  static Environment processEnvironment();

  // $XDG_DOCUMENTS_DIR; else XDG_DOCUMENTS_DIR of user-dirs.dirs in
  // $XDG_CONFIG_HOME (default ~/.config); else ~/Documents. Not created here.
  static std::filesystem::path documentsDir(const Environment& environment = processEnvironment());

  // The documents directory's "Kesto Exports" folder, or the folder set by
  // setExportFolderOverride (tests keep their exports in their own folder).
  static std::filesystem::path exportFolder(const Environment& environment = processEnvironment());

  // Replaces the export folder for the whole process; nothing resets it.
  static void setExportFolderOverride(std::optional<std::filesystem::path> folder);
};

}  // namespace zw
