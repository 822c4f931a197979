#pragma once

#include <array>
#include <string>

namespace zw::screens {

// The three documents a new user accepts before creating a wallet.
enum class TermsDocument { TermsOfUse, PlatformTermsOfUse, PrivacyPolicy };
inline constexpr std::array<TermsDocument, 3> kTermsDocuments = {
    TermsDocument::TermsOfUse, TermsDocument::PlatformTermsOfUse, TermsDocument::PrivacyPolicy};

// The asset of a document in the locale tag ("ko_KR" or "en_KR"; lower-cased
// into the name).
std::string termsAssetName(TermsDocument document, const std::string& localeTag);
// The device's tag among the documents' locales: "ko_KR" on a Korean device
// in Korea, "en_KR" otherwise.
std::string termsLocaleTag();

// Which documents are accepted. Never stored: only "next" reads it.
class TermsAgreement {
 public:
  bool accepted(TermsDocument document) const { return flags_[index(document)]; }
  void set(TermsDocument document, bool accepted) { flags_[index(document)] = accepted; }
  void setAll(bool accepted) { flags_.fill(accepted); }
  bool allAgrees() const { return flags_[0] && flags_[1] && flags_[2]; }

 private:
  static std::size_t index(TermsDocument document) { return static_cast<std::size_t>(document); }
  std::array<bool, 3> flags_{};
};

}  // namespace zw::screens
