/*
 * Carries out the slow steps of making a wallet on worker lanes: registering the citizen and
 * waiting for the chain, sealing the key under the password, and writing a backup that is checked
 * by reading it back. The steps do not call one another; the caller runs them in order and passes
 * the results along.
 */
#include "services/key_creation_service.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "bridge/error_key.h"
#include "bridge/tasks.h"
#include "common/locale_platform.h"
#include "common/log.h"
#include "common/secure_memory.h"
#include "keystore/keystores.h"
#include "wallet/keystore_io/keystore_export.h"

namespace zw::services {
namespace {

using bridge::Lane;
using bridge::Tasks;
namespace steps = net::key_creation;

}  // namespace

QCoro::Task<std::optional<KeyCreationService::Registration>> KeyCreationService::registerCitizen(
    std::string name, std::string pubHash, CitizenPoll poll) {
  auto registerAndWait = [name, pubHash, poll]() -> std::optional<Registration> {
    const auto request =
        steps::registrationRequest(name, pubHash, LocalePlatform::formedLocaleName());
    const std::optional<std::string> zorId = steps::registerCitizen(request);
    if (!zorId) return std::nullopt;
    // An account id shorter than a citizen id names nobody: not registered,
    // and nothing for the chain to confirm.
    const auto identity = steps::registeredZorId(*zorId);
    if (!identity) return std::nullopt;
    // Blocks the network-lane worker between two polls, not the thread that awaits the
    // registration; the worker stays taken for the whole wait.
    const auto sleep = [](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); };
    // The chain is asked with the identifier as the service returned it, while the registration
    // carries the parsed identity.
    const auto citizen = steps::pollCitizen(steps::chainCitizenQuery(*zorId), poll, sleep);
    // The registry took the key; only the chain's confirmation is missing.
    // "Could not be registered" would be false.
    if (!citizen) throw bridge::KeyedError("join_create_unconfirmed");
    Registration registration;
    registration.zorId = *identity;
    registration.role = citizen->role();
    registration.state = citizen->status();
    return registration;
  };
  co_return co_await Tasks::run(Lane::Network, registerAndWait);
}

QCoro::Task<keystore::Keystore> KeyCreationService::seal(
    std::shared_ptr<const keystore::NewKey> key, std::shared_ptr<std::string> password,
    keystore::KeystoreProfile profile) {
  auto sealUnder = [key, password, profile] {
    // Bound to the caller's shared string, not to a copy, so it is wiped when seal() returns and
    // also when it throws. Another attempt needs the password entered anew. The pointer is
    // dereferenced untested and must not be null.
    WipeOnExit wipe(*password);
    return key->seal(*password, profile);
  };
  co_return co_await Tasks::run(Lane::Keystore, sealUnder);
}

QCoro::Task<std::optional<std::filesystem::path>> KeyCreationService::backup(
    keystore::Keystore keystore) {
  auto write = [keystore]() -> std::optional<std::filesystem::path> {
    const wallet::KeystoreFileResult result =
        wallet::KeystoreExport().backupKeystoreToPlatformFileSystem({keystore});
    logPrint(LogChannel::Main, "File export path : " + (result.path ? result.path->string() : std::string()));
    // An empty answer can mean that no file was written or that the written one failed the check.
    if (!result.path || !backupHolds(*result.path, keystore)) return std::nullopt;
    return result.path;
  };
  co_return co_await Tasks::run(Lane::Pool, write);
}

bool backupHolds(const std::filesystem::path& file, const keystore::Keystore& keystore) {
  try {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // A file that could not be opened leaves the stream failed and is turned down here, before any
    // parsing.
    if (!in) return false;
    const keystore::Keystores read = keystore::Keystores::fromJsonString(text.str());
    // The length is tested first, since an empty list has no first element to dereference; a file
    // with two keystores is refused as well. The contents are compared as JSON, the form in which
    // they were stored.
    return read.length() == 1 && read.begin()->toJson() == keystore.toJson();
  } catch (const std::exception&) {
    logCaughtFailure(LogChannel::Main, "[KeyCreation] backup does not read back: ");
    return false;
  }
}

}  // namespace zw::services
