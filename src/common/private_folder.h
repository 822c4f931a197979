#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace zw {

// Why a folder for the wallet's own files (its data, its configuration) was
// refused.
class PrivateFolderError : public std::runtime_error {
 public:
  enum class Kind {
    SymbolicLink,  // the folder is a symbolic link (to anywhere, or dangling)
    NotOwned,      // another user owns it
    NotAFolder,    // something else has its name
    Unusable,      // it cannot be made, opened or restricted (a system error)
  };

  PrivateFolderError(Kind kind, std::filesystem::path folder, const std::string& message)
      : std::runtime_error(message), kind_(kind), folder_(std::move(folder)) {}

  Kind kind() const { return kind_; }
  const std::filesystem::path& folder() const { return folder_; }

 private:
  Kind kind_;
  std::filesystem::path folder_;
};

// Makes `dir` a folder only its owner reaches: created with mode 0700 when
// missing (missing parents with the usual mode), and an existing one, which
// an older version, a script or the test network may have made with 0755,
// set to 0700. A folder that is a symbolic link, or that belongs to a user
// other than the one the process runs as (its effective user id), is
// refused rather than used: its files would be where someone else decides,
// or readable by someone else. Only the last component is judged; the path
// leading to it is the system's and the person's own business.
//
// The checks and the change of mode act on the folder opened without
// following a link, so that it cannot be swapped for a link between them.
// A refusal is logged whatever the log switches say, then thrown as
// PrivateFolderError.
void ensurePrivateFolder(const std::filesystem::path& dir);

}  // namespace zw
