/*
 * Loads the stored keystores and turns each into display text for the selector. load() fills
 * keystores_ and rows_ together and then signals loaded().
 */
#include "sheets/keystore_selector_controller.h"

#include <QPointer>

#include "common/log.h"
#include "keystore/chain_address.h"
#include "services/keystore_service.h"

namespace zw::sheets {

KeystoreRow KeystoreSelectorController::rowOf(const keystore::Keystore& keystore, bool mainNet) {
  KeystoreRow row;
  row.name = QString::fromStdString(keystore.name);
  row.badge = row.name.isEmpty() ? QStringLiteral("_") : row.name.left(1);
  row.pubHash = QString::fromStdString(keystore.pubHash);
  row.zorId = QString::fromStdString(keystore.getZorId());
  row.ethereum = QString::fromStdString(keystore.getEthereum());
  row.bitcoin = QString::fromStdString(keystore.getBitcoin(mainNet));
  return row;
}

QCoro::Task<void> KeystoreSelectorController::load() {
  // The controller may be destroyed during the wait, so no member is used until this pointer has
  // been checked.
  QPointer<KeystoreSelectorController> self(this);
  std::vector<keystore::Keystore> keystores;
  try {
    // A wallet whose stored keystore does not read cannot sign: it is left
    // out (and logged), and costs the others nothing.
    keystores = (co_await services::KeystoreService::listEach()).readable;
  } catch (const std::exception&) {
    // After a failure the list stays empty and loading still completes, so loaded() is emitted
    // either way.
    logCaughtFailure(LogChannel::Main, "[KeystoreSelector] ");
  }
  if (!self) co_return;
  // Asked once, so all rows show Bitcoin addresses for the same network.
  const bool mainNet = zw::keystore::onMainNet();
  rows_.clear();
  // Rows keep the order of the keystores, so one index fits both lists.
  for (const keystore::Keystore& keystore : keystores) rows_.push_back(rowOf(keystore, mainNet));
  keystores_ = std::move(keystores);
  loaded_ = true;
  emit loaded();
}

}  // namespace zw::sheets
