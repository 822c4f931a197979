#include "network/config/service_documents.h"

#include <array>
#include <utility>

#include "network/config/origin_table.h"

namespace zw::config {

std::string whitePaperDocumentName(std::string_view formedLocaleName) {
  // The language is what comes before the first "_", in any letter case.
  std::string language(formedLocaleName.substr(0, formedLocaleName.find('_')));
  for (char& c : language) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kTranslated{{
      {"ko", "KOREAN"},
      {"ja", "JAPANESE"},
      {"zh", "CHINESE"},
      {"vi", "VIETNAM"},
  }};
  for (const auto& [code, name] : kTranslated) {
    if (language == code) return std::string(name);
  }
  return "ENGLISH";
}

std::string whitePaperUrl(std::string_view formedLocaleName) {
  return origin(OriginKey::MakerWeb).toString() + "/whitepaper/" +
         whitePaperDocumentName(formedLocaleName);
}

std::string userGuideUrl() {
  return origin(OriginKey::Documents).toString() + std::string(kUserGuidePath);
}

}  // namespace zw::config
