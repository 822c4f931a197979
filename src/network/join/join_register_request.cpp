/*
 * Builds the address and JSON body of a registration request. Both constructors start from fixed
 * values for id, email, mobile number and verification type; the longer one may then replace the
 * email.
 */
#include "network/join/join_register_request.h"

#include "network/initialize/api_list.h"

namespace zw::net {

JoinRegisterRequest::JoinRegisterRequest(std::string country, std::string publicKeyHash,
                                         std::string userNm)
    : id_(kPlaceholderId),
      email_(kPlaceholderEmail),
      userNm_(std::move(userNm)),
      mobileNum_(kPlaceholderMobileNum),
      publicKeyHash_(std::move(publicKeyHash)),
      verificationType_(kVerificationType),
      country_(std::move(country)) {}

// Delegates first, so the placeholder email is already set and an empty `email` leaves it in
// place.
JoinRegisterRequest::JoinRegisterRequest(std::string country, std::string publicKeyHash,
                                         std::string userNm, std::string email)
    : JoinRegisterRequest(std::move(country), std::move(publicKeyHash), std::move(userNm)) {
  if (!email.empty()) email_ = std::move(email);
}

// Looks the service address up at each call instead of keeping it from construction.
std::string JoinRegisterRequest::url() const { return zorVaneApi().ca.service + kPath; }

Json JoinRegisterRequest::toJson() const {
  Json json = Json::object();
  json["id"] = id_;
  json["email"] = email_;
  json["userNm"] = userNm_;
  json["mobileNum"] = mobileNum_;
  json["publicKeyHash"] = publicKeyHash_;
  json["verificationType"] = verificationType_;
  json["country"] = country_;
  return json;
}

}  // namespace zw::net
