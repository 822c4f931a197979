/*
 * Accepts connections on one thread and gives each its own thread, which reads up to two HTTP
 * requests, records their bodies and answers just the first. The bodies gather in one list under
 * the mutex, where arrivals() searches them. The acceptor thread is the one that adds connection
 * threads, so the destructor joins it before it walks them.
 */
#include "testnet/dropping_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace zw::testnet {
namespace {

// The body of the next request on the connection; nothing at its end.
std::optional<std::string> readRequest(int connection) {
  // Starts empty on each call, so bytes received past this body are dropped; the client must wait
  // for the reply before it sends again.
  std::string data;
  char chunk[4096];
  size_t headerEnd;
  while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
    const ssize_t got = ::recv(connection, chunk, sizeof chunk, 0);
    if (got <= 0) return std::nullopt;
    data.append(chunk, static_cast<size_t>(got));
  }
  // The header is matched in exactly this spelling, 16 characters long, so for "Content-Length: 5"
  // stoul starts at the 5. Without the header the body counts as empty.
  const size_t field = data.find("Content-Length: ");
  const size_t length = field == std::string::npos ? 0 : std::stoul(data.substr(field + 16));
  while (data.size() < headerEnd + 4 + length) {
    const ssize_t got = ::recv(connection, chunk, sizeof chunk, 0);
    if (got <= 0) return std::nullopt;
    data.append(chunk, static_cast<size_t>(got));
  }
  return data.substr(headerEnd + 4, length);
}

}  // namespace

DroppingServer::DroppingServer() {
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 8) != 0) {
    throw std::runtime_error("the dropping server cannot listen");
  }
  // The port was left at 0 in the bind, so the system picked a free one; it is read back here for
  // url().
  socklen_t length = sizeof address;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  acceptor_ = std::thread([this] { serve(); });
}

// Shutting the listener down makes the blocked accept() fail, which ends serve(). After that join
// nothing adds to connections_ any more.
DroppingServer::~DroppingServer() {
  ::shutdown(listener_, SHUT_RDWR);
  ::close(listener_);
  acceptor_.join();
  for (std::thread& connection : connections_) connection.join();
}

int DroppingServer::arrivals(const std::string& part) const {
  const std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(bodies_.begin(), bodies_.end(), [&](const auto& body) {
    return body.find(part) != std::string::npos;
  }));
}

void DroppingServer::serve() {
  for (;;) {
    const int connection = ::accept(listener_, nullptr, nullptr);
    if (connection < 0) return;
    connections_.emplace_back([this, connection] { handle(connection); });
  }
}

void DroppingServer::handle(int connection) {
  for (bool first = true;; first = false) {
    const std::optional<std::string> body = readRequest(connection);
    if (!body) break;
    {
      const std::lock_guard lock(mutex_);
      bodies_.push_back(*body);
    }
    // The second request is already recorded at this point, so it counts as arrived although it
    // gets no answer.
    if (!first) break;
    const std::string reply = R"({"jsonrpc":"2.0","id":1,"result":"0x1"})";
    const std::string response =
        "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
        "Content-Length: " +
        std::to_string(reply.size()) + "\r\n\r\n" + reply;
    ::send(connection, response.data(), response.size(), MSG_NOSIGNAL);
  }
  ::close(connection);
}

}  // namespace zw::testnet
