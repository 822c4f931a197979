#pragma once

#include <QRandomGenerator>
#include <QWidget>
#include <array>

namespace zw::home {

// The guide's demo numbers: a price and two coin amounts, each made of two
// random integers as "A.B0" (so B = 5 reads .5 and B = 100 reads .1).
struct GuideDemo {
  double price = 0;
  std::array<double, 2> amounts{};
  double total() const { return amounts[0] + amounts[1]; }
  static GuideDemo draw(QRandomGenerator& random);
};

// What the wide home screen shows beside the list while no coin is
// selected: a drawing of a demo wallet card with two coins and the hints
// that a tap on a card opens it and a tap on a coin shows its detail.
// Nothing in it reacts to taps.
class WalletNonSelectedView : public QWidget {
  Q_OBJECT

 public:
  explicit WalletNonSelectedView(QWidget* parent = nullptr);
  const GuideDemo& demo() const { return demo_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  GuideDemo demo_;
};

}  // namespace zw::home
