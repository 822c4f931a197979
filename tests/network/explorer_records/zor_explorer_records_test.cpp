#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "local_time_zone.h"
#include "network/explorer_records/local_time.h"
#include "network/explorer_records/main_tx_content.h"
#include "network/explorer_records/main_txs_response.h"
#include "network/explorer_records/ztk2x_tx_content.h"
#include "network/explorer_records/ztk2x_txs_response.h"

namespace zw::net {
namespace {

using zw::Json;
using zw::JsonTypeError;

using namespace std::chrono;
using testing::ScopedTimeZone;

const system_clock::time_point kNow =
    sys_days{year{2021} / 5 / 3} + hours{15} + minutes{4} + seconds{5} + microseconds{123456};
const Clock kFixedClock = [] { return kNow; };

Json readTestData(const std::string& name) {
  std::ifstream in(std::string(std::getenv("ZW_SOURCE_DIR")) + "/tests/network/testdata/" + name);
  if (!in) throw std::runtime_error("missing test data " + name);
  return Json::parse(in);
}

TEST(LocalTimeText, IsLocalWallTimeWithSixFractionDigits) {
  struct Case {
    const char* zone;
    system_clock::time_point when;
    const char* text;
  };
  const Case cases[] = {
      {"UTC0", kNow, "2021-05-03 15:04:05.123456"},
      {"KST-9", kNow, "2021-05-04 00:04:05.123456"},
      {"UTC0", sys_days{year{2000} / 1 / 9} + microseconds{7}, "2000-01-09 00:00:00.000007"},
      {"UTC0", sys_days{year{1969} / 12 / 31} + hours{23} + minutes{59} + seconds{59} +
                   milliseconds{500},
       "1969-12-31 23:59:59.500000"},
  };
  for (const auto& c : cases) {
    ScopedTimeZone zone(c.zone);
    EXPECT_EQ(localTimeText(c.when), c.text) << c.zone;
  }
}

// "REWARD" transactions share one marker hash and sender; the wallet keys
// them by block hash and index instead.
TEST(MainTxContent, RewardHashAndSenderTable) {
  struct Case {
    Json in;
    std::string hash;
    std::string from;
  };
  const Case cases[] = {
      {{{"hash", "REWARD"}, {"blockHash", "0xab"}, {"transactionIndex", 3}}, "0xab03", "0x"},
      {{{"hash", "REWARD-1"}, {"blockHash", "0xab"}, {"transactionIndex", 255}}, "0xabff", "0x"},
      {{{"hash", "REWARD"}, {"blockHash", "0xab"}, {"transactionIndex", 4096}}, "0xab1000", "0x"},
      {{{"hash", "REWARD"}, {"blockHash", "0xab"}}, "0xab00", "0x"},
      {{{"hash", "REWARD"}, {"transactionIndex", 10}}, "0x0a", "0x"},
      {{{"hash", "0xREWARD"}, {"blockHash", "0xab"}, {"from", "0x12"}}, "0xREWARD", "0x12"},
      {{{"hash", "reward"}, {"from", "reward"}}, "reward", "reward"},
      {{{"from", "REWARD"}}, "0x", MainTxContent::kRewardSender},
      {{{"hash", nullptr}, {"from", "REWARD_POOL"}}, "0x", "0x00010000000000030002"},
      {Json::object(), "0x", "0x"},
  };
  for (const auto& c : cases) {
    MainTxContent tx = MainTxContent::fromJson(c.in);
    EXPECT_EQ(tx.hash(), c.hash) << c.in.dump();
    EXPECT_EQ(tx.from(), c.from) << c.in.dump();
    EXPECT_EQ(tx.toJson(kFixedClock)["hash"], c.hash) << c.in.dump();
    EXPECT_EQ(tx.toJson(kFixedClock)["from"], c.from) << c.in.dump();
  }
}

TEST(MainTxContent, TypeValueTable) {
  struct Case {
    Json type;
    int value;
  };
  const Case cases[] = {
      {"ZTK", 1}, {"DEPOSIT", 2}, {"ztk", 0}, {"deposit", 0},
      {"", 0},    {"TRANSFER", 0}, {nullptr, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MainTxContent::fromJson({{"type", c.type}}).typeValue(), c.value) << c.type.dump();
  EXPECT_EQ(MainTxContent::fromJson(Json::object()).typeValue(), 0);
}

TEST(MainTxContent, EmptyObjectWritesEveryKeyWithItsDefaultInOrder) {
  ScopedTimeZone zone("UTC0");
  const std::string expected =
      R"({"blockNumber":"0","blockHash":"0x","transactionIndex":0,"hash":"0x","from":"0x",)"
      R"("to":"0x","value":"0","gas":"0","gasUsed":"0","gasPrice":"0","errCode":"","input":"0x",)"
      R"("ztkType":"","ztkMethod":0,"nonce":"0","type":"","status":0,)"
      R"("timestamp":"2021-05-03 15:04:05.123456","workNodes":[],"extraData":"0x","v":"0x",)"
      R"("r":"0x","s":"0x"})";
  EXPECT_EQ(MainTxContent::fromJson(Json::object()).toJson(kFixedClock).dump(), expected);
  // Null values read as missing ones.
  Json allNull = Json::parse(expected);
  for (auto& [key, value] : allNull.items()) value = nullptr;
  EXPECT_EQ(MainTxContent::fromJson(allNull).toJson(kFixedClock).dump(), expected);
}

TEST(MainTxContent, MissingTimestampFollowsTheClockAtEachRead) {
  ScopedTimeZone zone("UTC0");
  system_clock::time_point now = kNow;
  Clock moving = [&now] { return now; };
  MainTxContent tx = MainTxContent::fromJson(Json::object());
  EXPECT_EQ(tx.timestamp(moving), "2021-05-03 15:04:05.123456");
  now += seconds{2};
  EXPECT_EQ(tx.timestamp(moving), "2021-05-03 15:04:07.123456");
  EXPECT_EQ(MainTxContent::fromJson({{"timestamp", "2020-01-01"}}).timestamp(moving), "2020-01-01");
}

// Source: hand-written in the shape of the explorer's single-transaction reply.
TEST(MainTxContent, StoredBodyRoundTripsUnchanged) {
  Json body = readTestData("main_tx_full.json");
  MainTxContent tx = MainTxContent::fromJson(body);
  EXPECT_EQ(tx.toJson(kFixedClock).dump(), body.dump());
  EXPECT_EQ(MainTxContent::fromJson(tx.toJson(kFixedClock)).toJson(kFixedClock), body);
  EXPECT_EQ(tx.raw().status, 1);
  EXPECT_EQ(tx.raw().gasUsed, "20000");
  EXPECT_EQ(tx.workNodes(), (std::vector<std::string>{"0x0001000000000009aaaa",
                                                      "0x0001000000000009bbbb"}));
  EXPECT_EQ(tx.typeValue(), 1);
}

TEST(MainTxContent, WrongTypeFailsNamingTheKey) {
  struct Case {
    Json in;
    std::string key;
  };
  const Case cases[] = {
      {{{"status", "1"}}, "status"},
      {{{"transactionIndex", "3"}}, "transactionIndex"},
      {{{"ztkMethod", 1.5}}, "ztkMethod"},
      {{{"hash", 5}}, "hash"},
      {{{"value", 12.5}}, "value"},
      {{{"from", Json::array()}}, "from"},
      {{{"workNodes", "0x01"}}, "workNodes"},
      {{{"workNodes", {"0x01", 2}}}, "workNodes"},
      {{{"status", true}}, "status"},
      {{{"transactionIndex", 18446744073709551615ULL}}, "transactionIndex"},
  };
  for (const auto& c : cases) {
    try {
      MainTxContent::fromJson(c.in);
      ADD_FAILURE() << "accepted " << c.in.dump();
    } catch (const JsonTypeError& e) {
      EXPECT_NE(std::string(e.what()).find("\"" + c.key + "\""), std::string::npos) << e.what();
    }
  }
  for (const Json& notObject : {Json::array(), Json("tx"), Json(1), Json(nullptr)})
    EXPECT_THROW(MainTxContent::fromJson(notObject), JsonTypeError) << notObject.dump();
}

TEST(MainTxsResponse, PageNumbersAndContent) {
  ScopedTimeZone zone("UTC0");
  for (const Json& page : {Json::object(), Json{{"content", nullptr}}, Json{{"content", Json::array()}}}) {
    MainTxsResponse response = MainTxsResponse::fromJson(page);
    EXPECT_TRUE(response.content().empty()) << page.dump();
    EXPECT_EQ(response.toJson(kFixedClock).dump(),
              R"({"totalElements":0,"totalPages":0,"number":0,"size":0,"numberOfElements":0,"content":[]})");
  }

  Json page = {{"totalElements", 205}, {"totalPages", 3}, {"number", 0}, {"size", 100},
               {"numberOfElements", 2},
               {"content", {{{"hash", "0x01"}}, readTestData("main_tx_full.json")}}};
  MainTxsResponse response = MainTxsResponse::fromJson(page);
  EXPECT_EQ(response.totalElements(), 205);
  EXPECT_EQ(response.totalPages(), 3);
  EXPECT_EQ(response.size(), 100);
  ASSERT_EQ(response.content().size(), 2u);
  EXPECT_EQ(response.content()[0].hash(), "0x01");
  EXPECT_EQ(response.content()[1].hash(), "0x9a8b7c6d");
  EXPECT_EQ(response.toJson(kFixedClock)["content"][1], readTestData("main_tx_full.json"));
}

TEST(MainTxsResponse, OneBadTransactionFailsThePage) {
  const Json pages[] = {
      {{"content", {{{"hash", "0x01"}}, {{"status", "1"}}}}},
      {{"content", {{{"hash", "0x01"}}, "0x02"}}},
      {{"content", {{"hash", "0x01"}}}},
      {{"totalPages", "3"}},
  };
  for (const Json& page : pages)
    EXPECT_THROW(MainTxsResponse::fromJson(page), JsonTypeError) << page.dump();
}

TEST(Ztk2xTxContent, DefaultsAndKeyOrder) {
  ScopedTimeZone zone("UTC0");
  EXPECT_EQ(Ztk2xTxContent::fromJson(Json::object()).toJson(kFixedClock).dump(),
            R"({"ztkType":"","ztkMethod":0,"txHash":"0x","blockNumber":"0","contract":"0x",)"
            R"("from":"0x","status":0,"timestamp":"2021-05-03 15:04:05.123456","amount":"0",)"
            R"("to":"0x","ztkFrom":"0x"})");

  Json full = {{"ztkType", "ZTK20"}, {"ztkMethod", 2},        {"txHash", "0xfeed"},
               {"blockNumber", "77"}, {"contract", "0xc0de"}, {"from", "0x0a"},
               {"status", 1},         {"timestamp", "t"},     {"amount", "3.5"},
               {"to", "0x0b"},        {"ztkFrom", "0x0c"}};
  Ztk2xTxContent transfer = Ztk2xTxContent::fromJson(full);
  EXPECT_EQ(transfer.toJson(kFixedClock).dump(), full.dump());
  EXPECT_EQ(transfer.raw().txHash, "0xfeed");
  EXPECT_FALSE(Ztk2xTxContent::fromJson({{"txHash", nullptr}}).raw().txHash.has_value());
}

TEST(Ztk2xTxContent, WrongTypeFails) {
  for (const Json& bad : {Json{{"status", "1"}}, Json{{"ztkMethod", "2"}}, Json{{"txHash", 1}},
                          Json{{"amount", 3.5}}, Json::array()})
    EXPECT_THROW(Ztk2xTxContent::fromJson(bad), JsonTypeError) << bad.dump();
}

TEST(Ztk2xTxsResponse, WritesPageNumbersAsReceived) {
  ScopedTimeZone zone("UTC0");
  Ztk2xTxsResponse response = Ztk2xTxsResponse::fromJson(
      {{"totalElements", 1}, {"size", nullptr}, {"content", {{{"txHash", "0xfeed"}, {"timestamp", "t"}}}}});
  ASSERT_EQ(response.content().size(), 1u);
  EXPECT_EQ(response.content()[0].txHash(), "0xfeed");
  EXPECT_EQ(response.toJson(kFixedClock).dump(),
            R"({"totalElements":1,"totalPages":null,"number":null,"size":null,"numberOfElements":null,)"
            R"("content":[{"ztkType":"","ztkMethod":0,"txHash":"0xfeed","blockNumber":"0","contract":"0x",)"
            R"("from":"0x","status":0,"timestamp":"t","amount":"0","to":"0x","ztkFrom":"0x"}]})");
  EXPECT_TRUE(Ztk2xTxsResponse::fromJson(Json::object()).content().empty());
  EXPECT_THROW(Ztk2xTxsResponse::fromJson({{"content", {{{"status", "0"}}}}}), JsonTypeError);
  EXPECT_THROW(Ztk2xTxsResponse::fromJson({{"content", "none"}}), JsonTypeError);
}

}  // namespace
}  // namespace zw::net
