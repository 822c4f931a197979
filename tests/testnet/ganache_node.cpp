/*
 * Runs ganache as a child process for the lifetime of the object. The constructor starts the
 * launcher with pipes on its input and output, waits for one JSON line with port, chain id and
 * accounts, then checks the node with a real call. The input pipe stays open as the sign that the
 * parent lives; stop() closes it, and serves both the destructor and a failed start.
 */
#include "testnet/ganache_node.h"

#include <fcntl.h>
#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace zw::testnet {
namespace {

// Cold start of node and ganache on a busy CI machine.
constexpr auto kStartLimit = std::chrono::seconds(90);

[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error("GanacheNode: " + what);
}

std::filesystem::path sourceDir() { return std::filesystem::path(ZW_SOURCE_DIR); }

// Reads one byte at a time, so nothing after the newline is taken from the pipe. Each poll waits
// for the time left at most, and a timeout goes back to the deadline check, which throws.
std::string readLine(int fd, std::chrono::steady_clock::time_point deadline) {
  std::string line;
  char c;
  while (true) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) fail("no start-up line within the time limit");
    pollfd pfd{fd, POLLIN, 0};
    const int ready = ::poll(&pfd, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    const ssize_t n = ::read(fd, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    // Zero bytes mean that the writing end is closed, which is how a child that died early shows.
    if (n <= 0) fail("ganache exited before it was ready (see its output above)");
    if (c == '\n') return line;
    line.push_back(c);
  }
}

}  // namespace

GanacheNode::GanacheNode() {
  const auto ganacheDir = sourceDir() / "tools" / "npm" / "node_modules" / "ganache";
  const auto launcher = sourceDir() / "tests" / "testnet" / "ganache_launcher.js";
  if (!std::filesystem::exists(ganacheDir / "package.json")) {
    fail("the ganache package is missing at " + ganacheDir.string() +
         "; run scripts/install-deps (it installs tools/npm)");
  }

  int in[2];
  int out[2];
  // Close-on-exec keeps the parent's pipe ends out of the child; dup2 clears the flag on the two
  // it needs. If the child held the writing end of its own input, it would not see that input end.
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) fail("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  const std::string launcherPath = launcher.string();
  const std::string ganachePath = ganacheDir.string();
  char* argv[] = {const_cast<char*>("node"), const_cast<char*>(launcherPath.c_str()),
                  const_cast<char*>(ganachePath.c_str()), nullptr};
  const int rc = ::posix_spawnp(&pid_, "node", &actions, nullptr, argv, environ);
  // The parent gives up the child's ends after the spawn. With out[1] still open here, readLine
  // would not notice the child's exit.
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  ::close(out[1]);
  stdinFd_ = in[1];
  stdoutFd_ = out[0];
  if (rc != 0) {
    // After a failed spawn the pid holds no usable value; -1 makes stop() skip the signals and
    // just close the pipes.
    pid_ = -1;
    stop();
    fail(std::string("cannot start node (") + std::strerror(rc) +
         "); Node.js must be on PATH (scripts/install-deps installs it)");
  }

  // The destructor does not run when a constructor throws, so both handlers call stop()
  // themselves.
  try {
    const std::string line = readLine(stdoutFd_, std::chrono::steady_clock::now() + kStartLimit);
    const nlohmann::json info = nlohmann::json::parse(line);
    port_ = info.at("port").get<int>();
    chainId_ = info.at("chainId").get<int64_t>();
    for (const auto& a : info.at("accounts")) {
      accounts_.push_back(
          {a.at("address").get<std::string>(), a.at("privateKey").get<std::string>()});
    }
    // The launcher prints once listening; one real call proves the node answers.
    httplib::Client probe("127.0.0.1", port_);
    probe.set_connection_timeout(5);
    probe.set_read_timeout(10);
    auto res = probe.Post("/", R"({"jsonrpc":"2.0","id":1,"method":"eth_chainId","params":[]})",
                          "application/json");
    if (!res || res->status != 200)
      fail("the node does not answer on port " + std::to_string(port_));
  } catch (const nlohmann::json::exception& e) {
    stop();
    fail(std::string("unreadable start-up line: ") + e.what());
  } catch (...) {
    stop();
    throw;
  }
}

GanacheNode::~GanacheNode() { stop(); }

std::string GanacheNode::url() const { return "http://127.0.0.1:" + std::to_string(port_); }

// Each field is reset once released, so a second call does nothing.
void GanacheNode::stop() {
  if (stdinFd_ >= 0) ::close(stdinFd_);  // the launcher exits when its input ends
  stdinFd_ = -1;
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    int status = 0;
    bool exited = false;
    // Waits up to 300 times 10 ms, about 3 seconds, before it resorts to SIGKILL.
    for (int i = 0; i < 300 && !exited; ++i) {
      const pid_t r = ::waitpid(pid_, &status, WNOHANG);
      // A waitpid error other than an interruption also ends the wait, as there is no child left
      // to wait for.
      exited = r == pid_ || (r < 0 && errno != EINTR);
      if (!exited) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!exited) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
    }
    pid_ = -1;
  }
  if (stdoutFd_ >= 0) ::close(stdoutFd_);
  stdoutFd_ = -1;
}

}  // namespace zw::testnet
