#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace zw::testnet {

// A ganache Ethereum node (the version pinned in tools/npm) on 127.0.0.1 with
// a port chosen by the system, chain id 1 and ganache's deterministic funded
// accounts. Started by the constructor, stopped by the destructor. When node
// or the ganache package is missing the constructor throws, so a test that
// needs the node fails instead of skipping.
class GanacheNode {
 public:
  struct Account {
    std::string address;     // "0x" + 40 lower-case hex digits
    std::string privateKey;  // "0x" + 64 hex digits
  };

  GanacheNode();
  ~GanacheNode();
  GanacheNode(const GanacheNode&) = delete;
  GanacheNode& operator=(const GanacheNode&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:<port>"
  std::string url() const;
  int64_t chainId() const { return chainId_; }
  // The funded accounts, each holding 1000 ether at start.
  const std::vector<Account>& accounts() const { return accounts_; }

 private:
  void stop();

  pid_t pid_ = -1;
  int stdinFd_ = -1;
  int stdoutFd_ = -1;
  int port_ = 0;
  int64_t chainId_ = 0;
  std::vector<Account> accounts_;
};

}  // namespace zw::testnet
