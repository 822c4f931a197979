/*
 * Checks the addresses of the white paper and the user guide against a table of test hosts. The
 * white paper comes from the maker's web host and depends on the locale, while the user guide
 * comes from the document host and depends on the selected network. Both read the origin table and
 * network installed for the process, so the fixture installs its own and puts the defaults back.
 */
#include "network/config/service_documents.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "common/app_config.h"
#include "network/config/origin_table.h"

namespace zw::config {
namespace {

// The maker's hosts of an origins file, whichever network is selected.
class ServiceDocumentsTest : public ::testing::Test {
 protected:
  // The overrides are laid over the defaults, so origins not named here keep their usual value.
  // The main network has no port and the others have 8443, which makes a wrong choice of network
  // visible.
  ServiceDocumentsTest() {
    OriginTable table = OriginTable::defaults();
    table.applyOverrides(nlohmann::json::parse(R"({
      "makerWeb": "https://www.maker.test",
      "documents": {"Network.MAIN_NET": "https://docs.maker.test",
                    "Network.TEST_NET": "https://docs.maker.test:8443",
                    "Network.DEV_NET": "https://docs.maker.test:8443"}
    })"));
    installOrigins(table);
  }
  ~ServiceDocumentsTest() override {
    // Network and origins are shared by the whole process; without this reset, later tests would
    // run against the maker.test hosts.
    setNetwork(Network::MAIN_NET);
    installOrigins(OriginTable::defaults());
  }
};

TEST_F(ServiceDocumentsTest, TheWhitePaperIsTheOneOfThePersonsLanguageElseTheEnglishOne) {
  // "kor_KR" shows that the whole part before the underscore is compared, not its first two
  // letters. "_KR" and the empty locale leave no language and fall back to English.
  const std::pair<const char*, const char*> cases[] = {
      {"ko_KR", "https://www.maker.test/whitepaper/KOREAN"},
      {"ja_JP", "https://www.maker.test/whitepaper/JAPANESE"},
      {"zh_CN", "https://www.maker.test/whitepaper/CHINESE"},
      {"zh_TW", "https://www.maker.test/whitepaper/CHINESE"},
      {"vi_VN", "https://www.maker.test/whitepaper/VIETNAM"},
      {"en_US", "https://www.maker.test/whitepaper/ENGLISH"},
      {"en_KR", "https://www.maker.test/whitepaper/ENGLISH"},
      {"de_DE", "https://www.maker.test/whitepaper/ENGLISH"},
      {"fr_FR", "https://www.maker.test/whitepaper/ENGLISH"},
      // The language is read in any case, and only before the first "_".
      {"KO_KR", "https://www.maker.test/whitepaper/KOREAN"},
      {"Vi_vn", "https://www.maker.test/whitepaper/VIETNAM"},
      {"ja", "https://www.maker.test/whitepaper/JAPANESE"},
      {"kor_KR", "https://www.maker.test/whitepaper/ENGLISH"},
      {"_KR", "https://www.maker.test/whitepaper/ENGLISH"},
      {"", "https://www.maker.test/whitepaper/ENGLISH"},
  };
  // The web host has one origin for all networks, so the same addresses are expected on each of
  // them.
  for (const Network network : kAllNetworks) {
    setNetwork(network);
    for (const auto& [locale, address] : cases) {
      EXPECT_EQ(whitePaperUrl(locale), address) << locale << " on " << toString(network);
    }
  }
  // The list of every name (what the local test network serves) is the
  // names the languages give, each once.
  std::set<std::string> given;
  for (const auto& [locale, address] : cases) given.insert(whitePaperDocumentName(locale));
  const std::vector<std::string> listed = whitePaperDocumentNames();
  EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), given);
  // The comparison of sets would hide a name listed twice; equal sizes rule that out.
  EXPECT_EQ(listed.size(), given.size());
}

TEST_F(ServiceDocumentsTest, TheUserGuideIsOneFixedDocumentOnTheDocumentHost) {
  setNetwork(Network::MAIN_NET);
  // The file name is compared in its encoded form, so neither the plus sign nor the percent
  // escapes may be encoded again.
  EXPECT_EQ(userGuideUrl(),
            "https://docs.maker.test/system/"
            "ZorWallet+%EC%82%AC%EC%9A%A9%EA%B0%80%EC%9D%B4%EB%93%9C_V1.0.0_20200211.pdf");
  setNetwork(Network::TEST_NET);
  EXPECT_EQ(userGuideUrl(),
            "https://docs.maker.test:8443/system/"
            "ZorWallet+%EC%82%AC%EC%9A%A9%EA%B0%80%EC%9D%B4%EB%93%9C_V1.0.0_20200211.pdf");
}

}  // namespace
}  // namespace zw::config
