#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zw::config {

class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Replaces `target` (mode 0600) so that a reader sees either the old content
// or the new, never a torn file, even across a crash; see AtomicFileWriter.
// The folder must exist. Throws FileError.
void writeFileAtomically(const std::filesystem::path& target, std::string_view content);

// The whole file as bytes; nothing when it does not exist. Throws
// FileError when it exists but cannot be read.
bool readWholeFile(const std::filesystem::path& path, std::string& out);

}  // namespace zw::config
