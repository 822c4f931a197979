#pragma once

#include <qcoro/qcorotask.h>

#include <QWidget>

#include "common/secure_memory.h"
#include "data/coin_service_info.h"
#include "database/services_records.h"
#include "frame/widget/lifecycle_state.h"

class QLabel;
class QPushButton;

namespace zw::frame {
class QrCodeWidget;
}

namespace zw::home {

class DetailTopBlock;
class WalletDetailController;

// The detail of a wallet's Bitcoin: the top block and the key export.
// After the keystore's password the key panel shows the address as a QR
// code of a "bitcoin:" link and the private key in Wallet Import Format as
// a second one. The key is held in a wiped buffer and, while the panel is
// open, as the one text the label and the code show: closing the panel or
// the view overwrites that text, the drawn code and the buffer. The key is
// never put on the clipboard.
class WalletBtcDetailView : public frame::LifecycleState {
  Q_OBJECT

 public:
  // Throws when the keystore row's body is not a keystore.
  WalletBtcDetailView(const db::KeystoreData& keystoreData, const data::CoinServiceInfo& coin,
                      QWidget* parent = nullptr);
  ~WalletBtcDetailView() override;

  WalletDetailController* controller() const { return controller_; }
  DetailTopBlock* topBlock() const { return top_; }
  QPushButton* keyButton() const { return keyButton_; }
  bool isKeyShown() const { return !wif_.empty(); }
  frame::QrCodeWidget* addressCode() const { return addressCode_; }
  frame::QrCodeWidget* keyCode() const { return keyCode_; }
  QLabel* addressText() const { return addressText_; }
  QLabel* keyText() const { return keyText_; }

  // The key button: asks for the password and opens the panel, or closes
  // the panel when it is open.
  QCoro::Task<void> toggleKey();

 protected:
  void initState() override;
  void onResume() override;

 private:
  QCoro::Task<void> unlock();
  void showKey(SecretBuffer wif);
  void closeKey();

  WalletDetailController* controller_;
  DetailTopBlock* top_;
  QPushButton* keyButton_;
  QWidget* closed_;
  QWidget* open_;
  frame::QrCodeWidget* addressCode_;
  frame::QrCodeWidget* keyCode_;
  QLabel* addressText_;
  QLabel* keyText_;
  SecretBuffer wif_;
  // The key as the label and the code show it: one shared text, wiped in
  // place when the panel closes.
  QString shownWif_;
  bool unlocking_ = false;
};

}  // namespace zw::home
