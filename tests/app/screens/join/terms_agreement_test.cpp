/*
 * Checks that agreement counts as complete only while every listed document is accepted, and that
 * document and locale lead to the expected page. The first test works on one object in memory. The
 * second rewrites the process's locale variables, so it puts them back before it ends.
 */
#include "screens/join/terms_agreement.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace zw::screens {
namespace {

TEST(TermsAgreement, NextWaitsForAllThreeDocuments) {
  TermsAgreement agreement;
  EXPECT_FALSE(agreement.allAgrees());
  for (const TermsDocument document : kTermsDocuments) {
    // Asked before each acceptance, so the last pass has all but one document accepted and must
    // still say no.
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
  // This name carries no locale tag, although one is passed.
  EXPECT_EQ(termsAssetName(TermsDocument::PlatformTermsOfUse, "ko_KR"),
            "resources/raws/zorvane_terms_of_use.html");

  // The device's locale picks the tag: Korean in Korea, English otherwise.
  const char* saved[] = {std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG")};
  // Copied before the first change, because setenv and unsetenv may invalidate the pointers getenv
  // returned.
  const std::string keep[] = {saved[0] ? saved[0] : "", saved[1] ? saved[1] : "",
                              saved[2] ? saved[2] : ""};
  ::unsetenv("LC_MESSAGES");
  ::unsetenv("LANG");
  // Language and country must both match: ko_JP gives en_KR.
  const std::pair<const char*, const char*> locales[] = {
      {"ko_KR.UTF-8", "ko_KR"}, {"en_US.UTF-8", "en_KR"}, {"ko_JP.UTF-8", "en_KR"}};
  for (const auto& [locale, tag] : locales) {
    ::setenv("LC_ALL", locale, 1);
    EXPECT_EQ(termsLocaleTag(), tag) << locale;
  }
  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  for (int i = 0; i < 3; ++i) {
    // The old pointer is only tested for null here: a variable that was unset is removed again,
    // not left empty.
    if (saved[i]) {
      ::setenv(names[i], keep[i].c_str(), 1);
    } else {
      ::unsetenv(names[i]);
    }
  }
}

}  // namespace
}  // namespace zw::screens
