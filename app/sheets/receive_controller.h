#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

#include "data/coin_service_info.h"
#include "keystore/keystore.h"
#include "sheets/share_data.h"

namespace zw::sheets {

// Hands a text to the system's way of sharing. On this desktop build that
// is a new mail with the subject and the text, through the system's mail
// handler; tests put a fake in its place.
class ShareSheet {
 public:
  virtual ~ShareSheet() = default;
  virtual bool share(const QString& text, const QString& subject) = 0;

  static std::shared_ptr<ShareSheet> current();
  // An empty pointer restores the system's.
  static void install(std::shared_ptr<ShareSheet> sheet);
};

// The receive sheet's state: the keystore's address on the coin's chain and
// the share link for it (without an amount), built once.
class ReceiveController : public QObject {
  Q_OBJECT

 public:
  // `walletWebHost`: the host of share links ("host" or "host:port").
  ReceiveController(const data::CoinServiceInfo& coin, const keystore::Keystore& keystore,
                    const QString& walletWebHost, QObject* parent = nullptr);

  const QString& address() const { return address_; }
  const ShareData& shareData() const { return shareData_; }
  const QUrl& targetUri() const { return targetUri_; }
  // The link, a line break and the translated share message.
  QString shareMessage() const;

  // Puts the share message (never a secret) on the clipboard, then copied().
  void copy();
  // Hands the share message to the share sheet.
  bool share();

 signals:
  void copied();

 private:
  QString address_;
  ShareData shareData_;
  QUrl targetUri_;
};

}  // namespace zw::sheets
