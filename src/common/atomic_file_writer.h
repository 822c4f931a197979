#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zw {

// Writing a file failed; the message says which step and why.
class FileWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The target already exists and was to be kept.
class FileExistsError : public FileWriteError {
 public:
  using FileWriteError::FileWriteError;
};

// Writes a file that holds secrets so that a reader sees either nothing or
// the whole content, never a torn file: a temporary file in the same folder
// with mode 0600, write, fsync, read back and compare, rename over the
// target, fsync the folder. On any failure the temporary file is removed.
class AtomicFileWriter {
 public:
  enum class Existing { Replace, Keep };

  // Existing::Keep fails with FileExistsError, writing nothing, when the
  // target exists (checked by the rename itself, so two writers never
  // overwrite each other).
  static void write(const std::filesystem::path& target, std::string_view content,
                    Existing existing = Existing::Replace);

  // The name of the file a temporary of this writer was to become, when
  // `fileName` has the form of such a temporary ("." + target name + "." +
  // six letters or digits); nothing otherwise. A writer killed before its
  // rename leaves its temporary behind: a folder's owner clears them with
  // this, while it knows no writer of its own is at work.
  static std::optional<std::string> targetOfTemporary(std::string_view fileName);
};

}  // namespace zw
