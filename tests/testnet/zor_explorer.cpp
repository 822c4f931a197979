/*
 * Serves explorer-style JSON about transactions and token transfers through routes of a
 * TestNetwork. Entries sit in maps by address, by hash, and by contract and holder, all guarded by
 * mutex_; the lists are kept newest first. recordAccepted() turns a transaction of the node into
 * such entries, and the add and put methods store them. Since the network matches exact paths,
 * each hash and each contract gets its own route when first stored, while one route serves all
 * addresses. List handlers copy under the lock and let page() cut out the requested part.
 */
#include "testnet/zor_explorer.h"

#include <ctime>
#include <optional>

namespace zw::testnet {

namespace {

// Tells a missing parameter (nullopt) from an empty one, which RecordedRequest::queryValue does
// not.
std::optional<std::string> queryValue(const RecordedRequest& request, const std::string& key) {
  auto it = request.query.find(key);
  if (it == request.query.end()) return std::nullopt;
  return it->second;
}

std::optional<long> positive(const std::optional<std::string>& text) {
  if (!text || text->empty()) return std::nullopt;
  try {
    size_t used = 0;
    long value = std::stol(*text, &used);
    // The whole text must be a number: "10x" stops after 2 of 3 characters and is refused, as are
    // "0" and "-1". Text without digits or out of range makes stol throw and ends up in the catch.
    if (used != text->size() || value < 1) return std::nullopt;
    return value;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Smallest units of 18 decimals as the explorer writes amounts: whole coins
// in decimal, without trailing zeros ("1000.5", "0.0049", "12").
std::string wholeCoinText(const chain::BigInt& units) {
  const chain::BigInt scale("1000000000000000000");
  // The sign is handled apart because a whole part of 0 cannot carry it: minus half a coin must
  // read "-0.5".
  const bool negative = units < 0;
  const chain::BigInt magnitude = negative ? chain::BigInt(-units) : units;
  // Adding the scale puts a 1 in front, which keeps the leading zeros of the fraction until substr
  // drops it. For 0.0049 coins the sum is 1, then 0049, then 14 zeros; trimming leaves "0049".
  std::string fraction = chain::BigInt(magnitude % scale + scale).str().substr(1);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  return (negative ? "-" : "") + chain::BigInt(magnitude / scale).str() +
         (fraction.empty() ? "" : "." + fraction);
}

std::string localTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
  return text;
}

}  // namespace

ZorExplorer::ZorExplorer(TestNetwork& network) : network_(network) {
  // A missing or unknown address gives an empty page, not an error. The lookup compares the
  // address exactly, letter case included.
  network_.route("GET", "/main/txs", [this](const RecordedRequest& request) {
    std::vector<nlohmann::json> list;
    if (auto address = queryValue(request, "address")) {
      std::lock_guard lock(mutex_);
      if (auto it = byAddress_.find(*address); it != byAddress_.end()) list = it->second;
    }
    return page(list, request);
  });
}

void ZorExplorer::addTransaction(const std::string& address, const nlohmann::json& tx) {
  // Read before anything is stored, so an entry without a hash throws and leaves the maps
  // unchanged.
  const std::string hash = tx.at("hash").get<std::string>();
  {
    std::lock_guard lock(mutex_);
    auto& list = byAddress_[address];
    list.insert(list.begin(), tx);
  }
  // Called after the lock is released, because putTransaction locks mutex_ itself.
  putTransaction(hash, tx);
}

void ZorExplorer::putTransaction(const std::string& hash, const nlohmann::json& tx) {
  bool isNew;
  {
    std::lock_guard lock(mutex_);
    // Must be checked before the assignment below creates the key. Storing a known hash again only
    // replaces the entry, which its existing route then serves.
    isNew = byHash_.find(hash) == byHash_.end();
    byHash_[hash] = tx;
  }
  // The route comes after the entry, so its handler finds the hash from the first request on.
  if (isNew) routeTransaction(hash);
}

void ZorExplorer::addTransfer(const std::string& contract, const std::string& zorId,
                              const nlohmann::json& transfer) {
  bool isNew;
  {
    std::lock_guard lock(mutex_);
    // Checked before operator[] below creates the contract; a new holder of a known contract needs
    // no new route.
    isNew = byContract_.find(contract) == byContract_.end();
    auto& list = byContract_[contract][zorId];
    list.insert(list.begin(), transfer);
  }
  if (isNew) routeContract(contract);
}

void ZorExplorer::recordAccepted(const ZorNode::AcceptedTransaction& tx) {
  long block;
  {
    std::lock_guard lock(mutex_);
    // Taken under the lock so that concurrent calls get different block numbers.
    block = nextBlock_++;
  }
  const nlohmann::json entry = {{"blockNumber", std::to_string(block)},
                                {"blockHash", "0xb" + std::to_string(block)},
                                {"transactionIndex", 0},
                                {"hash", tx.hash},
                                {"from", tx.from},
                                {"to", tx.to},
                                {"value", wholeCoinText(tx.value)},
                                // The explorer names the limit the sender
                                // signed; this node spends all of it.
                                {"gas", tx.gasLimit.str()},
                                {"gasUsed", tx.gasLimit.str()},
                                {"gasPrice", tx.gasPrice.str()},
                                {"input", "0x" + chain::hex::encode(tx.data)},
                                {"nonce", tx.nonce.str()},
                                {"status", 1},
                                {"type", tx.type == 0 ? "ORIGINAL" : "ZTK"},
                                {"timestamp", localTimeNow()},
                                {"workNodes", tx.warrantNodes},
                                {"v", tx.v},
                                {"r", tx.r},
                                {"s", tx.s}};
  // A token transfer is stored by hash only and does not enter the address lists; the transfer
  // itself is listed under the contract (tx.to) for both sender and recipient, or once when they
  // are the same.
  if (!tx.tokenRecipient.empty()) {
    putTransaction(tx.hash, entry);
    const nlohmann::json transfer = {{"ztkType", "ZTK20"},
                                     {"txHash", tx.hash},
                                     {"contract", tx.to},
                                     {"from", tx.from},
                                     {"to", tx.tokenRecipient},
                                     {"status", 1},
                                     {"amount", wholeCoinText(tx.tokenAmount)}};
    addTransfer(tx.to, tx.from, transfer);
    if (tx.tokenRecipient != tx.from) addTransfer(tx.to, tx.tokenRecipient, transfer);
    return;
  }
  addTransaction(tx.from, entry);
  // Only type 0 is also listed for the recipient, and a payment to oneself is not listed twice.
  if (tx.type == 0 && tx.to != tx.from) addTransaction(tx.to, entry);
}

void ZorExplorer::routeTransaction(const std::string& hash) {
  network_.route("GET", "/main/txs/" + hash, [this, hash](const RecordedRequest&) {
    std::lock_guard lock(mutex_);
    return Reply::json(byHash_.at(hash));
  });
}

void ZorExplorer::routeContract(const std::string& contract) {
  network_.route("GET", "/ztk-20/" + contract + "/txs", [this, contract](const RecordedRequest& request) {
    std::vector<nlohmann::json> list;
    if (auto zorId = queryValue(request, "zorId")) {
      std::lock_guard lock(mutex_);
      // at() finds the contract because addTransfer stores it before adding this route. The
      // reference is used only while the lock is held.
      const auto& holders = byContract_.at(contract);
      if (auto it = holders.find(*zorId); it != holders.end()) list = it->second;
    }
    return page(list, request);
  });
}

Reply ZorExplorer::page(const std::vector<nlohmann::json>& newestFirst, const RecordedRequest& request) {
  const auto pageNumber = positive(queryValue(request, "page"));
  const auto size = positive(queryValue(request, "size"));
  if (!pageNumber || !size)
    return Reply::json({{"error", "page and size must be positive integers"}}, 400);
  const size_t total = newestFirst.size();
  // Requested pages count from 1: page 3 of size 10 starts at index 20, and with 25 entries it
  // holds 5. A page past the end has empty content but still reports the totals.
  const size_t first = static_cast<size_t>(*pageNumber - 1) * static_cast<size_t>(*size);
  nlohmann::json content = nlohmann::json::array();
  for (size_t i = first; i < total && i < first + static_cast<size_t>(*size); ++i)
    content.push_back(newestFirst[i]);
  // Rounds up: 25 entries at size 10 give 34 / 10 = 3 pages, and no entries give 0. The "number"
  // in the reply counts from 0, unlike the request.
  const size_t pages = (total + *size - 1) / *size;
  return Reply::json({{"totalElements", total},
                      {"totalPages", pages},
                      {"number", *pageNumber - 1},
                      {"size", *size},
                      {"numberOfElements", content.size()},
                      {"content", content}});
}

}  // namespace zw::testnet
