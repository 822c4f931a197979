/*
 * Answers registration requests from state kept in memory under one mutex: the citizens by
 * public-key hash, the ids set beforehand for some hashes, and a counter. A POST is parsed,
 * checked, looked up by its hash and, when new, recorded and handed to the listener before the
 * reply goes back. setZorId has to come before the hash registers, since a later call leaves the
 * stored citizen as it is.
 */
#include "testnet/citizen_registration.h"

namespace zw::testnet {

namespace {

constexpr const char* kKeys[] = {
    "id", "email", "userNm", "mobileNum", "publicKeyHash", "verificationType", "country"};
constexpr int64_t kCaOrgId = 3;

}  // namespace

CitizenRegistration::CitizenRegistration(TestNetwork& network, std::string base)
    : path_(std::move(base) + kPath) {
  network.route("POST", path_, [this](const RecordedRequest& request) {
    // The false turns parse exceptions off: malformed JSON becomes a discarded value, which is no
    // object and so gets the 400.
    return registerCitizen(nlohmann::json::parse(request.body, nullptr, false));
  });
}

void CitizenRegistration::setZorId(const std::string& publicKeyHash, const std::string& zorId) {
  std::lock_guard lock(mutex_);
  zorIds_[publicKeyHash] = zorId;
}

void CitizenRegistration::onRegistered(
    std::function<void(const std::string& zorId, const nlohmann::json& citizen)> listener) {
  std::lock_guard lock(mutex_);
  onRegistered_ = std::move(listener);
}

std::map<std::string, nlohmann::json> CitizenRegistration::citizens() const {
  std::lock_guard lock(mutex_);
  return citizens_;
}

Reply CitizenRegistration::registerCitizen(const nlohmann::json& body) {
  bool valid = body.is_object();
  for (const char* key : kKeys) valid = valid && body.contains(key) && body[key].is_string();
  if (!valid) return Reply::json({{"message", "invalid registration"}}, 400);

  const std::string hash = body["publicKeyHash"];
  std::unique_lock lock(mutex_);
  if (citizens_.count(hash)) return Reply::json({{"message", "already registered"}});
  std::string zorId;
  if (auto it = zorIds_.find(hash); it != zorIds_.end()) {
    zorId = it->second;
  } else {
    // A 64-digit hash loses its first 24 digits; one of 40 or fewer is used whole.
    zorId = "0x" + (hash.size() > 40 ? hash.substr(hash.size() - 40) : hash);
  }
  const int64_t id = nextId_++;
  nlohmann::json citizen = {{"id", id},
                            {"zorId", zorId},
                            {"citizenId", "CTZ-" + std::to_string(id)},
                            {"caOrgId", kCaOrgId},
                            {"userNm", body["userNm"]},
                            {"email", body["email"]},
                            {"mobileNum", body["mobileNum"]},
                            {"birthday", nullptr}};
  citizens_[hash] = citizen;
  // Copied under the lock and called after its release, so a listener may call citizens() without
  // a deadlock.
  const auto listener = onRegistered_;
  lock.unlock();
  if (listener) listener(zorId, citizen);
  return Reply::json({{"message", "success"}, {"result", citizen}});
}

}  // namespace zw::testnet
