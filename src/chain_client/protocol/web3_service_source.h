#pragma once

#include <memory>
#include <stdexcept>

namespace zw::chain {

class Web3Service;
namespace eth {
class Web3Service;
}

// The registry has no client of the kind asked for (no node list yet, no
// Ethereum node). The message is the system's own "not initialized.".
class NoClientError : public std::runtime_error {
 public:
  NoClientError() : std::runtime_error("not initialized.") {}
};

// Where the chain clients of the selected network come from. The node
// registry of the network services implements it; tests install doubles.
class Web3ServiceSource {
 public:
  virtual ~Web3ServiceSource() = default;

  // One client of the node list, chosen uniformly at random on each call;
  // throws NoClientError when the list is empty.
  virtual std::shared_ptr<Web3Service> anyZorWeb3Service() const = 0;
  // The one Ethereum client; throws NoClientError when there is none.
  virtual std::shared_ptr<eth::Web3Service> ethWeb3Service() const = 0;
};

}  // namespace zw::chain
