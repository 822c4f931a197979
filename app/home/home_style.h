#pragma once

#include <QFrame>
#include <QLabel>
#include <QString>
#include <QWidget>

#include "data/coin_service_info.h"
#include "frame/widget/elided_label.h"

class QHBoxLayout;
class QPainter;

namespace zw::home {

// Shade `light` of the dark theme swatch under a light theme, `dark` under
// a dark one, at `widget`.
QColor themeShade(const QWidget& widget, int light, int dark);
// The mark of the widget with the keyboard focus, drawn by the home's own
// painted controls: a ring two pixels wide of the look's focus colour just
// inside `widget`'s edge. Nothing when it has no focus.
void paintFocusRing(QPainter& painter, const QWidget& widget, qreal radius);
// A label of outside or computed text: plain text, never rich text.
QLabel* plainLabel(const QString& text, int pixelSize, bool bold = false,
                   QWidget* parent = nullptr);
// The same for a text of any length on one line (a wallet's name): cut with
// "…" where the room ends.
frame::ElidedLabel* elidedLabel(const QString& text, int pixelSize, bool bold = false,
                                QWidget* parent = nullptr);

class ThemedBox;

// The bar at the top of a page pushed over the home, 64 pixels high, with
// the back button that finishes `page` at the start of `row`; the caller
// adds the rest of the row. The row's left margin is `leftMargin`.
struct PageHeader {
  ThemedBox* bar;
  QHBoxLayout* row;
};
PageHeader pageHeader(QWidget* page, int leftMargin);

// A box that paints its background in a theme shade (repainted when the
// theme changes).
class ThemedBox : public QWidget {
  Q_OBJECT

 public:
  ThemedBox(int lightShade, int darkShade, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int light_;
  int dark_;
};

// A rounded, bordered area that reports a click (released inside it), or
// Enter or Space while it has the focus; a click gives it the focus, and
// focused, its border is a ring of the look's focus colour.
class TapArea : public QFrame {
  Q_OBJECT

 public:
  explicit TapArea(QWidget* parent = nullptr);
  void setTappable(bool tappable) { tappable_ = tappable; }
  // Marks the area as the one whose details show beside it: a tint of the
  // look's accent colour under its content, which the focus ring does not
  // stand in for (a click leaves the ring on a row it has just unchosen).
  void setChosen(bool chosen);
  bool isChosen() const { return chosen_; }

 signals:
  void tapped();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  bool tappable_ = true;
  bool chosen_ = false;
};

// A coin's round icon: its network image when it loads, else a grey disc
// with the symbol's first letter.
class CoinIcon : public QWidget {
  Q_OBJECT

 public:
  CoinIcon(int side, QWidget* parent = nullptr);
  void setCoin(const data::CoinServiceInfo& coin);
  // What stands in for the coin's image while it has none: the first letter
  // of its symbol.
  const QString& letter() const { return letter_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString url_;
  QString letter_;
  QImage image_;
};

}  // namespace zw::home
