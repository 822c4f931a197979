#include "common/json_reader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "testnet/hostile_input.h"

namespace zw {
namespace {

using testnet::nestedArrays;
using testnet::nestedObjects;

// How deep a parsed tree nests, walked without recursion.
template <class Json>
int depthOf(const Json& root) {
  int deepest = 0;
  std::vector<std::pair<const Json*, int>> pending{{&root, 0}};
  while (!pending.empty()) {
    const auto [value, depth] = pending.back();
    pending.pop_back();
    if (!value->is_structured()) continue;
    deepest = std::max(deepest, depth + 1);
    for (const Json& child : *value) pending.emplace_back(&child, depth + 1);
  }
  return deepest;
}

TEST(JsonParse, HostileTextsParseWithinTheLimitOrFailAsTheLibrarysParseError) {
  for (const auto& c : testnet::hostileJsonTexts()) {
    SCOPED_TRACE(c.name);
    try {
      const nlohmann::json plain = json::parse<nlohmann::json>(c.text);
      const nlohmann::ordered_json ordered = json::parse<nlohmann::ordered_json>(c.text);
      EXPECT_TRUE(c.parses) << "taken";
      EXPECT_LE(depthOf(plain), json::kMaxDepth);
      EXPECT_EQ(plain.dump(), nlohmann::json::parse(ordered.dump()).dump());
    } catch (const nlohmann::json::parse_error& e) {
      EXPECT_FALSE(c.parses) << e.what();
    }
    if (!c.parses) {
      EXPECT_THROW(json::parse<nlohmann::ordered_json>(c.text), nlohmann::json::parse_error);
    }
  }
}

TEST(JsonParse, TheLimitCountsEveryOpenContainerWhateverItsKind) {
  struct Case {
    std::string text;
    bool parses;
  };
  const Case cases[] = {
      {nestedArrays(json::kMaxDepth), true},
      {nestedArrays(json::kMaxDepth + 1), false},
      {nestedObjects(json::kMaxDepth), true},
      {nestedObjects(json::kMaxDepth + 1), false},
      // arrays and objects alternating, 64 levels in all
      {nestedArrays(32, nestedObjects(32)), true},
      {nestedArrays(32, nestedObjects(33)), false},
      // deep siblings do not add up: each branch is 64 deep
      {"[" + nestedArrays(63) + "," + nestedArrays(63) + "]", true},
      // an empty container at the limit still opens a level
      {nestedArrays(json::kMaxDepth, "[]"), false},
      {nestedArrays(json::kMaxDepth - 1, "{}"), true},
      // brackets inside a text, after an escaped quote, open nothing
      {nestedArrays(json::kMaxDepth, R"("\"[[{\\")"), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 80));
    if (c.parses) {
      EXPECT_EQ(depthOf(json::parse<nlohmann::json>(c.text)), json::kMaxDepth);
    } else {
      EXPECT_THROW(json::parse<nlohmann::json>(c.text), nlohmann::json::parse_error);
    }
  }
}

// A long list of small objects parses in time that grows with its length:
// with its depth callback the parser went back over every earlier object at
// each one's end, and 100,000 of them took about ten minutes.
TEST(JsonParse, AListOfManyObjectsParsesAtOnce) {
  std::string text = "[{}";
  for (int i = 1; i < 100000; ++i) text += R"(,{"a":"[{"})";
  text += "]";
  const auto started = std::chrono::steady_clock::now();
  const auto parsed = json::parse<nlohmann::json>(text);
  EXPECT_EQ(parsed.size(), 100000u);
  // Seconds here, and under the sanitizers; hours before.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(90));
}

TEST(JsonParse, MessagesSayWhatWasWrong) {
  const auto messageOf = [](const std::string& text) -> std::string {
    try {
      json::parse<nlohmann::json>(text);
    } catch (const nlohmann::json::parse_error& e) {
      return e.what();
    }
    return "parsed";
  };
  EXPECT_EQ(messageOf(nestedArrays(65)),
            "[json.exception.parse_error.101] parse error: nested deeper than 64 levels");
  EXPECT_NE(messageOf("5e55515{l").find("number overflow parsing '5e55515'"), std::string::npos);
  // Malformed text keeps the decoder's position.
  EXPECT_NE(messageOf(R"({"a":)").find("at line 1, column 6"), std::string::npos);
}

}  // namespace
}  // namespace zw
