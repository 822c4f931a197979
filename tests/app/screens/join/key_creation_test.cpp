/*
 * Checks the rules behind making a key, without a network or a window: splitting the registered
 * id, deciding whether the form may be submitted, and polling the chain for the new citizen. The
 * poll takes its query and its pause as functions, so the tests script the answers and record the
 * pauses instead of sleeping. The terms tests follow the agreement that opens the next step and
 * the choice of document by locale, which is read from the process environment.
 */
#include "screens/join/key_creation.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "screens/join/terms_agreement.h"

namespace zw::screens {
namespace {

using namespace std::chrono_literals;

TEST(KeyCreation, TheRegisteredZorIdSplitsIntoCitizenAndAccount) {
  struct Row {
    const char* zorId;
    std::optional<std::pair<const char*, int64_t>> expected;
  };
  // After an optional 0x, the first 16 characters are the citizen and the rest is the account in
  // hexadecimal, so 00ff gives 255. A rest that is missing or does not parse falls back to account
  // 2, while fewer than 16 characters give no id at all.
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
  // The Korean password is exactly four characters long, so length is counted in characters and
  // not in UTF-8 bytes, of which it has twelve.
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
  // The default poll gives up after 11 queries, about 5.5 s of pauses: a citizen known at the
  // eleventh is still found.
  const Row table[] = {{1, 1, true}, {3, 3, true}, {11, 11, true}, {0, 11, false}};
  for (const Row& row : table) {
    int asked = 0;
    std::vector<std::chrono::milliseconds> pauses;
    const key_creation::CitizenQuery query = [&]() -> std::optional<chain::Citizen> {
      ++asked;
      if (asked == row.knownAt) return chain::Citizen();
      return std::nullopt;
    };
    const auto citizen =
        key_creation::pollCitizen(query, key_creation::CitizenPoll(),
                                  [&](std::chrono::milliseconds p) { pauses.push_back(p); });
    EXPECT_EQ(citizen.has_value(), row.found) << row.knownAt;
    EXPECT_EQ(asked, row.queries) << row.knownAt;
    // Equal counts also show that no pause follows the last query, whether it found the citizen or
    // not.
    EXPECT_EQ(pauses, std::vector<std::chrono::milliseconds>(row.queries, 500ms))
        << "every query comes after a pause";
  }
}

TEST(TermsAgreement, NextWaitsForAllThreeDocuments) {
  TermsAgreement agreement;
  EXPECT_FALSE(agreement.allAgrees());
  for (const TermsDocument document : kTermsDocuments) {
    // Checked before each acceptance, so two documents out of three are seen to be too few.
    EXPECT_FALSE(agreement.allAgrees());
    agreement.set(document, true);
  }
  EXPECT_TRUE(agreement.allAgrees());
  agreement.set(TermsDocument::PrivacyPolicy, false);
  EXPECT_FALSE(agreement.allAgrees());
  agreement.setAll(true);
  EXPECT_TRUE(agreement.allAgrees());
  agreement.setAll(false);
  for (const TermsDocument document : kTermsDocuments) EXPECT_FALSE(agreement.accepted(document));
}

TEST(TermsAgreement, DocumentsComeInTheDevicesLanguage) {
  EXPECT_EQ(termsAssetName(TermsDocument::TermsOfUse, "ko_KR"),
            "resources/raws/terms_of_use_ko_kr.html");
  EXPECT_EQ(termsAssetName(TermsDocument::TermsOfUse, "en_KR"),
            "resources/raws/terms_of_use_en_kr.html");
  EXPECT_EQ(termsAssetName(TermsDocument::PrivacyPolicy, "ko_KR"),
            "resources/raws/privacy_policy_ko_kr.html");
  EXPECT_EQ(termsAssetName(TermsDocument::PlatformTermsOfUse, "ko_KR"),
            "resources/raws/zorvane_terms_of_use.html");

  // The device's locale picks the tag: Korean in Korea, English otherwise.
  const char* saved[] = {std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG")};
  // Copied before the environment changes, because setenv and unsetenv may invalidate the pointers
  // getenv returned.
  const std::string keep[] = {saved[0] ? saved[0] : "", saved[1] ? saved[1] : "",
                              saved[2] ? saved[2] : ""};
  ::unsetenv("LC_MESSAGES");
  ::unsetenv("LANG");
  // LC_ALL outranks the other two variables. Language and country must both match: ko_JP is Korean
  // outside Korea and gets the English tag.
  const std::pair<const char*, const char*> locales[] = {
      {"ko_KR.UTF-8", "ko_KR"}, {"en_US.UTF-8", "en_KR"}, {"ko_JP.UTF-8", "en_KR"}};
  for (const auto& [locale, tag] : locales) {
    ::setenv("LC_ALL", locale, 1);
    EXPECT_EQ(termsLocaleTag(), tag) << locale;
  }
  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  for (int i = 0; i < 3; ++i) {
    // The old pointer is only tested for null here, which tells a variable that was unset from one
    // set to an empty text; the value comes from the copy.
    if (saved[i]) {
      ::setenv(names[i], keep[i].c_str(), 1);
    } else {
      ::unsetenv(names[i]);
    }
  }
}

}  // namespace
}  // namespace zw::screens
