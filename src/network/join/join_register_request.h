#pragma once

#include <string>

#include "common/json_reader.h"

namespace zw::net {

// Registers a newly created wallet as a citizen of the chain. The service
// asks for contact data the wallet does not collect; fixed placeholders
// stand in for it.
class JoinRegisterRequest {
 public:
  static constexpr const char* kPath = "/ca/v1/citizenInfo";
  static constexpr const char* kPlaceholderId = "0000";
  static constexpr const char* kPlaceholderEmail = "citizen@zorvane.invalid";
  static constexpr const char* kPlaceholderMobileNum = "0000";
  static constexpr const char* kVerificationType = "CELL_PHONE";

  // `country` is the formed locale name (ko_KR), `publicKeyHash` "0x" and
  // the hexadecimal public-key hash of the new key pair.
  JoinRegisterRequest(std::string country, std::string publicKeyHash, std::string userNm);
  // The same with the contact address the server list configures
  // (ZorVaneApi::CA::registrationEmail); an empty one falls back to
  // kPlaceholderEmail.
  JoinRegisterRequest(std::string country, std::string publicKeyHash, std::string userNm,
                      std::string email);

  // The registration service of the selected network's server list followed
  // by the path. Throws NotInitializedError before the list is loaded.
  std::string url() const;

  const std::string& id() const { return id_; }
  const std::string& email() const { return email_; }
  const std::string& userNm() const { return userNm_; }
  const std::string& mobileNum() const { return mobileNum_; }
  const std::string& publicKeyHash() const { return publicKeyHash_; }
  const std::string& verificationType() const { return verificationType_; }
  const std::string& country() const { return country_; }

  // The seven keys in wire order.
  Json toJson() const;

 private:
  std::string id_;
  std::string email_;
  std::string userNm_;
  std::string mobileNum_;
  std::string publicKeyHash_;
  std::string verificationType_;
  std::string country_;
};

}  // namespace zw::net
