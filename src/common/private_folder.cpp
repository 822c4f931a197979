#include "common/private_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "common/log.h"

namespace zw {
namespace {

using Kind = PrivateFolderError::Kind;

[[noreturn]] void refuse(Kind kind, const std::filesystem::path& dir, const std::string& why) {
  PrivateFolderError error(kind, dir, "the folder " + dir.string() + " " + why);
  if (kind == Kind::SymbolicLink || kind == Kind::NotOwned) {
    logCaughtFailure(LogChannel::Main, "[Folders] refused: ", error, LogWhen::Always);
  }
  throw error;
}

[[noreturn]] void systemFailure(const std::filesystem::path& dir, const char* what, int error) {
  refuse(Kind::Unusable, dir, std::string(what) + ": " + std::strerror(error));
}

// The folder opened as itself, never through a link; -1 with errno.
int openFolder(const std::filesystem::path& dir) {
  return ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Why `dir` cannot be opened as a folder of its own.
[[noreturn]] void explainOpenFailure(const std::filesystem::path& dir, int error) {
  struct stat st {};
  if (::lstat(dir.c_str(), &st) == 0) {
    if (S_ISLNK(st.st_mode)) refuse(Kind::SymbolicLink, dir, "is a symbolic link");
    if (!S_ISDIR(st.st_mode)) refuse(Kind::NotAFolder, dir, "is not a folder");
  }
  systemFailure(dir, "cannot be opened", error);
}

// The folder a path names by its last component. "data/" and "data/." open
// as the folder a link named "data" points to, so the check judges "data"
// itself; the path then reaches the same folder either way.
std::filesystem::path namedFolder(std::filesystem::path dir) {
  while (dir.has_relative_path() && (dir.filename().empty() || dir.filename() == ".")) {
    dir = dir.parent_path();
  }
  return dir;
}

}  // namespace

void ensurePrivateFolder(const std::filesystem::path& given) {
  const std::filesystem::path dir = namedFolder(given);
  // "a/b/.." is wherever b's parent really is, which need not be "a" when b
  // is a link: nothing to judge by its name.
  if (dir.filename() == "..")
    refuse(Kind::NotAFolder, given, "is not named by a folder of its own");
  int fd = openFolder(dir);
  if (fd < 0 && errno == ENOENT) {
    if (dir.has_parent_path()) {
      std::error_code ec;
      std::filesystem::create_directories(dir.parent_path(), ec);
    }
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
      systemFailure(dir, "cannot be created", errno);
    }
    fd = openFolder(dir);
  }
  if (fd < 0) explainOpenFailure(dir, errno);

  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) systemFailure(dir, "cannot be examined", errno);
  const uid_t self = ::geteuid();
  if (st.st_uid != self) {
    refuse(Kind::NotOwned, dir,
           "belongs to user " + std::to_string(st.st_uid) + ", not to this user (" +
               std::to_string(self) + ")");
  }
  // Exactly 0700: no set-group-id either, whatever a umask or a script left.
  if ((st.st_mode & 07777) != 0700 && ::fchmod(fd, 0700) != 0) {
    systemFailure(dir, "cannot be restricted to its owner", errno);
  }
}

}  // namespace zw
