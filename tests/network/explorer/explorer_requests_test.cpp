/*
 * Checks the texts the explorer requests produce, without any network traffic: their URLs, their
 * JSON forms, the wording of the two exceptions and the reading of the result map. A request
 * builds its URL either from an origin given as text or from a network channel, which looks the
 * origin up in the installed table. Values put into a URL are percent-encoded on the way. The
 * expected values are written out in full, so a change in parameter order, key order or spacing
 * fails here.
 */
#include <string>

#include <gtest/gtest.h>

#include "network/config/origin_table.h"
#include "network/explorer/client_request.h"
#include "network/explorer/main_tx_request.h"
#include "network/explorer/main_txs_request.h"
#include "network/explorer/not_support_exception.h"
#include "network/explorer/parameter_exception.h"
#include "network/explorer/percent_encode.h"
#include "network/explorer/zor_scan_api_bridge_response.h"
#include "network/explorer/ztk2x_txs_request.h"

namespace zw::net {
namespace {

using zw::Json;
using zw::JsonTypeError;

constexpr const char* kOrigin = "https://explorer.example";

TEST(ExplorerRequestUrls, Table) {
  struct Case {
    std::string url;
    std::string expected;
  };
  // An empty address drops the parameter but keeps the ampersand that follows it, hence
  // "?&page=2". The page comes from the caller, while the size is 100 in every list request.
  const Case cases[] = {
      {MainTxsRequest("0x0001000000000001a2b3", 1).toRequestUrl(kOrigin),
       "https://explorer.example/main/txs?address=0x0001000000000001a2b3&page=1&size=100"},
      {MainTxsRequest("", 2).toRequestUrl(kOrigin),
       "https://explorer.example/main/txs?&page=2&size=100"},
      {MainTxRequest("0x9a8b7c6d").toRequestUrl(kOrigin),
       "https://explorer.example/main/txs/0x9a8b7c6d"},
      {Ztk2xTxsRequest(3, "0xc0de", "0x0a").toRequestUrl(kOrigin),
       "https://explorer.example/ztk-20/0xc0de/txs?zorId=0x0a&page=3&size=100"},
      {MainTxsRequest("0x01", 10).toRequestUrl("http://127.0.0.1:8080"),
       "http://127.0.0.1:8080/main/txs?address=0x01&page=10&size=100"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.url, c.expected);
}

TEST(ExplorerRequestUrls, ChannelPicksTheExplorerHostOfItsNetwork) {
  // Three different hosts make a mix-up of networks visible in the result. The table is shared by
  // the process, so the defaults go back at the end; EXPECT carries on after a mismatch, which
  // lets that last line run.
  config::OriginTable table = config::OriginTable::defaults();
  table.set(config::OriginKey::ZorExplorer, Network::MAIN_NET, config::Origin::parse("https://main.example"));
  table.set(config::OriginKey::ZorExplorer, Network::TEST_NET, config::Origin::parse("http://127.0.0.1:9"));
  table.set(config::OriginKey::ZorExplorer, Network::DEV_NET, config::Origin::parse("https://dev.example"));
  config::installOrigins(table);
  EXPECT_EQ(MainTxsRequest("0x01", 1).toRequestUrl(NetworkChannel::mainNet),
            "https://main.example/main/txs?address=0x01&page=1&size=100");
  EXPECT_EQ(MainTxRequest("0x02").toRequestUrl(NetworkChannel::testNet), "http://127.0.0.1:9/main/txs/0x02");
  EXPECT_EQ(Ztk2xTxsRequest(1, "0xc0", "0x01").toRequestUrl(NetworkChannel::testNet),
            "http://127.0.0.1:9/ztk-20/0xc0/txs?zorId=0x01&page=1&size=100");
  config::installOrigins(config::OriginTable::defaults());
}

// Hashes, addresses and contracts come from replies and input: whatever they
// hold stays one path segment or one query value.
TEST(ExplorerRequestUrls, ValuesCannotChangePathOrQuery) {
  struct Case {
    std::string url;
    std::string expected;
  };
  // "&" becomes %26 and "=" becomes %3D, so "0x01&size=1" stays one address and the real size
  // follows after it. A slash becomes %2F, so "../../admin" stays a single segment although its
  // dots are kept. A space becomes %20, not a plus sign. Text outside ASCII is encoded byte by
  // byte: the three bytes ed 95 9c give %ED%95%9C.
  const Case cases[] = {
      {MainTxsRequest("0x01&size=1", 1).toRequestUrl(kOrigin),
       "https://explorer.example/main/txs?address=0x01%26size%3D1&page=1&size=100"},
      {MainTxsRequest("a b#frag", 1).toRequestUrl(kOrigin),
       "https://explorer.example/main/txs?address=a%20b%23frag&page=1&size=100"},
      {MainTxRequest("../../admin?x=1").toRequestUrl(kOrigin),
       "https://explorer.example/main/txs/..%2F..%2Fadmin%3Fx%3D1"},
      {MainTxRequest("REWARD").toRequestUrl(kOrigin), "https://explorer.example/main/txs/REWARD"},
      {Ztk2xTxsRequest(1, "0xc0/../main", "0x0a&page=9").toRequestUrl(kOrigin),
       "https://explorer.example/ztk-20/0xc0%2F..%2Fmain/txs?zorId=0x0a%26page%3D9&page=1&size=100"},
      {MainTxRequest("\xed\x95\x9c%").toRequestUrl(kOrigin),
       "https://explorer.example/main/txs/%ED%95%9C%25"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.url, c.expected);
  // Letters, digits and the marks - . _ ~ are the unreserved characters of a URI and pass through
  // unchanged.
  EXPECT_EQ(percentEncode("AZaz09-._~"), "AZaz09-._~");
  // The length is given explicitly because the text starts with a zero byte, which would otherwise
  // end it at once.
  EXPECT_EQ(percentEncode(std::string("\0\x7f+", 3)), "%00%7F%2B");
}

TEST(ExplorerRequests, JsonForms) {
  struct Case {
    Json json;
    std::string expected;
  };
  // Optional values that are not set are written as null rather than left out. The key for the
  // contract differs by request: ztk_address in the transfer list, ztkAddress in the client
  // request. The txType of the transaction list appears in its JSON form but not in its URL.
  const Case cases[] = {
      {MainTxsRequest("0x01", 1).toJson(),
       R"({"address":"0x01","blockNumber":null,"txType":"ORIGINAL","page":1,"size":100})"},
      {MainTxRequest("0x9a").toJson(), R"({"txHash":"0x9a"})"},
      {Ztk2xTxsRequest(2, "0xc0de", "0x0a").toJson(),
       R"({"ztk_address":"0xc0de","zorId":"0x0a","page":2,"size":100})"},
      {ClientRequest(std::nullopt, "0x0a", "ZOR").toJson(),
       R"({"type":"ZOR","zorId":"0x0a","ztkAddress":null,"latestHash":null,"size":100})"},
      {ClientRequest("0xff", "0x0a", "ZTK", "0xc0de").toJson(),
       R"({"type":"ZTK","zorId":"0x0a","ztkAddress":"0xc0de","latestHash":"0xff","size":100})"},
  };
  // Comparing the dumped text also fixes the order of the keys, which a comparison of objects
  // could overlook.
  for (const auto& c : cases) EXPECT_EQ(c.json.dump(), c.expected);
}

TEST(ExplorerExceptions, TextsTable) {
  struct Case {
    // The case keeps its own strings, so the C string from what() is copied while the exception is
    // still alive.
    std::string reason, message, toString, what;  // as the exception gives them
    std::string expectedReason, expectedMessage, expectedText;
  };
  const ParameterException zor = ParameterException::zorWithZtkAddress();
  const ParameterException ztk = ParameterException::ztkWithoutZtkAddress();
  const NotSupportException other;
  // The full text is the class name followed by the English reason and the Korean message, and
  // what() must give the same text as toString(). The reason ends in a full stop of its own, hence
  // the "., " before "message".
  const Case cases[] = {
      {zor.reason(), zor.message(), zor.toString(), zor.what(),
       "type is ZOR, but not empty 'ztkAddress' parameter.",
       "type이 ZOR인 경우 ztkAddress가 비어있어야 합니다.",
       "ParameterException => reason : type is ZOR, but not empty 'ztkAddress' parameter., "
       "message : type이 ZOR인 경우 ztkAddress가 비어있어야 합니다."},
      {ztk.reason(), ztk.message(), ztk.toString(), ztk.what(),
       "type is ZTK, but empty 'ztkAddress' parameter.",
       "type이 ZTK인 경우 ztkAddress가 비어있으면 안됩니다.",
       "ParameterException => reason : type is ZTK, but empty 'ztkAddress' parameter., "
       "message : type이 ZTK인 경우 ztkAddress가 비어있으면 안됩니다."},
      {other.reason(), other.message(), other.toString(), other.what(), "not support operation.",
       "지원하지 않는 요청입니다.",
       "NotSupportException => reason : not support operation., message : 지원하지 않는 요청입니다."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.reason, c.expectedReason);
    EXPECT_EQ(c.message, c.expectedMessage);
    EXPECT_EQ(c.toString, c.expectedText);
    EXPECT_EQ(c.what, c.expectedText);
  }
}

TEST(ZorScanApiBridgeResponse, ReadsAndWritesTheResultMap) {
  // An empty map is accepted: counts start at 0, the working time at "0 ms" and the list empty,
  // and all four keys are written back.
  ZorScanApiBridgeResponse empty = ZorScanApiBridgeResponse::fromJson(Json::object());
  EXPECT_EQ(empty.count(), 0);
  EXPECT_EQ(empty.workingTime(), "0 ms");
  EXPECT_EQ(empty.requestCount(), 0);
  EXPECT_EQ(empty.toJson().dump(), R"({"count":0,"working_time":"0 ms","request_count":0,"txs":[]})");

  // The transaction is first read and written once, which gives it the full set of fields in their
  // written order. Otherwise the round trip below could not reproduce the map exactly.
  Json tx = MainTxContent::fromJson({{"hash", "0x01"}, {"timestamp", "t"}}).toJson();
  Json map = {{"count", 1}, {"working_time", "12 ms"}, {"request_count", 2}, {"txs", {tx}}};
  ZorScanApiBridgeResponse full = ZorScanApiBridgeResponse::fromJson(map);
  EXPECT_EQ(full.count(), 1);
  EXPECT_EQ(full.workingTime(), "12 ms");
  EXPECT_EQ(full.requestCount(), 2);
  ASSERT_EQ(full.txs().size(), 1u);
  EXPECT_EQ(full.txs()[0].hash(), "0x01");
  EXPECT_EQ(full.toJson().dump(), map.dump());

  // Values of the wrong type are refused rather than converted: the text "1" is not taken for a
  // number, and 1.5 is not cut to 1. The status case shows that the check also reaches into each
  // listed transaction.
  for (const Json& bad : {Json{{"count", "1"}}, Json{{"working_time", 12}}, Json{{"request_count", 1.5}},
                          Json{{"txs", {{{"status", "1"}}}}}, Json{{"txs", "none"}}})
    EXPECT_THROW(ZorScanApiBridgeResponse::fromJson(bad), JsonTypeError) << bad.dump();
}

}  // namespace
}  // namespace zw::net
