#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace zw::chain {

// The citizen record of an account id. Every field is text, "0x" when the
// node sent none.
class Citizen {
 public:
  static Citizen fromJson(const nlohmann::json& object);
  nlohmann::ordered_json toJson() const;

  const std::string& ca() const { return ca_; }
  // Hash of the citizen's public key, "0x"-prefixed hexadecimal.
  const std::string& aKeyPubH() const { return aKeyPubH_; }
  const std::string& country() const { return country_; }
  const std::string& credit() const { return credit_; }
  const std::string& from() const { return from_; }
  const std::string& role() const { return role_; }
  const std::string& status() const { return status_; }
  const std::string& zorId() const { return zorId_; }
  const std::string& to() const { return to_; }
  const std::string& vFlag() const { return vFlag_; }
  const std::string& refCode() const { return refCode_; }
  const std::string& nonce() const { return nonce_; }

 private:
  std::string ca_ = "0x";
  std::string aKeyPubH_ = "0x";
  std::string country_ = "0x";
  std::string credit_ = "0x";
  std::string from_ = "0x";
  std::string role_ = "0x";
  std::string status_ = "0x";
  std::string zorId_ = "0x";
  std::string to_ = "0x";
  std::string vFlag_ = "0x";
  std::string refCode_ = "0x";
  std::string nonce_ = "0x";
};

}  // namespace zw::chain
