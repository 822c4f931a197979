#include "network/config/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace zw::config {
namespace {

[[noreturn]] void fail(const std::string& what, const std::filesystem::path& path, int err) {
  throw FileError(what + " " + path.string() + ": " + std::strerror(err));
}

// Closes the descriptor and removes the temporary file unless released.
class TempFile {
 public:
  TempFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  int fd() const { return fd_; }
  const std::string& path() const { return path_; }
  int close() {
    const int rc = ::close(fd_);
    fd_ = -1;
    return rc;
  }
  void release() { path_.clear(); }

 private:
  int fd_;
  std::string path_;
};

void writeAll(int fd, std::string_view content, const std::filesystem::path& path) {
  size_t done = 0;
  while (done < content.size()) {
    const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail("cannot write", path, errno);
    }
    done += static_cast<size_t>(n);
  }
}

bool readBack(int fd, std::string_view expected) {
  if (::lseek(fd, 0, SEEK_SET) != 0) return false;
  std::string seen(expected.size() + 1, '\0');
  size_t done = 0;
  while (done < seen.size()) {
    const ssize_t n = ::read(fd, seen.data() + done, seen.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return done == expected.size() && std::string_view(seen.data(), done) == expected;
}

}  // namespace

void writeFileAtomically(const std::filesystem::path& target, std::string_view content,
                         unsigned mode) {
  const std::filesystem::path folder =
      target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) fail("cannot create a temporary file in", folder, errno);
  TempFile temp(fd, pattern);

  if (::fchmod(temp.fd(), static_cast<mode_t>(mode)) != 0)
    fail("cannot set the mode of", pattern, errno);
  writeAll(temp.fd(), content, pattern);
  if (::fsync(temp.fd()) != 0) fail("cannot sync", pattern, errno);
  if (!readBack(temp.fd(), content)) {
    throw FileError("read-back mismatch on " + pattern);
  }
  if (temp.close() != 0) fail("cannot close", pattern, errno);
  if (::rename(temp.path().c_str(), target.c_str()) != 0) fail("cannot replace", target, errno);
  temp.release();

  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) fail("cannot open folder", folder, errno);
  const int rc = ::fsync(dirFd);
  const int err = errno;
  ::close(dirFd);
  if (rc != 0) fail("cannot sync folder", folder, err);
}

bool readWholeFile(const std::filesystem::path& path, std::string& out) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    if (ec) throw FileError("cannot look up " + path.string() + ": " + ec.message());
    return false;
  }
  if (!std::filesystem::is_regular_file(path, ec))
    throw FileError(path.string() + " is not a file");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw FileError("cannot read " + path.string());
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) throw FileError("cannot read " + path.string());
  return true;
}

}  // namespace zw::config
