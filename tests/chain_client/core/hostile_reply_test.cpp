// Replies of a broken or hostile node: bodies nested far too deep, numbers
// past a double, and quantities in every lenient form. Each either reads or
// fails with the reader's typed error, quickly; a quantity that is signed or
// stored is never guessed.
#include <gtest/gtest.h>

#include <chrono>

#include "chain_client/core/model/materials.h"
#include "chain_client/core/response/get_balance_response.h"
#include "chain_client/core/response/get_citizen_response.h"
#include "chain_client/core/response/get_contract_account_response.h"
#include "chain_client/core/response/get_deposit_response.h"
#include "chain_client/core/response/get_materials_response.h"
#include "chain_client/core/response/get_transaction_count_response.h"
#include "chain_client/core/response/send_transaction_response.h"
#include "chain_client/core/response/transaction_hash.h"
#include "chain_client/eth/core/response/call_response.h"
#include "chain_client/eth/core/response/estimate_response.h"
#include "chain_client/eth/core/response/get_gas_price_response.h"
#include "chain_client/eth/core/response/get_transaction_count_response.h"
#include "chain_client/utils/json_format_error.h"
#include "chain_client/utils/number_text.h"
#include "common/json_reader.h"
#include "common/log.h"
#include "testnet/hostile_input.h"

