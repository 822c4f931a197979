#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <optional>
#include <string>
#include <vector>

#include "data/coin_service_info.h"
#include "database/personalize_records.h"
#include "keystore/keystore.h"
#include "sheets/history_detail_content.h"

class QWidget;

namespace zw::sheets {

// The state of the history detail sheet: the rows of one history entry and
// what their buttons do. It reads nothing but what the opener hands over and,
// for a token-contract call on the native coin, the coin of that token from
// the services database (on a worker). Nothing is written.
class HistoryDetailController : public QObject {
  Q_OBJECT

 public:
  // The sheet's arguments, as the opener hands them over. The keystore is
  // the wallet of the row; the sheet does not read it.
  HistoryDetailController(data::CoinServiceInfo networkCoin, data::CoinServiceInfo coin,
                          keystore::Keystore keystore, db::HistoryData history,
                          QObject* parent = nullptr);

  // Starts the body: the native coin's body looks its token coin up and
  // shows the rows again once it is found. Call once.
  void start();

  DisplayCoinType coinType() const { return content_.coinType(); }
  const std::vector<HistoryDetailRow>& rows() const { return rows_; }
  const keystore::Keystore& keystore() const { return keystore_; }
  // The token coin the native coin's body names in its decoded call.
  const std::optional<data::CoinServiceInfo>& tokenCoin() const { return tokenCoin_; }
  // Whether the token coin's lookup is still under way.
  bool lookingUp() const { return lookingUp_; }

  // Carries out the button of row `index`: copies its text to the
  // clipboard (then copiedToClipboard()) or opens the explorer page of the
  // selected network. A row without a button does nothing. False when
  // nothing was done (no such button, or the page could not be opened).
  bool activate(int index, const QWidget* from);

 signals:
  void rowsChanged();
  void copiedToClipboard();

 private:
  QCoro::Task<void> lookUpTokenCoin(std::string contract);
  void showRows();

  HistoryDetailContent content_;
  keystore::Keystore keystore_;
  std::optional<data::CoinServiceInfo> tokenCoin_;
  std::vector<HistoryDetailRow> rows_;
  bool started_ = false;
  bool lookingUp_ = false;
};

}  // namespace zw::sheets
