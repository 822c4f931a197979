#pragma once

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>
#include <optional>
#include <vector>

#include "sheets/keystore_selector_controller.h"

namespace zw::sheets {

// The keystore selector's content: the message, who asks when someone
// outside the wallet does, and a list box (96 to 256 high) with one card per
// keystore: a coloured badge, the name and the three addresses. A click on a
// card chooses that keystore.
class KeystoreSelectorBottomWidget : public QWidget {
  Q_OBJECT

 public:
  // Takes `controller` as a child and starts its loading. `asker`: the
  // origin of a service that asks for a wallet, shown as plain text.
  explicit KeystoreSelectorBottomWidget(KeystoreSelectorController* controller,
                                        std::optional<QString> asker = std::nullopt,
                                        QWidget* parent = nullptr);

  KeystoreSelectorController* controller() const { return controller_; }
  // The origin line; null when nobody outside asks.
  QLabel* askerLabel() const { return asker_; }
  const std::vector<QPushButton*>& cards() const { return cards_; }

 signals:
  // The person chose the keystore at `index` of the controller's list.
  void chosen(int index);

 private:
  void showRows();
  QPushButton* makeCard(const KeystoreRow& row, int index);

  KeystoreSelectorController* controller_;
  QScrollArea* list_;
  QVBoxLayout* rowsLayout_;
  QLabel* asker_ = nullptr;
  std::vector<QPushButton*> cards_;
};

}  // namespace zw::sheets
