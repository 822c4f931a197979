/*
 * Covers three steps of key creation: splitting the registered id, deciding whether the form may
 * be submitted, and polling the chain for the new citizen. All three run without a network or real
 * waiting, because the poll takes its query and its pause as functions.
 */
#include "network/join/key_creation.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace zw::net {
namespace {

using namespace std::chrono_literals;

TEST(KeyCreation, TheRegisteredZorIdSplitsIntoCitizenAndAccount) {
  struct Row {
    const char* zorId;
    std::optional<std::pair<const char*, int64_t>> expected;
  };
  // After an optional "0x", the first 16 characters are the citizen and the rest is the account in
  // hexadecimal, so "00ff" gives 255. A rest that is empty, not hexadecimal or signed gives
  // account 2 and no failure. Fewer than 16 characters give no id at all.
  const Row table[] = {
      {"0123456789abcdef0001", {{"0123456789abcdef", 1}}},
      {"0x0123456789abcdef0001", {{"0123456789abcdef", 1}}},
      {"0123456789abcdef00ff", {{"0123456789abcdef", 255}}},
      {"0123456789abcdef", {{"0123456789abcdef", 2}}},
      {"0123456789abcdefzz", {{"0123456789abcdef", 2}}},
      {"0123456789abcdef-1", {{"0123456789abcdef", 2}}},
      // A rest too long for an account number.
      {"0123456789abcdef0123456789abcdef01234567", {{"0123456789abcdef", 2}}},
      {"0123456789abcde", std::nullopt},
      {"0x", std::nullopt},
  };
  for (const Row& row : table) {
    const auto id = key_creation::registeredZorId(row.zorId);
    // Stops the test on a mismatch, since the lines below dereference the optional.
    ASSERT_EQ(id.has_value(), row.expected.has_value()) << row.zorId;
    if (!id) continue;
    EXPECT_EQ(id->citizenId, row.expected->first) << row.zorId;
    EXPECT_EQ(id->accountNum, row.expected->second) << row.zorId;
  }
}

TEST(KeyCreation, CreateNeedsANameFourCharactersAndTheSamePasswordAgain) {
  struct Row {
    std::u16string name, password, confirmation;
    bool allowed;
  };
  // The confirmation is not trimmed: one trailing blank makes it differ.
  const Row table[] = {
      {u"main", u"abcd", u"abcd", true},
      {u"", u"abcd", u"abcd", false},
      {u"main", u"abc", u"abc", false},
      {u"main", u"abcd", u"abce", false},
      {u"main", u"abcd", u"abcd ", false},
      // The confirmation is compared as text: characters that mean something
      // in a pattern are only characters here.
      {u"main", u".*.*", u"anything", false},
      {u"main", u"a+b(c", u"a+b(c", true},
      {u"지갑", u"비밀번호", u"비밀번호", true},
      // Characters, not UTF-16 units: two emoji are two.
      {u"main", u"\U0001F600\U0001F600", u"\U0001F600\U0001F600", false},
  };
  for (const Row& row : table) {
    EXPECT_EQ(key_creation::canCreate(row.name, row.password, row.confirmation), row.allowed)
        << std::string(row.password.begin(), row.password.end());
  }
}

TEST(KeyCreation, ThePollAsksAfterEachPauseUntilTheChainKnowsTheCitizen) {
  struct Row {
    int knownAt;  // the query that finds the citizen; 0: never
    int queries;
    bool found;
  };
  // The default poll gives up after 11 queries. A citizen found by the eleventh still counts, and
  // with none found the result is empty.
  const Row table[] = {{1, 1, true}, {3, 3, true}, {11, 11, true}, {0, 11, false}};
  for (const Row& row : table) {
    int asked = 0;
    std::vector<std::chrono::milliseconds> pauses;
    const key_creation::CitizenQuery query = [&]() -> std::optional<chain::Citizen> {
      ++asked;
      if (asked == row.knownAt) return chain::Citizen();
      return std::nullopt;
    };
    // The pause function only records its argument, so the 5.5 seconds of a full poll (11 times
    // 500 ms) take no real time.
    const auto citizen =
        key_creation::pollCitizen(query, key_creation::CitizenPoll(),
                                  [&](std::chrono::milliseconds p) { pauses.push_back(p); });
    EXPECT_EQ(citizen.has_value(), row.found) << row.knownAt;
    EXPECT_EQ(asked, row.queries) << row.knownAt;
    // As many pauses as queries means that the first query waits too and that no pause follows the
    // last one.
    EXPECT_EQ(pauses, std::vector<std::chrono::milliseconds>(row.queries, 500ms))
        << "every query comes after a pause";
  }
}

}  // namespace
}  // namespace zw::net