namespace zw::chain {
namespace {

using testnet::nestedArrays;
using testnet::nestedObjects;

// A hostile body may be megabytes long; reading it must cost about what
// parsing it costs, whatever the machine's speed (a sanitizer build on a busy
// machine is many times slower). The quadratic quantity reading this guards
// against took over a minute for a few million digits.
template <class Read>
void linearIn(const std::string& body, Read read) {
  using Clock = std::chrono::steady_clock;
  const auto parseStart = Clock::now();
  try {
    (void)zw::json::parse<nlohmann::json>(body);
  } catch (const nlohmann::json::parse_error&) {
  }
  const auto parsing = Clock::now() - parseStart;
  const auto readStart = Clock::now();
  read();
  EXPECT_LT(Clock::now() - readStart, 20 * parsing + std::chrono::seconds(2));
}

// Every reply class of both clients; each must read the body or fail typed.
const std::vector<std::pair<const char*, std::function<void(const std::string&)>>>& readers() {
  static const std::vector<std::pair<const char*, std::function<void(const std::string&)>>> all = {
      {"balance",
       [](const std::string& b) { (void)GetBalanceResponse::fromJsonString(b).getBalance(); }},
      {"count",
       [](const std::string& b) {
         (void)GetTransactionCountResponse::fromJsonString(b).getCount();
       }},
      {"send",
       [](const std::string& b) {
         (void)SendTransactionResponse::fromJsonString(b).getTransactionHash();
       }},
      {"deposit",
       [](const std::string& b) { (void)GetDepositResponse::fromJsonString(b).getDeposit(); }},
      {"contract account",
       [](const std::string& b) {
         (void)GetContractAccountResponse::fromJsonString(b).getContractAccount();
       }},
      {"citizen", [](const std::string& b) { (void)GetCitizenResponse::fromJsonString(b); }},
      {"materials",
       [](const std::string& b) { (void)GetMaterialsResponse::fromJsonString(b).getMaterials(); }},
      {"eth call",
       [](const std::string& b) { (void)eth::CallResponse::fromJsonString(b).getData(); }},
      {"eth gas price",
       [](const std::string& b) {
         (void)eth::GetGasPriceResponse::fromJsonString(b).getGasPrice();
       }},
      {"eth estimate",
       [](const std::string& b) { (void)eth::EstimateResponse::fromJsonString(b).getGas(); }},
  };
  return all;
}

TEST(HostileReplies, EveryReplyClassReadsOrFailsTypedOnEveryHostileBody) {
  for (const auto& c : testnet::hostileJsonTexts()) {
    for (const auto& [name, read] : readers()) {
      SCOPED_TRACE(c.name + " as " + name);
      linearIn(c.text, [&] {
        // JSON within the limits is a reply (an object without a result reads
        // as the empty-result error) or of the wrong shape; the rest is no JSON.
        try {
          read(c.text);
          EXPECT_TRUE(c.parses);
        } catch (const JsonFormatError&) {
          EXPECT_FALSE(c.parses);
        } catch (const JsonTypeError&) {
          EXPECT_TRUE(c.parses);
        }
      });
    }
  }
}

TEST(HostileReplies, DeepMembersOfARealReplyReadUpToTheLimit) {
  struct Case {
    std::string name;
    std::string body;
    bool reads;
  };
  const auto reply = [](const std::string& id) {
    return R"({"jsonrpc":"2.0","id":)" + id + R"(,"result":"0x2a"})";
  };
  const Case cases[] = {
      // the reply object itself is one level
      {"id of 63 arrays", reply(nestedArrays(63)), true},
      {"id of 64 arrays", reply(nestedArrays(64)), false},
      {"id of 20,000 arrays", reply(nestedArrays(20000)), false},
      {"error data 63 deep",
       R"({"id":1,"error":{"code":-32000,"message":"m","data":)" + nestedObjects(62) + "}}", true},
      {"error data 64 deep",
       R"({"id":1,"error":{"code":-32000,"message":"m","data":)" + nestedObjects(63) + "}}", false},
      {"a number past a double beside the result", R"({"id":1e400,"result":"0x2a"})", false},
      {"a number past a double, then garbage", "5e55515{l", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.reads) {
      const auto r = GetBalanceResponse::fromJsonString(c.body);
      EXPECT_EQ(r.id().dump(), zw::json::parse<nlohmann::json>(c.body)["id"].dump());
      // the copy the reply keeps dumps and compares like any other value
      EXPECT_EQ(r.toJson()["id"], zw::json::parse<nlohmann::json>(c.body)["id"]);
    } else {
      EXPECT_THROW(GetBalanceResponse::fromJsonString(c.body), JsonFormatError);
    }
  }
}

std::string quantityReply(const std::string& quantity) {
  return nlohmann::json{{"jsonrpc", "2.0"}, {"id", 1}, {"result", quantity}}.dump();
}

TEST(HostileQuantities, StrictReadersTakeOnlyShortLowerCasePrefixedHex) {
  for (const auto& c : testnet::hostileQuantities()) {
    SCOPED_TRACE(c.text.substr(0, 80) + " (" + std::to_string(c.text.size()) + " chars)");
    const std::string body = quantityReply(c.text);
    linearIn(body, [&] {
      EXPECT_EQ(tryParseQuantity(c.text), c.strict);
      if (c.strict) {
        EXPECT_EQ(parseQuantity(c.text), *c.strict);
      } else {
        EXPECT_THROW((void)parseQuantity(c.text), QuantityError);
      }
      const auto count = GetTransactionCountResponse::fromJsonString(body);
      const auto estimate = eth::EstimateResponse::fromJsonString(body);
      EXPECT_EQ(count.tryQuantity(), c.strict);
      EXPECT_EQ(estimate.tryQuantity(), c.strict);
      if (c.strict) {
        EXPECT_EQ(count.quantity(), *c.strict);
        EXPECT_EQ(estimate.quantity(), *c.strict);
      } else {
        EXPECT_THROW((void)count.quantity(), QuantityError);
        EXPECT_THROW((void)estimate.quantity(), QuantityError);
      }
    });
  }
}

TEST(HostileQuantities, DisplayGettersKeepTheirZeroButRefuseLongQuantitiesQuickly) {
  for (const auto& c : testnet::hostileQuantities()) {
    SCOPED_TRACE(c.text.substr(0, 80) + " (" + std::to_string(c.text.size()) + " chars)");
    const std::string body = quantityReply(c.text);
    linearIn(body, [&] {
      ScopedLogCapture log(LogChannel::Web3Zor);
      const BigInt shown = GetBalanceResponse::fromJsonString(body).getBalance();
      // What the strict reader takes the display shows alike; past 256 bits
      // the display reads zero and says so.
      if (c.strict) {
        EXPECT_EQ(shown, *c.strict);
      }
      if (c.text.size() > 2 + kMaxQuantityHexDigits) {
        EXPECT_EQ(shown, 0);
        EXPECT_TRUE(log.contains("It is not hex decimal."));
        // a hostile text is never copied whole into the log
        EXPECT_LT(log.text().size(), 1024u);
      }
    });
  }
  // The lenient forms the display getters were built to read stay as they are.
  EXPECT_EQ(HexToDecimals::hexToBigInt("123"), 0x123);
  EXPECT_EQ(HexToDecimals::hexToBigInt("0x-1"), -1);
  EXPECT_EQ(HexToDecimals::hexToBigInt("0X1F"), 0);
}

TEST(HostileQuantities, AnErrorReplyHasNoStrictQuantity) {
  for (const char* body :
       {R"({"id":1,"error":{"code":-32000,"message":"busy"}})", R"({"id":1,"result":null})",
        R"({"id":1,"result":"0x5","error":{"code":1,"message":"x"}})"}) {
    SCOPED_TRACE(body);
    const auto reply = GetTransactionCountResponse::fromJsonString(body);
    EXPECT_EQ(reply.tryQuantity(), std::nullopt);
    EXPECT_THROW((void)reply.quantity(), QuantityError);
  }
}

TEST(HostileQuantities, ParseFailuresGoToTheLogSwitchNotToStandardOutput) {
  for (const bool switchedOn : {false, true}) {
    SCOPED_TRACE(switchedOn);
    std::optional<ScopedLogCapture> log;
    if (switchedOn) log.emplace(LogChannel::Web3Zor);
    testing::internal::CaptureStdout();
    EXPECT_EQ(HexToDecimals::hexToBigInt("0xzz"), 0);
    EXPECT_EQ(HexToDecimals::hexToBinary("0xzz"), Bytes{});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    if (log) {
      EXPECT_TRUE(log->contains("Invalid radix-16 number: zz"));
      EXPECT_TRUE(log->contains("Non-hex character detected in zz"));
      EXPECT_TRUE(log->contains("It is not hex decimal."));
    }
  }
  // A megabyte of garbage gives a log line of its start, not the megabyte.
  ScopedLogCapture log(LogChannel::Web3Zor);
  EXPECT_EQ(HexToDecimals::hexToBinary("0x" + std::string(1 << 20, 'z')), Bytes{});
  EXPECT_TRUE(log.contains("Non-hex character detected in zzz"));
  EXPECT_LT(log.text().size(), 1024u);
}

TEST(HostileQuantities, MaterialsNonceToSignWithIsStrictWhileTheDisplayGetterFallsBack) {
  struct Case {
    std::string nonce;
    std::optional<BigInt> strict;
    BigInt shown;  // getNonce
  };
  const Case cases[] = {
      {"0", BigInt(0), 0},
      {"17", BigInt(17), 17},
      {"0x11", BigInt(17), 17},
      {"0X11", BigInt(17), 17},
      {std::string(78, '1'), BigInt(std::string(78, '1')), BigInt(std::string(78, '1'))},
      // 2^256 and beyond: no chain counts that far
      {"115792089237316195423570985008687907853269984665640564039457584007913129639936",
       std::nullopt, 0},
      {std::string(79, '1'), std::nullopt, 0},
      {"0x" + std::string(65, '1'), std::nullopt, 0},
      {std::string(4 * 1000 * 1000, '9'), std::nullopt, 0},
      {"-1", std::nullopt, -1},
      {"+1", std::nullopt, 1},
      {" 5", std::nullopt, 5},
      {"5 ", std::nullopt, 5},
      {"", std::nullopt, 0},
      {"0x", std::nullopt, 0},
      {"12a", std::nullopt, 0},
      {"0x-1", std::nullopt, 0},
      {"1.5", std::nullopt, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nonce.substr(0, 80));
    const nlohmann::json record = {{"nonce", c.nonce}};
    linearIn(record.dump(), [&] {
      const Materials m = Materials::fromJson(record);
      EXPECT_EQ(m.getNonce(), c.shown);
      EXPECT_EQ(tryParseUnsignedInteger(c.nonce), c.strict);
      if (c.strict) {
        EXPECT_EQ(m.requireNonce(), *c.strict);
      } else {
        EXPECT_THROW((void)m.requireNonce(), QuantityError);
      }
    });
  }
}

// A send's answer becomes a hash only in the one form both chains write.
TEST(HostileHashes, OnlyZeroXAndSixtyFourHexDigitsAreATransactionHash) {
  for (const auto& c : testnet::transactionHashAnswers()) {
    SCOPED_TRACE(c.text.substr(0, 80));
    EXPECT_EQ(isTransactionHash(c.text), c.isHash);
    const auto reply = SendTransactionResponse::fromJsonString(
        nlohmann::json({{"jsonrpc", "2.0"}, {"id", 1}, {"result", c.text}}).dump());
    EXPECT_EQ(transactionHashOf(reply.result()),
              c.isHash ? std::optional<std::string>(c.text) : std::nullopt);
  }
  EXPECT_EQ(transactionHashOf(std::nullopt), std::nullopt);
}

// A partner writes a hash with "0x" or without it, in either case: the same
// 32 bytes are the same hash. Anything else names no transaction.
TEST(HostileHashes, APartnersHashIsThirtyTwoBytesOfHexWithAnOptionalPrefix) {
  const std::string digits = "0123456789abcdef0123456789ABCDEF0123456789abcdef0123456789AbCdEf";
  const Bytes bytes = hex::decode(digits);
  ASSERT_EQ(bytes.size(), 32u);
  const struct {
    std::string text;
    std::optional<Bytes> read;
  } cases[] = {
      {"0x" + digits, bytes},
      {digits, bytes},
      {"0x" + std::string(64, 'F'), Bytes(32, 0xff)},
      {"0X" + digits, std::nullopt},
      {"0x" + digits.substr(2), std::nullopt},  // 31 bytes
      {"0x" + digits + "00", std::nullopt},     // 33 bytes
      {"0x" + digits.substr(1), std::nullopt},  // an odd count of digits
      {"0x" + digits.substr(2) + "zz", std::nullopt},
      {"0x" + digits.substr(1) + " ", std::nullopt},
      {" " + digits, std::nullopt},
      {"0x", std::nullopt},
      {"", std::nullopt},
      {"payment accepted", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(transactionHashBytes(c.text), c.read);
  }
}

// A zorvane transaction is known by SHA3-256 of its signed bytes (FIPS 202's
// digest of "abc" here), written as a node writes a hash.
TEST(HostileHashes, TheWalletsOwnHashIsTheDigestOfTheSignedBytes) {
  const std::string abc = "abc";
  const std::string hash = zorTransactionHash(Bytes(abc.begin(), abc.end()));
  EXPECT_EQ(hash, "0x3a985da74fe225b2045c172d6bd390bd855f086e3e9d525b46bfe24511431532");
  EXPECT_TRUE(isTransactionHash(hash));
}

}  // namespace
}  // namespace zw::chain
