/*
 * Replaces or creates a file so that its name never shows half-written content. The content goes
 * to a hidden temporary file in the target's folder, is synced, closed and read back, and only
 * then takes the target's name; syncing the folder comes last. Small owner classes close the
 * descriptor and remove the temporary file when an exception ends the write early. A name left
 * over from an interrupted write can be mapped back to its target.
 */
#include "common/atomic_file_writer.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace zw {
namespace {

// mkstemp's placeholder, filled with letters and digits.
constexpr std::string_view kTemporarySuffix = ".XXXXXX";

std::string describe(const std::string& step, const std::filesystem::path& path, int error) {
  return step + " " + path.string() + ": " + std::strerror(error);
}

// Sole owner of a descriptor; a negative number means there is nothing to close. Copying is
// disabled because two owners would close the same number twice.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  // Closes now and reports the close's own failure (a delayed write error).
  int close() {
    int result = ::close(fd_);
    // Cleared even when the close failed: Linux has released the number by then, and a second
    // close could hit a file opened since.
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

// Removes the temporary file unless the rename consumed it.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::filesystem::path path) : path_(std::move(path)) {}
  ~TemporaryFile() {
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // An empty path tells the destructor that there is nothing left to unlink.
  void release() { path_.clear(); }

 private:
  std::filesystem::path path_;
};

// write may take only part of the data, so the loop continues from `done`: if 4 of 10 bytes are
// taken, the next call offers the remaining 6. A call interrupted by a signal is repeated.
void writeAll(int fd, std::string_view content, const std::filesystem::path& path) {
  size_t done = 0;
  while (done < content.size()) {
    ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw FileWriteError(describe("cannot write", path, errno));
    }
    done += static_cast<size_t>(n);
  }
}

void checkReadBack(const std::filesystem::path& path, std::string_view expected) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (fd.get() < 0) throw FileWriteError(describe("cannot read back", path, errno));
  std::vector<char> buffer(64 * 1024);
  size_t offset = 0;
  for (;;) {
    ssize_t n = ::read(fd.get(), buffer.data(), buffer.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      throw FileWriteError(describe("cannot read back", path, errno));
    }
    if (n == 0) break;
    // The length is tested first, so memcmp cannot read past the end of `expected`.
    if (offset + static_cast<size_t>(n) > expected.size() ||
        std::memcmp(buffer.data(), expected.data() + offset, static_cast<size_t>(n)) != 0) {
      throw FileWriteError("written file differs from its content: " + path.string());
    }
    offset += static_cast<size_t>(n);
  }
  // The loop accepts any prefix of the content, so a short file shows only here.
  if (offset != expected.size()) {
    throw FileWriteError("written file is shorter than its content: " + path.string());
  }
}

// A rename is a change to the folder, and fsync of the file alone does not make it durable. If
// this throws, the target already has its new content.
void syncFolder(const std::filesystem::path& folder) {
  FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() < 0) throw FileWriteError(describe("cannot open folder", folder, errno));
  if (::fsync(fd.get()) != 0) throw FileWriteError(describe("cannot sync folder", folder, errno));
}

// Releases the temporary file when the rename consumed its name.
void moveIntoPlace(TemporaryFile& temporary, const std::filesystem::path& target,
                   AtomicFileWriter::Existing existing) {
  if (existing == AtomicFileWriter::Existing::Replace) {
    if (::rename(temporary.path().c_str(), target.c_str()) != 0) {
      throw FileWriteError(describe("cannot rename into", target, errno));
    }
    // The temporary name is gone now; unlinking it later could remove a file that someone else has
    // since created under it.
    temporary.release();
    return;
  }
  // The existence test and the rename are one step in the kernel, so a target created in the
  // meantime is not overwritten.
  if (::renameat2(AT_FDCWD, temporary.path().c_str(), AT_FDCWD, target.c_str(),
                  RENAME_NOREPLACE) == 0) {
    temporary.release();
    return;
  }
  int error = errno;
  if (error == EEXIST) throw FileExistsError("file exists: " + target.string());
  // These two errors mean that the flag or the call is not supported here; others are real
  // failures.
  if (error != EINVAL && error != ENOSYS) {
    throw FileWriteError(describe("cannot rename into", target, error));
  }
  // A file system without the no-replace rename: a hard link fails the same
  // way when the target exists; the temporary name is dropped afterwards.
  if (::link(temporary.path().c_str(), target.c_str()) != 0) {
    error = errno;
    if (error == EEXIST) throw FileExistsError("file exists: " + target.string());
    throw FileWriteError(describe("cannot link into", target, error));
  }
}

}  // namespace

void AtomicFileWriter::write(const std::filesystem::path& target, std::string_view content,
                             Existing existing) {
  if (target.filename().empty()) throw FileWriteError("no file name in " + target.string());
  // A bare file name gets "." so that there is a folder to open and sync. Staying in the target's
  // folder also keeps the rename within one file system.
  const std::filesystem::path folder =
      target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  // Appended piece by piece: GCC 12 at -O3 takes `"." + std::string&&` for an
  // overlapping copy and warns.
  std::string hidden = ".";
  hidden += target.filename().string();
  hidden += kTemporarySuffix;
  std::string pattern = (folder / hidden).string();
  // mkostemp writes the chosen characters into its argument, so it needs a writable,
  // null-terminated buffer, which afterwards holds the real name.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // mkstemp creates the file with mode 0600 whatever the umask.
  FileDescriptor fd(::mkostemp(name.data(), O_CLOEXEC));
  if (fd.get() < 0) throw FileWriteError(describe("cannot create a file in", folder, errno));
  TemporaryFile temporary{std::filesystem::path(name.data())};
  // The target ends up with this mode too, whatever a replaced file had, because the rename brings
  // the temporary file itself.
  if (::fchmod(fd.get(), S_IRUSR | S_IWUSR) != 0) {
    throw FileWriteError(describe("cannot set the mode of", temporary.path(), errno));
  }
  writeAll(fd.get(), content, temporary.path());
  // Must come before the rename: otherwise a crash could leave the target's name on content that
  // never reached the disk.
  if (::fsync(fd.get()) != 0) throw FileWriteError(describe("cannot sync", temporary.path(), errno));
  // Closed by hand because the destructor would drop the error.
  if (fd.close() != 0) throw FileWriteError(describe("cannot close", temporary.path(), errno));
  checkReadBack(temporary.path(), content);
  // The link fallback leaves the temporary name behind for the destructor.
  moveIntoPlace(temporary, target, existing);
  syncFolder(folder);
}

std::optional<std::string> AtomicFileWriter::targetOfTemporary(std::string_view fileName) {
  const std::size_t suffix = kTemporarySuffix.size();
  // The shortest match has a dot, one character of name and the seven-character suffix:
  // ".a.Ab12Cd" has nine characters and yields "a". Only the shape is tested, so ".notes.backup"
  // also matches and yields "notes".
  if (fileName.size() < 2 + suffix || fileName.front() != '.') return std::nullopt;
  const std::string_view random = fileName.substr(fileName.size() - suffix + 1);
  if (fileName[fileName.size() - suffix] != '.') return std::nullopt;
  for (const char c : random) {
    const bool letterOrDigit =
        (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letterOrDigit) return std::nullopt;
  }
  return std::string(fileName.substr(1, fileName.size() - 1 - suffix));
}

}  // namespace zw
