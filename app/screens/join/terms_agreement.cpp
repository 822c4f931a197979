/*
 * Picks the HTML asset for each terms document and the locale it is read in.
 */
#include "screens/join/terms_agreement.h"

#include <algorithm>
#include <cctype>

#include "network/config/current_locale.h"

namespace zw::screens {

std::string termsAssetName(TermsDocument document, const std::string& localeTag) {
  std::string tag = localeTag;
  std::transform(tag.begin(), tag.end(), tag.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // "ko_KR" gives "terms_of_use_ko_kr.html"; the platform terms have one file for all locales.
  switch (document) {
    case TermsDocument::TermsOfUse:
      return "resources/raws/terms_of_use_" + tag + ".html";
    case TermsDocument::PlatformTermsOfUse:
      return "resources/raws/zorvane_terms_of_use.html";
    case TermsDocument::PrivacyPolicy:
      return "resources/raws/privacy_policy_" + tag + ".html";
  }
  return {};
}

std::string termsLocaleTag() { return config::currentLocale({"ko_KR", "en_KR"}); }

}  // namespace zw::screens
