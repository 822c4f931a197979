#pragma once

#include <QWidget>

namespace zw::screens {

class JoinTermsWidget;
class JoinCreateKeyWidget;

// "/join": the terms, then the key-creation form, side by side; only "next"
// moves between them (150 ms), no swipe. Either page's close control ends
// the route and the introduction shows again.
class Join : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kPageMs = 150;
  explicit Join(QWidget* parent = nullptr);

  JoinTermsWidget* termsPage() const { return terms_; }
  JoinCreateKeyWidget* createKeyPage() const { return createKey_; }
  int currentPage() const { return page_; }
  // Slides to the key-creation form, which takes the focus once it shows.
  void gotoCreateKey();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void place(double position);

  JoinTermsWidget* terms_;
  JoinCreateKeyWidget* createKey_;
  int page_ = 0;
  double position_ = 0.0;
};

}  // namespace zw::screens
