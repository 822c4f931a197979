/*
 * Turns a locale name, the origin table and fixed paths into the names and URLs of two documents.
 * One table of languages serves both the lookup and the list of names, so a row added there
 * reaches both. Each call builds a new string and keeps no state.
 */
#include "network/config/service_documents.h"

#include <array>
#include <utility>

#include "network/config/origin_table.h"

namespace zw::config {
namespace {

// The languages the white paper is translated into, by language code.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kTranslated{{
    {"ko", "KOREAN"},
    {"ja", "JAPANESE"},
    {"zh", "CHINESE"},
    {"vi", "VIETNAM"},
}};
constexpr std::string_view kUntranslated = "ENGLISH";

}  // namespace

std::string whitePaperDocumentName(std::string_view formedLocaleName) {
  // The language is what comes before the first "_", in any letter case.
  std::string language(formedLocaleName.substr(0, formedLocaleName.find('_')));
  // Folds ASCII letters only, which is enough to match the lower-case codes of the table. A name
  // without "_" is taken whole: "JA" becomes "ja" and gives "JAPANESE", while an empty name
  // matches no row and gives "ENGLISH".
  for (char& c : language) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  for (const auto& [code, name] : kTranslated) {
    if (language == code) return std::string(name);
  }
  return std::string(kUntranslated);
}

std::vector<std::string> whitePaperDocumentNames() {
  std::vector<std::string> names;
  for (const auto& entry : kTranslated) names.emplace_back(entry.second);
  names.emplace_back(kUntranslated);
  return names;
}

std::string whitePaperUrl(std::string_view formedLocaleName) {
  return origin(OriginKey::MakerWeb).toString() + "/whitepaper/" +
         whitePaperDocumentName(formedLocaleName);
}

std::string userGuideUrl() {
  return origin(OriginKey::Documents).toString() + std::string(kUserGuidePath);
}

}  // namespace zw::config
