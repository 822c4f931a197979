#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zw::config {

// The maker's documents the settings open: the white paper in the person's
// language on the maker's web site, and the user guide on the document host.
// The hosts are origins of the table (OriginKey::MakerWeb, ::Documents);
// the paths are fixed.

// The white paper's document name for a locale name of the form
// LocalePlatform::formedLocaleName gives ("ko_KR"): "KOREAN", "JAPANESE",
// "CHINESE" or "VIETNAM" for those languages, "ENGLISH" for any other.
std::string whitePaperDocumentName(std::string_view formedLocaleName);

// Every name whitePaperDocumentName gives, "ENGLISH" last.
std::vector<std::string> whitePaperDocumentNames();

// "<maker's web site>/whitepaper/<document name>".
std::string whitePaperUrl(std::string_view formedLocaleName);

// The user guide's path on the document host, percent-encoded as sent.
inline constexpr std::string_view kUserGuidePath =
    "/system/ZorWallet+%EC%82%AC%EC%9A%A9%EA%B0%80%EC%9D%B4%EB%93%9C_V1.0.0_20200211.pdf";

// "<document host>" followed by kUserGuidePath.
std::string userGuideUrl();

}  // namespace zw::config
