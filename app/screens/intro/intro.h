#pragma once

#include <qcoro/qcorotask.h>

#include <QPushButton>

#include "frame/widget/lifecycle_state.h"
#include "frame/widget/paged_view.h"

namespace zw::screens {

// The first-run screen, "/intro": the introduction pages with their dots
// (and arrows on desktops), and the two ways in: import a keystore file
// (then straight to the home screen) or create a wallet ("/join").
class Intro : public frame::LifecycleState {
  Q_OBJECT
 public:
  explicit Intro(QWidget* parent = nullptr);

  frame::PagedView* pages() const { return pages_; }
  QPushButton* importButton() const { return import_; }
  QPushButton* createButton() const { return create_; }

  // The two buttons' flows; each resolves when it is done.
  QCoro::Task<void> importKeystore();
  QCoro::Task<void> createWallet();

 private:
  frame::PagedView* pages_;
  QPushButton* import_;
  QPushButton* create_;
  bool busy_ = false;
};

}  // namespace zw::screens
