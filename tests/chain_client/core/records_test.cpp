// The reply records: defaults for missing and null members, type errors for
// members of the wrong JSON type, key order of toJson, and the getters.
#include <gtest/gtest.h>

#include "chain_client/core/model/citizen.h"
#include "chain_client/core/model/contract.h"
#include "chain_client/core/model/contract_account.h"
#include "chain_client/core/model/deposit.h"
#include "chain_client/core/model/materials.h"
#include "chain_client/utils/json_format_error.h"
#include "common/log.h"

namespace zw::chain {
namespace {

using nlohmann::json;

TEST(Materials, DefaultsAndNonceTable) {
  const Materials empty = Materials::fromJson(json::object());
  EXPECT_EQ(empty.chainId(), 1);
  EXPECT_EQ(empty.forkId(), 0);
  EXPECT_EQ(empty.nodeId(), "0x");
  EXPECT_EQ(empty.nonce(), "0");
  EXPECT_EQ(empty.getNonce(), 0);
  // An explicit null reads like a missing member, and toJson writes the filled-in defaults, not
  // the nulls that came in.
  EXPECT_EQ(Materials::fromJson(json{{"chainId", nullptr}, {"nodeId", nullptr}}).toJson().dump(),
            R"({"chainId":1,"forkId":0,"nodeId":"0x","nonce":"0"})");

  struct Case {
    std::string nonce;
    BigInt value;
  };
  // Outer spaces and a sign are accepted, and the sign comes before the hex prefix: "-0x11" is
  // -(16 + 1) = -17. One bad character voids the whole text instead of ending the number, so "12a"
  // is 0 and not 12. Leading zeros stay decimal: "00017" is 17, where an octal reading would give
  // 15. The last row is 2^128, which no 64-bit path could carry.
  const Case cases[] = {
      {"17", 17},
      {"0x11", 17},
      {"0X11", 17},
      {" 17 ", 17},
      {"+17", 17},
      {"-0x11", -17},
      {"", 0},
      {"0x", 0},
      {"12a", 0},
      {"1 7", 0},
      {"0x1g", 0},
      {"abc", 0},
      {"00017", 17},
      {"340282366920938463463374607431768211456",
       BigInt("340282366920938463463374607431768211456")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Materials::fromJson(json{{"nonce", c.nonce}}).getNonce(), c.value) << c.nonce;
  }
}

TEST(Records, WrongMemberTypesFailTable) {
  using Reader = std::function<void(const json&)>;
  // The readers drop the record, so the error has to come from fromJson itself and not from a
  // later getter.
  const Reader materials = [](const json& j) { Materials::fromJson(j); };
  const Reader citizen = [](const json& j) { Citizen::fromJson(j); };
  const Reader contract = [](const json& j) { Contract::fromJson(j); };
  const Reader account = [](const json& j) { ContractAccount::fromJson(j); };
  const Reader deposit = [](const json& j) { Deposit::fromJson(j); };
  struct Case {
    const char* name;
    Reader read;
    json value;
  };
  // A member that is present with the wrong type must fail, not fall back to its default. Numbers
  // are not bent to fit either: 1.5 must not become 1, and 18446744073709551615 is 2^64 - 1, which
  // a plain cast to a signed 64-bit integer would turn into -1. An empty array is no empty record.
  const Case cases[] = {
      {"string chainId", materials, {{"chainId", "1"}}},
      {"float forkId", materials, {{"forkId", 1.5}}},
      {"numeric nonce", materials, {{"nonce", 5}}},
      {"huge chainId", materials, {{"chainId", 18446744073709551615ull}}},
      {"numeric zorId", citizen, {{"zorId", 12}}},
      {"boolean role", citizen, {{"role", true}}},
      {"numeric name", contract, {{"name", 3}}},
      {"object type", contract, {{"type", json::object()}}},
      {"index not array", account, {{"index", "0x1"}}},
      {"index of numbers", account, {{"index", {1, 2}}}},
      {"numeric balance", deposit, {{"balance", 100}}},
      {"not an object", deposit, json::array()},
  };
  for (const auto& c : cases) EXPECT_THROW(c.read(c.value), JsonTypeError) << c.name;
}

TEST(Citizen, MissingMembersReadAsHexPrefix) {
  const Citizen c = Citizen::fromJson(json{{"zorId", "0x0123"}, {"unknownKey", 5}});
  EXPECT_EQ(c.zorId(), "0x0123");
  for (const std::string& v : {c.ca(), c.aKeyPubH(), c.country(), c.credit(), c.from(), c.role(),
                               c.status(), c.to(), c.vFlag(), c.refCode(), c.nonce()}) {
    EXPECT_EQ(v, "0x");
  }
  // Plain nlohmann::json sorts its keys, but "ca" stands before "aKeyPubH" here, so toJson has to
  // keep the order in which it writes them. The unknown key is dropped on reading.
  EXPECT_EQ(
      c.toJson().dump(),
      R"({"ca":"0x","aKeyPubH":"0x","country":"0x","credit":"0x","from":"0x","role":"0x",)"
      R"("status":"0x","zorId":"0x0123","to":"0x","vFlag":"0x","refCode":"0x","nonce":"0x"})");
}

// Without a name or symbol the getters give an empty optional and toJson writes null, so a caller
// can tell an unnamed contract from one whose name is some text; the other members fall back to a
// string.
TEST(Contract, DefaultsKeepNameAndSymbolAbsent) {
  const Contract empty = Contract::fromJson(json::object());
  EXPECT_EQ(empty.type(), "unknown");
  EXPECT_FALSE(empty.name());
  EXPECT_FALSE(empty.symbol());
  EXPECT_EQ(empty.toJson().dump(),
            R"({"cpoint":"0x","total":"0x","creator":"0x","name":null,"owner":"0x","state":"0x",)"
            R"("stateCode":"0x","symbol":null,"type":"unknown","lock":"0x"})");
  const Contract full =
      Contract::fromJson(json{{"name", "T"}, {"symbol", "TT"}, {"type", "ztk21"}});
  EXPECT_EQ(full.name(), "T");
  EXPECT_EQ(full.symbol(), "TT");
  EXPECT_EQ(full.type(), "ztk21");
}

TEST(ContractAccount, IndexAndKeyOrder) {
  // A null index reads as an empty list and is written back as [], while an absent state stays
  // null.
  const ContractAccount nullIndex = ContractAccount::fromJson(json{{"index", nullptr}});
  EXPECT_TRUE(nullIndex.index().empty());
  EXPECT_FALSE(nullIndex.state());
  EXPECT_EQ(nullIndex.toJson().dump(),
            R"({"balance":"0x","lockBalance":"0x","state":null,"stateCode":"0x","index":[]})");

  // nlohmann makes an object of a braced list only if each element is itself a pair starting with
  // a string, so {"0x1", "0x2"} becomes an array here.
  const ContractAccount a = ContractAccount::fromJson(json{
      {"balance", "0x3e8"}, {"lockBalance", "0xa"}, {"index", {"0x1", "0x2"}}, {"state", "s"}});
  EXPECT_EQ(a.index(), (std::vector<std::string>{"0x1", "0x2"}));
  EXPECT_EQ(a.getBalance(), 1000);
  EXPECT_EQ(a.getLockBalance(), 10);
  EXPECT_EQ(
      a.toJson().dump(),
      R"({"balance":"0x3e8","lockBalance":"0xa","state":"s","stateCode":"0x","index":["0x1","0x2"]})");
}

TEST(Deposit, QuantityGettersTable) {
  struct Case {
    std::string balance;
    BigInt value;
    bool logs;
  };
  // Zero alone does not tell a real zero from an unreadable quantity; the log line does. "0x64" is
  // 6 * 16 + 4 = 100, but with an upper-case prefix the same digits read as zero and are logged,
  // unlike the nonce of Materials, which takes "0X11".
  const Case cases[] = {
      {"0x64", 100, false},
      {"0x", 0, true},
      {"0xde0b6b3a7640000", BigInt("1000000000000000000"), false},
      {"0X64", 0, true},
      {"ten", 0, true},
  };
  for (const auto& c : cases) {
    // A fresh capture for each row keeps the message of an earlier row from satisfying this one.
    ScopedLogCapture log(LogChannel::Web3Zor);
    const Deposit d = Deposit::fromJson(json{{"balance", c.balance}, {"deposit", c.balance}});
    EXPECT_EQ(d.getBalance(), c.value) << c.balance;
    EXPECT_EQ(d.getDeposit(), c.value) << c.balance;
    EXPECT_EQ(log.contains("It is not hex decimal."), c.logs) << c.balance;
  }
  EXPECT_EQ(Deposit::fromJson(json::object()).getBalance(), 0);
  EXPECT_EQ(Deposit::fromJson(json{{"account", "0xa"}}).toJson().dump(),
            R"({"account":"0xa","balance":"0x","deposit":"0x"})");
}

}  // namespace
}  // namespace zw::chain
